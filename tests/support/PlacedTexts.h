#pragma once
// A small certificate layout whose texts stand in every alignment, face and size on both
// pages, and the check that a PDF holds each of them where its record and a preset put
// it: the left edge of a left-aligned word, the right edge of a right-aligned one, the
// middle of a centred one, and the baseline (the top of the text cell, that is the box's
// bottom less the cell height and a quarter of the point size, plus the cell's ascent),
// all within 0.1 mm.
#include "PdfWords.h"
#include "TestEnvironment.h"

#include "printing/PrintJob.h"
#include "rendering/RecordingSurface.h"

#include <QFont>
#include <QRawFont>
#include <QtEndian>
#include <gtest/gtest.h>

namespace testenv {

struct PlacedText {
    const char* name;
    int page;
    int x1, x2, y2;
    const char* face;
    int points;
    int align; // 0 left, 1 centred, 2 right
    bool bold;
    const char* text;
};

inline const PlacedText kPlacedTexts[] = {
    {"ZMIENNA_Lewy_STR1_DATA_EDIT", 1, 100, 500, 300, "Times New Roman", 12, 0, false, "Zażółć"},
    {"ZMIENNA_Prawy_STR1_DATA_EDIT", 1, 100, 700, 420, "Arial", 10, 2, false, "Prawy"},
    {"ZMIENNA_Srodek_STR1_DATA_EDIT", 1, 200, 600, 800, "Times New Roman", 14, 1, true, "Środek"},
    {"ZMIENNA_Dol_STR1_DATA_EDIT", 1, 20, 860, 1290, "Arial", 8, 0, false, "dół"},
    {"ZMIENNA_Dwa_STR2_DATA_EDIT", 2, 50, 400, 1200, "Arial", 12, 0, false, "Strona"},
    {"STALY_Tytul_STR2_DATA_LABEL", 2, 300, 800, 100, "Times New Roman", 16, 2, false, "Tytuł"},
};

// Writes the layout as the certificate's formatting file of the main data folder.
inline void writePlacedTextsLayout()
{
    QString out;
    for (const PlacedText& p : kPlacedTexts)
        out += QStringLiteral("<%1>%2,0,%3,%4,%5,%6,%7,%8,0,0,0\n")
                   .arg(p.name)
                   .arg(p.x1)
                   .arg(p.x2)
                   .arg(p.y2)
                   .arg(p.face)
                   .arg(p.points)
                   .arg(p.align)
                   .arg(p.bold ? 1 : 0);
    writeFile(mainDataDir() + "/kalibracja/kalibracja_telmora_koniec.set", cp1250Lines(out));
}

// Checks every text on pages firstPage (page 1 of the certificate) and firstPage + 1.
inline void expectPlacedTexts(const PdfText& text, const std::array<int, 8>& mm, int firstPage = 1)
{
    ASSERT_TRUE(text.ok);
    for (const PlacedText& p : kPlacedTexts) {
        const QList<PdfWord> found = text.on(firstPage + p.page - 1, QString::fromUtf8(p.text));
        ASSERT_EQ(found.size(), 1) << p.text;
        const PdfWord& w = found.first();
        const PageEdges e = pageEdges(mm, p.page);
        const double sx = double(e.right - e.left) / kPageWidth, sy = double(e.bottom - e.top) / kPageHeight;
        RecordingSurface cell;
        cell.setFace(QString::fromLatin1(p.face));
        cell.setPointSize(p.points);
        cell.setStyle(p.bold, false, false, false);
        const int baseline = p.y2 - cell.cellHeight() - p.points / 4 + cell.ascent();
        // pdftotext spans a word from the font's ascent above its baseline to its descent below.
        const QByteArray os2 = QRawFont::fromFont(cell.font()).fontTable("OS/2");
        ASSERT_GE(os2.size(), 78);
        const double ascent = qFromBigEndian<quint16>(os2.constData() + 74);
        const double descent = qFromBigEndian<quint16>(os2.constData() + 76);
        const double printedBaseline = w.yMin + (w.yMax - w.yMin) * ascent / (ascent + descent);
        const double x = p.align == 0 ? w.xMin : p.align == 2 ? w.xMax : (w.xMin + w.xMax) / 2;
        const double units = p.align == 0 ? p.x1 : p.align == 2 ? p.x2 : (p.x1 + p.x2) / 2.0;
        EXPECT_NEAR(x, e.left + sx * units, 0.1) << p.text;
        EXPECT_NEAR(printedBaseline, e.top + sy * baseline, 0.1) << p.text;
    }
}

} // namespace testenv
