/*
 * Tests how printDocuments() splits documents into jobs on a device, places their pages by a
 * margin preset, and reports a step that fails. FakeDevice logs the job calls it gets,
 * LoggedDocuments adds its compose calls to the same log, and the tests compare that log with the
 * exact order expected. The Job fixture holds the device, two drawn pages and the preset, and its
 * print() keeps the outcome for later checks. Cases that share a device must clear its log and the
 * messages in between.
 */
#include "TestEnvironment.h"

#include "printing/PrintJob.h"
#include "rendering/PageRenderer.h"
#include "rendering/PageSurface.h"

#include <QPainter>
#include <QImage>
#include <gtest/gtest.h>

using namespace testenv;

namespace {

PresetValues v(std::initializer_list<const char*> texts)
{
    PresetValues out;
    int i = 0;
    for (const char* t : texts)
        out[i++] = QString::fromUtf8(t);
    return out;
}

// Records what the job asks of the device; draws into an image of a 600 dpi A4 page so
// that the painter is real. Fails an operation on request.
class FakeDevice : public PrintDevice {
public:
    QStringList log;
    bool file = false;
    QString failOn; // "begin", "page", "end"
    // How many matching operations succeed before one fails: with failOn "begin" and 1 here, the
    // first job begins and the second does not.
    int failAfter = 0;
    QImage sheet{4961, 7016, QImage::Format_RGB32}; // A4 at 600 dpi
    QPainter p;

    // 600 dots per inch are 600 / 0.0254 = 23622 dots per metre, so the image agrees with
    // resolutionX() and resolutionY().
    FakeDevice() { sheet.setDotsPerMeterX(23622), sheet.setDotsPerMeterY(23622); }
    QString name() const override { return "fake"; }
    void vFunUstawDrukarke(bool duplex) override { log << (duplex ? "settings duplex" : "settings simplex"); }
    double resolutionX() const override { return 600; }
    double resolutionY() const override { return 600; }
    // Offsets are in device units and differ between the axes, so mixing up X and Y would show:
    // the preset's 10 mm become 236 - 50 = 186 across, its 5 mm 118 - 40 = 78 down.
    double offsetX() const override { return 50; }
    double offsetY() const override { return 40; }
    bool isFile() const override { return file; }
    bool fail(const QString& what)
    {
        // The name is compared first, so failAfter counts down only on matching calls. The call
        // that finds 0 fails and leaves -1, and later calls succeed until a test sets the counter
        // again.
        if (failOn == what && failAfter-- == 0) {
            log << "failed " + what;
            return true;
        }
        return false;
    }
    bool beginJob() override
    {
        // The message count is part of the entry, so "begin (messages 1)" on a second job proves
        // that the prompt was shown before that job began.
        log << QStringLiteral("begin (messages %1)").arg(messages().shown().size());
        if (fail("begin"))
            return false;
        // A job starts on a white sheet, but newPage() does not clear it: the pages of one job lie
        // over each other, and a second job wipes the picture of the first.
        sheet.fill(Qt::white);
        return p.begin(&sheet);
    }
    QPainter& painter() override
    {
        log << QStringLiteral("draw %1").arg(p.transform().isIdentity() ? "" : "transformed");
        return p;
    }
    bool newPage() override
    {
        log << "newPage";
        return !fail("page");
    }
    bool endJob() override
    {
        // The painter is closed even when this call is then made to fail, because QPainter cannot
        // begin on the image again while it is still active.
        p.end();
        log << "end";
        return !fail("end");
    }
    void abortJob() override
    {
        p.end();
        log << "abort";
    }
    QString failure() const override { return "powód"; }
};

// Documents of a form whose composition is logged on the device; one of them can fail.
class LoggedDocuments : public PrintDocuments {
public:
    LoggedDocuments(const QString& form, int count, FakeDevice& device, const DocumentPages& pages)
        : PrintDocuments(form, RenderOptions()), m_count(count), m_device(device), m_pages(pages)
    {
    }
    int failing = -1;
    int count() const override { return m_count; }
    QString name(int index) const override { return QStringLiteral("uczeń %1").arg(index); }
    bool compose(int index, DocumentPages& pages) override
    {
        m_device.log << QStringLiteral("compose %1").arg(index);
        // The pages are filled in even when the call then fails, so the job has to go by the
        // returned value.
        pages = m_pages;
        return index != failing;
    }
    QString turnOverText() const override { return "odwróć stos"; }

private:
    int m_count;
    // A reference, because compose entries must land among the device's own entries for their
    // order to be checked; the device must outlive this object.
    FakeDevice& m_device;
    DocumentPages m_pages;
};

struct Job : ::testing::Test {
    DocumentPages pages;
    FakeDevice device;
    // Left, right, top and bottom edge in millimetres, first for page 1 and then for page 2; here
    // both pages get the same edges.
    std::array<int, 8> mm{10, 200, 5, 290, 10, 200, 5, 290};
    void SetUp() override
    {
        // Both pages are drawn between open() and close(). The outline runs around the whole page,
        // so a test can find all four edges on the sheet.
        PageSurfaces& pictures = pages;
        pictures.open();
        pictures.page(1).drawOutline(Box{0, 0, 885, 1314});
        pictures.page(2).drawOutline(Box{0, 0, 885, 1314});
        pictures.close();
    }
    // The certificate ("TFKoniec") has two pages, a grade-sheet page one.
    PrintOutcome last;
    bool print(const QString& form, bool duplex)
    {
        ComposedDocument document(form, RenderOptions(), pages);
        last = printDocuments(device, document, mm, duplex);
        return last.complete;
    }
    static QStringList withoutDraws(const QStringList& log)
    {
        QStringList out;
        for (const QString& s : log)
            if (!s.startsWith("draw"))
                out << s;
        return out;
    }
};

} // namespace

