/*
 * Prints documents by stretching each page into the rectangle a margin preset gives on the device.
 * printDocuments chooses between one job and separate jobs for fronts and backs, oneJob composes
 * the documents in turn, and PageJob places each page and drives the device. A device must see
 * beginJob, then painting with newPage between pages, then endJob or abortJob; PdfDevice
 * implements this over a replaceable file. Where and why a job stopped travels back through
 * JobStop into the outcome.
 */
#include "printing/PrintJob.h"

#include "editors/Document.h"

#include "platform/Messages.h"
#include "platform/ReplaceFileDevice.h"
#include "program/EventLog.h"
#include "rendering/PageRenderer.h"
#include "rendering/PageSurface.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

// The edge and the offset are truncated separately. At 600 units an inch, 205 mm is 4842.5 and
// becomes 4842; an offset of 100 leaves 4742.
long long deviceUnits(int mm, double resolution, double offset)
{
    // Extended precision and truncation toward zero, as the conversion is defined.
    const long double inches = (long double)mm * 10.0L / 254.0L;
    return (long long)(inches * (long double)resolution) - (long long)offset;
}

// For corrected edges, which are fractions of a millimetre. The arithmetic is the same as above,
// so a correction with offset 0 and stretch 1 gives the same rectangle as none. Pass a long
// double: a plain double would be ambiguous between the two overloads.
long long deviceUnits(long double mm, double resolution, double offset)
{
    return (long long)(mm * 10.0L / 254.0L * (long double)resolution) - (long long)offset;
}

// Where to send an edge so that the printer lands it at mm.
long double sentTo(int mm, const AxisError& error) { return ((long double)mm - error.offset) / error.stretch; }

QString failureText(const PrintDevice& device, const QString& what)
{
    QString text = what + "\n" + device.name();
    if (!device.failure().isEmpty())
        text += "\n" + device.failure();
    return text;
}

} // namespace

PageEdges pageEdges(const std::array<int, 8>& mm, int page)
{
    // Any page number other than 2 reads page 1's four values.
    const int base = page == 2 ? 4 : 0;
    return {mm[base], mm[base + 1], mm[base + 2], mm[base + 3]};
}

PageRect pageRect(const PageEdges& mm, double resolutionX, double resolutionY, double offsetX,
                                double offsetY)
{
    return {deviceUnits(mm.left, resolutionX, offsetX), deviceUnits(mm.right, resolutionX, offsetX),
            deviceUnits(mm.top, resolutionY, offsetY), deviceUnits(mm.bottom, resolutionY, offsetY)};
}

PageRect pageRect(const PageEdges& mm, const PageError* error, double resolutionX, double resolutionY, double offsetX,
                  double offsetY)
{
    if (!error)
        return pageRect(mm, resolutionX, resolutionY, offsetX, offsetY);
    // The printer's error is undone before the conversion. With an offset of 2 mm and a stretch of
    // 1.01, the edge wanted at 205 is sent to (205 - 2) / 1.01 = 200.99, which lands at 2 + 1.01 *
    // 200.99 = 205. The stretch must not be zero.
    return {deviceUnits(sentTo(mm.left, error->across), resolutionX, offsetX),
            deviceUnits(sentTo(mm.right, error->across), resolutionX, offsetX),
            deviceUnits(sentTo(mm.top, error->down), resolutionY, offsetY),
            deviceUnits(sentTo(mm.bottom, error->down), resolutionY, offsetY)};
}

// Unlike the page rectangle, the point is not truncated: 25.4 mm at 300 units an inch is 300 less
// the offset.
QPointF paperPoint(QPointF mm, double resolutionX, double resolutionY, double offsetX, double offsetY)
{
    return {mm.x() / 25.4 * resolutionX - offsetX, mm.y() / 25.4 * resolutionY - offsetY};
}

