#pragma once
#include "platform/Messages.h"
#include "records/FileLock.h"

#include <QString>

struct FileState;
class StudentList;
class CurrentRecord;

// What the file commands need of the main window.
class FileCommandHost {
public:
    virtual ~FileCommandHost() = default;
    // FileState::CurrentFile changed: repaint the status bar.
    virtual void currentFileChanged() {}
    // After "Nowy plik": draw the (now empty) certificate in preview mode.
    virtual void drawEmptyCertificate() {}
};

// Sets the file's attributes to "normal": adds owner write permission. True when the file
// could be read and changed.
bool bFunUsunAtrybutyPliku(const QString& path);

// The commands of the "Plik" menu that move data between the user's certificate file and the
// working copy. The current file path is FileState::CurrentFile; prompts and file dialogs go
// through platform::messages().
//
// A file in a shared folder may be open in two places: the open file is locked (FileLock) so
// that a second opener is told who has it and may only view it, and a save first checks that
// the file is still what was opened or last saved (FileFingerprint), never replacing a
// colleague's save without asking.
class FileCommands {
public:
    FileCommands(FileState& state, StudentList& list, CurrentRecord& record, FileCommandHost* host = nullptr,
                 const LockOwner& self = LockOwner::current());

    // "Czy chcesz zapisać zmiany ?" (no caption, no icon) with "Tak", "Nie" and "Anuluj",
    // asked before the program ends or another file is opened, and "Zapisz" on "Tak".
    // KeepWorking: "Anuluj", or a save
    // that was cancelled or failed.
    enum SaveAnswer { Saved, Discarded, KeepWorking };
    SaveAnswer askToSaveChanges();

    // "Nowy plik": offers to save unsaved changes, then starts an empty file.
    void newFile();
    void vFunNowyPlikSwiadectw();
    // "Otwórz plik": offers to save, asks for a file and opens it.
    void openFile();
    // A file of "Ostatnio otwierane": offers to save, then opens it as "Otwórz plik" would.
    void openRecentFile(const QString& path);
    // Copies the file into the working copy and loads the student list. Does not set the
    // current file path (the callers do).
    bool bFunOtworzPlikSwiadectw(const QString& path);
    // A path named on the command line: opened when such a file exists; the current file path
    // is set to it on success and emptied otherwise.
    void openFromCommandLine(const QString& path);
    // "Zapisz": over the current file when it exists, else as a new file. True when saved.
    bool save();
    // "Zapisz jako".
    bool saveAs();
    bool bFunZapiszIstniejacyPlikSwiadectw();
    bool bFunZapiszNowyPlikSwiadectw();
    // At start, when the last run ended without closing normally and left unsaved changes in
    // the working copy: asks whether to bring them back. True when they were brought back
    // (the working copy is then the current file's, marked unsaved); false leaves all to the caller.
    bool offerRecovery();

private:
    enum class Claim { Locked, ReadOnly, Cancelled };
    // Takes the lock of a file about to be opened, asking when someone has it open or left
    // it locked; sets FileState::ReadOnly.
    Claim claim(const QString& path, const QString& caption, bool again = false);
    // Called when the user's file becomes the working copy's: remembers what it is now.
    void rememberFile(const QString& path);
    void forgetFile();
    // A save over the current file that changed since it was opened or saved: false when the
    // user chose not to replace it (saveInstead then says whether to save under a new name).
    bool mayReplaceChangedFile(const QString& path, bool& saveInstead);
    SaveAnswer askToSaveChanges(const QString& caption, platform::Icon icon, bool (FileCommands::*saveCommand)());
    void setCurrentFile(const QString& path);
    // The open of a chosen file, after the save question.
    void openChosenFile(const QString& path);
    // "Nowy plik" saves as "Zapisz" does but leaves the unsaved mark as it is.
    bool saveWithoutClearingTheMark();
    // A file that is not a certificate file is refused with a message naming it; true then.
    bool isForeignFile(const QString& path);

    FileState& m_state;
    StudentList& m_list;
    CurrentRecord& m_record;
    FileCommandHost* m_host;
    FileLock m_lock;
};
