#pragma once
#include <QString>

// Making and filling the main data folder at start, and clearing what an earlier run left.

// Creates the main data folder when missing (start-up, once), reporting a failure.
// False means the program must end.
bool makeDataFolder();
bool bFunUtworzKatalog(const QString& path);

// Processes "pliki_katalogi.set": creates listed folders, copies missing listed files.
// False means the program must end.
bool bFunSprawdzPlikiKatalogi();
// Processes "inicjalizuj.set" after an installation or update: listed files replace the user's.
void vFunSprawdzZmanePlikowKatalogow();

bool bFunUsunKopieRobocza();
// Removes the temporary files that a crash left in the main data folder and its sub-folders,
// and those listed there that an ended run made elsewhere (they hold copies of the user's
// data); run at start.
void removeLeftoverTemporaries();