QRectF PrintDevice::printableMillimetres() const
{
    // The sheet is taken as A4 with the same unprintable strip on opposite sides. An offset of 100
    // at 600 units an inch is 4.23 mm, which leaves a width of 201.53 mm. A resolution of zero
    // counts as no strip, avoiding the division.
    const double left = resolutionX() > 0 ? offsetX() / resolutionX() * 25.4 : 0;
    const double top = resolutionY() > 0 ? offsetY() / resolutionY() * 25.4 : 0;
    return QRectF(left, top, 210 - 2 * left, 297 - 2 * top);
}

struct PdfDevice::Job {
    explicit Job(const QString& path) : file(path) {}
    // The order of the members matters: they are destroyed in reverse, the painter before the
    // writer it paints on and the writer before the file it writes to.
    platform::ReplaceFileDevice file;
    std::unique_ptr<QPdfWriter> writer;
    QPainter painter;
};

PdfDevice::PdfDevice(const QString& path, int resolution) : m_path(path), m_resolution(resolution) {}

// A job still open when the device goes away is discarded, not saved.
PdfDevice::~PdfDevice() { abortJob(); }

void PdfDevice::vFunUstawDrukarke(bool) {}

bool PdfDevice::beginJob()
{
    abortJob();
    m_failure.clear();
    // Kept local until the painter has started, so m_job is set only for a job that can be painted
    // on.
    auto job = std::make_unique<Job>(m_path);
    if (!job->file.open(QIODevice::WriteOnly)) {
        m_failure = QStringLiteral("Nie można utworzyć pliku:\n") + m_path + "\n" + job->file.errorString();
        return false;
    }
    job->writer = std::make_unique<QPdfWriter>(&job->file);
    job->writer->setResolution(m_resolution);
    job->writer->setCreator(QStringLiteral("Zelvor - Szkoła Telmora"));
    // Set before the painter begins, because that starts the first page. With no margins, the
    // painter's origin is the corner of the sheet.
    job->writer->setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    if (!job->painter.begin(job->writer.get())) {
        m_failure = QStringLiteral("Nie można rozpocząć zapisu pliku PDF:\n") + m_path;
        job->file.discard();
        return false;
    }
    m_job = std::move(job);
    return true;
}

// Valid only between a successful beginJob and the end or abort of that job; there is no m_job to
// reach into otherwise.
QPainter& PdfDevice::painter() { return m_job->painter; }

// A failure leaves the job open; the caller has to abort it.
bool PdfDevice::newPage()
{
    if (!m_job || !m_job->writer->newPage()) {
        m_failure = QStringLiteral("Nie można dodać strony do pliku PDF:\n") + m_path;
        return false;
    }
    return true;
}

bool PdfDevice::endJob()
{
    if (!m_job)
        return false;
    // Taken out of the member first, so that the device holds no job afterwards whether or not the
    // save succeeds.
    std::unique_ptr<Job> job = std::move(m_job);
    // The painter must end and the writer go before the commit, since both still work on the file
    // until then.
    const bool ended = job->painter.end();
    job->writer.reset();
    if (!ended || !job->file.commit()) {
        m_failure = QStringLiteral("Nie można zapisać pliku PDF:\n") + m_path + "\n" + job->file.errorString();
        job->file.discard();
        return false;
    }
    return true;
}

void PdfDevice::abortJob()
{
    if (!m_job)
        return;
    // Taken down in the same order as in endJob, with the file discarded instead of committed.
    m_job->painter.end();
    m_job->writer.reset();
    m_job->file.discard();
    m_job.reset();
}

PageJob::PageJob(PrintDevice& device, const std::array<int, 8>& mm, const PrinterCorrection& correction)
    : m_device(device), m_mm(mm), m_correction(correction)
{
}

// A job left open by an early return is given up here; after end or abort this does nothing.
PageJob::~PageJob() { abort(); }

bool PageJob::begin()
{
    m_pages = 0;
    m_open = m_device.beginJob();
    return m_open;
}

