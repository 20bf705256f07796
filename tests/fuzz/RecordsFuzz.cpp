// A damaged certificate file (its working copy): the student list reads the record headers,
// the existence check scans for a key, and reading a record parses its student block and its
// eleven documents. The index that class printing reads through must find the same record
// and read it the same way. Drawing what a record holds is the drawing target's work.
#include "FuzzSupport.h"

#include "program/DataFolder.h"
#include "records/CurrentRecord.h"
#include "records/CertificateFile.h"
#include "records/StudentList.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool sameRecord(const CurrentRecord& a, const CurrentRecord& b)
{
    if (!(a.student == b.student) || a.student.StudentKey != b.student.StudentKey)
        return false;
    for (int entry = 0; entry < DocumentTable::Count; ++entry)
        if (!(a.document(entry) == b.document(entry)))
            return false;
    return true;
}

// Emptied as a record is before the first read: the student block's read keeps the year,
// town and voivodeship of the student before, as the dialog keeps them for the next one.
void empty(CurrentRecord& record)
{
    record.student.vFunWyczyscDane();
    record.student.StudentKey.clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    fuzz::writeFile(strFunSciezkaKopiiRoboczej(), data, size);
    // Two records for the whole run, each emptied before it is read into: building twelve
    // documents for every read cost more than the reading.
    static CurrentRecord record;
    static CurrentRecord viaIndex;

    const CertificateFile file = CertificateFile::workingCopy();
    StudentList list{file};
    RecordIndex index;
    const bool indexed = index.open(file.path());
    if (list.bFunWczytajListeUczniow()) {
        for (int row = 0; row < list.count() && row < 4; ++row) {
            const QByteArray key = list.key(row);
            (void)list.displayText(row);
            file.bFunSprawdzCzyInstnieje(key);
            empty(record);
            bool damaged = false;
            const bool read = file.bFunWczytajDaneUcznia(key, record, &damaged);
            if (!indexed)
                continue;
            empty(viaIndex);
            bool indexDamaged = false;
            const bool indexRead = index.read(key, viaIndex, &indexDamaged);
            if (indexRead != read
                || (read && (indexDamaged != damaged || !sameRecord(viaIndex, record)))) {
                std::fprintf(stderr, "the index reads row %d otherwise than the search from the top\n", row);
                std::abort();
            }
            // The first record also written back, as the editors write it.
            if (read && row == 0)
                (void)record.recordBytes(key);
        }
    }
    file.bFunSprawdzCzyInstnieje("Nowak Jan");
    // Left empty: what an input leaves allocated makes libFuzzer look for a leak after it.
    for (CurrentRecord* r : {&record, &viaIndex}) {
        empty(*r);
        r->clearDocuments();
    }
    fuzz::forgetLog();
    return 0;
}
