/*
 * Splits one field line of a record into name and value views that point into the caller's line,
 * so nothing is copied.
 */
#include "editors/BlockIo.h"

bool parseFieldLine(QByteArrayView line, QByteArrayView& name, QByteArrayView& value)
{
    const qsizetype gt = line.indexOf('>');
    if (gt < 0)
        return false;
    value = line.sliced(gt + 1);
    const qsizetype lt = line.indexOf('<');
    if (lt < 0)
        return false;
    const qsizetype end = line.indexOf('>', lt + 1);
    if (end < 0)
        return false;
    name = line.sliced(lt + 1, end - lt - 1);
    return true;
}
