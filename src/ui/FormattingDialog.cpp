/*
 * Lets the user move and restyle the objects of a printed form and see the outcome in a preview.
 * Choosing a type lists its objects, choosing an object loads its stored record into the fields,
 * and saving writes the fields to the layout file of that type and redraws the preview. The two
 * openers set the mode flags before exec(), because FormShow reads them when the window appears.
 * Edits live as text in the fields until a save, while RekordKalibracji holds the record last read
 * or saved. Both "Zamknij" and Escape end in done(), which blanks the preview.
 */
#include "ui/FormattingDialog.h"

#include "editors/DocumentSchema.h"
#include "formatting/FormattingObjects.h"
#include "editors/FieldLabels.h"
#include "formatting/FormattingRecord.h"
#include "formatting/SampleTexts.h"
#include "platform/FileOps.h"
#include "platform/Messages.h"
#include "platform/TextCodec.h"
#include "program/DataFolder.h"
#include "records/CurrentRecord.h"
#include "records/StudentList.h"
#include "rendering/PageRenderer.h"
#include "rendering/PreviewSink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The button has no text, so one string serves as both its accessible name and its tooltip. As a
// click takes no focus, the X1 box can keep it and go on receiving the arrow keys.
QToolButton* arrowButton(QWidget* parent, const char* name, Qt::ArrowType arrow, const QString& accessible)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setArrowType(arrow);
    b->setFixedSize(25, 25);
    b->setAccessibleName(accessible);
    b->setToolTip(accessible);
    b->setFocusPolicy(Qt::NoFocus); // picture buttons take no focus
    return b;
}

// The box accepts free text; whether it is a whole number is checked by readInteger when the value
// is needed.
QLineEdit* numberEdit(QWidget* parent, const char* name, const QString& accessible)
{
    auto* e = new QLineEdit(QStringLiteral("0"), parent);
    e->setObjectName(name);
    e->setAccessibleName(accessible);
    e->setFixedWidth(60);
    return e;
}

} // namespace

// The record, the student list and the preview are held by reference and must outlive the dialog.
// Only the widgets are made here; their contents are loaded by FormShow at each opening.
TFKalibracja::TFKalibracja(CurrentRecord& record, StudentList& students, PreviewSink& preview, QWidget* parent)
    : QDialog(parent), m_record(record), m_students(students), m_preview(preview)
{
    setObjectName("TFKalibracja");
    setWindowTitle("Formatowanie");
    // A fixed border and no title-bar buttons: "Zamknij" closes.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    build();
}

