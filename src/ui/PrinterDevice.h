#pragma once
#include "printing/PrintJob.h"

#include <QPainter>

class QPrinter;

// The print job's device over a QPrinter: the system's printer (CUPS on Linux, the spooler on Windows).
// The whole paper is the drawing area (full page), so the origin is the paper's corner
// and the offsets are zero. A printer that has gone or is stopped is refused before the
// job begins.
class PrinterDevice : public PrintDevice {
public:
    explicit PrinterDevice(QPrinter& printer);
    ~PrinterDevice() override;

    QString name() const override;
    void vFunUstawDrukarke(bool duplex) override;
    double resolutionX() const override;
    double resolutionY() const override;
    double offsetX() const override { return 0; }
    double offsetY() const override { return 0; }
    bool beginJob() override;
    QPainter& painter() override { return m_painter; }
    bool newPage() override;
    bool endJob() override;
    void abortJob() override;
    QString failure() const override { return m_failure; }
    // The paper less the printer's own unprintable margins.
    QRectF printableMillimetres() const override;

    // Why the named printer cannot take a job now (gone, stopped), or empty.
    static QString printerProblem(const QString& name);

private:
    QPrinter& m_printer;
    QPainter m_painter;
    QString m_failure;
};
