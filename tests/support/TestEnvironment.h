#pragma once
#include "platform/DesktopOpener.h"
#include "platform/Messages.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

// Texts in failure messages as text, not as lists of 2-byte objects.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// Every test runs in folders of its own: XDG_DATA_HOME, XDG_RUNTIME_DIR and the
// installation folder all point into a fresh temporary directory, and messages go to a
// scripted Messages that the test can answer and read. Set up by the test main.
namespace testenv {

QString root();          // the test's temporary directory
QString dataHome();      // its XDG_DATA_HOME
QString mainDataDir();   // dataHome() + "/Zelvor-Telmora", made as start-up makes it
QString installDir();    // its installation folder (empty until filled)
platform::ScriptedMessages& messages();
// Records what the program asks the desktop to open; nothing is opened.
platform::RecordingOpener& opener();

// Copies the shipped installation data (build/share/zelvor-telmora) into installDir().
void installShippedData();
// Runs the provisioning so the main data folder is complete.
void provisionDataFolder();

// Fixture files under tests/data.
QString fixture(const QString& relative);

QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);
// Windows-1250 text with "\n" turned into CR LF.
QByteArray cp1250Lines(const QString& text);

// One run of telmora-cli: its exit code (-1 when it crashed or did not end in time) and
// what it wrote, as UTF-8, with the CR LF line ends of a Windows console made "\n".
struct CliRun {
    int code = -1;
    QString out, err;
};
CliRun runCli(const QStringList& args);
// The same for a test that wants the exit code and, when asked, what was written.
int cli(const QStringList& args, QString* out = nullptr, QString* errors = nullptr);

// A process of this computer that runs for as long as the object lives (a shell reading its
// input): its id stands for a program that is still running, on every system.
class RunningProcess {
public:
    RunningProcess();
    ~RunningProcess();
    qint64 id() const;

private:
    std::unique_ptr<QProcess> m_process;
};

} // namespace testenv
