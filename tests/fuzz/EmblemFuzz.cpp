// A damaged emblem "grafika/orzel.emf": the print composition reads it, converts it to SVG
// and draws it into the emblem's box.
#include "FuzzSupport.h"

#include "formatting/FormattingRecord.h"
#include "rendering/Pictures.h"
#include "rendering/Primitives.h"
#include "rendering/RecordingSurface.h"
#include "rendering/RenderOptions.h"

#include <QImage>
#include <QPainter>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    fuzz::writeFile(emblemFile(), data, size);
    RenderOptions options;
    options.PrintingMode = true;
    TRekordKalibracji record;
    record.Nazwa = "<STALA_Orzel>";
    record.X1 = 10;
    record.Y1 = 10;
    record.X2 = 110;
    record.Y2 = 130;
    RecordingSurface surface;
    Primitives(options, record, nullptr).vFunRysujOrzelka(surface);
    QImage image(128, 144, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PainterSurface target(painter);
    surface.replay(target);
    painter.end();
    fuzz::forgetLog();
    return 0;
}
