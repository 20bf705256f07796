/*
 * Tests the update code without its windows: reading and comparing versions, the version check,
 * the package download with its limits and cancelling, and the signature check. The network tests
 * set replies on a local HTTP server and compare the result code, the bytes on disk and what is
 * left in the folder. The signature tests sign files with minisign keys made on the spot, then
 * spoil the file, the signature or the key. The last test builds its own signatures with libsodium
 * and holds the program's piecewise check against libsodium's verdict.
 */
#include "LocalHttpServer.h"
#include "TestEnvironment.h"

#include "update/Signature.h"
#include "update/Update.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <sodium.h>

using namespace testenv;
using update::Version;

namespace {
// Test content whose neighbouring bytes differ: 3, 10, 17 and so on, wrapping from 255 at index 36
// to 6 at index 37. A lost or shifted byte therefore shows in a comparison, which a run of equal
// bytes would hide.
QByteArray packageBytes(int size)
{
    // Left unfilled, since the loop writes every byte.
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 7 + 3) & 0xff);
    return b;
}

const QByteArray kVersionPath = update::kVersionPath.toLatin1();
const QByteArray kPackagePath = update::kPackagePath.toLatin1();
const QByteArray kSignaturePath = kPackagePath + ".minisig";
using R = LocalHttpServer::Reply;
} // namespace

TEST(UpdateVersion, ComparesAsIntegersAndReadsShortFilesAsZeros)
{
    EXPECT_EQ(Version::fromBytes(versionFile(1, 10, 0)), (Version{1, 10, 0}));
    EXPECT_EQ(Version::fromBytes(QByteArray::fromHex("02000000")), (Version{2, 0, 0}));
    EXPECT_EQ(Version::fromBytes({}), (Version{0, 0, 0}));
    // The numbers are signed: -1 comes back as -1 and not as 4294967295.
    EXPECT_EQ(Version::fromBytes(versionFile(-1, 0, 7)).text(), "-1.0.7");

    struct Case {
        Version server;
        bool newer;
    };
    const Version program{1, 2, 0};
    // The first number that differs decides: 1.1.99 is older than 1.2.0 in spite of its 99, and
    // equal versions are not newer.
    for (const Case& c : {Case{{1, 2, 0}, false}, Case{{1, 10, 0}, true}, Case{{0, 9, 9}, false},
                          Case{{2, 0, 0}, true}, Case{{1, 2, 1}, true}, Case{{1, 1, 99}, false}})
        EXPECT_EQ(c.server.isNewerThan(program), c.newer) << qPrintable(c.server.text());
    // Ties the table to the real program version, so this line fails when the version changes and
    // the texts of the tests need the same change.
    EXPECT_EQ(update::programVersion(), program);
}

