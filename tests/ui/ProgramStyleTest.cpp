// The program's style draws tab frames in pieces and scroll bars from a kept picture, to spare
// Qt's raster engine its threads: the pixels must be those its base style draws in one go.
#include "ui/ProgramStyle.h"

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Draw = std::function<void(QStyle&, QPainter&)>;

// Paints on an image, as a window's, that the engine may paint only within region (in the
// image's own coordinates, as a widget is painted around its opaque children), the painter
// moved by offset as a child widget's painter is. What is drawn lies within the image, as a
// widget lies within its window.
QImage paint(QStyle& style, QImage::Format format, const QRegion& region, QPoint offset, const Draw& draw)
{
    QImage image(800, 720, format);
    image.fill(QColor(90, 140, 200)); // translucent parts show over it
    image.paintEngine()->setSystemClip(region);
    QPainter painter(&image);
    painter.translate(offset);
    draw(style, painter);
    return image;
}

int differingPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

struct Styles {
    std::unique_ptr<QStyle> fusion{QStyleFactory::create(u"Fusion"_qs)};
    ProgramStyle program{QStyleFactory::create(u"Fusion"_qs)};
};

void expectSamePixels(const Draw& draw, const QRegion& region, QPoint offset, const std::string& what)
{
    Styles styles;
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        const QImage expected = paint(*styles.fusion, format, region, offset, draw);
        const QImage drawn = paint(styles.program, format, region, offset, draw);
        EXPECT_EQ(differingPixels(expected, drawn), 0) << what << ", image format " << int(format);
    }
}

TEST(ProgramStyle, TabWidgetFrameAroundItsPageHasTheBaseStylesPixels)
{
    const QRect frame(0, 24, 741, 669);
    const QPoint offset(30, 10);
    const QRect page = frame.adjusted(4, 4, -20, -4).translated(offset);
    const Draw draw = [&](QStyle& style, QPainter& painter) {
        QStyleOptionTabWidgetFrame option;
        option.rect = frame;
        option.state = QStyle::State_Enabled;
        option.palette = style.standardPalette();
        option.shape = QTabBar::RoundedNorth;
        style.drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter);
    };
    const QRegion ring = QRegion(frame.translated(offset)).subtracted(page);
    expectSamePixels(draw, ring, offset, "the frame around its page");
    expectSamePixels(draw, QRegion(), offset, "the frame with nothing over it");
    // A region of many small parts is drawn in one go.
    QRegion holes = ring;
    for (int i = 0; i < 40; ++i)
        holes -= QRect(offset.x() + 2 + 18 * i, offset.y() + frame.top(), 9, 3);
    expectSamePixels(draw, holes, offset, "the frame under many small children");
}

TEST(ProgramStyle, ScrollBarsHaveTheBaseStylesPixels)
{
    struct Case {
        const char* name;
        Qt::Orientation orientation;
        int position;
        QStyle::State state;
        QStyle::SubControls active;
        qreal opacity = 1; // of the painter, as under a fading effect
    };
    const Case cases[] = {
        {"vertical, at the top", Qt::Vertical, 0, QStyle::State_Enabled, QStyle::SC_None},
        {"vertical, further down", Qt::Vertical, 400, QStyle::State_Enabled, QStyle::SC_None},
        {"vertical, in the middle, slider hovered", Qt::Vertical, 250,
         QStyle::State_Enabled | QStyle::State_MouseOver, QStyle::SC_ScrollBarSlider},
        {"vertical, at the end, slider pressed", Qt::Vertical, 500,
         QStyle::State_Enabled | QStyle::State_Sunken, QStyle::SC_ScrollBarSlider},
        {"vertical, arrow pressed", Qt::Vertical, 120, QStyle::State_Enabled | QStyle::State_Sunken,
         QStyle::SC_ScrollBarAddLine},
        {"vertical, disabled", Qt::Vertical, 40, QStyle::State_None, QStyle::SC_None},
        {"horizontal, in the middle", Qt::Horizontal, 250, QStyle::State_Enabled, QStyle::SC_None},
        {"vertical, half transparent", Qt::Vertical, 100, QStyle::State_Enabled, QStyle::SC_None, 0.5},
    };
    // One palette for every case: a picture kept for one case must not be shown for another.
    const QPalette palette = Styles().fusion->standardPalette();
    for (const Case& c : cases) {
        const bool vertical = c.orientation == Qt::Vertical;
        const QRect bar = vertical ? QRect(0, 0, 14, 663) : QRect(0, 0, 741, 14);
        const Draw draw = [&](QStyle& style, QPainter& painter) {
            QStyleOptionSlider option;
            option.rect = bar;
            option.palette = palette;
            option.state = c.state | (vertical ? QStyle::State_None : QStyle::State_Horizontal);
            option.orientation = c.orientation;
            option.minimum = 0;
            option.maximum = 500;
            option.pageStep = 600;
            option.singleStep = 20;
            option.sliderPosition = option.sliderValue = c.position;
            option.subControls = QStyle::SC_All;
            option.activeSubControls = c.active;
            painter.setOpacity(c.opacity);
            style.drawComplexControl(QStyle::CC_ScrollBar, &option, &painter);
        };
        const QPoint offset = vertical ? QPoint(745, 30) : QPoint(30, 700);
        expectSamePixels(draw, QRegion(bar.translated(offset)), offset, c.name);
        // Painted only in part, as when another window uncovers it.
        const QRect part = vertical ? bar.adjusted(0, 5, 0, -200) : bar.adjusted(5, 0, -200, 0);
        expectSamePixels(draw, QRegion(part.translated(offset)), offset, std::string(c.name) + ", in part");
        expectSamePixels(draw, QRegion(), offset, std::string(c.name) + ", with nothing over it");
    }
}

// The same through a window: a page in a scroll area on a tab, shown under either style.
TEST(ProgramStyle, EditorLikeWindowLooksTheSame)
{
    const QString ownStyle = QApplication::style()->name();
    auto shown = [](QStyle* style) {
        QApplication::setStyle(style);
        QTabWidget tabs;
        auto* area = new QScrollArea;
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        auto* page = new QWidget;
        page->setAutoFillBackground(true); // opaque: the tab frame is painted around it
        page->resize(900, 1400);
        area->setWidget(page);
        tabs.addTab(area, u"Strona 1"_qs);
        tabs.addTab(new QWidget, u"Strona2"_qs);
        tabs.resize(760, 700);
        area->verticalScrollBar()->setValue(300);
        tabs.show();
        if (!QTest::qWaitForWindowExposed(&tabs))
            return QImage();
        QApplication::processEvents();
        // What the window painted, in its own backing store (grab() would paint it again,
        // without its opaque children; a screen grab depends on the screen).
        QBackingStore* store = tabs.backingStore();
        QPaintDevice* device = store ? store->paintDevice() : nullptr;
        return device && device->devType() == QInternal::Image ? static_cast<QImage*>(device)->copy() : QImage();
    };
    const QImage expected = shown(QStyleFactory::create(u"Fusion"_qs));
    const QImage drawn = shown(new ProgramStyle(QStyleFactory::create(u"Fusion"_qs)));
    QApplication::setStyle(QStyleFactory::create(ownStyle)); // for the tests after this one
    ASSERT_FALSE(expected.isNull());
    ASSERT_EQ(expected.size(), drawn.size());
    EXPECT_EQ(differingPixels(expected, drawn), 0);
}

} // namespace
