/*
 * Runs the print dialog: it turns eight edge boxes into a margin preset and sends a job to a
 * printer or into a PDF file. Each show refills the printer and preset lists; choosing a preset
 * loads its edges and printer correction, the step buttons change the boxes alone, and a print
 * uses the boxes as they stand, saved or not. "Drukuj" does nothing until setJob() has handed over
 * documents; it then checks the fit, reads the blank number, sends, records and reports. The trial
 * print shares send() with it but skips the checks and the register.
 */
#include "ui/PrintDialog.h"

#include "platform/Messages.h"
#include "program/Desktop.h"
#include "program/Settings.h"
#include "editors/DocumentSchema.h"
#include "printing/CalibrationPage.h"
#include "printing/FitReport.h"
#include "printing/PrintJob.h"
#include "rendering/PageRenderer.h"
#include "printing/PrinterCalibration.h"
#include "ui/FitCheckDialog.h"
#include "ui/PrinterCalibrationDialog.h"
#include "ui/PrinterDevice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

enum { L1, R1, T1, B1, L2, R2, T2, B2 };
// Indexes follow the edge order left, right, top, bottom, first for page 1 (0 to 3), then for page
// 2 (4 to 7). The hints below, m_edits and PresetValues are all walked with the same index, so a
// change of order has to be made in each of them.
const char* const kEditNames[8] = {"Strona1LewyEdit", "Strona1PrawyEdit", "Strona1GornyEdit", "Strona1DolnyEdit",
                                   "Strona2LewyEdit", "Strona2PrawyEdit", "Strona2GornyEdit", "Strona2DolnyEdit"};
const char* const kEditHints[8] = {"lewa krawędź", "prawa krawędź", "górna krawędź", "dolna krawędź",
                                   "lewa krawędź", "prawa krawędź", "górna krawędź", "dolna krawędź"};

// What the step buttons show and say to a screen reader; the arrows of the cross follow
// the page, the width and height buttons say what they do.
struct StepLook {
    Qt::ArrowType arrow;
    const char* text;
    const char* hint;
};
// Indexed by button number minus 1: 1 to 4 and 5 to 8 are the crosses (up, left, down, right), 9
// to 12 the size buttons of page 1, 13 to 16 those of page 2. The last pair is the other way
// round: 15 makes the page lower and 16 taller, while 11 makes it taller and 12 lower.
const StepLook kStepLooks[16] = {
    {Qt::UpArrow, "", "w górę"},          {Qt::LeftArrow, "", "w lewo"},
    {Qt::DownArrow, "", "w dół"},         {Qt::RightArrow, "", "w prawo"},
    {Qt::UpArrow, "", "w górę"},          {Qt::LeftArrow, "", "w lewo"},
    {Qt::DownArrow, "", "w dół"},         {Qt::RightArrow, "", "w prawo"},
    {Qt::NoArrow, "+", "szerzej o 2 mm"}, {Qt::NoArrow, "\u2212", "węziej o 2 mm"},
    {Qt::NoArrow, "+", "wyżej o 2 mm"},   {Qt::NoArrow, "\u2212", "niżej o 2 mm"},
    {Qt::NoArrow, "+", "szerzej o 2 mm"}, {Qt::NoArrow, "\u2212", "węziej o 2 mm"},
    {Qt::NoArrow, "\u2212", "niżej o 2 mm"}, {Qt::NoArrow, "+", "wyżej o 2 mm"},
};

} // namespace

