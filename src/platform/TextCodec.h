#pragma once
#include <QByteArray>
#include <QString>

// Windows-1250, the code page of every data file. The core keeps text as these bytes;
// conversion happens only where text meets a window or a drawing.
namespace platform {

QString fromCp1250(const QByteArray& bytes);
// Encodes text; *ok is false (and the result unusable) when a character has no
// Windows-1250 form. Such text is refused, never stored with "?".
QByteArray toCp1250(const QString& text, bool* ok = nullptr);
bool isCp1250Encodable(const QString& text);
// The characters of text that Windows-1250 cannot hold, each once, for the message.
QString unencodableCharacters(const QString& text);

} // namespace platform
