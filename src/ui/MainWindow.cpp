/*
 * Builds the program's main window and carries out its commands: a menu and toolbar, a tree of
 * students with their documents, and a two-page preview. A click or key move in the tree ends in
 * TreeViewClick(), which reads the student into m_record; previewDocument() then draws that record
 * under m_options. The dialogs are made at first use, and most share m_record and m_students with
 * the window, so commands that change students reload the list, and its reloaded signal rebuilds
 * the tree. vFunInicjalizujProgram() has to run before openCommandLineFile(), which depends on the
 * recovery result it stores.
 */
#include "ui/MainWindow.h"

#include "platform/FileOps.h"
#include "platform/Messages.h"
#include "platform/ReplaceFile.h"
#include "records/StudentCommands.h"
#include "records/ClassTemplate.h"
#include "editors/SchoolTemplate.h"
#include "ui/StudentDialog.h"
#include "ui/FormattingDialog.h"
#include "rendering/PageRenderer.h"
#include "rendering/PageSurface.h"
#include "program/DataFolder.h"
#include "program/EventLog.h"
#include "program/Provisioning.h"
#include "ui/LogWindow.h"
#include "ui/AboutDialog.h"
#include "ui/UpdateCheckUi.h"
#include "ui/UpdateDialog.h"
#include "program/Desktop.h"
#include "program/Settings.h"
#include "program/Version.h"
#include "program/WorkingCopyInfo.h"
#include "ui/ToolbarIcons.h"
#include "ui/EditorWindow.h"
#include "ui/SchoolTemplateDialog.h"
#include "ui/ImportDialog.h"
#include "ui/PrintDialog.h"
#include "ui/RegisterWindow.h"
#include "ui/PreviewPane.h"
#include "ui/ClassPrintDialog.h"
#include "printing/ClassPrint.h"
#include "platform/LineFile.h"
#include "platform/TextCodec.h"
#include "printing/PrintJob.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
// The tree's width until the user drags the line beside it.
constexpr int kTreeWidth = 217;

// The document tree, which also follows the keyboard: moving to an entry with the arrow keys
// (or Home, End, Page Up/Down) shows it as a click does.
class DocumentTree : public QTreeWidget {
public:
    // The callback takes the place of a signal: without Q_OBJECT this class cannot declare one of
    // its own.
    DocumentTree(std::function<void()> moved, QWidget* parent) : QTreeWidget(parent), m_moved(std::move(moved)) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Remembered before the base class handles the key, so that a key which leaves the current
        // entry where it is, such as Up on the first one, does not read the record again. The
        // selected test matches selection(), which takes an unselected current item as no choice.
        QTreeWidgetItem* before = currentItem();
        QTreeWidget::keyPressEvent(event);
        if (currentItem() != before && currentItem() && currentItem()->isSelected())
            m_moved();
    }

private:
    std::function<void()> m_moved;
};
} // namespace

// The widgets are built before anything is connected: rebuildTree() and the event filter use
// m_tree and m_preview without a null check. The application-wide filter comes last for the same
// reason, as a wheel event may reach it from then on.
MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), m_students(CertificateFile::workingCopy()), m_fileCommands(m_file, m_students, m_record, this)
{
    setObjectName("TFGlowna");
    setWindowIcon(toolbarIcon("program"));
    resize(1024, 768);
    buildMenus();
    buildToolBar();
    buildCentralArea();
    // The update window is made when the check finds a new version.
    m_updateCheck = new UpdateCheckUi(
        this, [this] { return updateWindow(); }, [this] { return bool(m_file.UnsavedChanges); },
        [this] { return m_window.MustClose; });
    connect(&m_students, &StudentList::reloaded, this, &MainWindow::rebuildTree);
    // The callback gets no value: vFunUstawTytulOkna() reads the flag and the file name from
    // m_file itself, so the title's star follows each change of the flag, whichever command made
    // it.
    m_file.UnsavedChanges.onChange([this] { vFunUstawTytulOkna(); });

    // The preview scrolls with the wheel wherever the pointer is over the window.
    qApp->installEventFilter(this);
}

MainWindow::~MainWindow()
{
    // Taken off before the members and child widgets are destroyed, because the filter sees the
    // events of the whole application and asks m_preview about each wheel event.
    qApp->removeEventFilter(this);
}

// Used for the menu bar and for the tree's popup alike. The action belongs to the menu; it is
// returned so that the caller can give it a shortcut or keep it for enabling later. The checked
// flag that triggered() carries is dropped, since the slots take no argument.
QAction* MainWindow::addCommand(QMenu* menu, const QString& text, const char* objectName,
                                void (MainWindow::*slot)())
{
    QAction* a = menu->addAction(text);
    a->setObjectName(objectName);
    connect(a, &QAction::triggered, this, slot);
    return a;
}

