#pragma once
#include "platform/LineFile.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <utility>

class CurrentRecord;
class RecordIndex;

// A certificate file (".tlmr", or the working copy) and the operations on its student
// records. It holds only its path: every operation opens the file, makes one streaming pass
// and closes it again. Keys are compared with the ASCII letters folded to upper case; other
// bytes, Polish letters included, as they are.
//
// A key can stand in the file more than once. Where that matters (the class print) a
// student is named by its position: the index of its header among keys(), in file order.
class CertificateFile {
public:
    explicit CertificateFile(QString path);
    // The working copy in the main data folder. Its changes are marked in the companion file
    // before they are made, so that a crash leaves them to recover.
    static CertificateFile workingCopy();

    const QString& path() const { return m_path; }
    bool exists() const;

    // Whether the file is a certificate file, told from its start: an empty file (blank lines
    // only) is one, and so is a file whose first line that is not blank holds a record header;
    // a NUL in the first kilobytes marks a binary file (a PDF, a picture, a workbook).
    enum class Kind { Certificate, Other, Unreadable };
    Kind kind(int* error = nullptr) const;

    // The keys of the header lines in file order, as the tree lists them. False, with the
    // errno in error when given, when the file cannot be read.
    bool keys(QList<QByteArray>& keys, int* error = nullptr) const;

    // True when a record with this key is in the file.
    bool bFunSprawdzCzyInstnieje(const QByteArray& key) const;
    // Finds the first record of the key and reads it into record (student block first, then
    // the eleven documents). False when not found or the file cannot be read. damaged, when
    // given, tells whether the record had a block without its closing tag (it is read as far
    // as it goes).
    bool bFunWczytajDaneUcznia(const QByteArray& key, CurrentRecord& record, bool* damaged = nullptr) const;
    // Appends a record written from record under key (creating the file).
    bool bFunDopiszDaneUcznia(const QByteArray& key, const CurrentRecord& record) const;
    // Removes every record of the key; the rewritten file is renamed into place.
    bool bFunUsunDaneUcznia(const QByteArray& key) const;
    // In one pass: every record of oldKey left out and a record written from record under
    // newKey put at the end; renamed into place. The result is what deleting and then
    // appending would give; on failure the file is unchanged.
    bool replaceRecord(const QByteArray& oldKey, const QByteArray& newKey, const CurrentRecord& record) const;

    // Many records after the file's own, in one step: the new file is written beside the old
    // one and renamed into place, so a failure leaves the old one as it was. nextRecord hands
    // out one whole record at a time and false after the last. The caller reports failures.
    struct AppendMany {
        enum Step { Done, NotOpenedForWriting, NotRead, NotWritten };
        Step step = Done;
        int error = 0; // errno of the failed step
        int added = 0;
        bool ok() const { return step == Done; }
    };
    AppendMany appendMany(const std::function<bool(QByteArray& record)>& nextRecord) const;

    // Many records changed in one pass, each where it stands: the record at each chosen
    // position (an index into keys()) is read as a single student is read, handed to change,
    // and, when change says it changed, written again as the editors write a record (under
    // the key its fields give). A record that cannot be read whole is left as it is. The new
    // file is written beside the old one and renamed into place; the caller reports failures.
    struct ChangeMany {
        enum Step { Done, NotRead, NotWritten };
        Step step = Done;
        int error = 0;
        int changed = 0;
        QList<int> damaged; // chosen positions left as they were
        bool ok() const { return step == Done; }
    };
    ChangeMany changeRecords(const QList<int>& positions, const std::function<bool(CurrentRecord&)>& change) const;

    // Reads the file once into index, for reading many students by position or key.
    bool openIndex(RecordIndex& index) const;

    // The keys that stand more than once among keys (ASCII letters folded), each once, as
    // it stands first.
    static QList<QByteArray> repeatedKeys(const QList<QByteArray>& keys);

private:
    bool rewriteWithout(const QByteArray& oldKey, const QByteArray& tail, bool missingIsEmpty) const;
    void markChange() const;

    QString m_path;
    bool m_marksChanges = false;
};

// Where each record of a certificate file starts, found in one pass, so that many students
// are read by seeking to each of them instead of reading the file from the top for each.
// By position: the record after the position's header line, as keys() lists them. By key:
// the record that a search from the top finds (bFunWczytajDaneUcznia), the first header line
// holding "<...: KEY>" with ASCII letters folded, so with repeated keys the first one wins.
class RecordIndex {
public:
    RecordIndex();
    // Reads the whole file once and keeps it open for reading. False with error() set.
    bool open(const QString& file);
    int error() const { return m_in.error(); }
    // Lets the file go (Windows replaces no file that is still open).
    void close() { m_in.close(); }

    // The keys of the file's header lines in file order, as the student list reads them.
    const QList<QByteArray>& keys() const { return m_keys; }
    // Where the line after the key's header starts; -1 when no header has the key.
    qint64 offsetOf(const QByteArray& key) const;
    // Reads the key's record through the same record reader as a single student. False when
    // there is none or the file could not be read; damaged as in bFunWczytajDaneUcznia.
    bool read(const QByteArray& key, CurrentRecord& record, bool* damaged = nullptr);
    // Reads the record of the header at position (an index into keys()). False, as by key,
    // when the header line is not one that a search for its own key finds.
    bool readAt(int position, CurrentRecord& record, bool* damaged = nullptr);

private:
    bool readFrom(qint64 offset, CurrentRecord& record, bool* damaged);

    platform::LineReader m_in;
    QList<QByteArray> m_keys;
    // Where the line after each listed header starts, in file order; -1 for a damaged one.
    QList<qint64> m_after;
    // Header lines of the usual shape, by upper-cased key: the first offset of each.
    QHash<QByteArray, qint64> m_plain;
    // Any other line holding the header text (only a damaged file has one), upper-cased.
    QList<std::pair<QByteArray, qint64>> m_odd;
};
