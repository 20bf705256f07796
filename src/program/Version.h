#pragma once
#include <QString>

// The program version, written major.minor.release.
constexpr int kVersionMajor = TELMORA_VERSION_MAJOR;
constexpr int kVersionMinor = TELMORA_VERSION_MINOR;
constexpr int kVersionRelease = TELMORA_VERSION_RELEASE;

QString programWindowTitle(); // "Drukowanie świadectw - Szkoła Telmora, wersja: 1.2.0"
inline const QString kProgramTitle = QStringLiteral("Zelvor - Szkoła Telmora");
