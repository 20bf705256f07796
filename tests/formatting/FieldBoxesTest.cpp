/*
 * Reads field positions from layout files into one rectangle per field and sorts rectangles into
 * reading order. The schema passed to readFieldBoxes decides which records count, so labels,
 * graphics and unknown names drop out. The same reader then runs over the shipped layouts, while
 * readingOrder needs only the rectangles.
 */
#include "TestEnvironment.h"

#include "editors/DocumentSchema.h"
#include "formatting/FieldBoxes.h"
#include "formatting/FormattingRecord.h"

#include <gtest/gtest.h>

using namespace testenv;

TEST(FieldBoxes, RecordBoxesOfFieldsAndMemoLinesJoined)
{
    const QString path = root() + "/layout.set";
    writeFile(path, cp1250Lines(u"<STALY_Lp_DATA_LABEL>54,136,86,150 STRONA1 STALY:,Times New Roman,8,1,0,0,0,0\n"
                                "<ZMIENNA_Rok1_DATA_EDIT>475,56,646,73 STR1 ZMIENNA:,Times New Roman,10,1,0,0,0,0\n"
                                "<ZMIENNA_Szczegolne1_DATA_MEMO1>475,868,646,885,Times New Roman,10,0,0,0,0,0\n"
                                "<ZMIENNA_Szczegolne1_DATA_MEMO2>475,885,646,902,Times New Roman,10,0,0,0,0,0\n"
                                "<ZMIENNA_Szczegolne1_DATA_MEMO3>475,902,646,919,Times New Roman,10,0,0,0,0,0\n"
                                "<ZMIENNA_Rok2_DATA_EDITX>1,1,2,2,Arial,10,0,0,0,0,0\n"
                                "<GRAFIKA: RAMKA>0,0,885,1314,Arial,10,0,0,0,0,0\n"_qs));
    const QHash<QByteArray, QRect> boxes = readFieldBoxes(path, DocumentTable::schema(DocumentTable::ArkuszStr2));
    // Of the seven records, one is the edit and three are lines of one memo; the label, the EDITX
    // record and the graphic match no field.
    EXPECT_EQ(boxes.size(), 2); // an edit takes no per-line records
    // A record's right and bottom edges lie just outside the box, while QRect's second corner lies
    // inside it. So 646 and 73 become 645 and 72, which keeps the size at 171 by 17.
    EXPECT_EQ(boxes.value("ZMIENNA_Rok1_DATA_EDIT"), QRect(QPoint(475, 56), QPoint(645, 72)));
    // The three memo lines touch, 868 to 885 to 902 to 919, and join into one box 51 high.
    EXPECT_EQ(boxes.value("ZMIENNA_Szczegolne1_DATA_MEMO"), QRect(QPoint(475, 868), QPoint(645, 918)));
    EXPECT_TRUE(readFieldBoxes(root() + "/missing.set", DocumentTable::schema(DocumentTable::ArkuszStr2)).isEmpty());
}

// The editors lay their fields after the shipped layouts: every field must have a place.
TEST(FieldBoxes, ShippedLayoutsPlaceEveryFieldOfEveryEditor)
{
    for (int entry = 0; entry < DocumentTable::Count; ++entry) {
        const DocumentSchema& schema = DocumentTable::schema(entry);
        const int type = formattingTypeOfEntry(entry);
        // Stops the test here, since a negative type selects no layout file.
        ASSERT_GE(type, 0);
        // The folder macro has to expand to a string literal, because it is joined to "/" at
        // compile time.
        const QString path = QStringLiteral(TELMORA_SHIPPED_DATA_DIR "/") + layoutFileOfType(type);
        const QHash<QByteArray, QRect> boxes = readFieldBoxes(path, schema);
        for (const FieldSpec& f : schema.fields)
            EXPECT_TRUE(boxes.contains(f.name)) << schema.formName.constData() << " " << f.name.constData();
    }
}

TEST(FieldBoxes, ReadingOrderGoesByLinesThenLeftToRight)
{
    // Two columns of one line whose tops differ a little, a tall memo, a field below.
    const QList<QRect> boxes{QRect(300, 52, 100, 17), QRect(50, 50, 100, 20), QRect(50, 100, 100, 60),
                             QRect(300, 110, 100, 17), QRect(50, 200, 10, 10)};
    // The result holds indexes into the input list, not rectangles: box 1 at (50, 50) comes before
    // box 0 at (300, 52).
    EXPECT_EQ(readingOrder(boxes), (QList<int>{1, 0, 2, 3, 4}));
}
