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
};

struct CheckReport {
    bool readable = false;
    int error = 0; // errno when the file could not be read
    int students = 0;
    QList<CheckFinding> findings;
};

CheckReport checkCertificateFile(const QString& path);