void TFKalibracja::build()
{
    auto* column = new QVBoxLayout(this);
    // The window follows the size its layout asks for, so it shrinks when the type row or the
    // coordinates are hidden and grows when the font note appears.
    column->setSizeConstraint(QLayout::SetFixedSize);

    m_typeLabel = new QLabel("Typ świadectwa:", this);
    m_typeLabel->setObjectName("Label2");
    m_types = new QComboBox(this);
    m_types->setObjectName("TypSwiadectwaComboBox");
    // An item's position is its type number, which selectedType() returns directly, so the items
    // must stay in the order of layoutTypeName().
    for (int i = 0; i < kLiczbaTypowKalibracji; ++i)
        m_types->addItem(layoutTypeName(i));
    m_types->setMaxVisibleItems(kLiczbaTypowKalibracji);
    m_typeLabel->setBuddy(m_types);
    m_types->setAccessibleName("Typ świadectwa");
    // The activated signal comes only from a choice by the user, not from setCurrentIndex. Code
    // that changes the index itself has to call the handler afterwards, as FormShow does.
    connect(m_types, &QComboBox::activated, this, [this] { TypSwiadectwaComboBoxChange(); });
    column->addWidget(m_typeLabel);
    column->addWidget(m_types);

    auto* objectLabel = new QLabel("Obiekt na świadectwie:", this);
    objectLabel->setObjectName("Label4");
    m_variable = new QComboBox(this);
    m_variable->setObjectName("VariableComboBox");
    m_variable->setAccessibleName("Obiekt na świadectwie");
    m_variable->setMinimumWidth(340);
    m_variable->setMaxVisibleItems(20);
    m_variable->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    objectLabel->setBuddy(m_variable);
    connect(m_variable, &QComboBox::activated, this, [this] { VariableComboBoxChange(); });
    column->addWidget(objectLabel);
    column->addWidget(m_variable);

    // The box of the object.
    m_coordinates = new QGroupBox(" Współrzędne położenia obiektu ", this);
    m_coordinates->setObjectName("GroupBox1");
    auto* grid = new QGridLayout(m_coordinates);
    m_x1 = numberEdit(m_coordinates, "X1Edit", "X1");
    m_y1 = numberEdit(m_coordinates, "Y1Edit", "Y1");
    m_x2 = numberEdit(m_coordinates, "X2Edit", "X2");
    m_y2 = numberEdit(m_coordinates, "Y2Edit", "Y2");
    // Both arrays run in the same order, since the index pairs each box with its label and its
    // grid column.
    QLineEdit* edits[] = {m_x1, m_y1, m_x2, m_y2};
    const char* names[] = {"X1", "Y1", "X2", "Y2"};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(names[i], m_coordinates);
        l->setBuddy(edits[i]);
        grid->addWidget(l, 0, i);
        grid->addWidget(edits[i], 1, i);
    }
    // The filter makes the arrow keys in X1 move the whole object and save it; see eventFilter.
    m_x1->installEventFilter(this);

    auto* horizontal = new QHBoxLayout;
    auto* hLabel = new QLabel("Pozycja ( prawo/lewo )", m_coordinates);
    auto* left = arrowButton(m_coordinates, "LeftSpeedButton", Qt::LeftArrow, "Przesuń w lewo");
    auto* right = arrowButton(m_coordinates, "RightSpeedButton", Qt::RightArrow, "Przesuń w prawo");
    horizontal->addWidget(left);
    horizontal->addWidget(right);
    horizontal->addWidget(hLabel, 1);
    auto* vertical = new QHBoxLayout;
    auto* vLabel = new QLabel("Pozycja ( góra/dół )", m_coordinates);
    auto* up = arrowButton(m_coordinates, "UpSpeedButton", Qt::UpArrow, "Przesuń w górę");
    auto* down = arrowButton(m_coordinates, "DownSpeedButton", Qt::DownArrow, "Przesuń w dół");
    vertical->addWidget(up);
    vertical->addWidget(down);
    vertical->addWidget(vLabel, 1);
    grid->addLayout(horizontal, 2, 0, 1, 4);
    grid->addLayout(vertical, 3, 0, 1, 4);
    connect(left, &QToolButton::clicked, this, [this] { LeftSpeedButtonClick(); });
    connect(right, &QToolButton::clicked, this, [this] { RightSpeedButtonClick(); });
    connect(up, &QToolButton::clicked, this, [this] { UpSpeedButtonClick(); });
    connect(down, &QToolButton::clicked, this, [this] { DownSpeedButtonClick(); });
    column->addWidget(m_coordinates);

    // The font of the object.
    auto* fontBox = new QGroupBox(" Ustawienia czcionki ", this);
    fontBox->setObjectName("GroupBox2");
    auto* form = new QGridLayout(fontBox);
    auto* sizeLabel = new QLabel("Rozmiar czcionki:", fontBox);
    m_fontSize = new QLineEdit(QStringLiteral("0"), fontBox);
    m_fontSize->setObjectName("FontSizeEdit");
    // The size changes only through the two arrow buttons or by loading a record.
    m_fontSize->setReadOnly(true);
    m_fontSize->setFixedWidth(60);
    m_fontSize->setAccessibleName("Rozmiar czcionki");
    sizeLabel->setBuddy(m_fontSize);
    auto* sizeUp = arrowButton(fontBox, "UpFontSizeSpeedButton", Qt::UpArrow, "Większa czcionka");
    auto* sizeDown = arrowButton(fontBox, "DownFontSizeSpeedButton", Qt::DownArrow, "Mniejsza czcionka");
    connect(sizeUp, &QToolButton::clicked, this, [this] { UpFontSizeSpeedButtonClick(); });
    connect(sizeDown, &QToolButton::clicked, this, [this] { DownFontSizeSpeedButtnClick(); });
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(m_fontSize);
    sizeRow->addWidget(sizeUp);
    sizeRow->addWidget(sizeDown);
    sizeRow->addStretch(1);
    form->addWidget(sizeLabel, 0, 0);
    form->addLayout(sizeRow, 0, 1);

    auto* nameLabel = new QLabel("Nazwa czcionki:", fontBox);
    m_fontName = new QComboBox(fontBox);
    m_fontName->setObjectName("FontsNameComboBox");
    // An editable list can show a stored font that this system lacks; NoInsert keeps typed names
    // from being added to the choices.
    m_fontName->setEditable(true);
    m_fontName->setInsertPolicy(QComboBox::NoInsert);
    m_fontName->setAccessibleName("Nazwa czcionki");
    m_fontName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    nameLabel->setBuddy(m_fontName);
    // This signal also fires when VariableComboBoxChange sets the text, so the note about a
    // substitute font is renewed for each loaded record as well as during typing.
    connect(m_fontName, &QComboBox::currentTextChanged, this, [this] { updateFontNote(); });
    form->addWidget(nameLabel, 1, 0);
    form->addWidget(m_fontName, 1, 1);
    m_fontNote = new QLabel(fontBox);
    m_fontNote->setObjectName("FontSubstituteLabel");
    m_fontNote->setVisible(false);
    form->addWidget(m_fontNote, 2, 0, 1, 2);

    auto* adjustLabel = new QLabel("Wyrównanie:", fontBox);
    m_adjustment = new QComboBox(fontBox);
    m_adjustment->setObjectName("AdjustmentComboBox");
    // The positions 0 to 3 are the alignment numbers stored in the record, so reordering these
    // texts would change the meaning of existing files.
    m_adjustment->addItems({"DO LEWEJ", "DO ŚRODKA", "DO PRAWEJ", "JUSTYFIKACJA"});
    m_adjustment->setAccessibleName("Wyrównanie");
    adjustLabel->setBuddy(m_adjustment);
    form->addWidget(adjustLabel, 3, 0);
    form->addWidget(m_adjustment, 3, 1);

    auto check = [fontBox](const char* name, const QString& text) {
        auto* c = new QCheckBox(text, fontBox);
        c->setObjectName(name);
        return c;
    };
    m_bold = check("PogrubienieCheckBox", "Pogrubienie");
    m_italic = check("KursywaCheckBox", "Kursywa");
    m_underline = check("PodkreslenieCheckBox", "Podkreślenie");
    m_strikeOut = check("PrzekreslenieCheckBox", "Przekreślenie");
    form->addWidget(m_bold, 4, 0);
    form->addWidget(m_italic, 4, 1);
    form->addWidget(m_underline, 5, 0);
    form->addWidget(m_strikeOut, 5, 1);
    column->addWidget(fontBox);

    auto* restore = new QPushButton("Przywróć oryginalne ustawienia fomatowania", this);
    restore->setObjectName("PrzywrocUstawieniaButton");
    QFont bold = restore->font();
    bold.setBold(true);
    restore->setFont(bold);
    // Without autoDefault the button does not take over Enter when it has the focus; Enter stays
    // with "Zastosuj".
    restore->setAutoDefault(false);
    connect(restore, &QPushButton::clicked, this, [this] { PrzywrocUstawieniaButtonClick(); });
    column->addWidget(restore);

    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton("Zastosuj", this);
    save->setObjectName("SaveButton");
    save->setDefault(true);
    connect(save, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
    auto* close = new QPushButton("Zamknij", this);
    close->setObjectName("CloseButton");
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, [this] { CloseButtonClick(); });
    buttons->addWidget(save);
    buttons->addWidget(close);
    column->addLayout(buttons);

    // The group buttons stand under the rest, inside the window, so that they can be used.
    static const char* const groupTexts[4] = {
        "Zastosuj do wszystkich zmiennych na pierwszej stronie świadectwa",
        "Zastosuj do wszystkich zmiennych na drugiej stronie świadectwa",
        "Zastosuj do wszystkich stałych na pierwszej stronie świadectwa",
        "Zastosuj do wszystkich stałych na drugiej stronie świadectwa",
    };
    // The index is the group number passed on to the question and to the saving: 0 and 1 are the
    // variables of pages 1 and 2, while 2 and 3 are the constants of pages 1 and 2. The lambda
    // captures g by value because the loop variable is gone when the click comes.
    for (int g = 0; g < 4; ++g) {
        m_group[g] = new QPushButton(QString::fromUtf8(groupTexts[g]), this);
        m_group[g]->setObjectName(QStringLiteral("ZastosujGrupa%1Button").arg(g));
        m_group[g]->setAutoDefault(false);
        connect(m_group[g], &QPushButton::clicked, this, [this, g] { vFunZastosujGrupowo(g); });
        column->addWidget(m_group[g]);
    }
}

