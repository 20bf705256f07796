/*
 * Plays several users of one certificate file inside a single test process, to pin down when
 * opening or saving has to stop and ask. The tests that go through the file commands write the
 * shared file, build one or two Program objects, queue the button answers and file names that the
 * dialogs will take, and then call open or save. Afterwards they compare the messages shown, the
 * state flags, the lock and the bytes on disk. Answers have to be queued first, because a command
 * asks and finishes within one call. Two further parts test the fingerprint and the lock
 * inspection directly.
 */
#include "TestEnvironment.h"

#include "platform/Process.h"
#include "program/WorkingCopyInfo.h"
#include "records/CertificateFile.h"
#include "records/CurrentRecord.h"
#include "records/FileCommands.h"
#include "records/FileFingerprint.h"
#include "records/FileLock.h"
#include "records/FileState.h"
#include "records/StudentList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace testenv;
using platform::Answer;

// Two secretaries on one certificate file in a shared folder, each program with its own
// working copy: whoever opens second is told who has the file, and no save replaces the
// other's without asking.
namespace {

// The name goes in twice: as student fields and as the "surname given" text handed to recordBytes,
// which is the form the student list later shows, as in "Zych Ewa".
QByteArray recordFor(const char* surname, const char* given)
{
    CurrentRecord r;
    r.student.setText(studentfield::Nazwisko, surname);
    r.student.setText(studentfield::Imie, given);
    return r.recordBytes(QByteArray(surname) + ' ' + given);
}

// Zych stands before Adamski in these bytes, while the list is expected to give "Adamski Piotr"
// first, so a check of keys() covers the sorting too.
const QByteArray kClass = recordFor("Zych", "Ewa") + recordFor("Adamski", "Piotr");
const QByteArray kAnnasStudent = recordFor("Nowak", "Jan");

// Rebuilding the time from whole seconds drops its milliseconds. The default time is taken anew at
// each call that omits it, so such an owner counts as one of today.
LockOwner someone(const QString& user, const QString& computer, qint64 process = 1,
                  const QDateTime& since = QDateTime::currentDateTimeUtc())
{
    return {user, computer, QDateTime::fromSecsSinceEpoch(since.toSecsSinceEpoch()), process};
}

// One program: its own working copy and lock identity.
struct Program {
    // Members are initialised in the order they are declared, not in the order written here. The
    // commands are given the state, the list and the record, so they must stay declared after
    // those three.
    explicit Program(const LockOwner& self, const QString& copy) : list{CertificateFile(copy)}, commands{state, list, record, nullptr, self} {}
    FileState state;
    StudentList list;
    CurrentRecord record;
    FileCommands commands;

    // The name is queued before the command runs, because openFile asks for it through the
    // messages object instead of taking a parameter. Any further question, such as one about a
    // lock, needs its answer queued before this call.
    void open(const QString& path)
    {
        messages().setNextFileName(path);
        commands.openFile();
    }
    // A change made in this program: a student more in its working copy.
    void addStudent(const QByteArray& record)
    {
        // The record is appended straight to the bytes of the working copy, without going through
        // the list or the student dialog.
        writeFile(list.file().path(), readFile(list.file().path()) + record);
        // Writing the bytes does not mark anything as changed, so the flag is set by hand.
        state.UnsavedChanges = true;
    }
};

QString shared(const QString& name) { return root() + "/wspolny/" + name; }
QString lockOf(const QString& name) { return FileLock::lockPathFor(shared(name)); }

// Both owners carry the id of the test process, which is running, so only the user and the
// computer tell Anna from Beata.
const LockOwner kAnna = someone("Anna Nowak", "BIURO-1", platform::currentProcessId());
const LockOwner kBeata = someone("Beata Zych", "BIURO-2", platform::currentProcessId());

} // namespace

