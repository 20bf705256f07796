/*
 * Shows a CSV list of students as a correctable preview and writes the accepted ones into the
 * certificate file. importStudentsFromFile() loads the file into a StudentImport, turns away what
 * the dialog could not show, and opens the dialog on that same object. The dialog keeps no rows of
 * its own: every control passes its change to the import and then redraws from it. fillTable()
 * rebuilds the table when columns or rows may differ, refreshRows() only renews marks and notes,
 * and refreshChoices() ends both with the counts. The table's signals are blocked during its own
 * writing, so itemChanged means a correction by the user.
 */
#include "ui/ImportDialog.h"

#include "editors/SchoolTemplate.h"
#include "platform/Messages.h"
#include "platform/TextCodec.h"
#include "program/EventLog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The notes and the sex stand before the file's own columns.
constexpr int kFirstFileColumn = 2;
const QColor kSkippedColour(0xF6, 0xC9, 0xC9); // not imported
const QColor kAnywayColour(0xFB, 0xEE, 0xB8);  // imported although marked

const QList<QPair<QString, QChar>>& separators()
{
    // The order here is the order of the separator box; the character stored with each name is
    // what findData() looks up and what is handed to the import.
    static const QList<QPair<QString, QChar>> list = {
        {u"średnik ( ; )"_qs, u';'}, {QStringLiteral("przecinek ( , )"), u','}, {QStringLiteral("tabulator"), u'\t'}};
    return list;
}

// Gives an empty text for a character that is not in separators().
QString separatorName(QChar c)
{
    for (const auto& s : separators())
        if (s.second == c)
            return s.first;
    return {};
}

QString rowsWord(int n)
{
    // 1 wiersz, 2-4 wiersze, 5+ wierszy (12-14 wierszy)
    if (n == 1)
        return QStringLiteral("wiersz");
    // The last digit picks the form, except in the teens: 3 and 22 give "wiersze", while 12 and
    // 112 fall to "wierszy" because n % 100 is 12. Zero also ends in "wierszy".
    if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14))
        return QStringLiteral("wiersze");
    return QStringLiteral("wierszy");
}

QString tooWideText(const csv::TooWide& wide)
{
    return u"Plik ma za dużo kolumn: %1 w wierszu %2, a import uczniów może użyć najwyżej %3."_qs
        .arg(wide.cells)
        .arg(wide.line)
        .arg(kMaxImportColumns);
}
} // namespace

