#pragma once
#include <QString>

#include <array>

class QPicture;
struct RenderState;

// The calibration page: every object box of the document's formatting records as a thin
// outline with its name in small type, and millimetre rulers along the top and left edges
// of the printed area, whose marks give the position on the paper under the preset
// (mm: its eight values). Printed on plain paper and held against a blank, it shows which
// way a preset must move. Page 2 is drawn for the certificate only.
void vFunRysujStroneProbna(const QString& form, const RenderState& state, const QString& presetName,
                           const std::array<int, 8>& mm, QPicture& page1, QPicture& page2);
