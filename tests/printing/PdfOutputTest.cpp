#include "PlacedTexts.h"
#include "../rendering/RenderingFakes.h"
#include "TestEnvironment.h"

#include "rendering/PageRenderer.h"
#include "printing/PrintJob.h"
#include "rendering/RenderOptions.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace testenv;

namespace {

struct PdfOutput : ::testing::Test {
    std::unique_ptr<ComposedDocument> document;
    std::array<int, 8> mm{};
    void SetUp() override
    {
        document = std::make_unique<ComposedDocument>("TFKoniec", RenderOptions(), composePlacedTextsCertificate());
    }
    void preset(const std::array<int, 8>& values) { mm = values; }
    bool print(PrintDevice& device) { return printDocuments(device, *document, mm, false).complete; }
};

} // namespace

// Through a preset that is not the shipped one, so that offset and both scales count.
TEST_F(PdfOutput, EveryTextLiesWhereItsRecordAndThePresetPutIt)
{
    for (const std::array<int, 8>& values : {std::array<int, 8>{12, 190, 8, 280, 3, 207, -2, 300},
                                             std::array<int, 8>{5, 205, 0, 297, 5, 205, 0, 297}}) {
        preset(values);
        const QString pdf = root() + "/wydruk.pdf";
        PdfDevice device(pdf);
        ASSERT_TRUE(print(device));
        const PdfText text = readPdfText(pdf);
        EXPECT_EQ(text.pages, 2);
        expectPlacedTexts(text, values);
    }
    EXPECT_TRUE(messages().shown().isEmpty());
}

TEST_F(PdfOutput, FileThatCannotBeWrittenIsReportedAndAnEarlierOneStaysWhole)
{
    preset({5, 205, 0, 297, 5, 205, 0, 297});
    const QString pdf = root() + "/stary.pdf";
    writeFile(pdf, "stary plik");
    // A folder in place of the file: the new file cannot be renamed there.
    PdfDevice intoFolder(root());
    EXPECT_FALSE(print(intoFolder));
    PdfDevice missingFolder(root() + "/brak/plik.pdf");
    EXPECT_FALSE(print(missingFolder));
    ASSERT_EQ(messages().shown().size(), 2);
    EXPECT_TRUE(messages().texts()[1].contains(root() + "/brak/plik.pdf"));
    EXPECT_EQ(messages().shown()[0].icon, platform::Icon::Error);
    EXPECT_EQ(readFile(pdf), "stary plik");
    EXPECT_TRUE(QDir(root()).entryList({"*.pdf*"}, QDir::Files).contains("stary.pdf"));
    EXPECT_EQ(QDir(root()).entryList({"*.pdf*"}, QDir::Files).size(), 1);
    // The file is written beside its place first, as every file of the program is: nothing of
    // a failed one is left, and a job begun and dropped leaves nothing either.
    PdfDevice dropped(root() + "/porzucony.pdf");
    ASSERT_TRUE(dropped.beginJob());
    EXPECT_EQ(QDir(root()).entryList({".porzucony.pdf.telmora-*"}, QDir::Files | QDir::Hidden).size(), 1);
    dropped.abortJob();
    EXPECT_EQ(QDir(root()).entryList({"*.pdf*"}, QDir::Files | QDir::Hidden), QStringList{"stary.pdf"});
}
