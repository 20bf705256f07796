// Recovery of unsaved changes after a crash, and a damaged record kept in its place.
#include "TestEnvironment.h"

#include "records/CurrentRecord.h"
#include "records/FileCommands.h"
#include "records/FileState.h"
#include "records/CertificateFile.h"
#include "records/Recovery.h"
#include "records/StudentList.h"
#include "platform/TextCodec.h"
#include "program/DataFolder.h"
#include "program/Provisioning.h"
#include "program/WorkingCopyInfo.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace testenv;
using platform::Answer;

namespace {

// The school name carries the given name, as in "Szkoła Ewa", so a reader that strays into a
// neighbour's block shows up by the wrong name. It is set as the literal's own bytes, with no
// conversion to Windows-1250, and the tests compare it with the same literal.
CurrentRecord recordOf(const QByteArray& surname, const QByteArray& given)
{
    CurrentRecord r;
    r.student.setText(studentfield::Nazwisko, surname);
    r.student.setText(studentfield::Imie, given);
    r.student.StudentKey = r.student.keyFromFields();
    r.document(DocumentTable::Koniec).setText("ZMIENNA_Szkola1_STR1_DATA_EDIT", "Szkoła " + given);
    return r;
}

// The key in the header is surname, one blank, given name, as in "Zych Ewa"; the tests look
// students up by exactly that.
QByteArray bytesOf(const QByteArray& surname, const QByteArray& given)
{
    return recordOf(surname, given).recordBytes(surname + ' ' + given);
}

QString workingCopy() { return strFunSciezkaKopiiRoboczej(); }
QString companion() { return dataFolder().workingCopyState(); }

// What one running program holds. The commands work on the other three members, and members are
// built in the order of their declaration, so commands must stay last.
struct Window {
    FileState state;
    StudentList list{CertificateFile::workingCopy()};
    CurrentRecord record;
    FileCommands commands{state, list, record};
};

} // namespace

TEST(Recovery, TheCompanionFollowsOpenChangeAndSaveAndGoesWithTheWorkingCopy)
{
    const QString user = root() + "/klasa.tlmr";
    writeFile(user, bytesOf("Adamski", "Piotr"));
    Window w;
    ASSERT_TRUE(w.commands.bFunOtworzPlikSwiadectw(user));
    WorkingCopyInfo info;
    ASSERT_TRUE(readWorkingCopyInfo(info));
    EXPECT_EQ(info.file, user);
    EXPECT_FALSE(info.unsaved);
    RecoveryOffer offer;
    // A working copy with a companion is not enough for an offer; the companion must also say
    // unsaved.
    EXPECT_FALSE(findRecoveryOffer(CertificateFile::workingCopy(), offer)); // nothing unsaved

    // The change goes straight to the working copy, past the commands, and the companion must
    // still turn to unsaved while it keeps the user's file name.
    ASSERT_TRUE(CertificateFile::workingCopy().bFunDopiszDaneUcznia("Zych Ewa", recordOf("Zych", "Ewa")));
    ASSERT_TRUE(readWorkingCopyInfo(info));
    EXPECT_EQ(info.file, user);
    EXPECT_TRUE(info.unsaved);
    ASSERT_TRUE(findRecoveryOffer(CertificateFile::workingCopy(), offer));
    EXPECT_EQ(offer.file, user);
    EXPECT_FALSE(offer.dropsIncompleteRecord);

    // Set by hand, as save() writes to the current file.
    w.state.CurrentFile = user;
    ASSERT_TRUE(w.commands.save());
    ASSERT_TRUE(readWorkingCopyInfo(info));
    EXPECT_FALSE(info.unsaved);
    EXPECT_FALSE(findRecoveryOffer(CertificateFile::workingCopy(), offer));

    // A delete marks it again; a new file takes the working copy and its companion away.
    ASSERT_TRUE(CertificateFile::workingCopy().bFunUsunDaneUcznia("Zych Ewa"));
    EXPECT_TRUE(findRecoveryOffer(CertificateFile::workingCopy(), offer));
    w.commands.vFunNowyPlikSwiadectw();
    EXPECT_FALSE(QFile::exists(companion()));
    EXPECT_FALSE(findRecoveryOffer(CertificateFile::workingCopy(), offer));
    EXPECT_TRUE(messages().shown().isEmpty());
}

