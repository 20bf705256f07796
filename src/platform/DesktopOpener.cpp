/*
 * Keeps one replaceable pointer to the opener in use; the default passes addresses to Qt's desktop
 * services and packages to the installer routine.
 */
#include "platform/DesktopOpener.h"
#include "platform/UpdatePackage.h"

#include <QDesktopServices>

namespace platform {
namespace {
class SystemOpener : public DesktopOpener {
public:
    bool open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
    bool startInstaller(const QString& package) override { return detail::startSystemInstaller(package); }
};

DesktopOpener* systemOpener()
{
    static SystemOpener system;
    return &system;
}

DesktopOpener*& current()
{
    static DesktopOpener* opener = systemOpener();
    return opener;
}
} // namespace

DesktopOpener& desktopOpener() { return *current(); }

// Only the pointer is stored, so the caller must keep the object alive while it is set.
void setDesktopOpener(DesktopOpener* opener)
{
    current() = opener ? opener : systemOpener();
}

} // namespace platform
