#include "records/CurrentRecord.h"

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

void CurrentRecord::vFunWyczyscDokumenty()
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

void CurrentRecord::readRecordBody(LineSource& in)
{
    student.vFunWczytajBlokUcznia(in);
    for (Document& d : m_documents)
        d.vFunWczytajDaneDokumentu(in, student);
}
