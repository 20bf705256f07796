#include "platform/PrintQueue.h"

#include <cups/cups.h>

namespace platform {

void removePrintJob(const QString& printer, const QByteArray& title)
{
    cups_job_t* jobs = nullptr;
    const QByteArray dest = printer.toLocal8Bit();
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, dest.constData(), 1, CUPS_WHICHJOBS_ACTIVE);
    for (int i = 0; i < count; ++i)
        if (title == jobs[i].title)
            cupsCancelJob2(CUPS_HTTP_DEFAULT, dest.constData(), jobs[i].id, 1);
    cupsFreeJobs(count, jobs);
}

} // namespace platform