TEST(UpdateCheck, ReadsTheVersionFileAndKeepsErrorPagesFromPassingAsVersions)
{
    LocalHttpServer server;
    using R = LocalHttpServer::Reply;
    struct Case {
        const char* name;
        R reply;
        update::VersionCheckResult result;
        Version version;
    };
    // A version file is three 4-byte integers, so 12 bytes at most; a thirteenth makes it
    // something else. The 403, 13-byte and dropped replies carry 9.9.9, which would pass for a
    // newer version if it were believed. 404 and 500 are kept apart from these as Skipped. Unlike
    // a package, a version file may come without a length.
    const Case cases[] = {
        {"equal", R{200, versionFile(1, 2, 0)}, update::VersionCheckResult::Answered, {1, 2, 0}},
        {"newer minor", R{200, versionFile(1, 10, 0)}, update::VersionCheckResult::Answered, {1, 10, 0}},
        {"older", R{200, versionFile(0, 9, 9)}, update::VersionCheckResult::Answered, {0, 9, 9}},
        {"four bytes", R{200, QByteArray::fromHex("02000000")}, update::VersionCheckResult::Answered, {2, 0, 0}},
        {"no length", R{200, versionFile(1, 3, 0), false}, update::VersionCheckResult::Answered, {1, 3, 0}},
        {"404", R{404, "<html>nie ma</html>"}, update::VersionCheckResult::Skipped, {}},
        {"500", R{500, "<html>awaria</html>"}, update::VersionCheckResult::Skipped, {}},
        {"403 error page", R{403, versionFile(9, 9, 9)}, update::VersionCheckResult::NoConnection, {}},
        {"13 bytes", R{200, versionFile(9, 9, 9) + "x"}, update::VersionCheckResult::NoConnection, {}},
        {"dropped", R{200, versionFile(9, 9, 9), true, 6}, update::VersionCheckResult::NoConnection, {}},
    };
    for (const Case& c : cases) {
        server.set(kVersionPath, c.reply);
        const update::VersionCheck s = update::checkVersion(server.base());
        EXPECT_EQ(s.result, c.result) << c.name;
        // In the other outcomes the version field means nothing, so it is not compared.
        if (c.result == update::VersionCheckResult::Answered) {
            EXPECT_EQ(s.server, c.version) << c.name;
        }
    }
    ASSERT_FALSE(server.requests().isEmpty());
    EXPECT_EQ(server.requests().first().path, kVersionPath);
    EXPECT_EQ(server.requests().first().agent, "UPDATE CHECK");

    // Nothing listening: no connection.
    QString closedPort;
    {
        // Takes a free port and gives it up at the end of the block, which leaves an address where
        // nothing listens.
        LocalHttpServer gone;
        closedPort = gone.base();
    }
    EXPECT_EQ(update::checkVersion(closedPort).result, update::VersionCheckResult::NoConnection);
}

// A server with a good package and signature, and an empty target folder; a test spoils one thing
// and looks at the result and the files.
class UpdateDownload : public ::testing::Test {
protected:
    // Tests also call this by hand to get the good replies back, so it has to bear repeating:
    // mkpath() accepts an existing folder, and set() replaces the reply of a path.
    void SetUp() override
    {
        folder = root() + "/aktualizacja";
        QDir().mkpath(folder);
        target = folder + "/nowy.deb";
        package = packageBytes(123457); // not a multiple of 100
        server.set(kPackagePath, {200, package});
        server.set(kSignaturePath, {200, "untrusted comment: test\nsignature\n"});
    }

    // Downloads with the default limits and keeps the announced length and the last count
    // received; -1 in either means that its callback was not called.
    update::DownloadResult download()
    {
        update::DownloadProgress p;
        p.start = [this](qint64 length) { announced = length; };
        p.progress = [this](qint64 received) { last = received; };
        return update::downloadPackage(server.base(), target, p);
    }

    // Hidden files are included, so that a partial file under a hidden name would be seen too.
    // QDir sorts by name, which the comparison with a fixed list relies on.
    QStringList leftovers() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

    LocalHttpServer server;
    QString folder, target;
    QByteArray package;
    qint64 announced = -1, last = -1;
};

TEST_F(UpdateDownload, WritesThePackageAndItsSignatureByteForByte)
{
    // An older package lies at the target, so success has to mean replacing it.
    writeFile(target, "stary pakiet");
    ASSERT_EQ(download(), update::DownloadResult::Downloaded);
    EXPECT_EQ(readFile(target), package);
    EXPECT_EQ(readFile(target + ".minisig"), "untrusted comment: test\nsignature\n");
    EXPECT_EQ(announced, package.size());
    EXPECT_EQ(last, package.size());
    EXPECT_EQ(leftovers(), (QStringList{"nowy.deb", "nowy.deb.minisig"}));
}