// The import is kept by reference and must outlive the dialog. Each control is set from it before
// its signal is connected, so building the dialog changes nothing in the import.
StudentImportDialog::StudentImportDialog(StudentImport& import, const QString& path, CertificateFile target,
                                         QWidget* parent)
    : QDialog(parent), m_import(import), m_target(std::move(target))
{
    setObjectName(QStringLiteral("TFImportUczniow"));
    setWindowTitle(u"Import uczniów z pliku"_qs);
    setModal(true);

    auto* fileLabel = new QLabel(u"Plik: "_qs + QFileInfo(path).fileName(), this);
    fileLabel->setToolTip(path);

    m_encoding = new QComboBox(this);
    m_encoding->setObjectName(QStringLiteral("KodowanieComboBox"));
    m_encoding->addItem(QStringLiteral("UTF-8"), int(csv::Encoding::Utf8));
    m_encoding->addItem(QStringLiteral("Windows-1250"), int(csv::Encoding::Cp1250));
    m_encoding->setCurrentIndex(import.format().encoding == csv::Encoding::Utf8 ? 0 : 1);
    m_separator = new QComboBox(this);
    m_separator->setObjectName(QStringLiteral("SeparatorComboBox"));
    for (const auto& s : separators())
        m_separator->addItem(s.first, s.second);
    // A separator outside the list gives -1, which leaves the box without a selection.
    m_separator->setCurrentIndex(m_separator->findData(import.format().separator));
    m_header = new QCheckBox(u"Pierwszy wiersz zawiera nazwy kolumn"_qs, this);
    m_header->setObjectName(QStringLiteral("NaglowkiCheckBox"));
    m_header->setChecked(import.hasHeader());
    const csv::Format& f = import.format();
    // Written once, from the format the import has on opening; changing the boxes later does not
    // alter this line.
    m_detected = new QLabel(u"Wykryto: %1, separator: %2."_qs
                                .arg(f.encoding == csv::Encoding::Cp1250 ? QStringLiteral("Windows-1250")
                                         : f.bom                          ? u"UTF-8 ze znacznikiem BOM"_qs
                                                                          : QStringLiteral("UTF-8"),
                                     separatorName(f.separator)),
                            this);

    auto* encodingLabel = new QLabel(QStringLiteral("&Kodowanie:"), this);
    encodingLabel->setBuddy(m_encoding);
    auto* separatorLabel = new QLabel(QStringLiteral("&Separator:"), this);
    separatorLabel->setBuddy(m_separator);
    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(encodingLabel);
    formatRow->addWidget(m_encoding);
    formatRow->addSpacing(12);
    formatRow->addWidget(separatorLabel);
    formatRow->addWidget(m_separator);
    formatRow->addSpacing(12);
    formatRow->addWidget(m_header);
    formatRow->addStretch();

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("PodgladTableWidget"));
    m_table->setAccessibleName(u"Podgląd importowanych wierszy"_qs);
    // A row that cannot be imported as it stands is corrected here: the file's cells and the
    // sex can be typed over (F2, a double click, or simply typing).
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setWordWrap(false);

    auto* choicesBox = new QGroupBox(u"Wiersze z uwagami"_qs, this);
    auto* grid = new QGridLayout(choicesBox);
    // The lists filled here share their index with kImportProblems, which choiceCombo() and
    // refreshChoices() rely on. In each box index 0 means skip and index 1 import anyway; a kind
    // that is never imported gets index 0 alone.
    for (int k = 0; k < int(kImportProblems.size()); ++k) {
        const ImportProblem problem = kImportProblems[k];
        auto* label = new QLabel(choicesBox);
        auto* combo = new QComboBox(choicesBox);
        combo->setObjectName(QStringLiteral("WyborComboBox%1").arg(k + 1));
        combo->addItem(bNeverImported(problem) ? u"zawsze pomiń"_qs : u"pomiń"_qs);
        if (!bNeverImported(problem))
            combo->addItem(QStringLiteral("importuj mimo to"));
        else
            combo->setToolTip((problem == Unencodable    ? u"Takich znaków nie można zapisać w pliku świadectw"_qs
                               : problem == BreaksRecord ? u"Takiego tekstu nie można zapisać w pliku świadectw"_qs
                                                         : u"Taki wiersz objął dalsze wiersze pliku"_qs)
                              + u": te wiersze są zawsze pomijane. Popraw je w arkuszu i zaimportuj ponownie."_qs);
        // Set before the connection below: a signal at this point would run refreshRows() and
        // through it refreshChoices(), which needs every choice, the summary and the import button
        // to exist.
        combo->setCurrentIndex(import.importAnyway(problem) ? 1 : 0);
        label->setBuddy(combo);
        grid->addWidget(label, k, 0);
        grid->addWidget(combo, k, 1);
        m_choices << combo;
        m_choiceLabels << label;
        connect(combo, &QComboBox::currentIndexChanged, this, [this, problem](int index) {
            m_import.setImportAnyway(problem, index == 1);
            refreshRows();
        });
    }
    grid->setColumnStretch(2, 1);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("PodsumowanieLabel"));

    m_importButton = new QPushButton(QStringLiteral("Importuj"), this);
    m_importButton->setObjectName(QStringLiteral("ImportujButton"));
    m_importButton->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Anuluj"), this);
    cancel->setObjectName(QStringLiteral("AnulujButton"));
    connect(m_importButton, &QPushButton::clicked, this, &StudentImportDialog::ImportujButtonClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The school's data on every new student's documents in the same step, as the editors'
    // load buttons would put it; only when a template has been saved.
    m_schoolTemplate = std::make_unique<Document>(schoolTemplateSchema());
    bool templateSaved = false;
    // A failed read counts as no template, whatever the flag says. The check box is then off and
    // disabled, and ImportujButtonClick() passes no template on.
    if (!bFunWczytajSzablonDanychSzkoly(*m_schoolTemplate, &templateSaved))
        templateSaved = false;
    m_applyTemplate = new QCheckBox(u"Zastosuj szablon danych szkoły do importowanych uczniów"_qs, this);
    m_applyTemplate->setObjectName(QStringLiteral("SzablonSzkolyCheckBox"));
    m_applyTemplate->setEnabled(templateSaved);
    m_applyTemplate->setChecked(templateSaved);
    if (!templateSaved)
        m_applyTemplate->setToolTip(u"Szablon danych szkoły nie został jeszcze utworzony."_qs);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_summary, 1);
    buttons->addWidget(m_importButton);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fileLabel);
    layout->addLayout(formatRow);
    layout->addWidget(m_detected);
    layout->addWidget(m_table, 1);
    layout->addWidget(choicesBox);
    layout->addWidget(m_applyTemplate);
    layout->addLayout(buttons);

    connect(m_encoding, &QComboBox::currentIndexChanged, this, [this] {
        // The old encoding is remembered because the width is known only after the import has
        // taken the new one. If the result is too wide, the import goes back first and the box
        // after it, and the table still fits.
        const csv::Encoding before = m_import.format().encoding;
        m_import.setEncoding(csv::Encoding(m_encoding->currentData().toInt()));
        if (refusedAsTooWide()) {
            m_import.setEncoding(before);
            // Without the block, putting the old entry back would run this handler a second time.
            const QSignalBlocker block(m_encoding);
            m_encoding->setCurrentIndex(m_encoding->findData(int(before)));
            return;
        }
        // Another encoding can change headings and cells, so the table is rebuilt, not just marked
        // again.
        fillTable();
    });
    connect(m_separator, &QComboBox::currentIndexChanged, this, [this] {
        // Same sequence as for the encoding: try, check the width, and on refusal restore both the
        // import and the box. A separator directly decides how many columns a line has.
        const QChar before = m_import.format().separator;
        m_import.setSeparator(m_separator->currentData().toChar());
        if (refusedAsTooWide()) {
            m_import.setSeparator(before);
            const QSignalBlocker block(m_separator);
            m_separator->setCurrentIndex(m_separator->findData(before));
            return;
        }
        fillTable();
    });
    connect(m_header, &QCheckBox::toggled, this, [this](bool on) {
        // The first line becomes a heading or a student, so the number of rows can change and the
        // table is rebuilt.
        m_import.setHasHeader(on);
        fillTable();
    });

    connect(m_table, &QTableWidget::itemChanged, this, &StudentImportDialog::cellCorrected);
    // Must come after all widgets are made, since the filling ends in refreshChoices(), which
    // writes to the choice labels, the summary and the import button.
    fillTable();
    resize(900, 600);
}

