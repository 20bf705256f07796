/*
 * Defines the register's columns once and uses them to turn lines into table cells, a CSV file and
 * a PDF listing. A column carries a title, a function that makes its text and a share of the PDF
 * width, so a new column reaches the three outputs together. Both writers work through a
 * replacement file and commit it as the last step, once the content has been written without
 * error.
 */
#include "register/RegisterTable.h"

#include "platform/ReplaceFile.h"
#include "platform/ReplaceFileDevice.h"

#include <QFont>
#include <QPen>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace {

const QString kTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// A damaged line holds default values, among them the result Sent and 0 pages, so cells built from
// such fields have to ask this first or they would show a print that was never read.
bool isDamaged(const RegisterLine& l) { return l.kind == RegisterLine::Kind::Damaged; }

QString notes(const RegisterLine& l)
{
    if (isDamaged(l))
        return l.damage + QStringLiteral(": ") + l.raw;
    QStringList parts;
    if (!l.reason.isEmpty())
        parts << l.reason;
    if (l.reprintOf > 0)
        parts << QStringLiteral("druk ponowny za Lp. %1").arg(l.reprintOf);
    if (l.reprintedOn > 0)
        parts << QStringLiteral("wydrukowano ponownie: Lp. %1").arg(l.reprintedOn);
    return parts.join(QStringLiteral("; "));
}

QString spoiled(const RegisterLine& l)
{
    if (l.spoiledBy == 0)
        return {};
    return QStringLiteral("zepsuty (%1): %2").arg(l.spoiledTime.toString(kTime), l.spoiledReason);
}

QString target(const RegisterLine& l)
{
    if (isDamaged(l))
        return {};
    return l.toPdf ? QStringLiteral("Plik PDF: ") + l.target : l.target;
}

