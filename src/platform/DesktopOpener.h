#pragma once
#include <QList>
#include <QUrl>

// The desktop's "open": a web page in the browser, a manual page, a package in the package
// installer, as a double click would. Behind an interface so that tests can record instead.
namespace platform {

class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    // False when the desktop has nothing to open it with.
    virtual bool open(const QUrl& url) = 0;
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
    const QList<QUrl>& opened() const { return m_opened; }
    void setResult(bool result) { m_result = result; }
    void clear() { m_opened.clear(); }

private:
    QList<QUrl> m_opened;
    bool m_result = true;
};

} // namespace platform
