// Crash consistency: a child process rewrites the program's files in a loop and is killed
// with SIGKILL at random moments; after every kill each file must be whole. The number of
// kills is TELMORA_KILLS (a few hundred by default; `make stress` runs thousands), the size
// of a record TELMORA_RECORD_KB.
#include "TestEnvironment.h"

#include "formatting/FormattingRecord.h"
#include "records/CurrentRecord.h"
#include "records/FileCommands.h"
#include "records/FileFingerprint.h"
#include "records/FileState.h"
#include "records/CertificateFile.h"
#include "records/Recovery.h"
#include "records/StudentList.h"
#include "platform/ReplaceFile.h"
#include "program/DataFolder.h"
#include "program/Settings.h"
#include "program/WorkingCopyInfo.h"

#include <QDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace testenv;

namespace {

int envNumber(const char* name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

// Runs child(kill number) in a forked process until it is killed at a random moment up to
// maxDelayUs after its start, then check(kill number) in this process; kills times.
void killLoop(int kills, int maxDelayUs, const std::function<void(int)>& child, const std::function<void(int)>& check)
{
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> delay(0, maxDelayUs);
    for (int k = 0; k < kills && !::testing::Test::HasFatalFailure(); ++k) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            child(k);
            ::_exit(0);
        }
        ::usleep(delay(random));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        SCOPED_TRACE("kill " + std::to_string(k));
        check(k);
    }
}

// A record of about kilobytes kB: the grade-sheet memo takes the bulk.
CurrentRecord bigRecord(const QByteArray& surname, const QByteArray& given, char fill, int kilobytes)
{
    CurrentRecord r;
    r.student.setText(studentfield::Nazwisko, surname);
    r.student.setText(studentfield::Imie, given);
    r.student.StudentKey = r.student.keyFromFields();
    Document& d = r.document(DocumentTable::ArkuszStr2);
    for (int f = 0; f < d.schema().fields.size(); ++f) {
        if (d.schema().fields[f].kind == FieldKind::Memo) {
            d.setLinesAt(f, QList<QByteArray>(kilobytes, QByteArray(1022, fill)));
            break;
        }
    }
    return r;
}

// True when bytes is a run of whole records, each one of known.
bool wholeRecords(QByteArrayView bytes, const QList<QByteArray>& known)
{
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        const QByteArrayView rest = bytes.sliced(pos);
        const auto match = std::find_if(known.begin(), known.end(), [&](const QByteArray& k) { return rest.startsWith(k); });
        if (match == known.end())
            return false;
        pos += match->size();
    }
    return true;
}

[[noreturn]] void runChild(const std::function<void()>& step)
{
    for (;;)
        step();
}

} // namespace

TEST(KillTest, RewrittenFilesAreWholeOldOrNewAfterEveryKill)
{
    provisionDataFolder();
    const int kb = envNumber("TELMORA_RECORD_KB", 4);
    QByteArray base;
    for (int i = 0; i < 5; ++i) {
        const QByteArray surname = "Uczen" + QByteArray::number(i);
        base += bigRecord(surname, "Stały", 'a' + i, kb).recordBytes(surname + " Stały");
    }
    const CurrentRecord changing[2] = {bigRecord("Zmienny", "Jan", 'x', kb), bigRecord("Zmienny", "Jan", 'y', kb)};
    const QByteArray versions[3] = {base, base + changing[0].recordBytes("Zmienny Jan"),
                                    base + changing[1].recordBytes("Zmienny Jan")};
    writeFile(strFunSciezkaKopiiRoboczej(), versions[1]);

    const QString formatting = strFunPlikKalibracji(0);
    TRekordKalibracji rekord;
    vFunParsujRekordKalibracji(readFile(formatting).split('\n').first().trimmed(), rekord);
    rekord.Nazwa = '<' + rekord.Nazwa + '>';
    TRekordKalibracji moved[2] = {rekord, rekord};
    moved[0].X1 = 11;
    moved[1].X1 = 22;

    // The two versions of the settings and of the formatting file, as the writers make them.
    QByteArray settings[2], formattingFiles[2];
    for (int v = 0; v < 2; ++v) {
        ASSERT_TRUE(bFunZapiszDanaDoPlikuUstawien(kCrossOutEmptyTag, v ? "TRUE" : "FALSE"));
        settings[v] = readFile(dataFolder().file("ustawienia.set"));
        ASSERT_TRUE(bFunZapiszRekordKalibracji(formatting, moved[v]));
        formattingFiles[v] = readFile(formatting);
    }

    const auto child = [&](int k) {
        int step = k % 5;
        runChild([&] {
            switch (step++ % 5) {
            case 0: CertificateFile::workingCopy().replaceRecord("Zmienny Jan", "Zmienny Jan", changing[0]); break;
            case 1: CertificateFile::workingCopy().replaceRecord("Zmienny Jan", "Zmienny Jan", changing[1]); break;
            case 2: CertificateFile::workingCopy().bFunUsunDaneUcznia("Zmienny Jan"); break;
            case 3: bFunZapiszDanaDoPlikuUstawien(kCrossOutEmptyTag, step % 2 ? "TRUE" : "FALSE"); break;
            case 4: bFunZapiszRekordKalibracji(formatting, moved[step % 2]); break;
            }
        });
    };
    const auto check = [&](int) {
        const QByteArray copy = readFile(strFunSciezkaKopiiRoboczej());
        ASSERT_TRUE(copy == versions[0] || copy == versions[1] || copy == versions[2]) << "working copy of " << copy.size();
        const QByteArray s = readFile(dataFolder().file("ustawienia.set"));
        ASSERT_TRUE(s == settings[0] || s == settings[1]) << s.toStdString();
        const QByteArray f = readFile(formatting);
        ASSERT_TRUE(f == formattingFiles[0] || f == formattingFiles[1]) << "formatting file of " << f.size();
    };
    killLoop(envNumber("TELMORA_KILLS", 300), 50000, child, check);
    EXPECT_TRUE(messages().shown().isEmpty()) << messages().texts().join('\n').toStdString();
}

