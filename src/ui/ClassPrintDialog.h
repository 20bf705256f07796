#pragma once
#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QStringList>

class QListWidget;

// Chooses the students of a class print: every student of the file in the tree's order,
// each with a check box, all ticked at first.
class ClassPrintDialog : public QDialog {
    Q_OBJECT
public:
    ClassPrintDialog(const QList<QByteArray>& keys, const QStringList& texts, QWidget* parent = nullptr);
    QListWidget* list() const { return m_list; }
    // The ticked students, in the tree's order.
    QList<QByteArray> chosen() const;

private:
    void tickAll(bool ticked);
    QList<QByteArray> m_keys;
    QListWidget* m_list = nullptr;
};