// Creates the edge boxes and step buttons first, because the cross and sizes helpers further down
// place them by index into the group boxes. The lists stay empty here; FormShow() fills them at
// each show.
TFDrukuj::TFDrukuj(QWidget* parent) : QDialog(parent), m_printer(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("TFDrukuj"));
    setWindowTitle(QStringLiteral("Drukowanie"));
    setModal(true);

    auto* label1 = new QLabel(QStringLiteral("Nazwa drukarki:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    m_printers = new QComboBox(this);
    m_printers->setObjectName(QStringLiteral("DrukarkiComboBox"));
    m_printers->setAccessibleName(QStringLiteral("Nazwa drukarki"));
    m_printers->setMinimumContentsLength(28);
    label1->setBuddy(m_printers);
    m_duplex = new QCheckBox(QStringLiteral("Drukuj w trybie duplex"), this);
    m_duplex->setObjectName(QStringLiteral("DuplexCheck"));
    m_duplex->setChecked(false);
    m_entriesOnly = new QCheckBox(QStringLiteral("Drukuj tylko wpisy"), this);
    m_entriesOnly->setObjectName(QStringLiteral("DrukujTylkoWpisyCheckBox"));
    m_entriesOnly->setToolTip(QStringLiteral("Na blankiet z wydrukowanym całym formularzem: tylko wpisane dane, "
                                             "bez napisów stałych, kropek, ramek, godła i miejsca na pieczęć"));

    auto* label3 = new QLabel(QStringLiteral("Ustawienia wydruku"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    m_presets = new QComboBox(this);
    m_presets->setObjectName(QStringLiteral("MarginesyComboBox"));
    m_presets->setAccessibleName(QStringLiteral("Ustawienia wydruku"));
    m_presets->setMinimumContentsLength(20);
    label3->setBuddy(m_presets);
    // Blanks are strict-accountability prints: the register keeps each one's number.
    auto* blankLabel = new QLabel(QStringLiteral("Numer pierwszego druku"), this);
    blankLabel->setObjectName(QStringLiteral("NumerDrukuLabel"));
    m_firstBlank = new QLineEdit(this);
    m_firstBlank->setObjectName(QStringLiteral("NumerDrukuEdit"));
    m_firstBlank->setAccessibleName(QStringLiteral("Numer pierwszego druku"));
    m_firstBlank->setPlaceholderText(QStringLiteral("np. AB 0012345 (nieobowiązkowe)"));
    m_firstBlank->setToolTip(QStringLiteral("Seria i numer pierwszego druku; przy wydruku dla klasy kolejne druki "
                                            "dostają kolejne numery w rejestrze wydruków."));
    blankLabel->setBuddy(m_firstBlank);

    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // A push button in a dialog is auto-default by itself and would take over Enter when
        // focused. Turning that off leaves Enter to "Drukuj", the one button made default below.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* zapisz = button("ZapiszButton", QStringLiteral("Zapisz jako nowe ustawienia"));
    QPushButton* edycja = button("BitBtn1", QStringLiteral("Zapisz edycje ustawień"));
    QPushButton* usun = button("BitBtn2", QStringLiteral("Usuń ustawienia"));
    QPushButton* reset = button("ResetButton", QStringLiteral("Przywróć oryginalne ustawienia"));
    QPushButton* pomoc = button("PomocButton", QStringLiteral("Pomoc"));
    QPushButton* probny = button("WydrukProbnyButton", QStringLiteral("Wydruk próbny"));
    QPushButton* kalibracja = button("KalibracjaDrukarkiButton", QStringLiteral("Kalibracja drukarki..."));
    kalibracja->setToolTip(QStringLiteral("Strona z krzyżykami do zmierzenia linijką: program wyliczy, o ile ta "
                                          "drukarka przesuwa i rozciąga wydruk, i poprawi to w ustawieniach"));
    m_correctionLabel = new QLabel(this);
    m_correctionLabel->setObjectName(QStringLiteral("KalibracjaLabel"));
    m_correctionLabel->setWordWrap(true);
    QPushButton* drukuj = button("DrukujButton", QStringLiteral("Drukuj"));
    QPushButton* anuluj = button("AnulujButton", QStringLiteral("Anuluj"));
    drukuj->setDefault(true);

    for (int i = 0; i < 8; ++i) {
        auto* e = new QLineEdit(QStringLiteral("0"), this);
        e->setObjectName(QString::fromLatin1(kEditNames[i]));
        // The boxes cannot be typed into: their text comes from a loaded preset or from a step
        // button, both through setValues().
        e->setReadOnly(true);
        e->setEnabled(false);
        e->setAlignment(Qt::AlignCenter);
        e->setFixedWidth(44);
        e->setAccessibleName(QStringLiteral("Strona %1, %2 (mm)").arg(i < 4 ? 1 : 2).arg(QString::fromUtf8(kEditHints[i])));
        m_edits[i] = e;
    }
    for (int n = 1; n <= 16; ++n) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("SpeedButton%1").arg(n));
        const StepLook& look = kStepLooks[n - 1];
        if (look.arrow != Qt::NoArrow)
            b->setArrowType(look.arrow);
        else
            b->setText(QString::fromUtf8(look.text));
        // Buttons 1 to 4 and 9 to 12 belong to page 1, 5 to 8 and 13 to 16 to page 2. The page
        // goes into the accessible name, since the looks are the same for both pages.
        const int page = (n <= 4 || n == 9 || n == 10 || n == 11 || n == 12) ? 1 : 2;
        b->setAccessibleName(QStringLiteral("Strona %1 %2").arg(page).arg(QString::fromUtf8(look.hint)));
        b->setToolTip(b->accessibleName());
        b->setFixedSize(22, 22);
        // n is captured by value, so each button keeps its own number after the loop has moved on.
        connect(b, &QToolButton::clicked, this, [this, n] { SpeedButtonClick(n); });
        m_steps[n - 1] = b;
    }

    // A cross of four edit boxes with the four arrows between them.
    auto cross = [this](const char* name, const QString& title, int base, int firstStep) {
        auto* box = new QGroupBox(title, this);
        box->setObjectName(QString::fromLatin1(name));
        auto* g = new QGridLayout(box);
        g->setSpacing(2);
        // base is the index of the page's left edge, firstStep the number of its "up" button. For
        // page 2 they are 4 and 5: the top box is m_edits[6], and "up", "left", "down", "right"
        // are buttons 5, 6, 7, 8, held in m_steps[4] to m_steps[7].
        g->addWidget(m_edits[base + 2], 0, 1, 1, 3, Qt::AlignCenter);            // top
        g->addWidget(m_steps[firstStep - 1], 1, 2, Qt::AlignCenter);             // up
        g->addWidget(m_edits[base + 0], 2, 0);                                   // left
        g->addWidget(m_steps[firstStep], 2, 1);                                  // left
        g->addWidget(m_steps[firstStep + 2], 2, 3);                              // right
        g->addWidget(m_edits[base + 1], 2, 4);                                   // right
        g->addWidget(m_steps[firstStep + 1], 3, 2, Qt::AlignCenter);             // down
        g->addWidget(m_edits[base + 3], 4, 1, 1, 3, Qt::AlignCenter);            // bottom
        return box;
    };
    // Takes button numbers, counted from 1, and subtracts 1 for m_steps; the first of each pair
    // stands on the left.
    auto sizes = [this](const char* name, const QString& title, int widerA, int widerB, int tallerA, int tallerB) {
        auto* box = new QGroupBox(title, this);
        box->setObjectName(QString::fromLatin1(name));
        auto* g = new QGridLayout(box);
        g->addWidget(new QLabel(QStringLiteral("Szerokość"), box), 0, 0);
        g->addWidget(m_steps[widerA - 1], 0, 1);
        g->addWidget(m_steps[widerB - 1], 0, 2);
        g->addWidget(new QLabel(QStringLiteral("Wysokość"), box), 1, 0);
        g->addWidget(m_steps[tallerA - 1], 1, 1);
        g->addWidget(m_steps[tallerB - 1], 1, 2);
        return box;
    };
    QGroupBox* group1 = cross("GroupBox1", QStringLiteral(" Pozycjonowanie wydruku str 1 "), 0, 1);
    QGroupBox* group3 = cross("GroupBox3", QStringLiteral(" Pozycjonowanie wydruku str 2 "), 4, 5);
    QGroupBox* group2 = sizes("GroupBox2", QStringLiteral(" Szerokość / wysokość wydruku str 1"), 9, 10, 11, 12);
    // 16 comes before 15 because on page 2 the taller button has the higher number; this keeps
    // plus to the left of minus in both groups.
    QGroupBox* group4 = sizes("GroupBox4", QStringLiteral(" Szerokość / wysokość wydruku str 2"), 13, 14, 16, 15);

    auto* top = new QGridLayout;
    top->addWidget(label1, 0, 0);
    top->addWidget(m_printers, 0, 1);
    top->addWidget(m_duplex, 0, 2);
    top->addWidget(label3, 1, 0);
    top->addWidget(m_presets, 1, 1);
    top->addWidget(m_entriesOnly, 1, 2);
    top->addWidget(blankLabel, 2, 0);
    top->addWidget(m_firstBlank, 2, 1);
    auto* presets = new QGridLayout;
    presets->addWidget(zapisz, 0, 0);
    presets->addWidget(edycja, 0, 1);
    presets->addWidget(usun, 1, 0);
    presets->addWidget(reset, 1, 1);
    auto* pages = new QHBoxLayout;
    pages->addWidget(group1);
    pages->addWidget(group2);
    pages->addWidget(group3);
    pages->addWidget(group4);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(pomoc);
    bottom->addWidget(probny);
    bottom->addWidget(kalibracja);
    bottom->addStretch();
    bottom->addWidget(drukuj);
    bottom->addWidget(anuluj);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(presets);
    all->addWidget(m_correctionLabel);
    all->addLayout(pages);
    all->addLayout(bottom);
    // The dialog follows its layout's size hint, so it grows and shrinks as the correction label
    // gains lines or is hidden.
    all->setSizeConstraint(QLayout::SetFixedSize);

    // activated comes from a choice made by the user and not from setCurrentIndex(), so code that
    // selects an entry itself has to do the follow-up work, as FormShow() and the preset list
    // loader do.
    connect(m_printers, &QComboBox::activated, this, &TFDrukuj::DrukarkiComboBoxChange);
    connect(m_presets, &QComboBox::activated, this, &TFDrukuj::MarginesyComboBoxChange);
    connect(zapisz, &QPushButton::clicked, this, &TFDrukuj::ZapiszButtonClick);
    connect(edycja, &QPushButton::clicked, this, &TFDrukuj::BitBtn1Click);
    connect(usun, &QPushButton::clicked, this, &TFDrukuj::BitBtn2Click);
    connect(reset, &QPushButton::clicked, this, &TFDrukuj::ResetButtonClick);
    connect(pomoc, &QPushButton::clicked, this, &TFDrukuj::PomocButtonClick);
    connect(probny, &QPushButton::clicked, this, &TFDrukuj::WydrukProbnyButtonClick);
    connect(kalibracja, &QPushButton::clicked, this, &TFDrukuj::KalibracjaDrukarkiButtonClick);
    connect(drukuj, &QPushButton::clicked, this, &TFDrukuj::DrukujButtonClick);
    connect(anuluj, &QPushButton::clicked, this, &TFDrukuj::AnulujButtonClick);
}

TFDrukuj::~TFDrukuj() = default;

QString TFDrukuj::pdfEntry() { return QStringLiteral("Plik PDF"); }

// The dialog keeps the job until the next call. checkFit() may shorten its list of students, so
// the job handed in is not always the one that gets recorded.
void TFDrukuj::setJob(Job job) { m_job = std::move(job); }

// Returns the texts as they stand in the boxes; whether they are numbers is settled later, by
// presetMillimetres() or presetForPrinting().
PresetValues TFDrukuj::values() const
{
    PresetValues v;
    for (int i = 0; i < 8; ++i)
        v[i] = m_edits[i]->text();
    return v;
}

void TFDrukuj::setValues(const PresetValues& values)
{
    for (int i = 0; i < 8; ++i)
        m_edits[i]->setText(values[i]);
}

void TFDrukuj::showEvent(QShowEvent* event)
{
    // The lists are refilled on every show, not in the constructor, because the dialog is made
    // once and printers or presets may change between two prints.
    QDialog::showEvent(event);
    FormShow();
}

// Refills the printer list, picks an entry, then loads the presets. The entry is looked up by the
// name m_printer holds, so a PDF choice made last time is not taken up again while that printer is
// still listed.
void TFDrukuj::FormShow()
{
    m_printed = false;
    m_printers->clear();
    m_printers->addItems(QPrinterInfo::availablePrinterNames());
    // Has to be added last: pdfChosen() recognises it by its position, not by its text.
    m_printers->addItem(pdfEntry());
    // The printer chosen earlier in this run stays chosen; at first the system's default.
    QString current = m_printer.printerName();
    if (current.isEmpty() || m_printers->findText(current) < 0)
        current = QPrinterInfo::defaultPrinterName();
    int index = m_printers->findText(current);
    // Without a match the first entry is taken. With no printers installed that is the PDF entry
    // itself, the only one in the list.
    if (index < 0)
        index = 0;
    m_printers->setCurrentIndex(index);
    // The PDF entry's text is no printer name, so m_printer keeps the printer it had.
    if (!pdfChosen())
        m_printer.setPrinterName(m_printers->currentText());
    bFunWczytajListeUstawienMarginesow();
}

// Compares positions, so anything added after the PDF entry would break it. An empty list also
// gives true, as index -1 equals count 0 minus 1; that is the state before the first show.
bool TFDrukuj::pdfChosen() const { return m_printers->currentIndex() == m_printers->count() - 1; }

void TFDrukuj::DrukarkiComboBoxChange()
{
    // m_printer is left alone for PDF, which lets its name and settings outlast a print into a
    // file.
    if (pdfChosen())
        return;
    m_printer.setPrinterName(m_printers->currentText());
    vFunUstawDrukarke();
}

void TFDrukuj::vFunUstawDrukarke()
{
    if (pdfChosen())
        return;
    // Passes the duplex tick as it is when the printer is chosen. A tick changed afterwards does
    // not come through here; send() hands the current one to printDocuments().
    PrinterDevice(m_printer).vFunUstawDrukarke(m_duplex->isChecked());
}

// Reloads the preset names and selects the one remembered in the settings, which also reloads the
// edge boxes and the correction. Steps that were not saved are replaced by the stored values. To
// have a certain preset selected, write its name to the settings before calling this.
bool TFDrukuj::bFunWczytajListeUstawienMarginesow()
{
    // Cleared before reading, so a failed read leaves an empty list and not a stale one.
    m_presets->clear();
    QStringList names;
    // The :: reaches the free function, whose name this method hides inside the class.
    if (!::bFunWczytajListeUstawienMarginesow(names))
        return false;
    m_presets->addItems(names);
    // Case counts, so two presets that differ in nothing but case are not mixed up. When the
    // remembered name is gone the first preset is taken, and the call below then remembers that
    // one.
    const int chosen = m_presets->findText(lastMarginPresetSetting(),
                                             Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_presets->setCurrentIndex(chosen >= 0 ? chosen : 0);
    // setCurrentIndex() does not emit activated, so the preset has to be loaded by hand.
    MarginesyComboBoxChange();
    return true;
}

// Loads the selected preset into the boxes and remembers its name. Both the edges and the
// correction are read into locals first, so when the read fails, the boxes, m_correction and the
// remembered name stay as they were.
void TFDrukuj::MarginesyComboBoxChange()
{
    // The index is -1 when the list is empty; there is nothing to load then.
    if (m_presets->currentIndex() < 0)
        return;
    const QString name = m_presets->currentText();
    PresetValues v = values();
    PrinterCorrection correction;
    // The functions that look a preset up take its name in angle brackets, "<name>"; those that
    // write or delete one take the bare name.
    if (!bFunWczytajWybraneMarginesy("<" + name + ">", v, &correction))
        return;
    setValues(v);
    m_correction = correction;
    showCorrection();
    saveLastMarginPresetSetting(name);
}

// Stores the boxes and the current correction under a new name. Giving up the input box, a refused
// name or a failed look-up each end it before anything is written.
void TFDrukuj::ZapiszButtonClick()
{
    QString name = QStringLiteral("marginesy");
    if (!platform::messages().inputBox(QStringLiteral("Nowe ustawienia"), QStringLiteral("Nazwa"), name))
        return;
    // A name the file cannot hold as it is typed would read back as another.
    const QString problem = presetNameProblem(name);
    if (!problem.isEmpty()) {
        platform::messages().warning(problem, QStringLiteral("Nowe ustawienia"));
        return;
    }
    // Negative ends the action, 0 means the name is free, and a positive result means it is taken.
    const int exists = iFunSprawdzCzyIstnieje("<" + name + ">");
    if (exists < 0)
        return;
    // The new preset becomes the chosen one, as if picked from the list; an existing name
    // writes nothing and the list comes back with the preset chosen before.
    if (exists == 0 && bFunZapiszUstawieniaMarginesow(name, values(), m_correction))
        bFunZapiszDanaDoPlikuUstawien(kMarginPresetTag, name);
    bFunWczytajListeUstawienMarginesow();
}

// Overwrites the chosen preset by deleting its entry and writing it again, the write running only
// after a successful delete. m_correction is written along with the edges, as the new entry would
// otherwise lose the printer's calibration. No reload is needed, since the boxes already show what
// was written.
void TFDrukuj::BitBtn1Click()
{
    const QString name = m_presets->currentText();
    if (bFunSkasujWpis(name))
        bFunZapiszUstawieniaMarginesow(name, values(), m_correction);
}

void TFDrukuj::BitBtn2Click()
{
    // The remembered name still points at the deleted preset, so the reload normally finds no
    // match and falls back to the first one in the list.
    if (bFunSkasujWpis(m_presets->currentText()))
        bFunWczytajListeUstawienMarginesow();
}

void TFDrukuj::ResetButtonClick()
{
    if (restoreShippedPresets())
        bFunWczytajListeUstawienMarginesow();
}

void TFDrukuj::PomocButtonClick() { openManual(kManualPrinting); }

void TFDrukuj::AnulujButtonClick() { reject(); }

// Steps a copy of the values and puts it back only if stepPreset() accepts the step. Nothing is
// stored: the change counts for the next print, and is lost when a preset is loaded before it has
// been saved.
void TFDrukuj::SpeedButtonClick(int n)
{
    PresetValues v = values();
    if (stepPreset(n, v))
        setValues(v);
}

PrintOutcome TFDrukuj::send(PrintDocuments& documents, const PrintProgress& progress, bool* cancelled)
{
    *cancelled = false;
    // Shared by both targets. When the boxes give no usable preset it returns an empty outcome
    // without calling printDocuments(); cancelled stays false then, so the caller handles it as a
    // print that was tried.
    auto run = [&](PrintDevice& device) -> PrintOutcome {
        const std::optional<std::array<int, 8>> mm = presetForPrinting(m_presets->currentText(), values());
        if (!mm)
            return {};
        return printDocuments(device, documents, *mm, m_duplex->isChecked(), progress, m_correction);
    };
    if (pdfChosen()) {
        platform::FileDialogOptions options;
        options.caption = QStringLiteral("Zapisz wydruk jako plik PDF");
        options.filter = QStringLiteral("Pliki PDF (*.pdf)");
        options.defaultSuffix = QStringLiteral("pdf");
        const QString path = platform::messages().saveFileName(options);
        // An empty path means that no file was chosen. m_sentTo is still untouched here, and the
        // caller stops without recording anything.
        if (path.isEmpty()) {
            *cancelled = true;
            return {};
        }
        PdfDevice pdf(path);
        // Set before the pages go out, so the register gets its target whatever the outcome.
        m_sentTo = path;
        return run(pdf);
    }
    PrinterDevice printer(m_printer);
    m_sentTo = printer.name();
    return run(printer);
}

// Carries out one print, in an order that matters: the entries-only choice comes before the fit
// check so that check and print work on the same setting, and the fit check comes before the blank
// number because it may drop documents, and the number is tested against how many are left. A
// refusal at either step, or no file name, returns with the dialog still open.
void TFDrukuj::DrukujButtonClick()
{
    m_printed = false;
    if (!m_job.documents)
        return;
    m_job.documents->setEntriesOnly(m_entriesOnly->isChecked());
    if (!checkFit())
        return;
    std::optional<BlankNumber> firstBlank;
    if (!firstBlankNumber(firstBlank))
        return;
    bool cancelled = false;
    const PrintOutcome outcome = send(*m_job.documents, m_job.progress, &cancelled);
    if (cancelled)
        return;
    // With no students, nothing is recorded and the blank number box keeps its text.
    if (!m_job.students.isEmpty()) {
        // Works on a copy, so the details filled in for this print do not stay in the job.
        PrintedJob printed = m_job.printed;
        // Read after the fit check, so pages of documents left out there are not counted.
        printed.pages = m_job.documents->pageCount();
        printed.toPdf = pdfChosen();
        printed.target = m_sentTo;
        printed.preset = m_presets->currentText();
        // Empty when no number was typed. Otherwise the box is moved on below by the blanks used
        // up, where a document with just its front sent counts too: 3 whole and 1 front-only make
        // 4, so the box gets at(4), the fifth number of the run.
        printed.firstBlank = firstBlank;
        const QString unrecorded = recordPrint(PrintRegister::ofDataFolder(), printed, m_job.students, outcome);
        if (!unrecorded.isEmpty())
            emit registerNotWritten(unrecorded);
        // The next print starts on the next blank.
        if (firstBlank)
            m_firstBlank->setText(firstBlank->at(outcome.documents.count(DocumentSent::Whole)
                                                 + outcome.documents.count(DocumentSent::FrontOnly)));
    }
    m_printed = outcome.complete;
    // The callback may be empty, and calling an empty std::function throws. It gets the outcome in
    // full, as the dialog closes after an incomplete print as well.
    if (m_job.finished)
        m_job.finished(outcome);
    accept();
}

// Gathers one row for each text that does not fit, over all documents, and opens the check window
// only if there are some. Needs m_job.documents to be set, which its caller has tested.
bool TFDrukuj::checkFit()
{
    PrintDocuments& documents = *m_job.documents;
    const int count = documents.count();
    const QString form = documents.form();
    const int entry = DocumentTable::indexOfFormName(form.toLatin1());
    // A form that is not in the document table is shown by its own name.
    const QString title = entry >= 0 ? DocumentTable::schema(entry).treeTitle : form;
    // Millimetres on paper under the preset about to be used (the shipped mapping when its
    // values are no numbers: the print refuses them anyway).
    const std::array<int, 8> mm = presetMillimetres(values()).value_or(std::array<int, 8>{5, 205, 0, 297, 5, 205, 0, 297});
    std::unique_ptr<QProgressDialog> progress;
    if (count > 1) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Sprawdzanie, czy teksty mieszczą się w polach..."),
                                                     QStringLiteral("Anuluj"), 0, count, this);
        progress->setWindowTitle(QStringLiteral("Sprawdzenie przed drukiem"));
        progress->setWindowModality(Qt::WindowModal);
        // The progress window appears only if the check looks like taking longer than half a
        // second.
        progress->setMinimumDuration(500);
    }
    QList<FitCheckDialog::Row> rows;
    for (int i = 0; i < count; ++i) {
        if (progress) {
            // With a modal progress window setValue() also processes events; that is how a click
            // on "Anuluj" gets through for the test on the next line.
            progress->setValue(i);
            if (progress->wasCanceled())
                return false;
        }
        QString student = documents.name(i);
        // value() returns a default entry for an index out of range, so a job without students
        // leaves the name empty here.
        if (student.isEmpty())
            student = m_job.students.value(i).key;
        for (const FitProblem& p : documents.fitProblems(i)) {
            QString field = fitFieldName(form, p.control);
            // An empty field name has no first character to raise.
            if (!field.isEmpty())
                field[0] = field[0].toUpper();
            rows.append({i, student, title, field, p.text, fitProblemText(p, paperMmPerUnit(mm, p.page))});
        }
    }
    // Destroys the progress window before the next one opens. The loop stops at count - 1, so the
    // window never reaches its maximum and would not close by itself.
    progress.reset();
    if (rows.isEmpty())
        return true;
    FitCheckDialog window(rows, count, documents.canLeaveOut(), this);
    window.exec();
    switch (window.choice()) {
    case FitCheckDialog::Choice::PrintAnyway:
        return true;
    case FitCheckDialog::Choice::LeaveOut: {
        const QList<int>& left = window.documentsWithProblems();
        // count keeps the number from before this call, and the students are dropped only if there
        // was one for each document. They go from the back, which relies on ascending indexes:
        // with 1 and 3 to drop, 3 goes first, since removing 1 first would shift the old 3 to
        // position 2.
        documents.leaveOut(left);
        // The register lists the documents in print order.
        if (m_job.students.size() == count)
            for (qsizetype i = left.size() - 1; i >= 0; --i)
                m_job.students.removeAt(left[i]);
        // When every document was left out there is nothing to send, and the print stops.
        return documents.count() > 0;
    }
    case FitCheckDialog::Choice::Cancel:
        break;
    }
    return false;
}

