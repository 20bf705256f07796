/*
 * Builds a throwaway world around each test and offers helpers to fill and inspect it. A listener,
 * registered before the tests run, creates a temporary directory at a test's start, points the
 * environment variables and platform overrides into it and installs message and opener doubles; at
 * the end it turns leftovers into failures and takes the overrides back. The path functions derive
 * from that shared directory, and messages() and opener() from the shared doubles, so they belong
 * inside a running test.
 */
#include "TestEnvironment.h"

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/ReplaceFile.h"
#include "platform/TextCodec.h"
#include "program/DataFolder.h"
#include "program/Provisioning.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace testenv {
namespace {
std::unique_ptr<QTemporaryDir> g_dir;
// Plain pointers, because platform is handed the same objects. They outlive their test and are
// deleted when the next one starts.
platform::ScriptedMessages* g_messages = nullptr;
platform::RecordingOpener* g_opener = nullptr;
} // namespace

// Empty between tests, when the paths built on it would begin at the top of the file system.
QString root() { return g_dir ? g_dir->path() : QString(); }
QString dataHome() { return root() + "/xdg-data"; }
QString mainDataDir() { return dataHome() + "/Zelvor-Telmora"; }
QString installDir() { return root() + "/install"; }
platform::ScriptedMessages& messages() { return *g_messages; }
platform::RecordingOpener& opener() { return *g_opener; }

void installShippedData()
{
    const QString from = TELMORA_SHIPPED_DATA_DIR;
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        // Cutting off the source folder keeps the slash: with /a/share, the file /a/share/x/y.set
        // lands in installDir() + "/x/y.set".
        const QString dst = installDir() + src.mid(from.size());
        QDir().mkpath(QFileInfo(dst).absolutePath());
        // QFile::copy refuses to overwrite, so a repeated call needs the old file gone. The copy
        // also takes over the source's permissions, which may be read-only, hence the reset below.
        QFile::remove(dst);
        QFile::copy(src, dst);
        QFile(dst).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
}

void provisionDataFolder()
{
    installShippedData();
    // A failed ASSERT leaves this function but not the calling test, which goes on unless it
    // checks for it.
    ASSERT_TRUE(bFunSprawdzPlikiKatalogi());
}

QString fixture(const QString& relative) { return QStringLiteral(TELMORA_TEST_DATA_DIR) + '/' + relative; }

// A missing file and an empty one both give an empty array.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    f.write(bytes);
}

// Expects bare "\n" in the text: an existing "\r\n" would come out as "\r\r\n".
QByteArray cp1250Lines(const QString& text)
{
    QByteArray b = platform::toCp1250(text);
    b.replace('\n', "\r\n");
    return b;
}

// Gives each test fresh folders, fresh scripted messages and the real clock. A test fails
// when it leaves queued answers, file names or inputs unused (it did not take the path it
// scripted) or queued an answer that a box's buttons cannot give.
class PerTestFolders : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        // Comes first, since the paths below are built on root(). Googletest calls this before it
        // constructs the fixture, so fixture members may already use the folders.
        g_dir = std::make_unique<QTemporaryDir>();
        // Model code runs after start-up has made the main data folder; start-up tests
        // remove it first.
        QDir().mkpath(mainDataDir());
        QDir().mkpath(root() + "/run");
        // A runtime directory has to be accessible to its owner alone, which Qt checks.
        QFile::setPermissions(root() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(installDir());
        qputenv("XDG_DATA_HOME", dataHome().toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", (root() + "/run").toLocal8Bit());
#ifdef _WIN32
        platform::setLocalAppDataOverride(dataHome()); // Windows reads no XDG_DATA_HOME
#endif
        platform::setInstallDirOverride(installDir());
        platform::setFixedUtcNow({});
        // Deleting before replacing leaves platform with no dangling pointer, as OnTestEnd has
        // already set it to null.
        delete g_messages;
        g_messages = new platform::ScriptedMessages;
        platform::setMessages(g_messages);
        delete g_opener;
        g_opener = new platform::RecordingOpener;
        platform::setDesktopOpener(g_opener);
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        // Failures added here still count against the test that has just run.
        for (const QString& fault : g_messages->faults())
            ADD_FAILURE() << "Scripted messages: " << fault.toStdString();
        for (const QString& left : g_messages->unused())
            ADD_FAILURE() << "Scripted messages: " << left.toStdString() << " queued and never used";
        platform::setFixedUtcNow({});
        platform::setMessages(nullptr);
        platform::setDesktopOpener(nullptr);
        platform::setInstallDirOverride({});
        platform::recordTemporariesIn({}); // a window's start lists them in its test's folder
        // Last, after the overrides that pointed into the folder are gone.
        g_dir.reset();
    }
};

// Googletest takes ownership of the listener. End events run in reverse order, so an appended
// listener reports its failures before the default printer prints the test's result.
void registerListener()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new PerTestFolders);
}

CliRun runCli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(TELMORA_CLI), args);
    // The child inherits the test's folders through the environment. If it is still running after
    // two minutes, QProcess's destructor kills it on return.
    const bool ended = p.waitForFinished(120000);
    auto text = [](const QByteArray& bytes) { return QString::fromUtf8(bytes).replace(u"\r\n"_qs, u"\n"_qs); };
    return {ended && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, text(p.readAllStandardOutput()),
            text(p.readAllStandardError())};
}

int cli(const QStringList& args, QString* out, QString* errors)
{
    CliRun run = runCli(args);
    if (out)
        *out = std::move(run.out);
    if (errors)
        *errors = std::move(run.err);
    return run.code;
}

RunningProcess::RunningProcess() : m_process(std::make_unique<QProcess>())
{
#ifdef _WIN32
    m_process->start(QStringLiteral("cmd.exe"), {});
#else
    // Without arguments cat reads its input, a pipe that QProcess holds open, so it waits until
    // killed.
    m_process->start(QStringLiteral("cat"), {});
#endif
    // EXPECT, because ASSERT's return statement is not allowed in a constructor.
    EXPECT_TRUE(m_process->waitForStarted(30000));
}

RunningProcess::~RunningProcess()
{
    m_process->kill();
    // Waiting collects the ended process, so its id no longer counts as running afterwards.
    m_process->waitForFinished(30000);
}

qint64 RunningProcess::id() const { return m_process->processId(); }

} // namespace testenv
