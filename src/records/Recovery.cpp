#include "records/Recovery.h"

#include "records/CertificateFile.h"
#include "records/RecordFormat.h"
#include "platform/FileOps.h"
#include "platform/LineFile.h"
#include "program/WorkingCopyInfo.h"

bool findRecoveryOffer(const CertificateFile& workingCopy, RecoveryOffer& offer)
{
    WorkingCopyInfo info;
    if (!readWorkingCopyInfo(info) || !info.unsaved)
        return false;
    platform::LineReader in(1 << 20);
    if (!in.open(workingCopy.path()))
        return false;
    // A record counts only once its end line is on disk: whatever follows the last end line
    // and begins a record (a header, or the start of one cut short) was being appended.
    offer = {};
    offer.file = info.file;
    offer.fingerprint = info.fingerprint;
    bool recordAfter = false;
    QByteArrayView line;
    while (in.next(line)) {
        if (line.contains(kRecordEnd)) {
            offer.wholeLength = in.offset();
            recordAfter = false;
        } else if (line.contains(kRecordHeaderPrefix)
                   || (!line.isEmpty() && QByteArrayView(kRecordHeaderPrefix).startsWith(line))) {
            recordAfter = true; // a header, or one cut short
        }
    }
    if (in.error())
        return false;
    offer.dropsIncompleteRecord = recordAfter;
    return true;
}

QString recoveryQuestion(const RecoveryOffer& offer)
{
    QString text = "Program nie został poprawnie zamknięty. Znaleziono niezapisane zmiany w pliku:\n"
                   + (offer.file.isEmpty() ? QStringLiteral("(nowy, jeszcze niezapisany plik)") : offer.file);
    if (offer.dropsIncompleteRecord)
        text += "\nOstatni zapis ucznia nie został dokończony i nie zostanie przywrócony.";
    return text + "\nCzy przywrócić te zmiany?";
}

bool prepareRecoveredCopy(const CertificateFile& workingCopy, const RecoveryOffer& offer)
{
    if (!offer.dropsIncompleteRecord)
        return true;
    return platform::truncateFile(workingCopy.path(), offer.wholeLength);
}
