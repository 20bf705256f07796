#pragma once
#include "LayoutKit.h"

namespace layouts {

Page certificatePage();                       // type 0; type 1 is withoutDots() of it
Page titlePage(bool variantB);                // MEN-I/46/2 or MEN-I/46b/2 page 1
Page gradePage(int number, bool variantB);    // pages 2 to 5, or 2b and 3b
Page practicePage(bool variantB);             // page 6 or 6b

} // namespace layouts
