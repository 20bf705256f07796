#pragma once
#include "platform/Messages.h"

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
class FileCommands {
public:
    FileCommands(FileState& state, StudentList& list, CurrentRecord& record, FileCommandHost* host = nullptr);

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
    SaveAnswer askToSaveChanges(const QString& caption, platform::Icon icon, bool (FileCommands::*saveCommand)());
    void setCurrentFile(const QString& path);
    // "Nowy plik" saves as "Zapisz" does but leaves the unsaved mark as it is.
    bool saveWithoutClearingTheMark();
    // A file that is not a certificate file is refused with a message naming it; true then.
    bool isForeignFile(const QString& path);

    FileState& m_state;
    StudentList& m_list;
    CurrentRecord& m_record;
    FileCommandHost* m_host;
};