TEST_F(UpdateDownload, FailuresLeaveNoPackageBehind)
{
    using R = LocalHttpServer::Reply;
    struct Case {
        const char* name;
        QByteArray path;
        R reply;
        update::DownloadResult result;
    };
    const Case cases[] = {
        {"no content length", kPackagePath, R{200, packageBytes(5000), false}, update::DownloadResult::ReadFailed},
        {"dropped connection", kPackagePath, R{200, packageBytes(50000), true, 20000},
         update::DownloadResult::ReadFailed},
        {"package missing", kPackagePath, R{404, "nie ma"}, update::DownloadResult::ConnectionFailed},
        // The server answered: not a failed connection.
        {"signature missing", kSignaturePath, R{404, "nie ma"}, update::DownloadResult::NoSignature},
    };
    for (const Case& c : cases) {
        // Brings back the replies spoiled by the case before, as each case changes only one of the
        // two paths, and the folder if it is gone.
        SetUp();
        // The package of an earlier update must go as well, or after a failure it could be taken
        // for the new one.
        writeFile(target, "stary pakiet");
        server.set(c.path, c.reply);
        EXPECT_EQ(download(), c.result) << c.name;
        EXPECT_EQ(leftovers(), QStringList()) << c.name;
    }

    // Without the folder nothing can be written.
    SetUp();
    // Done after the cases, which need the folder; the next SetUp() makes it again.
    QDir(folder).removeRecursively();
    EXPECT_EQ(download(), update::DownloadResult::WriteFailed);
    EXPECT_FALSE(QFile::exists(target));

    // No server at all.
    SetUp();
    QString closedPort;
    {
        LocalHttpServer gone;
        closedPort = gone.base();
    }
    // The progress callbacks may be left empty.
    EXPECT_EQ(update::downloadPackage(closedPort, target, {}), update::DownloadResult::ConnectionFailed);
}

