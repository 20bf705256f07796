#pragma once
#include "printing/PrintJob.h"
#include "register/PrintRecording.h"

#include <QDialog>
#include <QPrinter>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The print dialog "Drukowanie": printer, duplex, the margin presets and their step
// buttons, and "Drukuj", which sends the job it was handed (one document, or a class)
// through the print pipeline. Made once; the printer chosen and its settings stay for
// the rest of the run.
class TFDrukuj : public QDialog {
    Q_OBJECT
public:
    explicit TFDrukuj(QWidget* parent = nullptr);
    ~TFDrukuj() override;

    // The entry that writes a PDF file instead of printing; always the last of the list.
    static QString pdfEntry();

    // What "Drukuj" sends, handed over by the print command before the dialog is shown:
    // the documents (whose form and options also draw the calibration page), what is told
    // as the print goes on (may be empty), and what is told when it has ended, before the
    // dialog closes (may be empty).
    struct Job {
        std::shared_ptr<PrintDocuments> documents;
        PrintProgress progress;
        std::function<void(const PrintOutcome&)> finished;
        // What the register is told of the print: the documents' owners in print order
        // (none: nothing is recorded), and the file, document and reprint they belong to;
        // the target, preset and first blank number come from the dialog.
        QList<PrintedStudent> students;
        PrintedJob printed;
    };
    void setJob(Job job);

    QComboBox* printers() const { return m_printers; }
    QComboBox* presets() const { return m_presets; }
    QCheckBox* duplex() const { return m_duplex; }
    // "Drukuj tylko wpisy": kept for the rest of the run, as the printer is.
    QCheckBox* entriesOnly() const { return m_entriesOnly; }
    QLineEdit* firstBlank() const { return m_firstBlank; }
    QLineEdit* edit(int index) const { return m_edits[index]; } // file order: L1 R1 T1 B1 L2 R2 T2 B2
    QToolButton* speedButton(int n) const { return m_steps[n - 1]; }
    PresetValues values() const;
    void setValues(const PresetValues& values);
    QPrinter& printer() { return m_printer; }
    // The printer correction of the chosen preset (none for most).
    const PrinterCorrection& correction() const { return m_correction; }
    // True when the last "Drukuj" handed every page over.
    bool printed() const { return m_printed; }

signals:
    // The register could not be written (the print went on); said once per print.
    void registerNotWritten(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void FormShow();
    void DrukarkiComboBoxChange();
    void vFunUstawDrukarke();
    void MarginesyComboBoxChange();
    bool bFunWczytajListeUstawienMarginesow();
    void ZapiszButtonClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void ResetButtonClick();
    void PomocButtonClick();
    void DrukujButtonClick();
    void AnulujButtonClick();
    void WydrukProbnyButtonClick();
    void KalibracjaDrukarkiButtonClick();
    void SpeedButtonClick(int n);

private:
    bool pdfChosen() const;
    // Sends the documents to the chosen printer or into a PDF file. cancelled: the file
    // name was not given (nothing was tried).
    PrintOutcome send(PrintDocuments& documents, const PrintProgress& progress, bool* cancelled);
    // Before anything is sent: the texts the pages would not hold, listed in "Sprawdzenie
    // przed drukiem"; false when the print must not go on. Leaves out the documents the
    // user chose to leave out.
    bool checkFit();
    // The blank number typed for the job's documents, checked; false when it was refused
    // (the user was told).
    bool firstBlankNumber(std::optional<BlankNumber>& number) const;

    // Shows the chosen preset's printer correction.
    void showCorrection();

    Job m_job;
    QPrinter m_printer;
    PrinterCorrection m_correction; // of the chosen preset
    QLabel* m_correctionLabel = nullptr;
    bool m_printed = false;
    QString m_sentTo; // the printer or the PDF file of the last send
    QLineEdit* m_firstBlank = nullptr;
    QComboBox* m_printers = nullptr;
    QCheckBox* m_duplex = nullptr;
    QCheckBox* m_entriesOnly = nullptr;
    QComboBox* m_presets = nullptr;
    std::array<QLineEdit*, 8> m_edits{};
    std::array<QToolButton*, 16> m_steps{};
};
