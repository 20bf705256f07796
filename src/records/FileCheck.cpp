#include "records/FileCheck.h"

#include "editors/BlockIo.h"
#include "editors/DocumentSchema.h"
#include "platform/FileOps.h"
#include "platform/LineFile.h"
#include "platform/TextCodec.h"
#include "records/CurrentRecord.h"
#include "records/RecordFormat.h"

#include <QHash>
#include <QSet>

#include <array>
#include <cstring>

#include <cerrno>

namespace {

// Bytes that are no text in Windows-1250: the five the code page leaves undefined and the
// control characters other than the tab.
// By a table: every line of a file of thousands of records passes through here.
constexpr std::array<bool, 256> kNoText = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 0x20; ++c)
        t[c] = c != '\t';
    for (int c : {0x7f, 0x81, 0x83, 0x88, 0x90, 0x98})
        t[c] = true;
    return t;
}();

bool isText(QByteArrayView line)
{
    // Eight bytes at a time where none is below 0x20 or above 0x7e (plain ASCII text, most
    // of a file); any other word is looked at byte by byte.
    constexpr quint64 ones = 0x0101010101010101ull;
    constexpr quint64 highs = 0x8080808080808080ull;
    const char* p = line.data();
    qsizetype left = line.size();
    bool bad = false;
    for (; left >= 8; p += 8, left -= 8) {
        quint64 w;
        std::memcpy(&w, p, 8);
        const quint64 control = (w - 0x20 * ones) & ~w & highs;
        const quint64 high = (w | (w + ones)) & highs;
        if ((control | high) == 0)
            continue;
        for (int i = 0; i < 8; ++i)
            bad |= kNoText[static_cast<unsigned char>(p[i])];
    }
    for (; left > 0; ++p, --left)
        bad |= kNoText[static_cast<unsigned char>(*p)];
    return !bad;
}

const DocumentSchema* schemaOfTag(QByteArrayView tag)
{
    if (tag == studentSchema().blockTag)
        return &studentSchema();
    for (int i = 0; i < DocumentTable::Count; ++i)
        if (tag == DocumentTable::schema(i).blockTag)
            return &DocumentTable::schema(i);
    return nullptr;
}

// Text of the file in a message: a control character shown by its code, so that a NUL or a
// line end in a damaged line neither cuts the message nor runs it into the next one.
QString shown(QByteArrayView bytes)
{
    QByteArray visible;
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f)
            visible += "\\x" + QByteArray::number(c, 16).rightJustified(2, '0');
        else
            visible += ch;
    }
    return platform::fromCp1250(visible);
}

QString blockName(const DocumentSchema& s)
{
    return s.treeTitle.isEmpty() ? QStringLiteral("dane ucznia") : s.treeTitle;
}

// A document block as a new or imported student's record holds it, empty: nothing in it can
// be a finding, and most blocks of most records are such (an import writes eleven of them,
// some 35 kB, for every student). The check passes over one whole when it stands where a
// document block may start, instead of looking at its lines one by one.
struct EmptyBlock {
    QByteArray bytes; // with CR LF line ends, as the program writes them
    qint64 lines = 0;
};

const std::array<EmptyBlock, DocumentTable::Count>& emptyBlocks()
{
    static const auto blocks = [] {
        std::array<EmptyBlock, DocumentTable::Count> b;
        const CurrentRecord empty;
        for (int i = 0; i < DocumentTable::Count; ++i) {
            empty.document(i).vFunZapiszDaneDokumentu(b[i].bytes);
            b[i].lines = b[i].bytes.count('\n');
        }
        return b;
    }();
    return blocks;
}

class Checker {
public:
    explicit Checker(CheckReport& report) : m_report(report) {}

    // The document whose block would come next in record order, when a block may start
    // here (inside a record, no block open); -1 otherwise.
    int nextDocument() const { return m_inRecord && !m_block ? m_nextDocument : -1; }
    // The empty block of that document stood there and was passed over.
    void passedEmptyBlock(qint64 lines)
    {
        m_line += lines;
        ++m_nextDocument;
    }

    void line(QByteArrayView text)
    {
        ++m_line;
        if (!isText(text))
            onceForRecord(m_badBytes, QStringLiteral("bajty, które nie są tekstem Windows-1250"));
        // A record starts wherever the student list sees one, so that findings belong to the
        // records as the list and the class print count them.
        if (text.contains(listedHeaderText())) {
            if (m_inRecord)
                unfinishedRecord();
            startRecord(headerKey(text));
            if (!text.startsWith(kRecordHeaderPrefix))
                add(u"nagłówek rekordu w środku wiersza: %1"_qs.arg(shown(text)));
            else if (!text.endsWith('>'))
                add(u"nagłówek rekordu urwany (bez „>” na końcu): %1"_qs.arg(shown(text)));
        } else if (text.startsWith(kRecordEnd)) {
            if (!m_inRecord)
                add(QStringLiteral("koniec rekordu bez jego nagłówka"));
            else if (m_block)
                add(QStringLiteral("blok „%1” bez znacznika zamykającego").arg(blockName(*m_block)));
            endRecord();
        } else if (text.startsWith("\t</")) {
            if (m_block && text.sliced(1) == m_block->closingTag()) {
                closeBlock();
            } else {
                add(QStringLiteral("znacznik zamykający bez otwarcia: %1").arg(shown(text.sliced(1))));
            }
        } else if (text.startsWith("\t\t<")) {
            field(text);
        } else if (text.startsWith("\t<")) {
            openBlock(text.sliced(2, qMax<qsizetype>(0, text.size() - 3)));
        } else if (!text.isEmpty()) {
            add(QStringLiteral("wiersz poza jakimkolwiek blokiem"));
        }
    }

