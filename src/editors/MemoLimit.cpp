/*
 * Holds multi-line text to a line limit by dropping surplus lines or splitting a paste.
 */
#include "editors/MemoLimit.h"

void vFunOgraniczLinie(QStringList& lines, int n)
{
    if (n > 0 && lines.size() > n)
        lines.resize(n);
}

QString limitPastedLines(const QString& pasted, int linesAfterRemoval, int limit, QString* cut)
{
    QString text = pasted;
    // Pairs go first; otherwise one CR LF would become two breaks.
    text.replace(u"\r\n"_qs, u"\n"_qs);
    text.replace(u'\r', u'\n');
    if (cut)
        cut->clear();
    if (limit <= 0)
        return text;
    // Each break adds a line; the memo may gain this many.
    const int breaksAllowed = qMax(0, limit - qMax(1, linesAfterRemoval));
    int breaks = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\n')
            continue;
        // Limit 3 with 2 lines present allows one break; the second cuts.
        if (breaks == breaksAllowed) {
            if (cut)
                *cut = text.mid(i + 1);
            return text.left(i);
        }
        ++breaks;
    }
    return text;
}
