#include "platform/FontWarmUp.h"

// Windows keeps its fonts ready for every program: nothing to read ahead.
FontWarmUp::FontWarmUp() = default;

FontWarmUp::~FontWarmUp() = default;

void FontWarmUp::finish() {}
