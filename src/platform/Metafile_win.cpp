#include "platform/Metafile.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <windows.h>

namespace platform {
namespace {
// Plays the metafile stretched over a width x height bitmap that starts filled with
// background; returns the pixels (32-bit, top-down), empty when GDI refuses.
QImage play(HENHMETAFILE metafile, int width, int height, quint32 background)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = dc ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    QImage image;
    if (bitmap) {
        HGDIOBJ old = SelectObject(dc, bitmap);
        std::fill_n(static_cast<quint32*>(bits), qsizetype(width) * height, background);
        const RECT area{0, 0, width, height};
        if (PlayEnhMetaFile(dc, metafile, &area)) {
            GdiFlush();
            image = QImage(static_cast<const uchar*>(bits), width, height, QImage::Format_RGB32).copy();
        }
        SelectObject(dc, old);
        DeleteObject(bitmap);
    }
    if (dc)
        DeleteDC(dc);
    return image;
}
} // namespace

QByteArray metafileDrawable(const QByteArray& emf)
{
    // GDI's own player reads the metafile; what it accepts is drawn from the bytes as they are.
    HENHMETAFILE h = SetEnhMetaFileBits(UINT(emf.size()), reinterpret_cast<const BYTE*>(emf.constData()));
    if (!h)
        return {};
    DeleteEnhMetaFile(h);
    return emf;
}

void drawMetafile(QPainter& painter, const QRectF& box, const QByteArray& drawable)
{
    HENHMETAFILE metafile =
        SetEnhMetaFileBits(UINT(drawable.size()), reinterpret_cast<const BYTE*>(drawable.constData()));
    if (!metafile || box.isEmpty())
        return;
    // As many pixels as the box covers on the device, at least enough for a sharp preview
    // that is enlarged later, at most what a printer's resolution needs for an emblem.
    const QRectF onDevice = painter.transform().mapRect(box);
    const double longSide = std::max(onDevice.width(), onDevice.height());
    const double scale = std::clamp(2 * longSide, 1024.0, 3072.0) / std::max(box.width(), box.height());
    const int width = std::max(1, int(std::lround(box.width() * scale)));
    const int height = std::max(1, int(std::lround(box.height() * scale)));
    // GDI draws opaque pixels only: played once over black and once over white, the two
    // give each pixel's coverage, so that what lies under the emblem stays visible as it
    // does under the SVG drawn on Linux.
    const QImage overBlack = play(metafile, width, height, 0x000000);
    const QImage overWhite = play(metafile, width, height, 0xFFFFFF);
    DeleteEnhMetaFile(metafile);
    if (overBlack.isNull() || overWhite.isNull())
        return;
    QImage emblem(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        const QRgb* black = reinterpret_cast<const QRgb*>(overBlack.constScanLine(y));
        const QRgb* white = reinterpret_cast<const QRgb*>(overWhite.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(emblem.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int through = std::max({qRed(white[x]) - qRed(black[x]), qGreen(white[x]) - qGreen(black[x]),
                                          qBlue(white[x]) - qBlue(black[x]), 0});
            const int alpha = 255 - through;
            out[x] = qRgba(std::min(qRed(black[x]), alpha), std::min(qGreen(black[x]), alpha),
                           std::min(qBlue(black[x]), alpha), alpha);
        }
    }
    painter.drawImage(box, emblem);
}

} // namespace platform
