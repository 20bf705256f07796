#include "ui/ToolbarIcons.h"

#include <QImage>
#include <QPixmap>
#include <QtEndian>

#include <algorithm>
#include <iterator>

namespace {
// Drawn by tools/icon and kept as pixels: drawing them here cost start-up a font (the help
// picture's question mark) and a painter per picture.
#include "ui/ToolbarIconPixels.inc"

constexpr int kSide = 32;
constexpr qsizetype kPictureBytes = kSide * kSide * 4;
} // namespace

QIcon toolbarIcon(const QString& name)
{
    static const QByteArray pixels = qUncompress(kToolbarIconPixels, sizeof kToolbarIconPixels);
    if (pixels.size() != qsizetype(std::size(kToolbarIconNames)) * kPictureBytes)
        return QIcon(); // never with the file that tools/icon writes
    const auto* end = std::end(kToolbarIconNames);
    const auto* found = std::find(std::begin(kToolbarIconNames), end, name);
    const qsizetype index = (found == end ? std::size(kToolbarIconNames) - 1 : found - std::begin(kToolbarIconNames));
    const uchar* from = reinterpret_cast<const uchar*>(pixels.constData()) + index * kPictureBytes;
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kSide; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < kSide; ++x)
            line[x] = qFromLittleEndian<quint32>(from + (y * kSide + x) * 4);
    }
    return QIcon(QPixmap::fromImage(std::move(image)));
}
