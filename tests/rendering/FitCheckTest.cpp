// The fit check: texts made a millimetre too wide for their boxes and a millimetre
// narrower, on every alignment, and memos of both kinds with a line too many.
#include "RenderingFakes.h"
#include "TestEnvironment.h"

#include "printing/FitReport.h"
#include "rendering/FitCheck.h"
#include "rendering/PageRenderer.h"
#include "rendering/RecordingSurface.h"
#include "rendering/RenderOptions.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <gtest/gtest.h>

#include <cmath>

using namespace testenv;

namespace {

// One millimetre on paper under the shipped preset (200 mm across 885 units).
constexpr double kMmPerUnit = 200.0 / 885;
// 885 / 200 gives 4.425 units to the millimetre. The tests add this to a measured width, or take
// it away, to place a box's right edge.
constexpr double kOneMm = 1 / kMmPerUnit;

// Widths in the font of the records below (Arial, 12 points).
qreal widthOf(const QString& text)
{
    // The surface measures the text itself, so the boxes made from this width follow whatever font
    // the system really supplies for Arial.
    RecordingSurface s;
    s.setFace("Arial");
    s.setPointSize(12);
    return s.textWidth(text);
}

// A record line of the certificate's page 1 whose box is `width` units wide.
QString record(const QString& name, qreal width, int alignment, int top = 400)
{
    // The fields run left, top, right, bottom, font, points, alignment. The left edge stays at
    // 100, and `top` gives the bottom edge: with 400 the box runs from 300 to 400. The right edge
    // is rounded to a whole unit, so a width of 95.6 ends at 196.
    return QStringLiteral("<%1>100,%2,%3,%4,Arial,12,%5,0,0,0,0\n")
        .arg(name)
        .arg(top - 100)
        .arg(100 + std::lround(width))
        .arg(top)
        .arg(alignment);
}

// `_STR1_` in a control's name puts its record on page 1 of the certificate, `_STR2_` on page 2;
// the page numbers expected below come from that.
const QString kField = "ZMIENNA_ImieNazwisko_STR1_DATA_EDIT";

// The layout has to be on disk before the check runs, because fitProblems is given only the form's
// name. Each call replaces the layout of the call before, so one test can check several.
QList<FitProblem> checkCertificate(const QString& layout, const FakeDocument& document)
{
    writeFile(mainDataDir() + "/kalibracja/kalibracja_telmora_koniec.set", cp1250Lines(layout));
    return fitProblems("TFKoniec", document, RenderOptions{});
}

} // namespace

// Widths are kept by font and text: a font that differs in any way that changes an advance
// must not be given another font's width, measured just before.
TEST(FitCheck, WidthsAreTheFontsOwnAlsoWhenKept)
{
    struct Font {
        const char* face;
        int points;
        bool bold, italic;
    };
    // The four fonts after the first each differ from it in one thing: size, bold, italic, face.
    // The first then comes back at the end, to be asked for again after all the others were
    // measured.
    const Font fonts[] = {{"Arial", 12, false, false},           {"Arial", 14, false, false},
                          {"Arial", 12, true, false},            {"Arial", 12, false, true},
                          {"Times New Roman", 12, false, false}, {"Arial", 12, false, false}};
    // The text is the outer loop, so the same text goes through all the fonts in a row. A width
    // kept under the text alone would show at the second font.
    for (const QString& text : {u"Wąski tekst"_qs, u"WWW MMM"_qs}) {
        for (const Font& f : fonts) {
            RecordingSurface s;
            s.setFace(f.face);
            s.setPointSize(f.points);
            s.setStyle(f.bold, f.italic, true, false);
            const qreal qt = QFontMetricsF(s.font()).horizontalAdvance(text);
            // Compared exactly, with no tolerance: the surface has to return the very number Qt
            // gives for its font. The second call repeats the question when the width may already
            // be kept.
            EXPECT_EQ(s.textWidth(text), qt) << f.face << f.points << f.bold << f.italic;
            EXPECT_EQ(s.textWidth(text), qt) << "kept: " << f.face << f.points << f.bold << f.italic;
        }
    }
}

