#include "TestEnvironment.h"

#include "editors/DocumentSchema.h"
#include "records/CurrentRecord.h"
#include "records/FileCheck.h"

#include <gtest/gtest.h>

using namespace testenv;

namespace {
QByteArray block(const DocumentSchema& s, const QByteArray& fieldLines)
{
    return s.openingTagLine() + "\r\n" + fieldLines + s.closingTagLine() + "\r\n";
}

QByteArray record(const QByteArray& key, const QByteArray& blocks, bool ended = true)
{
    return "<DANE SWIADECTW DLA: " + key + ">\r\n" + blocks + (ended ? "</KONIEC DANYCH SWIADECTW>\r\n" : "");
}

// The first memo with a line limit, and the document it belongs to.
std::pair<const DocumentSchema*, const FieldSpec*> limitedMemo()
{
    for (int i = 0; i < DocumentTable::Count; ++i)
        for (const FieldSpec& f : DocumentTable::schema(i).fields)
            if (f.kind == FieldKind::Memo && f.memoLines > 0)
                return {&DocumentTable::schema(i), &f};
    return {nullptr, nullptr};
}
} // namespace

TEST(FileCheck, TheExampleFileIsClean)
{
    const CheckReport r = checkCertificateFile(QStringLiteral(TELMORA_SOURCE_DIR "/examples/przyklad.tlmr"));
    ASSERT_TRUE(r.readable);
    EXPECT_EQ(r.students, 8);
    EXPECT_TRUE(r.findings.isEmpty()) << qPrintable(r.findings.value(0).text);
}

TEST(FileCheck, EachFaultIsReportedOnceWithItsStudent)
{
    const DocumentSchema& student = studentSchema();
    const DocumentSchema& koniec = DocumentTable::schema(DocumentTable::Koniec);
    const auto [memoDoc, memo] = limitedMemo();
    ASSERT_TRUE(memo);
    QByteArray memoLines;
    for (int i = 0; i <= memo->memoLines; ++i)
        memoLines += "\t\t<" + memo->name + ">linia\r\n";

    const QByteArray file =
        record("Dobry Jan", block(student, "\t\t<Imie_DATA_EDIT>Jan\r\n"))
        // The certificate's closing tag is missing.
        + record("Bez Zamkniecia", koniec.openingTagLine() + "\r\n" + block(*memoDoc, ""))
        // A name that no document has, twice; a field line between blocks.
        + record("Obce Pole", block(koniec, "\t\t<Nieznane_DATA_EDIT>a\r\n\t\t<Nieznane_DATA_EDIT>b\r\n")
                                  + "\t\t<Imie_DATA_EDIT>poza\r\n")
        + record("Dlugi Memo", block(*memoDoc, memoLines))
        + record("Zle Bajty", block(student, "\t\t<Imie_DATA_EDIT>a\x81\x98\r\n\t\t<Nazwisko_DATA_EDIT>\x90\r\n"))
        + record("DOBRY jan", "")
        + record("Urwany Ostatni", block(student, ""), false);
    writeFile(root() + "/zly.tlmr", file);

    const CheckReport r = checkCertificateFile(root() + "/zly.tlmr");
    ASSERT_TRUE(r.readable);
    EXPECT_EQ(r.students, 7);
    QStringList seen;
    for (const CheckFinding& f : r.findings)
        seen << QString::fromLatin1(f.student) + ": " + f.text;
    const QString memoText = QStringLiteral("pole %1 ma %2 wierszy, dozwolone %3")
                                 .arg(QString::fromLatin1(memo->name))
                                 .arg(memo->memoLines + 1)
                                 .arg(memo->memoLines);
    EXPECT_EQ(seen, (QStringList{
                        u"Bez Zamkniecia: blok „MEN-I/33/2 ukończenie szkoły” bez znacznika zamykającego"_qs,
                        u"Obce Pole: pole Nieznane_DATA_EDIT nie należy do bloku „MEN-I/33/2 ukończenie szkoły”"_qs,
                        u"Obce Pole: pole Imie_DATA_EDIT poza blokiem"_qs,
                        "Dlugi Memo: " + memoText,
                        u"Zle Bajty: bajty, które nie są tekstem Windows-1250"_qs,
                        u"Urwany Ostatni: rekord bez znacznika końca „</KONIEC DANYCH SWIADECTW>”"_qs,
                        u"Dobry Jan: ten sam uczeń zapisany 2 razy"_qs,
                    }));
    EXPECT_EQ(r.findings.last().line, 1); // the first record of the duplicate key
}

