/*
 * Runs vFunRysujSwiadectwo on small formatting files and checks what it draws, shows and reports.
 * A test writes the records to the test data folder, gives the fake document a value for each
 * control it should have, renders, and then reads the recorded drawing calls, the preview's
 * pictures or the messages. Files, document values and options stay in force for later renders
 * within a test, while the recorded pages hold the latest render only. Records name a control and
 * its box as left, top, right, bottom; the name decides the kind of drawing and, on the
 * certificate, the page.
 */
#include "RenderingFakes.h"
#include "TestEnvironment.h"

#include "rendering/PageRenderer.h"
#include "rendering/Preview.h"
#include "rendering/RenderOptions.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace testenv;

namespace {

// Google Test builds a new fixture for every TEST_F, so options, document and preview do not carry
// over from one test to the next.
struct Renderer : ::testing::Test {
    RenderOptions options;
    FakePreview preview;
    RecordingPages pages;
    FakeDocument document;

    // Crossing out is off unless a test turns it on, so that empty fields add no strokes to tests
    // about something else.
    void SetUp() override { options.WykreskujPuste = false; }

    static void layout(const QString& file, const QString& lines)
    {
        writeFile(mainDataDir() + "/kalibracja/" + file, cp1250Lines(lines));
    }
    // Works on a copy of the options: the printing mode of one call does not stay set for the
    // next, while changes a test makes to `options` do.
    void render(const QString& form, bool print = false)
    {
        RenderOptions o = options;
        o.PrintingMode = print;
        vFunRysujSwiadectwo(form, document, o, pages, &preview);
    }
    // The texts in the order they were drawn, which is the order of the records. A memo drawn
    // whole is one entry with line breaks inside.
    QStringList texts(int page) const
    {
        QStringList out;
        for (const DrawOp& op : pages.recorded(page).ops())
            if (op.kind == DrawOp::Text)
                out << op.text;
        return out;
    }
    // The lines that cross out empty fields; frames are recorded as outlines and do not appear
    // here.
    QList<DrawOp> strokes(int page) const { return opsOf(pages.recorded(page), DrawOp::Stroke); }
};

const QString kCertificateFile = "kalibracja_telmora_koniec.set";

} // namespace

TEST_F(Renderer, CertificateSortsRecordsOntoItsTwoPages)
{
    // Besides the plain records there are lines to be passed over: an empty one, one without a
    // control name, a field the document lacks and a name of no known kind. The name with both
    // `_STR1_DATA_LABEL` and `_STR2_DATA_EDIT` fits two rules; the first takes it, so it is drawn
    // once, on page 1.
    layout(kCertificateFile, "<STALY_Ukonczyl_STR1_DATA_LABEL>10,0,300,100,Arial,12,0,0,0,0,0\n"
                             "\n"
                             "no record here, 10,20,30\n"
                             "<ZMIENNA_Imie_STR2_DATA_EDIT>10,0,300,200,Arial,12,0,0,0,0,0\n"
                             "<ZMIENNA_Klasa_STR1_DATA_COMBOBOX>10,0,300,300,Arial,12,0,0,0,0,0\n"
                             "<ZMIENNA_Opis_STR2_DATA_MEMO>10,0,300,400,Arial,12,0,0,0,0,0\n"
                             "<ZMIENNA_Brak_STR1_DATA_EDIT>10,0,300,400,Arial,12,0,0,0,0,0\n"
                             "<X_STR2_RAMKA>1,2,3,4,Arial,12,0,0,0,0,0\n"
                             "<X_STR1_LINIA_Z_KROPEK>0,0,12,50,Arial,12,0,0,0,0,0\n"
                             "<ZMIENNA_Nic_STR1_DATA_LABEL_STR2_DATA_EDIT>10,0,300,400,Arial,12,0,0,0,0,0\n"
                             "<GRAFIKA: RAMKA ZDJECIA>5,6,7,8,Arial,12,0,0,0,0,0\n"
                             "<Nothing>5,6,7,8,Arial,12,0,0,0,0,0\n");
    document.set("STALY_Ukonczyl_STR1_DATA_LABEL", "ukończył");
    document.set("ZMIENNA_Imie_STR2_DATA_EDIT", "Jan");
    document.set("ZMIENNA_Klasa_STR1_DATA_COMBOBOX", "IV");
    document.set("ZMIENNA_Opis_STR2_DATA_MEMO", QStringList{"linia 1", "linia 2"});
    document.set("ZMIENNA_Nic_STR1_DATA_LABEL_STR2_DATA_EDIT", "pierwsza reguła");
    render("TFKoniec");

    EXPECT_EQ(texts(1), (QStringList{"ukończył", "IV", "pierwsza reguła"}));
    // The certificate's memo goes out as a single text, its lines joined, and not as a text for
    // each line.
    EXPECT_EQ(texts(2), (QStringList{"Jan", "linia 1\nlinia 2"}));
    EXPECT_EQ(opsOf(pages.recorded(1), DrawOp::TextAt).size(), 2); // the dots at 0 and 6
    const auto frames1 = opsOf(pages.recorded(1), DrawOp::Outline);
    const auto frames2 = opsOf(pages.recorded(2), DrawOp::Outline);
    ASSERT_EQ(frames1.size(), 1);
    EXPECT_EQ(frames1[0].box, (Box{5, 6, 7, 8}));
    ASSERT_EQ(frames2.size(), 1);
    EXPECT_EQ(frames2[0].box, (Box{1, 2, 3, 4}));
    // The fake keeps a list of the calls, so this also proves that the second page was switched
    // just once.
    EXPECT_EQ(preview.secondPageVisible, QList<bool>{true});
    EXPECT_TRUE(messages().shown().isEmpty()); // nor for the control the form lacks
    EXPECT_FALSE(pages.isOpen());
}

