#include "records/FileCommands.h"

#include "records/CertificateFile.h"
#include "records/CurrentRecord.h"
#include "records/StudentList.h"
#include "platform/FileOps.h"
#include "platform/Messages.h"
#include "platform/ReplaceFile.h"
#include "program/DataFolder.h"
#include "program/Provisioning.h"
#include "program/EventLog.h"
#include "program/WorkingCopyInfo.h"
#include "records/Recovery.h"
#include "records/FileState.h"

#include <QFileInfo>

namespace {
QString code() { return QString::number(platform::lastError()); }

void logAndWarn(const QString& text, const QString& caption)
{
    vFunZapiszLog(text);
    platform::messages().warning(text, caption);
}

platform::FileDialogOptions fileDialog()
{
    platform::FileDialogOptions o;
    o.filter = QStringLiteral("Telmora (*.tlmr)");
    return o;
}

// Where a save writes: through a symbolic link to the file it names, so the link stays.
QString saveTarget(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}
} // namespace

bool bFunUsunAtrybutyPliku(const QString& path) { return platform::makeWritable(path); }

FileCommands::FileCommands(FileState& state, StudentList& list, CurrentRecord& record, FileCommandHost* host)
    : m_state(state), m_list(list), m_record(record), m_host(host)
{
}

void FileCommands::setCurrentFile(const QString& path)
{
    m_state.CurrentFile = path;
    if (m_host)
        m_host->currentFileChanged();
}

FileCommands::SaveAnswer FileCommands::askToSaveChanges(const QString& caption, platform::Icon icon,
                                                        bool (FileCommands::*saveCommand)())
{
    switch (platform::messages().show(QStringLiteral("Czy chcesz zapisać zmiany ?"), caption, icon,
                                      platform::Buttons::YesNoCancel)) {
    case platform::Answer::Yes:
        // A save that was cancelled or failed keeps the user where the changes are.
        return (this->*saveCommand)() ? Saved : KeepWorking;
    case platform::Answer::No:
        return Discarded;
    default:
        return KeepWorking;
    }
}

FileCommands::SaveAnswer FileCommands::askToSaveChanges()
{
    return askToSaveChanges(QString(), platform::Icon::None, &FileCommands::save);
}

bool FileCommands::saveWithoutClearingTheMark()
{
    return platform::fileExists(m_state.CurrentFile) ? bFunZapiszIstniejacyPlikSwiadectw()
                                                     : bFunZapiszNowyPlikSwiadectw();
}

void FileCommands::newFile()
{
    if (m_state.UnsavedChanges
        && askToSaveChanges(QStringLiteral("Edycja"), platform::Icon::Question,
                            &FileCommands::saveWithoutClearingTheMark)
               == KeepWorking)
        return;
    vFunNowyPlikSwiadectw();
}

void FileCommands::vFunNowyPlikSwiadectw()
{
    m_list.clear();
    setCurrentFile(QString());
    bFunUsunKopieRobocza();
    m_record.clearDocuments();
    m_record.student.vFunWyczyscDaneUcznia();
    if (m_host)
        m_host->drawEmptyCertificate();
}

void FileCommands::openFile()
{
    // Opening replaces the working copy: unsaved changes are saved or dropped first.
    if (m_state.UnsavedChanges && askToSaveChanges() == KeepWorking)
        return;
    const QString path = platform::messages().openFileName(fileDialog());
    if (path.isEmpty() || isForeignFile(path))
        return;
    if (bFunOtworzPlikSwiadectw(path)) {
        setCurrentFile(path);
    } else {
        setCurrentFile(QString());
        bFunUsunKopieRobocza();
        m_list.clear();
    }
}

bool FileCommands::bFunOtworzPlikSwiadectw(const QString& path)
{
    const QString copy = m_list.file().path();
    if (platform::fileExists(copy)) {
        bFunUsunAtrybutyPliku(copy);
        if (!platform::deleteFile(copy)) {
            reportFailure("Błąd kasowania pliku\n" + copy + "\nKod błędu: " + code()
                          + "\nDane świadectw nie zostały wczytane.");
            return false;
        }
    }
    if (!platform::copyFile(path, copy, false)) {
        reportFailure("Błąd kopiowania pliku\nz :" + path + "\ndo :" + copy + "\nKod błędu: " + code()
                      + "\nDane świadectw nie zostały wczytane.");
        return false;
    }
    if (!bFunUsunAtrybutyPliku(path))
        logAndWarn("Uwaga\nJeśli plik posiada atrybut \"tylko do odczytu\" zapis danych nie będzie możliwy.\nKod: "
                       + code(),
                   QStringLiteral("Uwaga"));
    writeWorkingCopyInfo({path, false});
    if (!bFunUsunAtrybutyPliku(copy))
        reportFailure("Błąd podczas próby sprawdzenia atrybutów pliku.\n" + copy
                      + "\nJeśli plik posiada atrybut \"tylko do odczytu\" zapis danych nie będzie możliwy.\nKod błędu: "
                      + code());
    m_list.bFunWczytajListeUczniow();
    return true;
}

