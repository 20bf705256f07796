/*
 * Drives the open, save, save-as and new-file commands, and the student commands, against real
 * files in a test folder. Dialogs are answered from a queue: a test sets the next answer or file
 * name before it calls the command, and afterwards reads which messages and file dialogs were
 * shown. A question or dialog with nothing queued counts as refused or cancelled. The commands
 * work between the user's file and the working copy, so the checks look at both, at the shared
 * FileState and at the student list.
 */
#include "TestEnvironment.h"

#include "records/CurrentRecord.h"
#include "records/FileCommands.h"
#include "records/CertificateFile.h"
#include "records/StudentCommands.h"
#include "records/StudentList.h"
#include "platform/TextCodec.h"
#include "program/DataFolder.h"
#include "records/FileState.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace testenv;
using platform::Answer;

namespace {

// Counts the calls the commands make back to their host, so that a test can tell whether a notice
// or a redraw took place.
struct Host : FileCommandHost {
    int fileChanges = 0;
    int emptyDrawn = 0;
    void currentFileChanged() override { ++fileChanges; }
    void drawEmptyCertificate() override { ++emptyDrawn; }
};

// The main window's part in the file commands.
struct Window {
    FileState state;
    StudentList list{CertificateFile::workingCopy()};
    CurrentRecord record;
    Host host;
    // Members are initialised in the order they are declared, so this one has to stay below the
    // four it is given.
    FileCommands commands{state, list, record, &host};
};

QByteArray recordFor(const char* surname, const char* given)
{
    CurrentRecord r;
    r.student.setText(studentfield::Nazwisko, surname);
    r.student.setText(studentfield::Imie, given);
    // The key is passed apart from the two fields, so both are made from the same arguments here:
    // Zych and Ewa give the key "Zych Ewa".
    return r.recordBytes(QByteArray(surname) + ' ' + given);
}

QString userFile(const QString& name) { return root() + "/user/" + name; }
QString workingCopy() { return strFunSciezkaKopiiRoboczej(); }
mode_t modeOf(const QString& path)
{
    struct stat st {};
    ::stat(path.toLocal8Bit().constData(), &st);
    // The mask drops the file type and keeps the permission bits: a regular file's 0100644 becomes
    // 0644.
    return st.st_mode & 0777;
}

// Zych stands before Adamski, so a list that gives Adamski first has been sorted and does not just
// repeat the file. The bytes are built at program start, before a test has set anything up.
const QByteArray kFile = recordFor("Zych", "Ewa") + recordFor("Adamski", "Piotr");

} // namespace

TEST(FileCommands, OpenCopiesTheFileAndMakesItWritable)
{
    writeFile(userFile("klasa.tlmr"), kFile);
    ::chmod(userFile("klasa.tlmr").toLocal8Bit().constData(), 0444);
    // Opening must replace this content, not add to it.
    writeFile(workingCopy(), "old working copy");
    Window w;
    messages().setNextFileName(userFile("klasa.tlmr"));
    w.commands.openFile();

    EXPECT_EQ(readFile(workingCopy()), kFile);
    EXPECT_EQ(w.state.CurrentFile, userFile("klasa.tlmr"));
    // At least one notice is required; the exact number is left open.
    EXPECT_GT(w.host.fileChanges, 0);
    EXPECT_EQ(w.list.keys(), (QList<QByteArray>{"Adamski Piotr", "Zych Ewa"}));
    // The user's file was made read-only above. Opening has to give the owner write permission on
    // it as well as on the working copy.
    EXPECT_TRUE(modeOf(userFile("klasa.tlmr")) & S_IWUSR);
    EXPECT_TRUE(modeOf(workingCopy()) & S_IWUSR);
    ASSERT_EQ(messages().fileDialogs().size(), 1);
    EXPECT_EQ(messages().fileDialogs()[0].filter, "Telmora (*.tlmr)");
    EXPECT_TRUE(messages().shown().isEmpty());
    EXPECT_FALSE(w.state.UnsavedChanges);
}

