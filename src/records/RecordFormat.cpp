#include "records/RecordFormat.h"

#include "editors/DocumentSchema.h"
#include "platform/LineFile.h"
#include "platform/TextCodec.h"

#include <QList>

namespace {
// The tags that the readers match as they stand: the list's header text, the record end and
// every block's closing tag.
const QList<QByteArray>& exactTags()
{
    static const QList<QByteArray> tags = [] {
        QList<QByteArray> t{listedHeaderText().toByteArray(), kRecordEnd, studentSchema().closingTag()};
        for (int i = 0; i < DocumentTable::Count; ++i)
            t.append(DocumentTable::schema(i).closingTag());
        return t;
    }();
    return tags;
}

// Control characters other than the tab, and the five bytes Windows-1250 leaves undefined
// (a character outside it can encode to one): the file check reports both as damage.
bool isControl(unsigned char c)
{
    return (c < 0x20 && c != '\t') || c == 0x7f || c == 0x81 || c == 0x83 || c == 0x88 || c == 0x90 || c == 0x98;
}
} // namespace

RecordBreak findRecordBreak(QByteArrayView value)
{
    RecordBreak found;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const auto c = static_cast<unsigned char>(value[i]);
        if (isControl(c)) {
            found = {c == '\n' || c == '\r' ? RecordBreak::LineBreak : RecordBreak::ControlCharacter, i, {}, c};
            break;
        }
    }
    const auto tooLong = [&] {
        if (!found && value.size() > kLongestPrintableField)
            found = {RecordBreak::TooLong, kLongestPrintableField, {}, 0};
        return found;
    };
    // Every tag starts with "<": a value without one holds none.
    if (!value.contains('<'))
        return tooLong();
    const auto earlier = [&](qsizetype at, const QByteArray& tag) {
        if (at >= 0 && (!found || at < found.at))
            found = {RecordBreak::Tag, at, tag, 0};
    };
    for (const QByteArray& tag : exactTags())
        earlier(value.indexOf(tag), tag);
    // The search for a student folds the ASCII letters of the line.
    earlier(platform::upperAscii(value).indexOf(kRecordHeaderPrefix), kRecordHeaderPrefix);
    return tooLong();
}

QString recordName(const QByteArray& key, int position)
{
    return key.isEmpty() ? u"(uczeń nr %1 w pliku, nagłówek bez nazwiska)"_qs.arg(position + 1)
                         : platform::fromCp1250(key);
}

QString recordBreakText(const RecordBreak& found)
{
    switch (found.kind) {
    case RecordBreak::None:
        break;
    case RecordBreak::LineBreak:
        return u"znak końca wiersza"_qs;
    case RecordBreak::ControlCharacter:
        return found.byte < 0x80 ? u"znak sterujący o kodzie %1"_qs.arg(found.byte)
                                 : u"znak spoza strony kodowej Windows-1250"_qs;
    case RecordBreak::Tag:
        return u"znacznik pliku świadectw „%1”"_qs.arg(QString::fromLatin1(found.tag.trimmed()));
    case RecordBreak::TooLong:
        return u"tekst dłuższy niż %1 znaków"_qs.arg(kLongestPrintableField);
    }
    return {};
}
