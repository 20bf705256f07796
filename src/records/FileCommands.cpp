/*
 * Carries certificate data between the user's file and the working copy, m_list.file(), as
 * whole-file copies in both directions. Opening checks the kind of file, claims its lock, replaces
 * the working copy, takes a fingerprint and loads the student list. Saving compares the
 * fingerprint, copies the working copy out and takes a new one. FileState holds what the commands
 * share: CurrentFile, ReadOnly, Fingerprint and UnsavedChanges. The save question has to come
 * before anything that replaces the working copy, and the claim before the copy. No save here
 * reads CurrentRecord, so what gets saved is what the working copy holds at that moment.
 */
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

#include <cerrno>

namespace {
// Reads the error when the message is put together, so no other platform call should come between
// the failure and the text that reports it.
QString code() { return QString::number(platform::lastError()); }

// For troubles that end in a warning. The log entry comes first, so it is written even while the
// box still waits for an answer.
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
    // canonicalFilePath() gives an empty string for a path that does not exist, so a new file
    // falls back to the path as typed. bFunZapiszNowyPlikSwiadectw also compares two results of
    // this to tell whether two paths name the same file.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}
} // namespace

bool bFunUsunAtrybutyPliku(const QString& path) { return platform::makeWritable(path); }

// State, list and record are kept by reference and must outlive this object. The host may be null,
// so each call to it is guarded.
FileCommands::FileCommands(FileState& state, StudentList& list, CurrentRecord& record, FileCommandHost* host,
                           const LockOwner& self)
    : m_state(state), m_list(list), m_record(record), m_host(host), m_lock(self)
{
}

// Cancelled comes back with ReadOnly as it was, so the caller can simply stop. Locked means the
// file may be edited, which includes the case where no lock could be made and only the log says
// so.
FileCommands::Claim FileCommands::claim(const QString& path, const QString& caption, bool again)
{
    const FileLock::Inspection found = m_lock.inspect(path);
    auto viewOnly = [&] {
        m_lock.release(); // of the file open until now
        m_state.ReadOnly = true;
        return Claim::ReadOnly;
    };
    if (found.state == FileLock::State::HeldByOther) {
        if (!platform::messages().ask(u"Plik jest otwarty przez "_qs + found.owner.description() + u".\n"_qs + path
                                          + u"\n\nMożesz go otworzyć tylko do odczytu: zmiany zapiszesz wtedy "
                                            u"pod inną nazwą."_qs,
                                      caption, platform::Icon::Warning, QStringLiteral("Tylko do odczytu"),
                                      QStringLiteral("Anuluj")))
            return Claim::Cancelled;
        return viewOnly();
    }
    if (found.state == FileLock::State::Abandoned) {
        // A lock that cannot be read names no owner, so the text then shows the path of the lock
        // itself.
        const QString text =
            found.readable
                ? u"Plik\n"_qs + path + u"\nbył otwarty przez "_qs + found.owner.description()
                      + u", ale tamten program nie zamknął go prawidłowo (przerwał pracę albo plik jest otwarty "
                        u"dłużej niż dobę).\n\nCzy przejąć plik?"_qs
                : u"Plik\n"_qs + path + u"\nma uszkodzoną blokadę\n"_qs + FileLock::lockPathFor(path)
                      + u"\nzostawioną przez program, który nie zamknął go prawidłowo.\n\nCzy przejąć plik?"_qs;
        // The answer is the index of the button: 0 takes the file over, 1 opens it to view, and
        // anything else counts as cancelling.
        switch (platform::messages().choose(text, caption, platform::Icon::Question,
                                            {QStringLiteral("Przejmij"), QStringLiteral("Tylko do odczytu"),
                                             QStringLiteral("Anuluj")})) {
        case 0: break;
        case 1: return viewOnly();
        default: return Claim::Cancelled;
        }
    }
    // True is passed only for an abandoned lock the user has just agreed to take over. For a free
    // file it is false, so a lock made since the inspection shows up as EEXIST.
    if (!m_lock.acquire(path, found.state == FileLock::State::Abandoned)) {
        // One retry at most. Say the inspection found the file free and the lock then failed with
        // EEXIST: the second round inspects again and can name the new owner. A second EEXIST is
        // logged and the file is opened without a lock, so two programs cannot keep this going
        // round.
        if (platform::lastError() == EEXIST && !again)
            return claim(path, caption, true); // someone opened it this very moment: ask about them
        // A folder without the right to write (a share to read only): opened without a lock.
        vFunZapiszLog("Nie można założyć blokady pliku\n" + FileLock::lockPathFor(path) + "\nKod błędu: " + code());
    }
    m_state.ReadOnly = false;
    return Claim::Locked;
}

