#pragma once
#include "platform/LineFile.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <utility>

class CurrentRecord;

// Where each record of a certificate file starts, found in one pass, so that many students
// are read by seeking to each of them instead of reading the file from the top for each.
// A key finds the record that a search from the top finds (bFunWczytajDaneUcznia): the
// first header line holding "<DANE SWIADECTW DLA: KEY>" with ASCII letters folded, so with
// duplicate keys the first record wins, as in the tree.
class RecordIndex {
public:
    RecordIndex();
    // Reads the whole file once and keeps it open for read(). False with error() set.
    bool open(const QString& file);
    int error() const { return m_in.error(); }

    // The keys of the file's header lines in file order, as the student list reads them.
    const QList<QByteArray>& keys() const { return m_keys; }
    // Where the line after the key's header starts; -1 when no header has the key.
    qint64 offsetOf(const QByteArray& key) const;
    // Reads the key's record through the same record reader as a single student. False when
    // there is none or the file could not be read; damaged as in bFunWczytajDaneUcznia.
    bool read(const QByteArray& key, CurrentRecord& record, bool* damaged = nullptr);

private:
    platform::LineReader m_in;
    QList<QByteArray> m_keys;
    // Header lines of the usual shape, by upper-cased key: the first offset of each.
    QHash<QByteArray, qint64> m_plain;
    // Any other line holding the header text (only a damaged file has one), upper-cased.
    QList<std::pair<QByteArray, qint64>> m_odd;
};