bool PageJob::page(const DocumentPages& pages, int n)
{
    if (!m_open)
        return false;
    // beginJob already provides the first page, so a new one is asked for only from the second on:
    // four pages take three calls.
    if (m_pages > 0 && !m_device.newPage())
        return false;
    // Each rectangle from the values and the device as they are at this moment.
    const PageRect r = pageRect(pageEdges(m_mm, n), m_correction.forPage(n), m_device.resolutionX(),
                                m_device.resolutionY(), m_device.offsetX(), m_device.offsetY());
    pages.drawPage(n, m_device.painter(), r.rect());
    ++m_pages;
    return true;
}

bool PageJob::end()
{
    if (!m_open)
        return false;
    // Cleared before the device is asked, so a failed end is not followed by an abort from the
    // destructor. The device has to clean up within endJob, as PdfDevice does.
    m_open = false;
    return m_device.endJob();
}

void PageJob::abort()
{
    if (!m_open)
        return;
    m_open = false;
    m_device.abortJob();
}

std::optional<std::array<int, 8>> presetForPrinting(const QString& presetName, const PresetValues& values)
{
    QString bad;
    const std::optional<std::array<int, 8>> mm = presetMillimetres(values, &bad);
    if (!mm)
        reportFailure("Ustawienia wydruku \"" + presetName + "\" zawierają wartość \"" + bad
                      + "\", która nie jest liczbą całkowitą milimetrów.\nNic nie zostało wydrukowane.");
    return mm;
}

void reportPrintFailure(const PrintDevice& device, const QString& what)
{
    reportFailure(failureText(device, what));
}

PrintDocuments::PrintDocuments(const QString& form, const RenderOptions& options)
    : m_form(form), m_options(options), m_pageCount(formPageCount(form))
{
}

// This and the defaults below suit a source whose documents have no name, need no opening and
// report no fit problems.
QString PrintDocuments::name(int) const { return {}; }

bool PrintDocuments::open() { return true; }

QString PrintDocuments::turnOverText() const
{
    return QStringLiteral("Gdy zakończy się drukowanie pierwszej strony, proszę odwrócić \n świadectwo i nacisnąć OK");
}

QList<FitProblem> PrintDocuments::fitProblems(int) { return {}; }

void PrintDocuments::leaveOut(const QList<int>&) {}

ComposedDocument::ComposedDocument(const QString& form, const RenderOptions& options, const DocumentPages& pages)
    : PrintDocuments(form, options), m_pages(std::make_unique<DocumentPages>(pages))
{
}

ComposedDocument::~ComposedDocument() = default;

bool ComposedDocument::compose(int, DocumentPages& pages)
{
    // Copied rather than moved, because compose is called again for the same document when the
    // backs are a separate job.
    pages = *m_pages;
    return true;
}

DocumentToPrint::DocumentToPrint(const QString& form, const RenderOptions& options, const Document& document)
    : PrintDocuments(form, options), m_document(std::make_unique<Document>(document))
{
}

DocumentToPrint::~DocumentToPrint() = default;

bool DocumentToPrint::compose(int, DocumentPages& pages)
{
    // Composed afresh at each call from the copy of the document taken at construction.
    pages = composePages(form(), *m_document, options());
    return true;
}

// The leading colons are needed: inside the class the member's name hides the free function.
QList<FitProblem> DocumentToPrint::fitProblems(int) { return ::fitProblems(form(), *m_document, options()); }

