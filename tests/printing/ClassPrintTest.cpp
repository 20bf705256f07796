#include "PdfWords.h"
#include "TestEnvironment.h"

#include "editors/DocumentSchema.h"
#include "platform/TextCodec.h"
#include "program/DataFolder.h"
#include "printing/ClassPrint.h"
#include "printing/PrintJob.h"
#include "rendering/RenderState.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace testenv;

namespace {

struct ClassPrint : ::testing::Test {
    RenderState state;
    WydrukKlasy job;
    QList<QByteArray> all;
    void SetUp() override
    {
        installShippedData();
        provisionDataFolder();
        job.file = QStringLiteral(TELMORA_SOURCE_DIR "/examples/przyklad.tlmr");
        ASSERT_TRUE(bFunKluczeWKolejnosciListy(job.file, all));
        ASSERT_GE(all.size(), 5);
        job.entry = DocumentTable::Koniec;
        job.mm = {12, 190, 8, 280, 3, 207, -2, 300};
    }
    static QString surname(const QByteArray& key) { return platform::fromCp1250(key).section(' ', 0, 0); }
};

} // namespace

TEST_F(ClassPrint, ChosenStudentsFrontAndBackInTreeOrderInOneFile)
{
    job.keys = {all[0], all[2], all[4]};
    PdfWydruk pdf(root() + "/klasa.pdf");
    const WynikWydrukuKlasy result = drukujKlase(pdf, state, job);
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(result.sent, 3);
    const PdfText text = readPdfText(root() + "/klasa.pdf");
    EXPECT_EQ(text.pages, 6);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(text.on(2 * i + 1, surname(job.keys[i])).isEmpty()) << i;
    EXPECT_FALSE(state.PrintingMode);
    EXPECT_TRUE(messages().shown().isEmpty());
}

TEST_F(ClassPrint, CancellingHalfwayHandsNothingOver)
{
    job.keys = all;
    int asked = 0;
    job.progress = [&](int done, const QByteArray&) {
        ++asked;
        return done < 2;
    };
    PdfWydruk pdf(root() + "/klasa.pdf");
    const WynikWydrukuKlasy result = drukujKlase(pdf, state, job);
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
    QByteArray file = readFile(job.file);
    file += "<DANE SWIADECTW DLA:Bez Odstepu>\r\n</KONIEC DANYCH SWIADECTW>\r\n";
    job.file = root() + "/klasa.tlmr";
    writeFile(job.file, file);
    ASSERT_TRUE(bFunKluczeWKolejnosciListy(job.file, job.keys));
    ASSERT_TRUE(job.keys.contains("ez Odstepu"));
    PdfWydruk pdf(root() + "/klasa.pdf");
    const WynikWydrukuKlasy result = drukujKlase(pdf, state, job);
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(result.sent, 0);
    EXPECT_FALSE(QFile::exists(root() + "/klasa.pdf"));
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].text,
              "Nie można odczytać danych ucznia ez Odstepu z pliku:\n" + job.file + "\nWydruk został przerwany.");
}
