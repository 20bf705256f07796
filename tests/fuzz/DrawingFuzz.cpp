// A small damaged layout drawn with a damaged record's document: the page composition reads
// the formatting file line by line, parses each record and draws what it names with the
// document's text, and the pages are then painted. The first byte picks the form and the
// options; then comes the formatting file, and after a NUL the body of a student's record
// (student block and documents), read as a record is read. Without the NUL every control
// exists and holds Polish text over two lines.
#include "FuzzSupport.h"

#include "editors/DocumentContent.h"
#include "records/CurrentRecord.h"
#include "platform/LineFile.h"
#include "rendering/PageRenderer.h"
#include "rendering/RecordingSurface.h"
#include "rendering/RenderOptions.h"

#include <QImage>
#include <QPainter>

#include <cstring>

namespace {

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
    const int entry = data[0] % forms.size();
    const QString form = forms[entry];
    RenderOptions options;
    options.PrintNoDots = data[0] & 0x10;
    options.WykreskujPuste = data[0] & 0x20;
    options.PrintingMode = data[0] & 0x40;

    const uint8_t* layout = data + 1;
    const auto* nul = static_cast<const uint8_t*>(std::memchr(layout, 0, size - 1));
    const size_t layoutSize = nul ? size_t(nul - layout) : size - 1;
    fuzz::writeFile(formattingFileOfForm(form, options), layout, layoutSize);

    static const EveryControl everyControl;
    static CurrentRecord record;
    const DocumentContent* document = &everyControl;
    if (nul) {
        const QString body = fuzz::scratchFile(QStringLiteral("rekord.txt"));
        fuzz::writeFile(body, nul + 1, size - 1 - layoutSize - 1);
        platform::LineReader in;
        if (in.open(body)) {
            // Emptied as before a first read: the student block keeps what the one before held.
            record.student.vFunWyczyscDane();
            record.readRecordBody(in);
            document = &record.document(entry);
        }
    }

    RecordingPages pages;
    vFunRysujSwiadectwo(form, *document, options, pages);
    // One image for the run: a new one each time cost more than the painting.
    static QImage image(221, 328, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    pages.drawPage(1, painter, QRectF(0, 0, 221, 328));
    pages.drawPage(2, painter, QRectF(0, 0, 221, 328));
    painter.end();
    // Left empty, so that what one input read never shows in the next one's drawing.
    if (document == &record.document(entry)) {
        record.student.vFunWyczyscDane();
        record.clearDocuments();
    }
    fuzz::forgetLog();
    return 0;
}
