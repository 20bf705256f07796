#pragma once
#include <QByteArray>
#include <QString>

// The system's print queue, for taking back a job that must not reach the paper.
namespace platform {

// Removes this user's jobs of the given title from the printer's queue (CUPS on Linux, with
// its history; the spooler on Windows).
void removePrintJob(const QString& printer, const QByteArray& title);

} // namespace platform
