// The twelve shipped formatting files, read as committed: their bytes, their syntax and
// group markers, where their boxes lie, their fonts, and that they hold exactly the
// objects of their documents.
#include "TestEnvironment.h"
#include "editors/DocumentSchema.h"
#include "platform/TextCodec.h"
#include "rendering/RecordingSurface.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>

namespace {

struct LayoutFile {
    const char* name;
    int document; // DocumentTable entry
    bool certificate;
};

// In the order of the formatting dialog's type list.
const LayoutFile kFiles[] = {
    {"kalibracja_telmora_koniec.set", DocumentTable::Koniec, true},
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

constexpr int kWidth = 885, kHeight = 1314;
constexpr int kMargin = 44; // 10 mm at 4.425 units per millimetre

struct Record {
    QString line;
    QString name;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    QString font;
    int size = 0, align = 0;
    bool bold = false;
};

enum class Kind { Caption, Value, MemoLine, Frame, Dots, Graphic };

Kind kindOf(const QString& name)
{
    if (name.startsWith("GRAFIKA: RAMKA") || name.endsWith("_RAMKA"))
        return Kind::Frame;
    if (name.startsWith("GRAFIKA: "))
        return Kind::Graphic;
    if (name.endsWith("_LINIA_Z_KROPEK"))
        return Kind::Dots;
    if (name.contains("_DATA_LABEL"))
        return Kind::Caption;
    if (name.contains("_DATA_MEMO") && !name.endsWith("_DATA_MEMO"))
        return Kind::MemoLine;
    return Kind::Value;
}

bool isText(Kind k) { return k == Kind::Caption || k == Kind::Value || k == Kind::MemoLine; }

QString path(const LayoutFile& f) { return QStringLiteral(TELMORA_SOURCE_DIR "/data/kalibracja/") + f.name; }

// Fields split as the program's parser splits them (atol on the numbers).
QList<Record> parse(const QByteArray& bytes)
{
    QList<Record> out;
    for (QByteArray raw : bytes.split('\n')) {
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QString line = platform::fromCp1250(raw);
        const int close = line.indexOf('>');
        if (close < 0)
            continue;
        Record r;
        r.line = line;
        r.name = line.mid(1, close - 1);
        const QStringList v = line.mid(close + 1).split(',');
        if (v.size() != 11)
            continue;
        auto n = [&](int i) { return int(std::atol(v[i].toLatin1().constData())); };
        r.x1 = n(0), r.y1 = n(1), r.x2 = n(2), r.y2 = n(3);
        r.font = v[4];
        r.size = n(5), r.align = n(6), r.bold = n(7) != 0;
        out.append(r);
    }
    return out;
}

QList<Record> records(const LayoutFile& f) { return parse(testenv::readFile(path(f))); }

bool secondPage(const LayoutFile& f, const Record& r)
{
    return f.certificate && r.name.contains("_STR2") && !r.name.startsWith("GRAFIKA: ");
}

// The width of text in r's font, measured as the pages measure it (to the nearest unit).
qreal widthOf(const Record& r, const QString& text)
{
    RecordingSurface surface;
    surface.setFace(r.font);
    surface.setPointSize(r.size);
    surface.setStyle(r.bold, false, false, false);
    return surface.textWidth(text);
}

void PrintTo(const LayoutFile& f, std::ostream* os) { *os << f.name; }

class LayoutFiles : public ::testing::TestWithParam<LayoutFile> {};

TEST_P(LayoutFiles, AreWindows1250LinesEndingInCrLfWithoutBlankLines)
{
    const QByteArray bytes = testenv::readFile(path(GetParam()));
    ASSERT_FALSE(bytes.isEmpty());
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    // Bytes Windows-1250 leaves undefined come back as control characters: none may occur.
    const QString text = platform::fromCp1250(bytes);
    EXPECT_FALSE(std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x80 && c.unicode() < 0xA0; }));
    const QList<QByteArray> lines = bytes.chopped(1).split('\n');
    for (const QByteArray& line : lines) {
        EXPECT_TRUE(line.endsWith('\r')) << line.constData();
        EXPECT_EQ(line.count('\r'), 1) << line.constData();
        EXPECT_GT(line.size(), 1) << "blank line";
    }
    EXPECT_EQ(records(GetParam()).size(), lines.size()) << "every line is a record of eleven values";
}

