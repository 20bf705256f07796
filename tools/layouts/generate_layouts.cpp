// Writes the twelve shipped formatting files from the page grids.
//
//   telmora_layouts [output folder]     (default: the repository's data/kalibracja)
//
// Before writing it checks what a layout must hold: every box inside the page and 10 mm
// clear of its edges, no two text boxes of a page overlapping, every caption fitting its
// box. It reports each problem and fails, writing nothing, when there is one.
#include "PagePainter.h"

#include <QGuiApplication>

#include <cstdio>

using namespace layouts;

namespace {

int check(const Page& page)
{
    int problems = 0;
    auto report = [&](const QString& what) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(page.file), qPrintable(what));
        ++problems;
    };
    const int margin = 44;
    for (const Record& r : page.records) {
        if (r.x1 < margin || r.y1 < margin || r.x2 > kPageWidth - margin || r.y2 > kPageHeight - margin)
            report(QStringLiteral("%1 lies outside the margins (%2,%3)-(%4,%5)")
                       .arg(r.name).arg(r.x1).arg(r.y1).arg(r.x2).arg(r.y2));
        if (r.x2 <= r.x1 || r.y2 <= r.y1)
            report(QStringLiteral("%1 has an empty box").arg(r.name));
        if (kindOf(r.name) == Kind::Caption && r.text != schemaCaption(page, r.name))
            report(QStringLiteral("%1 reads \"%2\" where its document has \"%3\"")
                       .arg(r.name, r.text, schemaCaption(page, r.name)));
        if (kindOf(r.name) == Kind::Caption && textWidth(r.text, r.size, r.bold) > r.x2 - r.x1)
            report(QStringLiteral("%1 does not fit: %2 wide in %3")
                       .arg(r.name)
                       .arg(textWidth(r.text, r.size, r.bold))
                       .arg(r.x2 - r.x1));
    }
    for (int page2 = 1; page2 <= (page.certificate ? 2 : 1); ++page2) {
        PaintOptions o;
        o.certificate = page.certificate;
        o.page = page2;
        QList<const Record*> texts;
        for (const Record& r : page.records)
            if (isText(kindOf(r.name)) && onPage(r, o))
                texts.append(&r);
        for (int i = 0; i < texts.size(); ++i)
            for (int j = i + 1; j < texts.size(); ++j) {
                const Record& a = *texts[i];
                const Record& b = *texts[j];
                if (a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2)
                    report(QStringLiteral("%1 overlaps %2").arg(a.name, b.name));
            }
    }
    return problems;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(TELMORA_KALIBRACJA_DIR);
    const QList<Page> pages = allPages();
    int problems = 0;
    for (const Page& page : pages)
        problems += check(page);
    if (problems) {
        std::fprintf(stderr, "%d problems; nothing written\n", problems);
        return 1;
    }
    for (const Page& page : pages)
        if (!writePage(page, folder))
            return 1;
    std::printf("wrote %lld files into %s\n", static_cast<long long>(pages.size()), qPrintable(folder));
    return 0;
}