// Call it only after a copy has succeeded: the fingerprint then stands for the content that the
// user's file and the working copy share.
void FileCommands::rememberFile(const QString& path)
{
    m_state.Fingerprint = FileFingerprint::take(path, m_list.file().path());
    writeWorkingCopyInfo({path, false, m_state.Fingerprint.toText()});
}

// Leaves CurrentFile alone; the callers set it themselves right after.
void FileCommands::forgetFile()
{
    m_lock.release();
    m_state.ReadOnly = false;
    m_state.Fingerprint = {};
}

// True when the file is unchanged or the user confirmed the replacement twice. It writes nothing
// itself: on false the caller looks at saveInstead to choose between Save as and giving up.
bool FileCommands::mayReplaceChangedFile(const QString& path, bool& saveInstead)
{
    saveInstead = false;
    if (m_state.Fingerprint.matches(path))
        return true;
    const FileLock::Inspection now = m_lock.inspect(path);
    const QString who = now.state == FileLock::State::HeldByOther
                            ? u"Plik jest teraz otwarty przez "_qs + now.owner.description() + '.'
                            : u"Mógł go zmienić inny użytkownik lub inny program."_qs;
    const int chosen = platform::messages().choose(
        u"Plik\n"_qs + path + u"\nzostał zmieniony, odkąd go otwarto lub ostatnio zapisano.\n"_qs + who
            + u"\n\nZastąpienie go usunęłoby tamte zmiany. Zapisz swoje zmiany pod inną nazwą i porównaj oba "
              u"pliki."_qs,
        QStringLiteral("Zapisz"), platform::Icon::Warning,
        {QStringLiteral("Zapisz jako..."), QStringLiteral("Zastąp"), QStringLiteral("Anuluj")});
    if (chosen == 0) {
        saveInstead = true;
        return false;
    }
    // Only button 1 leads to the second question; any other answer ends here as false, with
    // saveInstead still false.
    return chosen == 1
           && platform::messages().ask(u"Czy na pewno chcesz zastąpić plik\n"_qs + path
                                           + u"\n?\nZmiany zapisane w nim przez inną osobę lub inny program zostaną "
                                             u"utracone."_qs,
                                       QStringLiteral("Zapisz"), platform::Icon::Warning, QStringLiteral("Zastąp"),
                                       QStringLiteral("Anuluj"));
}

// The commands change CurrentFile through here, so that the host hears of each change.
void FileCommands::setCurrentFile(const QString& path)
{
    m_state.CurrentFile = path;
    if (m_host)
        m_host->currentFileChanged();
}

// The save to run on "Tak" is a parameter because the callers differ: newFile passes the one that
// keeps the unsaved mark, the public overload passes save, which clears it.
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
    // Any answer other than yes or no keeps the changes.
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
    // With no current file yet, or one deleted since it was opened, there is nothing to compare or
    // replace, so a name is asked for.
    if (!platform::fileExists(m_state.CurrentFile))
        return bFunZapiszNowyPlikSwiadectw();
    // Choosing the same file again in the dialog is caught there: with ReadOnly set, its lock is
    // inspected even though it is the current file.
    if (m_state.ReadOnly) {
        platform::messages().information(u"Plik\n"_qs + m_state.CurrentFile
                                             + u"\njest otwarty tylko do odczytu, bo w chwili otwarcia korzystała "
                                               u"z niego inna osoba.\nZapisz zmiany pod inną nazwą."_qs,
                                         QStringLiteral("Zapisz"));
        return bFunZapiszNowyPlikSwiadectw();
    }
    return bFunZapiszIstniejacyPlikSwiadectw();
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

