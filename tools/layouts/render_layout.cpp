// Draws a formatting file the way the program composes it, with every field filled by a
// filler (its own name, shortened to fit), so that a layout can be looked at.
//
//   telmora_layout_render <file.set> <out.png> [--page 2] [--emblem orzel.emf] [--stamp m_p.bmp]
//                         [--paper] [--boxes] [--blank] [--scale 1.5]
#include "EmblemSvg.h"
#include "PagePainter.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

using namespace layouts;

namespace {

// Each remove() takes out every occurrence, wherever it stands in the name: ZMIENNA_ABC_DATA_EDIT
// becomes ABC, and a name with none of these parts comes back unchanged.
QString baseName(const QString& name)
{
    QString base = name;
    base.remove(QStringLiteral("ZMIENNA_"));
    for (const char* suffix : {"_DATA_EDIT", "_DATA_COMBOBOX", "_DATA_MEMO", "_STR1", "_STR2"})
        base.remove(QLatin1String(suffix));
    return base;
}

// Measures the name in the record's own font and size and cuts characters off the end until it is
// no wider than x2 - x1. Both widths are in page units, so the result does not depend on --scale.
// The last character is kept even when the box is narrower than it.
QString filler(const Record& r)
{
    QString text = baseName(r.name);
    QFont font(r.font);
    font.setPixelSize(pixelSize(r.size));
    font.setBold(r.bold);
    const QFontMetrics m(font);
    while (text.size() > 1 && m.horizontalAdvance(text) > r.x2 - r.x1)
        text.chop(1);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before the application object is built, since Qt picks its platform plugin
    // there; a value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: %s <file.set> <out.png> [options]\n", argv[0]);
        return 2;
    }
    PaintOptions options;
    bool paper = false;
    double scale = 1.0;
    QByteArray emblemSvg;
    // An option that takes a value consumes the next argument through ++i. If it comes last,
    // without a value, it is ignored, as are unknown arguments.
    for (int i = 3; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--page") && i + 1 < args.size())
            options.page = args[++i].toInt();
        else if (args[i] == QLatin1String("--emblem") && i + 1 < args.size())
            emblemSvg = emfToSvg(args[++i]);
        else if (args[i] == QLatin1String("--stamp") && i + 1 < args.size())
            options.stamp = QImage(args[++i]);
        else if (args[i] == QLatin1String("--paper"))
            paper = true;
        else if (args[i] == QLatin1String("--boxes"))
            options.outlineBoxes = true;
        else if (args[i] == QLatin1String("--blank"))
            options.constantsOnly = true;
        else if (args[i] == QLatin1String("--scale") && i + 1 < args.size())
            scale = args[++i].toDouble();
    }

    bool ok = false;
    const QList<Record> records = readRecords(args[1], &ok);
    if (!ok) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QString file = QFileInfo(args[1]).fileName();
    // Matched by file name alone, without the folder; for an unknown name the page stays
    // default-constructed.
    Page layout;
    for (const Page& p : allPages())
        if (p.file == file)
            layout = p;
    // The name test lets a file that matches no known page still be drawn as a certificate.
    options.certificate = layout.certificate || file.contains(QLatin1String("koniec"));
    options.text = [&](const Record& r) {
        if (kindOf(r.name) == Kind::Caption) {
            const QString caption = schemaCaption(layout, r.name);
            // The question mark makes a caption without schema text stand out in the picture.
            return caption.isEmpty() ? QStringLiteral("?") + r.name : caption;
        }
        return filler(r);
    };
    if (!emblemSvg.isEmpty())
        options.emblem = [&](QPainter& p, const QRectF& box) { drawSvg(p, emblemSvg, box); };

    // The size is cut to whole pixels: 885 units at scale 1.5 give 1327.
    QImage image(int(kPageWidth * scale), int(kPageHeight * scale), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    // The paper goes first, because painted later it would cover the records.
    if (paper)
        paintPaper(painter, options.certificate ? Paper::Certificate : Paper::GradeSheet);
    paintRecords(painter, records, options);
    painter.end();
    if (!image.save(args[2])) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