TEST(SharedFile, TheSecondOpenerIsToldWhoHasTheFileAndSavesHerChangesElsewhere)
{
    // An empty name gives the shared folder itself, which has to exist before the file can be
    // written into it.
    QDir().mkpath(shared(""));
    writeFile(shared("klasa.tlmr"), kClass);
    Program anna(kAnna, root() + "/anna.tmp");
    Program beata(kBeata, root() + "/beata.tmp");

    anna.open(shared("klasa.tlmr"));
    // The first opener finds no lock, so nothing is asked; opening creates the lock that Beata
    // meets below.
    EXPECT_TRUE(messages().shown().isEmpty());
    EXPECT_EQ(anna.state.CurrentFile, shared("klasa.tlmr"));
    ASSERT_TRUE(QFile::exists(lockOf("klasa.tlmr")));

    // Yes stands for the first button and has to be queued before Beata's open, which asks at
    // once.
    messages().setNextAnswer(Answer::Yes); // "Tylko do odczytu"
    beata.open(shared("klasa.tlmr"));
    ASSERT_EQ(messages().shown().size(), 1);
    const auto& told = messages().shown()[0];
    // Only the start of the text is compared, since the time of opening follows it.
    EXPECT_TRUE(told.text.startsWith("Plik jest otwarty przez Anna Nowak (komputer BIURO-1) od ")) << qPrintable(told.text);
    EXPECT_EQ(told.buttonTexts, QStringList({"Tylko do odczytu", "Anuluj"}));
    EXPECT_TRUE(beata.state.ReadOnly);
    EXPECT_EQ(beata.list.keys(), (QList<QByteArray>{"Adamski Piotr", "Zych Ewa"}));

    // Anna saves her student; Beata's save goes to a name of her own, after being told why.
    anna.addStudent(kAnnasStudent);
    ASSERT_TRUE(anna.commands.save());
    EXPECT_EQ(readFile(shared("klasa.tlmr")), kClass + kAnnasStudent);
    // Clearing here makes the later counts and last() speak only of Beata's save.
    messages().clear();
    beata.addStudent(recordFor("Kowal", "Ola"));
    messages().setNextFileName(shared("klasa.tlmr")); // the same name: Anna has that file
    // A read-only file cannot be saved under its own name, so save asks for another one; choosing
    // the locked name again makes it fail and leaves Anna's bytes alone.
    EXPECT_FALSE(beata.commands.save());
    EXPECT_TRUE(messages().texts().last().contains("jest otwarty przez Anna Nowak")) << qPrintable(messages().texts().join('|'));
    EXPECT_EQ(readFile(shared("klasa.tlmr")), kClass + kAnnasStudent);
    messages().clear();
    messages().setNextFileName(shared("klasa-beata.tlmr"));
    ASSERT_TRUE(beata.commands.save());
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_TRUE(messages().shown()[0].text.contains("jest otwarty tylko do odczytu"));
    EXPECT_EQ(readFile(shared("klasa.tlmr")), kClass + kAnnasStudent);
    // Beata's working copy was taken before Anna saved, so her new file holds the two original
    // students and Kowal, but not Nowak.
    EXPECT_EQ(readFile(shared("klasa-beata.tlmr")), kClass + recordFor("Kowal", "Ola"));
    EXPECT_EQ(beata.state.CurrentFile, shared("klasa-beata.tlmr"));
    // Saving under her own name ends the read-only state, and the new file gets a lock of its own.
    EXPECT_FALSE(beata.state.ReadOnly);
    EXPECT_TRUE(QFile::exists(lockOf("klasa-beata.tlmr")));

    // "Zapisz jako" of her own file over the one Anna has open is refused as well.
    messages().clear();
    messages().setNextFileName(shared("klasa.tlmr"));
    EXPECT_FALSE(beata.commands.saveAs());
    EXPECT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(readFile(shared("klasa.tlmr")), kClass + kAnnasStudent);

    // Closing a file gives its lock back; the other's lock stays.
    anna.commands.vFunNowyPlikSwiadectw();
    // Starting a new file in Anna's program closes the shared one, and only the lock of that file
    // goes.
    EXPECT_FALSE(QFile::exists(lockOf("klasa.tlmr")));
    EXPECT_TRUE(QFile::exists(lockOf("klasa-beata.tlmr")));
}

