// "Kalibracja drukarki..." in the print dialog, as a user goes through it: the page with the
// crosses, the ruler's measurements typed in, the computed offset and stretch, the preset.
#include "PdfWords.h"
#include "TestEnvironment.h"
#include "UserSteps.h"

#include "program/Settings.h"
#include "ui/PrintDialog.h"
#include "ui/PrinterCalibrationDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace testenv;

namespace {

const QByteArray kPresets = "<A4 standardowe>5,205,0,297,5,205,0,297\r\n";

struct CalibrationWindow : ::testing::Test {
    std::unique_ptr<TFDrukuj> dialog;

    void SetUp() override
    {
        installShippedData();
        provisionDataFolder();
        writeFile(mainDataDir() + "/marginesy.set", kPresets);
        bFunZapiszDanaDoPlikuUstawien(kMarginPresetTag, "A4 standardowe");
        dialog = std::make_unique<TFDrukuj>();
        dialog->show();
        choose(dialog->printers(), dialog->printers()->findText(TFDrukuj::pdfEntry()));
    }
    // Opens the assistant; steps act on it, and it is closed afterwards if still open.
    void calibrate(const std::function<void(PrinterCalibrationDialog&)>& steps)
    {
        whenShown(dialog.get(), [this] { return dialog->findChild<PrinterCalibrationDialog*>(); }, [steps](QWidget* w) {
            auto* assistant = static_cast<PrinterCalibrationDialog*>(w);
            steps(*assistant);
            if (assistant->isVisible())
                assistant->reject();
        });
        QTest::mouseClick(dialog->findChild<QPushButton*>("KalibracjaDrukarkiButton"), Qt::LeftButton);
    }
};

// Where a printer that shifts by 2.5 mm and stretches by 1.2% both ways puts each cross,
// as typed from a ruler.
void typeMeasurements(PrinterCalibrationDialog& a, int page, double offset, double stretch)
{
    const QPointF crosses[4] = {QPointF(10, 10), QPointF(200, 10), QPointF(10, 287), QPointF(200, 287)};
    for (int c = 1; c <= 4; ++c) {
        const QPointF at = crosses[c - 1];
        for (bool across : {true, false}) {
            QLineEdit* e = a.measurement(page, c, across);
            e->clear();
            const double mm = offset + stretch * (across ? at.x() : at.y());
            QTest::keyClicks(e, QString::number(mm, 'f', 1).replace('.', ','));
        }
    }
}

} // namespace

TEST_F(CalibrationWindow, MeasuredCrossesGiveTheOffsetAndStretchAndANewPreset)
{
    calibrate([&](PrinterCalibrationDialog& a) {
        EXPECT_EQ(a.windowTitle(), "Kalibracja drukarki");
        // The page: four crosses on plain paper, into a PDF file here.
        const QString pdf = root() + "/kalibracja.pdf";
        messages().setNextFileName(pdf);
        QTest::mouseClick(a.findChild<QPushButton*>("DrukujStroneButton"), Qt::LeftButton);
        const PdfText page = readPdfText(pdf);
        EXPECT_EQ(page.pages, 1);
        EXPECT_FALSE(page.on(1, "Kalibracja").isEmpty());
        for (const char* n : {"1", "2", "3", "4"}) // each cross's number ("1" also in "strona 1")
            EXPECT_GE(page.on(1, n).size(), 1) << n;

        typeMeasurements(a, 1, 2.5, 1.012);
        QTest::mouseClick(a.findChild<QPushButton*>("ObliczButton"), Qt::LeftButton);
        // Read to a tenth of a millimetre, the figures come out near 2.5 mm and 1.2%.
        EXPECT_TRUE(a.result()->text().contains(u"w poziomie: przesunięcie +2,4"_qs)) << a.result()->text().toStdString();
        EXPECT_TRUE(a.result()->text().contains(u"rozciągnięcie +1,2"_qs)) << a.result()->text().toStdString();
        EXPECT_TRUE(a.findChild<QLabel*>("Strona1Krzyzyk4OdchylkaLabel")->text().startsWith(u"odchyłka 0,0"_qs));
        a.grab().save(root() + "/kalibracja.png");
        // Saved as a new preset under the printer's name, which becomes the chosen one.
        messages().setNextInput("Plik PDF");
        QTest::mouseClick(a.findChild<QPushButton*>("ZapiszNoweButton"), Qt::LeftButton);
    });
    const QByteArray file = readFile(mainDataDir() + "/marginesy.set");
    ASSERT_TRUE(file.startsWith(kPresets));
    EXPECT_TRUE(file.mid(kPresets.size()).startsWith("<Plik PDF>5,205,0,297,5,205,0,297|1:2.4")) << file.toStdString();
    EXPECT_TRUE(file.endsWith("\r\n"));
    EXPECT_FALSE(file.contains("|2:"));
    EXPECT_EQ(dialog->presets()->currentText(), "Plik PDF");
    ASSERT_TRUE(dialog->correction().page1);
    EXPECT_NEAR(dialog->correction().page1->across.stretch, 1.012, 0.0005);
    EXPECT_FALSE(dialog->correction().page2);
    EXPECT_TRUE(dialog->findChild<QLabel*>("KalibracjaLabel")->text().startsWith(u"Poprawka drukarki, strona 1"_qs));
}

