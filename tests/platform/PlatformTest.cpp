#include "TestEnvironment.h"

#include "platform/FileOps.h"
#include "platform/InstanceLock.h"
#include "platform/LineFile.h"
#include "platform/Process.h"
#include "platform/ReplaceFile.h"
#include "platform/TextCodec.h"
#include "platform/UpdatePackage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QThread>
#include <cerrno>
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#undef ReplaceFile // a macro of windows.h, not the program's class
#else
#include <csignal>
#include <sys/resource.h>
#endif

using namespace testenv;

TEST(LineReader, ReadsCrLfAndLfAndLongLinesAsBytes)
{
    QByteArray longLine(3 * 1024 * 1024, 'x');
    writeFile(root() + "/a.txt", "one\r\ntwo\nthr\xea\r\n\r\n" + longLine + "\nlast");
    platform::LineReader r(root() + "/a.txt");
    QList<QByteArray> lines;
    QByteArray l;
    while (r.readLine(l))
        lines << l;
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], "one");
    EXPECT_EQ(lines[1], "two");
    EXPECT_EQ(lines[2], "thr\xea");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4].size(), longLine.size());
    EXPECT_EQ(lines[5], "last");
}

TEST(LineReader, MissingFileGivesErrno)
{
    platform::LineReader r;
    EXPECT_FALSE(r.open(root() + "/nothing"));
    EXPECT_EQ(r.error(), ENOENT);
}

TEST(LineReader, AFolderIsAReadFailure)
{
    QDir().mkpath(root() + "/folder");
    platform::LineReader r;
    EXPECT_FALSE(r.open(root() + "/folder"));
    EXPECT_EQ(r.error(), EISDIR);
    QByteArray l;
    EXPECT_FALSE(r.readLine(l));
}

TEST(LineReader, FindsLinesContainingATextAcrossBufferEnds)
{
    // A buffer of 16 bytes: every line and the searched text straddle its ends.
    writeFile(root() + "/r.txt", "aaa\nxx <Key> one\r\nbbbbbbbbbbbbbbbbbbbb\nlong line with <KEY> two\nzz\nend <key>");
    platform::LineReader r(root() + "/r.txt", 16);
    QByteArray passed;
    auto collect = [&](QByteArrayView b) { passed += b.toByteArray(); };
    QByteArrayView line;
    ASSERT_TRUE(r.nextLineContaining("<KEY>", false, line, collect));
    EXPECT_EQ(line, "long line with <KEY> two");
    EXPECT_EQ(passed, "aaa\nxx <Key> one\r\nbbbbbbbbbbbbbbbbbbbb\n");
    passed.clear();
    ASSERT_TRUE(r.nextLineContaining("<KEY>", true, line, collect));
    EXPECT_EQ(line, "end <key>");
    EXPECT_EQ(passed, "zz\n");
    EXPECT_FALSE(r.nextLineContaining("<KEY>", true, line, collect));
    EXPECT_EQ(r.error(), 0);

    QByteArray pieces;
    platform::forEachCrLfPiece("a\nb\r\nc\r", [&](QByteArrayView b) { pieces += b.toByteArray(); });
    EXPECT_EQ(pieces, "a\r\nb\r\nc\r\n");
}