// Defined here and not in the header, where Document is only declared: the unique_ptr needs the
// complete type to delete the template.
StudentImportDialog::~StudentImportDialog() = default;

bool StudentImportDialog::refusedAsTooWide()
{
    if (m_import.tooWide().line == 0)
        return false;
    // The table is not rebuilt: the earlier choice comes back, with its columns.
    platform::messages().warning(tooWideText(m_import.tooWide()) + u"\n\nPrzywrócono poprzednie ustawienie."_qs,
                                 QStringLiteral("Import"));
    return true;
}

// Null for a column outside the table. The pointers are good until the next fillTable(), which
// makes new boxes.
QComboBox* StudentImportDialog::columnCombo(int column) const { return m_columnCombos.value(column); }

// Null when the problem is not among kImportProblems.
QComboBox* StudentImportDialog::choiceCombo(ImportProblem problem) const
{
    for (int k = 0; k < int(kImportProblems.size()); ++k)
        if (kImportProblems[k] == problem)
            return m_choices[k];
    return nullptr;
}

// Rebuilds headings, field boxes and cells from the import, then leaves notes, sex and colours to
// refreshRows(). Text typed into the table survives only as far as the import has taken it over.
void StudentImportDialog::fillTable()
{
    const int columns = m_import.columnCount();
    const QList<ImportRow>& rows = m_import.rows();
    const QSignalBlocker quiet(m_table); // the table's own filling is no correction
    m_table->clear();
    // The boxes of the previous filling are forgotten together with the table, so columnCombo()
    // finds only the current ones.
    m_columnCombos.clear();
    m_table->setColumnCount(columns + kFirstFileColumn);
    // One row more than there are students, for the field boxes: 3 students make 4 table rows, and
    // student r stands in table row r + 1.
    m_table->setRowCount(int(rows.size()) + 1);

    // The notes first, where the eye starts; the sex as it will be stored, which can be
    // corrected there; then the file's columns.
    QStringList labels{QStringLiteral("Uwagi"), u"Płeć"_qs};
    const QStringList headings = m_import.headings();
    for (int c = 0; c < columns; ++c) {
        // A missing or blank heading is replaced by the column's number counted from 1, so the
        // first file column reads "kolumna 1".
        const QString h = headings.value(c).simplified();
        labels << (h.isEmpty() ? u"kolumna %1"_qs.arg(c + 1) : h);
    }
    m_table->setHorizontalHeaderLabels(labels);

    // The first row holds the field of every column.
    QStringList vertical{QStringLiteral("pole")};
    auto* fieldRow = new QTableWidgetItem(u"pole ucznia w kolumnie:"_qs);
    fieldRow->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fieldRow->setFlags(fieldRow->flags() & ~Qt::ItemIsEditable);
    fieldRow->setForeground(palette().brush(QPalette::PlaceholderText));
    m_table->setItem(0, 0, fieldRow);
    for (int c = 0; c < columns; ++c) {
        auto* combo = new QComboBox(m_table);
        combo->setObjectName(QStringLiteral("KolumnaComboBox%1").arg(c + 1));
        combo->setAccessibleName(u"Pole ucznia dla kolumny %1"_qs.arg(labels[c + kFirstFileColumn]));
        // Fields are added in the order of their values from 0, so a box's index is the
        // ImportField itself. Both setCurrentIndex() and the handler below depend on this.
        for (int f = 0; f < kImportFieldCount; ++f)
            combo->addItem(importFieldLabel(ImportField(f)), f);
        combo->setCurrentIndex(int(m_import.mapping(c)));
        // A new mapping alters how the cells are understood but not their text, so the marks,
        // notes and counts are enough to renew. The column is captured by value, as the loop
        // variable is gone when the signal comes.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, c](int index) {
            m_import.setMapping(c, ImportField(index));
            refreshRows();
        });
        m_table->setCellWidget(0, c + kFirstFileColumn, combo);
        m_columnCombos << combo;
    }
    for (int r = 0; r < rows.size(); ++r) {
        // The row header shows the line recorded by the import, the number by which the user finds
        // the row in the file, not the table's own row number.
        vertical << QString::number(rows[r].line);
        auto* notes = new QTableWidgetItem;
        notes->setFlags(notes->flags() & ~Qt::ItemIsEditable);
        m_table->setItem(r + 1, 0, notes);
        // Left empty here; refreshRows() writes the sex and the notes.
        m_table->setItem(r + 1, 1, new QTableWidgetItem);
        // A row shorter than the widest one gets empty cells. Runs of white space are collapsed
        // for display, while the import keeps its own text.
        for (int c = 0; c < columns; ++c)
            m_table->setItem(r + 1, c + kFirstFileColumn, new QTableWidgetItem(rows[r].cells.value(c).simplified()));
    }
    m_table->setVerticalHeaderLabels(vertical);
    // Before the widths are measured, so that the notes and the sex count in them. The row count
    // already matches, so refreshRows() does not call back here.
    refreshRows();
    m_table->resizeColumnsToContents();
    // Widths are held between 160 and 320 for the notes and between 110 and 220 for the rest: a
    // measured 300 stays 300 for the notes but becomes 220 elsewhere, and 90 becomes 110.
    for (int c = 0; c < columns + kFirstFileColumn; ++c)
        m_table->setColumnWidth(c, std::min(std::max(m_table->columnWidth(c), c == 0 ? 160 : 110), c == 0 ? 320 : 220));
}

