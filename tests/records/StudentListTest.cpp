/*
 * Checks how a student tree gets its entries and answers for them. Keys travel as CP1250 bytes,
 * either passed to setKeys or cut from the working copy by bFunWczytajListeUczniow, and end up
 * sorted with case and Polish letters folded. Rows in that sorted order are what displayText, key,
 * find and selectionAt work with, and the selection in turn decides which popup menu entries are
 * enabled. A load that fails must leave the earlier keys in place, so the load tests first put in
 * a known entry.
 */
#include "TestEnvironment.h"

#include "records/CertificateFile.h"
#include "records/StudentList.h"
#include "platform/TextCodec.h"
#include "program/DataFolder.h"

#include <QDir>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace testenv;

namespace {

// Keys are compared and sorted as CP1250 bytes, one byte per letter, so expected values must be
// converted before they are compared with them.
QByteArray cp(const QString& s) { return platform::toCp1250(s); }

QList<QByteArray> cpList(const QStringList& l)
{
    QList<QByteArray> out;
    for (const QString& s : l)
        out << cp(s);
    return out;
}

// Reads through displayText in row order, so one comparison checks both the decoding to text and
// the sorting.
QStringList texts(const StudentList& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.displayText(i);
    return out;
}

// The exchange sort the tree has always used: equal keys keep their order.
QList<QByteArray> exchangeSorted(QList<QByteArray> keys)
{
    QList<QByteArray> sortKeys;
    for (const QByteArray& k : keys)
        sortKeys << StudentList::strFunKluczSortowania(k);
    // The arguments are swapped: a is greater when b comes before it. Bytes are compared as
    // unsigned, because with a signed char the letters from 0x80 up would come before ASCII; this
    // way the É of "Émile Zola" sorts after every Z.
    auto greater = [](const QByteArray& a, const QByteArray& b) {
        return std::lexicographical_compare(reinterpret_cast<const uchar*>(b.data()),
                                            reinterpret_cast<const uchar*>(b.data()) + b.size(),
                                            reinterpret_cast<const uchar*>(a.data()),
                                            reinterpret_cast<const uchar*>(a.data()) + a.size());
    };
    // After a swap the walk steps back, since the smaller key may belong still further up: a swap
    // at 5 goes on from 3, one at 2 from 0. The size is signed, so an empty list gives -1 and the
    // loop never starts.
    qsizetype j = 0;
    while (j < keys.size() - 1) {
        // Must stay strict: swapping equal keys would also step back and swap them again without
        // end.
        if (greater(sortKeys[j], sortKeys[j + 1])) {
            // Both lists move together, so sortKeys[j] stays the sort key of keys[j].
            sortKeys.swapItemsAt(j, j + 1);
            keys.swapItemsAt(j, j + 1);
            j = j <= 2 ? 0 : j - 2;
        } else {
            ++j;
        }
    }
    return keys;
}

} // namespace

TEST(StudentList, SortKeyFoldsAsciiCaseAndTheEighteenPolishLetters)
{
    EXPECT_EQ(StudentList::strFunKluczSortowania(cp(u"ąĄćĆęĘłŁńŃśŚóÓżŻźŹ"_qs)), "AACCEELLNNSSOOZZZZ");
    // Letters outside the folded set keep their bytes: Ö stays Ö, and é is not even raised to
    // upper case.
    EXPECT_EQ(StudentList::strFunKluczSortowania(cp(u"Łukasz Ćwik-Özil é 9"_qs)), cp(u"LUKASZ CWIK-ÖZIL é 9"_qs));
}

