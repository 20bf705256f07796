#pragma once
#include <QString>

// The program version, written major.minor.release.
constexpr int kWersjaGlowna = TELMORA_VERSION_MAJOR;
constexpr int kWersjaPodrzedna = TELMORA_VERSION_MINOR;
constexpr int kWersjaWydanie = TELMORA_VERSION_RELEASE;

QString strFunTytulOkna(); // "Drukowanie świadectw - Szkoła Telmora, wersja: 1.2.0"
inline const QString kTytulProgramu = QStringLiteral("Zelvor - Szkoła Telmora");
