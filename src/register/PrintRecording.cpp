/*
 * Turns the outcome of a print into register lines and appends them to the print register.
 * recordPrint gets its lines from printLines, which reads no clock and writes nothing, while
 * recordSpoiled builds its single line itself. Both return an empty string on success and
 * otherwise the text that notWritten has logged.
 */
#include "register/PrintRecording.h"

#include "program/EventLog.h"

#include <cstring>

namespace {

QString notWritten(const PrintRegister& reg, int error)
{
    const QString text = QStringLiteral("Nie można zapisać rejestru wydruków %1 (kod błędu %2: %3). "
                                        "Wydruk nie został przez to przerwany.")
                             .arg(reg.path())
                             .arg(error)
                             .arg(QString::fromLocal8Bit(std::strerror(error)));
    vFunZapiszLog(text);
    return text;
}

} // namespace

QList<RegisterLine> printLines(const PrintedJob& job, const QList<PrintedStudent>& students,
                               const PrintOutcome& outcome, const QDateTime& now)
{
    QList<RegisterLine> lines;
    bool handedOver = false;
    for (DocumentSent sent : outcome.documents)
        handedOver = handedOver || sent != DocumentSent::Nothing;
    // Cancelling takes precedence over failure. A failed print gets lines even if nothing was
    // sent.
    const bool failed = !outcome.cancelled && !outcome.complete;
    if (!handedOver && !failed)
        return lines;
    const QString file = registerFilePath(job.certificateFile);
    int used = 0; // blanks whose paper went into a printer
    // Students and outcomes are paired by index, and the shorter list sets the end.
    for (int i = 0; i < students.size() && i < outcome.documents.size(); ++i) {
        RegisterLine line;
        line.kind = RegisterLine::Kind::Print;
        line.time = now;
        line.certificateFile = file;
        line.student = students[i].key;
        line.position = students[i].position;
        line.document = job.document;
        line.pages = job.pages;
        line.toPdf = job.toPdf;
        line.target = job.target;
        line.preset = job.preset;
        line.reprintOf = job.reprintOf;
        const DocumentSent sent = outcome.documents[i];
        // The counter moves only for documents that were at least partly sent. With Whole,
        // Nothing, Whole the blanks are at(0), none and at(1); a front page alone also uses one
        // up.
        if (sent != DocumentSent::Nothing && job.firstBlank)
            line.blank = job.firstBlank->at(used++);
        // Tested first, so a document that went out whole stays Sent even if the print was
        // cancelled or failed later.
        if (sent == DocumentSent::Whole) {
            line.result = PrintResult::Sent;
        } else if (outcome.cancelled) {
            line.result = PrintResult::Cancelled;
            line.reason = sent == DocumentSent::FrontOnly ? QStringLiteral("wysłano tylko przednią stronę")
                                                          : QStringLiteral("nie wysłano");
            if (i == outcome.stoppedAt)
                line.reason += QStringLiteral("; anulowano przy tym uczniu");
        } else {
            // Reached by documents not sent whole in a print that was not cancelled. The general
            // text stands in when the outcome gives no failure reason, so the line always has one.
            line.result = PrintResult::Failed;
            line.reason = outcome.failure.isEmpty() ? QStringLiteral("wydruk nie powiódł się") : outcome.failure;
            if (sent == DocumentSent::FrontOnly)
                line.reason = QStringLiteral("wysłano tylko przednią stronę; ") + line.reason;
        }
        lines.append(line);
    }
    return lines;
}

QString recordPrint(const PrintRegister& reg, const PrintedJob& job, const QList<PrintedStudent>& students,
                    const PrintOutcome& outcome)
{
    int error = 0;
    // The time is taken once, so all lines of one print carry the same moment.
    if (reg.append(printLines(job, students, outcome, QDateTime::currentDateTime()), &error))
        return {};
    return notWritten(reg, error);
}

QString recordSpoiled(const PrintRegister& reg, int printed, const QString& reason)
{
    RegisterLine line;
    line.kind = RegisterLine::Kind::Spoiled;
    line.time = QDateTime::currentDateTime();
    // Ties the mark to the print line it is about; the fields not set here keep their defaults.
    line.marks = printed;
    line.reason = reason;
    int error = 0;
    if (reg.append({line}, &error))
        return {};
    return notWritten(reg, error);
}
