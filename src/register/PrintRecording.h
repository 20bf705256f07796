#pragma once
#include "printing/PrintJob.h"
#include "register/PrintRegister.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// What every caller of the print pipeline tells the register about a print: the same for
// every document of it.
struct PrintedJob {
    QString certificateFile; // the user's file; made absolute here
    QString document;        // the tree title
    int pages = 0;           // pages of one document
    bool toPdf = false;
    QString target; // printer name or PDF path
    QString preset;
    std::optional<BlankNumber> firstBlank; // numbered in print order from here
    int reprintOf = 0;                     // the spoiled line this print replaces
};

// A document of the print, in print order: whose it is.
struct PrintedStudent {
    QString key;
    int position = -1;
};

// The lines a print adds: one per document when anything was handed over, or when the
// print failed (its reason on each); none when it was cancelled before anything was handed
// over. Blanks are numbered, in print order, for the documents whose paper was used.
QList<RegisterLine> printLines(const PrintedJob& job, const QList<PrintedStudent>& students,
                               const PrintOutcome& outcome, const QDateTime& now);

// Appends the print's lines to the register. A register that cannot be written stops
// nothing: the one event-log line is written here and its text returned, for the caller to
// show once (the status bar, standard error); empty when all went well.
QString recordPrint(const PrintRegister& reg, const PrintedJob& job, const QList<PrintedStudent>& students,
                    const PrintOutcome& outcome);

// Appends a spoiled mark for print line printed; the same reporting as recordPrint.
QString recordSpoiled(const PrintRegister& reg, int printed, const QString& reason);
