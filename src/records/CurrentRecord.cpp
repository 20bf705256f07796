#include "records/CurrentRecord.h"
#include "records/RecordFormat.h"

CurrentRecord::CurrentRecord()
{
    m_documents.reserve(DocumentTable::Count);
    for (int i = 0; i < DocumentTable::Count; ++i)
        m_documents.emplace_back(DocumentTable::schema(i));
}

Document* CurrentRecord::documentOfForm(QByteArrayView formName)
{
    const int i = DocumentTable::indexOfFormName(formName);
    return i < 0 ? nullptr : &m_documents[i];
}

void CurrentRecord::clearDocuments()
{
    for (int entry : DocumentTable::clearingOrder())
        m_documents[entry].vFunWyczyscDane();
}

QByteArray CurrentRecord::recordBytes(const QByteArray& key) const
{
    QByteArray out;
    out.reserve(64 * 1024);
    appendLine(out, kRecordHeaderPrefix + key + '>');
    student.vFunZapiszBlokUcznia(out);
    for (const Document& d : m_documents)
        d.vFunZapiszDaneDokumentu(out);
    appendLine(out, kRecordEnd);
    return out;
}

QByteArray CurrentRecord::documentBytes() const
{
    QByteArray out;
    for (const Document& d : m_documents)
        d.vFunZapiszDaneDokumentu(out);
    return out;
}

QByteArray CurrentRecord::recordBytes(const QByteArray& key, QByteArrayView documents) const
{
    QByteArray out;
    recordBytes(out, student, key, documents);
    return out;
}

void CurrentRecord::recordBytes(QByteArray& out, const StudentData& student, const QByteArray& key,
                                QByteArrayView documents)
{
    out.resize(0); // keeps the room of the record before
    out.reserve(documents.size() + 4096);
    appendLine(out, kRecordHeaderPrefix + key + '>');
    student.vFunZapiszBlokUcznia(out);
    out.append(documents);
    appendLine(out, kRecordEnd);
}

namespace {
// The lines of one record: ends at the record's end line or at the next record's header, so
// that a block whose closing tag is missing never reads on into another student's record.
class RecordLines : public LineSource {
public:
    explicit RecordLines(LineSource& in) : m_in(in) {}
    bool readLine(QByteArray& line) override
    {
        if (m_ended)
            return false;
        if (m_in.readLine(line) && !line.contains(kRecordEnd) && !line.contains(kRecordHeaderPrefix))
            return true;
        m_ended = true;
        line.clear();
        return false;
    }
    // A block reader ran past its own block: the record is damaged.
    bool ended() const { return m_ended; }

private:
    LineSource& m_in;
    bool m_ended = false;
};
} // namespace

bool CurrentRecord::readRecordBody(LineSource& in)
{
    RecordLines lines(in);
    student.vFunWczytajBlokUcznia(lines);
    for (Document& d : m_documents)
        d.vFunWczytajDaneDokumentu(lines, student);
    return !lines.ended();
}
