#pragma once
#include <QDialog>
#include <QList>
#include <QStringList>

class QListWidget;

// Chooses the students of a class print: every student of the file in the tree's order,
// each with a check box, all ticked at first.
class ClassPrintDialog : public QDialog {
    Q_OBJECT
public:
    // One line per student of the tree, by row.
    explicit ClassPrintDialog(const QStringList& texts, QWidget* parent = nullptr);
    QListWidget* list() const { return m_list; }
    // The rows of the ticked students, in the tree's order.
    QList<int> chosenRows() const;

private:
    void tickAll(bool ticked);
    QListWidget* m_list = nullptr;
};
