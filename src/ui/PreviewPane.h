#pragma once
#include "rendering/PreviewSink.h"

#include <QTabWidget>

class QLabel;
class QScrollArea;

// The main window's preview of the selected document: the tab pages "Strona 1" and
// "Strona 2" (PageControl), each a scroll box (ScrollBox1, ScrollBox2) around its page
// image (Image1, Image2). The page renderers and the formatting dialog draw into it
// through PreviewSink.
class PreviewPane : public QTabWidget, public PreviewSink {
    Q_OBJECT
public:
    explicit PreviewPane(QWidget* parent = nullptr);

    QScrollArea* scrollBox(int page) const { return page == 1 ? m_scroll1 : m_scroll2; }
    QLabel* image(int page) const { return page == 1 ? m_image1 : m_image2; }

    QImage pageImage(int page) const override;
    void setPageImage(int page, const QImage& image) override;
    void setSecondPageVisible(bool visible) override;
    void showPage(int page) override;
    void setVerticalScroll(int page, int position) override;
    void setHorizontalScroll(int page, int position) override;

private:
    QScrollArea* m_scroll1 = nullptr;
    QScrollArea* m_scroll2 = nullptr;
    QLabel* m_image1 = nullptr;
    QLabel* m_image2 = nullptr;
};