TEST(LineReader, CrLfPiecesOfLongTextsGainACrAtEveryLoneLineFeedWherever)
{
    // Long pieces are checked in blocks: a lone LF (or a CR LF split) at every place around
    // the blocks' ends, in a text of CR LF lines otherwise.
    QByteArray text;
    while (text.size() < 300)
        text += "a line of a record\r\n";
    auto crLf = [](QByteArrayView bytes) {
        QByteArray out;
        platform::forEachCrLfPiece(bytes, [&](QByteArrayView b) { out += b.toByteArray(); });
        return out;
    };
    EXPECT_EQ(crLf(text), text);
    for (const qsizetype at : {0, 1, 2, 63, 64, 65, 66, 127, 128, 129, 200, 299}) {
        QByteArray lone = text;
        lone[at] = '\n';
        // Each LF without a CR before it gains one; nothing else changes.
        QByteArray expected;
        for (qsizetype i = 0; i < lone.size(); ++i) {
            if (lone[i] == '\n' && (i == 0 || lone[i - 1] != '\r'))
                expected += '\r';
            expected += lone[i];
        }
        EXPECT_EQ(crLf(lone), expected) << "LF at " << at;
        // A CR LF whose CR ends one block and whose LF starts the next stays as it is.
        QByteArray split = text.left(at) + "\r\n" + text.mid(at);
        if (at > 0 && text[at - 1] == '\r')
            continue;
        EXPECT_EQ(crLf(split), split) << "CR LF at " << at;
    }
}

TEST(LineReader, SkipsKnownLinesOnlyWhenEveryByteAgrees)
{
    // A buffer of 16 bytes: the known lines straddle its ends, and a mismatch may lie in what
    // is read already or only in a later read.
    const QByteArray text = "first\nalpha beta gamma\r\ndelta epsilon\r\nlast";
    writeFile(root() + "/s.txt", text);
    const struct {
        QByteArray bytes;
        bool skipped;
    } cases[] = {
        {"alpha beta gamma\r\ndelta epsilon\r\n", true},
        {"alpha beta gamma\r\n", true},
        {"alphA beta gamma\r\n", false},                      // in the first read
        {"alpha beta gamma\r\ndelta epsilon\r\nlasT", false}, // after two more reads
        {"alpha beta gamma\r\ndelta epsilon\r\nlast and more\r\n", false}, // past the end
    };
    for (const auto& c : cases) {
        platform::LineReader r(root() + "/s.txt", 16);
        QByteArray l;
        ASSERT_TRUE(r.readLine(l));
        EXPECT_EQ(r.skipIfNext(c.bytes), c.skipped) << c.bytes.constData();
        QList<QByteArray> rest;
        while (r.readLine(l))
            rest << l;
        if (c.skipped)
            EXPECT_EQ(rest.join('\n'), text.sliced(6 + c.bytes.size()).replace("\r\n", "\n")) << c.bytes.constData();
        else
            EXPECT_EQ(rest, (QList<QByteArray>{"alpha beta gamma", "delta epsilon", "last"})) << c.bytes.constData();
        EXPECT_EQ(r.error(), 0);
    }
}

TEST(AppendWhole, AFailedAppendCutsTheFileBackToItsFormerLength)
{
    const QString path = root() + "/w.tlmr";
    writeFile(path, "first\r\nno end");
    ASSERT_EQ(platform::appendWhole(path, "second\r\n", true), platform::AppendResult::Appended);
    EXPECT_EQ(readFile(path), "first\r\nno end\r\nsecond\r\n");

#ifndef _WIN32 // Windows has no file-size limit to stop a write halfway
    // A file-size limit lets the write start and stops it halfway.
    const QByteArray before = readFile(path);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = before.size() + 1000;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const platform::AppendResult result = platform::appendWhole(path, QByteArray(100000, 'x'));
    const int error = platform::lastError();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(result, platform::AppendResult::NotWritten);
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(readFile(path), before);

#endif
    EXPECT_EQ(platform::appendWhole(root() + "/none/w", "x"), platform::AppendResult::NotOpened);
    EXPECT_EQ(platform::lastError(), ENOENT);
}

