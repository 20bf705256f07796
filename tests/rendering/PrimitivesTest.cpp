#include "RenderingFakes.h"
#include "TestEnvironment.h"
#include "platform/Metafile.h"

#include "formatting/FormattingRecord.h"
#include "rendering/Pictures.h"
#include "rendering/Primitives.h"
#include "records/RecordFormat.h"
#include "rendering/RenderOptions.h"

#include <QDir>
#include <QFontMetrics>
#include <QPainter>
#include <gtest/gtest.h>

using namespace testenv;

namespace {

struct Fixture : ::testing::Test {
    RenderOptions options;
    TRekordKalibracji parsed;
    FakePreview preview;
    RecordingSurface surface;
    Primitives draw{options, parsed, &preview};

    void SetUp() override { options.WykreskujPuste = false; }

    void record(const QByteArray& line) { vFunParsujRekordKalibracji(line, parsed); }
    void text(const QByteArray& line, const QString& t)
    {
        record(line);
        draw.vFunRysujTekst(t, surface);
    }
};

using TextPrimitive = Fixture;
using Graphics = Fixture;
using Selection = Fixture;

} // namespace

TEST_F(TextPrimitive, StandsOnTheBottomOfItsBoxWhateverTheTopInTheFile)
{
    struct Case {
        int size;
        int pixels;
        int cell;  // ascent and descent each rounded up
        int below; // units beyond the cell height: size div 4
    };
    // Times New Roman (Liberation Serif): ascent 1825 and descent 443 of 2048 units a pixel.
    for (const Case c : {Case{12, 16, 19, 3}, Case{10, 13, 15, 2}, Case{11, 15, 18, 2}, Case{8, 11, 13, 2},
                         Case{7, 9, 11, 1}, Case{20, 27, 31, 5}, Case{3, 4, 5, 0}}) {
        surface.clear();
        text("<T>100,7,400,500,Times New Roman," + QByteArray::number(c.size) + ",0,1,1,0,0", "Tekst");
        ASSERT_EQ(surface.ops().size(), 1);
        const DrawOp& op = surface.ops()[0];
        EXPECT_EQ(op.font.pixelSize(), c.pixels);
        EXPECT_EQ(op.font.family(), "Times New Roman");
        EXPECT_TRUE(op.font.bold());
        EXPECT_TRUE(op.font.italic());
        EXPECT_FALSE(op.font.underline());
        const int top = 500 - c.cell - c.below;
        EXPECT_EQ(op.box, (Box{100, top, 400, 500})) << c.size;
        EXPECT_EQ(parsed.Y1, top);
    }
}

TEST_F(TextPrimitive, AlignmentCodesChooseTheLayout)
{
    struct Case {
        int code;
        int horizontal;
    };
    for (const Case c : {Case{0, Qt::AlignLeft}, Case{1, Qt::AlignHCenter}, Case{2, Qt::AlignRight},
                         Case{4, Qt::AlignHCenter}, Case{-1, Qt::AlignHCenter}, Case{99, Qt::AlignHCenter}}) {
        surface.clear();
        text("<T>10,0,300,100,Arial,12," + QByteArray::number(c.code) + ",0,0,1,1", "A && B &c");
        ASSERT_EQ(surface.ops().size(), 1);
        const DrawOp& op = surface.ops()[0];
        EXPECT_EQ(op.kind, DrawOp::Text);
        EXPECT_EQ(op.flags, c.horizontal | Qt::AlignTop | Qt::TextShowMnemonic) << c.code; // clipped: no DontClip
        EXPECT_EQ(op.text, "A && B &c");
        EXPECT_TRUE(op.font.underline());
        EXPECT_TRUE(op.font.strikeOut());
    }
}

TEST_F(TextPrimitive, EmptyTextIsCrossedOutOnlyWhenAsked)
{
    text("<T>10,20,300,100,Arial,12,0,0,0,0,0", "");
    EXPECT_TRUE(surface.ops().isEmpty());
    EXPECT_EQ(parsed.Y1, 20);

    options.WykreskujPuste = true;
    text("<T>10,20,300,100,Arial,12,0,0,0,0,0", "");
    options.PrintNoDots = true;
    text("<T>10,20,300,100,Arial,12,0,0,0,0,0", "");
    const auto strokes = opsOf(surface, DrawOp::Stroke);
    ASSERT_EQ(strokes.size(), 2);
    EXPECT_EQ(strokes[0].from, QPoint(10, 90));
    EXPECT_EQ(strokes[0].to, QPoint(300, 90));
    EXPECT_EQ(strokes[1].from, QPoint(10, 80));
    EXPECT_EQ(strokes[1].to, QPoint(300, 80));
    EXPECT_EQ(strokes[0].color, QColor(Qt::black));
}

