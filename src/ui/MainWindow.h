#pragma once
#include "records/CurrentRecord.h"
#include "records/FileCommands.h"
#include "records/FileState.h"
#include "records/StudentList.h"
#include "printing/ClassPrint.h"
#include "register/PrintRecording.h"
#include "rendering/RenderOptions.h"

#include <QMainWindow>
#include <QPointer>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QScrollArea;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class LogWindow;
class PreviewPane;
class RegisterWindow;
class TFDaneUcznia;
class EditorWindow;
class TFDaneSzkoly;
class TFDrukuj;
class TFKalibracja;
class TFOProgramie;
class TFAktualizacja;
class UpdateCheckUi;

// The main window: toolbar, status bar with the current file, the document tree and the
// two-page preview. Every command starts here; the window owns the program-wide state.
// Shown in the status bar while the selected student's record is damaged.
inline const QString kUszkodzonyRekord =
    QStringLiteral("Zapis danych tego ucznia jest uszkodzony: wczytano go tylko do miejsca uszkodzenia.");

class MainWindow : public QMainWindow, public FileCommandHost {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The toolbar's two options, as every composition of this window is drawn under them.
    const RenderOptions& renderOptions() const { return m_options; }
    FileState& fileState() { return m_file; }
    bool mustClose() const { return m_window.MustClose; }
    // Closing then skips both questions (a failed start, an installer about to run).
    void setMustClose(bool value) { m_window.MustClose = value; }
    StudentList& students() { return m_students; }
    CurrentRecord& currentRecord() { return m_record; }

    // The main initialisation, run once before the window is shown.
    void vFunInicjalizujProgram();
    void vFunUstawTytulOkna();
    // Opens the file named on the command line (the whole tail, joined with blanks).
    void openCommandLineFile(const QString& tail);

    // Status bar text = path of the current file.
    void setCurrentFile(const QString& path);

    // The tree's pop-up entries follow the selection.
    void vFunUstawMenuPodreczne();
    QString strFunWybranyUczen() const;
    QString strFunWybraneSwiadectwo() const;

    QTreeWidget* tree() const { return m_tree; }
    // The two-page preview the documents are drawn into.
    PreviewPane* preview() const { return m_preview; }
    QTabWidget* pageControl() const;
    QScrollArea* scrollBox(int page) const;
    QLabel* image(int page) const;
    QLabel* damagedRecordLabel() const { return m_damagedRecord; }
    QCheckBox* wykreskujPusteCheckBox() const { return m_wykreskujPuste; }
    QCheckBox* printNoDotsCheckBox() const { return m_printNoDots; }
    QMenu* treePopupMenu() const { return m_treePopup; }
    // The windows are made when first asked for, not with the main window: start-up does
    // not wait for windows the user may never open this time.
    TFDaneUcznia* studentDialog();
    // The editor of a document-table entry and the school template dialog.
    EditorWindow* editor(int entry);
    TFDaneSzkoly* schoolTemplateDialog();
    TFDrukuj* printDialog();
    // "Rejestr wydruków", made when first opened.
    RegisterWindow* registerWindow() const { return m_registerWindow; }
    // The formatting dialog; an editor's "Ustawienia czcionki" opens it for its own type.
    TFKalibracja* formattingDialog();
    TFOProgramie* aboutDialog();
    LogWindow* logWindow();
    TFAktualizacja* updateWindow();

