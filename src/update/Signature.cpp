/*
 * Checks a package against a minisign signature file and a public key. The key, the signature file
 * and the key ids are examined first, so a wrong key is found without reading the package. The
 * algorithm mark then picks one of two paths: hash the file and verify the hash, or verify the
 * file's own bytes in a single pass. Both read through readPieces, which reports progress and
 * obeys the cancel flag. Last comes the second signature, which covers the trusted comment.
 */
#include "update/Signature.h"

#include <QFile>
#include <QList>
#include <sodium.h>

#include <cstring>
#include <functional>

namespace update {
namespace {
// Decoded, a signature line is 2 + 8 + 64 = 74 bytes (algorithm mark, key id, signature) and a
// public key 2 + 8 + 32 = 42 bytes.
constexpr int kKeyIdSize = 8;
constexpr int kSignatureSize = int(crypto_sign_BYTES);
constexpr int kPublicKeySize = int(crypto_sign_PUBLICKEYBYTES);

bool decode(const QByteArray& text, QByteArray& out)
{
    // Trimming removes the '\r' of a file with Windows line ends. The option refuses a foreign
    // character, where the default decoding would skip it.
    auto r = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!r)
        return false;
    out = *r;
    return true;
}

struct Podpis {
    QByteArray algorithm; // "Ed": the file itself was signed; "ED": its BLAKE2b-512 hash
    QByteArray keyId;
    QByteArray signature;
    QByteArray trustedComment;
    QByteArray globalSignature;
};

bool readSignature(const QString& path, Podpis& p)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The read is capped, so a huge file under this name can't fill the memory. Four lines are
    // needed: untrusted comment, signature, trusted comment, global signature.
    const QList<QByteArray> lines = f.read(8192).split('\n');
    if (lines.size() < 4 || !lines[0].startsWith("untrusted comment:"))
        return false;
    QByteArray raw;
    if (!decode(lines[1], raw) || raw.size() != 2 + kKeyIdSize + kSignatureSize)
        return false;
    p.algorithm = raw.left(2);
    p.keyId = raw.mid(2, kKeyIdSize);
    p.signature = raw.mid(2 + kKeyIdSize);
    QByteArray comment = lines[2];
    // Just the line end is cut off. The comment's bytes are signed, so trimming its spaces would
    // make a good signature fail.
    if (comment.endsWith('\r'))
        comment.chop(1);
    static const QByteArray prefix = "trusted comment: ";
    if (!comment.startsWith(prefix))
        return false;
    // The global signature covers the text without this prefix.
    p.trustedComment = comment.mid(prefix.size());
    return decode(lines[3], p.globalSignature) && p.globalSignature.size() == kSignatureSize;
}

// Cancelled is kept apart from Failed so that a user's cancel is not reported as a bad signature.
enum class Read { Done, Failed, Cancelled };

bool cancelled(const SignatureCheckSteps& steps) { return steps.cancel && steps.cancel->load(); }

// The file in pieces of a megabyte, with progress after each and the cancel flag before.
Read readPieces(const QString& path, const SignatureCheckSteps& steps,
                const std::function<void(const char*, qint64)>& piece)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Read::Failed;
    const qint64 total = f.size();
    QByteArray buf(1 << 20, Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        if (cancelled(steps))
            return Read::Cancelled;
        const qint64 n = f.read(buf.data(), buf.size());
        if (n < 0)
            return Read::Failed;
        // An empty file ends here at once: the result is Done, and progress is never called.
        if (n == 0)
            break;
        piece(buf.constData(), n);
        done += n;
        if (steps.progress)
            steps.progress(done, total);
    }
    return Read::Done;
}

// BLAKE2b-512 of the whole file.
Read hashFile(const QString& path, QByteArray& hash, const SignatureCheckSteps& steps)
{
    crypto_generichash_state st;
    // No key and the largest output, 64 bytes, give the plain BLAKE2b-512 that a prehashed
    // signature signs.
    crypto_generichash_init(&st, nullptr, 0, crypto_generichash_BYTES_MAX);
    const Read read = readPieces(path, steps, [&](const char* data, qint64 size) {
        crypto_generichash_update(&st, reinterpret_cast<const unsigned char*>(data), size_t(size));
    });
    if (read != Read::Done)
        return read;
    hash.resize(crypto_generichash_BYTES_MAX);
    crypto_generichash_final(&st, reinterpret_cast<unsigned char*>(hash.data()), size_t(hash.size()));
    return Read::Done;
}

// The pointers carry no lengths for signature and key: they must be 64 and 32 bytes. readSignature
// and checkSignature test these sizes before calls get here.
bool verify(const QByteArray& signature, const QByteArray& message, const QByteArray& key)
{
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                       reinterpret_cast<const unsigned char*>(message.constData()),
                                       size_t(message.size()),
                                       reinterpret_cast<const unsigned char*>(key.constData()))
        == 0;
}

