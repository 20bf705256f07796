#pragma once
#include "printing/MarginPresets.h"
#include "rendering/FitCheck.h"
#include "rendering/RenderOptions.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class Document;
class QPainter;
struct DocumentPages;

// The edges of a page's area on the paper, in whole millimetres from its top-left corner.
struct PageEdges {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// Page n (1 or 2) of the eight preset values.
PageEdges pageEdges(const std::array<int, 8>& mm, int page);

// A page's rectangle in device units, relative to the drawing origin of the printer page.
struct PageRect {
    long long left = 0;
    long long right = 0;
    long long top = 0;
    long long bottom = 0;
    QRectF rect() const { return QRectF(left, top, double(right - left), double(bottom - top)); }
    bool operator==(const PageRect&) const = default;
};

// Millimetres to device units: the integer part of mm * 10 / 254 * resolution, less the
// offset of the drawing origin from the paper's corner (the printer's physical offset).
PageRect pageRect(const PageEdges& mm, double resolutionX, double resolutionY, double offsetX, double offsetY);
// The same for a printer with its own error: each edge is sent where the printer moves it
// to the preset's place, (mm - offset) / stretch. Without an error exactly pageRect.
PageRect pageRect(const PageEdges& mm, const PageError* error, double resolutionX, double resolutionY, double offsetX,
                  double offsetY);
// A point on the paper, in millimetres from its top-left corner, as device units relative
// to the drawing origin (not truncated): where the calibration page draws its crosses.
QPointF paperPoint(QPointF mm, double resolutionX, double resolutionY, double offsetX, double offsetY);

// What the print job needs of a printer or of a PDF file. Operations that fail return
// false and leave the reason in failure().
class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    // The printer's name, or the PDF file's path, for messages.
    virtual QString name() const = 0;
    // Paper A4, portrait, and two-sided on the long edge or one-sided; applied before
    // the resolution and the offsets are read.
    virtual void vFunUstawDrukarke(bool duplex) = 0;
    virtual double resolutionX() const = 0;
    virtual double resolutionY() const = 0;
    // Offset of the drawing origin from the paper's top-left corner, in device units.
    virtual double offsetX() const = 0;
    virtual double offsetY() const = 0;
    // A file takes a two-page document as one two-page job: there is no sheet to turn.
    virtual bool isFile() const { return false; }
    virtual bool beginJob() = 0;
    virtual QPainter& painter() = 0;
    virtual bool newPage() = 0;
    // Ends the job and hands it over (to the printer's queue, or into the file).
    virtual bool endJob() = 0;
    // Drops a job begun: nothing of it is handed over.
    virtual void abortJob() = 0;
    virtual QString failure() const = 0;
    // The area the printer can print on, in millimetres from the paper's top-left corner;
    // the calibration page puts its crosses near its corners. By default the paper less
    // the drawing origin's offset at every edge.
    virtual QRectF printableMillimetres() const;
};

// A vector PDF file, A4, whose drawing origin is the paper's corner. The file is written
// beside its place and renamed into it when the job ends; an aborted job leaves any
// earlier file as it was.
class PdfDevice : public PrintDevice {
public:
    explicit PdfDevice(const QString& path, int resolution = 1200);
    ~PdfDevice() override;

    QString name() const override { return m_path; }
    void vFunUstawDrukarke(bool duplex) override;
    double resolutionX() const override { return m_resolution; }
    double resolutionY() const override { return m_resolution; }
    double offsetX() const override { return 0; }
    double offsetY() const override { return 0; }
    bool isFile() const override { return true; }
    bool beginJob() override;
    QPainter& painter() override;
    bool newPage() override;
    bool endJob() override;
    void abortJob() override;
    QString failure() const override { return m_failure; }

private:
    struct Job;
    QString m_path;
    int m_resolution;
    std::unique_ptr<Job> m_job;
    QString m_failure;
};

// One job of preset-mapped pages: each composed page stretched so that its 885 x 1314
// units fill the rectangle of its page of the preset, x and y scaled independently.
class PageJob {
public:
    PageJob(PrintDevice& device, const std::array<int, 8>& mm, const PrinterCorrection& correction = {});
    ~PageJob();
    bool begin();
    // Draws page n (1 or 2) of the pages onto a page of its own (a new page after the
    // first), in the rectangle of preset page n.
    bool page(const DocumentPages& pages, int n);
    bool end();
    void abort();
    int pagesDrawn() const { return m_pages; }

private:
    PrintDevice& m_device;
    std::array<int, 8> m_mm;
    PrinterCorrection m_correction;
    bool m_open = false;
    int m_pages = 0;
};