int TFKalibracja::selectedType() const { return m_types->currentIndex(); }

QString TFKalibracja::selectedObject() const
{
    // The list shows a readable name beside the stored one; the stored one is the item's data.
    const QVariant stored = m_variable->currentData();
    // An item without data, or no selected item at all, falls back to the text on show.
    return stored.isValid() ? stored.toString() : m_variable->currentText();
}

// ---- openers ------------------------------------------------------------------------------

void TFKalibracja::beginFormatting(const RenderOptions& options)
{
    // The dialog works on its own copy, so the caller's options stay as they were; a change of
    // PrintNoDots is reported by the printNoDotsChosen signal instead.
    m_options = options;
    m_options.PrintingMode = false;
    m_options.FormattingMode = true;
}

void TFKalibracja::endFormatting()
{
    // The mode and the selected object are both cleared, so nothing of this session remains in the
    // options held here.
    m_options.FormattingMode = false;
    m_options.FormattingSelection.clear();
}

void TFKalibracja::openFromMainMenu(bool advanced, const RenderOptions& options)
{
    // Everything from here to exec() prepares what FormShow reads. The advanced flag decides which
    // object names are listed and whether the groups of constants can be used.
    setWindowTitle(advanced ? "Formatowanie zaawansowane" : "Formatowanie podstawowe");
    AdvancedMode = advanced;
    HideCoordinates = false;
    FillSamples = true;
    StartType = 0;
    m_editorContent = nullptr;
    m_editorType = -1;
    // The data of the student last read, to put back over the sample texts afterwards.
    const QByteArray student = m_record.student.StudentKey;

    beginFormatting(options);
    // The call returns only when the dialog is closed; until then the record holds sample texts.
    exec();
    endFormatting();

    m_students.bFunWczytajListeUczniow();
    // The sample texts live only in memory; no later command may take them for the
    // student's data, so the student's record is read again (or the documents emptied).
    const CertificateFile& file = m_students.file();
    // The tests run from left to right, so the file is read only when there is a key and a file.
    // If any of them fails, the documents are emptied and no sample text stays behind.
    if (student.isEmpty() || !file.exists() || !file.bFunWczytajDaneUcznia(student, m_record))
        m_record.clearDocuments();
}

