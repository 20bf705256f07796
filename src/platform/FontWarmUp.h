#pragma once

namespace platform {
// Reads the system's font configuration, which Qt otherwise reads on the main thread when it
// first lays out text; the system's font library keeps it for every later caller, Qt
// included. Meant for a thread of its own at start-up. Where the system has nothing to read
// ahead, it does nothing.
void warmUpFonts();
} // namespace platform
