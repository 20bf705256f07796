// Makes the pictures the program shows and prints besides the layouts:
//   sw_str1_prw.bmp, sw_str2_prw.bmp, arkusz_pionowa_prw.bmp   preview backgrounds (blank paper)
//   m_p.bmp                                                      the stamp place
//   blankiet_*.jpg                                              the blanks behind the editor fields
//
//   telmora_pictures <kalibracja folder> <output folder> <orzel.emf>
//
// A blank is drawn from the formatting file of its page: the paper, then its constant
// parts (captions, frames, lines of dots, the emblem and stamp places) stretched so that
// the page's 885 x 1314 units fill the picture. An editor field therefore lies over the
// place where its value prints when its box is scaled the same way.
#include "EmblemSvg.h"
#include "PagePainter.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

using namespace layouts;

namespace {

bool save(const QImage& image, const QString& path, const char* format, int quality = -1)
{
    if (image.save(path, format, quality))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// The scanned blank the preview draws a page over: the sheet on a grey ground, with the
// page's 885 x 1314 units on (74, 74)-(957, 1388).
QImage previewBackground(Paper paper)
{
    const QSize size(1031, 1462);
    const QRectF page(74, 74, 957 - 74, 1388 - 74);
    const QColor desk(218, 218, 214), shadow(190, 190, 186);
    QImage image(size, QImage::Format_RGB32);
    image.fill(desk);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double sx = page.width() / kPageWidth, sy = page.height() / kPageHeight;
    // The A4 sheet is 210 mm wide where the page spans 200 mm.
    const double sheetMargin = 5 * 4.425;
    p.fillRect(page.adjusted(-sheetMargin * sx, 0, sheetMargin * sx, 0).translated(3, 3), shadow);
    p.translate(page.topLeft());
    p.scale(sx, sy);
    paintPaper(p, paper, QRectF(-sheetMargin, 0, kPageWidth + 2 * sheetMargin, kPageHeight));
    p.end();

    // Every colour is the paper mixed with one of a few inks: a palette of those mixtures
    // keeps the tint and the fine lines in an 8-bit picture a third the size.
    const PaperColours c = paperColours(paper);
    QList<QRgb> palette{c.tint.rgb(), desk.rgb(), shadow.rgb(), qRgb(255, 255, 255)};
    for (const QColor& ink : {c.pattern, c.border, c.band, c.rosette, desk, shadow}) {
        for (int step = 1; step <= 41; ++step) {
            const double t = step / 41.0;
            palette.append(qRgb(int(c.tint.red() + (ink.red() - c.tint.red()) * t),
                                int(c.tint.green() + (ink.green() - c.tint.green()) * t),
                                int(c.tint.blue() + (ink.blue() - c.tint.blue()) * t)));
        }
    }
    return image.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither);
}

QImage blank(const Page& layout, const QList<Record>& records, int pageNumber, QSize size,
             const QByteArray& emblemSvg, const QImage& stamp)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(double(size.width()) / kPageWidth, double(size.height()) / kPageHeight);
    paintPaper(p, layout.certificate ? Paper::Certificate : Paper::GradeSheet);
    PaintOptions o;
    o.certificate = layout.certificate;
    o.page = pageNumber;
    o.constantsOnly = true;
    o.stamp = stamp;
    o.text = [&](const Record& r) { return schemaCaption(layout, r.name); };
    if (!emblemSvg.isEmpty())
        o.emblem = [&](QPainter& painter, const QRectF& box) { drawSvg(painter, emblemSvg, box); };
    paintRecords(p, records, o);
    p.end();
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <kalibracja folder> <output folder> <orzel.emf>\n", argv[0]);
        return 2;
    }
    const QDir source(QString::fromLocal8Bit(argv[1]));
    const QDir out(QString::fromLocal8Bit(argv[2]));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[2]);
        return 1;
    }
    QString error;
    const QByteArray emblemSvg = emfToSvg(QString::fromLocal8Bit(argv[3]), &error);
    if (emblemSvg.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    bool ok = save(previewBackground(Paper::Certificate), out.filePath("sw_str1_prw.bmp"), "BMP")
              && save(previewBackground(Paper::Certificate), out.filePath("sw_str2_prw.bmp"), "BMP")
              && save(previewBackground(Paper::GradeSheet), out.filePath("arkusz_pionowa_prw.bmp"), "BMP");
    // 36 mm at 300 dpi.
    const QImage stamp = stampPicture(425);
    ok = ok && save(stamp, out.filePath("m_p.bmp"), "BMP");

    for (const Page& layout : allPages()) {
        if (layout.id == QLatin1String("koniec_bk"))
            continue;
        bool read = false;
        const QList<Record> records = readRecords(source.filePath(layout.file), &read);
        if (!read) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(source.filePath(layout.file)));
            return 1;
        }
        if (layout.certificate) {
            ok = ok
                 && save(blank(layout, records, 1, QSize(717, 1053), emblemSvg, stamp),
                         out.filePath("blankiet_koniec_str1.jpg"), "JPG", 90)
                 && save(blank(layout, records, 2, QSize(717, 1200), emblemSvg, stamp),
                         out.filePath("blankiet_koniec_str2.jpg"), "JPG", 90);
        } else {
            ok = ok
                 && save(blank(layout, records, 1, QSize(717, 1200), emblemSvg, stamp),
                         out.filePath(QStringLiteral("blankiet_%1.jpg").arg(layout.id)), "JPG", 90);
        }
    }
    return ok ? 0 : 1;
}
