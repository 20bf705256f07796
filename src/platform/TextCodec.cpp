#include "platform/TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

QString fromCp1250(const QByteArray& bytes)
{
    // Bytes that the code page leaves undefined come out as U+FFFD; nothing is lost on disk
    // because the core never writes decoded text back unchanged.
    QStringDecoder decoder("windows-1250", QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

QByteArray toCp1250(const QString& text, bool* ok)
{
    QStringEncoder encoder("windows-1250", QStringEncoder::Flag::Stateless);
    QByteArray out = encoder.encode(text);
    bool good = !encoder.hasError();
    // ICU may map a few characters to "?" silently; a "?" that was not typed is a failure.
    if (good && out.count('?') != text.count(QLatin1Char('?')))
        good = false;
    if (ok)
        *ok = good;
    return out;
}

bool isCp1250Encodable(const QString& text)
{
    bool ok = false;
    toCp1250(text, &ok);
    return ok;
}

QString unencodableCharacters(const QString& text)
{
    QString bad;
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        QString ch = text.mid(i, len);
        if (!isCp1250Encodable(ch) && !bad.contains(ch))
            bad += ch;
        i += len - 1;
    }
    return bad;
}

} // namespace platform
