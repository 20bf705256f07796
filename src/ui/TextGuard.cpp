/*
 * Refuses text that the data file could not hold or read back, and tells the user why. The
 * validator runs inside the edit's own change, so messages are queued for the event loop instead
 * of being opened there. Both kinds of message share g_pending: while one waits, further refusals
 * add none.
 */
#include "ui/TextGuard.h"

#include "platform/Messages.h"
#include "platform/TextCodec.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
bool g_pending = false;
}

void tellUnencodableRefused(const QString& characters)
{
    // One message per refusal, shown once the edit that caused it has finished.
    if (g_pending)
        return;
    g_pending = true;
    QTimer::singleShot(0, qApp, [characters] {
        // Cleared before the box opens, since the box runs its own event loop and a new refusal
        // there must be able to queue a message.
        g_pending = false;
        platform::messages().warning("Tych znaków nie można zapisać w pliku świadectw: " + characters
                                         + "\nTekst nie został wpisany.",
                                     QStringLiteral("Niedozwolone znaki"));
    });
}

RecordBreak recordBreakInText(const QString& text, bool multiLine)
{
    if (!multiLine)
        return findRecordBreak(platform::toCp1250(text));
    // Splitting first keeps the memo's own line ends out of the search; the first break found is
    // returned.
    for (const QString& line : text.split(u'\n'))
        if (const RecordBreak found = findRecordBreak(platform::toCp1250(line)))
            return found;
    return {};
}

void tellRecordBreakRefused(const RecordBreak& found)
{
    if (g_pending)
        return;
    g_pending = true;
    const QString what = recordBreakText(found);
    QTimer::singleShot(0, qApp, [what] {
        g_pending = false;
        platform::messages().warning("Tego tekstu nie można zapisać w pliku świadectw: zawiera " + what
                                         + ".\nTekst nie został wpisany.",
                                     QStringLiteral("Niedozwolony tekst"));
    });
}

// Never returns Intermediate, so a change is taken whole or dropped whole.
QValidator::State Cp1250Validator::validate(QString& input, int&) const
{
    if (!platform::isCp1250Encodable(input)) {
        tellUnencodableRefused(platform::unencodableCharacters(input));
        return Invalid;
    }
    if (const RecordBreak found = recordBreakInText(input, false)) {
        tellRecordBreakRefused(found);
        return Invalid;
    }
    return Acceptable;
}