TEST(RewriteFile, GivingUpOrAMissingSourceLeaveTheOldFile)
{
    const QString target = root() + "/s.set";
    writeFile(target, "a\nb\n");
    const auto upper = [](platform::LineReader& in, platform::ReplaceFile& out) {
        QByteArray l;
        while (in.readLine(l))
            out.writeLine(l.toUpper());
        return true;
    };
    EXPECT_TRUE(platform::rewriteFile(target, {}, upper).ok());
    EXPECT_EQ(readFile(target), "A\r\nB\r\n");

    const auto giveUp = [](platform::LineReader&, platform::ReplaceFile& out) { return out.writeLine("x") && false; };
    EXPECT_EQ(platform::rewriteFile(target, {}, giveUp).step, platform::RewriteStep::GivenUp);
    EXPECT_EQ(readFile(target), "A\r\nB\r\n");

    const QString missing = root() + "/new.set";
    const platform::RewriteResult r = platform::rewriteFile(missing, {}, upper);
    EXPECT_EQ(r.step, platform::RewriteStep::SourceNotOpened);
    EXPECT_EQ(r.error, ENOENT);
    platform::RewriteOptions empty;
    empty.missingIsEmpty = true;
    EXPECT_TRUE(platform::rewriteFile(missing, empty, [](platform::LineReader& in, platform::ReplaceFile& out) {
                    return !in.isOpen() && out.writeLine("only");
                }).ok());
    EXPECT_EQ(readFile(missing), "only\r\n");
    // Nothing but the two files is left.
    EXPECT_EQ(QDir(root()).entryList(QDir::Files | QDir::Hidden), QStringList({"new.set", "s.set"}));
}

namespace {
void setAge(const QString& path, int minutes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutes), QFileDevice::FileModificationTime));
}
} // namespace

TEST(ReplaceFile, TemporariesLeftByACrashAreRemovedBeforeTheNextSaveAndAtTheSweep)
{
    const QString dir = root() + "/user";
    QDir().mkpath(dir);
    writeFile(dir + "/klasa.tlmr", "old");
    // What a crash between writing and renaming leaves, beside files that only look alike and
    // the temporary of a save another program (on a shared folder) is writing right now.
    const QStringList stale = {".klasa.tlmr.telmora-a1B2c3", ".klasa.tlmr.telmora-zzzzzz"};
    const QStringList others = {".inna.tlmr.telmora-q1w2e3", ".klasa.tlmr.telmora-toolong", "klasa.tlmr.telmora-x",
                                ".klasa.tlmr.XXXXXX", ".klasa.tlmr.telmora-LiVe01"};
    for (const QString& n : stale + others)
        writeFile(dir + "/" + n, "dane uczniów");
    for (const QString& n : stale)
        setAge(dir + "/" + n, 11);
    setAge(dir + "/.klasa.tlmr.telmora-LiVe01", 9);
    EXPECT_EQ(platform::temporaryPrefix("klasa.tlmr"), ".klasa.tlmr.telmora-");

    // A copy to another target leaves them; the next save of this target removes them.
    ASSERT_TRUE(platform::copyFile(dir + "/klasa.tlmr", dir + "/kopia", false));
    platform::ReplaceFile f(dir + "/klasa.tlmr");
    ASSERT_TRUE(f.open());
    f.write("new");
    ASSERT_TRUE(f.commit());
    QStringList expected = others + QStringList{"klasa.tlmr", "kopia"};
    expected.sort();
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);

    // The sweep (of a folder only this program writes) takes every temporary of any target,
    // and nothing else.
    EXPECT_EQ(platform::removeStaleTemporaries(dir), 2);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({".klasa.tlmr.XXXXXX", ".klasa.tlmr.telmora-toolong", "klasa.tlmr", "klasa.tlmr.telmora-x",
                           "kopia"}));
}