void StudentImportDialog::refreshRows()
{
    const int columns = m_import.columnCount();
    const QList<ImportRow>& rows = m_import.rows();
    // The call cannot go round endlessly: fillTable() sets the matching row count before it calls
    // this method again.
    if (m_table->rowCount() != rows.size() + 1) { // the header choice changed the rows
        fillTable();
        return;
    }
    for (int r = 0; r < rows.size(); ++r) {
        const ImportRow& row = rows[r];
        const bool chosen = m_import.isChosen(row);
        // Three cases: left out, imported although it has problems, and imported without any. The
        // last keeps an invalid colour, which below stands for the table's normal background.
        const QColor colour = !chosen ? kSkippedColour : row.problems ? kAnywayColour : QColor();
        QString tip;
        if (chosen) {
            const auto& v = row.values;
            // All values go in by a single arg() call, so a "%1" inside a student's data is not
            // taken for a place to fill. The indexes follow the order of the values, not of the
            // sentence; 2 is the sex.
            tip = u"Zostanie zapisany: %1 %2, %3, ur. %4 %5 w %6 (%7), PESEL %8, nr %9"_qs.arg(
                v[7], v[0], v[2], v[1], v[3], v[4], v[5], v[8], v[6]);
        } else {
            tip = u"Ten wiersz zostanie pominięty."_qs;
        }
        // Each change to an item would otherwise send itemChanged, and cellCorrected() would take
        // it for the user's typing and call this method again.
        const QSignalBlocker quiet(m_table);
        for (int c = 0; c < columns + kFirstFileColumn; ++c) {
            QTableWidgetItem* item = m_table->item(r + 1, c);
            if (!item)
                continue;
            // The empty brush is needed as well: it removes the colour of a row that was marked
            // before and no longer is.
            item->setBackground(colour.isValid() ? QBrush(colour) : QBrush());
            item->setToolTip(tip);
        }
        QTableWidgetItem* notes = m_table->item(r + 1, 0);
        notes->setText((row.notes + row.derived).join(u"; "_qs));
        // After the loop, which gave this cell the common tip; here the notes are put in front of
        // it, so that long ones cut off by the column width can be read in full.
        notes->setToolTip(notes->text() + u"\n"_qs + tip);
        // The sex cell: a correction as typed, else what would be stored (a guess marked).
        QTableWidgetItem* sex = m_table->item(r + 1, 1);
        // What the user typed goes first, even if it is not a usable value, so it does not vanish
        // from the cell. Otherwise the value to be stored is shown, and a guessed one gets a
        // question mark, for example "k?".
        const QString typed = m_import.sexTyped(row.record);
        sex->setText(!typed.isEmpty()            ? typed
                     : row.problems & GuessedSex ? row.values[2] + u"?"_qs
                                                 : row.values[2]);
        sex->setToolTip(u"Wpisz „k” albo „m”, aby poprawić płeć.\n"_qs + tip);
    }
    refreshChoices();
}

