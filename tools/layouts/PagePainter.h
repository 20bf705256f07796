#pragma once
// Draws the records of a page the way the program's primitives do (text from the bottom
// of its box, dots every 6 units, outlines one unit inside), and the blank paper the
// forms are printed on. Used by the picture generator and by the layout previews.
#include "LayoutKit.h"

#include <QColor>
#include <QImage>
#include <QRectF>

#include <functional>

class QPainter;

namespace layouts {

struct PaintOptions {
    int page = 1;               // page of a two-page certificate (records named "STR2" are on page 2)
    bool certificate = false;
    bool constantsOnly = false; // the blank: captions, frames, dots and pictures, no values
    bool outlineBoxes = false;  // thin grey outline of every text box (layout check)
    // Text of a record; empty text is not drawn.
    std::function<QString(const Record&)> text;
    // Draws the emblem into a box; none: an outline only.
    std::function<void(QPainter&, const QRectF&)> emblem;
    QImage stamp; // the stamp place picture; null: a plain circle
};

bool onPage(const Record& record, const PaintOptions& options);
void paintRecords(QPainter& painter, const QList<Record>& records, const PaintOptions& options);

enum class Paper { Certificate, GradeSheet };
struct PaperColours {
    QColor tint, pattern, border, band, rosette;
};
PaperColours paperColours(Paper paper);

// The blank paper in page units: a light security pattern over `sheet` (by default the
// page, (0,0)-(885,1314)) and a printed border 5 mm inside the page.
void paintPaper(QPainter& painter, Paper paper, const QRectF& sheet = QRectF(0, 0, kPageWidth, kPageHeight));

// The stamp place: a round dashed outline filling a square picture, nothing else.
QImage stampPicture(int size);

} // namespace layouts
