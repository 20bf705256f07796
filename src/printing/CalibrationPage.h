#pragma once
#include <QString>

#include <array>

struct DocumentPages;
struct RenderOptions;

// The calibration page: every object box of the document's formatting records as a thin
// outline labelled inside with what a person calls the object (its stored name under it
// where the box has room), and millimetre rulers along the top and left edges
// of the printed area, whose marks give the position on the paper under the preset
// (mm: its eight values). Printed on plain paper and held against a blank, it shows which
// way a preset must move. Page 2 is drawn for the certificate only.
// The options choose the formatting file as for the document itself.
DocumentPages calibrationPages(const QString& form, const RenderOptions& options, const QString& presetName,
                               const std::array<int, 8>& mm);