void MainWindow::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");

    QMenu* plik = bar->addMenu("Plik");
    plik->setObjectName("Plik1");
    addCommand(plik, "Nowy plik", "Nowyplik1", &MainWindow::NowyPlikToolButtonClick)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    addCommand(plik, "Otwórz plik", "Otwrzplik1", &MainWindow::OtworzPlikToolButtonClick)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    m_recentMenu = plik->addMenu("Ostatnio otwierane");
    m_recentMenu->setObjectName("OstatnioOtwierane1");
    // Owned by the window and not by the submenu: fillRecentMenu() clears that menu, and
    // QMenu::clear() deletes the actions the menu itself owns. This one survives and is added
    // again at the end of each filling.
    m_openLastAtStart = new QAction("Otwieraj ostatni plik przy starcie", this);
    m_openLastAtStart->setObjectName("OtwierajOstatniPlik1");
    m_openLastAtStart->setCheckable(true);
    // triggered() comes from the user's choice and not from setChecked(), so the ticking done in
    // fillRecentMenu() does not write the setting back.
    connect(m_openLastAtStart, &QAction::triggered, this,
            [](bool checked) { saveOpenLastFileAtStartSetting(checked); });
    // Read afresh each time it opens: the settings file is the only store.
    connect(m_recentMenu, &QMenu::aboutToShow, this, &MainWindow::fillRecentMenu);
    plik->addSeparator();
    addCommand(plik, "Zapisz", "Zapisz1", &MainWindow::Zapisz1Click)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    addCommand(plik, "Zapisz jako", "Zapiszjako1", &MainWindow::Zapiszjako1Click)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    plik->addSeparator();
    addCommand(plik, "Szablon danych szkoły", "Szablondanychszkoy1", &MainWindow::Szablondanychszkoy1Click);
    plik->addSeparator();
    // Alt+F4 is also what the desktop sends to close a window; both ask the same questions.
    addCommand(plik, "Koniec", "Koniec1", &MainWindow::Koniec1Click)
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::ALT | Qt::Key_F4)});

    QMenu* uczniowie = bar->addMenu("Uczniowie");
    uczniowie->setObjectName("Uczniowie1");
    addCommand(uczniowie, "Dodaj nowego ucznia", "Dodajnowegoucznia1", &MainWindow::DodajUczniaToolButtonClick)
        ->setShortcut(QKeySequence(Qt::Key_Insert));
    addCommand(uczniowie, "Edytuj dane wybranego ucznia", "Edytujdanewybranegoucznia1",
               &MainWindow::EdytujDaneUczniaToolButtonClick);
    addCommand(uczniowie, "Usuń wybranego ucznia", "Usuwybranegoucznia1", &MainWindow::UsunUczniaToolButtonClick);
    uczniowie->addSeparator();
    addCommand(uczniowie, "Importuj uczniów z pliku...", "Importujuczniowzpliku1", &MainWindow::ImportujUczniowZPliku1Click);
    addCommand(uczniowie, "Zastosuj szablon dla całej klasy...", "ZastosujSzablonDlaCalejKlasy1",
               &MainWindow::ZastosujSzablonDlaCalejKlasyClick);

    QMenu* swiadectwa = bar->addMenu("Świadectwa");
    swiadectwa->setObjectName("wiadectwa1");
    addCommand(swiadectwa, "Edytuj wybrane świadectwo / dokument", "Edytujwybranewiadectwo1",
               &MainWindow::EdytujSwiadectwoToolButtonClick)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    addCommand(swiadectwa, "Drukuj wybrane świadectwo", "Drukujwybranewiadectwo1", &MainWindow::DrukujToolButtonClick)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    addCommand(swiadectwa, "Drukuj dla całej klasy...", "DrukujDlaCalejKlasy1", &MainWindow::DrukujDlaCalejKlasyClick);
    swiadectwa->addSeparator();
    addCommand(swiadectwa, "Rejestr wydruków", "RejestrWydrukow1", &MainWindow::RejestrWydrukowClick);

    QMenu* ustawienia = bar->addMenu("Ustawienia");
    ustawienia->setObjectName("Ustawienia1");
    addCommand(ustawienia, "Formatowanie podstawowe ( tylko zmienne )", "Formatowaniewiadectwapodstawowe1",
               &MainWindow::Formatowaniewiadectwapodstawowe1Click);
    addCommand(ustawienia, "Formatowanie zaawansowane ( wszystkie obiekty )", "Ustawieniaczcionki1",
               &MainWindow::Ustawieniaczcionki1Click);

    QMenu* pomoc = bar->addMenu("Pomoc");
    pomoc->setObjectName("Pomoc1");
    addCommand(pomoc, "O programie", "Oprogramie1", &MainWindow::Oprogramie1Click);
    addCommand(pomoc, "Sprawdź czy jest nowa wersja", "Sprawdczyjestnowawersja1",
               &MainWindow::Sprawdczyjestnowawersja1Click);
    pomoc->addSeparator();
    addCommand(pomoc, "Instrukcja obsługi", "Instrukcjaobsugi1", &MainWindow::Instrukcjaobsugi1Click)
        ->setShortcut(QKeySequence(Qt::Key_F1));
    pomoc->addSeparator();
    addCommand(pomoc, "Wyślij wiadomość", "Wylijwiadomo1", &MainWindow::KontaktButtonClick);
    pomoc->addSeparator();
    addCommand(pomoc, "Logi programu", "Logiprogramu1", &MainWindow::Logiprogramu1Click);
}

// Rebuilds the submenu from the settings, one numbered entry for each path, then a separator and
// the start-up option. It runs when the menu is about to show and again after the list was changed
// here, so the entries do not lag behind the stored list.
void MainWindow::fillRecentMenu()
{
    m_recentMenu->clear();
    const QStringList paths = recentFilesSetting();
    for (int i = 0; i < paths.size(); ++i) {
        const QString& path = paths[i];
        const QFileInfo info(path);
        // "&" in a name would underline the next letter instead of showing itself.
        QString name = info.fileName(), folder = QDir::toNativeSeparators(info.absolutePath());
        name.replace('&', "&&");
        folder.replace('&', "&&");
        // The number goes in first, then name and folder in a single two-argument arg(). Two
        // separate calls would go wrong on a name that itself holds a place marker: for a file
        // called "a%3" the folder would be put inside the name.
        QAction* entry = m_recentMenu->addAction(QString("&%1 %2 (%3)").arg(i + 1).arg(name, folder));
        entry->setObjectName(QString("OstatnioOtwierany%1").arg(i + 1));
        entry->setToolTip(path);
        entry->setStatusTip(path);
        // The path is captured by value, because the list it comes from is gone when the entry is
        // chosen.
        connect(entry, &QAction::triggered, this, [this, path] { openRecentFile(path); });
    }
    if (paths.isEmpty())
        m_recentMenu->addAction("(brak)")->setEnabled(false);
    m_recentMenu->addSeparator();
    m_openLastAtStart->setChecked(openLastFileAtStartSetting());
    m_recentMenu->addAction(m_openLastAtStart);
}

// Opens an entry of the recent list. A file that no longer exists is taken out of the stored list
// and reported in the log and to the user; the file open at the moment stays as it is, since the
// file commands are not reached.
void MainWindow::openRecentFile(const QString& path)
{
    if (!platform::fileExists(path)) {
        // The list is read again from the settings instead of being taken from the menu, so the
        // removal works on what is stored now. removeAll() also drops repeated entries of the same
        // path.
        QStringList paths = recentFilesSetting();
        paths.removeAll(path);
        saveRecentFilesSetting(paths);
        fillRecentMenu();
        const QString text = "Nie znaleziono pliku:\n" + path + "\nUsunięto go z listy ostatnio otwieranych.";
        vFunZapiszLog(text);
        platform::messages().warning(text, "Ostatnio otwierane");
        return;
    }
    m_fileCommands.openRecentFile(path);
}

void MainWindow::rememberCurrentFile()
{
    // A new certificate file that has not been saved yet has no path, so there is nothing to
    // remember.
    if (m_file.CurrentFile.isEmpty())
        return;
    const QStringList before = recentFilesSetting();
    QStringList paths = before;
    // The absolute path is stored, so that a file given relative to one folder is still found when
    // the program is started from another. The settings are written and the menu refilled only if
    // the list really came out different.
    if (addRecentFile(paths, QFileInfo(m_file.CurrentFile).absoluteFilePath()) && paths != before) {
        saveRecentFilesSetting(paths);
        fillRecentMenu();
    }
}

// Adds one icon button with a separator after it. The hint doubles as the accessible name, because
// a button with only an icon gives a screen reader no text.
void MainWindow::addToolButton(const QString& objectName, const QString& hint, const QString& iconName,
                               void (MainWindow::*slot)())
{
    auto* button = new QToolButton(m_toolBar);
    button->setObjectName(objectName);
    button->setIcon(toolbarIcon(iconName));
    button->setIconSize(QSize(32, 32));
    button->setFixedSize(41, 39);
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setAutoRaise(true);
    connect(button, &QToolButton::clicked, this, slot);
    m_toolBar->addWidget(button);
    m_toolBar->addSeparator();
}