TEST(PageRectangle, MillimetresBecomeTruncatedDeviceUnitsLessTheOffsets)
{
    // The results are listed left, right, top, bottom. For the right edge, 200 / 25.4 * 600 =
    // 4724.4, less the offset 50, truncates to 4674.
    EXPECT_EQ(pageRect({10, 200, 5, 290}, 600, 600, 50, 40), (PageRect{186, 4674, 78, 6810}));
    EXPECT_EQ(pageRect({254, 254, 254, 254}, 600, 600, 0, 0), (PageRect{6000, 6000, 6000, 6000}));
    // An edge at 0 mm lies before the device's origin, so the result is negative and must not be
    // clamped to 0.
    EXPECT_EQ(pageRect({0, 0, 0, 0}, 600, 600, 50, 40), (PageRect{-50, -50, -40, -40}));
    // Across and down take their own resolutions; a negative edge truncates toward zero.
    EXPECT_EQ(pageRect({-1, 1, 1, 2}, 300, 1200, 0, 0), (PageRect{-11, 11, 47, 94}));
    // Page 2 starts at the fifth of the eight values, and page 1 ends with the fourth.
    EXPECT_EQ(pageEdges({1, 2, 3, 4, 5, 6, 7, 8}, 2).left, 5);
    EXPECT_EQ(pageEdges({1, 2, 3, 4, 5, 6, 7, 8}, 1).bottom, 4);
}

TEST_F(Job, CertificateWithDuplexIsOneTwoPageJob)
{
    EXPECT_TRUE(print("TFKoniec", true));
    EXPECT_EQ(withoutDraws(device.log), (QStringList{"settings duplex", "begin (messages 0)", "newPage", "end"}));
    EXPECT_TRUE(messages().shown().isEmpty());
}

TEST_F(Job, CertificateWithoutDuplexIsTwoJobsWithTheTurnOverPromptBetween)
{
    EXPECT_TRUE(print("TFKoniec", false));
    // The second job begins only after the prompt was shown and answered.
    EXPECT_EQ(withoutDraws(device.log),
              (QStringList{"settings simplex", "begin (messages 0)", "end", "begin (messages 1)", "end"}));
    ASSERT_EQ(messages().shown().size(), 1);
    const auto& prompt = messages().shown().first();
    EXPECT_EQ(prompt.text, "Gdy zakończy się drukowanie pierwszej strony, proszę odwrócić \n świadectwo i nacisnąć OK");
    EXPECT_EQ(prompt.caption, "Alert");
    EXPECT_EQ(prompt.icon, platform::Icon::Warning);
    EXPECT_EQ(prompt.buttons, platform::Buttons::Ok);
}

