// Where texts land on paper: every page composed for printing, replayed into a PDF as the
// print job does, read back with pdftotext, and each word compared with where the fonts'
// own metrics put it (PrintedPositions.h). Within 0.1 mm, or the page misses its blank.
#include "PrintedPositions.h"
#include "RenderingFakes.h"
#include "TestEnvironment.h"

#include "editors/Document.h"
#include "editors/DocumentSchema.h"
#include "formatting/FormattingRecord.h"
#include "platform/TextCodec.h"
#include "rendering/PageRenderer.h"
#include "rendering/RenderOptions.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

using namespace testenv;

namespace {

// Composes pages in printing mode, writes them to a PDF and holds each word read back against a
// position worked out apart from the drawing. Both tests end in check(), which reports failures
// itself, so its Summary serves the totals and the word count. The first test takes its
// expectations from recorded text calls and so compares the PDF with what was drawn; the second
// builds a layout and takes them from its records, which brings the composition itself under test.
// Writing and reading back must use the same dpi and target rectangle, or the offsets mean
// nothing.
constexpr double kToleranceMm = 0.1;
// A margin preset's rectangle on A4 (left 10, top 5, right 200, bottom 290 mm) at 1200 dpi:
// x and y scaled differently, as they usually are.
constexpr int kDpi = 1200;
// At 1200 dpi the edges come to 472 and 9448 across, 236 and 13700 down: a rectangle of 8976 by
// 13464 units.
QRectF presetTarget()
{
    // Rounds down to whole device units: 10 mm is 472.44 units and becomes 472.
    auto units = [](double mm) { return std::floor(mm / 25.4 * kDpi); };
    return QRectF(QPointF(units(10), units(5)), QPointF(units(200), units(290)));
}

bool havePoppler() { return !QStandardPaths::findExecutable("pdftotext").isEmpty(); }

// The composition's texts as the primitives handed them to the page, with the box and
// font of their records: the words they must show, worked out independently.
QList<printed::ExpectedWord> expectedOf(const RecordingPages& pages, int pageCount)
{
    QList<printed::ExpectedWord> out;
    for (int page = 1; page <= pageCount; ++page) {
        // Empty texts are passed over because they leave no word to look for in the PDF.
        for (const DrawOp& op : pages.recorded(page).ops()) {
            if (op.kind != DrawOp::Text || op.text.isEmpty())
                continue;
            if (op.flags & Qt::AlignVCenter) { // the stamp place's "m.p.": a single line centred both ways
                const std::optional<printed::FaceMetrics> m = printed::FaceMetrics::of(op.font);
                const QString line = op.text;
                const double w = m->width(line);
                // Integer division keeps the top on a whole unit: a box from 100 to 141 with a
                // cell of 20 gives 100 + 21 / 2 = 110. The baseline is then that top plus the
                // ascent.
                const int top = op.box.y1 + (op.box.y2 - op.box.y1 - m->cell()) / 2;
                // Across, the fraction is kept: a text 33 wide in a box from 100 to 200 starts at
                // 133.5.
                out.append({page, line, op.box.x1 + (double(op.box.x2) - op.box.x1 - w) / 2,
                            double(top + m->ascent()), m->ascentShare(), "m.p.", w});
                continue;
            }
            // The alignment codes are those of the layout records: 0 left, 1 centred, 2 right.
            // Code 3, justified, does not arise from these flags.
            const int align = (op.flags & Qt::AlignRight) ? 2 : (op.flags & Qt::AlignHCenter) ? 1 : 0;
            // Only the bottom edge of the box is passed for the height. The first 40 characters of
            // the text serve as its label in failure messages.
            out += printed::expectedWords(page, op.box.x1, op.box.x2, op.box.y2, op.font, op.pointSize, align, op.text,
                                          op.text.left(40));
        }
    }
    return out;
}

// The largest offsets are absolute values in millimetres, taken over the words that were found; a
// missing word adds to words and missing alone.
struct Summary {
    int words = 0, missing = 0, outside = 0;
    double maxDx = 0, maxDy = 0;
};

Summary check(const QList<printed::ExpectedWord>& expected, const QString& pdf, const QString& what)
{
    Summary s;
    const QList<printed::Landing> landings = printed::land(expected, printed::printedWords(pdf), kDpi, presetTarget());
    for (const printed::Landing& l : landings) {
        ++s.words;
        // A missing word has no offset to measure, so it is reported and left out of the maxima.
        // These reports have no upper limit, unlike those for misplaced words.
        if (!l.found) {
            ++s.missing;
            ADD_FAILURE() << qPrintable(what) << ": \"" << qPrintable(l.expected.text) << "\" of \""
                          << qPrintable(l.expected.what) << "\" is not in the PDF";
            continue;
        }
        // With the variable set, every word found is written out tab-separated, including those
        // within tolerance.
        if (!qEnvironmentVariableIsEmpty("TELMORA_POSITIONS_DUMP"))
            std::cerr << "LANDING\t" << qPrintable(what) << "\t" << qPrintable(l.expected.what) << "\t"
                      << qPrintable(l.expected.text) << "\t" << l.dx << "\t" << l.dy << "\n";
        s.maxDx = std::max(s.maxDx, std::abs(l.dx));
        s.maxDy = std::max(s.maxDy, std::abs(l.dy));
        // One axis is enough to fail: 0.12 mm across and 0 down counts as outside.
        if (std::abs(l.dx) > kToleranceMm || std::abs(l.dy) > kToleranceMm) {
            // The counter goes on past ten while the messages stop, so one shifted layout does not
            // flood the log and the total stays right.
            if (++s.outside <= 10)
                ADD_FAILURE() << qPrintable(what) << " page " << l.expected.page << ": \""
                              << qPrintable(l.expected.text) << "\" of \"" << qPrintable(l.expected.what)
                              << "\" lands " << l.dx << " mm right and " << l.dy << " mm low";
        }
    }
    return s;
}

// A field's base name, cut until it fits the narrowest box it prints in.
QString filler(const QString& name, const QString& suffix, int width, const QFont& font)
{
    QString text = name;
    text.remove("ZMIENNA_");
    for (const char* part : {"_DATA_EDIT", "_DATA_COMBOBOX", "_DATA_MEMO", "_STR1", "_STR2"})
        text.remove(QLatin1String(part));
    // The suffix goes on before the cutting, so in a narrow box it is the first part to be lost.
    text += suffix;
    const std::optional<printed::FaceMetrics> m = printed::FaceMetrics::of(font);
    // Cutting stops at one character even if that is still too wide, so the field does not end up
    // empty. Without metrics for the font the text stays uncut.
    while (m && text.size() > 1 && m->width(text) > width)
        text.chop(1);
    return text;
}

// The document number selects the schema, and with it the form name; noDots is handed on as
// PrintNoDots.
struct LayoutCase {
    const char* file;
    int document;
    bool noDots;
};

const LayoutCase kLayouts[] = {
    {"kalibracja_telmora_koniec.set", DocumentTable::Koniec, false},
    {"kalibracja_telmora_koniec_bk.set", DocumentTable::Koniec, true},
    {"kalibracja_telmora_arkusz_str1.set", DocumentTable::ArkuszStr1, false},
    {"kalibracja_telmora_arkusz_str1b.set", DocumentTable::ArkuszStr1b, false},
    {"kalibracja_telmora_arkusz_str2.set", DocumentTable::ArkuszStr2, false},
    {"kalibracja_telmora_arkusz_str2b.set", DocumentTable::ArkuszStr2b, false},
    {"kalibracja_telmora_arkusz_str3.set", DocumentTable::ArkuszStr3, false},
    {"kalibracja_telmora_arkusz_str3b.set", DocumentTable::ArkuszStr3b, false},
    {"kalibracja_telmora_arkusz_str4.set", DocumentTable::ArkuszStr4, false},
    {"kalibracja_telmora_arkusz_str5.set", DocumentTable::ArkuszStr5, false},
    {"kalibracja_telmora_arkusz_str6.set", DocumentTable::ArkuszStr6, false},
    {"kalibracja_telmora_arkusz_str6b.set", DocumentTable::ArkuszStr6b, false},
};

// Every variable field filled, each memo line by line, so that every text record prints.
void fill(Document& document, const QString& layoutPath)
{
    QHash<QString, QPair<int, QFont>> boxes; // narrowest box of each record name
    TRekordKalibracji r;
    QFile file(layoutPath);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(layoutPath);
    for (QByteArray line : file.readAll().split('\n')) {
        line = line.trimmed();
        // A record carries its name in angle brackets, so a line without '>' holds none.
        if (!line.contains('>'))
            continue;
        vFunParsujRekordKalibracji(line, r);
        QFont font(platform::fromCp1250(r.NazwaCzcionki));
        // The font is built as the expectations build theirs, in pixels and with the record's
        // weight, because the width measured in filler() depends on both.
        font.setPixelSize(fontPixels(r.RozmiarCzcionki));
        font.setBold(r.Pogrubienie != 0);
        const QString name = platform::fromCp1250(r.Nazwa);
        // One name can stand in several records. Of widths 300, 180 and 240 the 180 is kept,
        // together with the font of that record, so the text is cut for the tightest place.
        if (!boxes.contains(name) || boxes[name].first > r.X2 - r.X1)
            boxes.insert(name, {r.X2 - r.X1, font});
    }
    for (const FieldSpec& field : document.schema().fields) {
        const QString name = QString::fromLatin1(field.name);
        if (field.kind == FieldKind::Memo) {
            QList<QByteArray> lines;
            // A memo whose schema gives no line count gets two lines.
            for (int i = 1; i <= (field.memoLines > 0 ? field.memoLines : 2); ++i) {
                auto box = boxes.value(name + QString::number(i), boxes.value(name, {200, QFont()}));
                lines.append(platform::toCp1250(filler(name, QString(" l.%1").arg(i), box.first, box.second)));
            }
            document.setLines(field.name, lines);
        } else {
            const auto box = boxes.value(name, {200, QFont()});
            document.setText(field.name, platform::toCp1250(filler(name, QString(), box.first, box.second)));
        }
    }
}

} // namespace

