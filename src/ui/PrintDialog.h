#pragma once
#include "printing/MarginPresets.h"

#include <QDialog>
#include <QPrinter>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPicture;
class QPushButton;
class QToolButton;
struct RenderState;
class UrzadzenieWydruku;

// The print dialog "Drukowanie": printer, duplex, the margin presets and their step
// buttons, and "Drukuj", which prints the page pictures of the last composition for paper.
// Made once; the printer chosen and its settings stay for the rest of the run.
class TFDrukuj : public QDialog {
    Q_OBJECT
public:
    explicit TFDrukuj(RenderState& state, QWidget* parent = nullptr);
    ~TFDrukuj() override;

    // The entry that writes a PDF file instead of printing; always the last of the list.
    static QString plikPdf();

    // Set by the print command before the dialog is shown: the editor form of the document
    // (for the calibration page) and its number of pages (2 for the certificate).
    void setDocument(const QString& form, int pageCount);
    int PageCount = 1;

    QComboBox* drukarki() const { return m_drukarki; }
    QComboBox* marginesy() const { return m_marginesy; }
    QCheckBox* duplex() const { return m_duplex; }
    QLineEdit* edit(int index) const { return m_edits[index]; } // file order: L1 R1 T1 B1 L2 R2 T2 B2
    QToolButton* speedButton(int n) const { return m_steps[n - 1]; }
    WartosciMarginesow values() const;
    void setValues(const WartosciMarginesow& values);
    QPrinter& printer() { return m_printer; }
    // True when the last "Drukuj" handed every page over.
    bool printed() const { return m_printed; }

    // A job that prints something else than the page pictures (a whole class): given the
    // device, the preset's values and the duplex box; true when everything was handed over.
    using ZadanieWydruku = std::function<bool(UrzadzenieWydruku&, const std::array<int, 8>&, bool)>;
    void setClassJob(ZadanieWydruku job) { m_classJob = std::move(job); }

    // The pictures the print job prints (by default the render state's page pictures).
    void setPictures(const QPicture* page1, const QPicture* page2);

signals:
    // A short note for the main window's status bar.
    void statusMessage(const QString& text);

public slots:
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
    void SpeedButtonClick(int n);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool pdfChosen() const;
    // Prints the pictures through the chosen printer or into a PDF file; false when
    // nothing was handed over (the file name was not given, a refusal, a failure).
    bool printPictures(const QPicture& page1, const QPicture& page2, bool* cancelled);

    RenderState& m_state;
    QString m_form;
    const QPicture* m_page1 = nullptr;
    const QPicture* m_page2 = nullptr;
    QPrinter m_printer;
    bool m_printed = false;
    ZadanieWydruku m_classJob;
    QComboBox* m_drukarki = nullptr;
    QCheckBox* m_duplex = nullptr;
    QComboBox* m_marginesy = nullptr;
    std::array<QLineEdit*, 8> m_edits{};
    std::array<QToolButton*, 16> m_steps{};
};