TEST_F(UpdateDownload, LimitsEndADownloadThatWouldNotEndAndLeaveNothingBehind)
{
    // Limits small enough to be reached in seconds: 204800 bytes in all, at least 2048 bytes in
    // each second, and 3 seconds for the whole.
    update::DownloadLimits limits;
    limits.maxPackageBytes = 200 * 1024;
    limits.stallMs = 1000;
    limits.stallBytes = 2048;
    limits.totalMs = 3000;
    // Well under the size limit, so the slow cases can only fail for their pace.
    const QByteArray body = packageBytes(150000);
    struct Case {
        const char* name;
        R reply;
        update::DownloadResult result;
        QString status;
    };
    const QString tooSlow = u"Serwer przesyła dane zbyt wolno (mniej niż 2 kB w ciągu 1 s). Pobieranie przerwano."_qs;
    const QString tooLarge = u"Pakiet jest większy niż 200 kB. Pobieranie przerwano."_qs;
    // The steady case brings about 40000 bytes a second, far above the least pace, but its 204800
    // bytes need some 5 s of the 3 allowed. That size is exactly the limit, which is still
    // permitted, as the last case shows; one byte more is refused.
    const Case cases[] = {
        // 20 bytes a second passed the old rule of 1 byte a second.
        {"trickle", R{.body = body, .trickleBytes = 2, .trickleMs = 100}, update::DownloadResult::TooSlow, tooSlow},
        // 1,333 bytes a second, in bursts: under the average whatever the pace inside the window.
        {"bursts under the average", R{.body = body, .trickleBytes = 400, .trickleMs = 300},
         update::DownloadResult::TooSlow, tooSlow},
        {"no answer at all", R{.body = body, .hold = true}, update::DownloadResult::TooSlow, tooSlow},
        {"steady but endless", R{.body = packageBytes(200 * 1024), .trickleBytes = 4000, .trickleMs = 100},
         update::DownloadResult::TooLong, u"Pobieranie trwało dłużej niż 3 s i zostało przerwane."_qs},
        {"announced over the limit", R{200, packageBytes(200 * 1024 + 1)}, update::DownloadResult::TooLarge,
         tooLarge},
        // A small length announced beside a chunked body of more than the limit: no length.
        {"chunked past the announced length",
         R{.body = packageBytes(300 * 1024), .chunked = true, .announcedLength = 1000},
         update::DownloadResult::ReadFailed, u"Błąd podczas próby czytania pliku..."_qs},
        {"exactly the limit", R{200, packageBytes(200 * 1024)}, update::DownloadResult::Downloaded, ""},
    };
    // A server for each case, so that a reply still held or trickling from the one before cannot
    // disturb the next.
    for (const Case& c : cases) {
        LocalHttpServer own;
        own.set(kPackagePath, c.reply);
        own.set(kSignaturePath, {200, "untrusted comment: test\nsignature\n"});
        QFile::remove(target);
        // Stays 0 when the download ends before any body arrives, as with a server that does not
        // answer.
        qint64 received = 0;
        update::DownloadProgress p;
        p.progress = [&](qint64 r) { received = r; };
        // The null pointer stands for the cancel flag: nothing but the limits or the end of the
        // data stops these downloads.
        const update::DownloadResult result = update::downloadPackage(own.base(), target, p, nullptr, limits);
        EXPECT_EQ(result, c.result) << c.name;
        // Never a byte past what was announced, nor past the limit.
        EXPECT_LE(received, c.reply.announcedLength >= 0 ? c.reply.announcedLength : limits.maxPackageBytes) << c.name;
        EXPECT_EQ(update::downloadStatusText(result, limits), c.status) << c.name;
        if (c.result == update::DownloadResult::Downloaded) {
            EXPECT_EQ(readFile(target), c.reply.body) << c.name;
        } else {
            EXPECT_EQ(leftovers(), QStringList()) << c.name;
        }
    }

    // The program's own limits.
    const update::DownloadLimits shipped;
    // The same function picks the unit by size: 200 MB and 60 min here, 200 kB and 3 s in the
    // cases above.
    EXPECT_EQ(update::downloadStatusText(update::DownloadResult::TooLarge, shipped),
              u"Pakiet jest większy niż 200 MB. Pobieranie przerwano."_qs);
    EXPECT_EQ(update::downloadStatusText(update::DownloadResult::TooSlow, shipped),
              u"Serwer przesyła dane zbyt wolno (mniej niż 30 kB w ciągu 30 s). Pobieranie przerwano."_qs);
    EXPECT_EQ(update::downloadStatusText(update::DownloadResult::TooLong, shipped),
              u"Pobieranie trwało dłużej niż 60 min i zostało przerwane."_qs);
}

TEST_F(UpdateDownload, CancelStopsATransferThatNeverEndsAndLeavesNothingBehind)
{
    // 10 MB announced, 2 bytes a tenth of a second: only the cancel flag ends it here.
    server.set(kPackagePath, R{.body = packageBytes(10 << 20), .trickleBytes = 2, .trickleMs = 100});
    // Atomic, because the flag is meant to be set from another thread while the download reads it;
    // here the progress callback sets it.
    std::atomic_bool cancel{false};
    qint64 received = 0;
    update::DownloadProgress p;
    p.progress = [&](qint64 r) {
        received = r;
        // Six bytes are three bursts, about 0.3 s: the transfer has truly begun, and the 30 s
        // after which the default limits would call it too slow are far off.
        if (r >= 6)
            cancel = true;
    };
    EXPECT_EQ(update::downloadPackage(server.base(), target, p, &cancel), update::DownloadResult::Cancelled);
    EXPECT_GE(received, 6);
    EXPECT_EQ(leftovers(), QStringList());
    // Cancelling is the user's own wish, so there is no text to show for it.
    EXPECT_EQ(update::downloadStatusText(update::DownloadResult::Cancelled, {}), "");
}