TEST(PrintedPositions, EveryTextOfEveryShippedLayoutLandsWhereItsRecordPutsIt)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils missing";
    // Must come before fill(), which reads the layouts from the data folder.
    provisionDataFolder();
    Summary all;
    int texts = 0;
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.file);
        const DocumentSchema& schema = DocumentTable::schema(c.document);
        Document document(schema);
        fill(document, mainDataDir() + "/kalibracja/" + c.file);
        const QString form = QString::fromLatin1(schema.formName);
        const int pageCount = c.document == DocumentTable::Koniec ? 2 : 1;

        RenderOptions options;
        options.PrintingMode = true;
        options.PrintNoDots = c.noDots;
        options.WykreskujPuste = true;
        RecordingPages calls;
        // The same form, document and options are composed twice: once into a recorder for the
        // expectations, once into pages for the PDF. If the inputs differed, the expected words
        // would belong to other pages.
        vFunRysujSwiadectwo(form, document, options, calls);
        const DocumentPages composed = composePages(form, document, options);
        EXPECT_TRUE(messages().shown().isEmpty());
        for (int page = 1; page <= pageCount; ++page)
            texts += opsOf(calls.recorded(page), DrawOp::Text).size();

        const QString pdf = root() + "/" + QString::fromLatin1(c.file) + ".pdf";
        printed::writePdf(pdf, composed, pageCount, kDpi, presetTarget());
        // QFile::copy does not overwrite, so a PDF kept from an earlier run stays as it was.
        if (!qEnvironmentVariableIsEmpty("TELMORA_KEEP_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("TELMORA_KEEP_PDF") + "/" + QString::fromLatin1(c.file) + ".pdf");
        const Summary s = check(expectedOf(calls, pageCount), pdf, QString::fromLatin1(c.file));
        all.words += s.words;
        all.missing += s.missing;
        all.outside += s.outside;
        all.maxDx = std::max(all.maxDx, s.maxDx);
        all.maxDy = std::max(all.maxDy, s.maxDy);
    }
    std::cout << texts << " texts, " << all.words << " words: " << all.outside << " beyond " << kToleranceMm
              << " mm, " << all.missing << " missing; largest error " << all.maxDx << " mm across, " << all.maxDy
              << " mm down\n";
    // Guards against an empty success: with few or no texts drawn, check() would have nothing to
    // fail on.
    EXPECT_GT(texts, 2000);
}

