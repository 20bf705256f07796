#pragma once
#include <QString>
#include <QStringList>

// The line limits of multi-line fields, as text: what the memo windows keep and take.

// Keeps the first n lines of a memo that has more (`vFunOgraniczLinie`); n = 0 means no limit.
void vFunOgraniczLinie(QStringList& lines, int n);

// What of a pasted text a memo at its line limit takes. linesAfterRemoval is the number of
// lines the memo has once the selection the paste replaces is gone. The text keeps its
// lines up to the limit; the rest goes to *cut (empty when all of it fits). Line ends of
// any platform count as one break each.
QString limitPastedLines(const QString& pasted, int linesAfterRemoval, int limit, QString* cut);