TEST_F(Renderer, DrukBezKropekChoosesTheCertificateFileOnly)
{
    // These files end without a line break, so the last record has to be read without one.
    layout(kCertificateFile, "<STALY_A_STR1_DATA_LABEL>10,0,300,100,Arial,12,0,0,0,0,0");
    layout("kalibracja_telmora_koniec_bk.set", "<STALY_B_STR1_DATA_LABEL>10,0,300,100,Arial,12,0,0,0,0,0");
    layout("kalibracja_telmora_arkusz_str2.set", "<STALY_C_DATA_LABEL>10,0,300,100,Arial,12,0,0,0,0,0");
    document.set("STALY_A_STR1_DATA_LABEL", "z kropkami").set("STALY_B_STR1_DATA_LABEL", "bez kropek");
    document.set("STALY_C_DATA_LABEL", "arkusz");

    // The choice of file has to be the same for the preview and for print.
    for (bool print : {false, true}) {
        // Set again in each round, because the round before leaves it true.
        options.PrintNoDots = false;
        render("TFKoniec", print);
        EXPECT_EQ(texts(1), QStringList{"z kropkami"});
        options.PrintNoDots = true;
        render("TFKoniec", print);
        EXPECT_EQ(texts(1), QStringList{"bez kropek"});
        // The option is still on here, and the grade sheet is read from its usual file: there is
        // no "_bk" file for it in this test.
        render("TFArkuszStr2", print);
        EXPECT_EQ(texts(1), QStringList{"arkusz"});
    }
}

TEST_F(Renderer, GradeSheetsDrawEverythingOnPageOneAndHideTheSecondTab)
{
    // The names carry page marks, but a grade sheet does not sort by them: both fields, and the
    // dots marked `_STR2_`, land on page 1. The dots run from 0 to 6 in steps of 6 and the right
    // edge is left out, which gives a single dot at 0.
    layout("kalibracja_telmora_arkusz_str3b.set", "<ZMIENNA_A_STR1_DATA_EDIT>10,0,300,100,Arial,12,0,0,0,0,0\n"
                                                  "<ZMIENNA_B_STR2_DATA_EDIT>10,0,300,100,Arial,12,0,0,0,0,0\n"
                                                  "<GRAFIKA: RAMKA>1,2,3,4,Arial,12,0,0,0,0,0\n"
                                                  "<X_STR2_LINIA_Z_KROPEK>0,0,6,50,Arial,12,0,0,0,0,0\n"
                                                  "<X_RAMKA>1,2,3,4,Arial,12,0,0,0,0,0\n");
    document.set("ZMIENNA_A_STR1_DATA_EDIT", "a").set("ZMIENNA_B_STR2_DATA_EDIT", "b");
    render("TFArkuszStr3b");
    EXPECT_EQ(texts(1), (QStringList{"a", "b"}));
    EXPECT_TRUE(pages.recorded(2).ops().isEmpty());
    EXPECT_EQ(opsOf(pages.recorded(1), DrawOp::Outline).size(), 1); // "_RAMKA" is no grade-sheet kind
    EXPECT_EQ(opsOf(pages.recorded(1), DrawOp::TextAt).size(), 1);
    EXPECT_EQ(preview.secondPageVisible, QList<bool>{false});
}

