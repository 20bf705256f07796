#include "rendering/FitCheck.h"

#include "editors/DocumentContent.h"
#include "formatting/FormattingRecord.h"
#include "rendering/PageRenderer.h"
#include "rendering/RecordingSurface.h"
#include "rendering/RenderOptions.h"

#include <QFontInfo>

namespace {

// Faces of the same advance widths as the ones layouts name: a text drawn in the twin is
// exactly as wide, so it is no substitute that matters.
constexpr const char* kWidthTwins[][2] = {
    {"Times New Roman", "Liberation Serif"},
    {"Arial", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
    {"Helvetica", "Liberation Sans"},
    {"Times", "Liberation Serif"},
    {"Courier", "Liberation Mono"},
};

// A justified line keeps its words apart while each gap is at least half a space; closer,
// words run together and the line reads as cut.
constexpr qreal kNarrowestGapOfSpace = 0.5;

// Widths below this are the rounding of the metrics, not a cut.
constexpr qreal kTolerance = 1.0 / 64;

QString trimmedRight(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    return s.left(n);
}

QString trimmedLeft(const QString& s)
{
    qsizetype n = 0;
    while (n < s.size() && s[n] == QLatin1Char(' '))
        ++n;
    return s.mid(n);
}

// A line as drawText shows it under the "&" rule: a single ampersand is not drawn (the
// character after it is underlined), two draw one.
QString shown(const QString& line)
{
    QString out;
    out.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('&') && ++i >= line.size())
            break;
        out += line[i];
    }
    return out;
}

} // namespace

QString substituteFace(const QFont& font)
{
    const QString wanted = font.family();
    const QString drawn = QFontInfo(font).family();
    if (drawn.compare(wanted, Qt::CaseInsensitive) == 0)
        return {};
    for (const auto& twin : kWidthTwins)
        if (wanted.compare(QLatin1String(twin[0]), Qt::CaseInsensitive) == 0
            && drawn.compare(QLatin1String(twin[1]), Qt::CaseInsensitive) == 0)
            return {};
    return drawn;
}

void FitCheck::setField(const QString& control, int page, int memoLine)
{
    m_control = control;
    m_page = page;
    m_memoLine = memoLine;
}

void FitCheck::placed(const TRekordKalibracji& record, const QString& text, const PageSurface& surface)
{
    const Box box{record.X1, record.Y1, record.X2, record.Y2};
    if (m_memoLine >= 0) {
        MemoRecords& memo = m_memos[m_control];
        if (memo.lines == 0)
            m_memoOrder.append(m_control);
        memo.page = m_page;
        memo.lines = qMax(memo.lines, m_memoLine + 1);
        memo.lastBox = box;
    }
    if (text.isEmpty())
        return; // crossed out or left empty: nothing to cut
    FitProblem base;
    base.control = m_control;
    base.page = m_page;
    base.text = text;
    base.box = box;

    const QFont& font = surface.font();
    const QString substitute = substituteFace(font);
    if (!substitute.isEmpty()) {
        FitProblem p = base;
        p.kind = FitProblem::FontMissing;
        p.font = font.family();
        p.substitute = substitute;
        m_problems.append(p);
    }

    const qreal room = qreal(box.x2) - box.x1;
    qreal widest = 0; // the largest shortfall of a line
    int linesCut = 0;
    if (record.Wyrownanie == 3) {
        // Justified: with fewer than five spaces the text stands left-aligned, unclipped,
        // from X1; with more, its gaps shrink until the words would touch.
        const qsizetype spaces = text.count(QLatin1Char(' '));
        if (spaces < 5) {
            widest = surface.textWidth(trimmedRight(text)) - room;
        } else {
            QString words = text;
            words.remove(QLatin1Char(' '));
            const qreal narrowest = surface.textWidth(QStringLiteral(" ")) * kNarrowestGapOfSpace;
            widest = surface.textWidth(words) + qreal(spaces) * narrowest - room;
        }
    } else {
        // One line a cell lower than the one before, clipped to the box: a line shows whole
        // only while its cell lies inside the box.
        const QStringList lines = text.split(QLatin1Char('\n'));
        const int cell = surface.cellHeight();
        for (qsizetype k = 0; k < lines.size(); ++k) {
            const QString& line = lines[k];
            if (line.trimmed().isEmpty())
                continue;
            if (qint64(box.y1) + (k + 1) * qint64(cell) > box.y2) {
                ++linesCut;
                continue;
            }
            const QString ink = record.Wyrownanie == 0   ? trimmedRight(line)
                                : record.Wyrownanie == 2 ? trimmedLeft(line)
                                                         : line;
            widest = qMax(widest, surface.textWidth(shown(ink)) - room);
        }
    }
    if (widest > kTolerance) {
        FitProblem p = base;
        p.kind = FitProblem::TooWide;
        p.missing = widest;
        m_problems.append(p);
    }
    if (linesCut > 0) {
        FitProblem p = base;
        p.kind = FitProblem::TooManyLines;
        p.linesCut = linesCut;
        m_problems.append(p);
    }
}

void FitCheck::finish(const DocumentContent& document)
{
    m_finished = true;
    for (const QString& control : m_memoOrder) {
        const MemoRecords& memo = m_memos[control];
        QStringList lines = document.memoLines(control);
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        if (lines.size() <= memo.lines)
            continue;
        FitProblem p;
        p.kind = FitProblem::TooManyLines;
        p.control = control;
        p.page = memo.page;
        p.text = lines.mid(memo.lines).join(QLatin1Char('\n'));
        p.box = memo.lastBox;
        p.linesCut = int(lines.size()) - memo.lines;
        m_problems.append(p);
    }
}

namespace {
FitCheck measured(const QString& form, const DocumentContent& document, const RenderOptions& options)
{
    RenderOptions measuring = options;
    // The texts are the same on paper; the emblem and the stamp place only cost reading
    // their pictures.
    measuring.PrintingMode = false;
    measuring.FormattingMode = false;
    RecordingPages pages;
    FitCheck fit;
    vFunRysujSwiadectwo(form, document, measuring, pages, nullptr, &fit);
    return fit;
}
} // namespace

QList<FitProblem> fitProblems(const QString& form, const DocumentContent& document, const RenderOptions& options)
{
    return measured(form, document, options).problems();
}

std::optional<QList<FitProblem>> quietFitProblems(const QString& form, const DocumentContent& document,
                                                  RenderOptions options)
{
    options.TellFailures = false;
    const FitCheck fit = measured(form, document, options);
    return fit.finished() ? std::optional(fit.problems()) : std::nullopt;
}