void TFKalibracja::openFromEditor(QWidget* editor, int typeIndex, const RenderOptions& options,
                                      const DocumentContent* content)
{
    // Here the type is fixed by the editor, so its row is hidden, and the samples are left out
    // because the preview draws the editor's real content. The content is only borrowed and must
    // stay valid until the dialog closes.
    setWindowTitle("Czcionka");
    AdvancedMode = false;
    HideCoordinates = true;
    FillSamples = false;
    StartType = typeIndex;
    m_editorContent = content;
    m_editorType = typeIndex;
    m_typeLabel->hide();
    m_types->hide();

    beginFormatting(options);
    // The editor is out of sight while the dialog runs and comes back whichever way the dialog is
    // closed.
    if (editor)
        editor->hide();
    exec();
    if (editor)
        editor->show();
    // The same dialog object can be opened again, so the flags and the type row go back to their
    // usual state and the borrowed pointer is dropped.
    FillSamples = true;
    HideCoordinates = false;
    m_typeLabel->show();
    m_types->show();
    m_editorContent = nullptr;
    m_editorType = -1;
    endFormatting();
}

// ---- showing and the type -----------------------------------------------------------------

void TFKalibracja::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for example on restoring a minimised
    // window. Loading everything again then would throw away the values being edited.
    if (!event->spontaneous())
        FormShow();
}