// FAULT: a boy's certificate read "ukończył–": the empty ending after a word printed on the
// blank was crossed out like a field of its own.
TEST_F(Renderer, OptionalWordsAndWordEndingsLeftEmptyAreNeitherDrawnNorCrossedOut)
{
    // With crossing out off there would be no strokes whatever the names, and the counts below
    // would prove nothing.
    options.WykreskujPuste = true;
    layout(kCertificateFile, "<ZMIENNA_SzkolaWE_STR1_DATA_EDIT>10,0,300,100,Arial,12,0,0,0,0,0\n"
                             "<ZMIENNA_UrodzonyWE_STR1_DATA_EDIT>10,0,300,100,Arial,12,0,0,0,0,0\n"
                             "<ZMIENNA_UkonczylA_STR1_DATA_EDIT>10,0,300,100,Arial,12,0,0,0,0,0\n"
                             "<ZMIENNA_Inne_STR1_DATA_EDIT>10,0,300,100,Arial,12,0,0,0,0,0\n"
                             "<ZMIENNA_SzkolaWE_STR2_DATA_EDIT>10,0,300,100,Arial,12,0,0,0,0,0\n");
    document.set("ZMIENNA_SzkolaWE_STR1_DATA_EDIT", "")
        .set("ZMIENNA_UrodzonyWE_STR1_DATA_EDIT", "")
        .set("ZMIENNA_UkonczylA_STR1_DATA_EDIT", "")
        .set("ZMIENNA_Inne_STR1_DATA_EDIT", "")
        .set("ZMIENNA_SzkolaWE_STR2_DATA_EDIT", "");
    render("TFKoniec");
    // Of the four empty fields on page 1 only "Inne" is crossed out. "SzkolaWE" is exempt there
    // but not on page 2, so the exemption goes by the whole name with its page mark.
    EXPECT_EQ(strokes(1).size(), 1);
    EXPECT_EQ(strokes(2).size(), 1);

    // Being optional matters only while the field is empty; with a value it is drawn like any
    // other.
    document.set("ZMIENNA_SzkolaWE_STR1_DATA_EDIT", "we");
    render("TFKoniec");
    EXPECT_EQ(texts(1), QStringList{"we"});

    // The names without a page mark are exempt on their own account: six empty fields here leave a
    // single stroke.
    layout("kalibracja_telmora_arkusz_str1.set", "<ZMIENNA_UrWE_DATA_EDIT>10,0,300,100,Arial,12,0,0,0,0,0\n"
                                                 "<ZMIENNA_SzkolaWE_DATA_EDIT>10,0,300,100,Arial,12,0,0,0,0,0\n"
                                                 "<ZMIENNA_UrodzonyWE_DATA_EDIT>10,0,300,100,Arial,12,0,0,0,0,0\n"
                                                 "<ZMIENNA_UrodzonyA_DATA_EDIT>10,0,300,100,Arial,12,0,0,0,0,0\n"
                                                 "<ZMIENNA_PrzyjetyA_DATA_EDIT>10,0,300,100,Arial,12,0,0,0,0,0\n"
                                                 "<ZMIENNA_WpisanyA_DATA_EDIT>10,0,300,100,Arial,12,0,0,0,0,0\n");
    document.set("ZMIENNA_UrWE_DATA_EDIT", "").set("ZMIENNA_SzkolaWE_DATA_EDIT", "");
    document.set("ZMIENNA_UrodzonyA_DATA_EDIT", "").set("ZMIENNA_PrzyjetyA_DATA_EDIT", "");
    document.set("ZMIENNA_WpisanyA_DATA_EDIT", "");
    document.set("ZMIENNA_UrodzonyWE_DATA_EDIT", "");
    render("TFArkuszStr1");
    EXPECT_EQ(strokes(1).size(), 1); // only the certificate's word is not optional here
}

