/*
 * Looks through the printer's spooler queue for jobs whose document name equals the title and
 * deletes them, without reporting a failure.
 */
#include "platform/PrintQueue.h"

#include <vector>
#include <windows.h>
#include <winspool.h>

namespace platform {

void removePrintJob(const QString& printer, const QByteArray& title)
{
    std::wstring name = printer.toStdWString();
    HANDLE h = nullptr;
    PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ACCESS_USE};
    if (!OpenPrinterW(name.data(), &h, &access))
        return;
    DWORD needed = 0, count = 0;
    // This first call offers no room, so that it only reports the bytes needed; an empty queue
    // needs 0 and the second call is skipped.
    EnumJobsW(h, 0, 0xFFFFFFFF, 1, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    if (needed > 0 && EnumJobsW(h, 0, 0xFFFFFFFF, 1, buffer.data(), needed, &needed, &count)) {
        // The pDocument pointers lead into buffer, which must live until the loop ends.
        const auto* jobs = reinterpret_cast<const JOB_INFO_1W*>(buffer.data());
        const QString wanted = QString::fromLatin1(title);
        for (DWORD i = 0; i < count; ++i)
            if (jobs[i].pDocument && QString::fromWCharArray(jobs[i].pDocument) == wanted)
                SetJobW(h, jobs[i].JobId, 0, nullptr, JOB_CONTROL_DELETE);
    }
    ClosePrinter(h);
}

bool abortedJobsReachTheQueue() { return false; }

} // namespace platform