void TFKalibracja::FormShow()
{
    // At the left edge of the screen, so the preview beside it stays in view.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().left() + 5, screen->availableGeometry().top() + 40);
    m_coordinates->setVisible(!HideCoordinates);

    // Clearing and refilling the list changes its current text several times; with the signals
    // blocked, updateFontNote does not run for each of these passing values.
    m_fontName->blockSignals(true);
    m_fontName->clear();
    m_fontName->addItems(QFontDatabase::families());
    m_fontName->blockSignals(false);

    // The first pass loads type 0 and its first object. The wanted type follows below, after the
    // samples have been filled in, so that its preview is drawn with them.
    m_types->setCurrentIndex(0);
    TypSwiadectwaComboBoxChange();
    if (m_variable->count() > 0)
        m_variable->setCurrentIndex(0);
    VariableComboBoxChange();
    if (FillSamples)
        fillAllWithSamples(m_record);
    // The type is clamped to the list: -1 would open type 0, and a number past the end the last
    // type.
    m_types->setCurrentIndex(qBound(0, StartType, kLiczbaTypowKalibracji - 1));
    TypSwiadectwaComboBoxChange();
    // With the focus in X1 the arrow keys move the object as soon as the window is open.
    m_x1->setFocus();
}

void TFKalibracja::setButtonsForType(int t)
{
    // The index is -1 when no type is selected, and then the buttons and the option stay as they
    // are.
    if (t < 0)
        return;
    // Types 0 to 3 allow both pages, while from type 4 on the two second-page groups are disabled.
    // The groups of constants need the advanced mode as well.
    const bool certificate = t <= 3;
    m_group[0]->setEnabled(true);
    m_group[1]->setEnabled(certificate);
    m_group[2]->setEnabled(AdvancedMode);
    m_group[3]->setEnabled(certificate && AdvancedMode);
    // Types 7 to 11 leave the option as it is; their pages are drawn from one file either way.
    if (t <= 6 && m_options.PrintNoDots != (t == 1)) {
        // The signal is sent only when the value really changes. Going from type 0 to type 1 sends
        // true, going on to type 8 sends nothing, and a later return to type 2 sends false.
        m_options.PrintNoDots = t == 1;
        emit printNoDotsChosen(t == 1);
    }
}

void TFKalibracja::TypSwiadectwaComboBoxChange()
{
    // The object names come first, because the steps below select one of them and look up its
    // record in the file of the new type.
    vFunWczytajZmienneKalibracji();
    // The option first: it chooses which certificate file the preview below draws.
    setButtonsForType(selectedType());
    if (m_variable->count() > 0)
        m_variable->setCurrentIndex(0);
    // Setting the index does not emit activated, so the record and the preview are loaded by this
    // call.
    VariableComboBoxChange();
}

void TFKalibracja::vFunWczytajZmienneKalibracji()
{
    m_variable->clear();
    QList<QByteArray> names;
    readLayoutObjectNamesInPageOrder(strFunPlikKalibracji(selectedType()), AdvancedMode, names);
    // A form without an entry in the document table gives a negative index, and its objects are
    // then listed under their stored names.
    const int entry = DocumentTable::indexOfFormName(layoutTypeForm(selectedType()).toLatin1());
    for (const QByteArray& n : names) {
        const QString stored = platform::fromCp1250(n);
        // The readable name is for the user only. The stored name travels as the item's data, and
        // the record is looked up and saved under that one.
        m_variable->addItem(entry >= 0 ? objectListEntry(DocumentTable::schema(entry), n) : stored, stored);
    }
}