void MainWindow::buildToolBar()
{
    m_toolBar = new QToolBar("Pasek narzędzi", this);
    m_toolBar->setObjectName("ToolBar1");
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(32, 32));
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    addToolButton("NowyPlikToolButton", "Nowy plik świadectw", "new", &MainWindow::NowyPlikToolButtonClick);
    addToolButton("OtworzPlikToolButton", "Otwórz plik z świadectwami", "open", &MainWindow::OtworzPlikToolButtonClick);
    addToolButton("SaveButton", "Zapisz", "save", &MainWindow::Zapisz1Click);
    addToolButton("ToolButton11", "Szablon danych szkoły", "school", &MainWindow::Szablondanychszkoy1Click);
    addToolButton("DodajUczniaToolButton", "Dodaj nowego ucznia", "addStudent", &MainWindow::DodajUczniaToolButtonClick);
    addToolButton("EdytujDaneUczniaToolButton", "Edytuj dane wybranego ucznia", "editStudent",
                  &MainWindow::EdytujDaneUczniaToolButtonClick);
    addToolButton("UsunUczniaToolButton", "Usuń dane wybranego ucznia", "deleteStudent",
                  &MainWindow::UsunUczniaToolButtonClick);
    addToolButton("EdytujSwiadectwoToolButton", "Edytuj wybrane świadectwo / dokument", "editDocument",
                  &MainWindow::EdytujSwiadectwoToolButtonClick);
    addToolButton("DrukujToolButton", "Drukuj świadectwo / dokument", "print", &MainWindow::DrukujToolButtonClick);
    addToolButton("PomocToolButton", "Pomoc", "help", &MainWindow::Instrukcjaobsugi1Click);
    addToolButton("KontaktButton", "Wyślij wiadomość", "contact", &MainWindow::KontaktButtonClick);

    // The tick set here is only a starting value. vFunInicjalizujProgram() later brings both boxes
    // to the stored settings through setOption(), whose handlers carry the value into m_options.
    m_wykreskujPuste = new QCheckBox("Wykreskuj puste pola", m_toolBar);
    m_wykreskujPuste->setObjectName("WykreskujPusteCheckBox");
    m_wykreskujPuste->setChecked(true);
    // clicked() fires for the user's clicks only; setOption() runs the handler for the program's changes.
    connect(m_wykreskujPuste, &QCheckBox::clicked, this, &MainWindow::WykreskujPusteCheckBoxClick);
    m_toolBar->addWidget(m_wykreskujPuste);
    m_toolBar->addSeparator();

    m_printNoDots = new QCheckBox("Druk bez kropek", m_toolBar);
    m_printNoDots->setObjectName("PrintNoDotsCheckBox");
    m_printNoDots->setChecked(false);
    connect(m_printNoDots, &QCheckBox::clicked, this, &MainWindow::PrintNoDotsCheckBoxClick);
    m_toolBar->addWidget(m_printNoDots);

    // Qt's button for toolbar items that do not fit has no name of its own.
    if (auto* more = m_toolBar->findChild<QToolButton*>("qt_toolbar_ext_button"))
        more->setAccessibleName("Więcej przycisków");
}

// Lays out the path bar above a splitter with the tree on the left and the preview on the right.
// The order in which the two are added matters: stretch factors, setSizes() and the saved width
// all count the tree as index 0.
void MainWindow::buildCentralArea()
{
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The path of the open file stands right under the toolbar.
    m_statusBar = new QStatusBar(central);
    m_statusBar->setObjectName("StatusBar");
    m_statusBar->setSizeGripEnabled(false);
    m_statusBar->setAccessibleName("Plik");
    // Beside the path: a word when the selected student's record is damaged.
    m_damagedRecord = new QLabel(m_statusBar);
    m_damagedRecord->setObjectName("UszkodzonyRekordLabel");
    m_damagedRecord->setStyleSheet("color: #b00000;");
    m_statusBar->addPermanentWidget(m_damagedRecord);
    column->addWidget(m_statusBar);

    // The tree and the preview share the width; the user drags the line between them.
    m_splitter = new QSplitter(Qt::Horizontal, central);
    m_splitter->setObjectName("TreePreviewSplitter");
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(4);
    column->addWidget(m_splitter, 1);

    m_tree = new DocumentTree([this] { TreeViewClick(); }, central);
    m_tree->setObjectName("TreeView");
    m_tree->setAccessibleName("Uczniowie i dokumenty");
    m_tree->setMinimumWidth(120);
    m_tree->resize(kTreeWidth, m_tree->height());
    m_tree->setIndentation(19);
    m_tree->setHeaderHidden(true);
    m_tree->setHeaderLabel("Uczniowie i dokumenty"); // what a screen reader reads for the column
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse clicks come through this signal, keyboard moves through the callback above. Neither
    // listens to a change of the current item, so the program can call setCurrentItem() without a
    // record being read; code that also wants the preview refreshed calls TreeViewClick() itself.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this] { TreeViewClick(); });
    m_splitter->addWidget(m_tree);

    m_treePopup = new QMenu(this);
    m_treePopup->setObjectName("TreeViewPopupMenu");
    // The popup gets actions of its own for slots the menu bar also uses, without shortcuts: one
    // key on two enabled actions is ambiguous in Qt and triggers neither. Disabling a popup action
    // leaves its counterpart in the menu bar enabled, so the slots themselves must cope with an
    // empty selection.
    m_popupAdd = addCommand(m_treePopup, "Dodaj ucznia", "DodajUcznia1", &MainWindow::DodajUczniaToolButtonClick);
    m_popupEditStudent =
        addCommand(m_treePopup, "Edytuj dane ucznia", "EdytujDaneUcznia1", &MainWindow::EdytujDaneUczniaToolButtonClick);
    m_popupDeleteStudent =
        addCommand(m_treePopup, "Usuń dane ucznia", "UsunDaneUcznia1", &MainWindow::UsunUczniaToolButtonClick);
    m_treePopup->addSeparator();
    m_popupEditDocument = addCommand(m_treePopup, "Edytuj wybrane świadectwo", "EdytujWybraneSwiadectwo1",
                                     &MainWindow::EdytujSwiadectwoToolButtonClick);
    m_treePopup->addSeparator();
    m_popupPrint =
        addCommand(m_treePopup, "Drukuj wybrane świadectwo", "DrukujWybraneSwiadectwo1", &MainWindow::DrukujToolButtonClick);
    m_popupPrintClass = addCommand(m_treePopup, "Drukuj dla całej klasy...", "DrukujDlaCalejKlasy2",
                                   &MainWindow::DrukujDlaCalejKlasyClick);
    // The position arrives in the coordinates of the tree's viewport, as for every scroll area, so
    // it is the viewport and not the tree that maps it to the screen.
    connect(m_tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_treePopup->popup(m_tree->viewport()->mapToGlobal(pos)); });

    m_preview = new PreviewPane(central);
    for (int page = 1; page <= 2; ++page)
        m_preview->scrollBox(page)->viewport()->installEventFilter(this);
    m_splitter->addWidget(m_preview);
    // A wider window widens the preview; the tree keeps the width it was given.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    // Works only once both widgets are in the splitter. With the window's first width of 1024 the
    // tree gets 217 and the preview 807; QSplitter spreads any difference from the real width.
    m_splitter->setSizes({kTreeWidth, 1024 - kTreeWidth});
    m_tree->resize(kTreeWidth, m_tree->height());
    // Only a drag by the user changes the width that is kept.
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] { m_treeWidthMoved = true; });

    setCentralWidget(central);
}

// Composes the title from file name, read-only note, star and program title. A saved file "a.x"
// gives "a.x — title", the same with changes "a.x* — title", and changes without a file "Bez
// nazwy* — title". With neither a file nor changes the program title stands alone.
void MainWindow::vFunUstawTytulOkna()
{
    // The program's own title stays whole; the open file and its unsaved mark stand before it.
    QString file = QFileInfo(m_file.CurrentFile).fileName();
    if (file.isEmpty() && m_file.UnsavedChanges)
        file = QStringLiteral("Bez nazwy");
    if (file.isEmpty()) {
        setWindowTitle(programWindowTitle());
        return;
    }
    if (m_file.ReadOnly && !m_file.CurrentFile.isEmpty())
        file += QStringLiteral(" (tylko do odczytu)"); // someone else had it open: saved only elsewhere
    setWindowTitle(file + (m_file.UnsavedChanges ? QStringLiteral("*") : QString()) + QStringLiteral(" — ")
                   + programWindowTitle());
}

