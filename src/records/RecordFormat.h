#pragma once
#include <QByteArray>
#include <QByteArrayView>

// The lines that frame a student's record in a certificate file: the header with the
// student's key, and the record end. Every reader and writer of records takes them from here.

inline const QByteArray kRecordHeaderPrefix = "<DANE SWIADECTW DLA: ";
inline const QByteArray kRecordEnd = "</KONIEC DANYCH SWIADECTW>";

// The list of students (the tree, the class print, telmora-cli) takes every line that holds
// the header text, even without its blank, as a header.
inline QByteArrayView listedHeaderText() { return QByteArrayView(kRecordHeaderPrefix).chopped(1); }

// The key of a header line: the line without its first 21 characters and its last one.
// A header line of 21 characters or fewer has an empty key.
inline QByteArray headerKey(QByteArrayView headerLine)
{
    const qsizetype prefix = kRecordHeaderPrefix.size();
    return headerLine.size() > prefix ? headerLine.sliced(prefix, headerLine.size() - prefix - 1).toByteArray()
                                      : QByteArray();
}