void TFKalibracja::VariableComboBoxChange()
{
    // This is a reference, so the search fills the shared record that SaveButtonClick later starts
    // from.
    TRekordKalibracji& r = RekordKalibracji;
    const LayoutRecordSearch found = findLayoutRecord(strFunPlikKalibracji(selectedType()),
                                                                platform::toCp1250(selectedObject()), r);
    // After a failed search neither the fields nor the preview change. When the search merely
    // finds no record, the fields keep their earlier values but the preview is still redrawn.
    if (found == LayoutRecordSearch::Failed)
        return;
    if (found == LayoutRecordSearch::Found) {
        m_x1->setText(QString::number(r.X1));
        m_y1->setText(QString::number(r.Y1));
        m_x2->setText(QString::number(r.X2));
        m_y2->setText(QString::number(r.Y2));
        m_fontSize->setText(QString::number(r.RozmiarCzcionki));
        m_fontName->setEditText(platform::fromCp1250(r.NazwaCzcionki));
        // An alignment outside 0 to 3 has no item, so it is shown as no selection: 2 selects "DO
        // PRAWEJ", 7 selects nothing.
        m_adjustment->setCurrentIndex(r.Wyrownanie >= 0 && r.Wyrownanie <= 3 ? r.Wyrownanie : -1);
        m_bold->setChecked(r.Pogrubienie != 0);
        m_italic->setChecked(r.Kursywa != 0);
        m_underline->setChecked(r.Podkreslenie != 0);
        m_strikeOut->setChecked(r.Przekreslenie != 0);
    }
    vFunOdswiezPodgladKalibracji(selectedType());
}

void TFKalibracja::vFunOdswiezPodgladKalibracji(int typeIndex)
{
    const QString form = layoutTypeForm(typeIndex);
    // A type without a form has nothing to draw, and the same holds below when no document belongs
    // to the form.
    if (form.isEmpty())
        return;
    m_options.FormattingSelection = selectedObject();
    // The editor's content is used only for the type the editor was opened with. In other cases
    // the pointer is null and the document comes from the current record, which holds the samples
    // when opened from the main menu.
    const DocumentContent* content = typeIndex == m_editorType ? m_editorContent : nullptr;
    if (!content)
        content = m_record.documentOfForm(form.toLatin1());
    if (content)
        drawPreview(form, *content, m_options, m_preview);
}

// ---- storing --------------------------------------------------------------------------------

bool TFKalibracja::readInteger(QLineEdit* box, const QString& boxName, qint32& value)
{
    // On success the number goes to the caller without a message. On failure the user is told
    // which box is wrong and what it contains, and the focus moves there; callers must stop at
    // false before writing anything.
    if (parseWholeNumber(box->text(), value))
        return true;
    platform::messages().error(u"Pole „%1” musi zawierać liczbę całkowitą, a zawiera „%2”.\n"
                               u"Nic nie zostało zapisane."_qs.arg(boxName, box->text()));
    box->setFocus();
    return false;
}

bool TFKalibracja::SaveButtonClick()
{
    // The work is done on a copy of the last record. A refused value then leaves RekordKalibracji
    // untouched, and members without a field in this dialog keep their values.
    TRekordKalibracji r = RekordKalibracji;
    // The checks stop at the first wrong box, so the user gets one message at a time.
    if (!readInteger(m_x1, "X1", r.X1) || !readInteger(m_y1, "Y1", r.Y1) || !readInteger(m_x2, "X2", r.X2)
        || !readInteger(m_y2, "Y2", r.Y2) || !readInteger(m_fontSize, "Rozmiar czcionki", r.RozmiarCzcionki))
        return false;
    const QString font = m_fontName->currentText();
    bool encodable = true;
    // The flag turns false when the name has characters that code page 1250 cannot hold.
    r.NazwaCzcionki = platform::toCp1250(font, &encodable);
    // A comma or a line break would split the record's values in the file.
    if (!encodable || font.contains(u',') || font.contains(u'\n') || font.contains(u'\r')) {
        platform::messages().error(u"Nazwa czcionki „%1” nie może zawierać przecinka ani znaków spoza "
                                   u"polskiego alfabetu.\nNic nie zostało zapisane."_qs.arg(font));
        return false;
    }
    // The record carries its name in angle brackets, whereas findLayoutRecord is given the name
    // without them: an object Abc is saved as <Abc>.
    r.Nazwa = '<' + platform::toCp1250(selectedObject()) + '>';
    r.Wyrownanie = m_adjustment->currentIndex();
    r.Pogrubienie = m_bold->isChecked() ? 1 : 0;
    r.Kursywa = m_italic->isChecked() ? 1 : 0;
    r.Podkreslenie = m_underline->isChecked() ? 1 : 0;
    r.Przekreslenie = m_strikeOut->isChecked() ? 1 : 0;
    RekordKalibracji = r;
    const bool written = bFunZapiszRekordKalibracji(strFunPlikKalibracji(selectedType()), r);
    // The preview is redrawn after the write, so it comes from the file as it stands now; the
    // result tells the caller whether the record was stored.
    vFunOdswiezPodgladKalibracji(selectedType());
    return written;
}

