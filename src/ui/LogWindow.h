#pragma once
#include <QDialog>

class QTextEdit;

// The log viewer "Logi programu": the whole log, read afresh each time it is shown.
class LogWindow : public QDialog {
    Q_OBJECT
public:
    explicit LogWindow(QWidget* parent = nullptr);
    QTextEdit* richEdit() const { return m_richEdit; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTextEdit* m_richEdit;
};
