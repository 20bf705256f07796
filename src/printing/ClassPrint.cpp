/*
 * Prints one document for many students whose records lie in one certificate file.
 * readClassInTreeOrder() lists the students with their record positions; ClassDocuments then
 * indexes the file in open() and reads and composes one record for each compose() call. The
 * position, not the key, chooses the record, so two students with one key stay apart. open() must
 * succeed before compose(), while fitProblems() may come earlier, as it makes the index itself
 * when there is none.
 */
#include "printing/ClassPrint.h"

#include "editors/DocumentSchema.h"
#include "platform/TextCodec.h"
#include "program/EventLog.h"
#include "records/CertificateFile.h"
#include "records/CurrentRecord.h"
#include "records/RecordFormat.h"
#include "records/StudentList.h"
#include "rendering/FitCheck.h"
#include "rendering/PageRenderer.h"

bool readClassInTreeOrder(const QString& file, QList<ClassStudent>& students, int* error)
{
    // Cleared first, so a failed read leaves no students of an earlier file.
    students.clear();
    QList<QByteArray> keys;
    if (!CertificateFile(file).keys(keys, error))
        return false;
    // The order holds indexes into keys, and each is kept as the record's position. For an order
    // of 1, 0 the first student is keys[1] with position 1.
    for (int position : StudentList::treeOrder(keys))
        students.append({keys[position], position});
    return true;
}

QString repeatedStudentsText(const QList<ClassStudent>& students)
{
    QList<QByteArray> keys;
    for (const ClassStudent& s : students)
        keys.append(s.key);
    const QList<QByteArray> repeated = CertificateFile::repeatedKeys(keys);
    if (repeated.isEmpty())
        return {};
    QString names;
    for (const QByteArray& key : repeated)
        names += "\n" + platform::fromCp1250(key);
    return "Ci uczniowie są zapisani w pliku więcej niż raz:" + names
           + "\nKażdy zapis zostanie wydrukowany osobno, ze swoimi danymi.";
}

namespace {

// Works on a copy, so the caller's options keep their own mode.
RenderOptions forPaper(RenderOptions options)
{
    options.PrintingMode = true;
    return options;
}

} // namespace

// The table entry is used at once for the form name, so it must be valid here; the file is not
// touched until later.
ClassDocuments::ClassDocuments(const QString& file, const QList<ClassStudent>& students, int entry,
                               const RenderOptions& options)
    : PrintDocuments(QString::fromLatin1(DocumentTable::schema(entry).formName), forPaper(options)), m_file(file),
      m_students(students), m_entry(entry)
{
}

// Defined here because the header only declares RecordIndex, and deleting it needs the full type.
ClassDocuments::~ClassDocuments() = default;

QString ClassDocuments::name(int index) const
{
    // An index out of range gives an empty student with position -1 rather than a bad access.
    const ClassStudent& student = m_students.value(index);
    return recordName(student.key, student.position);
}

bool ClassDocuments::open()
{
    // One pass finds every record; each student is then read from where it starts.
    m_records = std::make_unique<RecordIndex>();
    if (!CertificateFile(m_file).openIndex(*m_records)) {
        reportFailure(QStringLiteral("Nie można odczytać pliku:\n%1\nKod błędu: %2").arg(m_file).arg(m_records->error()));
        return false;
    }
    return true;
}

bool ClassDocuments::compose(int index, DocumentPages& pages)
{
    // One record in memory at a time. A record that cannot be read stops the print: its
    // pages would otherwise carry the student before.
    CurrentRecord record;
    if (!m_records || !m_records->readAt(m_students[index].position, record)) {
        reportFailure(QStringLiteral("Nie można odczytać danych ucznia %1 z pliku:\n%2\nWydruk został przerwany.")
                          .arg(name(index), m_file));
        return false;
    }
    pages = composePages(form(), record.document(m_entry), options());
    return true;
}

QList<FitProblem> ClassDocuments::fitProblems(int index)
{
    if (!m_records) {
        m_records = std::make_unique<RecordIndex>();
        if (!CertificateFile(m_file).openIndex(*m_records)) {
            // Dropped so that a later call tries again instead of reading through a failed index.
            m_records.reset(); // the print reports it
            return {};
        }
    }
    CurrentRecord record;
    // A record that cannot be read gives an empty list, the same answer as one where everything
    // fits.
    if (index < 0 || index >= m_students.size() || !m_records->readAt(m_students[index].position, record))
        return {};
    // The :: is needed: the method of the same name hides the free function.
    return ::fitProblems(form(), record.document(m_entry), options());
}

void ClassDocuments::leaveOut(const QList<int>& indexes)
{
    // From the back, so that a removal does not shift those still to come; the indexes must
    // therefore ascend without repeats. For 1 and 3, removing 1 first would make 3 mean the former
    // 4. Record positions in the file do not change, so the index stays usable.
    for (qsizetype i = indexes.size() - 1; i >= 0; --i)
        if (indexes[i] >= 0 && indexes[i] < m_students.size())
            m_students.removeAt(indexes[i]);
}

QString ClassDocuments::turnOverText() const
{
    return QStringLiteral("Gdy zakończy się drukowanie przednich stron, proszę odwrócić cały stos kartek\n"
                          "i włożyć go z powrotem do podajnika tak, aby pierwsza wydrukowana kartka\n"
                          "została pobrana jako pierwsza, a następnie nacisnąć OK");
}
