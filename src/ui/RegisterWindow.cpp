/*
 * Builds the print register dialog and carries out what its user asks: filtering, marking a print
 * as spoiled, reprinting and exporting. Whenever the dialog is shown, the register is read into
 * m_model, which then gets a filter assembled from the widgets. Changing a filter widget runs only
 * the filtering step, while a spoil mark or a successful reprint reads the register again. Both
 * row actions start from the line selected in the table and refuse, with a message, a line in the
 * wrong state. A print has to be marked as spoiled before it can be reprinted, and a reprint also
 * needs its certificate file to be the one given to setCurrentFile.
 */
#include "ui/RegisterWindow.h"

#include "editors/DocumentSchema.h"
#include "platform/Messages.h"
#include "program/EventLog.h"
#include "register/PrintRecording.h"
#include "register/RegisterModel.h"
#include "register/RegisterTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// The outcome filter's entries, in the order the box lists them.
const struct {
    const char* text;
    // Found by position: applyFilter uses the combo box's index as the index into kShown, so the
    // box must be filled from this array in this order.
    RegisterFilter::Shown shown;
} kShown[] = {
    {"Wszystkie", RegisterFilter::Shown::All},         {"wysłano", RegisterFilter::Shown::Sent},
    {"anulowano", RegisterFilter::Shown::Cancelled},   {"błąd", RegisterFilter::Shown::Failed},
    {"zepsute", RegisterFilter::Shown::Spoiled},       {"uszkodzone wiersze", RegisterFilter::Shown::Damaged},
};

const QString kTitle = QStringLiteral("Rejestr wydruków");

} // namespace

