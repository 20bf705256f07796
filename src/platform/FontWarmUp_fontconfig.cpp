#include "platform/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

// Qt reads fontconfig's configuration files when it first lays out text; FcInit() keeps what
// it read for every later caller, Qt included.
FontWarmUp::FontWarmUp() : m_thread([] { FcInit(); }) {}

FontWarmUp::~FontWarmUp() { finish(); }

void FontWarmUp::finish()
{
    if (m_thread.joinable())
        m_thread.join();
}
