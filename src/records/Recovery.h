#pragma once
#include <QString>

class CertificateFile;

// Bringing back the changes that a crash left unsaved in the working copy.
struct RecoveryOffer {
    QString file;                      // the certificate file the working copy belongs to; empty for a new file
    qint64 wholeLength = 0;            // bytes up to the end of the last whole record
    bool dropsIncompleteRecord = false; // a record was being written when the program stopped
    QString fingerprint;               // what the file was then (FileFingerprint's text)
};

// True, with offer filled, when the working copy holds changes that the last run did not
// save and did not end normally. Reads the working copy once and changes nothing.
bool findRecoveryOffer(const CertificateFile& workingCopy, RecoveryOffer& offer);
// "Program nie został poprawnie zamknięty. ..." with the file and, when a record is dropped, a word about it.
QString recoveryQuestion(const RecoveryOffer& offer);
// Cuts off a last record that has no end line. False (errno in lastError()) when it cannot.
bool prepareRecoveredCopy(const CertificateFile& workingCopy, const RecoveryOffer& offer);