// One file, its signature path and two key pairs, the publisher's and a stranger's.
class UpdateSignature : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(publisher.make() && stranger.make()) << "minisign is needed";
        file = root() + "/nowy.deb";
        sig = file + ".minisig";
        writeFile(file, packageBytes(70000));
    }
    // Reads the file and the signature as they lie on disk at that moment, so a test changes
    // either one and asks again.
    update::SignatureResult check(const QString& key) const { return update::checkSignature(file, sig, key); }

    TestSigningKey publisher, stranger;
    QString file, sig;
};

TEST_F(UpdateSignature, OnlyThePublishersSignatureOfThisFileVerifies)
{
    // sign() returns the signature and also leaves it beside the file, where check() looks for it.
    ASSERT_FALSE(publisher.sign(file).isEmpty());
    EXPECT_EQ(check(publisher.publicKey()), update::SignatureResult::Valid);
    EXPECT_EQ(check(stranger.publicKey()), update::SignatureResult::OtherKey);
    // Text that is no key is told apart from a wrong key, as it points to the setting and not to
    // the package.
    EXPECT_EQ(check("RWQ to nie jest klucz"), update::SignatureResult::BadKey);
    EXPECT_EQ(check(""), update::SignatureResult::BadKey);

    // The older whole-file signatures verify as well.
    ASSERT_FALSE(publisher.sign(file, true).isEmpty());
    EXPECT_EQ(check(publisher.publicKey()), update::SignatureResult::Valid);

    // One byte changed in the package.
    publisher.sign(file);
    QByteArray bytes = readFile(file);
    // Flipping the lowest bit surely changes the byte, whatever it was. The key id still fits, so
    // the result is Invalid and not OtherKey.
    bytes[1000] = char(bytes[1000] ^ 1);
    writeFile(file, bytes);
    EXPECT_EQ(check(publisher.publicKey()), update::SignatureResult::Invalid);
}

TEST_F(UpdateSignature, ChangedOrMissingSignatureFilesAreRefused)
{
    const QByteArray good = publisher.sign(file);
    ASSERT_FALSE(good.isEmpty());
    QByteArray comment = good;
    // The file's own signature stays right; the second signature, which covers the trusted
    // comment, no longer fits. The pattern also matches inside "untrusted comment: ", but no
    // signature covers that line, so the refusal comes from the trusted one.
    comment.replace("trusted comment: ", "trusted comment: x");
    writeFile(sig, comment);
    EXPECT_EQ(check(publisher.publicKey()), update::SignatureResult::Invalid);

    // A signature file with its comment line and nothing after it counts the same as no file at
    // all.
    writeFile(sig, "untrusted comment: pusty\n\n");
    EXPECT_EQ(check(publisher.publicKey()), update::SignatureResult::NoSignature);
    QFile::remove(sig);
    EXPECT_EQ(check(publisher.publicKey()), update::SignatureResult::NoSignature);

    // Signed by another key.
    stranger.sign(file);
    // The key id inside the signature file names another key, which is reported before the content
    // comes into question.
    EXPECT_EQ(check(publisher.publicKey()), update::SignatureResult::OtherKey);
}

TEST(UpdateShippedKey, IsAMinisignPublicKey)
{
    provisionDataFolder();
    const QString shipped = QString::fromLatin1(readFile(installDir() + "/ustawienia.set"));
    const qsizetype at = shipped.indexOf("<KLUCZ PUBLICZNY AKTUALIZACJI>");
    ASSERT_GE(at, 0);
    // Cuts the value out of the settings text: all that follows the tag's closing bracket, then
    // only up to the end of that line. "<TAG>abc" before a line break gives "abc"; Base64 has no
    // bracket that could cut it short.
    const QString key = shipped.mid(at).section('>', 1).section('\r', 0, 0);
    const QString file = root() + "/x", sig = file + ".minisig";
    writeFile(file, "x");
    // Not signed by it, but read as a key: refused as another key, not as a bad setting.
    TestSigningKey k;
    ASSERT_TRUE(k.make());
    k.sign(file);
    EXPECT_EQ(update::checkSignature(file, sig, key), update::SignatureResult::OtherKey);
}

