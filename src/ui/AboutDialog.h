#pragma once
#include <QDialog>

class QPushButton;

// The about box "O programie": the program's icon, name and version, its maker and how to
// reach them, and a button that closes it.
class TFOProgramie : public QDialog {
    Q_OBJECT
public:
    explicit TFOProgramie(QWidget* parent = nullptr);
    QPushButton* zamknijButton() const { return m_zamknij; }


private:
    void ZamknijButtonClick();
    QPushButton* m_zamknij;
};