// The number is optional: an empty box gives true with number unset. A typed one has to parse and
// leave room for the whole job; otherwise the user is told why and the focus returns to the box.
bool TFDrukuj::firstBlankNumber(std::optional<BlankNumber>& number) const
{
    number.reset();
    const QString typed = m_firstBlank->text().trimmed();
    if (typed.isEmpty())
        return true;
    QString why;
    number = parseBlankNumber(typed, &why);
    // at() counts from 0, so the last document takes at(count - 1), and an empty result means that
    // it no longer fits the digits. With 9998 and three documents the last would be 10000, five
    // digits where there are four, so the number is refused.
    if (number && number->at(m_job.documents->count() - 1).isEmpty())
        why = QStringLiteral("Numery %1 druków od \"%2\" nie zmieszczą się w %3 cyfrach numeru.")
                  .arg(m_job.documents->count())
                  .arg(number->text())
                  .arg(number->digits.size());
    else if (number)
        return true;
    // A number that parsed but ran out of digits is still set here, and must not reach the caller
    // along with false.
    number.reset();
    platform::messages().warning(why, QStringLiteral("Numer pierwszego druku"));
    m_firstBlank->setFocus();
    return false;
}

// Composes a calibration page from the job's form and options and sends it like a real print, with
// the same target, preset, correction and duplex tick. The job's documents are not sent, progress
// is empty, the outcome is dropped and the dialog stays open.
void TFDrukuj::WydrukProbnyButtonClick()
{
    if (!m_job.documents)
        return;
    const PrintDocuments& documents = *m_job.documents;
    QString bad;
    const std::optional<std::array<int, 8>> mm = presetMillimetres(values(), &bad);
    // The fallback zeros go into the composed page alone; send() reads the boxes again and refuses
    // a preset it cannot use.
    ComposedDocument page(documents.form(), documents.options(),
                          calibrationPages(documents.form(), documents.options(), m_presets->currentText(),
                                           mm.value_or(std::array<int, 8>{})));
    bool cancelled = false;
    send(page, {}, &cancelled);
}