// Runs the same conflict once for each way through the dialogs. Yes, No and Cancel stand for the
// three buttons in their order, and replacing needs a second Yes before anything is overwritten.
TEST(SharedFile, ASaveOverAFileChangedSinceItWasOpenedAsksFirst)
{
    struct Case {
        const char* what;
        QList<Answer> answers; // to "Zapisz jako...", "Zastąp", "Anuluj" and, after "Zastąp", to "Czy na pewno"
        QString saveAsName;
        bool saved;
        QByteArray fileAfter; // of klasa.tlmr
    };
    const QByteArray theirs = kClass + recordFor("Obcy", "Ktoś");
    const QByteArray mine = kClass + kAnnasStudent;
    const Case cases[] = {
        {"cancelled", {Answer::Cancel}, {}, false, theirs},
        {"saved under a new name (the default)", {Answer::Yes}, "nowa.tlmr", true, theirs},
        {"replace, then not sure", {Answer::No, Answer::No}, {}, false, theirs},
        {"replace, twice asked", {Answer::No, Answer::Yes}, {}, true, mine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the folder clears away what the previous round left, such as nowa.tlmr, so each
        // case starts from the same single file.
        QDir(root() + "/wspolny").removeRecursively();
        QDir().mkpath(shared(""));
        writeFile(shared("klasa.tlmr"), kClass);
        messages().clear();
        Program anna(kAnna, root() + "/anna.tmp");
        anna.open(shared("klasa.tlmr"));
        anna.addStudent(kAnnasStudent);
        // Someone else (another program, a copy over the network) writes the file meanwhile,
        // keeping its size and time would not hide it either.
        writeFile(shared("klasa.tlmr"), theirs);

        // Answers are taken in the order they are queued: for No, Yes the first picks "Zastąp" and
        // the second confirms it.
        for (Answer a : c.answers)
            messages().setNextAnswer(a);
        if (!c.saveAsName.isEmpty())
            messages().setNextFileName(shared(c.saveAsName));
        EXPECT_EQ(anna.commands.save(), c.saved);
        // At least one, not exactly one, because the replace cases go on to ask for confirmation.
        ASSERT_GE(messages().shown().size(), 1);
        const auto& asked = messages().shown()[0];
        EXPECT_TRUE(asked.text.contains("został zmieniony, odkąd go otwarto lub ostatnio zapisano")) << qPrintable(asked.text);
        EXPECT_EQ(asked.buttonTexts, QStringList({"Zapisz jako...", "Zastąp", "Anuluj"}));
        EXPECT_EQ(readFile(shared("klasa.tlmr")), c.fileAfter);
        if (!c.saveAsName.isEmpty())
            EXPECT_EQ(readFile(shared(c.saveAsName)), mine);
        // The changes stay marked as unsaved whenever the save was given up, so they can still be
        // saved later.
        EXPECT_EQ(anna.state.UnsavedChanges, !c.saved);
        // An answer left over would mean that a question was never asked, for example that
        // "Zastąp" overwrote the file without its confirmation.
        EXPECT_TRUE(messages().unused().isEmpty()) << qPrintable(messages().unused().join('|'));
    }
}

TEST(SharedFile, TheContentDecidesWhetherTheFileChanged)
{
    const QString path = root() + "/klasa.tlmr";
    const QString copy = root() + "/kopia.tmp";
    writeFile(path, kClass);
    writeFile(copy, kClass);
    // The fingerprint is taken while the file and its copy hold the same bytes.
    const FileFingerprint opened = FileFingerprint::take(path, copy);
    ASSERT_TRUE(opened.isKnown());
    // The text form must bring back an equal fingerprint, and text that is not one must give an
    // unknown fingerprint instead of a wrong one.
    EXPECT_EQ(FileFingerprint::fromText(opened.toText()).toText(), opened.toText());
    EXPECT_FALSE(FileFingerprint::fromText("12;abc").isKnown());

    QByteArray sameSize = kClass;
    // Swapping the middle byte for x, or for y if it is already x, is certain to change the
    // content while the size stays the same.
    sameSize[sameSize.size() / 2] = sameSize[sameSize.size() / 2] == 'x' ? 'y' : 'x';
    const QDateTime time = QFileInfo(path).lastModified();
    struct Case {
        const char* what;
        QByteArray content;
        bool matches;
    };
    const Case cases[] = {
        {"untouched", kClass, true},
        {"one letter other, same size and time", sameSize, false},
        {"a student more", kClass + kAnnasStudent, false},
        {"emptied", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path, c.content);
        // Setting the old time back needs an open file. ReadWrite keeps the content just written,
        // whereas WriteOnly alone would truncate it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(time, QFileDevice::FileModificationTime);
        f.close();
        EXPECT_EQ(opened.matches(path), c.matches);
    }
    QFile::remove(path);
    EXPECT_FALSE(opened.matches(path));
    // An empty fingerprint matches even a path with no file, so where nothing is known there is
    // nothing to object to; a known one does not match a missing file.
    EXPECT_TRUE(FileFingerprint().matches(path));
}

TEST(SharedFile, AFileSavedHereIsSavedAgainWithoutQuestions)
{
    QDir().mkpath(shared(""));
    writeFile(shared("klasa.tlmr"), kClass);
    Program anna(kAnna, root() + "/anna.tmp");
    anna.open(shared("klasa.tlmr"));
    // Each save changes the file, so the remembered fingerprint has to be renewed every time. If
    // it were not, the second round would take Anna's own first save for somebody else's change.
    for (int i = 0; i < 3; ++i) {
        anna.addStudent(kAnnasStudent);
        ASSERT_TRUE(anna.commands.save());
    }
    EXPECT_TRUE(messages().shown().isEmpty()) << qPrintable(messages().texts().join('|'));
}

TEST(SharedFile, ALockLeftBehindIsTakenOverOnlyAfterAQuestion)
{
    const QDateTime twoDaysAgo = QDateTime::currentDateTimeUtc().addDays(-2);
    // Anna's program is on BIURO-1; a process that surely runs there and one that cannot.
    const testenv::RunningProcess process;
    // A real process started for the test, so its id is found running for as long as the object
    // lives.
    const qint64 running = process.id();
    struct Case {
        const char* what;
        QByteArray lock;
        FileLock::State state;
    };
    // For another computer the two cases differ only in age: today's lock is held, one two days
    // old is abandoned. For BIURO-1 the process decides instead: a running one holds its lock even
    // after two days, while id -5, which no process can have, makes a fresh lock abandoned.
    const Case cases[] = {
        {"no lock", {}, FileLock::State::Free},
        {"her own", kAnna.toBytes(), FileLock::State::Ours},
        {"another computer, today", someone("Celina", "BIURO-3").toBytes(), FileLock::State::HeldByOther},
        {"another computer, two days ago", someone("Celina", "BIURO-3", 1, twoDaysAgo).toBytes(),
         FileLock::State::Abandoned},
        {"this computer, a program still running for days", someone("Dorota", "BIURO-1", running, twoDaysAgo).toBytes(),
         FileLock::State::HeldByOther},
        {"this computer, a process that has ended", someone("Anna Nowak", "BIURO-1", -5).toBytes(),
         FileLock::State::Abandoned},
        {"cut by a crash", "Celina;BIU", FileLock::State::Abandoned},
    };
    FileLock probe(kAnna);
    QDir().mkpath(shared(""));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(lockOf("klasa.tlmr"));
        // An empty entry means no lock file at all, not an empty one.
        if (!c.lock.isEmpty())
            writeFile(lockOf("klasa.tlmr"), c.lock);
        EXPECT_EQ(probe.inspect(shared("klasa.tlmr")).state, c.state);
    }
    QFile::remove(lockOf("klasa.tlmr"));

    // Answered: take over, view only, cancel.
    const QByteArray left = someone("Celina", "BIURO-3", 1, twoDaysAgo).toBytes();
    // The file and the old lock are written anew in each round, because taking over replaces the
    // lock.
    for (int answer = 0; answer < 3; ++answer) {
        SCOPED_TRACE(answer);
        messages().clear();
        writeFile(shared("klasa.tlmr"), kClass);
        writeFile(lockOf("klasa.tlmr"), left);
        Program anna(kAnna, root() + "/anna.tmp");
        messages().setNextAnswer(answer == 0 ? Answer::Yes : answer == 1 ? Answer::No : Answer::Cancel);
        anna.open(shared("klasa.tlmr"));
        ASSERT_EQ(messages().shown().size(), 1);
        EXPECT_TRUE(messages().shown()[0].text.contains("był otwarty przez Celina (komputer BIURO-3)"));
        EXPECT_EQ(messages().shown()[0].buttonTexts, QStringList({"Przejmij", "Tylko do odczytu", "Anuluj"}));
        EXPECT_EQ(anna.state.CurrentFile, answer == 2 ? QString() : shared("klasa.tlmr"));
        EXPECT_EQ(anna.state.ReadOnly, answer == 1);
        LockOwner owner;
        // Only taking over writes Anna into the lock; viewing and cancelling must both leave
        // Celina's entry as it was.
        ASSERT_TRUE(LockOwner::fromBytes(readFile(lockOf("klasa.tlmr")), owner));
        EXPECT_EQ(owner.user, answer == 0 ? "Anna Nowak" : "Celina");
    }
}

