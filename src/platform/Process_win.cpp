#include "platform/Process.h"

namespace platform {

bool drawsOffscreenWithoutWindows() { return false; }

} // namespace platform
