#pragma once
#include <QByteArray>

class CurrentRecord;
class StudentList;

// The operations on one student's record in the working copy. Keys are compared with the
// ASCII letters folded to upper case; other bytes, Polish letters included, as they are.
// Each operation is one streaming pass over the file.

// True when a record with this key is in the working copy.
bool bFunSprawdzCzyInstnieje(const QByteArray& key);
// Finds the first record of the key and reads it into record (student block first, then the
// eleven documents). False when not found or the file cannot be read. damaged, when given,
// tells whether the record had a block without its closing tag (it is read as far as it goes).
bool bFunWczytajDaneUcznia(const QByteArray& key, CurrentRecord& record, bool* damaged = nullptr);
// Appends a record written from record under key (creating the working copy).
bool bFunDopiszDaneUcznia(const QByteArray& key, const CurrentRecord& record);
// Removes every record of the key; the rewritten file is renamed into place.
bool bFunUsunDaneUcznia(const QByteArray& key);
// In one pass: every record of oldKey left out and a record written from record under
// newKey put at the end; renamed into place. The result is what deleting and then appending
// would give; on failure the working copy is unchanged.
bool bFunZastapRekord(const QByteArray& oldKey, const QByteArray& newKey, const CurrentRecord& record);
// Replaces the records of oldKey by one under the student's StudentKey, then reloads the list.
void vFunZastapDaneUcznia(const QByteArray& oldKey, const CurrentRecord& record, StudentList& list);

// The key of a header line: the line without its first 21 characters and its last one.
QByteArray headerKey(QByteArrayView headerLine);