TEST_F(Renderer, MemoRecordsTakeTheMemoLinesInTurn)
{
    options.WykreskujPuste = true;
    // The record's last character does not choose the line: "MEMOx" has no digit and still takes
    // the third line of M. M has only two, so that record counts as empty.
    layout("kalibracja_telmora_arkusz_str2.set", "<ZMIENNA_M_DATA_MEMO1>10,0,300,100,Arial,12,0,0,0,0,0\n"
                                                 "<ZMIENNA_M_DATA_MEMO2>10,0,300,120,Arial,12,0,0,0,0,0\n"
                                                 "<STALY_X_DATA_LABEL>10,0,300,130,Arial,12,0,0,0,0,0\n"
                                                 "<ZMIENNA_M_DATA_MEMOx>10,0,300,140,Arial,12,0,0,0,0,0\n"
                                                 "<ZMIENNA_N_DATA_MEMO1>10,0,300,160,Arial,12,0,0,0,0,0\n"
                                                 "<ZMIENNA_Q_DATA_MEMO1>10,0,300,170,Arial,12,0,0,0,0,0\n"
                                                 "<ZMIENNA_M_DATA_MEMO1>10,0,300,180,Arial,12,0,0,0,0,0\n"
                                                 "<ZMIENNA_M_DATA_MEMO2>10,0,300,200,Arial,12,0,0,0,0,0\n");
    document.set("ZMIENNA_M_DATA_MEMO", QStringList{"A", "B"});
    document.set("ZMIENNA_N_DATA_MEMO", QStringList{"N1"});
    document.set("STALY_X_DATA_LABEL", "etykieta");
    render("TFArkuszStr2");
    // Q is no control: skipped without breaking N's or M's count. A label between does not
    // break the count; N in between restarts it for M.
    EXPECT_EQ(texts(1), (QStringList{"A", "B", "etykieta", "N1", "A", "B"}));
    ASSERT_EQ(strokes(1).size(), 1);
    // The box of that record ends at 140, and the stroke runs ten units above its bottom edge.
    EXPECT_EQ(strokes(1)[0].from.y(), 130); // the third line of M, crossed out

    options.WykreskujPuste = false;
    render("TFArkuszStr2");
    EXPECT_TRUE(strokes(1).isEmpty());

    // Title pages have no memos: such a record draws nothing.
    layout("kalibracja_telmora_arkusz_str1b.set", "<ZMIENNA_M_DATA_MEMO1>10,0,300,100,Arial,12,0,0,0,0,0");
    // M still has its two lines in the document, so the empty page comes from the form and not
    // from a missing value.
    render("TFArkuszStr1b");
    EXPECT_TRUE(pages.recorded(1).ops().isEmpty());
}

TEST_F(Renderer, EveryFormReadsItsOwnFile)
{
    // The forms and the file names below are paired by index, so a change in the order of
    // documentForms() needs the same change in `files`.
    const QStringList forms = documentForms();
    ASSERT_EQ(forms.size(), 11);
    const QString files[] = {"koniec", "arkusz_str1", "arkusz_str2", "arkusz_str3", "arkusz_str4", "arkusz_str5",
                             "arkusz_str6", "arkusz_str1b", "arkusz_str2b", "arkusz_str3b", "arkusz_str6b"};
    for (int i = 0; i < 11; ++i) {
        // On the certificate a caption needs a page mark in its name to be drawn; the grade sheets
        // do without.
        const QString label = i == 0 ? "STALY_F_STR1_DATA_LABEL" : "STALY_F_DATA_LABEL";
        layout("kalibracja_telmora_" + files[i] + ".set", "<" + label + ">10,0,300,100,Arial,12,0,0,0,0,0");
        document.set(label, files[i]);
    }
    for (int i = 0; i < 11; ++i) {
        // The ten sheets share one control name, and the loop above left it with the last file's
        // text, so the value is set again before each render.
        document.set("STALY_F_DATA_LABEL", files[i]);
        render(forms[i]);
        EXPECT_EQ(texts(1), QStringList{files[i]}) << qPrintable(forms[i]);
    }
    EXPECT_FALSE(isDocumentForm("TFGlowna"));
}