// Sets an option box from the program and then runs its handler, as a user's click would. When the
// box already has the wanted value nothing happens at all: the handler would write the setting and
// read the selected student again for no change.
void MainWindow::setOption(QCheckBox* box, bool checked, void (MainWindow::*handler)())
{
    if (box->isChecked() == checked)
        return;
    box->setChecked(checked);
    (this->*handler)();
}

// Brings the program to its starting state once the window is built. The order matters: folders
// and files first, then the settings that depend on them, then the recovery of an earlier session,
// and the removal of the old working copy only after that.
void MainWindow::vFunInicjalizujProgram()
{
    // A main data folder that cannot be made, or files that cannot be provisioned, end
    // the program without prompts.
    if (!makeDataFolder() || !bFunSprawdzPlikiKatalogi()) {
        // Has to be set before close(): closeEvent() reads it at once and then accepts without
        // asking anything. The folder test stands first in the condition, so the files are not
        // looked at when the folder could not be made.
        m_window.MustClose = true;
        close();
        return;
    }
    vFunSprawdzZmanePlikowKatalogow();
    setUpFileAssociation();
    vFunUstawTytulOkna();
    fillRecentMenu();
    // A width of 0 leaves the layout from buildCentralArea() alone. A stored 300 in a splitter
    // 1000 wide gives 300 and 700; qMax keeps the preview's share at 1 or more when the stored
    // width exceeds the splitter's present one.
    if (const int width = treeWidthSetting()) {
        m_tree->resize(width, m_tree->height());
        m_splitter->setSizes({width, qMax(1, m_splitter->width() - width)});
    }

    setOption(m_printNoDots, printWithoutDotsSetting(), &MainWindow::PrintNoDotsCheckBoxClick);

    m_window.MustClose = false;
    // Cleared before the recovery is offered. Done afterwards, it would wipe out any unsaved mark
    // the recovery sets, and closing would not ask about the recovered changes.
    m_file.UnsavedChanges = false;
    vFunUstawMenuPodreczne();
    // Unsaved changes that a crash left in the working copy are offered back before
    // anything is deleted; otherwise the old working copy goes.
    m_window.Recovered = m_fileCommands.offerRecovery();
    if (!m_window.Recovered)
        bFunUsunKopieRobocza();
    removeLeftoverTemporaries();
    platform::recordTemporariesIn(dataFolder().temporariesList());
    // On a worker thread, once the window has been drawn: start-up waits neither for the
    // network nor for the loading of the libraries that reach it.
    m_window.StartUpCheckDue = true;

    // Any value but "TRUE" unchecks the box, and its handler then writes the key.
    setOption(m_wykreskujPuste, crossOutEmptyFieldsSetting(),
              &MainWindow::WykreskujPusteCheckBoxClick);
}

// Chooses the file to open at start: a recovered working copy wins, then a file from the command
// line, then the last file if the user asked for that. A tail of five characters or fewer counts
// as no file and falls through to the last one.
void MainWindow::openCommandLineFile(const QString& tail)
{
    // Opening it would copy over the changes just brought back.
    if (m_window.Recovered)
        return;
    if (tail.size() > 5) {
        m_fileCommands.openFromCommandLine(tail);
        return;
    }
    if (openLastFileAtStartSetting()) {
        // Goes through openRecentFile(), so a last file that has since been moved or deleted is
        // reported and dropped from the list instead of failing at each start.
        const QStringList paths = recentFilesSetting();
        if (!paths.isEmpty())
            openRecentFile(paths.first());
    }
}

void MainWindow::setCurrentFile(const QString& path)
{
    m_file.CurrentFile = path;
    currentFileChanged();
}

// Shows the open file in the path bar and the title and puts it on the recent list. It takes
// everything from m_file, so CurrentFile and ReadOnly must both be set before the call.
void MainWindow::currentFileChanged()
{
    // A file someone else had open when it was opened here is saved only under another name.
    m_statusBar->showMessage(m_file.ReadOnly && !m_file.CurrentFile.isEmpty()
                                 ? m_file.CurrentFile + QStringLiteral(" (tylko do odczytu)")
                                 : m_file.CurrentFile);
    // Painted at once, so the new path is visible even if the caller goes on working before the
    // event loop runs again.
    m_statusBar->repaint();
    vFunUstawTytulOkna();
    rememberCurrentFile();
}

// Draws the Koniec entry with whatever m_record holds at the moment; no student is read first, and
// the tree is left alone.
void MainWindow::drawEmptyCertificate()
{
    previewDocument(DocumentTable::schema(DocumentTable::Koniec).treeTitle);
}

// Turns the tree's current item into a student and a document. The third student's second document
// gives row 2 and child 1; the student's own line gives child -1. Nothing current, or a current
// item that is not selected, gives an empty selection, which the commands take as no choice.
TreeSelection MainWindow::selection() const
{
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item || !item->isSelected())
        return {};
    QTreeWidgetItem* top = item->parent() ? item->parent() : item;
    const int row = m_tree->indexOfTopLevelItem(top);
    const int child = item->parent() ? top->indexOfChild(item) : -1;
    // The tree is rebuilt only after the list has been reloaded, so for a moment it may show a row
    // the list no longer has. Such a row counts as no selection.
    if (row < 0 || row >= m_students.count())
        return {};
    return selectionAt(m_students, row, child);
}

QString MainWindow::strFunWybranyUczen() const { return selection().studentText; }

QString MainWindow::strFunWybraneSwiadectwo() const { return selection().document; }

// Makes the tree anew from the student list. Tree row n is list row n and the children follow
// childTitles(); selection() and the code that selects entries again rely on both. All old items
// are deleted, so an item pointer must not be kept across a reload: callers keep texts or row
// numbers instead.
void MainWindow::rebuildTree()
{
    m_tree->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(m_students.count());
    for (int row = 0; row < m_students.count(); ++row) {
        auto* student = new QTreeWidgetItem(QStringList{m_students.treeText(row)});
        // The tree may be narrower than a title: the whole of it shows under the pointer.
        student->setToolTip(0, student->text(0));
        for (const QString& title : StudentList::childTitles()) {
            auto* document = new QTreeWidgetItem(QStringList{title});
            document->setToolTip(0, title);
            student->addChild(document);
        }
        items << student;
    }
    // Added in one go, which spares the view an update for each student. The tree owns the items
    // from here on, and each student owns its documents.
    m_tree->addTopLevelItems(items);
    // Leaves no entry chosen after a reload, so no command can act on a student the user did not
    // pick. Callers that want the old entry back look it up with find().
    m_tree->setCurrentItem(nullptr);
}

// Draws one document of the record already in m_record, so the caller has to read the student
// first. A title that is not in the document table leaves the preview as it was. The options are
// copied, which keeps the red outlines out of m_options and so out of print.
void MainWindow::previewDocument(const QString& treeTitle)
{
    const int entry = DocumentTable::indexOfTreeTitle(treeTitle);
    if (entry < 0)
        return;
    // On screen, each text that would be cut on paper has its box outlined in red.
    RenderOptions options = m_options;
    options.OutlineCutTexts = true;
    drawPreview(QString::fromLatin1(DocumentTable::schema(entry).formName), m_record.document(entry), options,
                *m_preview);
}

