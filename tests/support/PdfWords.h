#pragma once
// The words of a PDF with their boxes, read with poppler's pdftotext -bbox: what a page
// really holds, independent of how the program drew it.
#include <QList>
#include <QProcess>
#include <QString>
#include <QXmlStreamReader>

namespace testenv {

struct PdfWord {
    int page = 0; // from 1
    QString text;
    // In millimetres from the paper's top-left corner.
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

struct PdfText {
    bool ok = false;
    int pages = 0;
    QList<PdfWord> words;
    QList<PdfWord> on(int page, const QString& text) const
    {
        QList<PdfWord> out;
        for (const PdfWord& w : words)
            if (w.page == page && w.text == text)
                out << w;
        return out;
    }
};

inline PdfText readPdfText(const QString& pdf)
{
    PdfText out;
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return out;
    QXmlStreamReader xml(p.readAllStandardOutput());
    constexpr double mm = 25.4 / 72.0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++out.pages;
        } else if (xml.name() == QLatin1String("word")) {
            const QXmlStreamAttributes a = xml.attributes();
            PdfWord w;
            w.page = out.pages;
            w.xMin = a.value(QLatin1String("xMin")).toDouble() * mm;
            w.yMin = a.value(QLatin1String("yMin")).toDouble() * mm;
            w.xMax = a.value(QLatin1String("xMax")).toDouble() * mm;
            w.yMax = a.value(QLatin1String("yMax")).toDouble() * mm;
            w.text = xml.readElementText();
            out.words << w;
        }
    }
    out.ok = !xml.hasError();
    return out;
}

} // namespace testenv
