#include "ui/PrinterDevice.h"

#include "platform/PrintQueue.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
// The CUPS engine's list of job options (name, value, name, value...): a property key of
// Qt's CUPS print engine that its public header does not name.
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
} // namespace

PrinterDevice::PrinterDevice(QPrinter& printer) : m_printer(printer) {}

PrinterDevice::~PrinterDevice() { abortJob(); }

QString PrinterDevice::name() const { return m_printer.printerName(); }

void PrinterDevice::vFunUstawDrukarke(bool duplex)
{
    m_printer.setFullPage(true);
    m_printer.setPageSize(QPageSize(QPageSize::A4));
    m_printer.setPageOrientation(QPageLayout::Portrait);
    m_printer.setDuplex(duplex ? QPrinter::DuplexLongSide : QPrinter::DuplexNone);
}

QRectF PrinterDevice::printableMillimetres() const
{
    QPageLayout layout = m_printer.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF m = layout.minimumMargins();
    return QRectF(m.left(), m.top(), 210 - m.left() - m.right(), 297 - m.top() - m.bottom());
}

double PrinterDevice::resolutionX() const { return m_printer.logicalDpiX(); }
double PrinterDevice::resolutionY() const { return m_printer.logicalDpiY(); }

QString PrinterDevice::printerProblem(const QString& name)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return QStringLiteral("Drukarka nie jest dostępna w systemie.");
    if (info.state() == QPrinter::Error || info.state() == QPrinter::Aborted)
        return QStringLiteral("Drukarka jest zatrzymana.");
    return {};
}

bool PrinterDevice::beginJob()
{
    m_failure = printerProblem(name());
    if (!m_failure.isEmpty())
        return false;
    if (!m_painter.begin(&m_printer)) {
        m_failure = QStringLiteral("System nie przyjął zadania wydruku.");
        return false;
    }
    return true;
}

bool PrinterDevice::newPage()
{
    if (!m_printer.newPage()) {
        m_failure = QStringLiteral("Nie można rozpocząć nowej strony.");
        return false;
    }
    return true;
}

bool PrinterDevice::endJob()
{
    if (!m_painter.isActive())
        return false;
    const bool ended = m_painter.end();
    if (!ended || m_printer.printerState() == QPrinter::Error) {
        m_failure = QStringLiteral("Zadanie wydruku nie zostało przekazane drukarce.");
        return false;
    }
    // The queue may have gone while the job was composed; its job then went nowhere.
    if (QPrinterInfo::printerInfo(name()).isNull()) {
        m_failure = QStringLiteral("Drukarka nie jest dostępna w systemie.");
        return false;
    }
    return true;
}

void PrinterDevice::abortJob()
{
    if (!m_painter.isActive())
        return;
    m_printer.abort();
    if (m_printer.outputFormat() != QPrinter::NativeFormat || !m_printer.outputFileName().isEmpty()
        || !platform::abortedJobsReachTheQueue()) {
        m_painter.end();
        return;
    }
    // Qt's CUPS engine hands the pages over to the scheduler whenever its painter ends,
    // aborted or not. So an aborted job goes over held, under a name of its own, and is
    // then removed from the queue: nothing of it reaches the paper.
    static int aborted = 0;
    QPrintEngine* engine = m_printer.printEngine();
    const QVariant options = engine->property(kCupsOptions);
    const QVariant title = engine->property(QPrintEngine::PPK_DocumentName);
    const QByteArray held = "telmora-przerwany-" + QByteArray::number(QCoreApplication::applicationPid()) + "-"
                            + QByteArray::number(++aborted);
    engine->setProperty(kCupsOptions, options.toStringList() + QStringList{"job-hold-until", "indefinite"});
    engine->setProperty(QPrintEngine::PPK_DocumentName, QString::fromLatin1(held));
    m_painter.end();
    platform::removePrintJob(m_printer.printerName(), held);
    engine->setProperty(kCupsOptions, options);
    engine->setProperty(QPrintEngine::PPK_DocumentName, title);
}
