#pragma once
// A text of a chosen width in a font, for the fit check's tests: a name a millimetre too
// long for its box, or a millimetre shorter.
#include "rendering/RecordingSurface.h"

#include <QString>

#include <cmath>

namespace testenv {

// A name in the face, size and boldness given whose width comes close below width: start,
// then a double-barrelled surname, then two last letters chosen to come closest.
inline QString nameOfWidth(const QString& face, int points, bool bold, double width, const QString& start)
{
    RecordingSurface s;
    s.setFace(face);
    s.setPointSize(points);
    s.setStyle(bold, false, false, false);
    const QString tail = QStringLiteral("-Wiśniewska-Kowalczyk-Zielińska-Lewandowska-Kamińska-Wójcik-Szymańska");
    QString name = start;
    for (int i = 0; s.textWidth(name + tail[i % tail.size()]) <= width - 25; ++i)
        name += tail[i % tail.size()];
    const QString letters = QStringLiteral("abcdefghijklmnoprstuwyząćęłńóśźżABCDEFGHIJKLMNOPRSTUWZ-.");
    QString best = name;
    for (QChar a : letters)
        for (QChar b : letters)
        {
            const QString candidate = name + a + b;
            const double w = s.textWidth(candidate);
            if (w <= width && w > s.textWidth(best))
                best = candidate;
        }
    return best;
}

} // namespace testenv