// Child widgets and the model get the dialog as parent, which deletes them. The signals are
// connected at the end, once every widget that applyFilter reads or writes exists.
RegisterWindow::RegisterWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFRejestrWydrukow"));
    setWindowTitle(kTitle);
    resize(1100, 600);

    m_model = new RegisterModel(this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("RejestrTable"));
    m_table->setAccessibleName(kTitle);
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With whole rows and single selection, selectedLine has at most one row to choose from.
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    // Fixed row heights and column widths: measuring 100,000 rows' contents would cost
    // more than reading them.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Six pixels over the font's height: a 16-pixel font gives 22-pixel rows.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    const int widths[] = {50, 150, 170, 210, 100, 50, 80, 180, 220, 180, 120, 220};
    // Stops at the shorter of the two lists, so a column added to the register without a width
    // here keeps the default width, and a removed one does no harm.
    for (int c = 0; c < int(std::size(widths)) && c < registerColumns().size(); ++c)
        m_table->setColumnWidth(c, widths[c]);

    // Ties a label to its field and gives the field the same text without the colon as its
    // accessible name: "Uczeń:" becomes "Uczeń".
    auto labelled = [this](const QString& text, QWidget* field) {
        auto* label = new QLabel(text, this);
        label->setBuddy(field);
        field->setAccessibleName(QString(text).remove(QLatin1Char(':')));
        return label;
    };
    m_student = new QLineEdit(this);
    m_student->setObjectName(QStringLiteral("UczenFiltrEdit"));
    m_student->setClearButtonEnabled(true);
    m_document = new QComboBox(this);
    m_document->setObjectName(QStringLiteral("DokumentFiltrComboBox"));
    // Must stay first: applyFilter takes index 0 as no condition on the document.
    m_document->addItem(QStringLiteral("Wszystkie dokumenty"));
    // The titles are more than captions: applyFilter passes the chosen text itself to the filter
    // as the document to look for.
    for (int e = 0; e < DocumentTable::Count; ++e)
        m_document->addItem(DocumentTable::schema(e).treeTitle);
    m_shown = new QComboBox(this);
    m_shown->setObjectName(QStringLiteral("WynikFiltrComboBox"));
    for (const auto& s : kShown)
        m_shown->addItem(QString::fromUtf8(s.text));
    // The check box serves as the date's label and its switch. The date field stays enabled when
    // the box is clear, but its value is then left out of the filter.
    m_fromUsed = new QCheckBox(QStringLiteral("Od:"), this);
    m_fromUsed->setObjectName(QStringLiteral("OdCheck"));
    m_from = new QDateEdit(QDate::currentDate().addMonths(-1), this);
    m_from->setObjectName(QStringLiteral("OdDateEdit"));
    m_from->setAccessibleName(QStringLiteral("Od dnia"));
    m_toUsed = new QCheckBox(QStringLiteral("Do:"), this);
    m_toUsed->setObjectName(QStringLiteral("DoCheck"));
    m_to = new QDateEdit(QDate::currentDate(), this);
    m_to->setObjectName(QStringLiteral("DoDateEdit"));
    m_to->setAccessibleName(QStringLiteral("Do dnia"));
    for (QDateEdit* d : {m_from, m_to}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    m_currentOnly = new QCheckBox(QStringLiteral("Tylko bieżący plik świadectw"), this);
    m_currentOnly->setObjectName(QStringLiteral("BiezacyPlikCheck"));
    // Ticked from the start, yet it limits nothing until setCurrentFile has supplied a path.
    m_currentOnly->setChecked(true);

    auto* filters = new QGridLayout;
    filters->addWidget(labelled(QStringLiteral("Uczeń:"), m_student), 0, 0);
    filters->addWidget(m_student, 0, 1);
    filters->addWidget(labelled(QStringLiteral("Dokument:"), m_document), 0, 2);
    filters->addWidget(m_document, 0, 3);
    filters->addWidget(labelled(QStringLiteral("Wynik:"), m_shown), 0, 4);
    filters->addWidget(m_shown, 0, 5);
    filters->addWidget(m_fromUsed, 1, 0);
    filters->addWidget(m_from, 1, 1);
    filters->addWidget(m_toUsed, 1, 2);
    filters->addWidget(m_to, 1, 3);
    filters->addWidget(m_currentOnly, 1, 4, 1, 2);
    filters->setColumnStretch(1, 1);
    filters->setColumnStretch(3, 1);

    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // In a QDialog, push buttons are auto-default, so Enter typed in the student field would
        // otherwise click one of them, such as the one that marks a print as spoiled.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* spoil = button("OznaczZepsutyButton", QStringLiteral("Oznacz jako zepsuty"));
    QPushButton* reprint = button("DrukujPonownieButton", QStringLiteral("Drukuj ponownie"));
    QPushButton* csv = button("EksportCsvButton", QStringLiteral("Eksportuj do CSV..."));
    QPushButton* pdf = button("EksportPdfButton", QStringLiteral("Eksportuj do PDF..."));
    QPushButton* close = button("ZamknijButton", QStringLiteral("Zamknij"));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("LiczbaWierszyLabel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(spoil);
    buttons->addWidget(reprint);
    buttons->addSpacing(16);
    buttons->addWidget(csv);
    buttons->addWidget(pdf);
    buttons->addStretch();
    buttons->addWidget(m_count);
    buttons->addWidget(close);

    auto* all = new QVBoxLayout(this);
    all->addLayout(filters);
    all->addWidget(m_table, 1);
    all->addLayout(buttons);

    // Connected only now because adding the first item to an empty combo box changes its index
    // from -1 to 0; connected earlier, that would run applyFilter before m_count was created.
    connect(m_student, &QLineEdit::textChanged, this, &RegisterWindow::applyFilter);
    connect(m_document, &QComboBox::currentIndexChanged, this, &RegisterWindow::applyFilter);
    connect(m_shown, &QComboBox::currentIndexChanged, this, &RegisterWindow::applyFilter);
    connect(m_fromUsed, &QCheckBox::toggled, this, &RegisterWindow::applyFilter);
    connect(m_toUsed, &QCheckBox::toggled, this, &RegisterWindow::applyFilter);
    connect(m_from, &QDateEdit::dateChanged, this, &RegisterWindow::applyFilter);
    connect(m_to, &QDateEdit::dateChanged, this, &RegisterWindow::applyFilter);
    connect(m_currentOnly, &QCheckBox::toggled, this, &RegisterWindow::applyFilter);
    connect(spoil, &QPushButton::clicked, this, &RegisterWindow::OznaczZepsutyClick);
    connect(reprint, &QPushButton::clicked, this, &RegisterWindow::DrukujPonownieClick);
    connect(csv, &QPushButton::clicked, this, &RegisterWindow::EksportCsvClick);
    connect(pdf, &QPushButton::clicked, this, &RegisterWindow::EksportPdfClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void RegisterWindow::setCurrentFile(const QString& path)
{
    // Stored in the form registerFilePath gives, since DrukujPonownieClick compares it with a
    // line's certificateFile as plain text.
    m_currentFile = registerFilePath(path);
    // With no file the box is greyed but keeps its tick; applyFilter also tests the path, so the
    // lines of every file then pass this condition.
    m_currentOnly->setEnabled(!m_currentFile.isEmpty());
    applyFilter();
}

void RegisterWindow::showEvent(QShowEvent* event)
{
    reload();
    QDialog::showEvent(event);
}

void RegisterWindow::reload()
{
    // A failed read is reported and the filter still applied, so the table and the row count agree
    // with whatever the model holds.
    int error = 0;
    const PrintRegister reg = PrintRegister::ofDataFolder();
    if (!m_model->load(reg, &error))
        reportFailure(QStringLiteral("Nie można odczytać rejestru wydruków\n%1\nKod błędu: %2").arg(reg.path()).arg(error),
                      kTitle);
    applyFilter();
}

void RegisterWindow::applyFilter()
{
    // Starts from a fresh filter every time, so a condition that has been switched off falls back
    // to its default instead of lingering from the previous call.
    RegisterFilter f;
    if (m_currentOnly->isChecked() && !m_currentFile.isEmpty())
        f.certificateFile = m_currentFile;
    f.student = m_student->text().trimmed();
    if (m_document->currentIndex() > 0)
        f.document = m_document->currentText();
    if (m_fromUsed->isChecked())
        f.from = m_from->date();
    if (m_toUsed->isChecked())
        f.to = m_to->date();
    // A combo box without a current item reports -1; that is raised to 0, the entry for all
    // outcomes.
    f.shown = kShown[std::max(0, m_shown->currentIndex())].shown;
    m_model->setFilter(f);
    // Read after setFilter, so that the number belongs to the new filter.
    m_count->setText(QStringLiteral("Wierszy: %1").arg(m_model->rowCount()));
}

// Null when nothing is selected. The line belongs to the model, so callers take what they need
// from it before calling reload.
const RegisterLine* RegisterWindow::selectedLine() const
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : m_model->line(rows.first().row());
}

void RegisterWindow::OznaczZepsutyClick()
{
    const RegisterLine* line = selectedLine();
    if (!line || line->kind != RegisterLine::Kind::Print) {
        platform::messages().warning(QStringLiteral("Zaznacz w tabeli wydruk, który chcesz oznaczyć jako zepsuty."), kTitle);
        return;
    }
    // Zero means not spoiled; a second mark on the same print is refused.
    if (line->spoiledBy != 0) {
        platform::messages().warning(QStringLiteral("Ten druk jest już oznaczony jako zepsuty."), kTitle);
        return;
    }
    // Copied so that nothing after the input box depends on the model's line.
    const int number = line->number;
    QString reason;
    // A print without a blank number is named by its position, for example "Lp. 12". The three
    // texts go in through one arg call, so a "%1" inside a name is not taken for a placeholder.
    const QString prompt = QStringLiteral("Powód zepsucia druku %1 (%2, %3):")
                               .arg(line->blank.isEmpty() ? QStringLiteral("Lp. %1").arg(number) : line->blank,
                                    line->student, line->document);
    if (!platform::messages().inputBox(QStringLiteral("Oznacz jako zepsuty"), prompt, reason))
        return;
    // Cancelling ends quietly above, whereas confirming a reason that is empty or only blanks is
    // answered with a warning and records nothing.
    if (reason.trimmed().isEmpty()) {
        platform::messages().warning(QStringLiteral("Podaj powód zepsucia druku. Druk nie został oznaczony."), kTitle);
        return;
    }
    // An empty result means the mark was recorded; otherwise it holds the message to show. The
    // register is read again in both cases.
    const QString unrecorded = recordSpoiled(PrintRegister::ofDataFolder(), number, reason.trimmed());
    if (!unrecorded.isEmpty())
        platform::messages().error(unrecorded, kTitle);
    reload();
}

void RegisterWindow::DrukujPonownieClick()
{
    const RegisterLine* line = selectedLine();
    if (!line || line->kind != RegisterLine::Kind::Print) {
        platform::messages().warning(QStringLiteral("Zaznacz w tabeli wydruk, który chcesz wydrukować ponownie."), kTitle);
        return;
    }
    if (line->spoiledBy == 0) {
        platform::messages().warning(
            QStringLiteral("Ponownie drukuje się druk zepsuty: najpierw oznacz ten druk jako zepsuty (z powodem)."), kTitle);
        return;
    }
    // Holds the number of the reprint, or zero. One spoiled print can be reprinted once; if the
    // reprint is spoiled too, it is that later line which has to be selected.
    if (line->reprintedOn != 0) {
        platform::messages().warning(QStringLiteral("Ten zepsuty druk wydrukowano już ponownie (Lp. %1).").arg(line->reprintedOn),
                                     kTitle);
        return;
    }
    // The empty test is needed on its own: a print from an unsaved file and a window without a
    // current file both have empty paths, which would compare as equal.
    if (line->certificateFile.isEmpty() || line->certificateFile != m_currentFile) {
        platform::messages().warning(QStringLiteral("Aby wydrukować ponownie, otwórz plik świadectw\n%1")
                                         .arg(line->certificateFile.isEmpty() ? QStringLiteral("(plik nie był zapisany)")
                                                                              : line->certificateFile),
                                     kTitle);
        return;
    }
    const RegisterLine copy = *line; // the model is read again after the print
    // Without a handler, or when it returns false, the table stays as it was.
    if (m_reprint && m_reprint(copy))
        reload();
}

void RegisterWindow::EksportCsvClick()
{
    platform::FileDialogOptions options;
    options.caption = QStringLiteral("Eksportuj rejestr wydruków do CSV");
    options.filter = QStringLiteral("Pliki CSV (*.csv)");
    options.defaultSuffix = QStringLiteral("csv");
    options.fileName = QStringLiteral("rejestr_wydrukow.csv");
    const QString path = platform::messages().saveFileName(options);
    if (path.isEmpty())
        return;
    int error = 0;
    // The rows come from the model's shown(), not from a new reading of the register. The error is
    // a system error number, turned into text in the local encoding.
    if (!writeRegisterCsv(path, m_model->shown(), &error))
        reportFailure(
            QStringLiteral("Nie można zapisać pliku\n%1\n%2").arg(path, QString::fromLocal8Bit(std::strerror(error))),
            kTitle);
}

void RegisterWindow::EksportPdfClick()
{
    platform::FileDialogOptions options;
    options.caption = QStringLiteral("Eksportuj rejestr wydruków do PDF");
    options.filter = QStringLiteral("Pliki PDF (*.pdf)");
    options.defaultSuffix = QStringLiteral("pdf");
    options.fileName = QStringLiteral("rejestr_wydrukow.pdf");
    const QString path = platform::messages().saveFileName(options);
    if (path.isEmpty())
        return;
    QString title = kTitle + QStringLiteral(" (%1)").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // Taken from the filter in force rather than from the check box, which can be ticked while no
    // file is set. The heading then gains a dash and the path after the day's date.
    if (!m_model->filter().certificateFile.isEmpty())
        title += QStringLiteral(" \u2013 ") + m_model->filter().certificateFile;
    // Unlike the CSV export, this one gets the reason as ready text, not as an error number.
    QString failure;
    if (!writeRegisterPdf(path, title, m_model->shown(), &failure))
        reportFailure(QStringLiteral("Nie można zapisać pliku\n%1\n%2").arg(path, failure), kTitle);
}