TEST(FileCheck, EmptyDocumentsReadAsTheirLinesWould)
{
    // The empty document blocks as a new student's record holds them: the check passes over
    // them whole where a block may start. The same file with LF line ends is read line by
    // line throughout: both must give the same findings on the same lines.
    const CurrentRecord fresh;
    QList<QByteArray> empty;
    for (int i = 0; i < DocumentTable::Count; ++i) {
        QByteArray b;
        fresh.document(i).vFunZapiszDaneDokumentu(b);
        empty << b;
    }
    const QByteArray student = block(studentSchema(), "\t\t<Imie_DATA_EDIT>Jan\r\n");
    const QByteArray all = empty.join();
    // The first edit of a block, holding a record's end tag.
    const DocumentSchema& taggedSchema = DocumentTable::schema(DocumentTable::ArkuszStr2);
    const FieldSpec* edit = nullptr;
    for (const FieldSpec& f : taggedSchema.fields)
        if (!edit && f.kind != FieldKind::Memo)
            edit = &f;
    ASSERT_TRUE(edit);
    QByteArray tagged = empty[DocumentTable::ArkuszStr2];
    const QByteArray editLine = "\t\t<" + edit->name + ">";
    tagged.insert(tagged.indexOf(editLine) + editLine.size(), "</KONIEC DANYCH SWIADECTW>");
    const QByteArray file =
        record("Caly Pusty", student + all)
        // A field line after the documents, on a line counted past them all.
        + record("Pole Po", student + all + "\t\t<Imie_DATA_EDIT>poza\r\n")
        // A block left open where the next empty one starts.
        + record("Otwarty", student + DocumentTable::schema(0).openingTagLine() + "\r\n" + empty.mid(1).join())
        // One holding a tag, then some out of record order.
        + record("Kolejnosc", student + empty[0] + empty[1] + tagged + empty[3] + empty[5] + empty[4])
        // An empty block outside any record.
        + empty[0];
    writeFile(root() + "/puste.tlmr", file);
    writeFile(root() + "/puste-lf.tlmr", QByteArray(file).replace("\r\n", "\n"));

    const CheckReport crlf = checkCertificateFile(root() + "/puste.tlmr");
    const CheckReport lf = checkCertificateFile(root() + "/puste-lf.tlmr");
    ASSERT_TRUE(crlf.readable);
    EXPECT_EQ(crlf.students, 4);
    const auto listed = [](const CheckReport& r) {
        QStringList seen;
        for (const CheckFinding& f : r.findings)
            seen << u"%1 (%2, wiersz %3): %4"_qs.arg(QString::fromLatin1(f.student)).arg(f.record).arg(f.line).arg(f.text);
        return seen;
    };
    const auto lineOf = [&](const QByteArray& text, qsizetype at) { return file.left(file.indexOf(text, at)).count('\n') + 1; };
    // The block after the open one starts on the line after its opening line.
    const qint64 open = lineOf("<DANE SWIADECTW DLA: Otwarty", 0) + student.count('\n') + 2;
    EXPECT_EQ(listed(crlf),
              (QStringList{
                  u"Pole Po (1, wiersz %1): pole Imie_DATA_EDIT poza blokiem"_qs.arg(lineOf("\t\t<Imie_DATA_EDIT>poza", 0)),
                  u"Otwarty (2, wiersz %1): blok „%2” bez znacznika zamykającego"_qs.arg(open).arg(
                      DocumentTable::schema(0).treeTitle),
                  u"Kolejnosc (3, wiersz %1): pole %2 zawiera znacznik pliku świadectw „</KONIEC DANYCH SWIADECTW>”"_qs
                      .arg(lineOf(editLine + "</KONIEC", 0))
                      .arg(QString::fromLatin1(edit->name)),
                  u"Kolejnosc (-1, wiersz %1): blok poza rekordem ucznia"_qs.arg(lineOf(empty[0], file.lastIndexOf(empty[0]))),
              }));
    EXPECT_EQ(listed(lf), listed(crlf));
}

TEST(FileCheck, AFileThatCannotBeReadSaysWhy)
{
    EXPECT_FALSE(checkCertificateFile(root() + "/brak.tlmr").readable);
    const CheckReport folder = checkCertificateFile(root());
    EXPECT_FALSE(folder.readable);
    EXPECT_NE(folder.error, 0);
}