    void finish()
    {
        if (m_inRecord)
            unfinishedRecord();
        for (auto it = m_keyCount.cbegin(); it != m_keyCount.cend(); ++it)
            if (it->count > 1)
                m_report.findings.append({it->key, it->firstLine,
                                          QStringLiteral("ten sam uczeń zapisany %1 razy").arg(it->count)});
    }

private:
    struct KeySeen {
        QByteArray key;
        qint64 firstLine = 0;
        int count = 0;
    };

    void add(const QString& text) { m_report.findings.append({m_key, m_line, text, m_inRecord ? m_record : -1}); }
    void onceForRecord(bool& flag, const QString& text)
    {
        if (!flag)
            add(text);
        flag = true;
    }

    void startRecord(const QByteArray& key)
    {
        m_inRecord = true;
        m_key = key;
        m_record = m_report.students;
        m_block = nullptr;
        m_nextDocument = -1;
        m_badBytes = false;
        m_unknownNames.clear();
        ++m_report.students;
        KeySeen& seen = m_keyCount[key.toUpper()];
        if (seen.count++ == 0) {
            seen.key = key;
            seen.firstLine = m_line;
        }
    }

    void endRecord()
    {
        m_inRecord = false;
        m_block = nullptr;
    }

    void unfinishedRecord()
    {
        add(m_block ? QStringLiteral("rekord urwany: blok „%1” bez znacznika zamykającego").arg(blockName(*m_block))
                    : QStringLiteral("rekord bez znacznika końca „</KONIEC DANYCH SWIADECTW>”"));
        endRecord();
    }

    void openBlock(QByteArrayView tag)
    {
        if (!m_inRecord)
            add(QStringLiteral("blok poza rekordem ucznia"));
        if (m_block)
            add(QStringLiteral("blok „%1” bez znacznika zamykającego").arg(blockName(*m_block)));
        m_block = schemaOfTag(tag);
        m_memoLines.clear();
        if (!m_block)
            add(QStringLiteral("nieznany blok: %1").arg(shown(tag)));
    }

    void closeBlock()
    {
        for (auto it = m_memoLines.cbegin(); it != m_memoLines.cend(); ++it) {
            const FieldSpec* f = m_block->field(it.key());
            if (f && f->memoLines > 0 && it.value() > f->memoLines)
                add(QStringLiteral("pole %1 ma %2 wierszy, dozwolone %3")
                        .arg(QString::fromLatin1(it.key()))
                        .arg(it.value())
                        .arg(f->memoLines));
        }
        m_memoLines.clear();
        // Record order: the student block, then the documents in table order.
        m_nextDocument = -1;
        if (m_block == &studentSchema())
            m_nextDocument = 0;
        else
            for (int i = 0; i < DocumentTable::Count; ++i)
                if (m_block == &DocumentTable::schema(i))
                    m_nextDocument = i + 1;
        m_block = nullptr;
    }

    void field(QByteArrayView text)
    {
        QByteArrayView name, value;
        if (!parseFieldLine(text, name, value))
            return;
        // A tag in a value ends a block or the record for the readers; a line too long for
        // any box would only cost the drawing time and memory.
        const RecordBreak found = findRecordBreak(value);
        if (found.kind == RecordBreak::Tag)
            add(u"pole %1 zawiera %2"_qs.arg(shown(name), recordBreakText(found)));
        if (value.size() > kLongestPrintableField)
            add(u"pole %1 ma %2 znaków, a wydrukować można najwyżej %3"_qs.arg(shown(name))
                    .arg(value.size())
                    .arg(kLongestPrintableField));
        if (!m_block) {
            if (m_inRecord)
                add(QStringLiteral("pole %1 poza blokiem").arg(shown(name)));
            else
                add(QStringLiteral("pole %1 poza rekordem ucznia").arg(shown(name)));
            return;
        }
        const FieldSpec* f = m_block->field(name);
        if (!f) {
            const QByteArray n = name.toByteArray();
            if (!m_unknownNames.contains(n)) {
                m_unknownNames.insert(n);
                add(QStringLiteral("pole %1 nie należy do bloku „%2”").arg(shown(n), blockName(*m_block)));
            }
        } else if (f->kind == FieldKind::Memo) {
            ++m_memoLines[f->name];
        }
    }

    CheckReport& m_report;
    qint64 m_line = 0;
    bool m_inRecord = false;
    QByteArray m_key;
    int m_record = -1;
    const DocumentSchema* m_block = nullptr;
    int m_nextDocument = -1;
    bool m_badBytes = false;
    QSet<QByteArray> m_unknownNames;
    QHash<QByteArray, int> m_memoLines;
    QHash<QByteArray, KeySeen> m_keyCount;
};

} // namespace

CheckReport checkCertificateFile(const QString& path)
{
    CheckReport report;
    if (platform::dirExists(path)) {
        report.error = EISDIR;
        return report;
    }
    platform::LineReader in;
    if (!in.open(path)) {
        report.error = in.error();
        return report;
    }
    Checker checker(report);
    const auto& empty = emptyBlocks();
    QByteArrayView line; // no copy of each line: a file holds some 800 lines a student
    for (;;) {
        const int next = checker.nextDocument();
        if (next >= 0 && next < DocumentTable::Count && in.skipIfNext(empty[next].bytes)) {
            checker.passedEmptyBlock(empty[next].lines);
            continue;
        }
        if (!in.next(line))
            break;
        checker.line(line);
    }
    if (in.error() != 0) {
        report.error = in.error();
        return report;
    }
    checker.finish();
    report.readable = true;
    return report;
}