TEST(FileCommands, FailedOpenLeavesNoFile)
{
    Window w;
    // A file name, a working copy and a loaded list are all in place before the failure, so the
    // checks below show that each of them is cleared and nothing of the former file stays open.
    w.state.CurrentFile = userFile("before.tlmr");
    writeFile(workingCopy(), kFile);
    w.list.bFunWczytajListeUczniow();

    // This file is never written, so the dialog succeeds and the copying fails.
    messages().setNextFileName(userFile("gone.tlmr"));
    w.commands.openFile();
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].text, "Błąd kopiowania pliku\nz :" + userFile("gone.tlmr") + "\ndo :"
                                              + workingCopy() + "\nKod błędu: 2\nDane świadectw nie zostały wczytane.");
    EXPECT_EQ(messages().shown()[0].caption, "Błąd");
    EXPECT_EQ(w.state.CurrentFile, "");
    EXPECT_FALSE(QFile::exists(workingCopy()));
    EXPECT_EQ(w.list.count(), 0);
    // The log is kept in Windows-1250, so it is decoded before the search for Polish letters.
    EXPECT_TRUE(platform::fromCp1250(readFile(mainDataDir() + "/logi.txt")).contains(u"Błąd kopiowania pliku"_qs));

    // A cancelled dialog changes nothing.
    w.state.CurrentFile = u"kept"_qs;
    // No file name is queued this time, which is what makes the dialog a cancelled one.
    w.commands.openFile();
    EXPECT_EQ(w.state.CurrentFile, "kept");
}

TEST(FileCommands, OpenOffersToSaveFirst)
{
    writeFile(userFile("a.tlmr"), recordFor("Old", "Content"));
    writeFile(userFile("b.tlmr"), kFile);
    Window w;
    w.state.CurrentFile = userFile("a.tlmr");
    w.state.UnsavedChanges = true;
    // The unsaved edit exists only in the working copy; a.tlmr still holds the old record.
    writeFile(workingCopy(), recordFor("New", "Content"));

    messages().setNextAnswer(Answer::Yes);
    // One name is enough: a.tlmr exists, so Yes saves over it without a dialog and the name goes
    // to the open dialog.
    messages().setNextFileName(userFile("b.tlmr"));
    w.commands.openFile();
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].text, "Czy chcesz zapisać zmiany ?");
    EXPECT_EQ(messages().shown()[0].caption, "");
    EXPECT_EQ(messages().shown()[0].icon, platform::Icon::None);
    EXPECT_EQ(messages().shown()[0].buttons, platform::Buttons::YesNoCancel);
    // Saving has to come before the copying of b.tlmr. The other way round, a.tlmr would receive
    // the content of b.tlmr.
    EXPECT_EQ(readFile(userFile("a.tlmr")), recordFor("New", "Content"));
    EXPECT_FALSE(w.state.UnsavedChanges);
    EXPECT_EQ(w.state.CurrentFile, userFile("b.tlmr"));
}

TEST(FileCommands, OpenKeepsUnsavedChangesUnlessSavedOrDropped)
{
    writeFile(userFile("b.tlmr"), kFile);
    const QByteArray changed = recordFor("New", "Content");
    struct Case {
        const char* name;
        QList<Answer> answers;
        QString saveAs; // the save dialog's answer after "Tak"; "" cancels it
        // Whether the open goes through. If not, the working copy must keep the unsaved record and
        // CurrentFile must stay empty.
        bool opened;
    };
    const QList<Case> cases = {
        {"Anuluj", {Answer::Cancel}, {}, false},
        {"Tak, save dialog cancelled", {Answer::Yes}, u""_qs, false},
        {"Tak, save failed", {Answer::Yes}, root() + "/brak/nowy.tlmr", false},
        {"Nie: dropped", {Answer::No}, {}, true},
    };
    for (const Case& c : cases) {
        messages().clear();
        Window w;
        w.state.UnsavedChanges = true;
        writeFile(workingCopy(), changed);
        for (Answer a : c.answers)
            messages().setNextAnswer(a);
        // A null string and an empty one differ here. The {} of the Anuluj and Nie cases is null
        // and queues nothing, as no save dialog comes up; u""_qs is empty but not null and is
        // queued as a cancelled dialog.
        if (!c.saveAs.isNull())
            messages().setNextFileName(c.saveAs);
        if (c.opened)
            messages().setNextFileName(userFile("b.tlmr"));
        w.commands.openFile();
        EXPECT_EQ(readFile(workingCopy()), c.opened ? kFile : changed) << c.name;
        EXPECT_EQ(w.state.CurrentFile, c.opened ? userFile("b.tlmr") : QString()) << c.name;
    }
}

