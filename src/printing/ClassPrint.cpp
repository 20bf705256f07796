#include "printing/ClassPrint.h"

#include "editors/DocumentSchema.h"
#include "records/CurrentRecord.h"
#include "platform/LineFile.h"
#include "records/RecordFile.h"
#include "records/RecordIndex.h"
#include "records/StudentList.h"
#include "rendering/PageRenderer.h"
#include "printing/PrintJob.h"
#include "rendering/RenderState.h"
#include "platform/Messages.h"
#include "platform/TextCodec.h"
#include "program/EventLog.h"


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

// One job: for every student the given pages (1, 2 or both). Returns false when it was
// cancelled or failed; done counts the students put into the job.
bool oneJob(UrzadzenieWydruku& device, RenderState& state, const WydrukKlasy& job, RecordIndex& records,
            std::initializer_list<int> sides, int progressBase, bool& cancelled)
{
    const DocumentSchema& schema = DocumentTable::schema(job.entry);
    const QString form = QString::fromLatin1(schema.formName);
    WydrukStron pages(device, job.mm);
    if (!pages.begin()) {
        vFunZglosBladWydruku(device, QStringLiteral("Nie można rozpocząć wydruku na:"));
        return false;
    }
    int done = 0;
    for (const QByteArray& key : job.keys) {
        if (job.progress && !job.progress(progressBase + done, key)) {
            pages.abort();
            cancelled = true;
            return false;
        }
        // One record in memory at a time. A record that cannot be read stops the job: its
        // pages would otherwise carry the student before.
        CurrentRecord record;
        if (!records.read(key, record)) {
            pages.abort();
            reportFailure(QStringLiteral("Nie można odczytać danych ucznia %1 z pliku:\n%2\nWydruk został przerwany.")
                              .arg(platform::fromCp1250(key), job.file));
            return false;
        }
        vFunRysujSwiadectwo(form, record.document(job.entry), state, true, nullptr);
        for (int side : sides) {
            if (!pages.page(side == 2 ? state.Page2Picture : state.Page1Picture, side)) {
                pages.abort();
                vFunZglosBladWydruku(device,
                                     QStringLiteral("Nie można dodać strony do wydruku. Wydruk został przerwany:"));
                return false;
            }
        }
        ++done;
    }
    if (!pages.end()) {
        vFunZglosBladWydruku(device, QStringLiteral("Nie można przekazać wydruku do:"));
        return false;
    }
    return true;
}

} // namespace

WynikWydrukuKlasy drukujKlase(UrzadzenieWydruku& device, RenderState& state, const WydrukKlasy& job)
{
    WynikWydrukuKlasy result;
    const bool twoPages = DocumentTable::schema(job.entry).pageCount == 2;
    device.vFunUstawDrukarke(job.duplex);
    const bool printing = state.PrintingMode;
    state.PrintingMode = true;
    const int count = int(job.keys.size());
    // One pass finds every record; each student is then read from where it starts.
    RecordIndex records;
    if (!records.open(job.file)) {
        reportFailure(QStringLiteral("Nie można odczytać pliku:\n%1\nKod błędu: %2").arg(job.file).arg(records.error()));
        state.PrintingMode = printing;
        return result;
    }
    if (!twoPages || job.duplex || device.isFile()) {
        if (oneJob(device, state, job, records, twoPages ? std::initializer_list<int>{1, 2} : std::initializer_list<int>{1}, 0,
                   result.cancelled))
            result.sent = count;
    } else if (oneJob(device, state, job, records, {1}, 0, result.cancelled)) {
        result.frontsSent = true;
        platform::messages().show(
            QStringLiteral("Gdy zakończy się drukowanie przednich stron, proszę odwrócić cały stos kartek\n"
                           "i włożyć go z powrotem do podajnika tak, aby pierwsza wydrukowana kartka\n"
                           "została pobrana jako pierwsza, a następnie nacisnąć OK"),
            QStringLiteral("Alert"), platform::Icon::Warning, platform::Buttons::Ok);
        if (oneJob(device, state, job, records, {2}, count, result.cancelled))
            result.sent = count;
    }
    state.PrintingMode = printing;
    result.complete = result.sent == count;
    return result;
}
