// Composes every document type through the program's own page renderers, each field
// filled with a filler (its name, shortened to fit its box), and writes the pages to PNG:
// the check that a shipped layout prints tidily with nothing cut off.
//
//   telmora_compose <shipped data folder> <output folder> [--preview]
//
// Without --preview the pages are composed for paper (emblem and stamp places included).
#include "LayoutKit.h"

#include "editors/Document.h"
#include "editors/DocumentSchema.h"
#include "platform/TextCodec.h"
#include "rendering/PageRenderer.h"
#include "rendering/PageSurface.h"
#include "rendering/RenderOptions.h"

#include <QDir>
#include <QDirIterator>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

using namespace layouts;

namespace {

// Measures the text at the pixel size that pixelSize() gives for the points and drops characters
// from the end until it fits. One character is kept however narrow the box is, and an empty text
// comes back unchanged.
QString shortened(QString text, int width, int points)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(pixelSize(points));
    const QFontMetrics m(font);
    while (text.size() > 1 && m.horizontalAdvance(text) > width)
        text.chop(1);
    return text;
}

// Removes the affixes wherever they occur, leaving the part that tells the fields apart:
// ZMIENNA_MIASTO_DATA_EDIT gives MIASTO.
QString baseName(QString name)
{
    name.remove(QStringLiteral("ZMIENNA_"));
    for (const char* suffix : {"_DATA_EDIT", "_DATA_COMBOBOX", "_DATA_MEMO", "_STR1", "_STR2"})
        name.remove(QLatin1String(suffix));
    return name;
}

// Every field of the document holds its own name, cut to the narrowest box it prints in.
void fill(Document& document, const QList<Record>& records)
{
    // The map points into records instead of copying, so the list must stay unchanged until the
    // last field is filled.
    QHash<QString, const Record*> boxes;
    for (const Record& r : records)
        boxes.insert(r.name, &r);
    for (const FieldSpec& field : document.schema().fields) {
        const QString name = QString::fromLatin1(field.name);
        if (field.kind == FieldKind::Memo) {
            QList<QByteArray> lines;
            // A memo without a line count still gets one filler line.
            const int count = field.memoLines > 0 ? field.memoLines : 1;
            for (int i = 1; i <= count; ++i) {
                // Each memo line looks first for its own numbered box (name plus 1, 2, ...), then
                // for one under the plain name. With neither, the filler goes in uncut.
                const Record* r = boxes.value(name + QString::number(i));
                if (!r)
                    r = boxes.value(name);
                const QString text = baseName(name) + QStringLiteral(" l.%1").arg(i);
                lines.append(platform::toCp1250(r ? shortened(text, r->x2 - r->x1, r->size) : text));
            }
            document.setLines(field.name, lines);
        } else {
            const Record* r = boxes.value(name);
            const QString text = baseName(name);
            document.setText(field.name, platform::toCp1250(r ? shortened(text, r->x2 - r->x1, r->size) : text));
        }
    }
}

// Keeps each file's path below the source folder: with from = /a/data, the file
// /a/data/kalibracja/x lands in to + /kalibracja/x. QFile::copy does not overwrite, so an existing
// target counts as a failure, and the first failure ends the copying.
bool copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(source, target))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QGuiApplication is constructed, so this must come first.
    // A platform already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The folder is deleted when home is destroyed, so home has to live until the last page is
    // composed.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <shipped data folder> <output folder> [--preview]\n", argv[0]);
        return 2;
    }
    const QString shipped = QString::fromLocal8Bit(argv[1]);
    const QDir out(QString::fromLocal8Bit(argv[2]));
    // Recognised only as the third argument; anything else there composes for paper.
    const bool preview = argc > 3 && QByteArray(argv[3]) == "--preview";
    QDir().mkpath(out.path());
    const QString dataFolder = home.path() + QStringLiteral("/Zelvor-Telmora");
    if (!copyTree(shipped, dataFolder)) {
        std::fprintf(stderr, "cannot copy %s\n", argv[1]);
        return 1;
    }

    int written = 0;
    for (const Page& layout : allPages()) {
        const DocumentSchema& schema = DocumentTable::schema(layout.document);
        Document document(schema);
        fill(document, readRecords(dataFolder + QStringLiteral("/kalibracja/") + layout.file));
        RenderOptions options;
        options.PrintingMode = !preview;
        options.WykreskujPuste = true;
        options.PrintNoDots = layout.id == QLatin1String("koniec_bk");
        const DocumentPages composed = composePages(QString::fromLatin1(schema.formName), document, options);
        for (int n = 1; n <= (layout.certificate ? 2 : 1); ++n) {
            // The leading :: settles the lookup on the global constants, whatever the layouts
            // namespace declares.
            QImage image(::kPageWidth, ::kPageHeight, QImage::Format_RGB32);
            // A new QImage holds uninitialised pixels, so the paper has to be painted first.
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            composed.drawPage(n, painter, QRectF(0, 0, ::kPageWidth, ::kPageHeight));
            painter.end();
            // A certificate gives two files, such as x_str1.png and x_str2.png; other layouts give
            // x.png. The suffix also tells QImage::save the format.
            const QString name = layout.certificate ? QStringLiteral("%1_str%2.png").arg(layout.id).arg(n)
                                                    : layout.id + QStringLiteral(".png");
            if (!image.save(out.filePath(name))) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(out.filePath(name)));
                return 1;
            }
            ++written;
        }
    }
    std::printf("%d pages in %s\n", written, qPrintable(out.path()));
    return 0;
}