// The marker stands right after the digits of Y2, before the fourth comma: the parser
// still reads Y2, and the group rewrite, which keeps each line up to its fourth comma,
// keeps the marker.
TEST_P(LayoutFiles, CarryTheirGroupMarkerWhereBothRewritesKeepIt)
{
    static const QRegularExpression syntax(
        R"(^<([^>,]+)>-?\d+,-?\d+,-?\d+,-?\d+ (STR1 ZMIENNA:|STRONA2 ZMIENNA:|STRONA1 STALY:|STRONA2 STALY:),)"
        R"([^,]+,\d+,[0-3],[01],[01],[01],[01]$)");
    const LayoutFile& f = GetParam();
    for (const Record& r : records(f)) {
        const auto m = syntax.match(r.line);
        ASSERT_TRUE(m.hasMatch()) << qPrintable(r.line);
        const bool variable = r.name.startsWith("ZMIENNA_");
        const QString expected = variable ? (secondPage(f, r) ? "STRONA2 ZMIENNA:" : "STR1 ZMIENNA:")
                                          : (secondPage(f, r) ? "STRONA2 STALY:" : "STRONA1 STALY:");
        EXPECT_EQ(m.captured(2), expected) << qPrintable(r.name);
        const QStringList markers{"STR1 ZMIENNA:", "STRONA2 ZMIENNA:", "STRONA1 STALY:", "STRONA2 STALY:"};
        int count = 0;
        for (const QString& marker : markers)
            count += r.line.count(marker);
        EXPECT_EQ(count, 1) << qPrintable(r.line);
    }
}

// The single-record writer replaces every line that contains "<" + name + ">".
TEST_P(LayoutFiles, NameEachObjectOnExactlyOneLine)
{
    const QList<Record> all = records(GetParam());
    for (const Record& r : all) {
        const QString bracketed = '<' + r.name + '>';
        int lines = 0;
        for (const Record& other : all)
            lines += other.line.contains(bracketed);
        EXPECT_EQ(lines, 1) << qPrintable(r.name);
    }
}

TEST_P(LayoutFiles, KeepEveryBoxOnThePageTenMillimetresFromItsEdges)
{
    for (const Record& r : records(GetParam())) {
        EXPECT_LT(r.x1, r.x2) << qPrintable(r.name);
        EXPECT_LT(r.y1, r.y2) << qPrintable(r.name);
        EXPECT_GE(r.x1, kMargin) << qPrintable(r.name);
        EXPECT_GE(r.y1, kMargin) << qPrintable(r.name);
        EXPECT_LE(r.x2, kWidth - kMargin) << qPrintable(r.name);
        EXPECT_LE(r.y2, kHeight - kMargin) << qPrintable(r.name);
    }
}

// A text is drawn from the bottom of its box up: cell height plus a quarter of the size.
// Boxes at least that tall that do not overlap keep every printed text apart.
TEST_P(LayoutFiles, GiveEachTextARoomOfItsOwnTallEnoughForItsFont)
{
    const LayoutFile& f = GetParam();
    QList<Record> texts;
    for (const Record& r : records(f))
        if (isText(kindOf(r.name)))
            texts.append(r);
    for (const Record& r : texts) {
        RecordingSurface surface; // the cell as the primitives measure it
        surface.setFace(r.font);
        surface.setPointSize(r.size);
        surface.setStyle(r.bold, false, false, false);
        EXPECT_GE(r.y2 - r.y1, surface.cellHeight() + r.size / 4) << qPrintable(r.name);
    }
    for (int i = 0; i < texts.size(); ++i)
        for (int j = i + 1; j < texts.size(); ++j) {
            const Record& a = texts[i];
            const Record& b = texts[j];
            if (secondPage(f, a) != secondPage(f, b))
                continue;
            EXPECT_FALSE(a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2)
                << qPrintable(a.name) << " overlaps " << qPrintable(b.name);
        }
}

// Values 10 to 12 pt; captions 7 or 8 pt, titles 16 to 22 pt, and the words that run on
// a line with values at the values' size.
TEST_P(LayoutFiles, UseTheFormsFaceInTheirSizes)
{
    for (const Record& r : records(GetParam())) {
        const Kind kind = kindOf(r.name);
        if (!isText(kind))
            continue;
        EXPECT_EQ(r.font, "Times New Roman") << qPrintable(r.name);
        EXPECT_GE(r.align, 0);
        EXPECT_LE(r.align, 2) << qPrintable(r.name);
        if (kind == Kind::Caption) {
            const bool caption = r.size == 7 || r.size == 8;
            const bool words = r.size >= 10 && r.size <= 12;
            const bool title = r.size >= 16 && r.size <= 22 && r.bold;
            EXPECT_TRUE(caption || words || title) << qPrintable(r.name) << " " << r.size;
        } else {
            EXPECT_GE(r.size, 10) << qPrintable(r.name);
            EXPECT_LE(r.size, 12) << qPrintable(r.name);
        }
    }
}

