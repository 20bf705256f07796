/*
 * Fills the three version constants into the window title, as major.minor.release.
 */
#include "program/Version.h"

QString programWindowTitle()
{
    return QStringLiteral("Drukowanie świadectw - Szkoła Telmora, wersja: %1.%2.%3")
        .arg(kVersionMajor)
        .arg(kVersionMinor)
        .arg(kVersionRelease);
}
