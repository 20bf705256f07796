#pragma once
#include "printing/MarginPresets.h"
#include "printing/PrinterCalibration.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Kalibracja drukarki": prints a page with four crosses, takes the user's ruler
// measurements of where they landed (mm from the left and top edges of the paper), shows
// the printer's offset and stretch across and down with what is left over at each cross,
// and keeps them as a new preset or in the chosen one. Page 2 (the back of a duplex
// sheet) on request. Bad measurements are refused and change nothing.
class PrinterCalibrationDialog : public QDialog {
    Q_OBJECT
public:
    struct Setup {
        QString printerName;                  // the default name of a new preset
        QString presetName;                   // the preset chosen in the print dialog
        PresetValues values;                  // its values as the print dialog shows them
        std::array<QPointF, 4> crosses{};     // where the printer is sent to draw them (mm)
        std::function<bool(bool withBack)> printPage; // prints the calibration page
    };
    explicit PrinterCalibrationDialog(Setup setup, QWidget* parent = nullptr);

    QLineEdit* measurement(int page, int cross, bool across) const;
    QCheckBox* secondPage() const { return m_secondPage; }
    QLabel* result() const { return m_result; }
    // The correction computed last (empty until "Oblicz" succeeds).
    const PrinterCorrection& correction() const { return m_correction; }
    // The preset saved last, or empty.
    const QString& savedPreset() const { return m_saved; }

private:
    void printClicked();
    void computeClicked();
    void saveAsNewClicked();
    void saveChosenClicked();
    void measurementsEdited();
    // The measurements of a page as numbers, or a message naming the first one that is not.
    std::optional<std::array<QPointF, 4>> measured(int page, QString* why) const;

    Setup m_setup;
    QCheckBox* m_secondPage = nullptr;
    std::array<std::array<QLineEdit*, 8>, 2> m_edits{}; // per page: x1 y1 x2 y2 ...
    std::array<std::array<QLabel*, 4>, 2> m_residuals{};
    QLabel* m_result = nullptr;
    QPushButton* m_saveNew = nullptr;
    QPushButton* m_saveChosen = nullptr;
    PrinterCorrection m_correction;
    QString m_saved;
};
