#include "program/Provisioning.h"
#include "program/DataFolder.h"
#include "program/EventLog.h"
#include "program/WorkingCopyInfo.h"

#include "platform/FileOps.h"
#include "platform/LineFile.h"
#include "platform/Paths.h"
#include "platform/ReplaceFile.h"
#include "platform/TextCodec.h"

#include <QStringList>

#include <cerrno>

namespace {
QString codeText() { return QString::number(platform::lastError()); }

// A list entry names a place inside the data folder; one that is absolute (also with a
// drive, "C:/…"; a colon names a drive or a data stream on Windows) or climbs out with ".."
// is a bad line, ignored like any other line the lists do not know.
bool staysInside(const QString& relative)
{
    QString path = relative;
    path.replace('\\', '/');
    if (path.startsWith('/') || path.contains(':'))
        return false;
    const QStringList parts = path.split('/');
    return !parts.contains(QStringLiteral(".."));
}
} // namespace

bool makeDataFolder()
{
    const DataFolder folder = dataFolder();
    if (!folder.isKnown()) {
        platform::setLastError(ENOENT);
        reportFailure("strFunSciezkaGlownegoKatalogu()\n\nBłąd uzyskania ścieżki głównego katalagu.\nKod błędu: "
                      + codeText());
        return false;
    }
    // On a fresh account the data root and the folders above it (~/.local/share) may not
    // exist yet: they are made private to the user, as the XDG rules ask. One that cannot be
    // made shows in the message about the main folder below.
    platform::makePath(folder.parent(), 0700);
    return bFunUtworzKatalog(folder.path());
}

bool bFunUtworzKatalog(const QString& path)
{
    if (platform::dirExists(path))
        return true;
    if (platform::makeDir(path))
        return true;
    // The log lives in the folder that could not be made; the message is still shown.
    reportFailure("Funkcja: bFunUtworzKatalog\n\nBłąd podczas tworzenia katalogu:\n" + path + "\nKod błędu: "
                  + codeText());
    return false;
}

bool bFunSprawdzPlikiKatalogi()
{
    const QString listPath = strFunSciezkaProgramu() + "/pliki_katalogi.set";
    platform::LineReader list;
    if (!list.open(listPath)) {
        platform::setLastError(list.error());
        reportFailure("Funkcja: bFunSprawdzPlikiKatalogi()\n\nBłąd otwacia pliku do odczytu:\n" + listPath
                      + "\nKod błędu: " + codeText());
        return false;
    }
    const QString dataDir = strFunSciezkaGlownegoKatalogu();
    const QString installDir = strFunSciezkaProgramu();
    QByteArray raw;
    while (list.readLine(raw)) {
        QString line = platform::fromCp1250(raw);
        if (line.contains("<FOLDER>") && staysInside(line.mid(8))) {
            if (!bFunUtworzKatalog(platform::joinPath(dataDir, line.mid(8))))
                return false;
        }
        if (line.contains("<PLIK>") && staysInside(line.mid(6))) {
            const QString name = line.mid(6);
            const QString target = platform::joinPath(dataDir, name);
            const QString source = platform::joinPath(installDir, name);
            if (!platform::fileExists(target) && !platform::copyFile(source, target, false)) {
                reportFailure("Funkcje: bFunSprawdzPlikiKatalogi\n\nBłąd kopiowania pliku\nz: " + source + "\ndo: "
                              + target + "\nKod błędu: " + codeText());
                return false;
            }
        }
    }
    return true;
}

void vFunSprawdzZmanePlikowKatalogow()
{
    const QString installDir = strFunSciezkaProgramu();
    const QString listPath = installDir + "/inicjalizuj.set";
    if (!platform::fileExists(listPath))
        return;
    const QString dataDir = strFunSciezkaGlownegoKatalogu();
    {
        platform::LineReader list;
        if (!list.open(listPath))
            return;
        QByteArray raw;
        while (list.readLine(raw)) {
            QString line = platform::fromCp1250(raw);
            const QString rest = line.mid(line.indexOf('>') + 1);
            if (!staysInside(rest))
                continue;
            if (line.contains("<FOLDER>") && !bFunUtworzKatalog(platform::joinPath(dataDir, rest)))
                return; // applied again at the next start
            if (line.contains("<PLIK>")) {
                const QString source = platform::joinPath(installDir, rest);
                const QString target = platform::joinPath(dataDir, rest);
                if (!platform::copyFile(source, target, false)) {
                    reportFailure("Funkcja: vFunSprawdzZmanePlikowKatalogow()\n\nBłąd kopiowania pliku\nz:\n" + source
                                  + "\ndo:\n" + target + "\nKod błędu: " + codeText());
                    return;
                }
            }
        }
    }
    platform::renameFile(listPath, installDir + "/inicjalizuj.old");
    if (platform::fileExists(listPath))
        platform::deleteFile(listPath);
}

bool bFunUsunKopieRobocza()
{
    // What the working copy belonged to goes with it.
    removeWorkingCopyInfo();
    const QString path = strFunSciezkaKopiiRoboczej();
    if (platform::fileExists(path) && !platform::deleteFile(path)) {
        reportFailure("Funkcja: WinMain()\n\nBłąd podczas próby kasowania pliku\n" + path + "\nKod błędu: "
                      + codeText());
        return false;
    }
    return true;
}

void removeLeftoverTemporaries()
{
    const QString dataDir = strFunSciezkaGlownegoKatalogu();
    if (!platform::dirExists(dataDir))
        return;
    // Rewrite files of the working copy, the settings and the formatting files: a crash
    // between writing one and renaming it leaves it behind, with a copy of the data.
    for (const char* name : {"temp.tlmr", "ustawienia.tmp", "temp.tmp", "pos.tmp", "marginesy.bak"}) {
        const QString path = dataDir + '/' + QLatin1String(name);
        if (platform::fileExists(path) && !platform::dirExists(path))
            platform::deleteFile(path);
    }
    platform::removeStaleTemporaries(dataDir);
    for (const QString& sub : platform::subfolders(dataDir))
        platform::removeStaleTemporaries(dataDir + '/' + sub);
    // And those beside the user's files ("Zapisz jako" into a folder of hers).
    platform::removeTemporariesOfEndedRuns(dataFolder().temporariesList());
}