// Every stored field and every caption of the document has its record (a grade-sheet
// memo one per line it may hold), nothing else is named, and each caption fits its box.
TEST_P(LayoutFiles, HoldExactlyTheObjectsOfTheirDocument)
{
    const LayoutFile& f = GetParam();
    const DocumentSchema& schema = DocumentTable::schema(f.document);
    QHash<QString, int> memoRecords;
    QSet<QString> named;
    for (const Record& r : records(f)) {
        const QByteArray name = r.name.toLatin1();
        switch (kindOf(r.name)) {
        case Kind::Caption: {
            const CaptionSpec* caption = schema.caption(name);
            ASSERT_NE(caption, nullptr) << qPrintable(r.name);
            EXPECT_LE(qRound(widthOf(r, caption->caption)), r.x2 - r.x1)
                << qPrintable(r.name) << " is cut off";
            break;
        }
        case Kind::Value: {
            const FieldSpec* field = schema.field(name);
            ASSERT_NE(field, nullptr) << qPrintable(r.name);
            EXPECT_NE(field->kind, FieldKind::Memo) << qPrintable(r.name);
            break;
        }
        case Kind::MemoLine: {
            ASSERT_FALSE(f.certificate) << qPrintable(r.name);
            const FieldSpec* field = schema.field(name.chopped(1));
            ASSERT_NE(field, nullptr) << qPrintable(r.name);
            EXPECT_EQ(field->kind, FieldKind::Memo);
            ++memoRecords[r.name.chopped(1)];
            break;
        }
        case Kind::Frame:
            EXPECT_TRUE(f.certificate ? r.name.contains("_RAMKA") || r.name == "GRAFIKA: RAMKA ZDJECIA"
                                      : r.name.startsWith("GRAFIKA: RAMKA "))
                << qPrintable(r.name);
            break;
        case Kind::Dots:
            EXPECT_TRUE(r.name.startsWith("STALY_")) << qPrintable(r.name);
            EXPECT_EQ(f.certificate, r.name.contains("_STR1_") || r.name.contains("_STR2_")) << qPrintable(r.name);
            break;
        case Kind::Graphic:
            EXPECT_TRUE(f.certificate) << qPrintable(r.name);
            break;
        }
        named.insert(r.name);
    }
    for (const FieldSpec& field : schema.fields) {
        const QString name = QString::fromLatin1(field.name);
        if (field.kind == FieldKind::Memo) {
            EXPECT_EQ(memoRecords.value(name), field.memoLines) << qPrintable(name);
        } else {
            EXPECT_TRUE(named.contains(name)) << qPrintable(name) << " has no record";
        }
    }
    for (const CaptionSpec& caption : schema.captions)
        EXPECT_TRUE(named.contains(QString::fromLatin1(caption.name))) << caption.name.constData() << " has no record";
    if (!f.certificate)
        return;
    for (const char* graphic :
         {"GRAFIKA: ORZELEK", "GRAFIKA: PIECZATKA", "GRAFIKA: RAMKA ZDJECIA", "GRAFIKA: PIECZATKA ZDJECIA"})
        EXPECT_TRUE(named.contains(graphic)) << graphic;
}

INSTANTIATE_TEST_SUITE_P(Shipped, LayoutFiles, ::testing::ValuesIn(kFiles),
                         [](const auto& info) {
                             QString name = QString::fromLatin1(info.param.name);
                             name.remove("kalibracja_telmora_").remove(".set");
                             return name.toStdString();
                         });

// Printed without dots, the certificate has the same objects less its lines of dots, and
// its values lie lower, where the dots were.
TEST(CertificateWithoutDots, HasTheCertificatesObjectsLessTheDotsWithValuesMovedDown)
{
    QList<Record> dotted = records(kFiles[0]);
    const QList<Record> plain = records(kFiles[1]);
    QHash<QString, Record> dots;
    dotted.removeIf([&](const Record& r) {
        if (kindOf(r.name) != Kind::Dots)
            return false;
        dots.insert(r.name, r);
        return true;
    });
    ASSERT_FALSE(dots.isEmpty());
    ASSERT_EQ(plain.size(), dotted.size());
    int moved = 0;
    for (int i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(plain[i].name, dotted[i].name);
        EXPECT_EQ(plain[i].x1, dotted[i].x1) << qPrintable(plain[i].name);
        EXPECT_GE(plain[i].y2, dotted[i].y2) << qPrintable(plain[i].name);
        if (plain[i].name.startsWith("ZMIENNA_")) {
            // A value of a dotted line ends at the dots' baseline or below it.
            const QString base = plain[i].name.mid(8).remove("_DATA_EDIT");
            const auto d = dots.constFind("STALY_" + base + "_LINIA_Z_KROPEK");
            if (d != dots.constEnd()) {
                EXPECT_GE(plain[i].y2, d->y2 + 3) << qPrintable(plain[i].name);
                ++moved;
            }
        }
    }
    EXPECT_GT(moved, 20);
}

} // namespace
