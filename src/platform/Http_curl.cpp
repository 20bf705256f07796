#include "platform/Http.h"
#include "platform/HttpWatch.h"

// Only curl's types and names are taken from its header: the library itself is loaded when
// the first transfer starts (see curlApi below).
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <dlfcn.h>

namespace platform {
namespace {

// libcurl is loaded at the first transfer rather than linked: it brings a whole stack of
// TLS, Kerberos and directory libraries whose loading would otherwise be part of every start,
// and the version check runs only once the window is up.
struct CurlApi {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
};

template <typename F>
bool resolve(void* library, const char* name, F& function)
{
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

// The loaded and initialised library, or nullptr when it cannot be loaded (then no
// transfer gets an answer, as without a connection). Loaded once and kept.
const CurlApi* curlApi()
{
    static const CurlApi* const api = []() -> const CurlApi* {
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return nullptr;
        static CurlApi a;
        const bool all = resolve(library, "curl_global_init", a.global_init)
                         && resolve(library, "curl_easy_init", a.easy_init)
                         && resolve(library, "curl_easy_cleanup", a.easy_cleanup)
                         && resolve(library, "curl_easy_setopt", a.easy_setopt)
                         && resolve(library, "curl_easy_getinfo", a.easy_getinfo)
                         && resolve(library, "curl_multi_init", a.multi_init)
                         && resolve(library, "curl_multi_cleanup", a.multi_cleanup)
                         && resolve(library, "curl_multi_add_handle", a.multi_add_handle)
                         && resolve(library, "curl_multi_remove_handle", a.multi_remove_handle)
                         && resolve(library, "curl_multi_perform", a.multi_perform)
                         && resolve(library, "curl_multi_info_read", a.multi_info_read)
                         && resolve(library, "curl_multi_poll", a.multi_poll);
        if (!all || a.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            return nullptr;
        return &a;
    }();
    return api;
}

struct Transfer {
    const CurlApi* api = nullptr;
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
    t->api->easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
    // The headers of a redirect or of "100 Continue" are not the answer.
    if ((status >= 300 && status < 400) || status == 100)
        return n;
    curl_off_t length = -1;
    t->api->easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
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

} // namespace

HttpResponse httpGet(const QString& url, const HttpHandlers& handlers)
{
    Transfer t;
    t.handlers = &handlers;
    const CurlApi* api = curlApi();
    if (!api)
        return t.response;
    t.api = api;
    t.curl = api->easy_init();
    CURLM* multi = api->multi_init();
    if (!t.curl || !multi) {
        api->easy_cleanup(t.curl);
        api->multi_cleanup(multi);
        return t.response;
    }
    const QByteArray urlBytes = url.toUtf8();
    api->easy_setopt(t.curl, CURLOPT_URL, urlBytes.constData());
    api->easy_setopt(t.curl, CURLOPT_USERAGENT, kAgentName);
    api->easy_setopt(t.curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api->easy_setopt(t.curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    api->easy_setopt(t.curl, CURLOPT_FOLLOWLOCATION, 1L);
    api->easy_setopt(t.curl, CURLOPT_MAXREDIRS, 5L);
    api->easy_setopt(t.curl, CURLOPT_NOSIGNAL, 1L);
    api->easy_setopt(t.curl, CURLOPT_CONNECTTIMEOUT, 30L);
    api->easy_setopt(t.curl, CURLOPT_HEADERFUNCTION, onHeaderLine);
    api->easy_setopt(t.curl, CURLOPT_HEADERDATA, &t);
    api->easy_setopt(t.curl, CURLOPT_WRITEFUNCTION, onBody);
    api->easy_setopt(t.curl, CURLOPT_WRITEDATA, &t);
    api->multi_add_handle(multi, t.curl);

    // The transfer is driven here rather than by curl_easy_perform, so that the cancel flag
    // and the limits are looked at every tenth of a second whatever the server does.
    HttpWatch watch(handlers);
    bool finished = false;
    CURLcode rc = CURLE_OK;
    for (;;) {
        int running = 0;
        if (api->multi_perform(multi, &running) != CURLM_OK)
            break;
        int left = 0;
        while (CURLMsg* msg = api->multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE) {
                finished = true;
                rc = msg->data.result;
            }
        }
        if (finished || running == 0)
            break;
        if (watch.mustStop(t.bodyBytes, t.response))
            break;
        api->multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    t.response.complete = finished && rc == CURLE_OK && t.headersDone;
    api->multi_remove_handle(multi, t.curl);
    api->easy_cleanup(t.curl);
    api->multi_cleanup(multi);
    return t.response;
}

} // namespace platform
