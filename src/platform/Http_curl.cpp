#include "platform/Http.h"
#include "platform/HttpWatch.h"

#include <curl/curl.h>
#include <mutex>

namespace platform {
namespace {
struct Transfer {
    CURL* curl = nullptr;
    const HttpHandlers* handlers = nullptr;
    HttpResponse response;
    bool headersDone = false;
    qint64 bodyBytes = 0;
};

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
    t->bodyBytes += qint64(n);
    return n;
}

void globalInit()
{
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
    CURLM* multi = curl_multi_init();
    if (!t.curl || !multi) {
        curl_easy_cleanup(t.curl);
        curl_multi_cleanup(multi);
        return t.response;
    }
    const QByteArray urlBytes = url.toUtf8();
    curl_easy_setopt(t.curl, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(t.curl, CURLOPT_USERAGENT, kAgentName);
    curl_easy_setopt(t.curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(t.curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(t.curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(t.curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(t.curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(t.curl, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(t.curl, CURLOPT_HEADERFUNCTION, onHeaderLine);
    curl_easy_setopt(t.curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(t.curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(t.curl, CURLOPT_WRITEDATA, &t);
    curl_multi_add_handle(multi, t.curl);

    // The transfer is driven here rather than by curl_easy_perform, so that the cancel flag
    // and the limits are looked at every tenth of a second whatever the server does.
    HttpWatch watch(handlers);
    bool finished = false;
    CURLcode rc = CURLE_OK;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK)
            break;
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE) {
                finished = true;
                rc = msg->data.result;
            }
        }
        if (finished || running == 0)
            break;
        if (watch.mustStop(t.bodyBytes, t.response))
            break;
        curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    t.response.complete = finished && rc == CURLE_OK && t.headersDone;
    curl_multi_remove_handle(multi, t.curl);
    curl_easy_cleanup(t.curl);
    curl_multi_cleanup(multi);
    return t.response;
}

} // namespace platform
