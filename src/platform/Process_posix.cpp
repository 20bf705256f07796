#include "platform/Process.h"

namespace platform {

bool drawsOffscreenWithoutWindows() { return true; }

} // namespace platform
