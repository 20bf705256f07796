#include "ui/ProgramStyle.h"

#include <QIconEngine>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QPointer>
#include <QStyleOption>

#include <functional>

namespace {
// Stands for the base style's icon and asks the style for it on first use.
class DeferredStandardIcon : public QIconEngine {
public:
    DeferredStandardIcon(QStyle* style, QStyle::StandardPixmap which) : m_style(style), m_which(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredStandardIcon"); }
    QIconEngine* clone() const override { return new DeferredStandardIcon(*this); }

private:
    const QIcon& icon()
    {
        if (!m_made) {
            m_made = true;
            if (m_style)
                m_icon = m_style->standardIcon(m_which);
        }
        return m_icon;
    }

    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    QIcon m_icon;
    bool m_made = false;
};

// Whether painter draws straight onto the pixels of a raster device, moved by whole pixels at
// most: what drawing in pieces or from a picture needs to give the same pixels.
bool paintsPixelForPixel(QPainter* painter)
{
    const QPaintEngine* engine = painter->paintEngine();
    const QTransform toDevice = painter->deviceTransform();
    return engine && engine->type() == QPaintEngine::Raster && toDevice.type() <= QTransform::TxTranslate
           && toDevice.dx() == int(toDevice.dx()) && toDevice.dy() == int(toDevice.dy());
}

// More pieces than this cost more in drawing again than the threads they spare.
constexpr int kMostPieces = 32;

// Draws through draw once for each rectangle of what the painter may paint within bounds (its
// system clip, as a widget is painted around the opaque children over it), with the painter
// clipped to that rectangle. Only for drawing that sets no clip of its own: a clip it set would
// take the rectangle's place, and what it draws there would be painted again for each. Painting
// that this cannot follow exactly (another engine, a scaled or rotated painter, a clip of the
// caller's own) is drawn once, as it would be.
void drawInPieces(QPainter* painter, const QRect& bounds, const std::function<void()>& draw)
{
    if (!paintsPixelForPixel(painter) || painter->hasClipping()) {
        draw();
        return;
    }
    const QTransform toDevice = painter->deviceTransform();
    const QRect deviceBounds = toDevice.mapRect(bounds);
    const QRegion system = painter->paintEngine()->systemClip();
    const QRegion region = system.isEmpty() ? QRegion(deviceBounds) : system & deviceBounds;
    if (region.isEmpty() || region.rectCount() > kMostPieces) {
        draw(); // nothing to paint, or a region of many small parts
        return;
    }
    const QPoint toLogical(-int(toDevice.dx()), -int(toDevice.dy()));
    for (const QRect& piece : region) {
        painter->save();
        painter->setClipRect(piece.translated(toLogical));
        draw();
        painter->restore();
    }
}

constexpr int kPictureMargin = 8;

// Everything of a scroll bar's option that its drawing reads.
QString scrollBarKey(const QStyleOptionSlider& o)
{
    // The place too: Fusion places the arrows and the slider from the origin, whatever the rect.
    return u"telmora-scrollbar-%1-%2-%3-%4-%5-%6-%7-%8-%9-%10-%11-%12-%13-%14"_qs
        .arg(u"%1,%2,%3,%4"_qs.arg(o.rect.x()).arg(o.rect.y()).arg(o.rect.width()).arg(o.rect.height()))
        .arg(int(o.state))
        .arg(int(o.direction))
        .arg(o.palette.cacheKey())
        .arg(int(o.subControls))
        .arg(int(o.activeSubControls))
        .arg(int(o.orientation))
        .arg(o.minimum)
        .arg(o.maximum)
        .arg(o.sliderPosition)
        .arg(o.singleStep)
        .arg(o.pageStep)
        .arg(int(o.upsideDown));
}
} // namespace

ProgramStyle::ProgramStyle(QStyle* base) : QProxyStyle(base) {}

bool ProgramStyle::overFusion() const
{
    // Measured over Fusion, which draws these with the raster engine's own fills; the
    // Windows styles draw them from the system's theme.
    return baseStyle()->inherits("QFusionStyle");
}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    if (element == PE_FrameTabWidget && overFusion()) {
        // Within one rectangle a frame's lines and fill go to no other thread.
        drawInPieces(painter, option->rect,
                     [&] { QProxyStyle::drawPrimitive(element, option, painter, widget); });
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                      const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control == CC_ScrollBar && bar && overFusion() && drawScrollBarFromPicture(*bar, painter, widget))
        return;
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

// A scroll bar's gradients are filled row by row, too many rows for one thread, and drawn in
// bands they would be painted again where Fusion sets a clip of its own; so the bar is drawn
// once into a picture, kept for the same option, and copied. Fusion first fills the whole bar
// with its groove, opaque, so the picture holds the very pixels drawn in place. Not for a bar
// that fades (transient) or a palette that shows through.
bool ProgramStyle::drawScrollBarFromPicture(const QStyleOptionSlider& bar, QPainter* painter,
                                            const QWidget* widget) const
{
    // A picture copied over the bar with the painter's own opacity or composition would not
    // give the pixels of drawing each part so.
    if (!paintsPixelForPixel(painter) || painter->hasClipping() || painter->opacity() != 1.0
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver
        || !(bar.subControls & SC_ScrollBarGroove) || bar.rect.isEmpty()
        || bar.palette.button().color().alpha() != 255 || styleHint(SH_ScrollBar_Transient, &bar, widget))
        return false;
    // Fusion draws a pixel past the bar here and there, which a widget's own clip cuts off:
    // only painting confined to the bar, as a widget's, is drawn from the picture.
    const QRegion system = painter->paintEngine()->systemClip();
    if (system.isEmpty() || !system.subtracted(painter->deviceTransform().mapRect(bar.rect)).isEmpty())
        return false;
    const QString key = scrollBarKey(bar);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        // Drawn as in its window: clipped to the bar, with room around it. A line that runs
        // past the edge of the device is cut short before it is drawn, and where two lines
        // of a frame meet that gives a shade other than a line cut by the clip.
        const QRect inPicture(QPoint(kPictureMargin, kPictureMargin), bar.rect.size());
        QImage image(bar.rect.size() + QSize(2 * kPictureMargin, 2 * kPictureMargin),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.translate(inPicture.topLeft() - bar.rect.topLeft());
        p.setClipRect(bar.rect);
        QProxyStyle::drawComplexControl(CC_ScrollBar, &bar, &p, widget);
        p.end();
        picture = QPixmap::fromImage(image.copy(inPicture));
        QPixmapCache::insert(key, picture);
    }
    painter->drawPixmap(bar.rect.topLeft(), picture);
    return true;
}

QIcon ProgramStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const
{
    if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
        return QIcon(new DeferredStandardIcon(baseStyle(), which));
    return QProxyStyle::standardIcon(which, option, widget);
}