// What a print sends: N documents of one form, each composed for paper when its turn
// comes (one for a single print, the chosen students for a class), all under the same
// options. Only one document's pages are in memory at a time.
class PrintDocuments {
public:
    PrintDocuments(const QString& form, const RenderOptions& options);
    virtual ~PrintDocuments() = default;

    // The editor form of the documents ("TFKoniec" ...) and the options they are drawn
    // under; the calibration page is drawn from the same formatting file.
    const QString& form() const { return m_form; }
    const RenderOptions& options() const { return m_options; }
    // Pages of each document: 2 for the certificate, 1 for a grade-sheet page.
    int pageCount() const { return m_pageCount; }
    // "Drukuj tylko wpisy", chosen in the print dialog: documents composed from here on
    // draw only the typed texts.
    void setEntriesOnly(bool entriesOnly) { m_options.EntriesOnly = entriesOnly; }

    virtual int count() const = 0;
    // Who the document is for (shown while printing); may be empty.
    virtual QString name(int index) const;
    // Called once before the first document; false after a reported failure.
    virtual bool open();
    // Composes document index into pages; false after a reported failure, which stops
    // the print.
    virtual bool compose(int index, DocumentPages& pages) = 0;
    // The prompt between the fronts and the backs without duplex.
    virtual QString turnOverText() const;

    // The texts of document index that its page would not hold, under the options as they
    // stand; none for pages composed already (nothing of them can be changed).
    virtual QList<FitProblem> fitProblems(int index);
    // Leaves the documents of these indexes (sorted, each once) out of the print; only a
    // print of several documents can.
    virtual bool canLeaveOut() const { return false; }
    virtual void leaveOut(const QList<int>& indexes);

private:
    QString m_form;
    RenderOptions m_options;
    int m_pageCount;
};

// One document whose pages are composed already (the print command's, or a calibration
// page).
class ComposedDocument : public PrintDocuments {
public:
    ComposedDocument(const QString& form, const RenderOptions& options, const DocumentPages& pages);
    ~ComposedDocument() override;
    int count() const override { return 1; }
    bool compose(int index, DocumentPages& pages) override;

private:
    std::unique_ptr<DocumentPages> m_pages;
};

// One document composed when its turn comes, from a copy of its content taken when the
// print command ran (the print command's own document).
class DocumentToPrint : public PrintDocuments {
public:
    DocumentToPrint(const QString& form, const RenderOptions& options, const Document& document);
    ~DocumentToPrint() override;
    int count() const override { return 1; }
    bool compose(int index, DocumentPages& pages) override;
    QList<FitProblem> fitProblems(int index) override;

private:
    std::unique_ptr<Document> m_document;
};

// Told before each document is put into a job: how many steps are done, of how many,
// and who comes next. False cancels the print.
using PrintProgress = std::function<bool(int done, int total, const QString& name)>;

// What became of one document of a print: a document counts as sent only when the job
// holding it was handed over.
enum class DocumentSent { Whole, FrontOnly, Nothing };

struct PrintOutcome {
    int sent = 0;          // documents whose every page was handed over
    bool complete = false; // every document was handed over
    bool cancelled = false;
    // Without duplex: every front was handed over before the backs' job stopped.
    bool frontsSent = false;
    // Per document, in print order (empty when the documents could not be opened).
    QList<DocumentSent> documents;
    // The document at whose turn the print was cancelled or failed; -1 when it did not stop
    // at one (it went through, or the job failed to begin or to be handed over).
    int stoppedAt = -1;
    // What a failed print reported, as shown; empty when nothing failed.
    QString failure;
};

// The one print pipeline: sets the device up (A4, portrait, duplex or not), then sends
// the documents. A two-page document with duplex, or into a file, goes as one job of
// front and back in turn; on a printer without duplex all fronts go as one job, the
// turn-over prompt is shown, then all backs in the same order as a second job. Failures
// are reported; a cancelled or failed job is aborted, so only what was handed over
// before (the fronts' job) counts.
// The preset's printer correction (when it has one) moves every page where the printer
// lands it right.
PrintOutcome printDocuments(PrintDevice& device, PrintDocuments& documents, const std::array<int, 8>& mm,
                            bool duplex, const PrintProgress& progress = {}, const PrinterCorrection& correction = {});

// The preset values as numbers, or a reported refusal naming the preset and the value.
std::optional<std::array<int, 8>> presetForPrinting(const QString& presetName, const PresetValues& values);

// Reports a failed printer operation (logged, then shown) naming the device.
void reportPrintFailure(const PrintDevice& device, const QString& what);
