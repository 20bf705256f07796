#pragma once
#include <QByteArray>
#include <QRectF>

class QPainter;

// The emblem's enhanced metafile, drawn by this system's own means: on Linux libemf2svg
// turns it into SVG that Qt Svg draws; on Windows GDI plays the metafile itself. Callers
// keep the drawable form as opaque bytes and hand it back to drawMetafile.
namespace platform {

// The drawable form of a whole enhanced metafile; empty when it cannot be drawn.
QByteArray metafileDrawable(const QByteArray& emf);
// Draws a drawable form stretched to box (the caller clips).
void drawMetafile(QPainter& painter, const QRectF& box, const QByteArray& drawable);

} // namespace platform
