#pragma once
#include "PlacedTexts.h"

#include "editors/DocumentContent.h"
#include "rendering/PageRenderer.h"
#include "rendering/RenderOptions.h"
#include "rendering/PreviewSink.h"
#include "rendering/RecordingSurface.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <QtEndian>

// A document of named controls; a control holds lines (one for an edit or a caption).
class FakeDocument : public DocumentContent {
public:
    FakeDocument& set(const QString& name, const QStringList& lines)
    {
        m_controls[name] = lines;
        return *this;
    }
    FakeDocument& set(const QString& name, const QString& text) { return set(name, QStringList{text}); }

    bool hasControl(const QString& name) const override { return m_controls.contains(name); }
    QString controlText(const QString& name) const override { return m_controls.value(name).join('\n'); }
    QStringList memoLines(const QString& name) const override
    {
        QStringList lines = m_controls.value(name);
        if (lines.size() == 1 && lines[0].isEmpty())
            lines.clear();
        return lines;
    }

private:
    QMap<QString, QStringList> m_controls;
};

// Keeps what the composition tells the preview.
class FakePreview : public PreviewSink {
public:
    QImage images[2];
    int imagesSet = 0;
    QList<bool> secondPageVisible;
    QList<int> pagesShown;
    QList<QPair<int, int>> vertical;   // (page, position)
    QList<QPair<int, int>> horizontal; // (page, position)

    QImage pageImage(int page) const override { return images[page - 1]; }
    void setPageImage(int page, const QImage& image) override
    {
        images[page - 1] = image;
        ++imagesSet;
    }
    void setSecondPageVisible(bool visible) override { secondPageVisible << visible; }
    void showPage(int page) override { pagesShown << page; }
    void setVerticalScroll(int page, int position) override { vertical << qMakePair(page, position); }
    void setHorizontalScroll(int page, int position) override { horizontal << qMakePair(page, position); }
};

// The operations of one kind, in order.
// The calls of a kind; a row of texts counts as its texts, each drawn where it stands.
inline QList<DrawOp> opsOf(const RecordingSurface& s, DrawOp::Kind kind)
{
    QList<DrawOp> out;
    for (const DrawOp& op : s.ops()) {
        if (op.kind == kind) {
            out << op;
        } else if (op.kind == DrawOp::TextRow && kind == DrawOp::TextAt) {
            for (const QPointF& at : op.row) {
                DrawOp one = op;
                one.kind = DrawOp::TextAt;
                one.from = at;
                one.row.clear();
                out << one;
            }
        }
    }
    return out;
}

// A small enhanced metafile: header, one filled rectangle (10,10)-(90,40) in a 100 x 50
// frame, end of file.
inline QByteArray tinyMetafile()
{
    auto u32 = [](QByteArray& b, quint32 v) {
        char c[4];
        qToLittleEndian(v, c);
        b.append(c, 4);
    };
    QByteArray body;
    for (quint32 v : {43u, 24u, 10u, 10u, 90u, 40u})
        u32(body, v);
    QByteArray eof;
    for (quint32 v : {14u, 20u, 0u, 16u, 20u})
        u32(eof, v);
    QByteArray h;
    for (quint32 v : {1u, 88u, 0u, 0u, 100u, 50u, 0u, 0u, 2645u, 1322u, 0x464D4520u, 0x10000u})
        u32(h, v);
    u32(h, 88 + body.size() + eof.size());
    u32(h, 3);
    u32(h, 1); // handles (16 bits) and reserved (16 bits)
    for (quint32 v : {0u, 0u, 0u, 1024u, 768u, 320u, 240u})
        u32(h, v);
    return h + body + eof;
}

// The certificate of the placed-texts layout composed for paper.
inline DocumentPages composePlacedTextsCertificate(const RenderOptions& options = {})
{
    testenv::writePlacedTextsLayout();
    FakeDocument document;
    for (const testenv::PlacedText& p : testenv::kPlacedTexts)
        document.set(p.name, QString::fromUtf8(p.text));
    RenderOptions forPaper = options;
    forPaper.PrintingMode = true;
    return composePages("TFKoniec", document, forPaper);
}
