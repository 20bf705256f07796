#include "records/RecordIndex.h"

#include "records/CurrentRecord.h"
#include "records/RecordFile.h"

using platform::upperAscii;

namespace {
// The list takes every line holding this (without the space) as a header.
const QByteArray kListHeader = "<DANE SWIADECTW DLA:";
// Records are read one by one from scattered places: a buffer of a few records, not the
// file's megabyte, so that a seek outside it reads little.
constexpr qsizetype kBuffer = 1 << 17;
} // namespace

RecordIndex::RecordIndex() : m_in(kBuffer) {}

bool RecordIndex::open(const QString& file)
{
    m_keys.clear();
    m_plain.clear();
    m_odd.clear();
    if (!m_in.open(file))
        return false;
    // Lines are matched with letters folded, as the search from the top matches them.
    QByteArrayView line;
    while (m_in.nextLineContaining(kListHeader, true, line)) {
        const qint64 after = m_in.offset();
        if (line.contains(kListHeader))
            m_keys.append(headerKey(line));
        const QByteArray upper = upperAscii(line);
        // "<DANE SWIADECTW DLA: KEY>" with no other angle bracket can only hold its own key.
        const QByteArray key = headerKey(upper);
        if (upper.startsWith(kRecordHeaderPrefix) && upper.endsWith('>') && !key.contains('<') && !key.contains('>')) {
            if (!m_plain.contains(key)) // the first record of a key wins
                m_plain.insert(key, after);
        } else if (upper.contains(kRecordHeaderPrefix)) {
            m_odd.append({upper, after});
        }
    }
    return m_in.error() == 0;
}

qint64 RecordIndex::offsetOf(const QByteArray& key) const
{
    const QByteArray upperKey = upperAscii(key);
    qint64 best = m_plain.value(upperKey, -1);
    const QByteArray header = kRecordHeaderPrefix + upperKey + '>';
    for (const auto& [line, at] : m_odd) {
        if (best >= 0 && at > best)
            break;
        if (line.contains(header)) {
            best = at;
            break;
        }
    }
    return best;
}

bool RecordIndex::read(const QByteArray& key, CurrentRecord& record, bool* damaged)
{
    const qint64 at = offsetOf(key);
    if (at < 0 || !m_in.seek(at))
        return false;
    record.vFunWyczyscDokumenty();
    const bool whole = record.readRecordBody(m_in);
    if (damaged)
        *damaged = !whole;
    return m_in.error() == 0;
}