TEST(KillTest, AfterEveryKillRecoveryOffersWholeRecordsOnlyAndSavesLeaveNoHiddenCopy)
{
    provisionDataFolder();
    // As the program does from its start: a save killed before its rename leaves its
    // temporary listed, and the next save removes it (its process has ended).
    platform::recordTemporariesIn(dataFolder().temporariesList());
    const int kb = envNumber("TELMORA_RECORD_KB", 40);
    const QString user = root() + "/user/klasa.tlmr";
    QDir().mkpath(root() + "/user");
    const CurrentRecord kept = bigRecord("Adamski", "Piotr", 'a', kb);
    const CurrentRecord added[2] = {bigRecord("Nowak", "Jan", 'n', kb), bigRecord("Nowak", "Jan", 'm', kb)};
    const QList<QByteArray> known = {kept.recordBytes("Adamski Piotr"), added[0].recordBytes("Nowak Jan"),
                                     added[1].recordBytes("Nowak Jan")};
    writeFile(user, known[0]);

    FileState state;
    StudentList list{CertificateFile::workingCopy()};
    CurrentRecord record;
    FileCommands commands(state, list, record);
    ASSERT_TRUE(commands.bFunOtworzPlikSwiadectw(user));
    state.CurrentFile = user;

    const auto child = [&](int k) {
        int step = k % 4;
        runChild([&] {
            switch (step++ % 4) {
            case 0: CertificateFile::workingCopy().bFunDopiszDaneUcznia("Nowak Jan", added[0]); break;
            case 1: CertificateFile::workingCopy().replaceRecord("Nowak Jan", "Nowak Jan", added[1]); break;
            case 2: CertificateFile::workingCopy().bFunUsunDaneUcznia("Nowak Jan"); break;
            case 3: commands.save(); break;
            }
        });
    };
    int offered = 0, dropped = 0;
    const auto check = [&](int) {
        // The user's file is always whole.
        ASSERT_TRUE(wholeRecords(readFile(user), known)) << "user's file";
        RecoveryOffer offer;
        if (findRecoveryOffer(CertificateFile::workingCopy(), offer)) {
            ++offered;
            dropped += offer.dropsIncompleteRecord;
            ASSERT_EQ(offer.file, user);
            ASSERT_TRUE(prepareRecoveredCopy(CertificateFile::workingCopy(), offer));
        }
        // Recovered or not, what the working copy holds is whole records: a record cut short
        // is always marked unsaved, so recovery finds and drops it.
        ASSERT_TRUE(wholeRecords(readFile(strFunSciezkaKopiiRoboczej()), known)) << "working copy";
        // The next save leaves no hidden copy beside the user's file. (The child is this
        // program: what it saved is the program's own, not a colleague's change.)
        state.Fingerprint = FileFingerprint::take(user, user);
        ASSERT_TRUE(commands.bFunZapiszIstniejacyPlikSwiadectw());
        ASSERT_EQ(QDir(root() + "/user").entryList(QDir::Files | QDir::Hidden), QStringList{"klasa.tlmr"});
        // Keep the number of records small: what was added stays at most twice.
        if (readFile(strFunSciezkaKopiiRoboczej()).count("<DANE SWIADECTW DLA: Nowak Jan>") > 2)
            CertificateFile::workingCopy().bFunUsunDaneUcznia("Nowak Jan");
    };
    killLoop(envNumber("TELMORA_KILLS", 300), 80000 + 50 * kb, child, check);
    EXPECT_GT(offered, 0);
    RecordProperty("recovery_offered", offered);
    RecordProperty("incomplete_records_dropped", dropped);
    std::printf("recovery offered after %d kills, an incomplete record dropped %d times\n", offered, dropped);
    EXPECT_TRUE(messages().shown().isEmpty()) << messages().texts().join('\n').toStdString();
}
