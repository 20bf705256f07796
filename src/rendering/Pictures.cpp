#include "rendering/Pictures.h"

#include "platform/FileOps.h"
#include "platform/Metafile.h"
#include "program/DataFolder.h"
#include "program/EventLog.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMutex>
#include <QtEndian>

namespace {

// Larger files are no pictures of a blank; refusing them keeps memory bounded.
constexpr qint64 kMaxPictureBytes = 64 * 1024 * 1024;

const QString kCaption = QStringLiteral("Bład");

bool readWhole(const QString& path, QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxPictureBytes)
        return false;
    bytes = f.readAll();
    return true;
}

void reportMissing(const QString& path, int code)
{
    reportFailure("Plik nie istnieje\n" + path + "\nKod błędu: " + QString::number(code), kCaption);
}

quint32 u32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }

// The record framing of an enhanced metafile: a header record with the signature, records
// that tile the file exactly, and the end-of-file record. The converter is only given
// files that pass, so a truncated or garbled file never reaches its parser.
bool isWholeMetafile(const QByteArray& emf)
{
    constexpr quint32 kHeader = 1, kEof = 14, kSignature = 0x464D4520, kHeaderSize = 88;
    const qsizetype length = emf.size();
    if (length < qsizetype(kHeaderSize) + 20 || u32(emf, 0) != kHeader || u32(emf, 40) != kSignature)
        return false;
    const quint32 declared = u32(emf, 48);
    if (declared > quint64(length) || declared < kHeaderSize)
        return false;
    qsizetype at = 0;
    while (at + 8 <= qsizetype(declared)) {
        const quint32 type = u32(emf, at);
        const quint32 size = u32(emf, at + 4);
        if (size < 8 || size % 4 != 0 || size > quint64(declared - at))
            return false;
        if (at == 0 && size < kHeaderSize)
            return false;
        if (type == kEof)
            return true;
        at += size;
    }
    return false;
}

// The bytes read last and what they gave. A class print draws the same stamp and emblem on
// every page: decoded once, the stamp stays one picture (one cache key, so one image in a
// PDF) and the emblem is converted once. The file is still read at every use, so a changed
// file is seen at once.
template <typename Result>
class LastDecoded {
public:
    template <typename Decode>
    Result get(const QByteArray& bytes, Decode decode)
    {
        {
            const QMutexLocker lock(&m_mutex);
            if (m_valid && m_bytes == bytes)
                return m_result;
        }
        Result result = decode(bytes);
        const QMutexLocker lock(&m_mutex);
        m_bytes = bytes;
        m_result = result;
        m_valid = true;
        return result;
    }

private:
    QMutex m_mutex;
    bool m_valid = false;
    QByteArray m_bytes;
    Result m_result;
};

QImage decodePicture(const QByteArray& bytes)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).read();
}

} // namespace

QString stampFile() { return dataFolder().pictures() + QStringLiteral("/m_p.bmp"); }
QString emblemFile() { return dataFolder().pictures() + QStringLiteral("/orzel.emf"); }

void reportDamagedPicture(const QString& path)
{
    reportFailure("Nie można odczytać obrazu: plik jest uszkodzony lub ma nieznany format\n" + path, kCaption);
}

QImage loadPicture(const QString& path)
{
    int code = 0;
    if (!platform::isRegularFile(path, code)) {
        reportMissing(path, code);
        return {};
    }
    static LastDecoded<QImage> last;
    QByteArray bytes;
    QImage image;
    if (readWhole(path, bytes))
        image = last.get(bytes, decodePicture);
    if (image.isNull())
        reportDamagedPicture(path);
    return image;
}

QByteArray metafileToDrawable(const QByteArray& emf)
{
    if (!isWholeMetafile(emf))
        return {};
    return platform::metafileDrawable(emf);
}

QByteArray loadMetafile(const QString& path)
{
    int code = 0;
    if (!platform::isRegularFile(path, code)) {
        reportMissing(path, code);
        return {};
    }
    QByteArray emf;
    QByteArray drawable;
    static LastDecoded<QByteArray> last;
    if (readWhole(path, emf))
        drawable = last.get(emf, metafileToDrawable);
    if (drawable.isEmpty()) {
        reportDamagedPicture(path);
        return {};
    }
    return drawable;
}
