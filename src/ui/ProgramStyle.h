#pragma once
#include <QProxyStyle>

class QStyleOptionSlider;

// The program's style: the platform's own, with changes nobody sees.
// - The icons of the menu bar's and tool bar's extension buttons are made when first drawn.
//   Qt reads each standard icon's pictures at once, and reading its first picture loads every
//   image format plugin; at start-up those hidden buttons were the only ones to ask.
// - Over Fusion, a tab widget's frame and the scroll bars are drawn so that Qt's raster
//   engine fills them on the calling thread, to the same pixels. The engine hands every fill
//   of 96 spans (rows of a shape) or more to its thread pool in parts and waits for them. A
//   tab widget's frame, clipped around the page it holds, and a scroll bar's gradients are
//   such fills: about a hundred parts each time an editor is shown, each a wake-up of another
//   thread, which cost far more than the filling on a computer with many processors. The
//   frame is drawn once for each rectangle around the page, where its lines are set pixel by
//   pixel and its fill is a plain rectangle; a scroll bar is drawn once into a picture, kept
//   while it looks the same, and copied.
class ProgramStyle : public QProxyStyle {
public:
    // The platform's own style when base is null.
    explicit ProgramStyle(QStyle* base = nullptr);
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

private:
    bool overFusion() const;
    bool drawScrollBarFromPicture(const QStyleOptionSlider& bar, QPainter* painter,
                                  const QWidget* widget) const;
};