TEST_F(CalibrationWindow, BadMeasurementsGetAClearMessageAndChangeNothing)
{
    struct Case {
        const char* what;
        int page, cross;
        bool across;
        const char* typed; // null: none typed over the measurements
        const char* says;
        double backStretch = 1;
    } cases[] = {
        {"off the paper", 1, 2, true, "215", "poza kartką"},
        {"swapped", 1, 3, false, "5", "krzyżyki są zamienione"},
        {"not a number", 1, 1, true, "12 mm", "\"12 mm\" nie jest liczbą milimetrów"},
        {"left empty", 1, 4, false, "", "nie został wpisany"},
        {"the back shrunk by 6%", 2, 2, true, nullptr, "węziej o 6,0% w poziomie", 0.94},
    };
    calibrate([&](PrinterCalibrationDialog& a) {
        a.secondPage()->setChecked(true);
        for (const Case& c : cases) {
            typeMeasurements(a, 1, 0, 1);
            typeMeasurements(a, 2, 0, c.backStretch);
            if (c.typed) {
                QLineEdit* e = a.measurement(c.page, c.cross, c.across);
                e->clear();
                QTest::keyClicks(e, QString::fromUtf8(c.typed));
            }
            messages().clear();
            QTest::mouseClick(a.findChild<QPushButton*>("ObliczButton"), Qt::LeftButton);
            ASSERT_EQ(messages().shown().size(), 1) << c.what;
            EXPECT_TRUE(messages().texts()[0].contains(QString::fromUtf8(c.says))) << c.what << ": "
                                                                                   << messages().texts()[0].toStdString();
            EXPECT_TRUE(messages().texts()[0].endsWith(u"Nic nie zostało zmienione."_qs));
            EXPECT_EQ(messages().shown()[0].caption, "Kalibracja drukarki");
            EXPECT_FALSE(a.findChild<QPushButton*>("ZapiszNoweButton")->isEnabled()) << c.what;
            EXPECT_TRUE(a.correction().isEmpty());
        }
        // Measured right, both pages: the chosen preset keeps its edges and gets both.
        typeMeasurements(a, 1, -1.5, 0.995);
        typeMeasurements(a, 2, 1.0, 1.004);
        QTest::mouseClick(a.findChild<QPushButton*>("ObliczButton"), Qt::LeftButton);
        QTest::mouseClick(a.findChild<QPushButton*>("ZapiszWybraneButton"), Qt::LeftButton);
    });
    const QByteArray file = readFile(mainDataDir() + "/marginesy.set");
    const QByteArray start = "<A4 standardowe>5,205,0,297,5,205,0,297|";
    ASSERT_TRUE(file.startsWith(start)) << file.toStdString();
    const PrinterCorrection stored = correctionOfText(file.mid(start.size() - 1).chopped(2));
    ASSERT_TRUE(stored.page1 && stored.page2);
    EXPECT_NEAR(stored.page1->across.offset, -1.5, 0.1); // typed to a tenth of a millimetre
    EXPECT_NEAR(stored.page1->down.stretch, 0.995, 0.0005);
    EXPECT_NEAR(stored.page2->across.offset, 1.0, 0.1);
    EXPECT_NEAR(stored.page2->down.stretch, 1.004, 0.0005);
    EXPECT_EQ(dialog->correction(), stored);
}
