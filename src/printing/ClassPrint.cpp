#include "printing/ClassPrint.h"

#include "editors/DocumentSchema.h"
#include "platform/LineFile.h"
#include "platform/TextCodec.h"
#include "program/EventLog.h"
#include "records/CurrentRecord.h"
#include "records/RecordFile.h"
#include "records/RecordIndex.h"
#include "records/StudentList.h"
#include "rendering/PageRenderer.h"

bool bFunKluczeWKolejnosciListy(const QString& file, QList<QByteArray>& keys)
{
    keys.clear();
    platform::LineReader in(1 << 20);
    if (!in.open(file))
        return false;
    QByteArrayView line;
    while (in.nextLineContaining("<DANE SWIADECTW DLA:", false, line))
        keys.append(headerKey(line));
    StudentList::vFunSortujListeUczniow(keys);
    return true;
}

namespace {

RenderOptions forPaper(RenderOptions options)
{
    options.PrintingMode = true;
    return options;
}

} // namespace

ClassDocuments::ClassDocuments(const QString& file, const QList<QByteArray>& keys, int entry,
                               const RenderOptions& options)
    : PrintDocuments(QString::fromLatin1(DocumentTable::schema(entry).formName), forPaper(options)), m_file(file),
      m_keys(keys), m_entry(entry)
{
}

ClassDocuments::~ClassDocuments() = default;

QString ClassDocuments::name(int index) const { return platform::fromCp1250(m_keys.value(index)); }

bool ClassDocuments::open()
{
    // One pass finds every record; each student is then read from where it starts.
    m_records = std::make_unique<RecordIndex>();
    if (!m_records->open(m_file)) {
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
    const QByteArray& key = m_keys[index];
    if (!m_records || !m_records->read(key, record)) {
        reportFailure(QStringLiteral("Nie można odczytać danych ucznia %1 z pliku:\n%2\nWydruk został przerwany.")
                          .arg(platform::fromCp1250(key), m_file));
        return false;
    }
    pages = composePages(form(), record.document(m_entry), options());
    return true;
}

QString ClassDocuments::turnOverText() const
{
    return QStringLiteral("Gdy zakończy się drukowanie przednich stron, proszę odwrócić cały stos kartek\n"
                          "i włożyć go z powrotem do podajnika tak, aby pierwsza wydrukowana kartka\n"
                          "została pobrana jako pierwsza, a następnie nacisnąć OK");
}
