#pragma once
#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>

// One HTTP GET through libcurl, for the worker threads of the update. Proxies come from
// the user's environment (http_proxy, https_proxy, no_proxy) as everywhere on this system.
namespace update {

inline constexpr char kAgentName[] = "UPDATE CHECK";

struct HttpResponse {
    bool answered = false;      // a status line arrived
    long status = 0;            // the final status (after redirects)
    qint64 contentLength = -1;  // -1 when the server announced none
    bool complete = false;      // the body arrived whole, as far as the transfer can tell
    bool aborted = false;       // a callback stopped the transfer
};

struct HttpHandlers {
    // Called once the final headers have arrived; false stops the transfer.
    std::function<bool(const HttpResponse&)> onHeaders;
    // Called with every piece of the body; false stops the transfer.
    std::function<bool(const char* data, size_t size)> onData;
    // Set from another thread to give up as soon as possible.
    const std::atomic_bool* cancel = nullptr;
};

HttpResponse httpGet(const QString& url, const HttpHandlers& handlers);

} // namespace update
