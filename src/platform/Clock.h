#pragma once
#include <QDateTime>

namespace platform {

// The system time in UTC. Tests may fix it.
QDateTime utcNow();
void setFixedUtcNow(const QDateTime& when); // invalid QDateTime restores the clock

} // namespace platform
