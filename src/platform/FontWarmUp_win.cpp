#include "platform/FontWarmUp.h"

// Windows keeps its fonts ready for every program: nothing to read ahead.
void platform::warmUpFonts() {}
