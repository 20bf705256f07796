#include "printing/PrintJob.h"

#include "platform/Messages.h"
#include "program/EventLog.h"
#include "rendering/PageSurface.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QSaveFile>

namespace {

long long deviceUnits(int mm, double resolution, double offset)
{
    // Extended precision and truncation toward zero, as the conversion is defined.
    const long double inches = (long double)mm * 10.0L / 254.0L;
    return (long long)(inches * (long double)resolution) - (long long)offset;
}

} // namespace

KrawedzieStrony krawedzieStrony(const std::array<int, 8>& mm, int page)
{
    const int base = page == 2 ? 4 : 0;
    return {mm[base], mm[base + 1], mm[base + 2], mm[base + 3]};
}

ProstokatStrony prostokatStrony(const KrawedzieStrony& mm, double resolutionX, double resolutionY, double offsetX,
                                double offsetY)
{
    return {deviceUnits(mm.left, resolutionX, offsetX), deviceUnits(mm.right, resolutionX, offsetX),
            deviceUnits(mm.top, resolutionY, offsetY), deviceUnits(mm.bottom, resolutionY, offsetY)};
}

struct PdfWydruk::Job {
    QSaveFile file;
    std::unique_ptr<QPdfWriter> writer;
    QPainter painter;
};

PdfWydruk::PdfWydruk(const QString& path, int resolution) : m_path(path), m_resolution(resolution) {}

PdfWydruk::~PdfWydruk() { abortJob(); }

void PdfWydruk::vFunUstawDrukarke(bool) {}

bool PdfWydruk::beginJob()
{
    abortJob();
    m_failure.clear();
    auto job = std::make_unique<Job>();
    job->file.setFileName(m_path);
    if (!job->file.open(QIODevice::WriteOnly)) {
        m_failure = QStringLiteral("Nie można utworzyć pliku:\n") + m_path + "\n" + job->file.errorString();
        return false;
    }
    job->writer = std::make_unique<QPdfWriter>(&job->file);
    job->writer->setResolution(m_resolution);
    job->writer->setCreator(QStringLiteral("Zelvor - Szkoła Telmora"));
    job->writer->setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    if (!job->painter.begin(job->writer.get())) {
        m_failure = QStringLiteral("Nie można rozpocząć zapisu pliku PDF:\n") + m_path;
        job->file.cancelWriting();
        return false;
    }
    m_job = std::move(job);
    return true;
}

QPainter& PdfWydruk::painter() { return m_job->painter; }

bool PdfWydruk::newPage()
{
    if (!m_job || !m_job->writer->newPage()) {
        m_failure = QStringLiteral("Nie można dodać strony do pliku PDF:\n") + m_path;
        return false;
    }
    return true;
}

bool PdfWydruk::endJob()
{
    if (!m_job)
        return false;
    std::unique_ptr<Job> job = std::move(m_job);
    const bool ended = job->painter.end();
    job->writer.reset();
    if (!ended || !job->file.commit()) {
        m_failure = QStringLiteral("Nie można zapisać pliku PDF:\n") + m_path + "\n" + job->file.errorString();
        job->file.cancelWriting();
        return false;
    }
    return true;
}

void PdfWydruk::abortJob()
{
    if (!m_job)
        return;
    m_job->painter.end();
    m_job->writer.reset();
    m_job->file.cancelWriting();
    m_job.reset();
}

WydrukStron::WydrukStron(UrzadzenieWydruku& device, const std::array<int, 8>& mm) : m_device(device), m_mm(mm) {}

WydrukStron::~WydrukStron() { abort(); }

bool WydrukStron::begin()
{
    m_pages = 0;
    m_open = m_device.beginJob();
    return m_open;
}

bool WydrukStron::page(const QPicture& picture, int presetPage)
{
    if (!m_open)
        return false;
    if (m_pages > 0 && !m_device.newPage())
        return false;
    // Each rectangle from the values and the device as they are at this moment.
    const ProstokatStrony r = prostokatStrony(krawedzieStrony(m_mm, presetPage), m_device.resolutionX(),
                                              m_device.resolutionY(), m_device.offsetX(), m_device.offsetY());
    drawPageInto(m_device.painter(), picture, r.rect());
    ++m_pages;
    return true;
}

bool WydrukStron::end()
{
    if (!m_open)
        return false;
    m_open = false;
    return m_device.endJob();
}

void WydrukStron::abort()
{
    if (!m_open)
        return;
    m_open = false;
    m_device.abortJob();
}

std::optional<std::array<int, 8>> marginesyDoWydruku(const QString& presetName, const WartosciMarginesow& values)
{
    QString bad;
    const std::optional<std::array<int, 8>> mm = liczboweMarginesy(values, &bad);
    if (!mm)
        reportFailure("Ustawienia wydruku \"" + presetName + "\" zawierają wartość \"" + bad
                      + "\", która nie jest liczbą całkowitą milimetrów.\nNic nie zostało wydrukowane.");
    return mm;
}

void vFunZglosBladWydruku(const UrzadzenieWydruku& device, const QString& what)
{
    QString text = what + "\n" + device.name();
    if (!device.failure().isEmpty())
        text += "\n" + device.failure();
    reportFailure(text);
}

void vFunPoprosOdwrocenie()
{
    platform::messages().show(
        QStringLiteral("Gdy zakończy się drukowanie pierwszej strony, proszę odwrócić \n świadectwo i nacisnąć OK"),
        QStringLiteral("Alert"), platform::Icon::Warning, platform::Buttons::Ok);
}

namespace {

// One job of the given pages; reports the first failure. True when handed over.
bool oneJob(UrzadzenieWydruku& device, const std::array<int, 8>& mm,
            std::initializer_list<std::pair<const QPicture*, int>> pages, bool& anyHandedOver)
{
    WydrukStron job(device, mm);
    if (!job.begin()) {
        vFunZglosBladWydruku(device, QStringLiteral("Nie można rozpocząć wydruku na:"));
        return false;
    }
    for (const auto& [picture, presetPage] : pages) {
        if (!job.page(*picture, presetPage)) {
            job.abort();
            vFunZglosBladWydruku(device, QStringLiteral("Nie można dodać strony do wydruku. Wydruk został przerwany:"));
            return false;
        }
    }
    if (!job.end()) {
        vFunZglosBladWydruku(device, QStringLiteral("Nie można przekazać wydruku do:"));
        return false;
    }
    anyHandedOver = true;
    return true;
}

} // namespace

bool bFunDrukujDokument(UrzadzenieWydruku& device, const DokumentDoWydruku& document)
{
    const std::optional<std::array<int, 8>> mm = marginesyDoWydruku(document.presetName, document.values);
    if (!mm)
        return false;
    device.vFunUstawDrukarke(document.duplex);
    bool handedOver = false;
    if (document.pageCount != 2)
        return oneJob(device, *mm, {{document.page1, 1}}, handedOver);
    if (document.duplex || device.isFile())
        return oneJob(device, *mm, {{document.page1, 1}, {document.page2, 2}}, handedOver);
    if (!oneJob(device, *mm, {{document.page1, 1}}, handedOver))
        return false;
    vFunPoprosOdwrocenie();
    return oneJob(device, *mm, {{document.page2, 2}}, handedOver);
}