TEST(FitCheck, TextsAMillimetreTooWideAreFoundAndAMillimetreNarrowerPass)
{
    const QString plain = "Małgorzata Wiśniewska-Kowalczyk";
    const QString sixWords = "ala ma kota a kot ma psa";
    QString words = sixWords;
    words.remove(' ');
    // The text has six gaps, and justifying may squeeze each of them to half a space. Its least
    // width is therefore that of the letters without spaces plus six halves of a space.
    const qreal halfSpaces = 6 * widthOf(" ") / 2;
    struct Case {
        const char* what;
        int alignment;
        QString text;
        qreal needs; // the width the text takes in its box under the alignment's rules
    } cases[] = {
        {"left", 0, plain, widthOf(plain)},
        {"centred", 1, plain, widthOf(plain)},
        {"right", 2, plain, widthOf(plain)},
        {"an unknown code, centred", 7, plain, widthOf(plain)},
        {"justified, four spaces: left-aligned, unclipped", 3, "Anna Maria Zofia Nowak-Kowalska", widthOf("Anna Maria Zofia Nowak-Kowalska")},
        {"justified, six gaps of at least half a space", 3, sixWords, widthOf(words) + halfSpaces},
        {"left, trailing spaces do not show", 0, plain + "   ", widthOf(plain)},
        {"ampersand rule: \"&&\" prints one", 0, "Kowalski && Syn", widthOf("Kowalski & Syn")},
    };
    for (const Case& c : cases) {
        // The millimetre is taken from the box, not added to the text: +1 makes the box 4.425
        // units narrower than the text needs, -1 makes it that much wider.
        for (const double mm : {+1.0, -1.0}) {
            SCOPED_TRACE(std::string(c.what) + (mm > 0 ? ", 1 mm too wide" : ", 1 mm narrower"));
            FakeDocument document;
            document.set(kField, c.text);
            const QList<FitProblem> found =
                checkCertificate(record(kField, c.needs - mm * kOneMm, c.alignment), document);
            if (mm < 0) {
                EXPECT_TRUE(found.isEmpty()) << found.size();
                continue;
            }
            // A failed ASSERT leaves the whole test, so found[0] is not read from an empty list.
            ASSERT_EQ(found.size(), 1);
            EXPECT_EQ(found[0].kind, FitProblem::TooWide);
            EXPECT_EQ(found[0].control, kField);
            // The finding quotes the text as the document holds it, with its trailing spaces or
            // its "&&", although the width was taken without them.
            EXPECT_EQ(found[0].text, c.text);
            EXPECT_EQ(found[0].page, 1);
            // Rounding moves the edge by half a unit at most, 0.5 * 200 / 885 = 0.113 mm, which
            // the tolerance of 0.12 just covers.
            EXPECT_NEAR(found[0].missing * kMmPerUnit, 1.0, 0.12); // the box's edge is a whole unit
            EXPECT_EQ(found[0].box.x1, 100);
            EXPECT_EQ(found[0].box.y2, 400);
        }
    }
}

