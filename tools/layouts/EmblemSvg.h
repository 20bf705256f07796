#pragma once
#include <QByteArray>
#include <QRectF>
#include <QString>

class QPainter;

namespace layouts {

// The SVG that libemf2svg makes of an EMF file; empty, with a reason, when it cannot.
QByteArray emfToSvg(const QString& path, QString* error = nullptr);
// Draws an SVG stretched into a box, clipped to it (libemf2svg's SVG carries no clip).
void drawSvg(QPainter& painter, const QByteArray& svg, const QRectF& box);

} // namespace layouts