TEST(ReplaceFile, TemporariesMadeOutsideTheDataFolderAreListedForTheNextStart)
{
    const QString data = root() + "/dane";
    const QString user = root() + "/moje dokumenty";
    QDir().mkpath(data);
    QDir().mkpath(user);
    const QString list = data + "/pliki_tymczasowe.lst";
    writeFile(list, "123\t/cut/.klasa.tlmr.tel"); // the end of a line cut by a crash
    platform::recordTemporariesIn(list);
    {
        // A save killed before its rename: the temporary stays behind.
        platform::ReplaceFile inData(data + "/ustawienia.set");
        ASSERT_TRUE(inData.open());
        platform::ReplaceFile inUser(user + "/klasa.tlmr");
        ASSERT_TRUE(inUser.open());
        ASSERT_TRUE(inUser.write("dane uczniów"));
        const QStringList made = QDir(user).entryList(QDir::Files | QDir::Hidden);
        ASSERT_EQ(made.size(), 1);
        // Only the one outside the data folder is listed, by this process, on a line of its own.
        EXPECT_EQ(readFile(list), "123\t/cut/.klasa.tlmr.tel\r\n" + QByteArray::number(QCoreApplication::applicationPid())
                                      + '\t' + (user + '/' + made[0]).toUtf8() + '\n');

        // The next start after a crash: the list names it with an id that is no longer running (here,
        // this test's own id, which a start never finds in the list), and lines that name no
        // temporary of ours, or one of a program still running, are left.
        platform::recordTemporariesIn({});
        const testenv::RunningProcess process;
        const QByteArray running = QByteArray::number(process.id());
        writeFile(user + "/.inna.tlmr.telmora-abcdef", "running");
        writeFile(user + "/notatki.txt", "not a temporary");
        writeFile(list, readFile(list) + running + '\t' + (user + "/.inna.tlmr.telmora-abcdef").toUtf8() + "\n-7\t"
                            + (user + "/notatki.txt").toUtf8() + "\n123\t/cut/.klasa.tlmr.telmora-ab");
        EXPECT_EQ(platform::removeTemporariesOfEndedRuns(list), 1);
#ifndef _WIN32 // Windows takes a file away only when the last handle (here the test's own) closes
        EXPECT_EQ(QDir(user).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  QStringList({".inna.tlmr.telmora-abcdef", "notatki.txt"}));
#endif
        EXPECT_EQ(readFile(list), running + '\t' + (user + "/.inna.tlmr.telmora-abcdef").toUtf8() + '\n');
        inUser.discard();
        inData.discard();
    }
    // Nothing listed as running any more: the list goes.
    writeFile(list, "-7\t" + (user + "/.inna.tlmr.telmora-abcdef").toUtf8() + '\n');
    EXPECT_EQ(platform::removeTemporariesOfEndedRuns(list), 1);
    EXPECT_FALSE(QFile::exists(list));
}