void MainWindow::vFunUstawMenuPodreczne()
{
    const PopupMenuState menu = popupMenuStateFor(selection());
    m_popupAdd->setEnabled(menu.addStudent);
    m_popupEditStudent->setEnabled(menu.editStudent);
    m_popupDeleteStudent->setEnabled(menu.deleteStudent);
    m_popupEditDocument->setEnabled(menu.editDocument);
    m_popupPrint->setEnabled(menu.printDocument);
    // Printing for the class follows the same flag as single printing, because it too takes the
    // kind of document from the selected entry.
    m_popupPrintClass->setEnabled(menu.printDocument);
}

// Decides whether the window may close: at once when MustClose is set, otherwise after up to two
// questions, first about unsaved changes and then about leaving. The working copy's information is
// removed only after the second is answered with yes, so someone who chose to discard and then
// stays still has it.
void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing without the questions (a start-up failure, the update) leaves unsaved changes
    // marked in the working copy: the next start offers them back.
    if (m_window.MustClose) {
        keepTreeWidth();
        event->accept();
        return;
    }
    // Kept apart from the unsaved flag, which may still be set after the user chose to discard;
    // without it, changes dropped on purpose would be offered for recovery at the next start.
    bool discarded = false;
    if (m_file.UnsavedChanges) {
        switch (m_fileCommands.askToSaveChanges()) {
        case FileCommands::Saved:
            break;
        case FileCommands::Discarded:
            discarded = true;
            break;
        case FileCommands::KeepWorking: // cancelled, or the save was cancelled or failed
            event->ignore();
            return;
        }
    }
    if (platform::messages().question("Czy na pewno chcesz zakończyć pracę ?", "Koniec")) {
        // Nothing is left to recover at the next start once the changes are saved or the
        // user chose to drop them.
        if (!m_file.UnsavedChanges || discarded)
            removeWorkingCopyInfo();
        keepTreeWidth();
        event->accept();
    } else
        event->ignore();
}

void MainWindow::keepTreeWidth()
{
    // Written only when the user moved the line: an untouched file stays as it was.
    const int width = m_splitter->sizes().value(0);
    if (m_treeWidthMoved && width > 0 && width != treeWidthSetting())
        saveTreeWidthSetting(width);
    m_treeWidthMoved = false;
}

void MainWindow::Koniec1Click()
{
    // Makes sure that closeEvent() asks its questions, whatever an earlier attempt to close left
    // in the flag.
    m_window.MustClose = false;
    close();
}

// Moves both preview pages by the wheel's angle, 120 for one notch of an ordinary mouse. Turning
// the wheel away from the user gives a positive delta, lowers the bar's value and so scrolls up.
// setValue() holds the result within the bar's range, so the ends need no test here.
void MainWindow::FormMouseWheel(int delta)
{
    for (QScrollArea* box : {scrollBox(1), scrollBox(2)}) {
        QScrollBar* bar = box->verticalScrollBar();
        // The page on the hidden tab has not been told its picture's size yet: give its
        // scroll bar the range it will have, so both pages move together.
        if (!box->isVisible())
            bar->setRange(0, qMax(0, box->widget()->height() - scrollBox(1)->viewport()->height()));
        bar->setValue(bar->value() - delta);
    }
}

