#pragma once
#include <QDialog>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>

#include <array>
#include <functional>
#include <future>
#include <memory>
#include <vector>

class CurrentRecord;
class Document;
class StudentList;
class QCheckBox;
class QComboBox;
class QCompleter;
class QLabel;
class QPushButton;
class QScrollArea;
class QStatusBar;
class QTabWidget;

// The editor of one document of the current student, over the blank of its form: the
// certificate `TFKoniec` and the ten grade-sheet pages `TFArkuszStr1` … `TFArkuszStr6b`
// are this one class, set up from a table by document-table entry. The fields show and
// change the document in the current record directly; there is no second copy. Each field
// sits where its value prints, after the document's formatting file, read at every showing.
class EditorWindow : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Certificate, TitlePage, GradePage, PracticePage };

    EditorWindow(int entry, CurrentRecord& record, StudentList& list, QWidget* parent = nullptr);
    ~EditorWindow() override;

    int entry() const { return m_entry; }
    Kind kind() const { return m_kind; }
    Document& document() const;

    // The field of that control name, or nullptr.
    QWidget* field(QByteArrayView name) const;
    QPushButton* button(const char* objectName) const;
    QStatusBar* statusBar() const { return m_statusBar; }
    QTabWidget* pages() const { return m_tabs; }
    QScrollArea* pageArea(int page) const { return m_areas.value(page - 1); }
    QComboBox* columnSelector() const { return m_column; }
    QCheckBox* namesCheckBox() const { return m_names; }

    // Opens the formatting dialog for this editor's document type; without one the font
    // button stays disabled.
    void setFontSettingsOpener(std::function<void(int type)> opener);

    // Shows the document's current values in the fields.
    void showValues();
    // "Wyczyść arkusz": empties the grade page.
    void vFunWyczyscDane();

    // True while the field is framed in red: its text would be cut on paper (its tooltip
    // and accessible description say by how much).
    bool isMarkedCut(QByteArrayView name) const;

    // Field boxes on the screen page, in pixels of the blank picture (page 1 or 2).
    QRect fieldRect(QByteArrayView name) const;

    // "Anuluj", Escape and the close box: with changes since the showing, asks
    // "Odrzucić wprowadzone zmiany?" first and stays open on "Nie".
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The operations of the buttons.
    void DaneSzkolyClick();
    void WczytajDaneZSwiadectwaButtonClick();
    void CzcionkaClick();
    void OKButtonClick();
    void AnulujButtonClick();

    struct Field;
    void buildPages();
    void buildFields();
    void buildButtons();
    // The blanks' sizes, read from their files' headers, give the pages their size.
    void receivePictureSizes();
    // The decoded blank onto its page when the page is first shown; one that cannot be read
    // is said in the status bar and the log, and stands as white paper of its size.
    void receivePicture(int page);
    void placeFields();
    void setTabOrderByPage();
    void storeField(const Field& f);
    // Frames in red, with a tooltip and the accessible description saying so, every field
    // whose text the page would not hold; clears the mark of the others.
    void markCutTexts();
    void FormMouseWheel(int delta);

    int m_entry;
    Kind m_kind;
    CurrentRecord& m_record;
    StudentList& m_list;
    std::function<void(int)> m_fontOpener;
    QList<Field*> m_fields;
    QHash<QByteArray, Field*> m_byName;
    QList<QWidget*> m_pageWidgets;
    QList<QScrollArea*> m_areas;
    QList<QSize> m_pictureSizes;
    struct DecodedBlank {
        QString path;
        QImage picture;
        QString error; // the reader's, when the picture is null
    };
    // Filled by the decoding thread: first the sizes, then each page's picture, the page the
    // window opens on first; the thread itself ends with the window.
    std::future<QList<QSize>> m_sizesDecoded;
    std::vector<std::future<DecodedBlank>> m_picturesDecoded;
    QList<bool> m_pictureReceived;
    // Whether the thread goes on to the other pages once the opening page is decoded: they
    // would take the processor from the window's first showing, which does not need them.
    std::promise<bool> m_otherPagesWanted;
    bool m_otherPagesTold = false;
    void tellWhetherOtherPagesAreWanted(bool wanted);
    std::future<void> m_decoding;
    QTabWidget* m_tabs = nullptr;
    QComboBox* m_column = nullptr;
    QCheckBox* m_names = nullptr;
    QPushButton* m_font = nullptr;
    QList<QPushButton*> m_buttons;
    QStatusBar* m_statusBar = nullptr;
    QCompleter* m_completerStandIn = nullptr; // what grade fields hold until they are first used
    std::array<double, 2> m_mmPerUnit{200.0 / 885, 200.0 / 885}; // paper mm of a page unit, pages 1 and 2
    QString m_layoutStamp; // the layout file as last laid out
    bool m_filling = false;
    std::unique_ptr<Document> m_atShowing; // the document as the editor opened with it
    // What the red frames were last worked out from: the document, the options, the
    // millimetres and the formatting file's stamp. With all of them the same, the page
    // would measure the same, so a showing of an unchanged student draws nothing again.
    struct FitInputs;
    std::unique_ptr<FitInputs> m_fitInputs;
    // The check for the first showing, begun on a thread of its own as the window is made.
    struct FitAhead;
    std::unique_ptr<FitAhead> m_fitAhead;
    FitInputs fitInputsNow() const;
    void checkFitAhead();
    bool m_fontsOpen = false;              // hidden for the font settings, not closed
};