namespace {

// Where a job stopped and why, for the outcome.
struct JobStop {
    // A cancel sets the flag and leaves failure empty. The index stays -1 when the stop belongs to
    // no document, as when the job cannot begin or end.
    bool cancelled = false;
    int at = -1;
    QString failure;
};

// Reports the failure as well as keeping it, so callers must not report it again.
void fail(const PrintDevice& device, const QString& what, JobStop& stop)
{
    stop.failure = failureText(device, what);
    reportFailure(stop.failure);
}

// One job: for every document the given sides (1, 2 or both), composed in turn. False
// when it was cancelled or failed.
bool oneJob(PrintDevice& device, PrintDocuments& documents, const std::array<int, 8>& mm,
            const PrinterCorrection& correction, const QList<int>& sides, int progressBase, int total,
            const PrintProgress& progress, JobStop& stop)
{
    PageJob job(device, mm, correction);
    if (!job.begin()) {
        fail(device, QStringLiteral("Nie można rozpocząć wydruku na:"), stop);
        return false;
    }
    for (int i = 0; i < documents.count(); ++i) {
        // Asked before each document is composed. The base carries the count on over two jobs:
        // with 30 documents the fronts report 0 to 29 and the backs 30 to 59, both of 60.
        if (progress && !progress(progressBase + i, total, documents.name(i))) {
            job.abort();
            stop.cancelled = true;
            stop.at = i;
            return false;
        }
        DocumentPages pages;
        if (!documents.compose(i, pages)) {
            job.abort();
            stop.at = i;
            // compose reported its own failure.
            stop.failure = QStringLiteral("Nie można przygotować stron dokumentu.");
            return false;
        }
        // All the sides of one document come before the next document, which puts its front and
        // back on the same sheet in duplex.
        for (int side : sides) {
            if (!job.page(pages, side)) {
                // PdfDevice keeps its failure text through an abort, so fail can still quote it
                // afterwards.
                job.abort();
                stop.at = i;
                fail(device, QStringLiteral("Nie można dodać strony do wydruku. Wydruk został przerwany:"), stop);
                return false;
            }
        }
    }
    if (!job.end()) {
        fail(device, QStringLiteral("Nie można przekazać wydruku do:"), stop);
        return false;
    }
    return true;
}

} // namespace

PrintOutcome printDocuments(PrintDevice& device, PrintDocuments& documents, const std::array<int, 8>& mm,
                            bool duplex, const PrintProgress& progress, const PrinterCorrection& correction)
{
    PrintOutcome outcome;
    // Set before the job begins, and even when the documents then fail to open.
    device.vFunUstawDrukarke(duplex);
    if (!documents.open())
        return outcome;
    const int count = documents.count();
    outcome.documents = QList<DocumentSent>(count, DocumentSent::Nothing);
    const bool twoPages = documents.pageCount() == 2;
    JobStop stop;
    // A file has no sheet to turn, so it gets fronts and backs in one job even without duplex:
    // three documents make six pages in the order 1, 2, 1, 2, 1, 2.
    if (!twoPages || duplex || device.isFile()) {
        const QList<int> sides = twoPages ? QList<int>{1, 2} : QList<int>{1};
        if (oneJob(device, documents, mm, correction, sides, 0, count, progress, stop))
            outcome.sent = count;
    } else if (oneJob(device, documents, mm, correction, {1}, 0, 2 * count, progress, stop)) {
        // The fronts are handed over: the sheets must be turned before the backs.
        outcome.frontsSent = true;
        // Recorded before the backs are tried; if that job stops, the documents keep this state
        // and frontsSent stays true.
        outcome.documents.fill(DocumentSent::FrontOnly);
        platform::messages().show(documents.turnOverText(), QStringLiteral("Alert"), platform::Icon::Warning,
                                  platform::Buttons::Ok);
        // Both jobs can share stop, because this one runs only after the first succeeded, and a
        // successful job leaves stop unchanged.
        if (oneJob(device, documents, mm, correction, {2}, count, 2 * count, progress, stop))
            outcome.sent = count;
    }
    if (outcome.sent == count)
        outcome.documents.fill(DocumentSent::Whole);
    outcome.cancelled = stop.cancelled;
    outcome.stoppedAt = stop.at;
    outcome.failure = stop.failure;
    outcome.complete = outcome.sent == count;
    return outcome;
}
