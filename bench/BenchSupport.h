#pragma once
#include "rendering/PreviewSink.h"

#include <QImage>

// A preview that only keeps the page pictures: what the benchmarks compose into.
class PreviewImages : public PreviewSink {
public:
    QImage images[2];
    QImage pageImage(int page) const override { return images[page - 1]; }
    void setPageImage(int page, const QImage& image) override { images[page - 1] = image; }
    void setSecondPageVisible(bool) override {}
    void showPage(int) override {}
    void setVerticalScroll(int, int) override {}
    void setHorizontalScroll(int, int) override {}
};
