// Reads an EMF back through libemf2svg, as the program does, and renders it to PNG.
//
//   telmora_emf_check <picture.emf> <out.png> [height in pixels]
//
// Fails when libemf2svg cannot read the picture or the SVG it gives draws nothing.
#include "EmblemSvg.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <picture.emf> <out.png> [height]\n", argv[0]);
        return 2;
    }
    QString error;
    const QByteArray svg = layouts::emfToSvg(QString::fromLocal8Bit(argv[1]), &error);
    if (svg.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "the SVG of %s is not valid\n", argv[1]);
        return 1;
    }
    const int height = argc > 3 ? QByteArray(argv[3]).toInt() : 560;
    const QSizeF size = renderer.defaultSize();
    const int width = size.height() > 0 ? int(height * size.width() / size.height()) : height;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 50)); // a red field shows the white eagle and its outline
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    layouts::drawSvg(painter, svg, QRectF(0, 0, width, height));
    painter.end();
    // Something must have been drawn.
    int changed = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            changed += image.pixel(x, y) != QColor(200, 40, 50).rgb();
    if (changed == 0) {
        std::fprintf(stderr, "%s draws nothing\n", argv[1]);
        return 1;
    }
    if (!image.save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
