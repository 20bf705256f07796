/*
 * Puts the example file in place as the working copy, loads the student list from it, then reads
 * the records back by key and joins their bytes, which must equal the file.
 */
#include "TestEnvironment.h"

#include "records/CurrentRecord.h"
#include "records/CertificateFile.h"
#include "records/RecordFormat.h"
#include "records/StudentList.h"
#include "program/DataFolder.h"

#include <gtest/gtest.h>

using namespace testenv;

// The shipped example must stay a file the program reads and writes back unchanged.
TEST(ExampleFile, EveryRecordReadsAndWritesBackByteForByte)
{
    const QByteArray file = readFile(QStringLiteral(TELMORA_SOURCE_DIR "/examples/przyklad.tlmr"));
    ASSERT_FALSE(file.isEmpty());
    writeFile(strFunSciezkaKopiiRoboczej(), file);
    StudentList list{CertificateFile::workingCopy()};
    ASSERT_TRUE(list.bFunWczytajListeUczniow());
    QStringList shown;
    for (int i = 0; i < list.count(); ++i)
        shown << list.displayText(i);
    EXPECT_EQ(shown, (QStringList{u"Ćwiklińska Agnieszka"_qs, u"Kowalski Piotr"_qs, u"Łukasiewicz Marta"_qs,
                                  u"Nowak Anna"_qs, u"Ślusarczyk Tomasz"_qs, u"Wiśniewski Michał"_qs, u"Zając Paweł"_qs,
                                  u"Żukowska Katarzyna"_qs}));

    // Written back in file order, the records give the same bytes.
    QByteArray again;
    CurrentRecord r;
    // The list is in Polish alphabetical order, with Ć before K, which need not be the file's
    // order, so the keys come from the opening lines themselves. Splitting at LF leaves the CR of
    // a CR LF end on the line, and chopped(1) cuts it off.
    QList<QByteArray> fileOrder;
    for (const QByteArray& line : file.split('\n'))
        if (line.startsWith("<DANE SWIADECTW DLA: "))
            fileOrder << headerKey(line.chopped(1));
    // One CurrentRecord is filled again and again, so a value left over from the previous student
    // would show up in the bytes.
    for (const QByteArray& key : fileOrder) {
        ASSERT_TRUE(CertificateFile::workingCopy().bFunWczytajDaneUcznia(key, r));
        again += r.recordBytes(r.student.StudentKey);
    }
    EXPECT_TRUE(again == file);
    EXPECT_TRUE(messages().shown().isEmpty());
}
