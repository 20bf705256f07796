#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// The students of the working copy as the document tree shows them: one entry per record,
// by key, sorted with the Polish letters folded onto their base letters, each with the
// same twelve child entries. The main window's tree displays it and rebuilds itself on
// reloaded().
class StudentList : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Reads the keys from the working copy and sorts them. False, and the list unchanged,
    // when there is no working copy or it cannot be read (that is reported).
    bool bFunWczytajListeUczniow();
    // Empties the list (the tree).
    void clear();

    int count() const { return m_keys.size(); }
    // The key of a top-level entry as the record header holds it (Windows-1250).
    const QByteArray& key(int row) const { return m_keys[row]; }
    const QList<QByteArray>& keys() const { return m_keys; }
    // The entry's whole text, as selections and matching use it.
    QString displayText(int row) const;
    // What the tree shows: a key longer than kLongestTreeText characters (only a damaged
    // file has one) is cut and ends in "…", so that it cannot stall the tree.
    QString treeText(int row) const;
    static constexpr int kLongestTreeText = 200;

    // The sort key: ASCII letters upper-cased, the 18 Polish letters replaced by their
    // ASCII base capitals.
    static QByteArray strFunKluczSortowania(QByteArrayView key);
    // Sorts keys ascending by sort key, byte by byte; equal keys keep their order.
    static void vFunSortujListeUczniow(QList<QByteArray>& keys);
    // Replaces the list by keys in file order (sorted here) and tells the tree.
    void setKeys(QList<QByteArray> keys);

    // The twelve entries under every student: the eleven tree titles, with the blank
    // separator between the two forms of the grade sheet.
    static const QStringList& childTitles();
    static constexpr int kChildCount = 12;

    // Where the tree must reselect after an editor closed: the first entry with the student's
    // text, then from there the first entry with the document's text, walking the entries
    // in order. {-1, -1} when nothing matches; child -1 is the student entry itself.
    struct Position {
        int row = -1;
        int child = -1;
        bool isValid() const { return row >= 0; }
    };
    Position find(const QString& student, const QString& document) const;

signals:
    // The list was rebuilt: the tree shows it with no entry selected and every student collapsed.
    void reloaded();

private:
    QList<QByteArray> m_keys;
};

// What is selected in the tree.
struct TreeSelection {
    QByteArray student; // key of the selected student (record bytes), or empty
    QString studentText; // the same as the tree shows it
    QString document;   // tree title of the selected document, or empty (also for the separator)
};

// The selection for an entry: child -1 is the student entry, row -1 nothing selected.
TreeSelection selectionAt(const StudentList& list, int row, int child);

// Which entries of the tree's pop-up menu are enabled.
struct PopupMenuState {
    bool addStudent = true;     // "Dodaj ucznia"
    bool editStudent = false;   // "Edytuj dane ucznia"
    bool deleteStudent = false; // "Usuń dane ucznia"
    bool editDocument = false;  // "Edytuj wybrane świadectwo"
    bool printDocument = false; // "Drukuj wybrane świadectwo"
};
PopupMenuState popupMenuStateFor(const TreeSelection& selection);
