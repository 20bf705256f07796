// A damaged certificate file (its working copy): the student list reads the record headers,
// the existence check scans for a key, reading a record parses its student block and its
// eleven documents, and the document read is composed as the preview would show it. The
// index that class printing reads through must find the same record, read the same way.
#include "FuzzSupport.h"

#include "program/DataFolder.h"
#include "records/CurrentRecord.h"
#include "records/CertificateFile.h"
#include "records/StudentList.h"
#include "rendering/PageRenderer.h"
#include "rendering/RecordingSurface.h"
#include "rendering/RenderOptions.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    fuzz::writeFile(strFunSciezkaKopiiRoboczej(), data, size);

    StudentList list{CertificateFile::workingCopy()};
    RecordIndex index;
    const bool indexed = index.open(strFunSciezkaKopiiRoboczej());
    if (list.bFunWczytajListeUczniow()) {
        static const QStringList forms = documentForms();
        for (int row = 0; row < list.count() && row < 4; ++row) {
            const QByteArray key = list.key(row);
            (void)list.displayText(row);
            CertificateFile::workingCopy().bFunSprawdzCzyInstnieje(key);
            CurrentRecord record;
            bool damaged = false;
            const bool read = CertificateFile::workingCopy().bFunWczytajDaneUcznia(key, record, &damaged);
            if (indexed) {
                CurrentRecord viaIndex;
                bool indexDamaged = false;
                const bool indexRead = index.read(key, viaIndex, &indexDamaged);
                if (indexRead != read || (read && (indexDamaged != damaged ||
                                                   viaIndex.recordBytes(key) != record.recordBytes(key)))) {
                    std::fprintf(stderr, "the index reads row %d otherwise than the search from the top\n", row);
                    std::abort();
                }
            }
            if (read && row == 0) {
                const int entry = size > 0 ? data[size - 1] % forms.size() : 0;
                RecordingPages pages;
                vFunRysujSwiadectwo(forms[entry], record.document(entry), RenderOptions(), pages);
            }
        }
    }
    CertificateFile::workingCopy().bFunSprawdzCzyInstnieje("Nowak Jan");
    fuzz::forgetLog();
    return 0;
}