// Writes one line for each page that has a correction, and hides the label when neither has one,
// so that it takes no room in the layout.
void TFDrukuj::showCorrection()
{
    QStringList text;
    if (m_correction.page1)
        text << QStringLiteral("Poprawka drukarki, strona 1: ") + errorSummary(*m_correction.page1);
    if (m_correction.page2)
        text << QStringLiteral("Poprawka drukarki, strona 2: ") + errorSummary(*m_correction.page2);
    m_correctionLabel->setText(text.join(QLatin1Char('\n')));
    m_correctionLabel->setVisible(!text.isEmpty());
}

// Hands the calibration window the current printer, preset and boxes, and a function that prints
// its page. The window never sees the printer or the file itself.
void TFDrukuj::KalibracjaDrukarkiButtonClick()
{
    PrinterCalibrationDialog::Setup setup;
    setup.printerName = m_printers->currentText();
    setup.presetName = m_presets->currentText();
    setup.values = values();
    // The crosses where this printer can print them; the page is printed on it (or into a
    // PDF file) without preset or correction, so that they measure the printer alone.
    if (pdfChosen()) {
        // This device is made just to be asked for its printable area; the path is empty because
        // the file name is asked for at each print of the page.
        setup.crosses = calibrationCrosses(PdfDevice(QString()).printableMillimetres());
        setup.printPage = [](bool withBack) {
            platform::FileDialogOptions options;
            options.caption = QStringLiteral("Zapisz stronę kalibracyjną jako plik PDF");
            options.filter = QStringLiteral("Pliki PDF (*.pdf)");
            options.defaultSuffix = QStringLiteral("pdf");
            const QString path = platform::messages().saveFileName(options);
            if (path.isEmpty())
                return false;
            PdfDevice pdf(path);
            return printCalibrationPage(pdf, withBack);
        };
    } else {
        setup.crosses = calibrationCrosses(PrinterDevice(m_printer).printableMillimetres());
        // Capturing this is enough, because the window that calls the function lives no longer
        // than this method.
        setup.printPage = [this](bool withBack) {
            PrinterDevice printer(m_printer);
            return printCalibrationPage(printer, withBack);
        };
    }
    PrinterCalibrationDialog window(std::move(setup), this);
    window.exec();
    // A name is set only when the window saved something. The reload then brings in the new
    // preset, or the new correction of the chosen one.
    if (!window.savedPreset().isEmpty())
        bFunWczytajListeUstawienMarginesow();
}
