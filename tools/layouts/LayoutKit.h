#pragma once
// The pieces the shipped page layouts are built from: records as a formatting file holds
// them, the metrics of the face the forms use, and a builder that places text by its
// baseline so that rows can be laid out on a grid of pitches.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace layouts {

inline constexpr int kPageWidth = 885;
inline constexpr int kPageHeight = 1314;
// Plain paper under the default preset: 4.425 units per millimetre, and a 10 mm margin
// keeps every object clear of what a printer cannot reach.
inline constexpr int kMargin = 45;

enum Align { Left = 0, Centre = 1, Right = 2, Justify = 3 };

struct Record {
    QString name;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    QString font = QStringLiteral("Times New Roman");
    int size = 10;
    int align = Left;
    bool bold = false, italic = false, underline = false, strikeout = false;
    QString text;        // caption of a constant; not part of the file
    int noDotsShift = 0; // how far the object moves down when the page is printed without dots
};

enum class Kind { Caption, Value, MemoLine, Frame, Dots, Graphic };
Kind kindOf(const QString& name);
bool isText(Kind kind);

struct Page {
    QString file;  // file name inside "kalibracja"
    QString id;    // short name of the page for pictures ("koniec", "arkusz_str2", ...)
    int document = 0; // the document's entry in DocumentTable, whose schema names its objects
    bool certificate = false;
    QList<Record> records;

    const Record* find(const QString& name) const;
};

// Metrics of "Times New Roman" (Liberation Serif here) at a size in points, with the pixel
// size the renderer uses (points x 96 / 72, rounded). A text is drawn in the band from
// Y2 - cell - size/4 down to Y2, its baseline `ascent` below the band's top.
struct Band {
    int ascent = 0, descent = 0, lift = 0;
    int cell() const { return ascent + descent; }
    int height() const { return cell() + lift; }
};
Band band(int pt, bool bold = false);
int textWidth(const QString& text, int pt, bool bold = false);
int pixelSize(int pt);

// The caption the document's schema gives a constant; empty when it has none.
QString schemaCaption(const Page& page, const QString& name);

// Group markers the formatting dialog's group rewrite looks for.
QString groupMarker(const Page& page, const Record& record);

// The formatting file's bytes (Windows-1250, CR LF); the marker follows the digits of Y2.
QByteArray fileBytes(const Page& page);
// Writes the file; false with a message on stderr when it cannot.
bool writePage(const Page& page, const QString& directory);
// Reads the records of a formatting file as the program's parser would (names without
// brackets, numbers by atol).
QList<Record> readRecords(const QString& path, bool* ok = nullptr);

// The certificate printed without dots: the same records minus the lines of dots, each
// object moved down by its noDotsShift.
Page withoutDots(const Page& page, const QString& file);

class PageBuilder {
public:
    explicit PageBuilder(Page& page) : page_(page) {}

    // A constant caption with its baseline at `baseline`.
    Record& caption(const QString& name, const QString& text, int x1, int x2, int baseline, int pt,
                    int align = Left, bool bold = false);
    // A variable field (edit, combo box or one memo line) with its baseline at `baseline`.
    Record& value(const QString& name, int x1, int x2, int baseline, int pt, int align = Left);
    // A caption placed right after the previous object on the line (x = previous x2 + gap),
    // exactly as wide as its text.
    Record& captionAfter(const QString& name, const QString& text, int gap, int baseline, int pt, bool bold = false);
    // A line of dots under a text whose box ends at y2.
    Record& dots(const QString& name, int x1, int x2, int y2);
    // A frame whose lines lie exactly on x1, y1, x2, y2 (the file box reaches one unit
    // further, since outlines are drawn one unit inside the right and bottom edges).
    Record& frame(const QString& name, int x1, int y1, int x2, int y2);
    Record& graphic(const QString& name, int x1, int y1, int x2, int y2);

    Record& last() { return page_.records.last(); }

private:
    Record& add(Record r);
    Page& page_;
};

// Every shipped page, in the order of the formatting dialog's type list.
QList<Page> allPages();

} // namespace layouts
