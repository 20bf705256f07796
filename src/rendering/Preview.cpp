/*
 * Lays each completed page over a background, or over the picture the preview already holds, and
 * hands the result back to the preview.
 */
#include "rendering/Preview.h"

#include "rendering/PageSurface.h"
#include "rendering/PreviewSink.h"

#include <QPainter>

QImage composePreviewPage(const QImage& base, const PageSurfaces& pages, int page)
{
    QImage image;
    if (base.isNull()) {
        image = QImage(kPreviewWidth, kPreviewHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
    } else if (base.format() == QImage::Format_RGB32 || base.format() == QImage::Format_ARGB32_Premultiplied) {
        // Shares pixels with base until the first change below detaches it, so the caller's
        // picture stays untouched.
        image = base;
    } else {
        // QPainter cannot paint on indexed images, so a palette bitmap has to be converted first.
        image = base.convertToFormat(base.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                           : QImage::Format_RGB32);
    }
    // One preview pixel is one page unit, whatever resolution the bitmap declares.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    QPainter painter(&image);
    pages.drawPage(page, painter, kPreviewPageRect);
    return image;
}

void vFunPokazPodglad(PageSurfaces& pages, PreviewSink& preview, const QImage& background1,
                      const QImage& background2)
{
    // Must come first: drawPage draws only completed pages.
    pages.close();
    // With a null background, ink from earlier calls stays underneath.
    preview.setPageImage(1, composePreviewPage(background1.isNull() ? preview.pageImage(1) : background1, pages, 1));
    preview.setPageImage(2, composePreviewPage(background2.isNull() ? preview.pageImage(2) : background2, pages, 2));
}