// A whole-file signature signs the bytes themselves, and libsodium checks such a signature
// only for a message held in memory. The check is the same equation done in one pass over
// the file: h = SHA-512(R || A || file) reduced, then R == [S]B - [h]A, with S below the
// group order and R and A points of the main subgroup (libsodium's own checks, the point
// checks a little stricter), built from libsodium's scalar and point functions.
class WholeFileCheck {
public:
    // False when the signature or key cannot be one that verifies.
    bool start(const QByteArray& signature, const QByteArray& key)
    {
        // The copies below take fixed sizes, so a shorter input would be read past its end. The
        // calls go start, update for each piece in file order, finish; after a false start the
        // other two must not be called.
        if (signature.size() != int(crypto_sign_BYTES) || key.size() != int(crypto_sign_PUBLICKEYBYTES))
            return false;
        // The first half of the signature is the point R, the second the scalar S.
        std::memcpy(m_r, signature.constData(), 32);
        std::memcpy(m_s, signature.constData() + 32, 32);
        std::memcpy(m_a, key.constData(), 32);
        // S is canonical when reducing it changes nothing.
        unsigned char wide[64] = {};
        // The reduction takes 64 bytes, so S is widened with zeros. If S were the group order plus
        // 5, it would reduce to 5, differ from m_s and be refused; otherwise one signature could
        // be written in more than one way.
        std::memcpy(wide, m_s, 32);
        unsigned char reduced[32];
        crypto_core_ed25519_scalar_reduce(reduced, wide);
        if (sodium_memcmp(reduced, m_s, 32) != 0)
            return false;
        if (!crypto_core_ed25519_is_valid_point(m_r) || !crypto_core_ed25519_is_valid_point(m_a))
            return false;
        crypto_hash_sha512_init(&m_hash);
        // R and A go into the hash ahead of the file, the order in which the signer hashed them.
        crypto_hash_sha512_update(&m_hash, m_r, 32);
        crypto_hash_sha512_update(&m_hash, m_a, 32);
        return true;
    }
    void update(const char* data, qint64 size)
    {
        crypto_hash_sha512_update(&m_hash, reinterpret_cast<const unsigned char*>(data), quint64(size));
    }
    bool finish()
    {
        unsigned char digest[64], h[32], sb[32], ha[32], r[32];
        crypto_hash_sha512_final(&m_hash, digest);
        crypto_core_ed25519_scalar_reduce(h, digest);
        // The "noclamp" functions are needed because clamping changes bits of the scalar, and the
        // equation would no longer hold. They also fail when the result is the identity point,
        // which counts as not valid.
        if (crypto_scalarmult_ed25519_base_noclamp(sb, m_s) != 0 || crypto_scalarmult_ed25519_noclamp(ha, h, m_a) != 0
            || crypto_core_ed25519_sub(r, sb, ha) != 0)
            return false;
        return sodium_memcmp(r, m_r, 32) == 0;
    }

private:
    unsigned char m_r[32], m_s[32], m_a[32];
    crypto_hash_sha512_state m_hash;
};

Read verifyWholeFile(const QString& path, const QByteArray& signature, const QByteArray& key,
                     const SignatureCheckSteps& steps, bool& valid)
{
    WholeFileCheck check;
    if (!check.start(signature, key)) {
        // This is a finished check with a negative answer, reached without reading the package.
        valid = false;
        return Read::Done;
    }
    const Read read = readPieces(path, steps, [&](const char* data, qint64 size) { check.update(data, size); });
    // finish() runs after a complete read; the hash of a part of the file would say nothing about
    // the package.
    valid = read == Read::Done && check.finish();
    return read;
}
} // namespace

SignatureResult checkSignature(const QString& file, const QString& signatureFile, const QString& publicKey,
                           const SignatureCheckSteps& steps)
{
    // sodium_init returns 1 when the library was already initialised, so repeated checks pass and
    // just a negative value is a failure.
    if (sodium_init() < 0)
        return SignatureResult::Invalid;
    QByteArray keyRaw;
    if (!decode(publicKey.toLatin1(), keyRaw) || keyRaw.size() != 2 + kKeyIdSize + kPublicKeySize
        || keyRaw.left(2) != "Ed")
        return SignatureResult::BadKey;
    const QByteArray keyId = keyRaw.mid(2, kKeyIdSize);
    const QByteArray key = keyRaw.mid(2 + kKeyIdSize);

    Podpis p;
    if (!readSignature(signatureFile, p))
        return SignatureResult::NoSignature;
    // The id merely names the key and proves nothing. It separates "signed by someone else" from
    // "damaged"; the proof is the verification below.
    if (p.keyId != keyId)
        return SignatureResult::OtherKey;

    // An unknown algorithm mark enters neither branch, so these starting values make it Invalid.
    Read read = Read::Failed;
    bool valid = false;
    if (p.algorithm == "ED") {
        QByteArray hash;
        read = hashFile(file, hash, steps);
        valid = read == Read::Done && verify(p.signature, hash, key);
    } else if (p.algorithm == "Ed") {
        read = verifyWholeFile(file, p.signature, key, steps, valid);
    }
    // Tested before validity, because a cancelled read leaves `valid` false too and would
    // otherwise be reported as Invalid.
    if (read == Read::Cancelled)
        return SignatureResult::Cancelled;
    if (read != Read::Done || !valid)
        return SignatureResult::Invalid;
    // The trusted comment is signed too; a changed comment means a changed signature file.
    if (!verify(p.globalSignature, p.signature + p.trustedComment, key))
        return SignatureResult::Invalid;
    return SignatureResult::Valid;
}

QString signatureErrorText(SignatureResult result)
{
    // With no default label, a compiler can warn when a new result has no text here. The texts say
    // that the file was removed, so the caller has to delete it.
    switch (result) {
    case SignatureResult::Valid:
        return {};
    case SignatureResult::NoSignature:
        return QStringLiteral("Brak podpisu pobranej wersji. Plik usunięto.");
    case SignatureResult::BadKey:
        return QStringLiteral("Błędny klucz wydawcy w ustawieniach. Plik usunięto.");
    case SignatureResult::OtherKey:
        return QStringLiteral("Pobrana wersja nie pochodzi od wydawcy programu. Plik usunięto.");
    case SignatureResult::Cancelled:
        return QStringLiteral("Sprawdzanie podpisu przerwano. Plik usunięto.");
    case SignatureResult::Invalid:
        break;
    }
    return QStringLiteral("Podpis pobranej wersji jest niepoprawny. Plik usunięto.");
}

} // namespace update
