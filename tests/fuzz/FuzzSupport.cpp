#include "FuzzSupport.h"

#include "platform/FileOps.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "program/DataFolder.h"
#include "program/Provisioning.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace fuzz {
namespace {

QString s_home;

// Shows nothing, asks nothing: every question is answered No, every dialog cancelled.
class SilentMessages : public platform::Messages {
public:
    platform::Answer show(const QString&, const QString&, platform::Icon, platform::Buttons buttons) override
    {
        return platform::defaultAnswer(buttons);
    }
    bool inputBox(const QString&, const QString&, QString&) override { return false; }
    QString openFileName(const platform::FileDialogOptions&) override { return {}; }
    QString saveFileName(const platform::FileDialogOptions&) override { return {}; }
};

} // namespace

void setUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "telmora_fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);

    // The data folder in RAM where the system has a RAM-backed folder, and no sync of what
    // the program's writers write there (fuzz builds): every input is written where the
    // program reads it, and a disk would hold each target to a few dozen inputs a second.
    const QFileInfo ram(QStringLiteral("/dev/shm"));
    static QTemporaryDir home((ram.isDir() && ram.isWritable() ? ram.filePath() : QDir::tempPath())
                              + QStringLiteral("/telmora-fuzz-XXXXXX"));
    s_home = home.path();
#ifdef TELMORA_FUZZ_BUILD
    platform::skipSyncsForFuzzing();
#endif
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    platform::setInstallDirOverride(QStringLiteral(TELMORA_FUZZ_DATA_DIR));
    static SilentMessages silent;
    platform::setMessages(&silent);
    if (!makeDataFolder() || !bFunSprawdzPlikiKatalogi()) {
        std::fprintf(stderr, "cannot provision the data folder from %s\n", TELMORA_FUZZ_DATA_DIR);
        std::abort();
    }
}

void writeFile(const QString& path, const uint8_t* data, size_t size)
{
    QFile f(path);
    // Unbuffered: the bytes go to the file in one write, without a buffer allocated per input.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
    f.write(reinterpret_cast<const char*>(data), qint64(size));
}

QString scratchFile(const QString& name) { return s_home + QLatin1Char('/') + name; }

void forgetLog()
{
    // The path once, and a plain removal: this runs after every input, and the log is
    // mostly not there.
    static const QByteArray log = QFile::encodeName(dataFolder().file(QStringLiteral("logi.txt")));
    std::remove(log.constData());
}

} // namespace fuzz
