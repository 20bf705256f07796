#include "records/StudentList.h"

#include "editors/DocumentSchema.h"
#include "records/CurrentRecord.h"
#include "records/RecordFile.h"
#include "platform/FileOps.h"
#include "platform/LineFile.h"
#include "platform/TextCodec.h"
#include "program/DataFolder.h"
#include "program/EventLog.h"

#include <algorithm>
#include <array>

bool StudentList::bFunWczytajListeUczniow()
{
    const QString path = strFunSciezkaKopiiRoboczej();
    if (!platform::fileExists(path))
        return false;
    platform::LineReader in(1 << 20);
    if (!in.open(path)) {
        platform::setLastError(in.error());
        reportFailure("Funkcja: bFunWczytajListeUczniow()\n\nBłąd otwarcia pliku do odczytu:\n" + path
                      + "\nKod błędu: " + QString::number(in.error()));
        return false;
    }
    QList<QByteArray> keys;
    QByteArrayView line;
    static const QByteArray header = "<DANE SWIADECTW DLA:";
    while (in.nextLineContaining(header, false, line))
        keys.append(headerKey(line));
    setKeys(std::move(keys));
    return true;
}

void StudentList::clear()
{
    m_keys.clear();
    emit reloaded();
}

void StudentList::setKeys(QList<QByteArray> keys)
{
    vFunSortujListeUczniow(keys);
    m_keys = std::move(keys);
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
        for (const auto& [letters, base] : polish)
            for (char c : platform::toCp1250(QString::fromUtf16(letters)))
                t[static_cast<unsigned char>(c)] = base;
        return t;
    }();
    QByteArray out(key.data(), key.size());
    for (char& c : out)
        c = static_cast<char>(fold[static_cast<unsigned char>(c)]);
    return out;
}

void StudentList::vFunSortujListeUczniow(QList<QByteArray>& keys)
{
    struct Item {
        QByteArray sortKey;
        QByteArray key;
    };
    QList<Item> items;
    items.reserve(keys.size());
    for (QByteArray& k : keys)
        items.append({strFunKluczSortowania(k), std::move(k)});
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return std::lexicographical_compare(
            reinterpret_cast<const unsigned char*>(a.sortKey.constData()),
            reinterpret_cast<const unsigned char*>(a.sortKey.constData()) + a.sortKey.size(),
            reinterpret_cast<const unsigned char*>(b.sortKey.constData()),
            reinterpret_cast<const unsigned char*>(b.sortKey.constData()) + b.sortKey.size());
    });
    keys.clear();
    for (Item& i : items)
        keys.append(std::move(i.key));
}

const QStringList& StudentList::childTitles()
{
    static const QStringList titles = [] {
        QStringList t;
        for (int i = 0; i < DocumentTable::Count; ++i) {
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
    const int perStudent = 1 + kChildCount;
    const int total = count() * perStudent;
    auto textAt = [&](int i) {
        const int child = i % perStudent - 1;
        return child < 0 ? displayText(i / perStudent) : childTitles()[child];
    };
    int i = 0;
    while (i < total && textAt(i) != student)
        ++i;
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
    m.editStudent = m.deleteStudent = !selection.student.isEmpty();
    m.editDocument = m.printDocument = !selection.document.isEmpty();
    return m;
}