TEST_F(TextPrimitive, JustificationSpreadsWordsWithWholeGaps)
{
    // Four spaces: one left-aligned text from the top-left corner, unclipped.
    text("<T>10,0,40,100,Arial,12,3,0,0,0,0", "a b c d e");
    ASSERT_EQ(surface.ops().size(), 1);
    EXPECT_EQ(surface.ops()[0].kind, DrawOp::TextAt);
    EXPECT_EQ(surface.ops()[0].from, QPointF(10, parsed.Y1));
    EXPECT_EQ(surface.ops()[0].text, "a b c d e");

    struct Case {
        int right;
        QString text;
    };
    // Wide box (positive gaps), narrow box (negative gaps), and a double space.
    for (const Case& c : {Case{800, "Ala ma kota i psa oraz"}, Case{60, "Ala ma kota i psa oraz"},
                          Case{800, "jeden  dwa trzy cztery pięć"}}) {
        surface.clear();
        text("<T>100,0," + QByteArray::number(c.right) + ",100,Arial,12,3,0,0,0,0", c.text);
        // Words advance by their widths as drawn, not rounded; only the gap is whole.
        const QFontMetricsF fm(surface.font());
        const QStringList words = c.text.split(' ');
        const int n = words.size() - 1;
        const int gap = int((c.right - 100 - fm.horizontalAdvance(QString(c.text).remove(' '))) / n);
        const auto ops = opsOf(surface, DrawOp::TextAt);
        ASSERT_EQ(ops.size(), 2 * n + 1 - words.count(QString())) << qPrintable(c.text);
        double x = 100;
        int i = 0;
        for (int w = 0; w < n; ++w) {
            if (!words[w].isEmpty()) {
                EXPECT_EQ(ops[i].text, words[w]);
                EXPECT_NEAR(ops[i++].from.x(), x, 1e-6);
            }
            x += fm.horizontalAdvance(words[w]);
            EXPECT_EQ(ops[i].text, " ");
            EXPECT_NEAR(ops[i++].from.x(), x, 1e-6);
            x += gap;
        }
        EXPECT_EQ(ops[i].text, words.last());
        EXPECT_NEAR(ops[i].from.x() + fm.horizontalAdvance(words.last()), c.right, 1e-6); // ends exactly at X2
        EXPECT_EQ(ops[i].from.y(), parsed.Y1);
    }
}

TEST_F(Graphics, DotsEverySixUnitsInPlainFourteenPoints)
{
    text("<T>0,0,300,100,Courier New,9,0,1,1,1,0", "x");
    surface.clear();
    record("<D>100,0,130,200,Arial,30,0,1,1,1,1");
    draw.vFunRysujLinieZKropek(surface);
    const auto dots = opsOf(surface, DrawOp::TextAt);
    ASSERT_EQ(dots.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(dots[i].from, QPointF(100 + 6 * i, 186));
        EXPECT_EQ(dots[i].text, ".");
    }
    EXPECT_EQ(dots[0].font.pixelSize(), 19);
    EXPECT_EQ(dots[0].font.family(), "Courier New"); // the face of the text before
    EXPECT_FALSE(dots[0].font.bold() || dots[0].font.italic() || dots[0].font.underline());
    EXPECT_EQ(surface.pointSize(), 9);

    surface.clear();
    record("<D>130,0,130,200,Arial,12,0,0,0,0,0");
    draw.vFunRysujLinieZKropek(surface);
    record("<D>130,0,100,200,Arial,12,0,0,0,0,0");
    draw.vFunRysujLinieZKropek(surface);
    EXPECT_TRUE(surface.ops().isEmpty());

    // A box of two thousand million units is drawn near the page only, on the same grid:
    // one dot every 6 units from 20000 units left of the page to 20000 units right of it.
    record("<D>-2000000000,0,2000000000,200,Arial,12,0,0,0,0,0");
    draw.vFunRysujLinieZKropek(surface);
    const auto far = opsOf(surface, DrawOp::TextAt);
    ASSERT_FALSE(far.isEmpty());
    EXPECT_LE(far.size(), 40001 / 6 + 1);
    EXPECT_GE(far.size(), 40001 / 6 - 1);
    for (const DrawOp& d : {far.first(), far.last()})
        EXPECT_EQ((qint64(d.from.x()) + 2000000000) % 6, 0);
}

