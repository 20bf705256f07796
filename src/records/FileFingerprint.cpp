/*
 * Boils a file down to its size and the SHA-256 of its content, and later tells whether the file
 * still holds the same. take() and matches() both read through contentHash(), where an empty hash
 * stands for a failed read.
 */
#include "records/FileFingerprint.h"

#include "platform/FileOps.h"

#include <QCryptographicHash>
#include <QStringList>

namespace {
QByteArray contentHash(const QString& path)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    int error = 0;
    if (!platform::readBlocks(path, 1 << 16, [&](QByteArrayView block) {
            hash.addData(block);
            return true;
        }, error))
        return {};
    return hash.result();
}
} // namespace

QString FileFingerprint::toText() const
{
    if (!isKnown())
        return {};
    return QStringLiteral("%1;%2").arg(size).arg(QString::fromLatin1(hash.toHex()));
}

FileFingerprint FileFingerprint::fromText(const QString& text)
{
    const QStringList fields = text.split(';');
    FileFingerprint print;
    bool sizeRead = false;
    if (fields.size() == 2) {
        print.size = fields[0].toLongLong(&sizeRead);
        print.hash = QByteArray::fromHex(fields[1].toLatin1());
    }
    // A SHA-256 is 32 bytes long, so a cut hash fails here just as a bad number does.
    return sizeRead && print.hash.size() == 32 ? print : FileFingerprint{};
}

FileFingerprint FileFingerprint::take(const QString& path, const QString& sameContent)
{
    FileFingerprint print;
    if (!platform::fileSize(path, print.size))
        return {};
    print.hash = contentHash(sameContent);
    return print;
}

bool FileFingerprint::matches(const QString& path) const
{
    if (!isKnown())
        return true;
    qint64 size = 0;
    // A differing size ends the test before the content is read. An unreadable file hashes to
    // empty, which cannot equal the known hash.
    return platform::fileSize(path, size) && size == this->size && contentHash(path) == hash;
}
