/*
 * Turns the bytes of a saved list into records of cells, guessing the encoding and separator that
 * such a file does not state. UTF-16 input has to pass through utf16AsUtf8 first, since
 * detectFormat chooses only between UTF-8 and Windows-1250. The format found then supplies the
 * arguments for decode and parse. detectSeparator runs parse itself on the start of the text, so
 * the guess follows the same quoting rules as the real reading. No state is kept between calls.
 */
#include "records/CsvReader.h"

#include "platform/TextCodec.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace csv {

Format detectFormat(const QByteArray& bytes)
{
    Format f;
    f.bom = bytes.startsWith("\xEF\xBB\xBF");
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    // A BOM settles the encoding even when later bytes do not decode; without one, a single
    // decoding error means Windows-1250.
    f.encoding = f.bom || !utf8.hasError() ? Encoding::Utf8 : Encoding::Cp1250;
    f.separator = detectSeparator(f.encoding == Encoding::Utf8 ? text : decode(bytes, Encoding::Cp1250));
    return f;
}

QString decode(const QByteArray& bytes, Encoding encoding)
{
    if (encoding == Encoding::Cp1250)
        return platform::fromCp1250(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QByteArray utf16AsUtf8(const QByteArray& bytes)
{
    std::optional<QStringConverter::Encoding> utf16;
    qsizetype skip = 0;
    if (bytes.startsWith("\xFF\xFE")) {
        utf16 = QStringConverter::Utf16LE;
        skip = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        utf16 = QStringConverter::Utf16BE;
        skip = 2;
    } else if (bytes.size() >= 4 && bytes.size() % 2 == 0) {
        // Without a mark: a list's text is mostly ASCII, whose UTF-16 has a NUL in every
        // other byte, the odd ones (little-endian) or the even ones (big-endian).
        const qsizetype head = std::min<qsizetype>(bytes.size(), 4096);
        qsizetype evenNul = 0, oddNul = 0;
        for (qsizetype i = 0; i < head; ++i)
            (i % 2 ? oddNul : evenNul) += bytes[i] == '\0';
        // Polish letters have a high byte of their own: half of the characters is enough.
        if (oddNul * 2 >= head / 2 && evenNul * 10 < oddNul)
            utf16 = QStringConverter::Utf16LE;
        else if (evenNul * 2 >= head / 2 && oddNul * 10 < evenNul)
            utf16 = QStringConverter::Utf16BE;
    }
    if (!utf16)
        return bytes;
    QStringDecoder decoder(*utf16, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(bytes).sliced(skip));
    // The BOM makes detectFormat settle on UTF-8 without weighing the content.
    return "\xEF\xBB\xBF" + text.toUtf8();
}

QChar detectSeparator(const QString& text)
{
    // The candidate whose first records most often have the same number of cells, more
    // than one; a semicolon (what Polish spreadsheets write) wins a tie.
    static const QChar candidates[] = {u';', u'\t', u','};
    QString head = text.left(64 * 1024);
    QChar best = u';';
    int bestScore = 0;
    for (QChar sep : candidates) {
        QList<Record> records = parse(head, sep);
        // The cut at 64K characters may split the last record; looking at no more than 30 limits
        // the work and usually leaves that piece out.
        if (records.size() > 30)
            records.resize(30);
        QHash<int, int> counts;
        for (const Record& r : records)
            if (r.cells.size() > 1)
                ++counts[r.cells.size()];
        // The score is the size of the largest group of records with equal width. Ten records,
        // nine of 4 cells and one of 2, score 9; the width itself does not count.
        int score = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            score = std::max(score, it.value());
        // Strictly greater, so the earlier candidate keeps a tie, and text that no candidate
        // splits gets the semicolon.
        if (score > bestScore) {
            bestScore = score;
            best = sep;
        }
    }
    return best;
}

QList<Record> parse(const QString& text, QChar separator)
{
    TooWide unused;
    // A negative limit switches the width check off, so tooWide stays empty.
    return parse(text, separator, -1, unused);
}

QList<Record> parse(const QString& text, QChar separator, qsizetype maxCells, TooWide& tooWide)
{
    tooWide = TooWide();
    QList<Record> records;
    Record current;
    QString cell;
    int line = 1;
    current.line = 1;
    bool inQuotes = false;
    int quoteLine = 0; // where the open quote opened
    bool cellStarted = false; // something of the record has been read
    qsizetype uncounted = 0;  // cells past maxCells, counted and dropped
    bool stop = false;
    const qsizetype n = text.size();
    auto endCell = [&] {
        // With maxCells 3, a record of five cells keeps three and counts two, and endRecord
        // reports 5.
        if (maxCells >= 0 && current.cells.size() >= maxCells)
            ++uncounted;
        else
            current.cells << cell;
        cell.clear();
    };
    auto endRecord = [&] {
        endCell();
        if (uncounted > 0) {
            tooWide.line = current.line;
            tooWide.cells = current.cells.size() + uncounted;
            // The record is neither added nor cleared here, so the stop flag must also hold back
            // the final flush after the loop.
            stop = true;
            return;
        }
        records << current;
        current = Record();
        cellStarted = false;
    };
    for (qsizetype i = 0; i < n && !stop; ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == u'"') {
                // A doubled quote stands for one and both characters are consumed: "b""c" in
                // quotes gives b"c. A lone quote ends only the quoted part; text up to the next
                // separator still joins the cell.
                if (i + 1 < n && text[i + 1] == u'"') {
                    cell += u'"';
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                // CR LF inside quotes is kept whole in the cell but counted once, at the LF.
                if (c == u'\n' || (c == u'\r' && !(i + 1 < n && text[i + 1] == u'\n')))
                    ++line;
                cell += c;
            }
            continue;
        }
        // A quote opens a quoted part only while the cell is empty; later in a cell, as in 5"
        // pipe, it is an ordinary character.
        if (c == u'"' && cell.isEmpty()) {
            inQuotes = true;
            quoteLine = line;
            cellStarted = true;
        } else if (c == separator) {
            endCell();
            cellStarted = true;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            ++line;
            // Blank lines give no record, yet a line holding only "" gives one with a single empty
            // cell, because cellStarted was set by the quote.
            if (cellStarted || !cell.isEmpty() || !current.cells.isEmpty())
                endRecord();
            current.line = line;
        } else {
            cell += c;
            cellStarted = true;
        }
    }
    // The last record may lack a line break. An unclosed quote shows only here, as its cell has
    // run to the end of the text.
    if (!stop && (cellStarted || !cell.isEmpty() || !current.cells.isEmpty())) {
        if (inQuotes)
            current.unclosedQuoteLine = quoteLine;
        endRecord();
    }
    return records;
}

} // namespace csv