TEST_F(Graphics, FramesUseAOneUnitPenAndRestoreTheWidth)
{
    surface.setPenWidth(3);
    record("<R>10,20,30,40,Arial,12,0,0,0,0,0");
    draw.vFunRysujRamke(surface);
    ASSERT_EQ(surface.ops().size(), 1);
    EXPECT_EQ(surface.ops()[0].kind, DrawOp::Outline);
    EXPECT_EQ(surface.ops()[0].box, (Box{10, 20, 30, 40}));
    EXPECT_EQ(surface.ops()[0].penWidth, 1);
    EXPECT_EQ(surface.ops()[0].color, QColor(Qt::black));
    EXPECT_EQ(surface.penWidth(), 3);
}

TEST_F(Graphics, StampAndEmblemOnlyWhenPrintingAndOnlyFromGoodFiles)
{
    QDir().mkpath(mainDataDir() + "/grafika");
    record("<GRAFIKA: PIECZATKA>100,200,300,260,Arial,12,0,0,0,0,0");
    draw.vFunRysujPieczatke(surface);
    draw.vFunRysujOrzelka(surface);
    EXPECT_TRUE(surface.ops().isEmpty());
    EXPECT_TRUE(messages().shown().isEmpty());

    // Missing files: the message each time, nothing drawn.
    options.PrintingMode = true;
    draw.vFunRysujPieczatke(surface);
    draw.vFunRysujPieczatke(surface);
    draw.vFunRysujOrzelka(surface);
    EXPECT_TRUE(surface.ops().isEmpty());
    ASSERT_EQ(messages().shown().size(), 3);
    EXPECT_EQ(messages().shown()[0].text, "Plik nie istnieje\n" + mainDataDir() + "/grafika/m_p.bmp\nKod błędu: 2");
    EXPECT_EQ(messages().shown()[0].caption, "Bład");
    EXPECT_EQ(messages().shown()[0].icon, platform::Icon::Error);
    EXPECT_EQ(messages().shown()[2].text, "Plik nie istnieje\n" + mainDataDir() + "/grafika/orzel.emf\nKod błędu: 2");

    // Damaged files: a message of their own, nothing drawn.
    messages().clear();
    writeFile(mainDataDir() + "/grafika/m_p.bmp", "BM not really");
    QByteArray cut = tinyMetafile();
    cut.chop(20);
    writeFile(mainDataDir() + "/grafika/orzel.emf", cut);
    draw.vFunRysujPieczatke(surface);
    draw.vFunRysujOrzelka(surface);
    writeFile(mainDataDir() + "/grafika/orzel.emf", QByteArray(4000, '\x01'));
    draw.vFunRysujOrzelka(surface);
    EXPECT_TRUE(surface.ops().isEmpty());
    ASSERT_EQ(messages().shown().size(), 3);
    for (const auto& m : messages().shown()) {
        EXPECT_TRUE(m.text.contains("uszkodzony")) << qPrintable(m.text);
        EXPECT_EQ(m.caption, "Bład");
    }

    // Good files: the stamp stretched to its box with "m.p." centred on it, the emblem.
    messages().clear();
    QImage stamp(20, 10, QImage::Format_RGB32);
    stamp.fill(Qt::blue);
    ASSERT_TRUE(stamp.save(mainDataDir() + "/grafika/m_p.bmp", "BMP"));
    writeFile(mainDataDir() + "/grafika/orzel.emf", tinyMetafile());
    draw.vFunRysujPieczatke(surface);
    draw.vFunRysujOrzelka(surface);
    EXPECT_TRUE(messages().shown().isEmpty());
    ASSERT_EQ(surface.ops().size(), 3);
    EXPECT_EQ(surface.ops()[0].kind, DrawOp::Image);
    EXPECT_EQ(surface.ops()[0].image.size(), QSize(20, 10));
    EXPECT_EQ(surface.ops()[0].box, (Box{100, 200, 300, 260}));
    EXPECT_EQ(surface.ops()[1].text, "m.p.");
    EXPECT_EQ(surface.ops()[1].flags, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine);
    EXPECT_EQ(surface.ops()[1].font.pixelSize(), 16);
    EXPECT_EQ(surface.ops()[2].kind, DrawOp::Svg);
    EXPECT_EQ(surface.ops()[2].box, (Box{100, 200, 300, 260}));
    EXPECT_FALSE(surface.ops()[2].svg.isEmpty()); // the emblem in this system's drawable form
    EXPECT_EQ(surface.ops()[2].svg, platform::metafileDrawable(tinyMetafile()));
}