TEST(StudentList, SortsLikeTheExchangeSort)
{
    const QStringList fileOrder{u"Zych Ola"_qs,  u"Łoś Adam"_qs,  u"Lis Ewa"_qs,   u"Źrebiec Jan"_qs, u"Żak Ewa"_qs,
                                u"nowak jan"_qs, u"Nowakowski Jan"_qs, u"NOWAK JAN"_qs, u"Émile Zola"_qs,
                                u"9 Klasa"_qs,   u"Lisowski A"_qs, u" Spacja"_qs,  u"Ładny B"_qs,   u"Nowak Jan"_qs};
    // "Ładny B" sorts as "LADNY B", ahead of "LIS EWA". The three spellings of Nowak Jan share one
    // sort key and so stand in file order, before Nowakowski because a space is lower than "O".
    const QStringList sorted{u" Spacja"_qs,  u"9 Klasa"_qs,       u"Ładny B"_qs,   u"Lis Ewa"_qs,     u"Lisowski A"_qs,
                             u"Łoś Adam"_qs, u"nowak jan"_qs,     u"NOWAK JAN"_qs, u"Nowak Jan"_qs,   u"Nowakowski Jan"_qs,
                             u"Żak Ewa"_qs,  u"Źrebiec Jan"_qs,   u"Zych Ola"_qs,  u"Émile Zola"_qs};
    QList<QByteArray> keys = cpList(fileOrder);
    StudentList::vFunSortujListeUczniow(keys);
    EXPECT_EQ(keys, cpList(sorted));

    // Random lists with many keys that differ only in letters the sort key folds together.
    const QStringList parts{u"a"_qs, u"A"_qs, u"ą"_qs, u"Ł"_qs, u"l"_qs, u"z"_qs, u"ż"_qs, u" "_qs, u"é"_qs};
    // The fixed seed gives the same lists on each run, so a failing round can be repeated.
    QRandomGenerator rng(1234);
    for (int round = 0; round < 300; ++round) {
        QList<QByteArray> list;
        // Lists have 0 to 13 keys of one to three parts, which covers the empty and the one-entry
        // list too.
        for (int i = rng.bounded(14); i > 0; --i) {
            QString k;
            for (int c = rng.bounded(1, 4); c > 0; --c)
                k += parts[rng.bounded(parts.size())];
            list << cp(k);
        }
        // The sort works in place, so the unsorted list is kept as input for the reference sort.
        QList<QByteArray> mine = list;
        StudentList::vFunSortujListeUczniow(mine);
        ASSERT_EQ(mine, exchangeSorted(list));
    }
}

TEST(StudentList, LoadsKeysFromTheWorkingCopy)
{
    StudentList list{CertificateFile::workingCopy()};
    int reloads = 0;
    QObject::connect(&list, &StudentList::reloaded, [&] { ++reloads; });
    list.setKeys({"Old Entry"});
    // Drops anything setKeys may have counted, so that only the loads below are measured.
    reloads = 0;

    EXPECT_FALSE(list.bFunWczytajListeUczniow()); // no working copy: the tree stays
    EXPECT_EQ(list.keys(), QList<QByteArray>{"Old Entry"});
    EXPECT_EQ(reloads, 0);

    // A key starts at position 21, the length of the header with its space, and loses the final
    // character. In the <Imie_DATA_EDIT> line the header text begins at 20, so the cut leaves
    // "DANE SWIADECTW DLA:". The last two entries have no closing line and still count, and the
    // repeated Łoś Adam is kept twice.
    writeFile(strFunSciezkaKopiiRoboczej(),
              cp1250Lines(u"<DANE SWIADECTW DLA: Łoś Adam>\n</KONIEC DANYCH SWIADECTW>\n"
                          "<DANE SWIADECTW DLA: Nowak Jan>\n\t\t<Imie_DATA_EDIT>a <DANE SWIADECTW DLA:x\n"
                          "</KONIEC DANYCH SWIADECTW>\n"
                          "<DANE SWIADECTW DLA: Lis Ewa>\n"
                          "<DANE SWIADECTW DLA: Łoś Adam>\n"_qs));
    ASSERT_TRUE(list.bFunWczytajListeUczniow());
    EXPECT_EQ(reloads, 1);
    // Every line holding the header text counts, its key cut by position, as it always has.
    EXPECT_EQ(texts(list), (QStringList{u"DANE SWIADECTW DLA:"_qs, u"Lis Ewa"_qs, u"Łoś Adam"_qs, u"Łoś Adam"_qs,
                                        u"Nowak Jan"_qs}));

    // An empty file is a successful load that clears the list, unlike a missing one, which returns
    // false and keeps it.
    writeFile(strFunSciezkaKopiiRoboczej(), "");
    ASSERT_TRUE(list.bFunWczytajListeUczniow());
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(messages().shown().isEmpty());
}

TEST(StudentList, UnreadableWorkingCopyIsReportedAndTheTreeKept)
{
    StudentList list{CertificateFile::workingCopy()};
    list.setKeys({"Kept"});
    // A folder in the file's place exists but cannot be read as a file, which leads to the error
    // report instead of the silent missing-file result.
    QDir().mkpath(strFunSciezkaKopiiRoboczej());
    EXPECT_FALSE(list.bFunWczytajListeUczniow());
    EXPECT_EQ(list.keys(), QList<QByteArray>{"Kept"});
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown()[0].text, "Funkcja: bFunWczytajListeUczniow()\n\nBłąd otwarcia pliku do odczytu:\n"
                                              + strFunSciezkaKopiiRoboczej() + "\nKod błędu: 21");
    EXPECT_EQ(messages().shown()[0].caption, "Błąd");
    EXPECT_TRUE(platform::fromCp1250(readFile(mainDataDir() + "/logi.txt")).contains(u"bFunWczytajListeUczniow"_qs));
}

