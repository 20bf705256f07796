#include "platform/Http.h"
#include "platform/HttpWatch.h"

#include <windows.h>
#include <wininet.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {
namespace {

// What one request reads, once the session is open; the watch may close the session under
// it, which ends a blocking call with an error.
void transfer(HINTERNET session, HINTERNET& request, const QString& url, const HttpHandlers& handlers,
              std::atomic<qint64>& received, HttpResponse& response)
{
    const std::wstring address = url.toStdWString();
    // Redirects are followed (WinINet's own limit); nothing comes from or goes to the cache.
    const DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE
                        | INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_AUTH;
    request = InternetOpenUrlW(session, address.c_str(), nullptr, 0, flags, 0);
    if (!request)
        return;

    DWORD status = 0;
    DWORD size = sizeof status;
    if (!HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
        return;
    wchar_t length[32] = {};
    DWORD lengthSize = sizeof length;
    bool lengthKnown = HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH, length, &lengthSize, nullptr);
    response.answered = true;
    response.status = long(status);
    response.contentLength = lengthKnown ? QString::fromWCharArray(length).toLongLong(&lengthKnown) : -1;
    if (!lengthKnown)
        response.contentLength = -1;
    if (handlers.onHeaders && !handlers.onHeaders(response)) {
        response.aborted = true;
        return;
    }

    char buffer[1 << 14];
    for (;;) {
        DWORD read = 0;
        if (!InternetReadFile(request, buffer, sizeof buffer, &read))
            return; // broken, or given up by the watch
        if (read == 0)
            break;
        received += read;
        if (handlers.onData && !handlers.onData(buffer, read)) {
            response.aborted = true;
            return;
        }
    }
    // A body shorter than announced is not whole.
    response.complete = response.contentLength < 0 || received == response.contentLength;
}

} // namespace

HttpResponse httpGet(const QString& url, const HttpHandlers& handlers)
{
    HttpResponse response;
    if (!url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        && !url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return response;
    const std::wstring agent = QString::fromLatin1(kAgentName).toStdWString();
    // The proxy comes from the user's Internet settings, as for every program on Windows.
    HINTERNET session = InternetOpenW(agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!session)
        return response;
    DWORD connectTimeout = 30000;
    InternetSetOptionW(session, INTERNET_OPTION_CONNECT_TIMEOUT, &connectTimeout, sizeof connectTimeout);

    // WinINet's calls block; the cancel flag and the limits are looked at every tenth of a
    // second beside them, and giving up closes the session, which ends the call under way.
    std::mutex lock;
    std::condition_variable wake;
    bool finished = false;
    bool closedByWatch = false;
    std::atomic<qint64> received{0};
    HttpResponse reason;
    std::thread watcher([&] {
        HttpWatch watch(handlers);
        std::unique_lock guard(lock);
        while (!finished) {
            if (watch.mustStop(received.load(), reason)) {
                closedByWatch = true;
                InternetCloseHandle(session);
                return;
            }
            wake.wait_for(guard, std::chrono::milliseconds(100));
        }
    });

    HINTERNET request = nullptr;
    transfer(session, request, url, handlers, received, response);
    {
        std::lock_guard guard(lock);
        finished = true;
    }
    wake.notify_all();
    watcher.join();

    if (closedByWatch) {
        // The session and the request under it are closed already.
        response.complete = false;
        response.cancelled = reason.cancelled;
        response.stalled = reason.stalled;
        response.timedOut = reason.timedOut;
        return response;
    }
    if (request)
        InternetCloseHandle(request);
    InternetCloseHandle(session);
    return response;
}

} // namespace platform
