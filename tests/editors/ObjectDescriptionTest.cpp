/*
 * Checks the Polish descriptions that stand in for the technical names of objects on a form. The
 * first test pins the wording for sample names of different kinds, and the second takes the object
 * names out of the shipped formatting files and asks for a description of each. Both find the
 * schema through the form name, since the same kind of name can read differently on different
 * forms.
 */
#include "editors/DocumentSchema.h"
#include "editors/FieldLabels.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// The index goes straight into schema(), so the form name has to be one that DocumentTable knows.
const DocumentSchema& schemaOf(const char* form) { return DocumentTable::schema(DocumentTable::indexOfFormName(form)); }
} // namespace

TEST(ObjectDescription, EveryKindOfObjectReadsAsAPersonNamesIt)
{
    // On the certificate the number after "Ocn" is the row, so Ocn3 is row 3. On the grade page
    // its last digit is the column, so Ocn132 is row 13, column 2. A digit after "MEMO" is the
    // line within the memo.
    const struct {
        const char* form;
        const char* name;
        const char16_t* readable;
    } cases[] = {
        {"TFKoniec", "ZMIENNA_ImieNazwisko_STR1_DATA_EDIT", u"Imię (imiona) i nazwisko — ZMIENNA_ImieNazwisko_STR1_DATA_EDIT"},
        {"TFKoniec", "ZMIENNA_ObowiazkoweEduOcn3_STR2_DATA_COMBOBOX",
         u"Ocena, wiersz 3 — ZMIENNA_ObowiazkoweEduOcn3_STR2_DATA_COMBOBOX"},
        {"TFKoniec", "STALY_SwiadectwoSzkolne1_STR1_DATA_LABEL",
         u"Napis „ŚWIADECTWO UKOŃCZENIA” — STALY_SwiadectwoSzkolne1_STR1_DATA_LABEL"},
        {"TFKoniec", "STALY_ImieNazwisko_STR1_LINIA_Z_KROPEK",
         u"Kropki: imię (imiona) i nazwisko — STALY_ImieNazwisko_STR1_LINIA_Z_KROPEK"},
        {"TFKoniec", "GRAFIKA: ORZELEK", u"Godło (orzeł) — GRAFIKA: ORZELEK"},
        {"TFKoniec", "GRAFIKA: PIECZATKA", u"Miejsce pieczęci szkoły — GRAFIKA: PIECZATKA"},
        {"TFKoniec", "GRAFIKA: PIECZATKA ZDJECIA", u"Miejsce pieczęci na zdjęciu — GRAFIKA: PIECZATKA ZDJECIA"},
        {"TFArkuszStr2", "GRAFIKA: RAMKA WIERSZ 12", u"Ramka wiersza 12 — GRAFIKA: RAMKA WIERSZ 12"},
        {"TFArkuszStr2", "GRAFIKA: RAMKA KOLUMNA LP", u"Ramka kolumny Lp. — GRAFIKA: RAMKA KOLUMNA LP"},
        {"TFArkuszStr2", "ZMIENNA_ObowiazkoweEduOcn132_DATA_COMBOBOX",
         u"Ocena, wiersz 13, kolumna 2 — ZMIENNA_ObowiazkoweEduOcn132_DATA_COMBOBOX"},
        {"TFArkuszStr2", "ZMIENNA_Szczegolne1_DATA_MEMO2",
         u"Szczególne osiągnięcia, kolumna 1, linia 2 — ZMIENNA_Szczegolne1_DATA_MEMO2"},
        // What the table does not know stays as it is stored.
        {"TFKoniec", "ZMIENNA_Nieznane_STR1_DATA_EDIT", u"ZMIENNA_Nieznane_STR1_DATA_EDIT"},
        {"TFKoniec", "GRAFIKA: COS", u"GRAFIKA: COS"},
    };
    // A known object reads as description, dash and stored name; an unknown one as the bare name.
    for (const auto& c : cases)
        EXPECT_EQ(objectListEntry(schemaOf(c.form), c.name), QString::fromUtf16(c.readable)) << c.name;
}

// Every object of every shipped formatting file has a name a person can read.
TEST(ObjectDescription, EveryShippedObjectHasAReadableName)
{
    const QDir folder(QStringLiteral(TELMORA_SOURCE_DIR "/data/kalibracja"));
    const QStringList files = folder.entryList({"*.set"}, QDir::Files);
    // Stops here if the folder is missing or incomplete, as the loop would then check too little.
    ASSERT_EQ(files.size(), 12);
    // The names ending in "b" must come first: "arkusz_str1b" also contains "arkusz_str1", and the
    // first match is taken.
    const QList<QPair<QString, const char*>> forms = {
        {"koniec", "TFKoniec"},           {"arkusz_str1b", "TFArkuszStr1b"}, {"arkusz_str2b", "TFArkuszStr2b"},
        {"arkusz_str3b", "TFArkuszStr3b"}, {"arkusz_str6b", "TFArkuszStr6b"}, {"arkusz_str1", "TFArkuszStr1"},
        {"arkusz_str2", "TFArkuszStr2"},   {"arkusz_str3", "TFArkuszStr3"},   {"arkusz_str4", "TFArkuszStr4"},
        {"arkusz_str5", "TFArkuszStr5"},   {"arkusz_str6", "TFArkuszStr6"},
    };
    int objects = 0;
    for (const QString& file : files) {
        const char* form = nullptr;
        for (const auto& [part, name] : forms)
            if (!form && file.contains(part))
                form = name;
        ASSERT_TRUE(form) << qPrintable(file);
        QFile in(folder.filePath(file));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        for (const QByteArray& line : in.readAll().split('\n')) {
            // An object line starts with '<' and its name runs to the first '>'; other lines are
            // skipped.
            const qsizetype gt = line.indexOf('>');
            if (!line.startsWith('<') || gt < 0)
                continue;
            const QByteArray name = line.mid(1, gt - 1);
            ++objects;
            // Getting the name itself back means that no description was found.
            EXPECT_NE(objectDescription(schemaOf(form), name), QString::fromLatin1(name)) << qPrintable(file) << " "
                                                                                          << name.constData();
        }
    }
    // Keeps the test from passing when hardly any line was recognised as an object.
    EXPECT_GT(objects, 2000);
}