TEST(Recovery, ARecordWithoutItsEndLineIsDroppedAndTheQuestionSaysSo)
{
    // Each tail stands for a write that stopped at another point after two whole records. The end
    // line is 26 characters and a line end of two, so cutting 28 bytes removes just that line,
    // while cutting 5 leaves "</KONIEC DANYCH SWIADEC". A bare line end is no started record and
    // stays in the file.
    const QByteArray whole = bytesOf("Adamski", "Piotr") + bytesOf("Zych", "Ewa");
    const QByteArray next = bytesOf("Nowak", "Jan");
    const struct {
        const char* what;
        QByteArray tail;
        bool drops;
    } cases[] = {
        {"nothing after the last record", "", false},
        {"a header cut short", next.left(9), true},
        {"a record cut in a block", next.left(next.size() / 2), true},
        {"a record cut just before its end line", next.left(next.size() - 28), true},
        {"its end line cut short", next.left(next.size() - 5), true},
        {"a line end only", "\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(workingCopy(), whole + c.tail);
        // Written by hand in place of a crash: the flag true is what makes recovery look at the
        // working copy at all.
        ASSERT_TRUE(writeWorkingCopyInfo({root() + "/klasa.tlmr", true}));
        RecoveryOffer offer;
        ASSERT_TRUE(findRecoveryOffer(CertificateFile::workingCopy(), offer));
        EXPECT_EQ(offer.dropsIncompleteRecord, c.drops);
        EXPECT_EQ(readFile(workingCopy()), whole + c.tail); // the check changes nothing
        // Only this step cuts the file, and only back to the end of the last whole record.
        ASSERT_TRUE(prepareRecoveredCopy(CertificateFile::workingCopy(), offer));
        EXPECT_EQ(readFile(workingCopy()), c.drops ? whole : whole + c.tail);
        EXPECT_EQ(recoveryQuestion(offer),
                  "Program nie został poprawnie zamknięty. Znaleziono niezapisane zmiany w pliku:\n" + root()
                      + "/klasa.tlmr"
                      + (c.drops ? "\nOstatni zapis ucznia nie został dokończony i nie zostanie przywrócony." : "")
                      + "\nCzy przywrócić te zmiany?");
    }
    // The first record of a new file, cut: nothing whole is left.
    writeFile(workingCopy(), next.left(100));
    // An empty name stands for a file never saved yet; the question then shows a phrase in place
    // of the path.
    ASSERT_TRUE(writeWorkingCopyInfo({QString(), true}));
    RecoveryOffer offer;
    // The offer is made even though dropping the cut record leaves no student to bring back.
    ASSERT_TRUE(findRecoveryOffer(CertificateFile::workingCopy(), offer));
    EXPECT_TRUE(offer.dropsIncompleteRecord);
    EXPECT_TRUE(recoveryQuestion(offer).contains("pliku:\n(nowy, jeszcze niezapisany plik)\n"));
    ASSERT_TRUE(prepareRecoveredCopy(CertificateFile::workingCopy(), offer));
    EXPECT_EQ(readFile(workingCopy()), "");
}

TEST(Recovery, YesBringsTheChangesBackAsTheCurrentFileUnsavedAndNoLeavesItToStartUp)
{
    const QString user = root() + "/klasa.tlmr";
    // Not a record at all, so the comparison after the save proves that the file was rewritten.
    writeFile(user, "saved before");
    const QByteArray whole = bytesOf("Zych", "Ewa") + bytesOf("Adamski", "Piotr");
    // The third record breaks off after 300 bytes, so both the list and the saved file must end up
    // with two students.
    writeFile(workingCopy(), whole + bytesOf("Nowak", "Jan").left(300));
    ASSERT_TRUE(writeWorkingCopyInfo({user, true}));

    {
        Window w;
        // The answer is queued before the call that asks. After No the state stays as at a fresh
        // start, and the files stay too, since the second window below is offered the same
        // changes.
        messages().setNextAnswer(Answer::No);
        EXPECT_FALSE(w.commands.offerRecovery());
        EXPECT_TRUE(w.state.CurrentFile.isEmpty());
        EXPECT_FALSE(w.state.UnsavedChanges);
        ASSERT_EQ(messages().shown().size(), 1);
        EXPECT_EQ(messages().shown()[0].caption, "Odzyskiwanie danych");
        EXPECT_EQ(messages().shown()[0].icon, platform::Icon::Question);
        EXPECT_EQ(messages().shown()[0].buttons, platform::Buttons::YesNo);
    }
    messages().clear();
    Window w;
    messages().setNextAnswer(Answer::Yes);
    EXPECT_TRUE(w.commands.offerRecovery());
    EXPECT_EQ(w.state.CurrentFile, user);
    // The recovered records are so far only in the working copy, so they must count as unsaved
    // until save() runs.
    EXPECT_TRUE(w.state.UnsavedChanges);
    // The list is sorted by name, while the file keeps its own order with Zych first.
    EXPECT_EQ(w.list.keys(), (QList<QByteArray>{"Adamski Piotr", "Zych Ewa"}));
    EXPECT_EQ(readFile(workingCopy()), whole);

    // Saving then writes exactly the recovered records.
    ASSERT_TRUE(w.commands.save());
    // The user's file follows the order of the working copy, not that of the list.
    EXPECT_EQ(readFile(user), whole);
    RecoveryOffer offer;
    EXPECT_FALSE(findRecoveryOffer(CertificateFile::workingCopy(), offer));
}

TEST(Recovery, StartUpSweepsTemporariesLeftByACrash)
{
    QDir().mkpath(mainDataDir() + "/kalibracja");
    // "marginesy.bak" is only ever the presets' rewrite file, renamed over them when whole.
    const QStringList stale = {"temp.tlmr", "ustawienia.tmp", "temp.tmp", "pos.tmp", "marginesy.bak",
                               ".data_temp.stan.telmora-abcdef", "kalibracja/.kalibracja_telmora_koniec.set.telmora-123456"};
    // "data_temp.tmp" must survive although "temp.tmp" and "pos.tmp" go, so the ending .tmp alone
    // must not decide. The same holds for a settings file next to its own hidden temporary, also
    // in the subfolder.
    const QStringList kept = {"data_temp.tmp", "data_temp.stan", "ustawienia.set",
                              "kalibracja/kalibracja_telmora_koniec.set"};
    for (const QString& name : stale + kept)
        writeFile(mainDataDir() + '/' + name, "x");
    removeLeftoverTemporaries();
    for (const QString& name : stale)
        EXPECT_FALSE(QFile::exists(mainDataDir() + '/' + name)) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(mainDataDir() + '/' + name)) << name.toStdString();
}

