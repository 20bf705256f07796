#include "ui/PrinterDevice.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

DrukarkaQt::DrukarkaQt(QPrinter& printer) : m_printer(printer) {}

DrukarkaQt::~DrukarkaQt() { abortJob(); }

QString DrukarkaQt::name() const { return m_printer.printerName(); }

void DrukarkaQt::vFunUstawDrukarke(bool duplex)
{
    m_printer.setFullPage(true);
    m_printer.setPageSize(QPageSize(QPageSize::A4));
    m_printer.setPageOrientation(QPageLayout::Portrait);
    m_printer.setDuplex(duplex ? QPrinter::DuplexLongSide : QPrinter::DuplexNone);
}

double DrukarkaQt::resolutionX() const { return m_printer.logicalDpiX(); }
double DrukarkaQt::resolutionY() const { return m_printer.logicalDpiY(); }

QString DrukarkaQt::strFunProblemDrukarki(const QString& name)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return QStringLiteral("Drukarka nie jest dostępna w systemie.");
    if (info.state() == QPrinter::Error || info.state() == QPrinter::Aborted)
        return QStringLiteral("Drukarka jest zatrzymana.");
    return {};
}

bool DrukarkaQt::beginJob()
{
    m_failure = strFunProblemDrukarki(name());
    if (!m_failure.isEmpty())
        return false;
    if (!m_painter.begin(&m_printer)) {
        m_failure = QStringLiteral("System nie przyjął zadania wydruku.");
        return false;
    }
    return true;
}

bool DrukarkaQt::newPage()
{
    if (!m_printer.newPage()) {
        m_failure = QStringLiteral("Nie można rozpocząć nowej strony.");
        return false;
    }
    return true;
}

bool DrukarkaQt::endJob()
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

void DrukarkaQt::abortJob()
{
    if (!m_painter.isActive())
        return;
    m_printer.abort();
    m_painter.end();
}