TEST(FileCommands, SaveOnANewFileAsksForAName)
{
    Window w;
    w.commands.vFunNowyPlikSwiadectw();
    w.state.UnsavedChanges = true;
    QDir().mkpath(root() + "/user");

    // Cancelled: nothing saved, still unsaved.
    EXPECT_FALSE(w.commands.save());
    EXPECT_TRUE(w.state.UnsavedChanges);

    // No student yet: an empty file; the extension is added to a name typed without one.
    messages().setNextFileName(userFile("pusty"));
    EXPECT_TRUE(w.commands.save());
    EXPECT_EQ(readFile(userFile("pusty.tlmr")), "");
    // The content is empty, so existence is checked on its own.
    EXPECT_TRUE(QFile::exists(userFile("pusty.tlmr")));
    EXPECT_EQ(w.state.CurrentFile, userFile("pusty.tlmr"));
    EXPECT_FALSE(w.state.UnsavedChanges);
    const auto& dialog = messages().fileDialogs().last();
    EXPECT_EQ(dialog.fileName, "nowy");
    EXPECT_EQ(dialog.defaultSuffix, "tlmr");
    EXPECT_EQ(dialog.filter, "Telmora (*.tlmr)");

    // Later saves go over that file, through a rename: no other file is left beside it but
    // the lock that says who has it open.
    writeFile(workingCopy(), kFile);
    // No name is queued, so a save dialog here would be cancelled and save() would return false.
    EXPECT_TRUE(w.commands.save());
    EXPECT_EQ(readFile(userFile("pusty.tlmr")), kFile);
    // QDir::Hidden is needed for the lock to be listed, because its name starts with a dot.
    EXPECT_EQ(QDir(root() + "/user").entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({u".~lock.pusty.tlmr#"_qs, u"pusty.tlmr"_qs}));

    // A current file deleted meanwhile makes "Zapisz" ask as "Zapisz jako" does.
    QFile::remove(userFile("pusty.tlmr"));
    messages().setNextFileName(userFile("inny.tlmr"));
    // The working copy still holds both students, so the new file gets them although the old one
    // is gone.
    EXPECT_TRUE(w.commands.save());
    EXPECT_EQ(readFile(userFile("inny.tlmr")), kFile);
    EXPECT_TRUE(messages().shown().isEmpty());
}

TEST(FileCommands, SaveAsOverAnExistingFileAsks)
{
    const QByteArray theirs = "<DANE SWIADECTW DLA: Inny Uczen>\n";
    writeFile(userFile("istniejacy.tlmr"), theirs);
    writeFile(workingCopy(), kFile);
    Window w;
    messages().setNextFileName(userFile("istniejacy.tlmr"));
    // No answer is queued, so the question counts as refused: the other file keeps its bytes and
    // CurrentFile stays empty.
    EXPECT_FALSE(w.commands.saveAs());
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].text, "Wybrany plik już istnieje.\nCzy chcesz zastąpić istniejący plik ?");
    EXPECT_EQ(messages().shown()[0].caption, "Zapisz");
    EXPECT_EQ(messages().shown()[0].icon, platform::Icon::Question);
    EXPECT_EQ(readFile(userFile("istniejacy.tlmr")), theirs);
    EXPECT_EQ(w.state.CurrentFile, "");

    ::chmod(userFile("istniejacy.tlmr").toLocal8Bit().constData(), 0444);
    messages().setNextFileName(userFile("istniejacy.tlmr"));
    messages().setNextAnswer(Answer::Yes);
    EXPECT_TRUE(w.commands.saveAs());
    EXPECT_EQ(readFile(userFile("istniejacy.tlmr")), kFile);
    EXPECT_EQ(w.state.CurrentFile, userFile("istniejacy.tlmr"));
}