TEST(DamagedRecord, AReaderStopsAtTheNextRecordAndTheRestReadAsTheirOwn)
{
    // The first record lacks the closing tags of its student block and of every document.
    QByteArray damaged;
    // Closing tags of blocks start with one tab, but the record's end line has none and therefore
    // stays. Splitting at the line feed keeps each carriage return, so the lines go back together
    // as they were.
    for (const QByteArray& line : bytesOf("Adamski", "Piotr").split('\n'))
        if (!line.startsWith("\t</"))
            damaged += line + '\n';
    // The text ends with a line feed, so split() gives an empty last piece, which the loop turned
    // into one line feed too many.
    damaged.chop(1);
    writeFile(workingCopy(), damaged + bytesOf("Zych", "Ewa") + bytesOf("Nowak", "Jan"));

    for (const char* key : {"Zych Ewa", "Nowak Jan"}) {
        CurrentRecord r;
        // Starts as true, so a reader that never sets it fails the test.
        bool isDamaged = true;
        ASSERT_TRUE(CertificateFile::workingCopy().bFunWczytajDaneUcznia(key, r, &isDamaged));
        EXPECT_FALSE(isDamaged);
        EXPECT_EQ(r.student.StudentKey, key);
        // For "Zych Ewa" the second word is "Ewa", so the school must read "Szkoła Ewa".
        EXPECT_EQ(r.document(DocumentTable::Koniec).text("ZMIENNA_Szkola1_STR1_DATA_EDIT"),
                  "Szkoła " + QByteArray(key).split(' ')[1]);
    }
    // The damaged student reads as far as it goes: the student block, nothing of another.
    CurrentRecord r = recordOf("Inny", "Ktoś");
    bool isDamaged = false;
    ASSERT_TRUE(CertificateFile::workingCopy().bFunWczytajDaneUcznia("Adamski Piotr", r, &isDamaged));
    EXPECT_TRUE(isDamaged);
    EXPECT_EQ(r.student.StudentKey, "Adamski Piotr");
    // Empty is expected although the damaged record still has its own school line: neither "Szkoła
    // Ktoś" from before nor a neighbour's school may stand here.
    EXPECT_EQ(r.document(DocumentTable::Koniec).text("ZMIENNA_Szkola1_STR1_DATA_EDIT"), "");

    // A record whose last block lacks its closing tag stops at its own end line.
    QByteArray lastOpen = bytesOf("Wrona", "Ola");
    lastOpen.replace("\t</ARKUSZ OCEN STR 6b SZKOLY POLICEALNEJ MEN-I/46b/2>\r\n", "");
    writeFile(workingCopy(), lastOpen + bytesOf("Zych", "Ewa"));
    ASSERT_TRUE(CertificateFile::workingCopy().bFunWczytajDaneUcznia("Wrona Ola", r, &isDamaged));
    EXPECT_TRUE(isDamaged);
    // The block with the school name is still closed, so it reads in full although the record
    // counts as damaged.
    EXPECT_EQ(r.document(DocumentTable::Koniec).text("ZMIENNA_Szkola1_STR1_DATA_EDIT"), "Szkoła Ola");
}