TEST(StudentList, ChildEntriesSelectionAndPopupMenu)
{
    const QStringList& children = StudentList::childTitles();
    // Stops the test here if the size differs, as the lines below index up to 11.
    ASSERT_EQ(children.size(), 12);
    EXPECT_EQ(children[0], u"MEN-I/33/2 ukończenie szkoły"_qs);
    EXPECT_EQ(children[6], u"MEN-I/46/2 praktyka zawodowa"_qs);
    EXPECT_EQ(children[7], QString());
    EXPECT_EQ(children[8], u"MEN-I/46b/2 arkusz str. 1"_qs);
    EXPECT_EQ(children[11], u"MEN-I/46b/2 praktyka zawodowa"_qs);

    StudentList list{CertificateFile::workingCopy()};
    // Rows below follow the sorted order, not this one: Łoś Adam is row 0 and Nowak Jan row 1.
    list.setKeys({"Nowak Jan", cp(u"Łoś Adam"_qs)});
    const struct {
        int row, child;
        const char16_t* student;
        const char16_t* document;
        bool studentMenus, documentMenus;
    } cases[] = {
        {-1, -1, u"", u"", false, false},                              // nothing selected
        {0, -1, u"Łoś Adam", u"", true, false},                        // a student entry
        {1, 0, u"Nowak Jan", u"MEN-I/33/2 ukończenie szkoły", true, true},
        {1, 7, u"Nowak Jan", u"", true, false},                        // the separator
        {0, 10, u"Łoś Adam", u"MEN-I/46b/2 arkusz str. 3", true, true},
    };
    for (const auto& c : cases) {
        const TreeSelection s = selectionAt(list, c.row, c.child);
        EXPECT_EQ(s.studentText, QString::fromUtf16(c.student));
        EXPECT_EQ(s.student, cp(QString::fromUtf16(c.student)));
        EXPECT_EQ(s.document, QString::fromUtf16(c.document));
        const PopupMenuState m = popupMenuStateFor(s);
        // Adding needs no selection, so it is enabled even for row -1.
        EXPECT_TRUE(m.addStudent);
        EXPECT_EQ(m.editStudent, c.studentMenus);
        EXPECT_EQ(m.deleteStudent, c.studentMenus);
        EXPECT_EQ(m.editDocument, c.documentMenus);
        EXPECT_EQ(m.printDocument, c.documentMenus);
    }
}

TEST(StudentList, FindsTheEntryToReselect)
{
    StudentList list{CertificateFile::workingCopy()};
    // Sorted, these become A, B, B, so the first B is row 1.
    list.setKeys({"B", "A", "B"});
    const QString page3 = u"MEN-I/46/2 arkusz str. 3"_qs;
    EXPECT_EQ(list.find(u"B"_qs, page3).row, 1); // the first of two equal keys
    EXPECT_EQ(list.find(u"B"_qs, page3).child, 3);
    EXPECT_EQ(list.find(u"A"_qs, u"MEN-I/46b/2 praktyka zawodowa"_qs).child, 11);
    // Both parts must match: a known student with an unknown document is as invalid as an unknown
    // student.
    EXPECT_FALSE(list.find(u"C"_qs, page3).isValid());
    EXPECT_FALSE(list.find(u"B"_qs, u"unknown"_qs).isValid());
}

TEST(StudentList, AKeyTooLongForTheTreeIsShownCutButMatchedWhole)
{
    // Only a damaged file has such a key; the tree must not lay out megabytes of text.
    StudentList list{CertificateFile::workingCopy()};
    const QByteArray longKey = "Nowak " + QByteArray(500, 'x');
    // The second key is exactly 200 characters, the longest shown uncut.
    list.setKeys({longKey, QByteArray(200, 'y')});
    // Finds the long key's row by its content, so the test does not depend on how the two sort.
    const int row = list.key(0) == longKey ? 0 : 1;
    // 6 characters of "Nowak " and 194 of "x" make 200, and the ellipsis comes on top of them.
    EXPECT_EQ(list.treeText(row), "Nowak " + QString(194, 'x') + QChar(0x2026));
    EXPECT_EQ(list.treeText(1 - row), QString(200, 'y'));
    EXPECT_EQ(list.find(QString::fromLatin1(longKey), u"MEN-I/46/2 arkusz str. 3"_qs).row, row);
    EXPECT_EQ(selectionAt(list, row, -1).student, longKey);
}