bool TFKalibracja::moveBox(QLineEdit* a, const QString& nameA, QLineEdit* b, const QString& nameB, int delta)
{
    // Both edges are read before either is changed, so a wrong number in one box cannot move the
    // other edge alone. The distance between them stays the same: 100 and 250 moved by -1 become
    // 99 and 249.
    qint32 va = 0, vb = 0;
    if (!readInteger(a, nameA, va) || !readInteger(b, nameB, vb))
        return false;
    // The sum is made in 64 bits so that a step past the limit of a 32-bit number does not
    // overflow.
    a->setText(QString::number(qint64(va) + delta));
    b->setText(QString::number(qint64(vb) + delta));
    return true;
}

// The coordinates grow to the right and downwards, so left and up subtract one. These four change
// only the text of the boxes; the file is written by "Zastosuj" or by the arrow keys in X1.
bool TFKalibracja::LeftSpeedButtonClick() { return moveBox(m_x1, "X1", m_x2, "X2", -1); }
bool TFKalibracja::RightSpeedButtonClick() { return moveBox(m_x1, "X1", m_x2, "X2", 1); }
bool TFKalibracja::UpSpeedButtonClick() { return moveBox(m_y1, "Y1", m_y2, "Y2", -1); }
bool TFKalibracja::DownSpeedButtonClick() { return moveBox(m_y1, "Y1", m_y2, "Y2", 1); }

bool TFKalibracja::changeFontSize(int delta)
{
    qint32 size = 0;
    if (!readInteger(m_fontSize, "Rozmiar czcionki", size))
        return false;
    // As with the coordinates, the new size waits in its box until a save.
    m_fontSize->setText(QString::number(qint64(size) + delta));
    return true;
}

bool TFKalibracja::UpFontSizeSpeedButtonClick() { return changeFontSize(1); }
bool TFKalibracja::DownFontSizeSpeedButtnClick() { return changeFontSize(-1); }

bool TFKalibracja::eventFilter(QObject* watched, QEvent* event)
{
    // Arrow keys in X1 do more than the arrow buttons: they move the object and save it at once,
    // so the preview follows each press.
    if (watched == m_x1 && event->type() == QEvent::KeyPress) {
        bool moved = false;
        bool isArrow = true;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left:
            moved = LeftSpeedButtonClick();
            break;
        case Qt::Key_Up:
            moved = UpSpeedButtonClick();
            break;
        case Qt::Key_Right:
            moved = RightSpeedButtonClick();
            break;
        case Qt::Key_Down:
            moved = DownSpeedButtonClick();
            break;
        default:
            isArrow = false;
            break;
        }
        if (isArrow) {
            // After a refused number there is nothing new to save, and a second message about the
            // same box is avoided.
            if (moved)
                SaveButtonClick();
            // A failed read may have put the focus on another box; taking it back lets the next
            // arrow key arrive here again.
            m_x1->setFocus();
        }
        // The key goes on to the box as well.
    }
    return QDialog::eventFilter(watched, event);
}

void TFKalibracja::updateFontNote()
{
    const QString name = m_fontName->currentText().trimmed();
    // The comparison ignores case and surrounding spaces, so " arial" counts as present where
    // Arial is installed. An empty name gets no note.
    if (name.isEmpty() || QFontDatabase::families().contains(name, Qt::CaseInsensitive)) {
        m_fontNote->clear();
        m_fontNote->setVisible(false);
    } else {
        // QFontInfo tells which family the system really picks for the requested name.
        const QString used = QFontInfo(QFont(name)).family();
        m_fontNote->setText(u"Czcionki „%1” nie ma w systemie;\nzamiast niej zostanie użyta „%2”."_qs.arg(name, used));
        m_fontNote->setVisible(true);
    }
    // The dialog's size is fixed to its layout, which does not follow the note by itself.
    layout()->invalidate();
    layout()->activate();
}

