/*
 * Gives the current UTC time, or a preset one for as long as that is valid.
 */
#include "platform/Clock.h"

namespace platform {
namespace {
QDateTime& fixed()
{
    static QDateTime t;
    return t;
}
} // namespace

QDateTime utcNow()
{
    return fixed().isValid() ? fixed() : QDateTime::currentDateTimeUtc();
}

void setFixedUtcNow(const QDateTime& when) { fixed() = when; }

} // namespace platform
