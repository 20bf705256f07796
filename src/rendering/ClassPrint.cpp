/*
 * Prints one document for a whole list of students as a single print job. Keys come from the
 * record headers of a file, sorted as the student list sorts them; for each key the record is read
 * again, composed onto the page pictures in the shared render state, and put on paper before the
 * next student is composed.
 */
#include "rendering/ClassPrint.h"

#include "editors/DocumentSchema.h"
#include "records/CurrentRecord.h"
#include "records/LineScanner.h"
#include "records/RecordFile.h"
#include "records/StudentList.h"
#include "rendering/PageRenderer.h"
#include "rendering/PrintJob.h"
#include "rendering/RenderState.h"

namespace {

// Reads the first record of the key from the file (keys compared with ASCII folded).
bool readRecord(const QString& file, const QByteArray& key, CurrentRecord& record)
{
    LineScanner in;
    if (!in.open(file))
        return false;
    // The closing ">" ends the key, so a key that is only the start of a longer one does not
    // match.
    const QByteArray header = (kRecordHeaderPrefix + key + ">").toUpper();
    QByteArrayView line;
    if (!in.nextLineContaining(header, true, line))
        return false;
    record.vFunWyczyscDokumenty();
    record.readRecordBody(in);
    return true;
}

} // namespace

bool bFunKluczeWKolejnosciListy(const QString& file, QList<QByteArray>& keys)
{
    // Emptied before opening, so a failed read leaves no old keys behind.
    keys.clear();
    LineScanner in;
    if (!in.open(file))
        return false;
    QByteArrayView line;
    while (in.nextLineContaining("<DANE SWIADECTW DLA:", false, line))
        keys.append(headerKey(line));
    StudentList::vFunSortujListeUczniow(keys);
    return true;
}

int iFunDrukujKlase(UrzadzenieWydruku& device, RenderState& state, const WydrukKlasy& job)
{
    const DocumentSchema& schema = DocumentTable::schema(job.entry);
    const QString form = QString::fromLatin1(schema.formName);
    device.vFunUstawDrukarke(true);
    WydrukStron pages(device, job.mm);
    if (!pages.begin()) {
        vFunZglosBladWydruku(device, QStringLiteral("Nie można rozpocząć wydruku na:"));
        return -1;
    }
    // Every exit from here on must put this mode back.
    const bool printing = state.PrintingMode;
    state.PrintingMode = true;
    int done = 0;
    for (const QByteArray& key : job.keys) {
        if (job.progress && !job.progress(done, key)) {
            pages.abort();
            state.PrintingMode = printing;
            return -1;
        }
        // One record in memory at a time, read afresh for every student.
        CurrentRecord record;
        // A student whose record is not found is skipped and not counted, so the result can be
        // below the number of keys, even 0.
        if (!readRecord(job.file, key, record))
            continue;
        vFunRysujSwiadectwo(form, record.document(job.entry), state, true, nullptr);
        // Two certificates go out as pages 1, 2, 1, 2.
        if (!pages.page(state.Page1Picture, 1) || (schema.pageCount == 2 && !pages.page(state.Page2Picture, 2))) {
            pages.abort();
            state.PrintingMode = printing;
            vFunZglosBladWydruku(device, QStringLiteral("Nie można dodać strony do wydruku. Wydruk został przerwany:"));
            return -1;
        }
        ++done;
    }
    state.PrintingMode = printing;
    if (!pages.end()) {
        vFunZglosBladWydruku(device, QStringLiteral("Nie można przekazać wydruku do:"));
        return -1;
    }
    return done;
}
