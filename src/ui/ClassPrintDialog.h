#pragma once
#include <QDialog>
#include <QList>
#include <QStringList>

class QListWidget;
class QVBoxLayout;

// Chooses the students of a class print, or of another command for many students: every
// student of the file in the tree's order, each with a check box, all ticked at first.
class ClassPrintDialog : public QDialog {
    Q_OBJECT
public:
    // One line per student of the tree, by row.
    explicit ClassPrintDialog(const QStringList& texts, QWidget* parent = nullptr);
    // The same for another command: its window title and the list's caption.
    ClassPrintDialog(const QStringList& texts, const QString& title, const QString& listCaption,
                     QWidget* parent = nullptr);
    // A further choice of the command, put under the list.
    void addOption(QWidget* option);
    QListWidget* list() const { return m_list; }
    // The rows of the ticked students, in the tree's order.
    QList<int> chosenRows() const;

private:
    void tickAll(bool ticked);
    QListWidget* m_list = nullptr;
    QVBoxLayout* m_layout = nullptr;
};