TEST_F(Renderer, PreviewDrawsThePagesOverTheirBackgrounds)
{
    // QImage::save does not create folders, so this one has to exist before the background is
    // written.
    QDir().mkpath(mainDataDir() + "/grafika");
    QImage background(1031, 1462, QImage::Format_RGB32);
    background.fill(Qt::green);
    ASSERT_TRUE(background.save(mainDataDir() + "/grafika/sw_str1_prw.bmp", "BMP"));
    layout(kCertificateFile, "<A_STR1_RAMKA>0,0,885,1314,Arial,12,0,0,0,0,0\n<B_STR2_RAMKA>0,0,885,1314,Arial,12,0,0,0,0,0");

    // Page 2 has no background: it goes over what Image2 showed before.
    QImage before(1031, 1462, QImage::Format_RGB32);
    before.fill(Qt::yellow);
    // images[1] stands for Image2. Yellow tells the picture kept from before apart from the green
    // background of page 1.
    preview.images[1] = before;
    render("TFKoniec");
    ASSERT_EQ(preview.imagesSet, 2);
    const QImage& one = preview.images[0];
    const QImage& two = preview.images[1];
    EXPECT_EQ(one.size(), QSize(1031, 1462));
    // Pixel 10, 10 lies outside the frame, so it shows what the page was drawn over.
    EXPECT_EQ(one.pixel(10, 10), QColor(Qt::green).rgb());
    EXPECT_EQ(two.pixel(10, 10), QColor(Qt::yellow).rgb());
    for (const QImage* image : {&one, &two}) {
        // The frame of 885 by 1314 units starts at pixel 74, 74 and has its last black pixel at
        // 956, 1387. The neighbours one pixel further out must not be black, which fixes the scale
        // and the offset to the pixel.
        EXPECT_EQ(image->pixel(74, 74), QColor(Qt::black).rgb());  // the frame's corners
        EXPECT_EQ(image->pixel(956, 1387), QColor(Qt::black).rgb());
        EXPECT_NE(image->pixel(957, 1388), QColor(Qt::black).rgb());
        EXPECT_NE(image->pixel(73, 73), QColor(Qt::black).rgb());
    }

    // Grade sheets: their background for Image1; Image2 is drawn with an empty page.
    ASSERT_TRUE(background.save(mainDataDir() + "/grafika/arkusz_pionowa_prw.bmp", "BMP"));
    // An empty file is a valid layout with nothing to draw; it causes no message, as the count of
    // one further down shows.
    layout("kalibracja_telmora_arkusz_str4.set", "");
    // Kept before the render, to compare the whole picture afterwards and not a few pixels.
    const QImage image2 = preview.images[1];
    render("TFArkuszStr4");
    // The certificate's frame left this pixel black; green shows that the sheet starts from its
    // background and not from the old picture.
    EXPECT_EQ(preview.images[0].pixel(74, 74), QColor(Qt::green).rgb());
    EXPECT_EQ(preview.images[1], image2);

    // A damaged background is reported and leaves the picture the image had.
    writeFile(mainDataDir() + "/grafika/arkusz_pionowa_prw.bmp", "BM garbage");
    render("TFArkuszStr4");
    EXPECT_EQ(preview.images[0].pixel(10, 10), QColor(Qt::green).rgb());
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_TRUE(messages().shown()[0].text.contains("arkusz_pionowa_prw.bmp"));
}

TEST_F(Renderer, PrintModeLeavesThePreviewAndDrawsStampsPerTest)
{
    layout(kCertificateFile, "<GRAFIKA: PIECZATKA ZDJECIA>10,20,30,40,Arial,12,0,0,0,0,0\n");
    render("TFKoniec", true);
    // The preview is passed in print mode too, and must come out of it untouched.
    EXPECT_EQ(preview.imagesSet, 0);
    EXPECT_FALSE(pages.isOpen());
    // It passes both stamp tests: the missing picture is reported twice.
    ASSERT_EQ(messages().shown().size(), 2);
    EXPECT_EQ(messages().texts()[0], messages().texts()[1]);
    EXPECT_TRUE(messages().texts()[0].startsWith("Plik nie istnieje\n"));
}

