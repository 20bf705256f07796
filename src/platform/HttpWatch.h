#pragma once
#include "platform/Http.h"

#include <chrono>
#include <deque>

namespace platform {

// When a request must be given up, looked at every tenth of a second by whichever system
// client carries it: the cancel flag, the whole request's time, and a stall. How much of
// the body arrived over the last stallMs is kept as samples of the count, a tenth of a second
// apart, of which the oldest kept is the last one at least stallMs old.
class HttpWatch {
public:
    using Clock = std::chrono::steady_clock;

    explicit HttpWatch(const HttpHandlers& handlers);
    // True, with the reason marked in response, when the request must stop now.
    bool mustStop(qint64 received, HttpResponse& response);

private:
    struct Sample {
        Clock::time_point at;
        qint64 received;
    };
    bool stalled(Clock::time_point now, qint64 received);

    const HttpHandlers& m_handlers;
    Clock::time_point m_start;
    std::deque<Sample> m_samples;
};

} // namespace platform