TEST(FitCheck, MemosWithALineMoreThanTheyPrint)
{
    // The certificate's memo is drawn whole in one box a line high: a second line is cut.
    FakeDocument certificate;
    certificate.set("ZMIENNA_Uwagi_STR2_DATA_MEMO", QStringList{"pierwsza linia", "druga linia"});
    // The box leaves the first line a millimetre to spare, so the one finding can only be about
    // the number of lines.
    QList<FitProblem> found =
        checkCertificate(record("ZMIENNA_Uwagi_STR2_DATA_MEMO", widthOf("pierwsza linia") + kOneMm, 0), certificate);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].kind, FitProblem::TooManyLines);
    EXPECT_EQ(found[0].linesCut, 1);
    EXPECT_EQ(found[0].page, 2);
    EXPECT_EQ(fitProblemText(found[0], kMmPerUnit), "Tekst nie mieści się w polu: 1 wiersz za dużo");
    // An empty last line loses nothing when it is cut, so it does not count as a line too many.
    certificate.set("ZMIENNA_Uwagi_STR2_DATA_MEMO", QStringList{"pierwsza linia", ""});
    EXPECT_TRUE(checkCertificate(record("ZMIENNA_Uwagi_STR2_DATA_MEMO", widthOf("pierwsza linia") + kOneMm, 0),
                                 certificate)
                    .isEmpty());

    // A grade-sheet memo prints a line a record: lines past the last record are never
    // printed, and each printed line is measured on its own.
    const QString memo = "ZMIENNA_Osiagniecia_DATA_MEMO";
    // "linia druga" is a millimetre too wide for the first record and fits the second with a
    // millimetre to spare; the shorter "linia" fits both.
    const QString lines = record(memo + "1", widthOf("linia druga") - kOneMm, 0, 300)
                          + record(memo + "2", widthOf("linia druga") + kOneMm, 0, 330);
    writeFile(mainDataDir() + "/kalibracja/kalibracja_telmora_arkusz_str3.set", cp1250Lines(lines));
    // In the last case "linia druga" overflows the first record, "linia" fits the second, and two
    // lines are left over. The findings come in that order, the one about lines last. In the
    // second case the lines left over are blank and are not reported.
    struct Case {
        QStringList memo;
        QList<FitProblem::Kind> kinds;
        int linesCut;
    } cases[] = {
        {{"linia", "linia"}, {}, 0},
        {{"linia", "linia", "", " "}, {}, 0},
        {{"linia druga", "linia", "trzecia", "czwarta"}, {FitProblem::TooWide, FitProblem::TooManyLines}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.memo.join('|').toStdString());
        FakeDocument sheet;
        sheet.set(memo, c.memo);
        found = fitProblems("TFArkuszStr3", sheet, RenderOptions{});
        QList<FitProblem::Kind> kinds;
        for (const FitProblem& p : found)
            kinds << p.kind;
        EXPECT_EQ(kinds, c.kinds);
        if (c.linesCut > 0) {
            EXPECT_EQ(found.last().linesCut, c.linesCut);
            // The finding carries just the lines that were cut, joined by line breaks, and the box
            // of the last record, whose bottom is at 330.
            EXPECT_EQ(found.last().text, "trzecia\nczwarta");
            EXPECT_EQ(found.last().box.y2, 330);
        }
    }
}

TEST(FitCheck, AFontTheSystemLacksIsNamedWithItsSubstitute)
{
    FakeDocument document;
    document.set(kField, "Jan");
    // Both boxes are 500 units wide, ample for "Jan" and "IV", so that no width finding mixes with
    // the one about the font.
    const QString layout = "<" + kField + ">100,300,600,400,Brak Takiej Czcionki,12,0,0,0,0,0\n"
                           "<ZMIENNA_Klasa_STR1_DATA_EDIT>100,300,600,500,Times New Roman,12,0,0,0,0,0\n";
    document.set("ZMIENNA_Klasa_STR1_DATA_EDIT", "IV");
    const QList<FitProblem> found = checkCertificate(layout, document);
    ASSERT_EQ(found.size(), 1); // Times New Roman is drawn by its twin of the same widths
    EXPECT_EQ(found[0].kind, FitProblem::FontMissing);
    EXPECT_EQ(found[0].font, "Brak Takiej Czcionki");
    // Which font steps in depends on the system, so the test asks only that one is named.
    EXPECT_FALSE(found[0].substitute.isEmpty());
    EXPECT_TRUE(fitProblemText(found[0], kMmPerUnit).startsWith("Czcionki \"Brak Takiej Czcionki\" nie ma w systemie"));
}

