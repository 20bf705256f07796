// A damaged formatting file: the page composition of every form reads it line by line,
// parses each record and draws what it names, and the pages are then painted.
// The first byte picks the form and the options; the rest is the file.
#include "FuzzSupport.h"

#include "editors/DocumentContent.h"
#include "rendering/PageRenderer.h"
#include "rendering/RecordingSurface.h"
#include "rendering/RenderOptions.h"

#include <QImage>
#include <QPainter>

namespace {

// Every control the layout names exists and holds Polish text over two lines.
class EveryControl : public DocumentContent {
public:
    bool hasControl(const QString&) const override { return true; }
    QString controlText(const QString& name) const override { return memoLines(name).join('\n'); }
    QStringList memoLines(const QString&) const override
    {
        return {QStringLiteral("Zażółć gęślą jaźń 1234"), QStringLiteral("bardzo dobry (5) — ŁÓDŹ")};
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    if (size < 1)
        return 0;
    static const QStringList forms = documentForms();
    const QString form = forms[data[0] % forms.size()];
    RenderOptions options;
    options.PrintNoDots = data[0] & 0x10;
    options.WykreskujPuste = data[0] & 0x20;
    options.PrintingMode = data[0] & 0x40;
    fuzz::writeFile(formattingFileOfForm(form, options), data + 1, size - 1);

    EveryControl document;
    RecordingPages pages;
    vFunRysujSwiadectwo(form, document, options, pages);
    QImage image(221, 328, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    pages.drawPage(1, painter, QRectF(0, 0, 221, 328));
    pages.drawPage(2, painter, QRectF(0, 0, 221, 328));
    painter.end();
    fuzz::forgetLog();
    return 0;
}
