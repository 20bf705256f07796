#include "program/Version.h"

QString strFunTytulOkna()
{
    return QStringLiteral("Drukowanie świadectw - Szkoła Telmora, wersja: %1.%2.%3")
        .arg(kWersjaGlowna)
        .arg(kWersjaPodrzedna)
        .arg(kWersjaWydanie);
}
