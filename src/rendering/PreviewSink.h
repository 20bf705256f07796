#pragma once
#include <QImage>

// What the composition needs of the main window's preview: the two page images
// (Image1, Image2), the tab page "Strona 2", the page shown and the scroll positions of
// ScrollBox1 and ScrollBox2. The main window implements it; pages are 1 and 2.
class PreviewSink {
public:
    virtual ~PreviewSink() = default;

    // The picture the image of the page holds now (null before the first).
    virtual QImage pageImage(int page) const = 0;
    virtual void setPageImage(int page, const QImage& image) = 0;
    // Shows or hides the tab page "Strona 2".
    virtual void setSecondPageVisible(bool visible) = 0;
    // Brings the tab page of the page to the front.
    virtual void showPage(int page) = 0;
    // Scroll positions of the page's scroll box, in preview pixels.
    virtual void setVerticalScroll(int page, int position) = 0;
    virtual void setHorizontalScroll(int page, int position) = 0;
};
