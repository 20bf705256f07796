#pragma once
#include "records/CertificateFile.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class CurrentRecord;

// The students of a certificate file (the working copy) as the document tree shows them:
// one entry per record, by key, sorted with the Polish letters folded onto their base
// letters, each with the same twelve child entries. The main window's tree displays it and
// rebuilds itself on reloaded(). The list holds the file: whoever acts on the tree's
// students reaches their records through file().
class StudentList : public QObject {
    Q_OBJECT
public:
    explicit StudentList(const CertificateFile& file, QObject* parent = nullptr);

    CertificateFile& file() { return m_file; }
    const CertificateFile& file() const { return m_file; }

    // Reads the keys from the file and sorts them. False, and the list unchanged, when there
    // is no file or it cannot be read (that is reported).
    bool bFunWczytajListeUczniow();
    // Empties the list (the tree).
    void clear();
    // Replaces the records of oldKey by one under the student's StudentKey, then reloads the list.
    void vFunZastapDaneUcznia(const QByteArray& oldKey, const CurrentRecord& record);

    int count() const { return m_keys.size(); }
    // The key of a top-level entry as the record header holds it (Windows-1250).
    const QByteArray& key(int row) const { return m_keys[row]; }
    const QList<QByteArray>& keys() const { return m_keys; }
    // Where the entry's record stands in the file (CertificateFile's position): two records
    // with one key are two entries, each with its own record.
    int position(int row) const { return m_positions[row]; }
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
    // The positions of keys (given in file order) in the tree's order.
    static QList<int> treeOrder(const QList<QByteArray>& keysInFileOrder);
    // Replaces the list by keys in file order (sorted here) and tells the tree.
    void setKeys(const QList<QByteArray>& keysInFileOrder);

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
    CertificateFile m_file;
    QList<QByteArray> m_keys;
    QList<int> m_positions;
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
