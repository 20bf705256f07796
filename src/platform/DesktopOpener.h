#pragma once
#include <QList>
#include <QStringList>
#include <QUrl>

// The desktop's "open": a web page in the browser, a manual page, a package in the package
// installer, as a double click would. Behind an interface so that tests can record instead.
namespace platform {

class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    // False when the desktop has nothing to open it with.
    virtual bool open(const QUrl& url) = 0;
    // Starts the installation of a verified update package: the package installer on Linux;
    // on Windows the setup program, silently, told to wait until this program has ended and
    // to start it again. False when it could not be started.
    virtual bool startInstaller(const QString& package) = 0;
};

// The program-wide opener: QDesktopServices unless another one is set.
DesktopOpener& desktopOpener();
// nullptr restores the desktop's own.
void setDesktopOpener(DesktopOpener* opener);

// Records what it is asked to open and opens nothing.
class RecordingOpener : public DesktopOpener {
public:
    bool open(const QUrl& url) override
    {
        m_opened.append(url);
        return m_result;
    }
    bool startInstaller(const QString& package) override
    {
        m_installers.append(package);
        return m_result;
    }
    const QList<QUrl>& opened() const { return m_opened; }
    const QStringList& installers() const { return m_installers; }
    void setResult(bool result) { m_result = result; }
    void clear()
    {
        m_opened.clear();
        m_installers.clear();
    }

private:
    QList<QUrl> m_opened;
    QStringList m_installers;
    bool m_result = true;
};

} // namespace platform