// ---- restore and groups -------------------------------------------------------------------

void TFKalibracja::PrzywrocUstawieniaButtonClick()
{
    const int t = selectedType();
    // Restoring replaces the settings of the whole type, not just of the object on show, so it
    // asks first. A refusal or a failed restore leaves the fields as they are.
    if (!platform::messages().question(restoreLayoutQuestion(t), "Reset"))
        return;
    if (!restoreLayoutFile(t))
        return;
    // The names and the record are read again, since the fields still show the settings from
    // before the restore.
    TypSwiadectwaComboBoxChange();
    // The fourth object is selected if there is one: a list of 10 gives index 3, a list of 3 gives
    // no selection. The call below then loads the fields for that choice.
    m_variable->setCurrentIndex(m_variable->count() > 3 ? 3 : -1);
    VariableComboBoxChange();
}

void TFKalibracja::vFunZastosujGrupowo(int group)
{
    const QString question = groupChangeQuestion(group);
    // An empty question means that the group number is unknown, and nothing is changed.
    if (question.isEmpty()) {
        platform::messages().show("Błąd wyboru grupy", QString(), platform::Icon::None, platform::Buttons::Ok);
        return;
    }
    if (!platform::messages().question(question, "Zmiana grupowa"))
        return;
    // Only the font, alignment and style values are gathered. The coordinates are not read,
    // because one position cannot suit a whole group.
    GroupFont font;
    if (!readInteger(m_fontSize, "Rozmiar czcionki", font.RozmiarCzcionki))
        return;
    const QString name = m_fontName->currentText();
    bool encodable = true;
    font.NazwaCzcionki = platform::toCp1250(name, &encodable);
    // The name must pass the same test as in SaveButtonClick, since it goes into the same
    // comma-separated file.
    if (!encodable || name.contains(u',') || name.contains(u'\n') || name.contains(u'\r')) {
        platform::messages().error(u"Nazwa czcionki „%1” nie może zawierać przecinka ani znaków spoza "
                                   u"polskiego alfabetu.\nNic nie zostało zapisane."_qs.arg(name));
        return;
    }
    font.Wyrownanie = m_adjustment->currentIndex();
    font.Pogrubienie = m_bold->isChecked();
    font.Kursywa = m_italic->isChecked();
    font.Podkreslenie = m_underline->isChecked();
    font.Przekreslenie = m_strikeOut->isChecked();
    saveLayoutGroupFont(strFunPlikKalibracji(selectedType()), group, font);
    vFunOdswiezPodgladKalibracji(selectedType());
    // Odd groups belong to page 2 and even ones to page 1, so the user sees the page that was just
    // changed.
    m_preview.showPage(group == 1 || group == 3 ? 2 : 1);
}

// ---- closing ------------------------------------------------------------------------------

void TFKalibracja::CloseButtonClick()
{
    // The student list is read again before the dialog closes, so it is up to date when exec()
    // returns to the opener.
    m_students.bFunWczytajListeUczniow();
    done(QDialog::Accepted);
}

void TFKalibracja::reject()
{
    // Escape closes as "Zamknij" does.
    m_students.bFunWczytajListeUczniow();
    // QDialog::reject calls the virtual done(), so the preview is blanked on this way out too.
    QDialog::reject();
}

void TFKalibracja::done(int result)
{
    // Both preview pages are painted over: the formatting picture must not pass for a student's.
    for (int page = 1; page <= 2; ++page) {
        QImage image = m_preview.pageImage(page);
        // A page without a picture has nothing to cover and stays empty.
        if (image.isNull())
            continue;
        // The image is a copy, and filling it does not touch the one in the preview; it has to be
        // handed back. Filling keeps its size, so the page does not change its dimensions.
        image.fill(Qt::white);
        m_preview.setPageImage(page, image);
    }
    // The base call comes last because it hides the dialog and ends exec(), by which time the
    // pages are already white.
    QDialog::done(result);
}