bool FileCommands::isForeignFile(const QString& path)
{
    // Told apart before anything is touched: neither that file nor the working copy changes.
    if (CertificateFile(path).kind() != CertificateFile::Kind::Other)
        return false; // one that cannot be read is reported by the open itself
    logAndWarn(u"Plik\n"_qs + path + u"\nnie jest plikiem świadectw programu.\nDane świadectw nie zostały wczytane."_qs,
               QStringLiteral("Otwórz plik"));
    return true;
}

void FileCommands::openFromCommandLine(const QString& path)
{
    const bool opened = platform::fileExists(path) && !isForeignFile(path) && bFunOtworzPlikSwiadectw(path);
    setCurrentFile(opened ? path : QString());
}

bool FileCommands::save()
{
    const bool saved = platform::fileExists(m_state.CurrentFile) ? bFunZapiszIstniejacyPlikSwiadectw()
                                                                 : bFunZapiszNowyPlikSwiadectw();
    if (saved)
        m_state.UnsavedChanges = false;
    return saved;
}

bool FileCommands::saveAs() { return bFunZapiszNowyPlikSwiadectw(); }

bool FileCommands::bFunZapiszIstniejacyPlikSwiadectw()
{
    const QString path = m_state.CurrentFile;
    const QString copy = m_list.file().path();
    if (!bFunUsunAtrybutyPliku(path))
        logAndWarn("Funkcja: bFunZapiszIstniejacyPlikSwiadectw()\n\nBłąd podczas próby sprawdzenia atrybutów pliku\n"
                       + path + "\nJeśli plik ma atrybut \"tylko do odczytu\"\nzapis danych nie będzie możliwy.\nKod błędu: "
                       + code(),
                   QStringLiteral("Atrybuty"));
    // Written beside the file and renamed over it: a failure leaves the user's file as it was.
    if (!platform::copyFile(copy, saveTarget(path), false)) {
        reportFailure("Funkcja: vFunZapiszIstniejacyPlikSwiadectw()\n\nBłąd kopiowania pliku z\n" + copy + "\ndo:\n"
                      + path + "\nKod błędu: " + code() + "\n\nDane nie zostały zapisane.");
        return false;
    }
    writeWorkingCopyInfo({path, false});
    return true;
}

bool FileCommands::bFunZapiszNowyPlikSwiadectw()
{
    platform::FileDialogOptions options = fileDialog();
    options.fileName = QStringLiteral("nowy");
    options.defaultSuffix = QStringLiteral("tlmr");
    QString path = platform::messages().saveFileName(options);
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".tlmr");

    const bool exists = platform::fileExists(path);
    // A file that is not a certificate file (a PDF, a letter) is named and asked about on its own.
    const QString question = exists && CertificateFile(path).kind() == CertificateFile::Kind::Other
                                 ? u"Wybrany plik:\n"_qs + path
                                       + u"\nnie jest plikiem świadectw. Zapisanie zastąpi całą jego zawartość.\n"
                                         u"Czy na pewno chcesz zastąpić ten plik ?"_qs
                                 : QStringLiteral("Wybrany plik już istnieje.\nCzy chcesz zastąpić istniejący plik ?");
    if (exists && !platform::messages().question(question, QStringLiteral("Zapisz")))
        return false;
    if (exists && !bFunUsunAtrybutyPliku(path))
        logAndWarn("Funkcja: bFunZapiszNowyPlikSwiadectw()\n\nBłąd podczas próby sprawdzenia atrybutów pliku\n" + path
                       + "\nJeśli plik ma atrybut \"tylko do odczytu\"\nzapis danych nie będzie możliwy.\nKod błędu: "
                       + code(),
                   QStringLiteral("Atrybuty"));

    const QString copy = m_list.file().path();
    if (!platform::fileExists(copy)) { // so that a file without students can be saved
        platform::ReplaceFile empty(copy);
        if (!empty.open() || !empty.commit())
            platform::setLastError(empty.error());
    }
    if (!platform::copyFile(copy, saveTarget(path), false)) {
        reportFailure("Funkcja: bFunZapiszNowyPlikSwiadectw()\n\nBłąd podczas próby kopiowania pliku\nz\n" + copy
                      + "\ndo\n" + path + "\nKod błędu: " + code() + "\n\nDane nie zostały zapisane.");
        return false;
    }
    writeWorkingCopyInfo({path, false});
    setCurrentFile(path);
    return true;
}

bool FileCommands::offerRecovery()
{
    RecoveryOffer offer;
    if (!findRecoveryOffer(m_list.file(), offer))
        return false;
    if (platform::messages().show(recoveryQuestion(offer), QStringLiteral("Odzyskiwanie danych"),
                                  platform::Icon::Question, platform::Buttons::YesNo)
        != platform::Answer::Yes)
        return false;
    // Kept even when the cut fails: the record's reader stops at the damage, nothing is lost.
    if (!prepareRecoveredCopy(m_list.file(), offer))
        reportFailure("Błąd podczas próby odzyskania danych z pliku\n" + m_list.file().path()
                      + "\nKod błędu: " + code());
    m_list.bFunWczytajListeUczniow();
    setCurrentFile(offer.file);
    m_state.UnsavedChanges = true;
    return true;
}