// Asks nothing, so the caller must have dealt with unsaved changes. Drawing comes last because the
// host should find the record already emptied.
void FileCommands::vFunNowyPlikSwiadectw()
{
    m_list.clear();
    forgetFile();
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
    // Answering "Nie" above clears nothing by itself, so cancelling this dialog leaves the working
    // copy and its unsaved mark as they were.
    const QString path = platform::messages().openFileName(fileDialog());
    if (!path.isEmpty())
        openChosenFile(path);
}

void FileCommands::openRecentFile(const QString& path)
{
    if (m_state.UnsavedChanges && askToSaveChanges() == KeepWorking)
        return;
    openChosenFile(path);
}

void FileCommands::openChosenFile(const QString& path)
{
    // Both refusals come before the working copy is touched, so the file open until now stays
    // open.
    if (isForeignFile(path) || claim(path, QStringLiteral("Otwórz plik")) == Claim::Cancelled)
        return;
    if (bFunOtworzPlikSwiadectw(path)) {
        setCurrentFile(path);
    } else {
        // The old working copy may already be deleted and ReadOnly was set for the new file, so
        // there is no way back to the previous one. The program is left with no file open.
        forgetFile();
        setCurrentFile(QString());
        bFunUsunKopieRobocza();
        m_list.clear();
    }
}

