#pragma once
#include <thread>

// Reads the system's font configuration on a thread of its own while the program starts, so
// that the first text drawn need not wait for it. Where the system has nothing to read ahead,
// it does nothing. The configuration is kept by the system's font library; finish() (or the
// destructor) waits for the reading.
class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    void finish();

private:
    std::thread m_thread;
};
