#pragma once
#include "register/PrintRegister.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class RegisterModel;

// "Rejestr wydruków": the register of printed documents as a table, newest first, with its
// filters; a blank marked spoiled (reason required), a spoiled one reprinted, and the lines
// shown exported to CSV or to a PDF table. Read afresh each time it is shown.
class RegisterWindow : public QDialog {
    Q_OBJECT
public:
    explicit RegisterWindow(QWidget* parent = nullptr);

    // The open certificate file (its lines are shown when "Tylko bieżący plik" is ticked);
    // empty when none is saved.
    void setCurrentFile(const QString& path);
    // Prints again the document of a spoiled line through the print dialog; true when the
    // print dialog was shown (whatever was printed, the register is read again).
    void setReprint(std::function<bool(const RegisterLine&)> reprint) { m_reprint = std::move(reprint); }

    // Reads the register again.
    void reload();

    RegisterModel* model() const { return m_model; }
    QTableView* table() const { return m_table; }
    QLineEdit* studentFilter() const { return m_student; }
    QComboBox* documentFilter() const { return m_document; }
    QComboBox* shownFilter() const { return m_shown; }
    QCheckBox* currentFileOnly() const { return m_currentOnly; }
    QCheckBox* fromUsed() const { return m_fromUsed; }
    QDateEdit* fromDate() const { return m_from; }
    QCheckBox* toUsed() const { return m_toUsed; }
    QDateEdit* toDate() const { return m_to; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyFilter();
    const RegisterLine* selectedLine() const;
    void OznaczZepsutyClick();
    void DrukujPonownieClick();
    void EksportCsvClick();
    void EksportPdfClick();

    QString m_currentFile;
    std::function<bool(const RegisterLine&)> m_reprint;
    RegisterModel* m_model = nullptr;
    QTableView* m_table = nullptr;
    QLineEdit* m_student = nullptr;
    QComboBox* m_document = nullptr;
    QComboBox* m_shown = nullptr;
    QCheckBox* m_currentOnly = nullptr;
    QCheckBox* m_fromUsed = nullptr;
    QDateEdit* m_from = nullptr;
    QCheckBox* m_toUsed = nullptr;
    QDateEdit* m_to = nullptr;
    QLabel* m_count = nullptr;
};
