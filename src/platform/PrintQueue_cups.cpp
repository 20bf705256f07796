#include "platform/PrintQueue.h"

// Only the types and names come from the header: the library is loaded when a job is
// first removed, so that start-up does not load CUPS and what it brings.
#include <cups/cups.h>

#include <dlfcn.h>

namespace platform {
namespace {
struct CupsApi {
    decltype(&cupsGetJobs2) getJobs = nullptr;
    decltype(&cupsCancelJob2) cancelJob = nullptr;
    decltype(&cupsFreeJobs) freeJobs = nullptr;
};

// The loaded library, or nullptr when it cannot be loaded. Loaded once and kept.
const CupsApi* cupsApi()
{
    static const CupsApi* const api = []() -> const CupsApi* {
        void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return nullptr;
        static CupsApi a;
        a.getJobs = reinterpret_cast<decltype(a.getJobs)>(dlsym(library, "cupsGetJobs2"));
        a.cancelJob = reinterpret_cast<decltype(a.cancelJob)>(dlsym(library, "cupsCancelJob2"));
        a.freeJobs = reinterpret_cast<decltype(a.freeJobs)>(dlsym(library, "cupsFreeJobs"));
        return a.getJobs && a.cancelJob && a.freeJobs ? &a : nullptr;
    }();
    return api;
}
} // namespace

void removePrintJob(const QString& printer, const QByteArray& title)
{
    const CupsApi* cups = cupsApi();
    if (!cups)
        return; // no CUPS: no queue holds the job
    cups_job_t* jobs = nullptr;
    const QByteArray dest = printer.toLocal8Bit();
    const int count = cups->getJobs(CUPS_HTTP_DEFAULT, &jobs, dest.constData(), 1, CUPS_WHICHJOBS_ACTIVE);
    for (int i = 0; i < count; ++i)
        if (title == jobs[i].title)
            cups->cancelJob(CUPS_HTTP_DEFAULT, dest.constData(), jobs[i].id, 1);
    cups->freeJobs(count, jobs);
}

bool abortedJobsReachTheQueue() { return true; }

} // namespace platform
