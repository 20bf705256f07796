// A damaged formatting file, as the formatting dialog reads it: the object list in page order
// (every record parsed for its box), in the basic or the advanced mode, and the record of
// the last object looked up by name. The first byte picks the document type and the mode;
// the rest is the file. Composing and painting a layout is the drawing target's work.
#include "FuzzSupport.h"

#include "formatting/FormattingObjects.h"
#include "formatting/FormattingRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    if (size < 1)
        return 0;
    const QString path = strFunPlikKalibracji(data[0] % kLiczbaTypowKalibracji);
    fuzz::writeFile(path, data + 1, size - 1);

    QList<QByteArray> names;
    readLayoutObjectNamesInPageOrder(path, data[0] & 0x80, names);
    TRekordKalibracji record;
    if (!names.isEmpty())
        findLayoutRecord(path, names.last(), record);
    fuzz::forgetLog();
    return 0;
}