// Sees the events of every object in the application, dialogs included, so it looks only for the
// first paint of this window and for wheel events, and passes everything else on unchanged.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (m_window.StartUpCheckDue && watched == this && event->type() == QEvent::Paint) {
        // Cleared first, so that later paints do not start another check. The zero timer puts the
        // check off until this paint event has been dealt with and control is back in the event
        // loop.
        m_window.StartUpCheckDue = false;
        QTimer::singleShot(0, this, [this] { m_updateCheck->checkVersion(true); });
    }
    // The widget test has to come before the cast, since a filter on the application also receives
    // events sent to objects that are not widgets.
    if (event->type() == QEvent::Wheel && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        auto* wheel = static_cast<QWheelEvent*>(event);
        const bool overPreview = watched == scrollBox(1)->viewport() || watched == scrollBox(2)->viewport();
        // An unhandled wheel event travels up to the parents: count it once, where the pointer is.
        if (widget->window() == this
            && (overPreview || widget == QApplication::widgetAt(wheel->globalPosition().toPoint()))) {
            // Away from the preview the event still goes on to its widget: a wheel over the tree
            // scrolls the tree as well as the pages. Dialogs are windows of their own and fail the
            // window test above, so they do not move the preview.
            FormMouseWheel(wheel->angleDelta().y());
            // Over the preview both pages have moved; the box itself must not scroll again.
            if (overPreview)
                return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

QTabWidget* MainWindow::pageControl() const { return m_preview; }
QScrollArea* MainWindow::scrollBox(int page) const { return m_preview->scrollBox(page); }
QLabel* MainWindow::image(int page) const { return m_preview->image(page); }

void MainWindow::WykreskujPusteCheckBoxClick()
{
    // Copied into m_options before TreeViewClick(), which draws the selected document with them;
    // the other way round the preview would be one click behind.
    m_options.WykreskujPuste = m_wykreskujPuste->isChecked();
    saveCrossOutEmptyFieldsSetting(m_options.WykreskujPuste);
    TreeViewClick();
}

void MainWindow::PrintNoDotsCheckBoxClick()
{
    m_options.PrintNoDots = m_printNoDots->isChecked();
    TreeViewClick();
    savePrintWithoutDotsSetting(m_options.PrintNoDots);
}

// Takes over the choice made in the formatting dialog. setChecked() does not emit clicked(), so
// the box's handler stays out and both the option and the setting are carried over here by hand.
void MainWindow::followPrintNoDots(bool checked)
{
    if (m_printNoDots->isChecked() == checked)
        return;
    m_printNoDots->setChecked(checked);
    m_options.PrintNoDots = checked;
    // Not the tree's selection: it would read the student's record over the sample texts.
    savePrintWithoutDotsSetting(checked);
}

// Brings record, damage note, preview and popup menu in line with the tree's entry. The record is
// read before the document is drawn, because previewDocument() shows what m_record holds. A
// student's own line has no document: the record is read but the preview stays. With nothing
// selected, m_record keeps its last content and the damage note is cleared.
void MainWindow::TreeViewClick()
{
    const TreeSelection sel = selection();
    // Read afresh at every click: the working copy is the only store.
    bool damaged = false;
    if (!sel.student.isEmpty())
        m_students.file().bFunWczytajDaneUcznia(sel.student, m_record, &damaged);
    m_damagedRecord->setText(damaged ? kUszkodzonyRekord : QString());
    if (!sel.document.isEmpty())
        previewDocument(sel.document);
    vFunUstawMenuPodreczne();
}

void MainWindow::UsunUczniaToolButtonClick() { deleteSelectedStudent(m_file, selection(), m_students); }

void MainWindow::NowyPlikToolButtonClick() { m_fileCommands.newFile(); }
void MainWindow::OtworzPlikToolButtonClick() { m_fileCommands.openFile(); }
void MainWindow::Zapisz1Click() { m_fileCommands.save(); }
void MainWindow::Zapiszjako1Click() { m_fileCommands.saveAs(); }

void MainWindow::Logiprogramu1Click() { logWindow()->exec(); }

// Commands whose windows arrive with later work.
void MainWindow::Szablondanychszkoy1Click() { schoolTemplateDialog()->exec(); }
void MainWindow::DodajUczniaToolButtonClick() { studentDialog()->showForAdd(); }
// Nothing opens when beginEditingStudent() refuses, so the dialog can count on a student having
// been accepted for editing.
void MainWindow::EdytujDaneUczniaToolButtonClick()
{
    if (!beginEditingStudent(m_file, selection()))
        return;
    studentDialog()->showForEdit();
}
// Opens the editor of the selected document and then shows the saved result. Unlike the command
// for the whole class, declining to make the school template does not end it: the user goes on to
// the document.
void MainWindow::EdytujSwiadectwoToolButtonClick()
{
    if (!schoolTemplateMadeSetting()) {
        if (platform::messages().question(
                "Szablon danych szkoły nie został jeszcze utworzony.\nCzy chcesz utworzyć szablon teraz ?", "Szablon"))
            schoolTemplateDialog()->exec();
    }
    m_file.UnsavedChanges = true;
    const TreeSelection sel = selection();
    // Kept as texts, not as tree items: the tree may be rebuilt while the editor is open, which
    // would delete the items, and the entry is looked up again from these texts afterwards.
    m_window.SelectedStudent = sel.studentText;
    m_window.SelectedDocument = sel.document;
    if (m_window.SelectedDocument.isEmpty()) {
        platform::messages().warning("Nie wybrano świadectwa z listy", "Brak wyboru");
        return;
    }
    const int entry = DocumentTable::indexOfTreeTitle(m_window.SelectedDocument);
    if (entry >= 0)
        editor(entry)->exec();
    // After OK or Anuluj alike the same entry is selected and read again from the working
    // copy: the preview shows what was saved, and cancelled edits are gone.
    const StudentList::Position at = m_students.find(m_window.SelectedStudent, m_window.SelectedDocument);
    // The student may no longer be found under the old text after the edit. Then nothing is left
    // selected, instead of another student who happens to be at the old row.
    if (!at.isValid()) {
        m_tree->setCurrentItem(nullptr);
        return;
    }
    QTreeWidgetItem* top = m_tree->topLevelItem(at.row);
    m_tree->setCurrentItem(at.child < 0 ? top : top->child(at.child));
    TreeViewClick();
}

// Prints the selected document of the selected student from the record in m_record, which the last
// TreeViewClick() read. The class printing goes another way and takes its students from the
// working copy's file.
void MainWindow::DrukujToolButtonClick()
{
    if (strFunWybraneSwiadectwo().isEmpty()) {
        platform::messages().warning("Zaznacz świadectwo które chciesz wydrukować", "Brak wyboru");
        return;
    }
    const int entry = DocumentTable::indexOfTreeTitle(strFunWybraneSwiadectwo());
    if (entry < 0)
        return;
    // Composed for paper when sent, from the document as it is now, under the print dialog's
    // choice of entries only; the preview keeps what it shows.
    const QString form = QString::fromLatin1(DocumentTable::schema(entry).formName);
    // A copy, so that the printing mode does not stay in m_options and reach the preview.
    RenderOptions options = m_options;
    options.PrintingMode = true;
    TFDrukuj::Job job;
    job.documents = std::make_shared<DocumentToPrint>(form, options, m_record.document(entry));
    if (QTreeWidgetItem* item = m_tree->currentItem()) {
        // The student's row is found whether the item is the student's line or one of the
        // documents below it. Key and position together identify the record; without a valid row
        // the job carries no student.
        const int row = m_tree->indexOfTopLevelItem(item->parent() ? item->parent() : item);
        if (row >= 0 && row < m_students.count())
            job.students = {{platform::fromCp1250(m_students.key(row)), m_students.position(row)}};
    }
    job.printed = printedJob(entry, 0);
    TFDrukuj* print = printDialog();
    print->setJob(std::move(job));
    print->exec();
    // The dialog lives as long as the window, so its job is emptied after use and does not keep
    // the document until the next print.
    print->setJob({});
}
void MainWindow::Formatowaniewiadectwapodstawowe1Click() { formatKeepingTheView(false); }
void MainWindow::Ustawieniaczcionki1Click() { formatKeepingTheView(true); }

// Runs the formatting dialog and then puts the view back. The dialog draws on the same preview and
// causes the tree to be rebuilt, so both are noted beforehand: the tree by row numbers, since its
// items do not survive, and the preview by its pictures.
void MainWindow::formatKeepingTheView(bool advanced)
{
    // What the user looked at: the tree's open students, its entry and scroll position, and
    // the preview's pages, tab and scroll positions.
    QList<int> open;
    for (int row = 0; row < m_tree->topLevelItemCount(); ++row)
        if (m_tree->topLevelItem(row)->isExpanded())
            open << row;
    const int rows = m_tree->topLevelItemCount();
    QTreeWidgetItem* current = m_tree->currentItem();
    const bool selected = current && current->isSelected();
    const int row = selected ? m_tree->indexOfTopLevelItem(current->parent() ? current->parent() : current) : -1;
    const int child = selected && current->parent() ? current->parent()->indexOfChild(current) : -1;
    const int treeScroll = m_tree->verticalScrollBar()->value();
    // QImage shares its pixels until one copy is changed, so holding both pages costs no second
    // copy of the pictures.
    const QImage pages[2] = {m_preview->pageImage(1), m_preview->pageImage(2)};
    const bool secondPage = m_preview->isTabVisible(1);
    const int tab = m_preview->currentIndex();
    int scroll[2][2];
    for (int page = 1; page <= 2; ++page) {
        scroll[page - 1][0] = scrollBox(page)->verticalScrollBar()->value();
        scroll[page - 1][1] = scrollBox(page)->horizontalScrollBar()->value();
    }

    if (advanced)
        formattingDialog()->openAdvanced(m_options);
    else
        formattingDialog()->openBasic(m_options);

    // The dialog read the student list again, which rebuilt the tree; the file is the same.
    if (m_tree->topLevelItemCount() == rows) {
        // The row numbers mean the same students only while the number of rows is unchanged; with
        // a different count neither the open branches nor the selection is restored.
        for (int r : std::as_const(open))
            m_tree->topLevelItem(r)->setExpanded(true);
        if (row >= 0) {
            QTreeWidgetItem* top = m_tree->topLevelItem(row);
            m_tree->setCurrentItem(child < 0 ? top : top->child(child));
        }
        m_tree->verticalScrollBar()->setValue(treeScroll);
    }
    if (!strFunWybraneSwiadectwo().isEmpty()) {
        // Drawn again: a changed box shows at once on the student's own document.
        TreeViewClick();
    } else {
        // Without a selected document there is nothing to draw from, so the pictures held from
        // before take the place of what the dialog drew.
        for (int page = 1; page <= 2; ++page)
            m_preview->setPageImage(page, pages[page - 1]);
        m_preview->setSecondPageVisible(secondPage);
        m_preview->setCurrentIndex(tab);
        vFunUstawMenuPodreczne();
    }
    // Last of all, because the range of a scroll bar follows from the picture on its page: a
    // position set before the picture could be cut down to the old range.
    for (int page = 1; page <= 2; ++page) {
        m_preview->setVerticalScroll(page, scroll[page - 1][0]);
        m_preview->setHorizontalScroll(page, scroll[page - 1][1]);
    }
}
void MainWindow::Oprogramie1Click() { aboutDialog()->exec(); }
void MainWindow::Sprawdczyjestnowawersja1Click() { m_updateCheck->checkVersion(false); }
void MainWindow::Instrukcjaobsugi1Click() { openManual(kManualIndex); }
void MainWindow::KontaktButtonClick() { openContactPage(); }

// Gives the editor for one entry of the document table. The entry indexes m_editors directly, so
// callers must first rule out the negative result of an unknown title, as
// EdytujSwiadectwoToolButtonClick() does.
EditorWindow* MainWindow::editor(int entry)
{
    // Made at its first showing; it then lives as long as the main window.
    if (!m_editors[entry]) {
        m_editors[entry] = new EditorWindow(entry, m_record, m_students, this);
        // "Ustawienia czcionki": the fonts of the editor's own type; the editor hides itself
        // meanwhile, and its fields are the current record's document that the preview draws.
        m_editors[entry]->setFontSettingsOpener(
            [this](int type) { formattingDialog()->openFromEditor(nullptr, type, m_options); });
    }
    return m_editors[entry];
}

TFDaneSzkoly* MainWindow::schoolTemplateDialog()
{
    if (!m_schoolTemplate)
        m_schoolTemplate = new TFDaneSzkoly(m_record, this);
    return m_schoolTemplate;
}

TFDaneUcznia* MainWindow::studentDialog()
{
    if (!m_studentDialog)
        m_studentDialog = new TFDaneUcznia(m_record, m_students, m_file, this, this);
    return m_studentDialog;
}

TFDrukuj* MainWindow::printDialog()
{
    // Returning early keeps the connection below to a single one. Connecting at each call would
    // run the handler once more for every time the dialog had been opened.
    if (m_printDialog)
        return m_printDialog;
    m_printDialog = new TFDrukuj(this);
    // A register that cannot be written stops no print: it is said once, beside the file.
    connect(m_printDialog, &TFDrukuj::registerNotWritten, this, [this](const QString& text) {
        // Looked up by name and made only at the first failure, so a later message replaces the
        // text instead of adding another label.
        auto* label = m_statusBar->findChild<QLabel*>("RejestrStatusLabel");
        if (!label) {
            label = new QLabel(m_statusBar);
            label->setObjectName("RejestrStatusLabel");
            m_statusBar->addPermanentWidget(label);
        }
        label->setText(text);
    });
    return m_printDialog;
}

TFKalibracja* MainWindow::formattingDialog()
{
    if (m_formattingDialog)
        return m_formattingDialog;
    // Receives the window's own preview and so draws on what the user sees; formatKeepingTheView()
    // is there to put the earlier pages back.
    m_formattingDialog = new TFKalibracja(m_record, m_students, *m_preview, this);
    connect(m_formattingDialog, &TFKalibracja::printNoDotsChosen, this, &MainWindow::followPrintNoDots);
    return m_formattingDialog;
}

TFOProgramie* MainWindow::aboutDialog()
{
    if (!m_aboutDialog)
        m_aboutDialog = new TFOProgramie(this);
    return m_aboutDialog;
}

LogWindow* MainWindow::logWindow()
{
    if (!m_logWindow)
        m_logWindow = new LogWindow(this);
    return m_logWindow;
}

TFAktualizacja* MainWindow::updateWindow()
{
    if (!m_updateWindow)
        m_updateWindow = new TFAktualizacja([this] { m_window.MustClose = true; }, this);
    return m_updateWindow;
}

void MainWindow::ImportujUczniowZPliku1Click()
{
    int added = 0, skipped = 0;
    // The import writes straight to the working copy's file and not to the list, so after a
    // success the list has to be read again. A false result leaves list, flag and label untouched.
    if (!importStudentsFromFile(this, m_students.file(), added, skipped))
        return;
    if (added > 0)
        m_file.UnsavedChanges = true; // as after adding a student
    m_students.bFunWczytajListeUczniow();
    // Beside the current file's path, which is the status bar's own text.
    auto* label = m_statusBar->findChild<QLabel*>("ImportStatusLabel");
    if (!label) {
        label = new QLabel(m_statusBar);
        label->setObjectName("ImportStatusLabel");
        m_statusBar->addPermanentWidget(label);
    }
    label->setText(QString("Zaimportowano uczniów: %1, pominięto: %2").arg(added).arg(skipped));
}

// Applies the stored school template to the students the user ticks. Before any writing the
// changes are counted and confirmed, so the user can still back out; afterwards the list is read
// again and the former entry shown. The ways out before changeRecords() leave the student records
// as they were.
void MainWindow::ZastosujSzablonDlaCalejKlasyClick()
{
    const QString caption = QStringLiteral("Zastosuj szablon dla całej klasy");
    if (m_students.count() == 0) {
        platform::messages().warning("Plik nie zawiera jeszcze żadnego ucznia.", "Brak wyboru");
        return;
    }
    Document schoolTemplate(schoolTemplateSchema());
    bool saved = false;
    if (!bFunWczytajSzablonDanychSzkoly(schoolTemplate, &saved))
        return;
    if (!saved) {
        if (!platform::messages().question(
                "Szablon danych szkoły nie został jeszcze utworzony.\nCzy chcesz utworzyć szablon teraz ?", "Szablon"))
            return;
        schoolTemplateDialog()->exec();
        // Read a second time because the dialog may have been cancelled: only a template that is
        // now really stored lets the command go on.
        if (!bFunWczytajSzablonDanychSzkoly(schoolTemplate, &saved) || !saved)
            return;
    }

    QStringList texts;
    for (int row = 0; row < m_students.count(); ++row)
        texts << m_students.displayText(row);
    ClassPrintDialog choice(texts, caption, "Uczniowie, którym zastosować szablon:", this);
    choice.setObjectName("TFSzablonDlaKlasy");
    auto* subjects = new QCheckBox("Przepisz też listę przedmiotów ze świadectwa na strony arkusza ocen");
    subjects->setObjectName("PrzedmiotyNaArkuszuCheckBox");
    subjects->setChecked(true);
    choice.addOption(subjects);
    if (choice.exec() != QDialog::Accepted)
        return;
    // The rows ticked in the dialog are turned into positions in the file, which tell two students
    // with the same key apart.
    QList<int> positions;
    for (int row : choice.chosenRows())
        positions << m_students.position(row);
    const bool withSubjects = subjects->isChecked();

    const CertificateFile& file = m_students.file();
    // A trial count that decides what happens next: below 0 the file could not be read, 0 ends
    // with a note that the data already agree, and a positive number goes into the question. With
    // 25 students ticked and 7 that differ, the user is asked about 7 of 25.
    const int changing = countSchoolTemplateChanges(file, positions, schoolTemplate, withSubjects);
    if (changing < 0) {
        reportFailure("Błąd otwarcia pliku do odczytu:\n" + file.path() + "\nKod błędu: "
                      + QString::number(platform::lastError()));
        return;
    }
    if (changing == 0) {
        platform::messages().information(
            QString("Dane wybranych uczniów (%1) są już zgodne z szablonem danych szkoły.\nNic nie zostało zmienione.")
                .arg(positions.size()),
            caption);
        return;
    }
    if (!platform::messages().question(QString("Szablon danych szkoły zmieni dane %1 z %2 wybranych uczniów.\n"
                                               "Czy zastosować szablon ?")
                                           .arg(changing)
                                           .arg(positions.size()),
                                       caption))
        return;

    // Taken before the list is read again, since that rebuilds the tree and clears its selection.
    const TreeSelection before = selection();
    const CertificateFile::ChangeMany result = file.changeRecords(
        positions, [&](CurrentRecord& record) { return applySchoolTemplate(schoolTemplate, record, withSubjects); });
    if (!result.ok()) {
        // Puts the error of the failed step back as the last error before reporting, as other
        // calls may have replaced it since. The message also names the step, reading or writing,
        // that failed.
        platform::setLastError(result.error);
        reportFailure((result.step == CertificateFile::ChangeMany::NotRead ? "Błąd otwarcia pliku do odczytu:\n"
                                                                           : "Błąd podczas próby zapisu pliku\n")
                      + file.path() + "\nKod błędu: " + QString::number(result.error)
                      + "\nSzablon nie został zastosowany.");
        return;
    }
    // The file counts as changed only if records really were; the earlier count is not used,
    // because this one comes from the writing itself.
    if (result.changed > 0)
        m_file.UnsavedChanges = true;
    m_students.bFunWczytajListeUczniow();
    // The entry shown before is shown again, with the template's values.
    const StudentList::Position at = m_students.find(before.studentText, before.document);
    if (at.isValid()) {
        QTreeWidgetItem* top = m_tree->topLevelItem(at.row);
        m_tree->setCurrentItem(at.child < 0 ? top : top->child(at.child));
        TreeViewClick();
    }
    // Damaged records do not stop the others: they are reported at the end, once the list and the
    // preview already show the result.
    if (!result.damaged.isEmpty())
        platform::messages().warning(
            QString("Zapis danych %1 uczniów jest uszkodzony: ich dane zostały bez zmian.").arg(result.damaged.size()),
            caption);
}

// Prints the selected kind of document for the students ticked in a list. Only the document comes
// from the tree; the student it belongs to gets no special treatment. The question about repeated
// students comes before any sheet is sent, and answering no prints nothing.
void MainWindow::DrukujDlaCalejKlasyClick()
{
    const int entry = DocumentTable::indexOfTreeTitle(strFunWybraneSwiadectwo());
    if (entry < 0) {
        platform::messages().warning("Zaznacz świadectwo które chciesz wydrukować", "Brak wyboru");
        return;
    }
    QStringList texts;
    for (int row = 0; row < m_students.count(); ++row)
        texts << m_students.displayText(row);
    ClassPrintDialog choice(texts, this);
    if (choice.exec() != QDialog::Accepted)
        return;
    // Each ticked entry is its own record, also where two entries share a key.
    QList<ClassStudent> students;
    // Row numbers serve only the dialog. The job gets key and position, because the documents are
    // read from the file and not from the list.
    for (int row : choice.chosenRows())
        students.append({m_students.key(row), m_students.position(row)});
    const QString repeated = repeatedStudentsText(students);
    if (!repeated.isEmpty() && !platform::messages().question(repeated + "\nCzy drukować dalej?", "Drukowanie dla całej klasy"))
        return;
    printStudents(students, entry, 0);
}

// Prints one kind of document for the given students, both for the class and for a repeated print
// from the register. reprintOf is the number of the register line being repeated, or 0 for a new
// print.
void MainWindow::printStudents(const QList<ClassStudent>& students, int entry, int reprintOf)
{
    // Held by the job and by this function together: the job is moved into the dialog below, and
    // the closing message still needs the count.
    auto documents = std::make_shared<ClassDocuments>(m_students.file().path(), students, entry, m_options);
    std::unique_ptr<QProgressDialog> progress;
    TFDrukuj::Job job;
    job.documents = documents;
    for (const ClassStudent& s : students)
        job.students.append({platform::fromCp1250(s.key), s.position});
    job.printed = printedJob(entry, reprintOf);
    // Called as the print goes on; returning false asks it to stop. The progress window is made at
    // the first call, when the total is known, so a print cancelled in the dialog does not show
    // one. The callbacks hold references to local variables and must not outlive this function.
    job.progress = [&](int done, int total, const QString& student) {
        if (!progress) {
            progress = std::make_unique<QProgressDialog>(QString(), "Anuluj", 0, total, this);
            progress->setWindowTitle("Drukowanie dla całej klasy");
            progress->setWindowModality(Qt::WindowModal);
            progress->setMinimumDuration(0);
        }
        progress->setValue(done);
        progress->setLabelText("Uczeń: " + student);
        // Lets the progress window paint itself and take a click on "Anuluj" while the print keeps
        // this thread busy; without it wasCanceled() might not notice the click.
        QCoreApplication::processEvents();
        return !progress->wasCanceled();
    };
    job.finished = [&](const PrintOutcome& outcome) {
        // The progress window goes first, so that it does not stand in front of the message. A
        // print that ran to its end closes it and says nothing more.
        progress.reset();
        if (!outcome.cancelled)
            return;
        // Counted from the print itself: students left out before it are not part of it.
        QString text = QString("Drukowanie przerwano. Wysłano do wydruku uczniów: %1 z %2.")
                           .arg(outcome.sent)
                           .arg(documents->count());
        // The fronts' job was already handed over: those sheets are printed on one side.
        if (outcome.frontsSent)
            text += "\nPrzednie strony zostały wysłane dla wszystkich uczniów, tylne nie.";
        platform::messages().information(text, "Drukowanie dla całej klasy");
    };
    TFDrukuj* print = printDialog();
    print->setJob(std::move(job));
    print->exec();
    // Needed before returning: the dialog outlives this call, and the callbacks in its job refer
    // to variables that end here.
    print->setJob({});
}

// Gathers what the register is told about a print. The file is the one the user opened or saved,
// not the working copy from which the students are read.
PrintedJob MainWindow::printedJob(int entry, int reprintOf) const
{
    PrintedJob printed;
    printed.certificateFile = m_file.CurrentFile;
    printed.document = DocumentTable::schema(entry).treeTitle;
    printed.reprintOf = reprintOf;
    return printed;
}

// Shown without blocking, so the register can stay open while the user works in the main window or
// opens another file. That is why it is told the current file at each call and why reprint() looks
// the student up anew.
void MainWindow::RejestrWydrukowClick()
{
    if (!m_registerWindow) {
        m_registerWindow = new RegisterWindow(this);
        m_registerWindow->setReprint([this](const RegisterLine& line) { return reprint(line); });
    }
    m_registerWindow->setCurrentFile(m_file.CurrentFile);
    m_registerWindow->show();
    m_registerWindow->raise();
    m_registerWindow->activateWindow();
}

// Repeats a print noted in the register, for the file open now, and tells the register window
// whether it could. The document comes from the record as it stands today, so later corrections
// are included.
bool MainWindow::reprint(const RegisterLine& line)
{
    const int entry = DocumentTable::indexOfTreeTitle(line.document);
    // The record printed then: at its place when the key still stands there, else the
    // first of the key.
    const QByteArray key = platform::upperAscii(platform::toCp1250(line.student));
    // Goes through the whole list without stopping at the first match. With the key at positions 3
    // and 9 and the register naming 9, row is first set for 3 and then replaced; if the register
    // names 5, the one at 3 stays. Both sides are upper-cased in cp1250, so a difference in case
    // does not hide the student.
    int row = -1;
    for (int r = 0; r < m_students.count(); ++r) {
        if (platform::upperAscii(m_students.key(r)) != key)
            continue;
        if (row < 0 || m_students.position(r) == line.position)
            row = r;
    }
    if (entry < 0 || row < 0) {
        platform::messages().warning(QString("Nie ma ucznia %1 w otwartym pliku świadectw.").arg(line.student),
                                     "Rejestr wydruków");
        return false;
    }
    // The line's number goes along as reprintOf, which ties the new entry to the print it repeats.
    // True says that the student was found and the print dialog shown, not that sheets were sent.
    printStudents({{m_students.key(row), m_students.position(row)}}, entry, line.number);
    return true;
}
