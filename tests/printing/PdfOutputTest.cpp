#include "PlacedTexts.h"
#include "../rendering/RenderingFakes.h"
#include "TestEnvironment.h"

#include "rendering/PageRenderer.h"
#include "printing/PrintJob.h"
#include "rendering/RenderState.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace testenv;

namespace {

struct PdfOutput : ::testing::Test {
    RenderState state;
    DokumentDoWydruku job;
    void SetUp() override
    {
        composePlacedTextsCertificate(state);
        job.page1 = &state.Page1Picture;
        job.page2 = &state.Page2Picture;
        job.pageCount = 2;
        job.presetName = "próba";
    }
    void preset(const std::array<int, 8>& mm)
    {
        for (int i = 0; i < 8; ++i)
            job.values[i] = QString::number(mm[i]);
    }
};

} // namespace

// Through a preset that is not the shipped one, so that offset and both scales count.
TEST_F(PdfOutput, EveryTextLiesWhereItsRecordAndThePresetPutIt)
{
    for (const std::array<int, 8>& mm : {std::array<int, 8>{12, 190, 8, 280, 3, 207, -2, 300},
                                         std::array<int, 8>{5, 205, 0, 297, 5, 205, 0, 297}}) {
        preset(mm);
        const QString pdf = root() + "/wydruk.pdf";
        PdfWydruk device(pdf);
        ASSERT_TRUE(bFunDrukujDokument(device, job));
        const PdfText text = readPdfText(pdf);
        EXPECT_EQ(text.pages, 2);
        expectPlacedTexts(text, mm);
    }
    EXPECT_TRUE(messages().shown().isEmpty());
}

TEST_F(PdfOutput, FileThatCannotBeWrittenIsReportedAndAnEarlierOneStaysWhole)
{
    preset({5, 205, 0, 297, 5, 205, 0, 297});
    const QString pdf = root() + "/stary.pdf";
    writeFile(pdf, "stary plik");
    // A folder in place of the file: the new file cannot be renamed there.
    PdfWydruk intoFolder(root());
    EXPECT_FALSE(bFunDrukujDokument(intoFolder, job));
    PdfWydruk missingFolder(root() + "/brak/plik.pdf");
    EXPECT_FALSE(bFunDrukujDokument(missingFolder, job));
    ASSERT_EQ(messages().shown().size(), 2);
    EXPECT_TRUE(messages().texts()[1].contains(root() + "/brak/plik.pdf"));
    EXPECT_EQ(messages().shown()[0].icon, platform::Icon::Error);
    EXPECT_EQ(readFile(pdf), "stary plik");
    EXPECT_TRUE(QDir(root()).entryList({"*.pdf*"}, QDir::Files).contains("stary.pdf"));
    EXPECT_EQ(QDir(root()).entryList({"*.pdf*"}, QDir::Files).size(), 1);
}
