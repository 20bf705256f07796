#pragma once
#include <QImage>
#include <QRectF>

class PageSurfaces;
class PreviewSink;

// Where a page goes on a preview picture: from (74, 74) to (957, 1388).
inline const QRectF kPreviewPageRect(74, 74, 957 - 74, 1388 - 74);
// The size of a preview picture made when there is neither a background nor an earlier one.
constexpr int kPreviewWidth = 957 + 74;
constexpr int kPreviewHeight = 1388 + 74;

// The preview picture of one page: the completed page drawn over base (a background or
// the picture the image held), in kPreviewPageRect. A null base gives a white picture.
QImage composePreviewPage(const QImage& base, const PageSurfaces& pages, int page);

// Closes both surfaces and draws each page over its background, or, where the background
// is null, over the picture the preview image holds already; hands both pictures over.
void vFunPokazPodglad(PageSurfaces& pages, PreviewSink& preview, const QImage& background1 = {},
                      const QImage& background2 = {});
