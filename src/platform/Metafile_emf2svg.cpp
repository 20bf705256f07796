#include "platform/Metafile.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cstdlib>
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
    std::free(out);
    if (!svg.isEmpty() && !QSvgRenderer(svg).isValid())
        svg.clear();
    return svg;
}

void drawMetafile(QPainter& painter, const QRectF& box, const QByteArray& drawable)
{
    QSvgRenderer renderer(drawable);
    if (renderer.isValid())
        renderer.render(&painter, box);
}

} // namespace platform