TEST_F(Renderer, AMissingFormattingFileIsReportedAndLeavesEmptyPages)
{
    QDir().mkpath(mainDataDir());
    // With this option the message has to name the "_bk" file, the one that was really tried.
    options.PrintNoDots = true;
    render("TFKoniec");
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].text, "Funkcja: vFunRysujSwiadectwo()\n\nBłąd podczas próby otwarcia pliku do odczytu\n"
                                              + mainDataDir()
                                              + "/kalibracja/kalibracja_telmora_koniec_bk.set\nKod błędu :2");
    EXPECT_EQ(messages().shown()[0].caption, "Błąd");
    // The pages are opened once and closed again although the file could not be read, so a failed
    // render leaves no page open.
    EXPECT_EQ(pages.openCount(), 1);
    EXPECT_FALSE(pages.isOpen());
    EXPECT_TRUE(pages.recorded(1).ops().isEmpty() && pages.recorded(2).ops().isEmpty());
    // After the error the preview keeps its pictures and its second tab as they were.
    EXPECT_EQ(preview.imagesSet, 0);
    EXPECT_TRUE(preview.secondPageVisible.isEmpty());
}

TEST_F(Renderer, AFolderInPlaceOfTheFormattingFileIsReported)
{
    // Something does exist at the path, so a check for existence alone would pass. The folder has
    // to be reported as a failed opening, with code 21 where a missing file gives 2.
    QDir().mkpath(mainDataDir() + "/kalibracja/kalibracja_telmora_koniec.set");
    render("TFKoniec");
    EXPECT_EQ(messages().texts(),
              QStringList{"Funkcja: vFunRysujSwiadectwo()\n\nBłąd podczas próby otwarcia pliku do odczytu\n" + mainDataDir()
                          + "/kalibracja/kalibracja_telmora_koniec.set\nKod błędu :21"});
    EXPECT_EQ(preview.imagesSet, 0);
}

TEST_F(Renderer, DamagedFormattingFilesNeitherCrashNorHang)
{
    // The records have missing and non-numeric fields, numbers beyond 32 bits, a font size of 5000
    // and one of 0, edges in reverse order and coordinates at the limits of int, where right minus
    // left overflows. The last lines are bare separators.
    QByteArray bytes = cp1250Lines("<ZMIENNA_A_STR1_DATA_EDIT>abc,,,\n"
                                   "<ZMIENNA_A_STR1_DATA_EDIT>-5,-5,-900000000000,99999999999,Arial,5000,3,1,1,1,1\n"
                                   "<ZMIENNA_A_STR1_DATA_EDIT>900,900,10,10,Brak Takiej Czcionki,0,7,0,0,0,0\n"
                                   "<X_STR1_LINIA_Z_KROPEK>-2147483648,0,2147483647,2147483647,Arial,12,0,0,0,0,0\n"
                                   "<X_STR2_RAMKA>2147483647,2147483647,-2147483648,-2147483648,Arial,12,0,0,0,0,0\n"
                                   "<GRAFIKA: ORZELEK>1,2\n"
                                   ">\n<\n<>\n,,,,,,,,,,,,,,\n");
    // One line of about four megabytes and one of two: a parser that rescans or copies the rest of
    // the line at every separator would seem to hang here.
    bytes += "<ZMIENNA_A_STR1_DATA_EDIT>" + QByteArray(3 * 1024 * 1024, '7') + "," + QByteArray(1024 * 1024, ',')
             + "\r\n" + QByteArray(2 * 1024 * 1024, '>') + "\r\n";
    writeFile(mainDataDir() + "/kalibracja/" + kCertificateFile, bytes);
    // Many words, so that the justified record, alignment 3, really has gaps to spread over its
    // huge box.
    document.set("ZMIENNA_A_STR1_DATA_EDIT", "a b c d e f g h i j k");
    options.WykreskujPuste = true;
    drawPreview("TFKoniec", document, options, preview); // the drawing calls and the preview
    EXPECT_EQ(preview.imagesSet, 2);

    // The same composition counted: the row of dots across four thousand million units is
    // drawn near the page only (40000 units, a dot every 6), the justified text of eleven
    // words in its huge box in 21 calls, each other record in one.
    render("TFKoniec");
    // In numbers: 40001 / 6 is 6666 in whole numbers, plus 1 for the dot at the start, 21 for the
    // justified text and 10 to spare for the other records, 6698 in all.
    EXPECT_LE(pages.recorded(1).ops().size(), 40001 / 6 + 1 + 21 + 10);
    EXPECT_LE(pages.recorded(2).ops().size(), 1);
}

