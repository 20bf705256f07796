#pragma once
#include <QString>

// The event log "logi.txt" in the main data folder: every failure message is appended
// here, with a UTC time stamp, right before it is shown.

// Appends one entry; never reports its own failures.
void vFunZapiszLog(const QString& text);

// Logs the text, then shows it with the error icon and an OK button.
void reportFailure(const QString& text, const QString& caption = QStringLiteral("Błąd"));

// The time-stamp line of an entry: "Data: YYYY.MM.DD, Czas: HH:MM:SS" (UTC).
QString logTimeStamp();
