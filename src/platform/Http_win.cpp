#include "platform/Http.h"

#include <windows.h>
#include <wininet.h>

namespace platform {
namespace {
// Closes a WinINet handle at the end of its scope.
struct Handle {
    HINTERNET h = nullptr;
    ~Handle()
    {
        if (h)
            InternetCloseHandle(h);
    }
};

bool cancelled(const HttpHandlers& handlers) { return handlers.cancel && handlers.cancel->load(); }
} // namespace

HttpResponse httpGet(const QString& url, const HttpHandlers& handlers)
{
    HttpResponse response;
    const std::wstring agent = QString::fromLatin1(kAgentName).toStdWString();
    // The proxy comes from the user's Internet settings, as for every program on Windows.
    Handle session{InternetOpenW(agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0)};
    if (!session.h)
        return response;
    DWORD connectTimeout = 30000;
    // A stalled server is given up after a minute without a byte.
    DWORD receiveTimeout = 60000;
    InternetSetOptionW(session.h, INTERNET_OPTION_CONNECT_TIMEOUT, &connectTimeout, sizeof connectTimeout);
    InternetSetOptionW(session.h, INTERNET_OPTION_RECEIVE_TIMEOUT, &receiveTimeout, sizeof receiveTimeout);
    if (!url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        && !url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return response;
    const std::wstring address = url.toStdWString();
    // Redirects are followed (WinINet's own limit); nothing comes from or goes to the cache.
    const DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE
                        | INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_AUTH;
    Handle request{InternetOpenUrlW(session.h, address.c_str(), nullptr, 0, flags, 0)};
    if (!request.h || cancelled(handlers))
        return response;

    DWORD status = 0;
    DWORD size = sizeof status;
    if (!HttpQueryInfoW(request.h, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
        return response;
    wchar_t length[32] = {};
    DWORD lengthSize = sizeof length;
    bool lengthKnown = HttpQueryInfoW(request.h, HTTP_QUERY_CONTENT_LENGTH, length, &lengthSize, nullptr);
    response.answered = true;
    response.status = long(status);
    response.contentLength = lengthKnown ? QString::fromWCharArray(length).toLongLong(&lengthKnown) : -1;
    if (!lengthKnown)
        response.contentLength = -1;
    if (handlers.onHeaders && !handlers.onHeaders(response)) {
        response.aborted = true;
        return response;
    }

    char buffer[1 << 14];
    qint64 received = 0;
    for (;;) {
        if (cancelled(handlers))
            return response;
        DWORD read = 0;
        if (!InternetReadFile(request.h, buffer, sizeof buffer, &read))
            return response; // a broken or timed-out transfer
        if (read == 0)
            break;
        received += read;
        if (handlers.onData && !handlers.onData(buffer, read)) {
            response.aborted = true;
            return response;
        }
    }
    // A body shorter than announced is not whole.
    response.complete = response.contentLength < 0 || received == response.contentLength;
    return response;
}

} // namespace platform