TEST(FileCommands, FailedSavesSayWhyAndKeepTheUsersFile)
{
    Window w;
    writeFile(userFile("moj.tlmr"), "mine");
    w.state.CurrentFile = userFile("moj.tlmr");
    w.state.UnsavedChanges = true;
    // No working copy to save: the user's file stays.
    EXPECT_FALSE(w.commands.save());
    EXPECT_TRUE(w.state.UnsavedChanges);
    EXPECT_EQ(readFile(userFile("moj.tlmr")), "mine");
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].text, "Funkcja: vFunZapiszIstniejacyPlikSwiadectw()\n\nBłąd kopiowania pliku z\n"
                                              + workingCopy() + "\ndo:\n" + userFile("moj.tlmr")
                                              + "\nKod błędu: 2\n\nDane nie zostały zapisane.");

    // Into a folder that does not exist.
    messages().clear();
    // Now the source exists, so the failure comes from the target folder. The message differs from
    // the one above, down to the function named in it, because saveAs() takes another path than
    // save() over an existing file.
    writeFile(workingCopy(), kFile);
    messages().setNextFileName(root() + "/brak/plik.tlmr");
    EXPECT_FALSE(w.commands.saveAs());
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].text, "Funkcja: bFunZapiszNowyPlikSwiadectw()\n\nBłąd podczas próby kopiowania pliku\nz\n"
                                              + workingCopy() + "\ndo\n" + root()
                                              + "/brak/plik.tlmr\nKod błędu: 2\n\nDane nie zostały zapisane.");
    // A failed save-as must not switch to the new name, or the next save would go to a file that
    // was never made.
    EXPECT_EQ(w.state.CurrentFile, userFile("moj.tlmr"));
}

TEST(FileCommands, NewFileOffersToSaveAndThenEmptiesEverything)
{
    Window w;
    writeFile(workingCopy(), kFile);
    w.list.bFunWczytajListeUczniow();
    w.record.student.setText(studentfield::Nazwisko, "Zych");
    w.record.student.setText(studentfield::UrodzonyRok, "1999");
    w.record.document(DocumentTable::Koniec).setText("ZMIENNA_Szkola1_STR1_DATA_EDIT", "x");
    // klasa.tlmr is named but never written, so Yes below leads to the save dialog instead of
    // saving over a file.
    w.state.CurrentFile = userFile("klasa.tlmr");
    w.state.UnsavedChanges = true;

    // Yes, and the save dialog cancelled: nothing happens.
    messages().setNextAnswer(Answer::Yes);
    w.commands.newFile();
    // newFile() and openFile() ask under different captions: "Edycja" here, an empty one when
    // opening.
    EXPECT_EQ(messages().shown()[0].caption, "Edycja");
    EXPECT_EQ(messages().shown()[0].icon, platform::Icon::Question);
    EXPECT_EQ(w.list.count(), 2);
    EXPECT_TRUE(QFile::exists(workingCopy()));

    // Anuluj: nothing happens either.
    messages().setNextAnswer(Answer::Cancel);
    w.commands.newFile();
    EXPECT_EQ(messages().shown().last().buttons, platform::Buttons::YesNoCancel);
    EXPECT_EQ(w.list.count(), 2);

    // No: the changes are dropped, the flag stays for the close prompt.
    messages().setNextAnswer(Answer::No);
    w.commands.newFile();
    EXPECT_EQ(w.list.count(), 0);
    EXPECT_FALSE(QFile::exists(workingCopy()));
    EXPECT_EQ(w.state.CurrentFile, "");
    EXPECT_TRUE(w.state.UnsavedChanges);
    EXPECT_EQ(w.record.student.text(studentfield::Nazwisko), "");
    // The birth year is the exception: it outlives the new file, while the surname and the
    // document's field are emptied.
    EXPECT_EQ(w.record.student.text(studentfield::UrodzonyRok), "1999");
    EXPECT_EQ(w.record.document(DocumentTable::Koniec).text("ZMIENNA_Szkola1_STR1_DATA_EDIT"), "");
    // Three calls to newFile() give one drawing, as the two that were cancelled stop before it.
    EXPECT_EQ(w.host.emptyDrawn, 1);
}