    // What the file commands ask of the window.
    void currentFileChanged() override;
    void drawEmptyCertificate() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    // The handlers of the menus, the toolbar, the tree and the two options.
    void NowyPlikToolButtonClick();
    void OtworzPlikToolButtonClick();
    void Zapisz1Click();
    void Zapiszjako1Click();
    void Szablondanychszkoy1Click();
    void Koniec1Click();
    void DodajUczniaToolButtonClick();
    void EdytujDaneUczniaToolButtonClick();
    void UsunUczniaToolButtonClick();
    void ImportujUczniowZPliku1Click();
    void ZastosujSzablonDlaCalejKlasyClick();
    void EdytujSwiadectwoToolButtonClick();
    void DrukujToolButtonClick();
    void DrukujDlaCalejKlasyClick();
    void RejestrWydrukowClick();
    void Formatowaniewiadectwapodstawowe1Click();
    void Ustawieniaczcionki1Click();
    void Oprogramie1Click();
    void Sprawdczyjestnowawersja1Click();
    void Instrukcjaobsugi1Click();
    void KontaktButtonClick();
    void Logiprogramu1Click();
    void WykreskujPusteCheckBoxClick();
    void PrintNoDotsCheckBoxClick();
    void TreeViewClick();

private:
    void buildMenus();
    // "Ostatnio otwierane": the files the settings file lists, then the start option.
    void fillRecentMenu();
    // A file that is gone is taken off the list with a message; any other is opened.
    void openRecentFile(const QString& path);
    // The current file goes first on the list of recent files.
    void rememberCurrentFile();
    // The tree's width, kept in the settings file when the user has changed it.
    void keepTreeWidth();
    // The formatting dialog, after which the tree and the preview are as they were (the
    // selected document drawn again with the boxes as they now stand).
    void formatKeepingTheView(bool advanced);
    void buildToolBar();
    void buildCentralArea();
    QAction* addCommand(QMenu* menu, const QString& text, const char* objectName, void (MainWindow::*slot)());
    void addToolButton(const QString& objectName, const QString& hint, const QString& iconName,
                       void (MainWindow::*slot)());
    // Sets a box without the user clicking it, running its handler as a click would.
    void setOption(QCheckBox* box, bool checked, void (MainWindow::*handler)());
    void FormMouseWheel(int delta);
    // Rebuilds the tree from the student list: every student collapsed, nothing selected.
    void rebuildTree();
    TreeSelection selection() const;
    // Sends one document of the students, in their order, through the print dialog as one
    // job; reprintOf names the spoiled register line it replaces (0: a first print).
    void printStudents(const QList<ClassStudent>& students, int entry, int reprintOf);
    // What the register is told of a print from this window.
    PrintedJob printedJob(int entry, int reprintOf) const;
    // Prints a spoiled register line's document again; false when its student is not in
    // the open file (the user was told).
    bool reprint(const RegisterLine& line);
    // Runs the renderer of the document with this tree title for the preview.
    void previewDocument(const QString& treeTitle);
    // The formatting dialog chose "Druk bez kropek": the box follows and the setting is
    // stored; the dialog draws its own preview meanwhile.
    void followPrintNoDots(bool checked);

    // What only this window needs: whether to close without prompts, and the selection
    // that the edit-document command remembers while an editor is open.
    struct WindowState {
        bool MustClose = false;
        bool Recovered = false; // the working copy of a crashed run was brought back at start
        bool StartUpCheckDue = false; // the silent version check waits for the first drawing
        QString SelectedStudent;
        QString SelectedDocument;
    };
    RenderOptions m_options;
    FileState m_file;
    WindowState m_window;
    StudentList m_students;
    CurrentRecord m_record;
    FileCommands m_fileCommands;
    QToolBar* m_toolBar = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_damagedRecord = nullptr;
    QTreeWidget* m_tree = nullptr;
    QSplitter* m_splitter = nullptr;
    bool m_treeWidthMoved = false;
    QMenu* m_treePopup = nullptr;
    QMenu* m_recentMenu = nullptr;
    QAction* m_openLastAtStart = nullptr;
    QAction* m_popupAdd = nullptr;
    QAction* m_popupEditStudent = nullptr;
    QAction* m_popupDeleteStudent = nullptr;
    QAction* m_popupEditDocument = nullptr;
    QAction* m_popupPrint = nullptr;
    QAction* m_popupPrintClass = nullptr;
    PreviewPane* m_preview = nullptr;
    QCheckBox* m_wykreskujPuste = nullptr;
    QCheckBox* m_printNoDots = nullptr;
    TFDaneUcznia* m_studentDialog = nullptr;
    LogWindow* m_logWindow = nullptr;
    TFDrukuj* m_printDialog = nullptr;
    RegisterWindow* m_registerWindow = nullptr;
    EditorWindow* m_editors[DocumentTable::Count] = {};
    TFDaneSzkoly* m_schoolTemplate = nullptr;
    TFKalibracja* m_formattingDialog = nullptr;
    TFOProgramie* m_aboutDialog = nullptr;
    TFAktualizacja* m_updateWindow = nullptr;
    UpdateCheckUi* m_updateCheck = nullptr;
};
