#pragma once
#include "editors/Document.h"
#include "records/StudentData.h"

#include <vector>

// The one student record held in memory: the student's personal data and the eleven
// documents, read last from the working copy (or typed since).
class CurrentRecord {
public:
    CurrentRecord();

    StudentData student;

    Document& document(int entry) { return m_documents[entry]; }
    const Document& document(int entry) const { return m_documents[entry]; }
    // The document of an editor window, e.g. "TFKoniec"; nullptr for an unknown name.
    Document* documentOfForm(QByteArrayView formName);

    // Empties the eleven documents (the student's data stays).
    void clearDocuments();

    // The whole record under key: header, student block, eleven blocks, record end.
    QByteArray recordBytes(const QByteArray& key) const;
    // The eleven blocks alone, and a whole record with them standing for this record's own:
    // records whose documents are alike (an import's empty ones) serialise them once.
    QByteArray documentBytes() const;
    QByteArray recordBytes(const QByteArray& key, QByteArrayView documents) const;
    // The same into out, replacing what it held but keeping its room, for a student alone:
    // an import writes record after record without a record object or an allocation each.
    static void recordBytes(QByteArray& out, const StudentData& student, const QByteArray& key,
                            QByteArrayView documents);
    // Reads the student block and then the eleven blocks from the line after the header, no
    // further than the record's end line or the next record's header. False when a block ran
    // out there before its closing tag: the record is damaged and was read as far as it goes.
    bool readRecordBody(LineSource& in);

private:
    std::vector<Document> m_documents;
};