void StudentImportDialog::cellCorrected(QTableWidgetItem* item)
{
    // Table row 0 holds the field boxes and gives -1, which is refused below together with column
    // 0, the notes.
    const int r = item->row() - 1;
    const QList<ImportRow>& rows = m_import.rows();
    if (r < 0 || r >= rows.size() || item->column() < 1)
        return;
    // Corrections are filed under the row's record, the same number by which refreshRows() asks
    // for the typed sex. It is copied before the import is changed, because rows refers to the
    // import's own list.
    const int record = rows[r].record;
    // Column 1 is the sex, which the file need not contain; the others are shifted by
    // kFirstFileColumn, so table column 2 is file column 0.
    if (item->column() == 1)
        m_import.setSex(record, item->text());
    else
        m_import.setCell(record, item->column() - kFirstFileColumn, item->text());
    // One corrected cell may change the verdict on other rows too, so all are marked again. The
    // file's cells keep the text as typed; only the notes and the sex are rewritten.
    refreshRows();
}

void StudentImportDialog::refreshChoices()
{
    for (int k = 0; k < int(kImportProblems.size()); ++k) {
        const ImportProblem problem = kImportProblems[k];
        const int n = m_import.countWith(problem);
        m_choiceLabels[k]->setText(u"%1: %2 %3"_qs.arg(importProblemLabel(problem)).arg(n).arg(rowsWord(n)));
        m_choiceLabels[k]->setEnabled(n > 0);
        // A choice is open only where it has an effect: some row has the problem and the kind may
        // be imported at all. A disabled box keeps its setting for when such rows appear.
        m_choices[k]->setEnabled(n > 0 && !bNeverImported(problem));
    }
    const int total = int(m_import.rows().size());
    const int chosen = m_import.chosenCount();
    // With 30 rows and 27 chosen this reads 27 of 30, 3 skipped. The growth of the file is added
    // only when something would be written.
    QString summary = u"Do zaimportowania: %1 z %2 uczniów; pominiętych: %3."_qs.arg(chosen).arg(total).arg(total - chosen);
    if (chosen > 0)
        summary += u" Plik świadectw urośnie o około %1 MB."_qs.arg(megabytesText(importSize(m_import).bytes));
    m_summary->setText(summary);
    m_importButton->setEnabled(chosen > 0);
}

