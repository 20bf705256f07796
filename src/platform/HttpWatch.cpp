/*
 * Decides on each poll whether a transfer goes on, testing cancellation first, then total time,
 * then the stall window. The handlers are kept by reference and must outlive the watch.
 */
#include "platform/HttpWatch.h"

namespace platform {

HttpWatch::HttpWatch(const HttpHandlers& handlers) : m_handlers(handlers), m_start(Clock::now())
{
    m_samples.push_back({m_start, 0});
}

bool HttpWatch::mustStop(qint64 received, HttpResponse& response)
{
    if (m_handlers.cancel && m_handlers.cancel->load()) {
        response.cancelled = true;
        return true;
    }
    const Clock::time_point now = Clock::now();
    const HttpLimits& limits = m_handlers.limits;
    if (limits.totalMs > 0 && now - m_start >= std::chrono::milliseconds(limits.totalMs)) {
        response.timedOut = true;
        return true;
    }
    if (stalled(now, received)) {
        response.stalled = true;
        return true;
    }
    return false;
}

bool HttpWatch::stalled(Clock::time_point now, qint64 received)
{
    if (now - m_samples.back().at >= std::chrono::milliseconds(100))
        m_samples.push_back({now, received});
    const auto window = std::chrono::milliseconds(m_handlers.limits.stallMs);
    // Drops the front while its successor is also old enough: with a 30 s window at 40 s, the last
    // sample taken by 10 s stays as the baseline.
    while (m_samples.size() > 1 && m_samples[1].at <= now - window)
        m_samples.pop_front();
    // No stall is reported before one full window has passed.
    if (now - m_start < window)
        return false;
    return received - m_samples.front().received < m_handlers.limits.stallBytes;
}

} // namespace platform