TEST_F(Job, GradePageIsOneJobWhateverTheDuplexBoxAndAFileTakesBothPagesAtOnce)
{
    EXPECT_TRUE(print("TFArkuszStr2", true));
    EXPECT_EQ(withoutDraws(device.log), (QStringList{"settings duplex", "begin (messages 0)", "end"}));
    device.log.clear();
    // For a file the missing duplex no longer splits the job, yet the flag still reaches
    // vFunUstawDrukarke(), hence "settings simplex" before a job of both pages.
    device.file = true;
    EXPECT_TRUE(print("TFKoniec", false));
    EXPECT_EQ(withoutDraws(device.log), (QStringList{"settings simplex", "begin (messages 0)", "newPage", "end"}));
    EXPECT_TRUE(messages().shown().isEmpty());
}

TEST_F(Job, PagePictureFillsThePresetRectangleExactly)
{
    EXPECT_TRUE(print("TFArkuszStr2", false));
    // The outline of the whole page lands on the rectangle (186, 78)-(4674, 6810) of the
    // 600 dpi sheet, less nothing but the stroke's own width.
    const QImage& s = device.sheet;
    // The stroke may fall on either of a few neighbouring pixels. So at each edge one of the
    // pixels just inside it must be dark, and a pixel a little outside must be light: for the left
    // edge at 186 these are 187 or 188, and 182.
    auto dark = [&](int x, int y) { return qGray(s.pixel(x, y)) < 128; };
    EXPECT_TRUE(dark(2000, 79) || dark(2000, 80));
    EXPECT_FALSE(dark(2000, 75));
    EXPECT_TRUE(dark(187, 3000) || dark(188, 3000));
    EXPECT_FALSE(dark(182, 3000));
    EXPECT_TRUE(dark(4672, 3000) || dark(4671, 3000) || dark(4670, 3000));
    EXPECT_FALSE(dark(4676, 3000));
    EXPECT_TRUE(dark(2000, 6808) || dark(2000, 6807) || dark(2000, 6806));
    EXPECT_FALSE(dark(2000, 6813));
}

TEST_F(Job, ValueThatIsNotAWholeNumberRefusesThePrint)
{
    // The decimal comma in the sixth value must refuse the whole preset, with a message that names
    // both the preset and the value.
    PresetValues values = v({"10", "200", "5", "290", "10", "20,5", "5", "290"});
    EXPECT_FALSE(presetForPrinting("Canon", values));
    values[5] = "200";
    EXPECT_EQ(presetForPrinting("Canon", values), mm);
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_TRUE(messages().texts()[0].contains("\"Canon\""));
    EXPECT_TRUE(messages().texts()[0].contains("\"20,5\""));
    EXPECT_EQ(messages().shown().first().icon, platform::Icon::Error);
}

TEST_F(Job, FailuresAreReportedAndStopThePrint)
{
    struct Case {
        const char* failOn;
        int failAfter;
        bool duplex;
        QStringList log;
        int messagesShown;
        DocumentSent sent; // what the one document became
        // Index of the document in which the print stopped: 0 when its newPage() fails, -1 when
        // the job itself fails to begin or to end.
        int stoppedAt;
    };
    // Only a failed page is followed by "abort"; after a failed begin or end there is no open job
    // left to drop.
    const Case cases[] = {
        {"begin", 0, true, {"settings duplex", "begin (messages 0)", "failed begin"}, 1, DocumentSent::Nothing, -1},
        {"page", 0, true, {"settings duplex", "begin (messages 0)", "newPage", "failed page", "abort"}, 1,
         DocumentSent::Nothing, 0},
        {"end", 0, true, {"settings duplex", "begin (messages 0)", "newPage", "end", "failed end"}, 1,
         DocumentSent::Nothing, -1},
        // The first side was printed; the second job fails to begin after the prompt.
        {"begin", 1, false,
         {"settings simplex", "begin (messages 0)", "end", "begin (messages 1)", "failed begin"}, 2,
         DocumentSent::FrontOnly, -1},
        // The first job fails: no prompt, no second job.
        {"end", 0, false, {"settings simplex", "begin (messages 0)", "end", "failed end"}, 1, DocumentSent::Nothing,
         -1},
    };
    for (const Case& c : cases) {
        // The cases share one device and one message list, so both are emptied first; failAfter is
        // set anew because the countdown uses it up.
        messages().clear();
        device.log.clear();
        device.failOn = c.failOn;
        device.failAfter = c.failAfter;
        EXPECT_FALSE(print("TFKoniec", c.duplex)) << c.failOn;
        EXPECT_EQ(withoutDraws(device.log), c.log) << c.failOn;
        ASSERT_EQ(messages().shown().size(), c.messagesShown) << c.failOn;
        EXPECT_TRUE(messages().texts().last().contains("fake\npowód")) << c.failOn;
        // The reason goes with the outcome as it was shown.
        EXPECT_EQ(last.failure, messages().texts().last()) << c.failOn;
        EXPECT_EQ(last.documents, QList<DocumentSent>{c.sent}) << c.failOn;
        EXPECT_EQ(last.stoppedAt, c.stoppedAt) << c.failOn;
    }
}

