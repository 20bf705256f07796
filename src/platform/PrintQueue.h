#pragma once
#include <QByteArray>
#include <QString>

// The system's print queue, for taking back a job that must not reach the paper.
namespace platform {

// Removes this user's jobs of the given title from the printer's queue (CUPS on Linux, with
// its history; the spooler on Windows).
void removePrintJob(const QString& printer, const QByteArray& title);

// Whether a job the program aborts still reaches the queue when its painter ends, so that it
// must be held and taken back there: Qt's CUPS engine hands every job over; the Windows
// engine (with the toolchain's mend) ends an aborted one with AbortDoc, which drops it.
bool abortedJobsReachTheQueue();

} // namespace platform
