// A list picked for the import (CSV): the bytes are decoded, split into records and read
// into rows with every check, as the import window shows them; then every row that may be
// imported is written into an empty working copy. What an import writes must be a file that
// the file check finds clean, record for record.
#include "FuzzSupport.h"

#include "platform/FileOps.h"
#include "program/DataFolder.h"
#include "records/CertificateFile.h"
#include "records/FileCheck.h"
#include "records/StudentImport.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    StudentImport import;
    import.setBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (import.looksBinary() || import.tooWide().line > 0)
        return 0;
    // The last byte picks a different header choice, so both readings of the first row run.
    if (size > 0 && data[size - 1] % 2)
        import.setHasHeader(!import.hasHeader());
    for (ImportProblem problem : kImportProblems)
        import.setImportAnyway(problem, true);
    const ImportSize expected = importSize(import);

    const QString copy = strFunSciezkaKopiiRoboczej();
    platform::deleteFile(copy);
    int added = 0;
    if (expected.students > 0 && importStudents(CertificateFile(copy), import, added)) {
        const CheckReport report = checkCertificateFile(copy);
        for (const CheckFinding& f : report.findings) {
            if (f.record >= 0) {
                std::fprintf(stderr, "the import wrote a record that check flags: line %lld: %s\n",
                             (long long)f.line, qPrintable(f.text));
                std::abort();
            }
        }
        if (report.students != added || platform::fileExists(copy) != (added > 0)) {
            std::fprintf(stderr, "the import wrote %d records, check reads %d\n", added, report.students);
            std::abort();
        }
    }
    fuzz::forgetLog();
    return 0;
}
