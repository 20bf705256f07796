#include "EmblemSvg.h"

#include "rendering/Pictures.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>


namespace layouts {

QByteArray emfToSvg(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read ") + path;
        return {};
    }
    // The program's own reader, so the shipped emblem is checked the way it will be read.
    const QByteArray svg = metafileToDrawable(file.readAll());
    if (svg.isEmpty() && error)
        *error = QStringLiteral("libemf2svg cannot read ") + path;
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