TEST(FitCheck, CaptionsEmptyFieldsAndWordPartsAreNoFindings)
{
    FakeDocument document;
    document.set("STALY_Napis_STR1_DATA_LABEL", "napis znacznie szerszy od swojego pola");
    document.set(kField, "");
    // The boxes are about 4.5 mm and 1.1 mm wide. The caption overflows its own and still gives no
    // finding, as captions are not checked; the empty field has nothing to measure.
    const QString layout = record("STALY_Napis_STR1_DATA_LABEL", 20, 0) + record(kField, 5, 0, 500);
    EXPECT_TRUE(checkCertificate(layout, document).isEmpty());
}

TEST(FitCheck, MillimetresAndLinesAsTheProgramWritesThem)
{
    // Tenths are rounded up, so that the text does not promise less than is missing: 4.21 becomes
    // 4,3. A value already on a tenth stays as it is.
    struct Case {
        double mm;
        const char* text;
    } cases[] = {{4.2, "4,2 mm"}, {4.21, "4,3 mm"}, {0.01, "0,1 mm"}, {12.0, "12,0 mm"}};
    for (const Case& c : cases)
        EXPECT_EQ(millimetresText(c.mm), QString::fromUtf8(c.text)) << c.mm;
    FitProblem p;
    p.kind = FitProblem::TooWide;
    // Turned into units here and back into millimetres by the text, 4.2 may return a hair off; it
    // still has to read 4,2 and not 4,3.
    p.missing = 4.2 / kMmPerUnit;
    EXPECT_EQ(fitProblemText(p, kMmPerUnit), "Tekst nie mieści się w polu: brakuje 4,2 mm");
    p.kind = FitProblem::TooManyLines;
    // Polish has one plural for 2 to 4 and for 22 to 24, another for 5 and up. 12 ends in 2 but
    // takes the second form, so the last digit alone does not decide.
    for (auto [n, text] : {std::pair{2, "2 wiersze"}, {5, "5 wierszy"}, {12, "12 wierszy"}, {22, "22 wiersze"}}) {
        p.linesCut = n;
        EXPECT_EQ(fitProblemText(p, kMmPerUnit), "Tekst nie mieści się w polu: " + QString::fromUtf8(text) + " za dużo");
    }
    // The page number picks its own pair of edges: page 1 spans 187 - 10 = 177 mm, page 2 spans
    // 205 - 5 = 200 mm, each over 885 units.
    EXPECT_NEAR(paperMmPerUnit({10, 187, 0, 297, 5, 205, 0, 297}, 1), 177.0 / 885, 1e-12);
    EXPECT_NEAR(paperMmPerUnit({10, 187, 0, 297, 5, 205, 0, 297}, 2), 200.0 / 885, 1e-12);
}

TEST(FitCheck, ThePreviewOutlinesWhatIsCutAndPaperNever)
{
    FakeDocument document;
    document.set(kField, "Małgorzata Wiśniewska");
    writeFile(mainDataDir() + "/kalibracja/kalibracja_telmora_koniec.set",
              cp1250Lines(record(kField, widthOf("Małgorzata Wiśniewska") - kOneMm, 0)));
    // Pages and preview are new in every call, so outlines of an earlier drawing are not counted.
    // Frames of the layout are recorded as outlines too, hence the filter by colour.
    auto redOutlines = [&](bool outline, bool paper) {
        RenderOptions options;
        options.OutlineCutTexts = outline;
        options.PrintingMode = paper;
        RecordingPages pages;
        FakePreview preview;
        vFunRysujSwiadectwo("TFKoniec", document, options, pages, &preview);
        QList<Box> boxes;
        for (const DrawOp& op : opsOf(pages.recorded(1), DrawOp::Outline))
            if (op.color == Qt::red)
                boxes << op.box;
        return boxes;
    };
    const QList<Box> shown = redOutlines(true, false);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].x1, 100);
    EXPECT_EQ(shown[0].y2, 400);
    // Printing mode wins over the outline option: with both set, paper stays free of red.
    EXPECT_TRUE(redOutlines(true, true).isEmpty());
    EXPECT_TRUE(redOutlines(false, false).isEmpty());
}