TEST(TextCodec, PolishLettersRoundTripAndForeignTextIsRefused)
{
    const QString polish = QStringLiteral("Zażółć gęślą jaźń ŁÓDŹ „cytat” – §");
    bool ok = false;
    QByteArray bytes = platform::toCp1250(polish, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(bytes.size(), polish.size());
    EXPECT_EQ(platform::fromCp1250(bytes), polish);
    EXPECT_EQ(platform::toCp1250(QStringLiteral("ą")), QByteArray("\xb9"));

    for (const QString& bad : {QStringLiteral("Ж"), QStringLiteral("€uro 😀"), QStringLiteral("日本")}) {
        platform::toCp1250(bad, &ok);
        EXPECT_FALSE(ok) << qPrintable(bad);
    }
    EXPECT_EQ(platform::unencodableCharacters(QStringLiteral("aЖbЖ😀")), QStringLiteral("Ж😀"));
    EXPECT_TRUE(platform::isCp1250Encodable(QStringLiteral("Czy? tak?")));
}

// The code page table agrees with Qt's own converter (ICU) wherever Qt has one: every byte
// decodes alike and every character of the Basic Multilingual Plane encodes alike.
TEST(TextCodec, TableAgreesWithTheSystemConverter)
{
    QStringDecoder decoder("windows-1250", QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        GTEST_SKIP() << "Qt has no Windows-1250 converter here";
    for (int b = 0; b < 256; ++b) {
        const QByteArray byte(1, char(b));
        EXPECT_EQ(platform::fromCp1250(byte), QString(decoder.decode(byte))) << b;
    }
    for (char32_t u = 1; u < 0xD800; ++u) {
        const QString ch = QString::fromUcs4(&u, 1);
        QStringEncoder encoder("windows-1250", QStringEncoder::Flag::Stateless);
        const QByteArray theirs = encoder.encode(ch);
        const bool theyCan = !encoder.hasError() && (theirs != "?" || u == '?');
        bool weCan = false;
        const QByteArray ours = platform::toCp1250(ch, &weCan);
        EXPECT_EQ(weCan, theyCan) << int(u);
        if (weCan && theyCan) {
            EXPECT_EQ(ours, theirs) << int(u);
        }
    }
}

TEST(ReplaceFile, CommitReplacesWholeAndDiscardLeavesOldFile)
{
    const QString target = root() + "/t.txt";
    writeFile(target, "old\r\n");
    {
        platform::ReplaceFile f(target);
        ASSERT_TRUE(f.open());
        f.writeLine("new");
        // not committed: the old file stays, no temporary file is left behind
    }
    EXPECT_EQ(readFile(target), "old\r\n");
    EXPECT_EQ(QDir(root()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    platform::ReplaceFile f(target);
    ASSERT_TRUE(f.open());
    QByteArray big(200000, 'a');
    f.write(big);
    f.writeLine("end");
    ASSERT_TRUE(f.commit());
    EXPECT_EQ(readFile(target), big + "end\r\n");
}

TEST(ReplaceFile, LargePiecesKeepTheirPlaceAmongTheSmallOnes)
{
    // A piece of half the buffer or more goes to the file straight away: what was gathered
    // before it must go first.
    const QString target = root() + "/pieces.txt";
    platform::ReplaceFile f(target);
    f.setBufferSize(16);
    ASSERT_TRUE(f.open());
    const QList<QByteArray> pieces{"ab", QByteArray(40, 'L'), "cd", "", QByteArray(16, 'M'), "e",
                                   QByteArray(15, 's'), "f", QByteArray(8, 'H'), QByteArray(7, 'h'), "g"};
    QByteArray all;
    for (const QByteArray& piece : pieces) {
        ASSERT_TRUE(f.write(piece));
        all += piece;
    }
    ASSERT_TRUE(f.commit());
    EXPECT_EQ(readFile(target), all);
}

TEST(ReplaceFile, AFileOfManyMegabytesArrivesWhole)
{
    // Such a file goes to the disk in steps while it is written: straight pieces and
    // gathered ones, across several steps, each in its place.
    const QString target = root() + "/long.txt";
    platform::ReplaceFile f(target);
    f.setBufferSize(1 << 20);
    ASSERT_TRUE(f.open());
    QByteArray all;
    auto put = [&](const QByteArray& piece) {
        ASSERT_TRUE(f.write(piece));
        all += piece;
    };
    put(QByteArray(3 << 20, 'a'));
    for (int i = 0; i < 30000; ++i)
        put(QByteArray::number(i) + "\r\n");
    put(QByteArray((5 << 20) + 7, 'b'));
    put("end");
    ASSERT_TRUE(f.commit());
    EXPECT_EQ(readFile(target), all);
}

TEST(ReplaceFile, FailuresLeaveTheTargetAndNoTemporaryFile)
{
    // A folder that does not exist: nothing can be written.
    platform::ReplaceFile missing(root() + "/nowhere/t.txt");
    EXPECT_FALSE(missing.open());
    EXPECT_EQ(missing.error(), ENOENT);

    // A rename that fails at the end (a folder stands where the file goes): the write is
    // reported as failed and the temporary file is gone.
    const QString target = root() + "/target";
    QDir().mkpath(target + "/inside");
    platform::ReplaceFile f(target);
    ASSERT_TRUE(f.open());
    f.writeLine("new");
    EXPECT_FALSE(f.commit());
    EXPECT_EQ(f.error(), EISDIR);
    EXPECT_TRUE(QDir(target + "/inside").exists());
    EXPECT_EQ(QDir(root()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

TEST(FileOps, CopyRenameDeleteReportErrno)
{
    const QString a = root() + "/a", b = root() + "/b";
    writeFile(a, "A");
    EXPECT_TRUE(platform::copyFile(a, b, true));
    EXPECT_EQ(readFile(b), "A");
    EXPECT_FALSE(platform::copyFile(a, b, true));
    EXPECT_EQ(platform::lastError(), EEXIST);
    EXPECT_FALSE(platform::renameFile(a, b));
    EXPECT_EQ(platform::lastError(), EEXIST);
    EXPECT_FALSE(platform::copyFile(root() + "/none", b, false));
    EXPECT_EQ(platform::lastError(), ENOENT);
    EXPECT_EQ(readFile(b), "A");
    EXPECT_TRUE(platform::deleteFile(b));
    EXPECT_FALSE(platform::deleteFile(b));
    EXPECT_EQ(platform::lastError(), ENOENT);

    QFile::setPermissions(a, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_FALSE(QFileInfo(a).permissions() & QFile::WriteOwner);
    EXPECT_TRUE(platform::makeWritable(a));
    EXPECT_TRUE(platform::isWritable(a));
    EXPECT_TRUE(QFileInfo(a).permissions() & QFile::WriteOwner);
}

// A Polish user name with a blank in the path (as in a Windows profile folder): every file
// operation reaches the same file.
TEST(FileOps, PathsWithPolishLettersAndBlanksWork)
{
    const QString dir = root() + QStringLiteral("/Łucja Żak");
    ASSERT_TRUE(platform::makeDir(dir));
    EXPECT_TRUE(platform::dirExists(dir));
    const QString file = dir + QStringLiteral("/świadectwa źródło.tlmr");
    platform::ReplaceFile out(file);
    ASSERT_TRUE(out.open());
    out.writeLine("pierwsza");
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(readFile(file), "pierwsza\r\n");
    ASSERT_EQ(platform::appendWhole(file, "druga\r\n"), platform::AppendResult::Appended);

    platform::LineReader in(file);
    QByteArray line;
    ASSERT_TRUE(in.readLine(line));
    EXPECT_EQ(line, "pierwsza");
    ASSERT_TRUE(in.readLine(line));
    EXPECT_EQ(line, "druga");
    in.close();

    const QString copy = dir + QStringLiteral("/kopia ąę.tlmr");
    EXPECT_TRUE(platform::copyFile(file, copy, true));
    int error = 0;
    EXPECT_TRUE(platform::isRegularFile(copy, error));
    QByteArray bytes;
    bool tooLarge = false;
    EXPECT_TRUE(platform::readSmallFile(copy, 1000, bytes, error, tooLarge));
    EXPECT_EQ(bytes, "pierwsza\r\ndruga\r\n");
    EXPECT_TRUE(platform::renameFile(copy, dir + QStringLiteral("/ŁÓDŹ.tlmr")));
    EXPECT_TRUE(platform::deleteFile(dir + QStringLiteral("/ŁÓDŹ.tlmr")));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("świadectwa źródło.tlmr")});
}

#ifdef _WIN32
// A file that another program holds open without letting others delete or rename it
// cannot be replaced: the failure is reported, the file keeps its contents and no
// temporary file is left.
TEST(ReplaceFile, AFileHeldOpenByAnotherProgramIsReportedAndKept)
{
    const QString target = root() + "/otwarty.tlmr";
    writeFile(target, "old\r\n");
    const HANDLE held = CreateFileW(reinterpret_cast<const wchar_t*>(target.utf16()), GENERIC_READ,
                                    FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    platform::ReplaceFile f(target);
    ASSERT_TRUE(f.open());
    f.writeLine("new");
    EXPECT_FALSE(f.commit());
    EXPECT_EQ(f.error(), EACCES);
    CloseHandle(held);
    EXPECT_EQ(readFile(target), "old\r\n");
    EXPECT_EQ(QDir(root()).entryList(QDir::Files | QDir::Hidden), QStringList{"otwarty.tlmr"});
}
#endif

#ifdef _WIN32
// The update's setup is started as the program starts it: from the data folder (a path with a
// blank and Polish letters, as under a user's profile), silently, and told which process to
// wait for. A copy of this test program stands in for the setup and writes down what it got.
TEST(UpdateSetupStart, TheSetupGetsSilentAndTheProgramsProcessWhateverItsPath)
{
    const QString dir = root() + QStringLiteral("/Jan Żółć/aktualizacja");
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString setup = dir + QStringLiteral("/nowy.exe");
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), setup));
    const QString arguments = root() + "/arguments.txt";
    qputenv("TELMORA_TEST_WRITE_ARGUMENTS_TO", arguments.toUtf8());
    const bool started = platform::detail::startSystemInstaller(setup);
    qunsetenv("TELMORA_TEST_WRITE_ARGUMENTS_TO");
    ASSERT_TRUE(started);
    for (int i = 0; i < 300 && !QFileInfo::exists(arguments); ++i)
        QThread::msleep(100);
    EXPECT_EQ(QString::fromUtf8(readFile(arguments)).split('\n', Qt::SkipEmptyParts),
              (QStringList{"/S", QStringLiteral("/WAITPID=%1").arg(platform::currentProcessId())}));
}
#endif

TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstGoesAway)
{
    auto first = std::make_unique<platform::InstanceLock>("LOCK-TEST");
    ASSERT_TRUE(first->tryAcquire());
    platform::InstanceLock second("LOCK-TEST");
    EXPECT_FALSE(second.tryAcquire());
    EXPECT_TRUE(second.heldByOther());
    first.reset();
    EXPECT_TRUE(second.tryAcquire());
}

TEST(ScriptedMessages, RefusesAnswersTheButtonsCannotGiveAndListsWhatWasLeft)
{
    using platform::Answer;
    using platform::Buttons;
    platform::ScriptedMessages m;
    const struct {
        Buttons buttons;
        Answer queued;
        Answer expected;
        bool refused;
    } cases[] = {
        {Buttons::YesNo, Answer::Yes, Answer::Yes, false},
        {Buttons::YesNoCancel, Answer::Cancel, Answer::Cancel, false},
        {Buttons::OkCancel, Answer::Ok, Answer::Ok, false},
        {Buttons::YesNo, Answer::Cancel, Answer::No, true},
        {Buttons::YesNo, Answer::Ok, Answer::No, true},
        {Buttons::OkCancel, Answer::Yes, Answer::Cancel, true},
        {Buttons::YesNoCancel, Answer::Ok, Answer::Cancel, true},
    };
    for (const auto& c : cases) {
        m.clear();
        m.setNextAnswer(c.queued);
        EXPECT_EQ(m.show("Pytanie", "Uwaga", platform::Icon::Question, c.buttons), c.expected);
        EXPECT_EQ(m.faults().size(), c.refused ? 1 : 0);
        EXPECT_TRUE(m.unused().isEmpty());
    }

    // An OK box takes no answer: the queued one waits for the next question.
    m.clear();
    m.setNextAnswer(Answer::Yes);
    EXPECT_EQ(m.show("Informacja", "Uwaga", platform::Icon::Information, Buttons::Ok), Answer::Ok);
    EXPECT_EQ(m.unused(), QStringList{"answer Yes"});
    EXPECT_TRUE(m.question("Pytanie", "Uwaga"));

    m.setNextFileName("/tmp/a.tlmr");
    m.setNextInput("x");
    m.setNextAnswer(Answer::No);
    EXPECT_EQ(m.unused(), (QStringList{"answer No", "file name \"/tmp/a.tlmr\"", "input \"x\""}));
    m.clear();
    EXPECT_TRUE(m.unused().isEmpty());
    EXPECT_TRUE(m.faults().isEmpty());
}
