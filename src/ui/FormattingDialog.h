#pragma once
#include "formatting/FormattingRecord.h"
#include "rendering/RenderOptions.h"

#include <QByteArray>
#include <QDialog>

class CurrentRecord;
class DocumentContent;
class PreviewSink;
class StudentList;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The formatting dialog: pick a document type and one of its printed objects, change the
// object's box, font, size, alignment and style, and store it in the type's formatting
// file. The preview it is given shows the type with the object outlined in red and
// follows every stored change. It is handed the parts it works on (the current record,
// whose documents the preview draws and which the sample texts fill, the student list it
// reloads, the preview) and tells its opener by a signal when it changes "Druk bez
// kropek". Made once; every opener sets its state before showing it.
class TFKalibracja : public QDialog {
    Q_OBJECT
public:
    TFKalibracja(CurrentRecord& record, StudentList& students, PreviewSink& preview, QWidget* parent = nullptr);

    // The openers, each given the options the preview is drawn under (the toolbar's).
    // From the main menu: basic (variables only) or advanced (every object), the
    // documents filled with sample texts first; afterwards the student list is reloaded
    // and the student's own data read back. From an editor: the fonts of the editor's
    // document type only, coordinates hidden, the preview drawn from content (the
    // editor's document; null: the current record's), the editor hidden meanwhile.
    void openBasic(const RenderOptions& options) { openFromMainMenu(false, options); }
    void openAdvanced(const RenderOptions& options) { openFromMainMenu(true, options); }
    void openFromEditor(QWidget* editor, int typeIndex, const RenderOptions& options,
                            const DocumentContent* content = nullptr);

    // The state an opener sets before the dialog is shown.
    bool AdvancedMode = false;
    bool HideCoordinates = false;
    bool FillSamples = true;
    int StartType = 0;

    int selectedType() const;
    QString selectedObject() const;
    // What the preview is drawn under: FormattingMode is on while the dialog shows.
    const RenderOptions& renderOptions() const { return m_options; }

    void done(int result) override;
    void reject() override;

signals:
    // The type chosen sets "Druk bez kropek" as a click on the option would.
    void printNoDotsChosen(bool checked);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Handlers, named as the program names them.
    void FormShow();
    void TypSwiadectwaComboBoxChange();
    void VariableComboBoxChange();
    bool SaveButtonClick();
    void CloseButtonClick();
    bool LeftSpeedButtonClick();
    bool RightSpeedButtonClick();
    bool UpSpeedButtonClick();
    bool DownSpeedButtonClick();
    bool UpFontSizeSpeedButtonClick();
    bool DownFontSizeSpeedButtnClick();
    void PrzywrocUstawieniaButtonClick();
    void vFunZastosujGrupowo(int group);
    void vFunWczytajZmienneKalibracji();
    void vFunOdswiezPodgladKalibracji(int typeIndex);

    void openFromMainMenu(bool advanced, const RenderOptions& options);
    void beginFormatting(const RenderOptions& options);
    void endFormatting();
    void build();
    // Sets the group buttons and "Druk bez kropek" by the selected type.
    void setButtonsForType(int typeIndex);
    // The box's whole number, or a message naming the box and its text (false).
    bool readInteger(QLineEdit* box, const QString& boxName, qint32& value);
    bool moveBox(QLineEdit* a, const QString& nameA, QLineEdit* b, const QString& nameB, int delta);
    bool changeFontSize(int delta);
    // Tells which font stands in for a font name that is not installed.
    void updateFontNote();

    CurrentRecord& m_record;
    StudentList& m_students;
    PreviewSink& m_preview;
    RenderOptions m_options;
    // The formatting record last shown, which "Zastosuj" fills and writes.
    TRekordKalibracji RekordKalibracji;
    const DocumentContent* m_editorContent = nullptr;
    int m_editorType = -1;

    QLabel* m_typeLabel = nullptr;
    QComboBox* m_types = nullptr;
    QComboBox* m_variable = nullptr;
    QGroupBox* m_coordinates = nullptr;
    QLineEdit* m_x1 = nullptr;
    QLineEdit* m_y1 = nullptr;
    QLineEdit* m_x2 = nullptr;
    QLineEdit* m_y2 = nullptr;
    QLineEdit* m_fontSize = nullptr;
    QComboBox* m_fontName = nullptr;
    QLabel* m_fontNote = nullptr;
    QComboBox* m_adjustment = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_italic = nullptr;
    QCheckBox* m_underline = nullptr;
    QCheckBox* m_strikeOut = nullptr;
    QPushButton* m_group[4] = {};
};
