#pragma once
#include <QDialog>
#include <QHash>

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;
struct FileState;
class StudentList;
class CurrentRecord;
class FileCommandHost;

// "Dane ucznia": the student's personal data. It edits the student part of the current record
// (CurrentRecord::student): the fields are filled from it when the dialog is shown, and only OK
// puts what was typed back into it and writes the record.
class TFDaneUcznia : public QDialog {
    Q_OBJECT
public:
    TFDaneUcznia(CurrentRecord& record, StudentList& list, FileState& state, FileCommandHost* host = nullptr,
                 QWidget* parent = nullptr);

    bool EditMode = false;
    QByteArray ShownStudentKey; // the key as it stood when the dialog was shown

    // The add-student command: marks the file changed, empties the student's data (keeping
    // year, town and voivodeship) and the eleven documents, shows the dialog in add mode, and
    // rebuilds the tree however it closes.
    void showForAdd();
    // The edit-student command, once a student is selected: shows the dialog in edit mode.
    void showForEdit();

    void vFunWczytajMiasta();
    void vFunWczytajWoj();

    QLineEdit* edit(const char* name) const;
    QComboBox* combo(const char* name) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OKButtonClick();
    void AnulujButtonClick();
    void FormShow();
    void loadFields();
    void storeFields();
    void loadList(const char* comboName, const QString& file, const char* function);
    void guardEncoding(QLineEdit* line);
    bool check(bool ok, const QString& message, QWidget* focus);
    // A day that its month lacks and a year that is not four digits are refused; a PESEL
    // that is wrong or disagrees with the birth date or the sex is named, and the user
    // saves all the same or goes back to correct it. False: the dialog stays open.
    bool checkBirthData();

    CurrentRecord& m_record;
    StudentList& m_list;
    FileState& m_state;
    FileCommandHost* m_host;
    QHash<QByteArray, QWidget*> m_fields;
    QHash<QByteArray, QString> m_loaded; // each field's text as loaded, to keep its bytes when unchanged
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
