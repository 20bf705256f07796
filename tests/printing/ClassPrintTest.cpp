#include "PdfWords.h"
#include "TestEnvironment.h"

#include "editors/DocumentSchema.h"
#include "platform/TextCodec.h"
#include "program/DataFolder.h"
#include "printing/ClassPrint.h"
#include "printing/PrintJob.h"
#include "rendering/RenderOptions.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>
#include <gtest/gtest.h>

using namespace testenv;

namespace {

struct ClassPrint : ::testing::Test {
    QString file;
    QList<ClassStudent> students; // to print
    QList<ClassStudent> all;      // the file's, in tree order
    void SetUp() override
    {
        installShippedData();
        provisionDataFolder();
        file = QStringLiteral(TELMORA_SOURCE_DIR "/examples/przyklad.tlmr");
        ASSERT_TRUE(readClassInTreeOrder(file, all));
        ASSERT_GE(all.size(), 5);
    }
    PrintOutcome print(const PrintProgress& progress = {})
    {
        ClassDocuments documents(file, students, DocumentTable::Koniec, RenderOptions());
        PdfDevice pdf(root() + "/klasa.pdf");
        return printDocuments(pdf, documents, {12, 190, 8, 280, 3, 207, -2, 300}, true, progress);
    }
    static QString surname(const QByteArray& key) { return platform::fromCp1250(key).section(' ', 0, 0); }
};

} // namespace

TEST_F(ClassPrint, ChosenStudentsFrontAndBackInTreeOrderInOneFile)
{
    students = {all[0], all[2], all[4]};
    const PrintOutcome result = print();
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(result.sent, 3);
    const PdfText text = readPdfText(root() + "/klasa.pdf");
    EXPECT_EQ(text.pages, 6);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(text.on(2 * i + 1, surname(students[i].key)).isEmpty()) << i;
    EXPECT_TRUE(messages().shown().isEmpty());
}

// FAULT: every page carried its own copies of the stamp and the emblem (a class of 2,000
// made a PDF of 130 MB). Each picture is one image of the file, drawn on every page.
TEST_F(ClassPrint, EachPictureIsOneImageOfTheFileDrawnOnEveryPage)
{
    if (QStandardPaths::findExecutable("pdfimages").isEmpty())
        GTEST_SKIP() << "poppler-utils missing";
    students = all;
    ASSERT_TRUE(print().complete);
    QProcess list;
    list.start("pdfimages", {"-list", root() + "/klasa.pdf"});
    ASSERT_TRUE(list.waitForFinished(60000));
    // Columns: page, num, type, ..., object ID (the 11th).
    QSet<QString> objects;
    QSet<QString> pages;
    for (const QString& line : QString::fromUtf8(list.readAllStandardOutput()).split('\n').mid(2)) {
        const QStringList c = line.simplified().split(' ');
        if (c.size() > 10 && c[2] == "image") {
            objects.insert(c[10]);
            pages.insert(c[0]);
        }
    }
    EXPECT_EQ(objects.size(), 2); // the emblem and the stamp
    EXPECT_EQ(pages.size(), all.size()); // on the front of every certificate
    EXPECT_TRUE(messages().shown().isEmpty());
}

TEST_F(ClassPrint, CancellingHalfwayHandsNothingOver)
{
    students = all;
    int asked = 0;
    const PrintOutcome result = print([&](int done, int total, const QString& name) {
        ++asked;
        EXPECT_EQ(total, all.size());
        EXPECT_EQ(name, platform::fromCp1250(all[done].key));
        return done < 2;
    });
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(result.sent, 0);
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(QFile::exists(root() + "/klasa.pdf"));
}

// A listed student whose record cannot be found again (a header without the blank after
// the colon) stops the job with a message, rather than printing the pages of the student
// composed before under that name.
TEST_F(ClassPrint, StudentWhoseRecordCannotBeReadStopsTheJob)
{
    QByteArray bytes = readFile(file);
    bytes += "<DANE SWIADECTW DLA:Bez Odstepu>\r\n</KONIEC DANYCH SWIADECTW>\r\n";
    file = root() + "/klasa.tlmr";
    writeFile(file, bytes);
    ASSERT_TRUE(readClassInTreeOrder(file, students));
    ASSERT_TRUE(std::any_of(students.cbegin(), students.cend(), [](const ClassStudent& s) { return s.key == "ez Odstepu"; }));
    const PrintOutcome result = print();
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(result.sent, 0);
    EXPECT_FALSE(QFile::exists(root() + "/klasa.pdf"));
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].text,
              "Nie można odczytać danych ucznia ez Odstepu z pliku:\n" + file + "\nWydruk został przerwany.");
}
