/*
 * Puts a school template's values into student records held in memory and tells which of them that
 * changes. applySchoolTemplate does the work; the other two functions differ in where the record
 * comes from and what becomes of it. recordWithSchoolTemplate parses bytes, applies the template
 * and returns new bytes, while countSchoolTemplateChanges reads records through an index and keeps
 * only the count.
 */
#include "records/ClassTemplate.h"

#include "editors/SchoolTemplate.h"
#include "records/CertificateFile.h"
#include "records/CurrentRecord.h"

bool applySchoolTemplate(const Document& schoolTemplate, CurrentRecord& record, bool subjects)
{
    // Change is judged by comparing the written form before and after, so both must be written
    // under the same key.
    const QByteArray before = record.recordBytes(record.student.StudentKey);
    Document& certificate = record.document(DocumentTable::Koniec);
    // The certificate comes first: grade pages copy their subjects from it, not from the template.
    copyTemplateToCertificate(schoolTemplate, certificate);
    for (int entry = 0; entry < DocumentTable::Count; ++entry) {
        if (entry == DocumentTable::Koniec)
            continue;
        Document& page = record.document(entry);
        const QByteArray& form = page.schema().formName;
        if (form == "TFArkuszStr1" || form == "TFArkuszStr1b")
            copyTemplateToTitlePage(schoolTemplate, page);
        else if (subjects)
            copyCertificateSubjectsToGradePage(certificate, page);
    }
    return record.recordBytes(record.student.StudentKey) != before;
}

namespace {
// The lines of a record held in memory, after its header line.
class RecordBytesLines : public LineSource {
public:
    // Drops the header line, because readRecordBody expects to start after it.
    explicit RecordBytesLines(const QByteArray& bytes) : m_bytes(bytes) { next(); }
    bool readLine(QByteArray& line) override { return next(&line); }

private:
    bool next(QByteArray* line = nullptr)
    {
        if (m_at >= m_bytes.size())
            return false;
        qsizetype end = m_bytes.indexOf('\n', m_at);
        if (end < 0)
            end = m_bytes.size();
        QByteArrayView piece = QByteArrayView(m_bytes).sliced(m_at, end - m_at);
        if (piece.endsWith('\r'))
            piece.chop(1);
        if (line)
            *line = piece.toByteArray();
        // For "A\r\nB" the first call gives "A" and moves to 3, the second gives "B" and moves to
        // 5, past the size of 4, which ends the reading.
        m_at = end + 1;
        return true;
    }
    // Held by reference, so the bytes must outlive this object.
    const QByteArray& m_bytes;
    qsizetype m_at = 0;
};
} // namespace

QByteArray recordWithSchoolTemplate(const QByteArray& recordBytes, const Document& schoolTemplate, bool subjects)
{
    RecordBytesLines lines(recordBytes);
    CurrentRecord record;
    record.readRecordBody(lines);
    applySchoolTemplate(schoolTemplate, record, subjects);
    return record.recordBytes(record.student.StudentKey);
}

int countSchoolTemplateChanges(const CertificateFile& file, const QList<int>& positions,
                               const Document& schoolTemplate, bool subjects)
{
    RecordIndex index;
    if (!file.openIndex(index))
        return -1;
    int changing = 0;
    for (int position : positions) {
        // A new record for each position, so nothing carries over from the student before.
        CurrentRecord record;
        bool damaged = false;
        // A damaged record is left as it is by the rewrite too.
        if (index.readAt(position, record, &damaged) && !damaged && applySchoolTemplate(schoolTemplate, record, subjects))
            ++changing;
    }
    return changing;
}
