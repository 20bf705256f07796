/*
 * Performs one blocking HTTP GET with libcurl. httpGet keeps a Transfer on its stack and gives its
 * address to the libcurl callbacks, which fill in the response and pass headers and body on to the
 * caller's handlers. A handler that returns false or a raised cancel flag ends the transfer, and
 * the caller gets what was known by then.
 */
#include "update/Http.h"

#include <curl/curl.h>
#include <mutex>

namespace update {
namespace {
struct Transfer {
    CURL* curl = nullptr;
    const HttpHandlers* handlers = nullptr;
    HttpResponse response;
    bool headersDone = false;
};

// libcurl calls this for each header line, and a blank line ends a block. With a 302 followed by a
// 200, two blocks pass through and the handler sees just the second. Returning anything but n
// makes libcurl stop.
size_t onHeaderLine(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    const bool blank = (n == 2 && data[0] == '\r' && data[1] == '\n') || (n == 1 && data[0] == '\n');
    if (!blank)
        return n;
    long status = 0;
    curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
    // The headers of a redirect or of "100 Continue" are not the answer.
    if ((status >= 300 && status < 400) || status == 100)
        return n;
    curl_off_t length = -1;
    curl_easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    t->response.answered = true;
    t->response.status = status;
    t->response.contentLength = length;
    t->headersDone = true;
    if (t->handlers->onHeaders && !t->handlers->onHeaders(t->response)) {
        t->response.aborted = true;
        return 0;
    }
    return n;
}

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->handlers->onData && !t->handlers->onData(data, n)) {
        t->response.aborted = true;
        return 0; // libcurl ends the transfer with a write error
    }
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* t = static_cast<Transfer*>(user);
    // A nonzero return makes libcurl give up. `aborted` stays false here, so a cancelled transfer
    // shows itself by `complete` being false.
    return t->handlers->cancel && t->handlers->cancel->load() ? 1 : 0;
}

void globalInit()
{
    // Several workers may make their first request at the same moment; call_once lets one of them
    // initialise libcurl while the others wait.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
} // namespace

HttpResponse httpGet(const QString& url, const HttpHandlers& handlers)
{
    globalInit();
    Transfer t;
    t.handlers = &handlers;
    t.curl = curl_easy_init();
    if (!t.curl)
        return t.response;
    const QByteArray urlBytes = url.toUtf8();
    curl_easy_setopt(t.curl, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(t.curl, CURLOPT_USERAGENT, kAgentName);
    curl_easy_setopt(t.curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(t.curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(t.curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(t.curl, CURLOPT_MAXREDIRS, 5L);
    // Without this libcurl may use signals for timeouts, which does not suit a program with
    // several threads.
    curl_easy_setopt(t.curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(t.curl, CURLOPT_CONNECTTIMEOUT, 30L);
    // A stalled server is given up after a minute below 1 byte a second.
    curl_easy_setopt(t.curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(t.curl, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(t.curl, CURLOPT_HEADERFUNCTION, onHeaderLine);
    curl_easy_setopt(t.curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(t.curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(t.curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(t.curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(t.curl, CURLOPT_XFERINFODATA, &t);
    // libcurl leaves onProgress uncalled unless this is 0, and then the cancel flag would not be
    // read.
    curl_easy_setopt(t.curl, CURLOPT_NOPROGRESS, 0L);
    const CURLcode rc = curl_easy_perform(t.curl);
    // A 404 whose body arrives whole also counts as complete, so callers must look at the status
    // as well.
    t.response.complete = rc == CURLE_OK && t.headersDone;
    curl_easy_cleanup(t.curl);
    return t.response;
}

} // namespace update