TEST_F(Selection, OutlinesTheSelectedObjectAndBringsItIntoView)
{
    options.FormattingMode = true;
    options.FormattingSelection = "ZMIENNA_A_STR2_DATA_EDIT";
    options.WykreskujPuste = true;

    // A tall text box: only a 20-unit strip at its bottom, scrolled to Y2 / 2.
    text("<ZMIENNA_A_STR2_DATA_EDIT>620,100,800,220,Arial,12,0,0,0,0,0", "");
    ASSERT_EQ(surface.ops().size(), 2);
    EXPECT_EQ(surface.ops()[1].kind, DrawOp::Outline);
    EXPECT_EQ(surface.ops()[1].box, (Box{620, 200, 800, 220}));
    EXPECT_EQ(surface.ops()[1].color, QColor(Qt::red));
    EXPECT_EQ(surface.penColor(), QColor(Qt::black));
    EXPECT_EQ(preview.pagesShown, QList<int>{2});
    EXPECT_EQ(preview.vertical, (QList<QPair<int, int>>{{1, 110}, {2, 110}}));
    EXPECT_EQ(preview.horizontal, (QList<QPair<int, int>>{{1, 620}, {2, 620}}));

    // A text line: the whole recomputed box, scrolled to Y2 * 2 / 3; left half: x 0.
    preview = FakePreview();
    surface.clear();
    options.FormattingSelection = "ZMIENNA_B_STR1_DATA_EDIT";
    text("<ZMIENNA_B_STR1_DATA_EDIT>20,0,300,400,Arial,12,0,0,0,0,0", "tekst");
    ASSERT_EQ(surface.ops().size(), 2);
    EXPECT_EQ(surface.ops()[1].box, (Box{20, parsed.Y1, 300, 400}));
    EXPECT_EQ(preview.pagesShown, QList<int>{1});
    EXPECT_EQ(preview.vertical, (QList<QPair<int, int>>{{1, 266}, {2, 266}}));
    EXPECT_EQ(preview.horizontal, (QList<QPair<int, int>>{{1, 0}, {2, 0}}));

    // Names are compared exactly: another object draws no outline.
    surface.clear();
    text("<ZMIENNA_b_STR1_DATA_EDIT>20,0,300,400,Arial,12,0,0,0,0,0", "tekst");
    EXPECT_EQ(surface.ops().size(), 1);

    // Dots: the band around the bottom, before the dots.
    preview = FakePreview();
    surface.clear();
    options.FormattingSelection = "K_STR2_LINIA_Z_KROPEK";
    record("<K_STR2_LINIA_Z_KROPEK>10,0,20,300,Arial,12,0,0,0,0,0");
    draw.vFunRysujLinieZKropek(surface);
    EXPECT_EQ(surface.ops()[0].box, (Box{10, 296, 20, 304}));
    EXPECT_EQ(surface.ops()[0].color, QColor(Qt::red));
    EXPECT_EQ(surface.ops()[1].color, QColor(Qt::black));
    EXPECT_EQ(preview.pagesShown, QList<int>{2});
    EXPECT_EQ(preview.vertical, (QList<QPair<int, int>>{{1, 200}, {2, 200}}));
    EXPECT_TRUE(preview.horizontal.isEmpty());

    // A frame: red in place of black, the view stays.
    preview = FakePreview();
    surface.clear();
    options.FormattingSelection = "R_STR2_RAMKA";
    record("<R_STR2_RAMKA>10,20,30,40,Arial,12,0,0,0,0,0");
    draw.vFunRysujRamke(surface);
    ASSERT_EQ(surface.ops().size(), 1);
    EXPECT_EQ(surface.ops()[0].color, QColor(Qt::red));
    EXPECT_TRUE(preview.pagesShown.isEmpty() && preview.vertical.isEmpty());

    // Stamp and emblem: page 1 whatever the name, ScrollBox1 only; in the preview no picture.
    for (auto primitive : {&Primitives::vFunRysujPieczatke, &Primitives::vFunRysujOrzelka}) {
        preview = FakePreview();
        surface.clear();
        options.FormattingSelection = "GRAFIKA: STR2";
        record("<GRAFIKA: STR2>10,20,30,41,Arial,12,0,0,0,0,0");
        (draw.*primitive)(surface);
        ASSERT_EQ(surface.ops().size(), 1);
        EXPECT_EQ(surface.ops()[0].color, QColor(Qt::red));
        EXPECT_EQ(preview.pagesShown, QList<int>{1});
        EXPECT_EQ(preview.vertical, (QList<QPair<int, int>>{{1, 20}}));
    }
}