// "Drukuj tylko wpisy": for a blank with the whole form printed on it, only the typed texts
// (and the strokes over empty fields), each drawn exactly as in a full print.
TEST_F(Renderer, EntriesOnlyDrawsTheTypedTextsExactlyWhereAFullPrintDoes)
{
    // Each kind of record appears: captions, frames, dots and pictures, which belong to the blank,
    // and four fields, one of them empty. The fields differ in font, size and alignment, so a text
    // drawn with another record's settings would be noticed.
    layout(kCertificateFile, "<STALY_Ukonczyl_STR1_DATA_LABEL>10,0,300,100,Arial,12,0,0,0,0,0\n"
                             "<ZMIENNA_Imie_STR2_DATA_EDIT>10,0,300,200,Arial,12,1,0,0,0,0\n"
                             "<ZMIENNA_Klasa_STR1_DATA_COMBOBOX>10,0,300,300,Times New Roman,14,2,0,0,0,0\n"
                             "<ZMIENNA_Opis_STR2_DATA_MEMO>10,0,300,400,Arial,12,0,0,0,0,0\n"
                             "<ZMIENNA_Pusty_STR1_DATA_EDIT>10,500,300,520,Arial,12,0,0,0,0,0\n"
                             "<STALY_X_STR2_RAMKA>1,2,3,4,Arial,12,0,0,0,0,0\n"
                             "<STALY_Pusty_STR1_LINIA_Z_KROPEK>0,0,12,50,Arial,12,0,0,0,0,0\n"
                             "<GRAFIKA: RAMKA ZDJECIA>5,6,7,8,Arial,12,0,0,0,0,0\n"
                             "<GRAFIKA: ORZELEK>382,50,502,184,Arial,12,0,0,0,0,0\n"
                             "<GRAFIKA: PIECZATKA>363,1050,522,1209,Arial,12,0,0,0,0,0\n");
    document.set("STALY_Ukonczyl_STR1_DATA_LABEL", "ukończył");
    document.set("ZMIENNA_Imie_STR2_DATA_EDIT", "Jan");
    document.set("ZMIENNA_Klasa_STR1_DATA_COMBOBOX", "IV");
    document.set("ZMIENNA_Opis_STR2_DATA_MEMO", QStringList{"linia 1", "linia 2"});
    document.set("ZMIENNA_Pusty_STR1_DATA_EDIT", "");
    options.WykreskujPuste = true;

    render("TFKoniec", true);
    // The operations are copied out here, because the next render replaces what the pages have
    // recorded.
    QList<DrawOp> full[2] = {pages.recorded(1).ops(), pages.recorded(2).ops()};
    messages().clear(); // the emblem and the stamp pictures are not installed here
    options.EntriesOnly = true;
    render("TFKoniec", true);
    // No message means that the pictures were not even looked for: the full print reports them as
    // missing.
    EXPECT_TRUE(messages().shown().isEmpty()) << qPrintable(messages().texts().join("\n"));

    EXPECT_EQ(texts(1), (QStringList{"IV"}));
    EXPECT_EQ(texts(2), (QStringList{"Jan", "linia 1\nlinia 2"}));
    for (int page = 1; page <= 2; ++page) {
        const QList<DrawOp>& only = pages.recorded(page).ops();
        for (const DrawOp& op : only) {
            EXPECT_TRUE(op.kind == DrawOp::Text || op.kind == DrawOp::Stroke) << op.kind;
            // The same call, box, font and pen as in the full print.
            const auto same = std::find_if(full[page - 1].cbegin(), full[page - 1].cend(), [&](const DrawOp& f) {
                // Text and strokes share this comparison: a text is told by its box, font and
                // flags, a stroke by its two end points.
                return f.kind == op.kind && f.box == op.box && f.text == op.text && f.font == op.font
                       && f.from == op.from && f.to == op.to && f.flags == op.flags;
            });
            EXPECT_NE(same, full[page - 1].cend()) << qPrintable(op.text);
        }
    }
    // The empty field is still crossed out, as on the full print.
    EXPECT_EQ(strokes(1).size(), 1);
}