QString csvField(const QString& text)
{
    // Text is quoted when it holds the separator, a quote or a line break, and quotes inside are
    // doubled: A "B"; C becomes "A ""B""; C".
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

// The order here is the order in the table, the CSV and the PDF. The number closing an entry is a
// share of the width, not a percentage: the shares add up to 124, so a new column narrows the
// others.
const QList<RegisterColumn>& registerColumns()
{
    static const QList<RegisterColumn> columns{
        {QStringLiteral("Lp."), [](const RegisterLine& l) { return QString::number(l.number); }, 4},
        {QStringLiteral("Data i godzina"),
         [](const RegisterLine& l) { return isDamaged(l) ? QString() : l.time.toString(kTime); }, 13},
        {QStringLiteral("Uczeń"), [](const RegisterLine& l) { return l.student; }, 12},
        {QStringLiteral("Dokument"), [](const RegisterLine& l) { return l.document; }, 17},
        {QStringLiteral("Numer druku"), [](const RegisterLine& l) { return l.blank; }, 9},
        {QStringLiteral("Strony"),
         [](const RegisterLine& l) { return isDamaged(l) ? QString() : QString::number(l.pages); }, 4},
        {QStringLiteral("Wynik"),
         [](const RegisterLine& l) { return isDamaged(l) ? QStringLiteral("uszkodzony wiersz") : resultText(l.result); },
         7},
        {QStringLiteral("Zepsuty"), spoiled, 12},
        {QStringLiteral("Uwagi"), notes, 12},
        {QStringLiteral("Drukarka / plik PDF"), target, 14},
        {QStringLiteral("Ustawienia wydruku"), [](const RegisterLine& l) { return l.preset; }, 8},
        {QStringLiteral("Plik świadectw"), [](const RegisterLine& l) { return l.certificateFile; }, 12},
    };
    return columns;
}

// column is not checked here, so it has to lie between 0 and the column count less one.
QString registerCell(const RegisterLine& line, int column) { return registerColumns()[column].text(line); }

bool writeRegisterCsv(const QString& path, const QList<const RegisterLine*>& lines, int* error)
{
    platform::ReplaceFile out(path);
    auto row = [&](const QStringList& fields) {
        QStringList quoted;
        for (const QString& f : fields)
            quoted << csvField(f);
        return out.writeLine(quoted.join(QLatin1Char(';')).toUtf8());
    };
    // The three bytes are the UTF-8 byte order mark, by which spreadsheet programs tell the
    // encoding. From here ok guards the writes: after a first failure nothing more is written and
    // commit is not reached.
    bool ok = out.open() && out.write(QByteArray("\xEF\xBB\xBF"));
    QStringList header;
    for (const RegisterColumn& c : registerColumns())
        header << c.title;
    ok = ok && row(header);
    for (const RegisterLine* line : lines) {
        if (!ok)
            break;
        QStringList fields;
        for (const RegisterColumn& c : registerColumns())
            fields << c.text(*line);
        ok = row(fields);
    }
    ok = ok && out.commit();
    if (!ok && error)
        *error = out.error();
    return ok;
}

bool writeRegisterPdf(const QString& path, const QString& title, const QList<const RegisterLine*>& lines,
                      QString* failure)
{
    platform::ReplaceFileDevice file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (failure)
            *failure = file.errorString();
        return false;
    }
    QPdfWriter writer(&file);
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("Zelvor - Szkoła Telmora"));
    writer.setTitle(title);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                     QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer)) {
        file.discard();
        if (failure)
            *failure = QStringLiteral("Nie można rozpocząć zapisu pliku PDF.");
        return false;
    }
    const QRectF page = writer.pageLayout().paintRectPixels(writer.resolution());
    const QList<RegisterColumn>& columns = registerColumns();
    int parts = 0;
    for (const RegisterColumn& c : columns)
        parts += c.pdfWidth;
    QList<double> widths;
    // With 277 mm between the margins, the time column's 13 of 124 parts come to about 29 mm.
    for (const RegisterColumn& c : columns)
        widths << page.width() * c.pdfWidth / parts;
    QFont font(QStringLiteral("Arial"));
    // Points become device pixels: 7 * 300 / 72 is 29.2, rounded to 29.
    font.setPixelSize(qRound(7.0 * writer.resolution() / 72.0));
    QFont bold = font;
    bold.setBold(true);
    QFont heading = font;
    heading.setPixelSize(qRound(11.0 * writer.resolution() / 72.0));
    heading.setBold(true);
    const double pad = writer.resolution() / 72.0 * 1.5;
    int pageNumber = 1;

    // A row as tall as its tallest cell (text wrapped within its column).
    auto rowHeight = [&](const QStringList& cells, const QFont& f) {
        QFontMetricsF metrics(f, &writer);
        // Starting from one line's height keeps a row of empty cells visible. The box measured
        // below has the width and wrapping flags that drawRow uses; if the two differ, text is cut
        // off or rows come out too tall. Its 1e6 height leaves the text room to grow.
        double h = metrics.height();
        for (int c = 0; c < cells.size(); ++c)
            h = std::max(h, metrics
                                .boundingRect(QRectF(0, 0, widths[c] - 2 * pad, 1e6),
                                              Qt::TextWrapAnywhere | Qt::AlignLeft | Qt::AlignTop, cells[c])
                                .height());
        return h + 2 * pad;
    };
    auto drawRow = [&](double y, const QStringList& cells, const QFont& f, double h) {
        painter.setFont(f);
        double x = 0; // the painter's origin is the paint rectangle's corner
        for (int c = 0; c < cells.size(); ++c) {
            const QRectF cell(x, y, widths[c], h);
            painter.drawRect(cell);
            painter.drawText(cell.adjusted(pad, pad, -pad, -pad), Qt::TextWrapAnywhere | Qt::AlignLeft | Qt::AlignTop,
                             cells[c]);
            x += widths[c];
        }
    };
    QStringList header;
    for (const RegisterColumn& c : columns)
        header << c.title;
    const double headerHeight = rowHeight(header, bold);
    // Draws the title, page number and column headings, and returns the y at which the first row
    // goes. pageNumber has to be raised before the call.
    auto startPage = [&]() -> double {
        painter.setFont(heading);
        const double titleHeight = QFontMetricsF(heading, &writer).height() * 1.5;
        painter.drawText(QRectF(0, 0, page.width(), titleHeight), Qt::AlignLeft | Qt::AlignTop, title);
        painter.setFont(font);
        painter.drawText(QRectF(0, 0, page.width(), titleHeight), Qt::AlignRight | Qt::AlignTop,
                         QStringLiteral("Strona %1").arg(pageNumber));
        drawRow(titleHeight, header, bold, headerHeight);
        return titleHeight + headerHeight;
    };
    // A pen 0.1 mm wide, as an inch has 254 tenths of a millimetre.
    painter.setPen(QPen(Qt::black, writer.resolution() / 254.0));
    double y = startPage();
    bool ok = true;
    for (const RegisterLine* line : lines) {
        QStringList cells;
        for (const RegisterColumn& c : columns)
            cells << c.text(*line);
        const double h = rowHeight(cells, font);
        // Rows are not split: one that would pass the bottom edge goes whole to the next page,
        // below a new heading.
        if (y + h > page.height()) {
            if (!writer.newPage()) {
                ok = false;
                break;
            }
            ++pageNumber;
            y = startPage();
        }
        drawRow(y, cells, font, h);
        y += h;
    }
    // end() stands first so that it runs even after a failed page. It finishes the PDF content, so
    // the commit has to wait for it.
    ok = painter.end() && ok;
    if (!ok || !file.commit()) {
        file.discard();
        if (failure)
            *failure = file.errorString();
        return false;
    }
    return true;
}