TEST_F(Graphics, BadRecordsDrawWithoutHarm)
{
    // Every primitive painted onto a page image; the same calls recorded too, to count them:
    // huge boxes and sizes must not mean more drawing than the page can show.
    options.WykreskujPuste = true;
    options.PrintingMode = true;
    QImage image(885, 1314, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PainterSurface page(painter);
    Primitives onPage(options, parsed, nullptr);
    const QByteArray lines[] = {
        "<A>10,20,300,400,Arial,0,0,0,0,0,0",
        "<A>10,20,300,400,Arial,5000,1,0,0,0,0",
        "<A>10,20,300,400,Arial,-40,2,1,1,1,1",
        "<A>10,20,300,400,No Such Font At All,12,3,0,0,0,0",
        "<A>2147483647,-2147483648,-2147483648,2147483647,Arial,2147483647,3,1,1,1,1",
        "<A>500,500,100,100,Arial,12,0,0,0,0,0",
        "<A>x,y,z,w,,abc,def,g,h,i,j",
        "<A>" + QByteArray(1024 * 1024, 'F') + "," + QByteArray(1024 * 1024, '9'),
    };
    const QString texts[] = {"Zażółć gęślą jaźń", "", "a b c d e f g h", "&", "linia 1\nlinia 2"};
    for (const QByteArray& line : lines) {
        for (PageSurface* target : {static_cast<PageSurface*>(&page), static_cast<PageSurface*>(&surface)}) {
            record(line);
            for (const QString& s : texts) {
                onPage.vFunRysujTekst(s, *target);
                record(line);
            }
            onPage.vFunRysujLinieZKropek(*target);
            onPage.vFunRysujRamke(*target);
            onPage.vFunRysujPieczatke(*target);
            onPage.vFunRysujOrzelka(*target);
        }
    }
    painter.end();
    // Per record at most: four texts, a justified one of eight words (15 calls), a cross-out,
    // a row of dots over 40000 units near the page, a frame (the pictures are missing).
    const qsizetype perRecord = 4 + 15 + 1 + 40001 / 6 + 1 + 1;
    EXPECT_LE(surface.ops().size(), qsizetype(std::size(lines)) * perRecord);
    EXPECT_EQ(messages().shown().size(), 2 * 2 * qsizetype(std::size(lines))); // the two missing pictures, each time
}

// FAULT: a field of megabytes was laid out whole (minutes and gigabytes for one page). No
// box shows more than kLongestPrintableField characters: the part the alignment shows is
// drawn, nothing more.
TEST_F(TextPrimitive, ALineLongerThanAnyBoxIsCutToThePartItsAlignmentShows)
{
    const QString line = u"A"_qs + QString(kLongestPrintableField * 5, u'x') + u"Z"_qs;
    const struct {
        int alignment;
        QString starts, ends;
    } cases[] = {{0, "Ax", "xx"}, {2, "xx", "xZ"}, {1, "xx", "xx"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alignment);
        surface.clear();
        text("<T>100,7,400,500,Arial,10," + QByteArray::number(c.alignment) + ",0,0,0,0", line);
        ASSERT_EQ(surface.ops().size(), 1);
        const QString& drawn = surface.ops()[0].text;
        EXPECT_EQ(drawn.size(), kLongestPrintableField);
        EXPECT_TRUE(drawn.startsWith(c.starts));
        EXPECT_TRUE(drawn.endsWith(c.ends));
    }
    // Justified words: no more of them than the cut line holds.
    surface.clear();
    QString words;
    while (words.size() < kLongestPrintableField * 5)
        words += u"słowo "_qs;
    text("<T>100,7,400,500,Arial,10,3,0,0,0,0", words);
    qsizetype drawn = 0;
    for (const DrawOp& op : surface.ops())
        drawn += op.text.size();
    EXPECT_LE(drawn, kLongestPrintableField);
}