// Expects the lock to be claimed already. On false the previous working copy may be gone, so the
// caller has to reset its state.
bool FileCommands::bFunOtworzPlikSwiadectw(const QString& path)
{
    const QString copy = m_list.file().path();
    if (platform::fileExists(copy)) {
        // The result is not needed: if the copy stays protected and cannot be deleted, the next
        // step reports it.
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
    // Only a warning, since a file that cannot be made writable can still be read and its content
    // saved under another name.
    if (!bFunUsunAtrybutyPliku(path))
        logAndWarn("Uwaga\nJeśli plik posiada atrybut \"tylko do odczytu\" zapis danych nie będzie możliwy.\nKod: "
                       + code(),
                   QStringLiteral("Uwaga"));
    rememberFile(path);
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

// Does not ask about unsaved changes, so there must be none to keep when it is called. The chain
// stops at the first refusal: a path that does not exist gets neither a lock nor a message.
void FileCommands::openFromCommandLine(const QString& path)
{
    const bool opened = platform::fileExists(path) && !isForeignFile(path)
                        && claim(path, QStringLiteral("Otwórz plik")) != Claim::Cancelled
                        && bFunOtworzPlikSwiadectw(path);
    if (!opened)
        forgetFile();
    setCurrentFile(opened ? path : QString());
}

bool FileCommands::save()
{
    // May end in Save as; the mark is cleared for that too, as its result is passed up.
    const bool saved = saveWithoutClearingTheMark();
    if (saved)
        m_state.UnsavedChanges = false;
    return saved;
}

bool FileCommands::saveAs() { return bFunZapiszNowyPlikSwiadectw(); }

// Relies on saveWithoutClearingTheMark having checked that the current file exists and is not open
// to view only.
bool FileCommands::bFunZapiszIstniejacyPlikSwiadectw()
{
    const QString path = m_state.CurrentFile;
    const QString copy = m_list.file().path();
    bool saveInstead = false;
    // Comes first because the steps below already change the user's file.
    if (!mayReplaceChangedFile(path, saveInstead))
        return saveInstead && bFunZapiszNowyPlikSwiadectw();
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
    // Without a new fingerprint the next save would take this one for somebody else's change.
    rememberFile(path);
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
    // Done before the file is looked for, so that the questions below concern the file really
    // written. "nowy" becomes "nowy.tlmr", while "klasa.3a" already has the suffix "3a" and stays
    // as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".tlmr");

    const bool exists = platform::fileExists(path);
    // A file that is not a certificate file (a PDF, a letter) is named and asked about on its own.
    const QString question = exists && CertificateFile(path).kind() == CertificateFile::Kind::Other
                                 ? u"Wybrany plik:\n"_qs + path
                                       + u"\nnie jest plikiem świadectw. Zapisanie zastąpi całą jego zawartość.\n"
                                         u"Czy na pewno chcesz zastąpić ten plik ?"_qs
                                 : QStringLiteral("Wybrany plik już istnieje.\nCzy chcesz zastąpić istniejący plik ?");
    // Compared after following links, so a link to the current file counts as the current file.
    const bool currentFile = exists && !m_state.CurrentFile.isEmpty()
                             && saveTarget(path) == saveTarget(m_state.CurrentFile);
    // The current file, when open for editing, is left out: mayReplaceChangedFile looks at it
    // below and lets the user decide instead of refusing.
    if (exists && (!currentFile || m_state.ReadOnly)) {
        // A file someone has open now would lose their next save, or this one.
        const FileLock::Inspection found = m_lock.inspect(path);
        if (found.state == FileLock::State::HeldByOther) {
            logAndWarn(u"Plik\n"_qs + path + u"\njest otwarty przez "_qs + found.owner.description()
                           + u".\nNie można go teraz zastąpić. Wybierz inną nazwę pliku.\n\nDane nie zostały "
                             u"zapisane."_qs,
                       QStringLiteral("Zapisz"));
            return false;
        }
    }
    if (exists && !platform::messages().question(question, QStringLiteral("Zapisz")))
        return false;
    bool saveInstead = false;
    // Nothing has been written yet, so "Zapisz jako..." can simply start over with a new dialog.
    if (currentFile && !mayReplaceChangedFile(path, saveInstead))
        return saveInstead && bFunZapiszNowyPlikSwiadectw();
    if (exists && !bFunUsunAtrybutyPliku(path))
        logAndWarn("Funkcja: bFunZapiszNowyPlikSwiadectw()\n\nBłąd podczas próby sprawdzenia atrybutów pliku\n" + path
                       + "\nJeśli plik ma atrybut \"tylko do odczytu\"\nzapis danych nie będzie możliwy.\nKod błędu: "
                       + code(),
                   QStringLiteral("Atrybuty"));

    const QString copy = m_list.file().path();
    if (!platform::fileExists(copy)) { // so that a file without students can be saved
        platform::ReplaceFile empty(copy);
        // Opening and committing with nothing written makes an empty file. A failure is not
        // reported here: the copy below then has no source and reports it.
        if (!empty.open() || !empty.commit())
            platform::setLastError(empty.error());
    }
    if (!platform::copyFile(copy, saveTarget(path), false)) {
        reportFailure("Funkcja: bFunZapiszNowyPlikSwiadectw()\n\nBłąd podczas próby kopiowania pliku\nz\n" + copy
                      + "\ndo\n" + path + "\nKod błędu: " + code() + "\n\nDane nie zostały zapisane.");
        return false;
    }
    // The saved file is this program's now; a lock left by a program that ended goes.
    if (!m_lock.acquire(path, true))
        vFunZapiszLog("Nie można założyć blokady pliku\n" + FileLock::lockPathFor(path) + "\nKod błędu: " + code());
    // A file that was open to view only ends here: the new file is edited normally, and the next
    // save goes straight over it.
    m_state.ReadOnly = false;
    rememberFile(path);
    setCurrentFile(path);
    return true;
}

// The user's file is not read into the working copy here, because the working copy holds the newer
// changes. For the same reason the fingerprint comes from the offer and not from rememberFile: one
// taken now would hide what others saved in the meantime.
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
    // Whoever has the file now keeps it: the changes brought back are then saved elsewhere.
    if (!offer.file.isEmpty() && claim(offer.file, QStringLiteral("Odzyskiwanie danych")) == Claim::Cancelled)
        m_state.ReadOnly = true;
    // Saving them checks the file against what it was when they were made.
    m_state.Fingerprint = FileFingerprint::fromText(offer.fingerprint);
    // An empty path means the changes belong to no file: no lock was claimed, and the next save
    // asks for a name.
    setCurrentFile(offer.file);
    // The changes exist only in the working copy, so the mark makes the next open or new file ask
    // before replacing it.
    m_state.UnsavedChanges = true;
    return true;
}