// Many documents go through the same decision: with duplex (or into a file) one job of
// front and back in turn; without, all fronts, the documents' own prompt, all backs. A
// document that cannot be composed stops the job it is in.
TEST_F(Job, ManyDocumentsShareOneJobOrGoAsFrontsThenBacks)
{
    struct Case {
        bool duplex;
        int failing;
        bool complete;
        QStringList log;
    };
    // "compose" stands before "newPage": a page is asked for only once the document that fills it
    // is ready. Document 0 needs none for its front, as beginJob() provides the first page.
    // Without duplex each document is composed twice, once for either side.
    const Case cases[] = {
        {true, -1, true,
         {"settings duplex", "begin (messages 0)", "compose 0", "newPage", "compose 1", "newPage", "newPage",
          "compose 2", "newPage", "newPage", "end"}},
        {false, -1, true,
         {"settings simplex", "begin (messages 0)", "compose 0", "compose 1", "newPage", "compose 2", "newPage",
          "end", "begin (messages 1)", "compose 0", "compose 1", "newPage", "compose 2", "newPage", "end"}},
        {true, 1, false, {"settings duplex", "begin (messages 0)", "compose 0", "newPage", "compose 1", "abort"}},
    };
    for (const Case& c : cases) {
        messages().clear();
        device.log.clear();
        LoggedDocuments documents("TFKoniec", 3, device, pages);
        documents.failing = c.failing;
        QStringList progress;
        const PrintOutcome outcome =
            printDocuments(device, documents, mm, c.duplex, [&](int done, int total, const QString& name) {
                progress << QStringLiteral("%1/%2 %3").arg(done).arg(total).arg(name);
                return true;
            });
        EXPECT_EQ(outcome.complete, c.complete) << c.duplex;
        // The failing case aborts the shared job, so document 0 counts as not sent too, although
        // both its pages came before the failure.
        EXPECT_EQ(outcome.sent, c.complete ? 3 : 0);
        // What each document became, and where the print stopped.
        EXPECT_EQ(outcome.documents, QList<DocumentSent>(3, c.complete ? DocumentSent::Whole : DocumentSent::Nothing));
        EXPECT_EQ(outcome.stoppedAt, c.failing);
        EXPECT_EQ(outcome.failure.isEmpty(), c.complete);
        EXPECT_EQ(withoutDraws(device.log), c.log) << c.duplex;
        if (!c.duplex) {
            // Progress counts sides here: three fronts and three backs make 6, and the names start
            // over with the backs.
            EXPECT_EQ(progress, (QStringList{"0/6 uczeń 0", "1/6 uczeń 1", "2/6 uczeń 2", "3/6 uczeń 0", "4/6 uczeń 1",
                                             "5/6 uczeń 2"}));
            ASSERT_EQ(messages().shown().size(), 1);
            EXPECT_EQ(messages().shown()[0].text, "odwróć stos");
            EXPECT_TRUE(outcome.frontsSent);
        } else {
            // With both sides in one job a document counts once, so the total is 3. Only the first
            // call is compared, as the failing case breaks off early.
            EXPECT_EQ(progress.first(), "0/3 uczeń 0");
            EXPECT_TRUE(messages().shown().isEmpty());
        }
    }
}
