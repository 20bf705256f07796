#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// A read of a whole certificate file that reports what would trip a print or looks
// damaged, student by student, without changing anything. One streaming pass.

struct CheckFinding {
    QByteArray student; // the key of the record it belongs to, empty outside any record
    qint64 line = 0;    // 1-based line of the file
    QString text;       // what is wrong, in Polish
    // The record it belongs to: the index of its header among the file's headers as the
    // student list reads them (CertificateFile::keys()); -1 outside any record and for what
    // concerns the whole file (a key written more than once).
    int record = -1;
};

struct CheckReport {
    bool readable = false;
    int error = 0; // errno when the file could not be read
    int students = 0;
    QList<CheckFinding> findings;
};

CheckReport checkCertificateFile(const QString& path);
