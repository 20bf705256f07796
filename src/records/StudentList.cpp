/*
 * Loads the student keys of a certificate file and keeps them in tree order, next to the file
 * position of each record. A load hands the keys to setKeys, which sorts them through treeOrder
 * and emits reloaded(); replacing a record ends in the same load. Row numbers index both lists, so
 * a row obtained before a reload may name another student afterwards. The free functions at the
 * end turn a row and child into a selection and then into menu states.
 */
#include "records/StudentList.h"

#include "editors/DocumentSchema.h"
#include "records/CurrentRecord.h"
#include "platform/FileOps.h"
#include "platform/TextCodec.h"
#include "program/EventLog.h"

#include <algorithm>
#include <array>

StudentList::StudentList(const CertificateFile& file, QObject* parent) : QObject(parent), m_file(file) {}

bool StudentList::bFunWczytajListeUczniow()
{
    if (!m_file.exists())
        return false;
    QList<QByteArray> keys;
    int error = 0;
    if (!m_file.keys(keys, &error)) {
        platform::setLastError(error);
        reportFailure("Funkcja: bFunWczytajListeUczniow()\n\nBłąd otwarcia pliku do odczytu:\n" + m_file.path()
                      + "\nKod błędu: " + QString::number(error));
        return false;
    }
    setKeys(keys);
    return true;
}

void StudentList::clear()
{
    m_keys.clear();
    m_positions.clear();
    emit reloaded();
}

void StudentList::vFunZastapDaneUcznia(const QByteArray& oldKey, const CurrentRecord& record)
{
    // The new key can sort elsewhere and the records' positions can change, so the whole list is
    // read again instead of one entry being patched.
    m_file.replaceRecord(oldKey, record.student.StudentKey, record);
    bFunWczytajListeUczniow();
}

void StudentList::setKeys(const QList<QByteArray>& keysInFileOrder)
{
    // Both lists are filled from this one order, so a row means the same record in each. File
    // order "Żak Ewa", "Adamska Anna" gives positions {1, 0} and the keys with Adamska first.
    m_positions = treeOrder(keysInFileOrder);
    m_keys.clear();
    m_keys.reserve(m_positions.size());
    for (int position : m_positions)
        m_keys.append(keysInFileOrder[position]);
    emit reloaded();
}

QString StudentList::displayText(int row) const { return platform::fromCp1250(m_keys[row]); }

QString StudentList::treeText(int row) const
{
    // One byte is one character in Windows-1250, so the cut needs no decoding of the rest.
    const QByteArray& key = m_keys[row];
    if (key.size() <= kLongestTreeText)
        return platform::fromCp1250(key);
    return platform::fromCp1250(key.left(kLongestTreeText)) + QChar(0x2026);
}

QByteArray StudentList::strFunKluczSortowania(QByteArrayView key)
{
    static const std::array<unsigned char, 256> fold = [] {
        std::array<unsigned char, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[i] = (i >= 'a' && i <= 'z') ? i - 32 : i;
        const std::pair<const char16_t*, char> polish[] = {
            {u"ąĄ", 'A'}, {u"ćĆ", 'C'}, {u"ęĘ", 'E'}, {u"łŁ", 'L'}, {u"ńŃ", 'N'},
            {u"śŚ", 'S'}, {u"óÓ", 'O'}, {u"żŻźŹ", 'Z'}};
        // The letters pass through the codec so that the table is indexed by the bytes the keys
        // hold. "Łoś" and "Los" both become "LOS" and thus tie in the sort.
        for (const auto& [letters, base] : polish)
            for (char c : platform::toCp1250(QString::fromUtf16(letters)))
                t[static_cast<unsigned char>(c)] = base;
        return t;
    }();
    QByteArray out(key.data(), key.size());
    // Plain char may be signed, and a Polish letter would then give a negative index without the
    // cast.
    for (char& c : out)
        c = static_cast<char>(fold[static_cast<unsigned char>(c)]);
    return out;
}

QList<int> StudentList::treeOrder(const QList<QByteArray>& keysInFileOrder)
{
    struct Item {
        QByteArray sortKey;
        int position;
    };
    QList<Item> items;
    items.reserve(keysInFileOrder.size());
    for (int i = 0; i < keysInFileOrder.size(); ++i)
        items.append({strFunKluczSortowania(keysInFileOrder[i]), i});
    // Stability keeps tied keys in file order. Bytes are compared unsigned, so those above 127
    // that were not folded come after ASCII, and a prefix comes first: "KOWAL" before "KOWALSKI".
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return std::lexicographical_compare(
            reinterpret_cast<const unsigned char*>(a.sortKey.constData()),
            reinterpret_cast<const unsigned char*>(a.sortKey.constData()) + a.sortKey.size(),
            reinterpret_cast<const unsigned char*>(b.sortKey.constData()),
            reinterpret_cast<const unsigned char*>(b.sortKey.constData()) + b.sortKey.size());
    });
    QList<int> order;
    order.reserve(items.size());
    for (const Item& i : items)
        order.append(i.position);
    return order;
}

void StudentList::vFunSortujListeUczniow(QList<QByteArray>& keys)
{
    QList<QByteArray> sorted;
    sorted.reserve(keys.size());
    // The keys can be moved out because treeOrder has finished with them before the loop starts
    // and gives each position once.
    for (int position : treeOrder(keys))
        sorted.append(std::move(keys[position]));
    keys = std::move(sorted);
}

const QStringList& StudentList::childTitles()
{
    static const QStringList titles = [] {
        QStringList t;
        for (int i = 0; i < DocumentTable::Count; ++i) {
            // From the separator on, a child's index is one higher than its DocumentTable index,
            // so the two must not be interchanged.
            if (i == DocumentTable::ArkuszStr1b)
                t << QString();
            t << DocumentTable::schema(i).treeTitle;
        }
        return t;
    }();
    return titles;
}

StudentList::Position StudentList::find(const QString& student, const QString& document) const
{
    // The tree is walked as one flat sequence of 13 slots per student, slot 0 being the student.
    // Index 27 gives row 27 / 13 = 2 and child 27 % 13 - 1 = 0.
    const int perStudent = 1 + kChildCount;
    const int total = count() * perStudent;
    auto textAt = [&](int i) {
        const int child = i % perStudent - 1;
        return child < 0 ? displayText(i / perStudent) : childTitles()[child];
    };
    int i = 0;
    while (i < total && textAt(i) != student)
        ++i;
    // Goes on from the matched entry itself, so passing the student's text twice finds the student
    // entry, child -1. If the student was not found, i is already total and this loop does not
    // run.
    while (i < total && textAt(i) != document)
        ++i;
    if (i >= total)
        return {};
    return {i / perStudent, i % perStudent - 1};
}

TreeSelection selectionAt(const StudentList& list, int row, int child)
{
    TreeSelection s;
    if (row < 0 || row >= list.count())
        return s;
    s.student = list.key(row);
    s.studentText = list.displayText(row);
    if (child >= 0 && child < StudentList::kChildCount)
        s.document = StudentList::childTitles()[child];
    return s;
}

PopupMenuState popupMenuStateFor(const TreeSelection& selection)
{
    PopupMenuState m;
    // A selected document comes with its student, so the student entries stay enabled then too.
    m.editStudent = m.deleteStudent = !selection.student.isEmpty();
    m.editDocument = m.printDocument = !selection.document.isEmpty();
    return m;
}
