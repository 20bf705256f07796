#include "EmblemSvg.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <emf2svg.h>

#include <cstdlib>

namespace layouts {

QByteArray emfToSvg(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read ") + path;
        return {};
    }
    QByteArray emf = file.readAll();
    generatorOptions options{};
    options.nameSpace = nullptr;
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    char* out = nullptr;
    size_t length = 0;
    const int ok = emf2svg(emf.data(), size_t(emf.size()), &out, &length, &options);
    QByteArray svg;
    if (out) {
        svg = QByteArray(out, qsizetype(length));
        std::free(out);
    }
    if (ok != 1) {
        if (error)
            *error = QStringLiteral("libemf2svg cannot read ") + path;
        return {};
    }
    return svg;
}

void drawSvg(QPainter& painter, const QByteArray& svg, const QRectF& box)
{
    QSvgRenderer renderer(svg);
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    renderer.render(&painter, box);
    painter.restore();
}

} // namespace layouts