TEST(SharedFile, ChangesBroughtBackAfterACrashAreNotSavedOverANewerFile)
{
    QDir().mkpath(shared(""));
    writeFile(shared("klasa.tlmr"), kClass);
    {
        // Recovery works on the program's regular working copy, so both Program objects here use
        // that path and not one of their own.
        Program anna(kAnna, CertificateFile::workingCopy().path());
        anna.open(shared("klasa.tlmr"));
        anna.addStudent(kAnnasStudent);
        markWorkingCopyChanged();
    } // the program ends here without closing the file as a crash would, but gives its lock back
    writeFile(shared("klasa.tlmr"), kClass + recordFor("Obcy", "Ktoś"));

    // This program never opened the shared file itself, so its save can notice the change only
    // from what the first one left on disk about the file as it was opened.
    Program again(kAnna, CertificateFile::workingCopy().path());
    messages().setNextAnswer(Answer::Yes); // bring the changes back
    ASSERT_TRUE(again.commands.offerRecovery());
    messages().setNextAnswer(Answer::Cancel);
    EXPECT_FALSE(again.commands.save());
    EXPECT_TRUE(messages().texts().last().contains("został zmieniony")) << qPrintable(messages().texts().join('|'));
    EXPECT_EQ(readFile(shared("klasa.tlmr")), kClass + recordFor("Obcy", "Ktoś"));
}
