#pragma once
#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>

// One HTTP GET, for the worker threads of the update, through the system's own client with
// the system's proxy settings: libcurl with http_proxy, https_proxy and no_proxy on Linux,
// WinINet with the Internet settings on Windows.
namespace platform {

inline constexpr char kAgentName[] = "UPDATE CHECK";

struct HttpResponse {
    bool answered = false;      // a status line arrived
    long status = 0;            // the final status (after redirects)
    qint64 contentLength = -1;  // -1 when the server announced none
    bool complete = false;      // the body arrived whole, as far as the transfer can tell
    bool aborted = false;       // a callback stopped the transfer
    bool cancelled = false;     // the cancel flag stopped it
    bool stalled = false;       // too little arrived within the stall window
    bool timedOut = false;      // the whole request took longer than allowed
};

// When a request is given up. The stall rule looks at a window that slides over the whole
// request, from the moment it is sent: fewer than stallBytes of body within any stallMs is a
// stall, so a server that answers nothing and one that trickles a few bytes a second are
// both given up, whatever their pace inside the window.
struct HttpLimits {
    qint64 stallMs = 30'000;
    qint64 stallBytes = 30 * 1024; // 1 kB a second on average
    qint64 totalMs = 0;            // 0: no limit on the whole request
};

struct HttpHandlers {
    // Called once the final headers have arrived; false stops the transfer.
    std::function<bool(const HttpResponse&)> onHeaders;
    // Called with every piece of the body; false stops the transfer.
    std::function<bool(const char* data, size_t size)> onData;
    // Set from another thread to give up; the transfer sees it within a tenth of a second.
    const std::atomic_bool* cancel = nullptr;
    HttpLimits limits;
};

HttpResponse httpGet(const QString& url, const HttpHandlers& handlers);

} // namespace platform