void StudentImportDialog::ImportujButtonClick()
{
    // A list far longer than a class is asked about first: every student adds a whole record.
    const ImportSize size = importSize(m_import);
    // Exactly kImportAskAbove students still pass without a question. Answering no returns to the
    // open dialog with nothing written.
    if (size.students > kImportAskAbove
        && !platform::messages().question(u"Import doda do pliku świadectw %1 uczniów, około %2 MB.\n"
                                          "Czy na pewno zaimportować?"_qs.arg(size.students)
                                              .arg(megabytesText(size.bytes)),
                                          QStringLiteral("Import")))
        return;
    int added = 0;
    // A null template tells importStudents() that the check box is off.
    if (!importStudents(m_target, m_import, added, m_applyTemplate->isChecked() ? m_schoolTemplate.get() : nullptr))
        return; // told; the working copy is as it was and the dialog stays open
    // The counts are set only after a successful import and before accept(), because the caller
    // reads them once exec() returns. With 30 rows and 27 added, 3 were skipped.
    m_added = added;
    m_skipped = int(m_import.rows().size()) - added;
    accept();
}

bool importStudentsFromFile(QWidget* parent, const CertificateFile& target, int& added, int& skipped)
{
    // Cleared first, so that a cancelled or refused import leaves both counts at zero.
    added = skipped = 0;
    platform::FileDialogOptions options;
    options.caption = u"Importuj uczniów z pliku"_qs;
    options.filter = u"Pliki CSV (*.csv *.txt);;Wszystkie pliki (*)"_qs;
    const QString path = platform::messages().openFileName(options);
    if (path.isEmpty())
        return false;

    StudentImport import;
    int error = 0;
    bool tooLarge = false;
    // Two kinds of failure: a file over the size limit has its own message, anything else is
    // reported with the error code.
    if (!import.load(path, error, tooLarge)) {
        if (tooLarge)
            platform::messages().warning(u"Plik jest za duży jak na listę uczniów (ponad 16 MB):\n"_qs + path,
                                         QStringLiteral("Import"));
        else
            reportFailure("Funkcja: importStudentsFromFile()\n\nBłąd otwarcia pliku do odczytu:\n" + path
                          + "\nKod błędu: " + QString::number(error));
        return false;
    }
    if (import.looksBinary()) {
        platform::messages().warning(u"Wybrany plik nie jest plikiem tekstowym CSV:\n"_qs + path
                                         + u"\n\nW arkuszu kalkulacyjnym zapisz listę uczniów jako „CSV” "
                                           "(rozdzielany średnikami lub przecinkami) i wybierz ten plik."_qs,
                                     QStringLiteral("Import"));
        return false;
    }
    // Refused before the dialog opens, unlike in refusedAsTooWide(): there is no earlier setting
    // to return to here, and the table would need a box for each column.
    if (import.tooWide().line > 0) {
        platform::messages().warning(tooWideText(import.tooWide()) + u"\n"_qs + path
                                         + u"\n\nZapisz w arkuszu tylko kolumny z danymi uczniów i wybierz plik ponownie."_qs,
                                     QStringLiteral("Import"));
        return false;
    }
    // Both must be zero. A file with nothing but a heading line has columns, so it still opens the
    // dialog, where that line can be declared a student.
    if (import.rows().isEmpty() && import.columnCount() == 0) {
        platform::messages().warning(u"Wybrany plik jest pusty:\n"_qs + path, QStringLiteral("Import"));
        return false;
    }
    // The keys of the students already in the target go to the import before the dialog is made,
    // because the constructor already draws the rows with their notes. If they cannot be read, the
    // import stops.
    QSet<QByteArray> keys;
    if (!readExistingKeys(target, keys))
        return false;
    import.setExistingKeys(keys);

    StudentImportDialog dialog(import, path, target, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    added = dialog.added();
    skipped = dialog.skipped();
    return true;
}