TEST_F(UpdateSignature, TheCheckReadsInPiecesWithProgressAndStopsWhenCancelled)
{
    writeFile(file, packageBytes(3 << 20)); // several pieces
    // Both kinds of signature, over a hash of the file and over the file itself, have to read in
    // pieces.
    for (const bool legacy : {false, true}) {
        ASSERT_FALSE(publisher.sign(file, legacy).isEmpty());
        QList<qint64> seen;
        update::SignatureCheckSteps steps;
        steps.progress = [&](qint64 done, qint64 total) {
            // The total is the file's size, 3145728, in every report, so the caller can set its
            // bar from any of them.
            EXPECT_EQ(total, 3 << 20);
            seen << done;
        };
        EXPECT_EQ(update::checkSignature(file, sig, publisher.publicKey(), steps), update::SignatureResult::Valid);
        ASSERT_FALSE(seen.isEmpty()) << legacy;
        EXPECT_EQ(seen.last(), 3 << 20) << legacy;
        EXPECT_TRUE(std::is_sorted(seen.cbegin(), seen.cend())) << legacy;
        EXPECT_GE(seen.size(), 3) << legacy; // a piece at a time

        // Already set when the check starts: although the signature is good, the answer must be
        // Cancelled and not Valid. The steps are made anew in each round, so none keeps a pointer
        // to the flag of the round before.
        std::atomic_bool cancel{true};
        steps.cancel = &cancel;
        EXPECT_EQ(update::checkSignature(file, sig, publisher.publicKey(), steps), update::SignatureResult::Cancelled)
            << legacy;
    }

    // A forged whole-file signature needs only the key id, which is public: it is read in
    // pieces like any other and fails like any other wrong signature.
    const QByteArray keyRaw = QByteArray::fromBase64(publisher.publicKey().toLatin1());
    // Laid out as minisign does it: two letters for the kind, the 8-byte key id taken from behind
    // the two letters of the public key, then 64 bytes of signature, here all ones. With the right
    // id it gets past the OtherKey answer and must fail on the arithmetic.
    const QByteArray forged = "untrusted comment: x\n" + ("Ed" + keyRaw.mid(2, 8) + QByteArray(64, 1)).toBase64()
                              + "\ntrusted comment: x\n" + QByteArray(64, 1).toBase64() + "\n";
    writeFile(sig, forged);
    EXPECT_EQ(check(publisher.publicKey()), update::SignatureResult::Invalid);
    // An empty file gives no piece to read, and the forged signature must still be refused.
    writeFile(file, "");
    EXPECT_EQ(check(publisher.publicKey()), update::SignatureResult::Invalid);
    EXPECT_EQ(update::signatureErrorText(update::SignatureResult::Cancelled),
              u"Sprawdzanie podpisu przerwano. Plik usunięto."_qs);
}

