#pragma once
#include "printing/MarginPresets.h"

#include <QRectF>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QPainter;
class QPicture;

// The edges of a page's area on the paper, in whole millimetres from its top-left corner.
struct KrawedzieStrony {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// Page n (1 or 2) of the eight preset values.
KrawedzieStrony krawedzieStrony(const std::array<int, 8>& mm, int page);

// A page's rectangle in device units, relative to the drawing origin of the printer page.
struct ProstokatStrony {
    long long left = 0;
    long long right = 0;
    long long top = 0;
    long long bottom = 0;
    QRectF rect() const { return QRectF(left, top, double(right - left), double(bottom - top)); }
    bool operator==(const ProstokatStrony&) const = default;
};

// Millimetres to device units: the integer part of mm * 10 / 254 * resolution, less the
// offset of the drawing origin from the paper's corner (the printer's physical offset).
ProstokatStrony prostokatStrony(const KrawedzieStrony& mm, double resolutionX, double resolutionY, double offsetX,
                                double offsetY);

// What the print job needs of a printer or of a PDF file. Operations that fail return
// false and leave the reason in failure().
class UrzadzenieWydruku {
public:
    virtual ~UrzadzenieWydruku() = default;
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
};

// A vector PDF file, A4, whose drawing origin is the paper's corner. The file is written
// beside its place and renamed into it when the job ends; an aborted job leaves any
// earlier file as it was.
class PdfWydruk : public UrzadzenieWydruku {
public:
    explicit PdfWydruk(const QString& path, int resolution = 1200);
    ~PdfWydruk() override;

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

// One print job of preset-mapped pages: each page picture stretched so that its 885 x 1314
// units fill the rectangle of its page of the preset, x and y scaled independently.
class WydrukStron {
public:
    WydrukStron(UrzadzenieWydruku& device, const std::array<int, 8>& mm);
    ~WydrukStron();
    bool begin();
    // Draws the picture onto a page of its own (a new page after the first), in the
    // rectangle of preset page presetPage (1 or 2).
    bool page(const QPicture& picture, int presetPage);
    bool end();
    void abort();
    int pagesDrawn() const { return m_pages; }

private:
    UrzadzenieWydruku& m_device;
    std::array<int, 8> m_mm;
    bool m_open = false;
    int m_pages = 0;
};

// The whole print of one document: device settings, then the certificate as one two-page
// job with duplex (or into a file), or as two one-page jobs with the turn-over prompt in
// between; a one-page document as one job. A preset value that is not a whole number
// refuses the print with a message. Failures are logged and shown; true only when every
// page was handed over.
struct DokumentDoWydruku {
    const QPicture* page1 = nullptr;
    const QPicture* page2 = nullptr;
    int pageCount = 1;
    bool duplex = false;
    QString presetName;
    WartosciMarginesow values;
};
bool bFunDrukujDokument(UrzadzenieWydruku& device, const DokumentDoWydruku& document);

// The preset values as numbers, or a reported refusal naming the preset and the value.
std::optional<std::array<int, 8>> marginesyDoWydruku(const QString& presetName,
                                                                 const WartosciMarginesow& values);

// Reports a failed printer operation (logged, then shown) naming the device.
void vFunZglosBladWydruku(const UrzadzenieWydruku& device, const QString& what);

// The turn-over prompt between the two one-page jobs of a certificate.
void vFunPoprosOdwrocenie();
