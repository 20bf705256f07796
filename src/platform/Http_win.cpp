#include "platform/Http.h"
#include "platform/HttpWatch.h"

#include <windows.h>
#include <wininet.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {
namespace {

// What a request's own thread shares with the caller. WinINet's calls block; the caller
// watches the cancel flag and the limits beside them and, to give up, closes the session,
// which ends the call under way on Windows. Where that call goes on regardless (Wine), the
// caller does not wait for it: the request is abandoned, its thread ends by itself when the
// connection does, and nothing it still reads reaches the caller's handlers.
struct Transfer {
    std::mutex lock;
    std::condition_variable changed;
    bool finished = false;
    bool abandoned = false; // set under lock: no handler runs after it
    std::atomic<qint64> received{0};
    HINTERNET request = nullptr;
    HttpResponse response;
};

// Runs on the request's thread. Every handler runs under the lock and only while the caller
// still waits for the request.
void transfer(Transfer& t, HINTERNET session, const QString& url, const HttpHandlers& handlers)
{
    const auto stillWanted = [&](std::unique_lock<std::mutex>& guard) {
        guard = std::unique_lock(t.lock);
        return !t.abandoned;
    };
    const std::wstring address = url.toStdWString();
    // Redirects are followed (WinINet's own limit); nothing comes from or goes to the cache.
    const DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE
                        | INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_AUTH;
    const HINTERNET request = InternetOpenUrlW(session, address.c_str(), nullptr, 0, flags, 0);
    std::unique_lock<std::mutex> guard;
    if (!stillWanted(guard) || !request)
        return;
    t.request = request;

    DWORD status = 0;
    DWORD size = sizeof status;
    if (!HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
        return;
    wchar_t length[32] = {};
    DWORD lengthSize = sizeof length;
    bool lengthKnown = HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH, length, &lengthSize, nullptr);
    HttpResponse& response = t.response;
    response.answered = true;
    response.status = long(status);
    response.contentLength = lengthKnown ? QString::fromWCharArray(length).toLongLong(&lengthKnown) : -1;
    if (!lengthKnown)
        response.contentLength = -1;
    if (handlers.onHeaders && !handlers.onHeaders(response)) {
        response.aborted = true;
        return;
    }
    guard.unlock();

    char buffer[1 << 14];
    for (;;) {
        // InternetReadFile waits until the whole buffer is filled: asked for what has arrived,
        // it passes on a slow server's bytes as they come, so the stall rule sees them.
        DWORD available = 0;
        DWORD read = 0;
        const bool ok = InternetQueryDataAvailable(request, &available, 0, 0)
                        && InternetReadFile(request, buffer, available ? qMin<DWORD>(available, sizeof buffer) : sizeof buffer, &read);
        if (!stillWanted(guard) || !ok)
            return; // given up by the caller, or broken
        if (read == 0)
            break;
        t.received += read;
        if (handlers.onData && !handlers.onData(buffer, read)) {
            response.aborted = true;
            return;
        }
        guard.unlock();
    }
    // A body shorter than announced is not whole.
    response.complete = response.contentLength < 0 || t.received == response.contentLength;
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

    const auto t = std::make_shared<Transfer>();
    std::thread worker([t, session, url, handlers] {
        transfer(*t, session, url, handlers);
        std::lock_guard guard(t->lock);
        t->finished = true;
        t->changed.notify_all();
    });

    // The cancel flag and the limits are looked at every tenth of a second.
    HttpWatch watch(handlers);
    HttpResponse reason;
    std::unique_lock guard(t->lock);
    while (!t->finished) {
        if (watch.mustStop(t->received.load(), reason)) {
            t->abandoned = true;
            guard.unlock();
            // Ends the blocking call on Windows; the session's request goes with it.
            InternetCloseHandle(session);
            guard.lock();
            t->changed.wait_for(guard, std::chrono::seconds(2), [&] { return t->finished; });
            const bool ended = t->finished;
            response = t->response;
            guard.unlock();
            if (ended)
                worker.join();
            else
                worker.detach();
            response.complete = false;
            response.cancelled = reason.cancelled;
            response.stalled = reason.stalled;
            response.timedOut = reason.timedOut;
            return response;
        }
        t->changed.wait_for(guard, std::chrono::milliseconds(100));
    }
    guard.unlock();
    worker.join();
    if (t->request)
        InternetCloseHandle(t->request);
    InternetCloseHandle(session);
    return t->response;
}

} // namespace platform
