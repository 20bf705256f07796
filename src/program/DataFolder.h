#pragma once
#include <QString>

// The two folders of the program: the installation folder with the shipped data, and the
// main data folder "Zelvor-Telmora" with every file the program reads and writes.

// Main data folder. Empty when the user's data root is unknown. Computes the path only.
QString strFunSciezkaGlownegoKatalogu();
// Creates the main data folder when missing (start-up, once), reporting a failure.
// False means the program must end.
bool bFunUtworzGlownyKatalog();
// Installation folder (shipped originals of the data files).
QString strFunSciezkaProgramu();
// A file in the main data folder: relative may use "/" or "\".
QString strFunSciezkaDanych(const QString& relative);

bool bFunUtworzKatalog(const QString& path);

// Processes "pliki_katalogi.set": creates listed folders, copies missing listed files.
// False means the program must end.
bool bFunSprawdzPlikiKatalogi();
// Processes "inicjalizuj.set" after an installation or update: listed files replace the user's.
void vFunSprawdzZmanePlikowKatalogow();

QString strFunSciezkaKopiiRoboczej();
bool bFunUsunKopieRobocza();
// Removes the temporary files that a crash left in the main data folder and its sub-folders
// (they hold copies of the user's data); run at start.
void vFunUsunPlikiTymczasowe();
