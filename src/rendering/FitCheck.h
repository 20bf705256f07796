#pragma once
#include "rendering/PageSurface.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class DocumentContent;
struct RenderOptions;
struct TRekordKalibracji;

// A text that the page does not hold as typed: a blank with a cut name is void, so every
// such text is found before anything is printed.
struct FitProblem {
    enum Kind {
        TooWide,      // wider than its box: cut at the box, or running over its edge
        TooManyLines, // lines that its box (or the records of a memo) does not print
        FontMissing,  // drawn in another font than the layout names
    };
    Kind kind = TooWide;
    QString control; // the field's control name
    int page = 1;    // the page it is drawn on
    QString text;    // the text as typed (a memo line for a memo of one record a line)
    Box box;         // the box it is drawn in, its top as the text line puts it
    qreal missing = 0; // TooWide: page units the box is short of
    int linesCut = 0;  // TooManyLines: lines not printed or cut
    QString font;       // FontMissing: the face the layout names
    QString substitute; // FontMissing: the face drawn instead

    bool operator==(const FitProblem&) const = default;
};

// The face a font is drawn in when the system lacks the one it names, or empty when the
// font is there. A face drawn by a twin of the same widths (Liberation Serif for Times New
// Roman) counts as there: every text comes out as wide as it was laid out.
QString substituteFace(const QFont& font);

// Measures each text where the primitives place it, with the font and the box they draw it
// in: the same metrics as the drawing, never a second estimate. The page renderer hands it
// every variable text it draws; what does not fit is kept.
class FitCheck {
public:
    // The field whose text comes next: its control name and page, and for a memo of one
    // record a line, the line (counted from 0) or -1.
    void setField(const QString& control, int page, int memoLine = -1);
    // A text the primitives have just drawn for the current field: the record holds the box
    // as drawn (its top recomputed) and the alignment; the surface still has the font.
    void placed(const TRekordKalibracji& record, const QString& text, const PageSurface& surface);
    // After the last record: the memos with more lines than they have records.
    void finish(const DocumentContent& document);

    const QList<FitProblem>& problems() const { return m_problems; }
    // The renderer went through the whole layout.
    bool finished() const { return m_finished; }

private:
    QString m_control;
    int m_page = 1;
    int m_memoLine = -1;
    // Memos of one record a line: how many lines one run of records prints, and the box of
    // the last of them.
    struct MemoRecords {
        int page = 1;
        int lines = 0;
        Box lastBox;
    };
    QHash<QString, MemoRecords> m_memos;
    QList<QString> m_memoOrder;
    QList<FitProblem> m_problems;
    bool m_finished = false;
};

// Every text of the document that its page would not hold, composed as for paper under the
// options (the stamp place and emblem aside: they are no texts); in page order.
QList<FitProblem> fitProblems(const QString& form, const DocumentContent& document, const RenderOptions& options);

// The same, on any thread and without a word to the user: nothing when the layout cannot be
// read, for the caller to check again where it can say so.
std::optional<QList<FitProblem>> quietFitProblems(const QString& form, const DocumentContent& document,
                                                  RenderOptions options);
