#include "update/Signature.h"

#include <QFile>
#include <QList>
#include <sodium.h>

namespace update {
namespace {
constexpr int kKeyIdSize = 8;
constexpr int kSignatureSize = int(crypto_sign_BYTES);
constexpr int kPublicKeySize = int(crypto_sign_PUBLICKEYBYTES);

bool decode(const QByteArray& text, QByteArray& out)
{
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
    if (comment.endsWith('\r'))
        comment.chop(1);
    static const QByteArray prefix = "trusted comment: ";
    if (!comment.startsWith(prefix))
        return false;
    p.trustedComment = comment.mid(prefix.size());
    return decode(lines[3], p.globalSignature) && p.globalSignature.size() == kSignatureSize;
}

enum class Read { Done, Failed, Cancelled };

bool cancelled(const SignatureCheckSteps& steps) { return steps.cancel && steps.cancel->load(); }

// BLAKE2b-512 of the whole file, read in pieces.
Read hashFile(const QString& path, QByteArray& hash, const SignatureCheckSteps& steps)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Read::Failed;
    const qint64 total = f.size();
    crypto_generichash_state st;
    crypto_generichash_init(&st, nullptr, 0, crypto_generichash_BYTES_MAX);
    QByteArray buf(1 << 20, Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        if (cancelled(steps))
            return Read::Cancelled;
        const qint64 n = f.read(buf.data(), buf.size());
        if (n < 0)
            return Read::Failed;
        if (n == 0)
            break;
        crypto_generichash_update(&st, reinterpret_cast<const unsigned char*>(buf.constData()), size_t(n));
        done += n;
        if (steps.progress)
            steps.progress(done, total);
    }
    hash.resize(crypto_generichash_BYTES_MAX);
    crypto_generichash_final(&st, reinterpret_cast<unsigned char*>(hash.data()), size_t(hash.size()));
    return Read::Done;
}

bool verify(const QByteArray& signature, const unsigned char* message, qint64 size, const QByteArray& key)
{
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()), message,
                                       size_t(size), reinterpret_cast<const unsigned char*>(key.constData()))
        == 0;
}

bool verify(const QByteArray& signature, const QByteArray& message, const QByteArray& key)
{
    return verify(signature, reinterpret_cast<const unsigned char*>(message.constData()), message.size(), key);
}

// A whole-file signature signs the bytes themselves, which Ed25519 hashes in one pass
// that libsodium does not offer in pieces: the file is mapped, not read, so the pages come
// from the file as the hash reaches them and memory does not hold a copy of it.
Read verifyWholeFile(const QString& path, const QByteArray& signature, const QByteArray& key,
                     const SignatureCheckSteps& steps, bool& valid)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Read::Failed;
    if (cancelled(steps))
        return Read::Cancelled;
    const qint64 total = f.size();
    static const unsigned char empty = 0;
    const unsigned char* bytes = total > 0 ? f.map(0, total) : &empty;
    if (!bytes)
        return Read::Failed;
    valid = verify(signature, bytes, total, key);
    if (steps.progress)
        steps.progress(total, total);
    return Read::Done;
}
} // namespace

WynikPodpisu sprawdzPodpis(const QString& file, const QString& signatureFile, const QString& publicKey,
                           const SignatureCheckSteps& steps)
{
    if (sodium_init() < 0)
        return WynikPodpisu::Niepoprawny;
    QByteArray keyRaw;
    if (!decode(publicKey.toLatin1(), keyRaw) || keyRaw.size() != 2 + kKeyIdSize + kPublicKeySize
        || keyRaw.left(2) != "Ed")
        return WynikPodpisu::ZlyKlucz;
    const QByteArray keyId = keyRaw.mid(2, kKeyIdSize);
    const QByteArray key = keyRaw.mid(2 + kKeyIdSize);

    Podpis p;
    if (!readSignature(signatureFile, p))
        return WynikPodpisu::BrakPodpisu;
    if (p.keyId != keyId)
        return WynikPodpisu::InnyKlucz;

    Read read = Read::Failed;
    bool valid = false;
    if (p.algorithm == "ED") {
        QByteArray hash;
        read = hashFile(file, hash, steps);
        valid = read == Read::Done && verify(p.signature, hash, key);
    } else if (p.algorithm == "Ed") {
        read = verifyWholeFile(file, p.signature, key, steps, valid);
    }
    if (read == Read::Cancelled)
        return WynikPodpisu::Cancelled;
    if (read != Read::Done || !valid)
        return WynikPodpisu::Niepoprawny;
    // The trusted comment is signed too; a changed comment means a changed signature file.
    if (!verify(p.globalSignature, p.signature + p.trustedComment, key))
        return WynikPodpisu::Niepoprawny;
    return WynikPodpisu::Poprawny;
}

QString strFunOpisBleduPodpisu(WynikPodpisu wynik)
{
    switch (wynik) {
    case WynikPodpisu::Poprawny:
        return {};
    case WynikPodpisu::BrakPodpisu:
        return QStringLiteral("Brak podpisu pobranej wersji. Plik usunięto.");
    case WynikPodpisu::ZlyKlucz:
        return QStringLiteral("Błędny klucz wydawcy w ustawieniach. Plik usunięto.");
    case WynikPodpisu::InnyKlucz:
        return QStringLiteral("Pobrana wersja nie pochodzi od wydawcy programu. Plik usunięto.");
    case WynikPodpisu::Cancelled:
        return QStringLiteral("Sprawdzanie podpisu przerwano. Plik usunięto.");
    case WynikPodpisu::Niepoprawny:
        break;
    }
    return QStringLiteral("Podpis pobranej wersji jest niepoprawny. Plik usunięto.");
}

} // namespace update
