/*
 * Has fontconfig load its default configuration, which FcInit does only once.
 */
#include "platform/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

void platform::warmUpFonts() { FcInit(); }
