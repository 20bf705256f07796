/*
 * Builds the two preview tabs and puts the renderers' pictures, page choice and scroll positions
 * into them. Each page is a label inside a scroll area, reached by its page number through image()
 * and scrollBox().
 */
#include "ui/PreviewPane.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

PreviewPane::PreviewPane(QWidget* parent) : QTabWidget(parent)
{
    setObjectName("PageControl");
    // scroll and image are references to the member pointers, so one call fills both for its page.
    auto makePage = [this](const QString& title, QScrollArea*& scroll, QLabel*& image, const QString& scrollName,
                           const QString& imageName) {
        // The tab page is the scroll box; its object name stays the control name.
        scroll = new QScrollArea;
        scroll->setObjectName(scrollName);
        scroll->setAccessibleName(title);
        scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        scroll->setBackgroundRole(QPalette::Dark);
        image = new QLabel;
        image->setObjectName(imageName);
        image->setAccessibleName("Podgląd: " + title);
        image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        scroll->setWidget(image);
        scroll->setWidgetResizable(false);
        addTab(scroll, title);
    };
    makePage("Strona 1", m_scroll1, m_image1, "ScrollBox1", "Image1");
    makePage("Strona 2", m_scroll2, m_image2, "ScrollBox2", "Image2");
}

QImage PreviewPane::pageImage(int page) const { return image(page)->pixmap().toImage(); }

void PreviewPane::setPageImage(int page, const QImage& picture)
{
    image(page)->setPixmap(QPixmap::fromImage(picture));
    // The scroll area does not resize its widget, so the label must take the picture's size itself
    // or the scroll range would stay the old one.
    image(page)->adjustSize();
}

// Tab indexes start at 0, so 1 is the second page.
void PreviewPane::setSecondPageVisible(bool visible) { setTabVisible(1, visible); }

void PreviewPane::showPage(int page) { setCurrentIndex(page == 2 ? 1 : 0); }

void PreviewPane::setVerticalScroll(int page, int position) { scrollBox(page)->verticalScrollBar()->setValue(position); }

void PreviewPane::setHorizontalScroll(int page, int position)
{
    scrollBox(page)->horizontalScrollBar()->setValue(position);
}
