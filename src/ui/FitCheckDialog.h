#pragma once
#include <QDialog>
#include <QList>
#include <QString>

class QPushButton;
class QTreeWidget;

// "Sprawdzenie przed drukiem": shown before a print when a text would not print whole
// (a blank with a cut name is void). It lists the students, documents, fields and texts;
// "Drukuj mimo to" prints everything, "Anuluj" nothing, and for a print of several
// documents "Pomiń uczniów z problemami" prints only the others.
class FitCheckDialog : public QDialog {
    Q_OBJECT
public:
    struct Row {
        int document = 0; // the index of the document in the print
        QString student;
        QString documentTitle;
        QString field;
        QString text;
        QString problem;
    };
    enum class Choice { Cancel, PrintAnyway, LeaveOut };

    // rows: in print order; documents: how many the print holds; canLeaveOut: whether
    // documents can be left out of it.
    FitCheckDialog(const QList<Row>& rows, int documents, bool canLeaveOut, QWidget* parent = nullptr);

    Choice choice() const { return m_choice; }
    // The documents with a problem, sorted, each once.
    const QList<int>& documentsWithProblems() const { return m_withProblems; }
    QTreeWidget* list() const { return m_list; }

private:
    Choice m_choice = Choice::Cancel;
    QList<int> m_withProblems;
    QTreeWidget* m_list = nullptr;
};
