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
        g_pending = false;
        platform::messages().warning("Tych znaków nie można zapisać w pliku świadectw: " + characters
                                         + "\nTekst nie został wpisany.",
                                     QStringLiteral("Niedozwolone znaki"));
    });
}

QValidator::State Cp1250Validator::validate(QString& input, int&) const
{
    if (platform::isCp1250Encodable(input))
        return Acceptable;
    tellUnencodableRefused(platform::unencodableCharacters(input));
    return Invalid;
}
