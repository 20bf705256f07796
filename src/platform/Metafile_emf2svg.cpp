/*
 * Converts an enhanced metafile to SVG with libemf2svg and draws it with QSvgRenderer.
 * metafileDrawable returns only SVG that the renderer accepts, so an empty result means it cannot
 * be drawn. drawMetafile keeps one parsed document between calls and parses again when the bytes
 * differ.
 */
#include "platform/Metafile.h"

#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdlib>
#include <memory>
#include <emf2svg.h>

namespace platform {

QByteArray metafileDrawable(const QByteArray& emf)
{
    QByteArray input = emf; // the converter takes a mutable buffer
    generatorOptions options{};
    char noNameSpace[] = "";
    options.nameSpace = noNameSpace;
    options.svgDelimiter = true;
    char* out = nullptr;
    size_t outLength = 0;
    const int ok = emf2svg(input.data(), size_t(input.size()), &out, &outLength, &options);
    QByteArray svg;
    if (ok == 1 && out)
        svg = QByteArray(out, qsizetype(outLength));
    // The bytes were copied into svg above; free also accepts the null left when nothing was
    // allocated.
    std::free(out);
    if (!svg.isEmpty() && !QSvgRenderer(svg).isValid())
        svg.clear();
    return svg;
}

void drawMetafile(QPainter& painter, const QRectF& box, const QByteArray& drawable)
{
    // The last document parsed is kept: the same emblem is drawn on page after page.
    static QMutex mutex;
    static QByteArray lastDrawable;
    static std::unique_ptr<QSvgRenderer> renderer;
    // Held through render as well, so no other thread replaces the shared renderer while it draws.
    const QMutexLocker lock(&mutex);
    if (!renderer || lastDrawable != drawable) {
        renderer = std::make_unique<QSvgRenderer>(drawable);
        lastDrawable = drawable;
    }
    if (renderer->isValid())
        renderer->render(&painter, box);
}

} // namespace platform
