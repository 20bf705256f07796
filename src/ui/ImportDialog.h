#pragma once
#include "records/CertificateFile.h"
#include "records/StudentImport.h"

#include <QDialog>

#include <memory>

class Document;

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

// "Import uczniów z pliku": the preview of a CSV list of students. Encoding and separator
// as detected, changeable; every column's student field as guessed from its heading,
// changeable; the rows that cannot be imported as they stand marked with the reason, and per
// kind of reason the choice to skip them or import them anyway. "Importuj" writes the chosen
// students into the working copy in one step.
class StudentImportDialog : public QDialog {
    Q_OBJECT
public:
    // The import of the file at path, whose bytes are in import already, into target.
    StudentImportDialog(StudentImport& import, const QString& path, CertificateFile target, QWidget* parent = nullptr);
    ~StudentImportDialog() override;

    int added() const { return m_added; }
    int skipped() const { return m_skipped; }

    QComboBox* encodingCombo() const { return m_encoding; }
    QComboBox* separatorCombo() const { return m_separator; }
    QCheckBox* headerCheck() const { return m_header; }
    QTableWidget* table() const { return m_table; }
    QComboBox* columnCombo(int column) const;
    QComboBox* choiceCombo(ImportProblem problem) const;
    QLabel* summaryLabel() const { return m_summary; }
    QPushButton* importButton() const { return m_importButton; }
    QCheckBox* applyTemplateCheck() const { return m_applyTemplate; }

private:
    void ImportujButtonClick();
    void fillTable();
    void refreshRows(); // marks, notes and counts after a change of choice or mapping
    void refreshChoices();
    // A cell typed over in the preview: the row is read again with it.
    void cellCorrected(QTableWidgetItem* item);
    // After a change of encoding or separator: a file now too wide is told and refused.
    bool refusedAsTooWide();

    StudentImport& m_import;
    CertificateFile m_target;
    QComboBox* m_encoding = nullptr;
    QComboBox* m_separator = nullptr;
    QCheckBox* m_header = nullptr;
    QLabel* m_detected = nullptr;
    QTableWidget* m_table = nullptr;
    QList<QComboBox*> m_columnCombos;
    QList<QComboBox*> m_choices; // one per kind of problem, in kImportProblems order
    QList<QLabel*> m_choiceLabels;
    QLabel* m_summary = nullptr;
    QPushButton* m_importButton = nullptr;
    QCheckBox* m_applyTemplate = nullptr;
    std::unique_ptr<Document> m_schoolTemplate;
    int m_added = 0;
    int m_skipped = 0;
};

// The command "Importuj uczniów z pliku...": asks for the file, shows the preview and imports.
// True when students were written (added and skipped then tell how many).
bool importStudentsFromFile(QWidget* parent, const CertificateFile& target, int& added, int& skipped);