TEST(UpdateWholeFileSignature, ReadInPiecesItAgreesWithLibsodiumOnEverySignature)
{
    // sodium_init() returns 1 when the library is already initialised, so only a negative value is
    // a failure.
    ASSERT_GE(sodium_init(), 0);
    // A key and signature files made here, so that signatures can be bent as minisign never
    // bends them; the trusted comment is signed anew each time.
    unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    // Exactly 8 bytes, the length of a minisign key id; the public key is then 2 + 8 + 32 bytes
    // before Base64.
    const QByteArray id = "8bytesid";
    const QByteArray pkBytes(reinterpret_cast<const char*>(pk), sizeof pk);
    const QString publicKey = QString::fromLatin1(("Ed" + id + pkBytes).toBase64());
    auto sign = [&](const QByteArray& message) {
        QByteArray sig(crypto_sign_BYTES, Qt::Uninitialized);
        crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(message.constData()), quint64(message.size()), sk);
        return sig;
    };
    // The second signature is made over whatever signature is passed in, followed by the comment.
    // A bent signature thus sits in an otherwise correct file, and only the check of the package
    // itself can refuse it.
    auto signatureFile = [&](const QByteArray& sig) {
        const QByteArray comment = "timestamp:1";
        return "untrusted comment: x\n" + ("Ed" + id + sig).toBase64() + "\ntrusted comment: " + comment + "\n"
               + sign(sig + comment).toBase64() + "\n";
    };
    // An Ed25519 signature is R in bytes 0 to 31 and S in bytes 32 to 63; these helpers replace
    // one half and keep the other.
    auto withS = [](QByteArray sig, const QByteArray& s) { return sig.replace(32, 32, s); };
    auto withR = [](QByteArray sig, const QByteArray& r) { return sig.replace(0, 32, r); };
    auto flipped = [](QByteArray sig, int at) {
        sig[at] = char(sig[at] ^ 0x10);
        return sig;
    };

    const QByteArray package = packageBytes((3 << 20) + 17); // pieces of a megabyte and a rest
    const QString file = root() + "/nowy.deb", sig = file + ".minisig";
    writeFile(file, package);
    const QByteArray good = sign(package);
    // S + L, the group order: the same point, a scalar libsodium refuses.
    QByteArray sPlusL = good.mid(32);
    // The order in little-endian bytes, the way S is stored, so that the two can be added byte by
    // byte.
    const QByteArray order = QByteArray::fromHex("edd3f55c1a631258d69cf7a2def9de14000000000000000000000000000000"
                                                 "10");
    // Addition with a carry from the lowest byte up: 0xf0 + 0xed is 477, which leaves 221 and
    // carries 1. S is below the order, so the sum fits in 32 bytes and nothing is carried out at
    // the end.
    for (int i = 0, carry = 0; i < 32; ++i) {
        const int sum = quint8(sPlusL[i]) + quint8(order[i]) + carry;
        sPlusL[i] = char(sum & 0xff);
        carry = sum >> 8;
    }
    // Points are stored by their y coordinate, little-endian: y = 1 is the neutral point, and y =
    // -1, which is 2^255 - 20, the point of order two.
    const QByteArray neutral = QByteArray::fromHex("01") + QByteArray(31, 0);
    const QByteArray orderTwo = QByteArray::fromHex("ec") + QByteArray(30, char(0xff)) + QByteArray::fromHex("7f");
    struct Case {
        const char* name;
        QByteArray signature;
    };
    // The two shortened messages aim at the reading in pieces: a check that stopped after the
    // first megabyte, or lost the end of the last piece, would accept one of them.
    const Case cases[] = {
        {"as signed", good},
        {"S plus the group order", withS(good, sPlusL)},
        {"S zero", withS(good, QByteArray(32, 0))},
        {"S changed", flipped(good, 40)},
        {"R changed", flipped(good, 3)},
        {"R the neutral point", withR(good, neutral)},
        {"R a point of order two", withR(good, orderTwo)},
        {"of the first megabyte only", sign(package.left(1 << 20))},
        {"of the file less its last byte", sign(package.chopped(1))},
        {"of another file", sign("inny plik")},
    };
    for (const Case& c : cases) {
        writeFile(sig, signatureFile(c.signature));
        // Libsodium sees the whole package at once and serves as the measure for the check that
        // reads it in pieces.
        const bool libsodium = crypto_sign_verify_detached(
                                   reinterpret_cast<const unsigned char*>(c.signature.constData()),
                                   reinterpret_cast<const unsigned char*>(package.constData()),
                                   quint64(package.size()), pk)
                               == 0;
        // Makes sure that the measure itself tells good from bad; otherwise two checks that were
        // wrong alike would still agree.
        EXPECT_EQ(libsodium, std::string(c.name) == "as signed") << c.name;
        EXPECT_EQ(update::checkSignature(file, sig, publicKey),
                  libsodium ? update::SignatureResult::Valid : update::SignatureResult::Invalid)
            << c.name;
    }
}