TEST(FileCommands, CommandLinePath)
{
    writeFile(userFile("klasa.tlmr"), kFile);
    Window w;
    w.commands.openFromCommandLine(userFile("klasa.tlmr"));
    EXPECT_EQ(w.state.CurrentFile, userFile("klasa.tlmr"));
    EXPECT_EQ(readFile(workingCopy()), kFile);
    // A path still in its quotes opens nothing: CurrentFile ends up empty, though klasa.tlmr was
    // open a moment before, and no message is shown.
    w.commands.openFromCommandLine("\"" + userFile("klasa.tlmr") + "\"");
    EXPECT_EQ(w.state.CurrentFile, "");
    EXPECT_TRUE(messages().shown().isEmpty());
}

TEST(StudentCommands, DeleteAsksAndAlwaysReloads)
{
    // Zych Ewa is in the file twice, which gives three rows: Adamski at 0 and Zych at 1 and 2.
    writeFile(workingCopy(), kFile + recordFor("Zych", "Ewa"));
    FileState state;
    StudentList list{CertificateFile::workingCopy()};
    list.bFunWczytajListeUczniow();

    // Row -1 means nothing is selected. The command then only warns, yet it still sets
    // UnsavedChanges.
    deleteSelectedStudent(state, selectionAt(list, -1, -1), list);
    EXPECT_TRUE(state.UnsavedChanges);
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].text, "Nie wybrano ucznia z listy");
    EXPECT_EQ(messages().shown()[0].caption, "Brak wyboru");
    EXPECT_EQ(messages().shown()[0].icon, platform::Icon::Warning);

    int reloads = 0;
    // Connected after the first call, so the count starts with the refused deletion below, which
    // reloads the list even though it removes nothing.
    QObject::connect(&list, &StudentList::reloaded, [&] { ++reloads; });
    const TreeSelection zych = selectionAt(list, 1, 3);
    deleteSelectedStudent(state, zych, list); // No
    EXPECT_EQ(messages().shown()[1].text, "Czy na pewno chcesz skasować dane ucznia:\nZych Ewa");
    EXPECT_EQ(messages().shown()[1].caption, "Usuń");
    EXPECT_EQ(messages().shown()[1].icon, platform::Icon::Warning);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(list.count(), 3);

    messages().setNextAnswer(Answer::Yes);
    deleteSelectedStudent(state, zych, list);
    // Deleting goes by key, not by row: both Zych records are gone after one Yes.
    EXPECT_EQ(list.keys(), QList<QByteArray>{"Adamski Piotr"});

    state.UnsavedChanges = false;
    // Without a selection editing does not begin, but the flag is set all the same, as with
    // deleting.
    EXPECT_FALSE(beginEditingStudent(state, selectionAt(list, -1, -1)));
    EXPECT_TRUE(state.UnsavedChanges);
    EXPECT_TRUE(beginEditingStudent(state, selectionAt(list, 0, -1)));
}