TEST(PrintedPositions, EverySizeAndAlignmentLandsWhereTheMetricsPutIt)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils missing";
    // Per size, one text per face, alignment and weight: justified ones of seven words
    // and of five (drawn left-aligned), left, centred and right-aligned ones.
    const QString sentence = "Zażółć gęślą jaźń, Wąwóz Ślęży i Łódź";
    Summary all;
    for (int points : {7, 8, 10, 11, 12, 20}) {
        QString layout;
        FakeDocument document;
        int n = 0;
        for (const char* face : {"Times New Roman", "Arial"}) {
            for (int align : {0, 1, 2, 3}) {
                for (int bold : {0, 1}) {
                    const QString name = QString("ZMIENNA_T%1_DATA_EDIT").arg(n++);
                    // n has already been raised by the name above, so at 7 points the first text
                    // has its bottom at 60 + 1 * 22 = 82 and each next one lies 22 lower.
                    const int y2 = 60 + n * (points * 2 + 8);
                    // The edges shift from text to text, left through 65, 70, 60 and right through
                    // 817, 814, 811, 820, so the texts do not all share one pair of edges.
                    const int x1 = 60 + (n % 3) * 5, x2 = 820 - (n % 4) * 3;
                    layout += QString("<%1>%2,0,%3,%4,%5,%6,%7,%8,0,0,0\n")
                                  .arg(name)
                                  .arg(x1)
                                  .arg(x2)
                                  .arg(y2)
                                  .arg(face)
                                  .arg(points)
                                  .arg(align)
                                  .arg(bold);
                    document.set(name, align == 3 && bold ? "Ala ma kota i psa" : sentence);
                }
            }
        }
        // Replaces the layout in the data folder under the name that belongs to the form composed
        // below, so the page is made of the generated records.
        writeFile(mainDataDir() + "/kalibracja/kalibracja_telmora_arkusz_str2.set", cp1250Lines(layout));
        RenderOptions options;
        options.PrintingMode = true;
        const DocumentPages composed = composePages("TFArkuszStr2", document, options);

        // Expected words from the records themselves.
        QList<printed::ExpectedWord> expected;
        TRekordKalibracji r;
        for (const QString& line : layout.split('\n', Qt::SkipEmptyParts)) {
            vFunParsujRekordKalibracji(platform::toCp1250(line), r);
            QFont font(platform::fromCp1250(r.NazwaCzcionki));
            font.setPixelSize(fontPixels(r.RozmiarCzcionki));
            font.setBold(r.Pogrubienie != 0);
            // Comma sections 4 to 6 of the record are face, size and alignment, so a failure names
            // them, as in "Times New Roman,7,0". The weight is not in the label.
            expected += printed::expectedWords(1, r.X1, r.X2, r.Y2, font, r.RozmiarCzcionki, r.Wyrownanie,
                                               document.controlText(platform::fromCp1250(r.Nazwa)),
                                               platform::fromCp1250(r.Nazwa) + " " + line.section(',', 4, 6));
        }
        const QString pdf = root() + QString("/sizes%1.pdf").arg(points);
        printed::writePdf(pdf, composed, 1, kDpi, presetTarget());
        if (!qEnvironmentVariableIsEmpty("TELMORA_KEEP_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("TELMORA_KEEP_PDF") + QString("/sizes%1.pdf").arg(points));
        const Summary s = check(expected, pdf, QString("%1 pt").arg(points));
        // Twelve left, centred and right-aligned texts of seven words, two justified ones of seven
        // and two of five make 108. Missing words count here too, so this checks the splitting
        // into words, not the printing.
        EXPECT_EQ(s.words, 12 * 7 + 2 * 7 + 2 * 5);
        all.words += s.words;
        all.outside += s.outside;
        all.maxDx = std::max(all.maxDx, s.maxDx);
        all.maxDy = std::max(all.maxDy, s.maxDy);
    }
    std::cout << all.words << " words: " << all.outside << " beyond " << kToleranceMm << " mm; largest error "
              << all.maxDx << " mm across, " << all.maxDy << " mm down\n";
}
