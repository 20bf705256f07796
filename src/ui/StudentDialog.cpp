/*
 * Fills a form from the student part of the current record and, on OK, checks it, stores it back
 * and writes it to the list's file. The widgets are made from the schema and found again by field
 * name. OK runs in a fixed order: required fields, birth data, storing, key, then replacing or
 * appending. Until storing begins the record is untouched, so a failed check only leaves the
 * dialog open. m_loaded remembers the text last read from the record, which lets storing skip
 * unchanged fields.
 */
#include "ui/StudentDialog.h"

#include "records/BirthData.h"
#include "records/CurrentRecord.h"
#include "records/FileCommands.h"
#include "records/StudentList.h"
#include "platform/FileOps.h"
#include "platform/LineFile.h"
#include "platform/Messages.h"
#include "platform/TextCodec.h"
#include "program/DataFolder.h"
#include "program/EventLog.h"
#include "records/FileState.h"
#include "ui/TextGuard.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cerrno>

using namespace studentfield;

namespace {
// checkBirthData() compares the chosen text with this one, so it must match the wording in the
// combo box; any other non-empty choice counts as female.
const QString kMale = u"mężczyzna"_qs;

QString decoded(const QByteArray& bytes) { return platform::fromCp1250(bytes); }

// ASCII letters only: a Polish first letter stays as typed.
QString capitalised(const QString& text)
{
    // Only the first letter changes: "nowak-kowalska" becomes "Nowak-kowalska".
    if (!text.isEmpty() && text[0] >= u'a' && text[0] <= u'z')
        return text[0].toUpper() + text.mid(1);
    return text;
}
} // namespace

// The record, list and state are held by reference and must outlive the dialog. The host may be
// null; it is tested before use.
TFDaneUcznia::TFDaneUcznia(CurrentRecord& record, StudentList& list, FileState& state, FileCommandHost* host,
                           QWidget* parent)
    : QDialog(parent), m_record(record), m_list(list), m_state(state), m_host(host)
{
    setObjectName(QStringLiteral("TFDaneUcznia"));
    setWindowTitle(QStringLiteral("Dane ucznia"));
    setModal(true);

    const DocumentSchema& schema = studentSchema();
    auto* form = new QFormLayout;
    QWidget* previous = nullptr;
    // The schema's tab order sets both the order of the rows and the path of the Tab key. Each
    // name in it must have a field, since the lookup is dereferenced.
    for (const QByteArray& name : schema.tabOrder) {
        const FieldSpec& spec = *schema.field(name);
        QWidget* w;
        if (spec.kind == FieldKind::ComboBox) {
            auto* c = new QComboBox(this);
            c->setEditable(!spec.listOnly);
            c->addItems(spec.suggestions);
            // Adding items selects the first one. Index -1 means that nothing is chosen, and the
            // check for the sex in OKButtonClick() relies on it.
            c->setCurrentIndex(-1);
            // Only an editable combo box has a line edit to guard.
            if (c->lineEdit())
                guardEncoding(c->lineEdit());
            w = c;
        } else {
            auto* e = new QLineEdit(this);
            if (spec.maxLength > 0)
                e->setMaxLength(spec.maxLength);
            guardEncoding(e);
            w = e;
        }
        w->setObjectName(QString::fromLatin1(name));
        auto* label = new QLabel(spec.label, this);
        label->setBuddy(w); // screen readers name the field by its label
        w->setAccessibleName(spec.label);
        form->addRow(label, w);
        m_fields.insert(name, w);
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Anuluj"), this);
    m_cancel->setObjectName(QStringLiteral("AnulujButton"));
    setTabOrder(previous, m_ok);
    setTabOrder(m_ok, m_cancel);
    connect(m_ok, &QPushButton::clicked, this, &TFDaneUcznia::OKButtonClick);
    connect(m_cancel, &QPushButton::clicked, this, &TFDaneUcznia::AnulujButtonClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(411, 323);
}

// Null for an unknown name and also for a combo box. Callers here use the result directly, so the
// kinds in the schema must fit: the birth day is a line edit, the birth year a combo box.
QLineEdit* TFDaneUcznia::edit(const char* name) const { return qobject_cast<QLineEdit*>(m_fields.value(name)); }
QComboBox* TFDaneUcznia::combo(const char* name) const { return qobject_cast<QComboBox*>(m_fields.value(name)); }

void TFDaneUcznia::guardEncoding(QLineEdit* line) { line->setValidator(new Cp1250Validator(line)); }

void TFDaneUcznia::loadFields()
{
    m_loaded.clear();
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        const QString text = decoded(m_record.student.text(it.key()));
        m_loaded.insert(it.key(), text);
        if (auto* e = qobject_cast<QLineEdit*>(it.value())) {
            e->setText(text);
        } else if (auto* c = qobject_cast<QComboBox*>(it.value())) {
            // A list-only box can show nothing but its own items: findText() gives -1 for a stored
            // text outside the list, which leaves the box without a choice.
            if (c->isEditable())
                c->setEditText(text);
            else
                c->setCurrentIndex(text.isEmpty() ? -1 : c->findText(text));
        }
    }
}

void TFDaneUcznia::storeFields()
{
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        QString text;
        if (auto* e = qobject_cast<QLineEdit*>(it.value()))
            text = e->text();
        else if (auto* c = qobject_cast<QComboBox*>(it.value()))
            text = c->currentText();
        // An unchanged field keeps its bytes, even those the code page leaves undefined.
        if (text == m_loaded.value(it.key()))
            continue;
        m_record.student.setText(it.key(), platform::toCp1250(text));
    }
    // Brings m_loaded up to date with the new bytes. The dialog may stay open after storing, when
    // the user declines to replace a student, and the next OK must compare with what the record
    // holds now.
    loadFields();
}

void TFDaneUcznia::showForAdd()
{
    m_state.UnsavedChanges = true;
    EditMode = false;
    // The record must be emptied before exec(), because FormShow() fills the fields from it.
    m_record.student.vFunWyczyscDaneUcznia();
    m_record.clearDocuments();
    exec();
    m_list.bFunWczytajListeUczniow();
}

void TFDaneUcznia::showForEdit()
{
    EditMode = true;
    exec();
}

void TFDaneUcznia::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFDaneUcznia::FormShow()
{
    // The fields come before the lists: loadList() keeps the text it finds in a combo box, so the
    // stored town and voivodeship must already be there.
    loadFields();
    // Taken from the record before any editing: "Kowalski" and "Jan" give "Kowalski Jan". After a
    // change of name, OK can still point to the student's old entry.
    ShownStudentKey = m_record.student.text(Nazwisko) + ' ' + m_record.student.text(Imie);
    vFunWczytajMiasta();
    vFunWczytajWoj();
    edit(Nazwisko)->setFocus();
}

void TFDaneUcznia::loadList(const char* comboName, const QString& file, const char* function)
{
    const QString path = dataFolder().file(file);
    platform::LineReader in;
    // On failure the combo box is left as it was, with its earlier items and text, and the dialog
    // remains usable.
    if (!in.open(path)) {
        platform::setLastError(in.error());
        reportFailure(QStringLiteral("Funkcja: %1()\n\n").arg(QLatin1String(function)) + "Błąd otwarcia pliku do odczytu\n"
                      + path + "\nKod błędu: " + QString::number(in.error()));
        return;
    }
    QStringList items;
    QByteArray line;
    while (in.readLine(line))
        items << decoded(line);
    QComboBox* c = combo(comboName);
    // clear() empties the text and addItems() selects the first item, so the text is saved here
    // and put back at the end. It need not be in the list.
    const QString typed = c->currentText();
    c->clear();
    c->addItems(items);
    c->setEditText(typed);
}

void TFDaneUcznia::vFunWczytajMiasta() { loadList(UrodzonyMiasto, QStringLiteral("lista_miast.txt"), "vFunWczytajMiasta"); }
void TFDaneUcznia::vFunWczytajWoj() { loadList(UrodzonyWoj, QStringLiteral("lista_woj.txt"), "vFunWczytajWoj"); }

// Hands its first argument back, so calls can be chained.
bool TFDaneUcznia::check(bool ok, const QString& message, QWidget* focus)
{
    if (!ok) {
        platform::messages().warning(message, QStringLiteral("Brak danych"));
        focus->setFocus();
    }
    return ok;
}

void TFDaneUcznia::OKButtonClick()
{
    // The chain stops at the first failure, so the user sees one message at a time. For the PESEL
    // only the length is tested here, at least 11 characters; its content is left to
    // checkBirthData().
    if (!check(!edit(Nazwisko)->text().isEmpty(), QStringLiteral("Nazwisko ucznia jest wymagane"), edit(Nazwisko))
        || !check(!edit(Imie)->text().isEmpty(), QStringLiteral("Imię ucznia jest wymagane"), edit(Imie))
        || !check(combo(Plec)->currentIndex() >= 0, QStringLiteral("Płeć ucznia jest wymagana"), combo(Plec))
        || !check(edit(NrPesel)->text().size() >= 11,
                  QStringLiteral("Brak numeru PESEL lub jego długość jest niewłaściwa"), edit(NrPesel)))
        return;

    if (!checkBirthData())
        return;

    // Done before storing, because the key is built from the stored fields: "kowalski" and "jan"
    // go into the record as "Kowalski" and "Jan".
    edit(Imie)->setText(capitalised(edit(Imie)->text()));
    edit(Nazwisko)->setText(capitalised(edit(Nazwisko)->text()));
    storeFields();
    StudentData& student = m_record.student;
    student.StudentKey = student.keyFromFields();

    // Replaces under the key from the time of showing, not the new one, which may differ if the
    // name was corrected.
    if (EditMode) {
        m_list.vFunZastapDaneUcznia(ShownStudentKey, m_record);
        accept();
        return;
    }
    // Adding a student whose key is taken needs consent. "No" returns to the open dialog, where
    // the name can be changed; the record already holds the typed values by then.
    if (m_list.file().bFunSprawdzCzyInstnieje(student.StudentKey)) {
        const QString key = decoded(student.StudentKey);
        if (platform::messages().show("Uczeń \"" + key + "\" już istnieje.\nCzy chcesz zastąpić istniejącego ucznia ?"
                                          "\n\nUwaga wszystkie dane zostaną nadpisane.",
                                      QStringLiteral("Edycja"), platform::Icon::Warning, platform::Buttons::YesNo)
            == platform::Answer::Yes) {
            m_list.vFunZastapDaneUcznia(student.StudentKey, m_record);
            accept();
        }
        return;
    }
    if (!m_list.file().bFunDopiszDaneUcznia(student.StudentKey, m_record))
        reportFailure("Funkcja: OKButtonClick()\n\nBłąd podczas próby zapisu danych ucznia\nKod błędu: "
                      + QString::number(platform::lastError()));
    // If the list cannot be read back, the current file is forgotten and the host, if there is
    // one, is told.
    if (!m_list.bFunWczytajListeUczniow()) {
        m_state.CurrentFile.clear();
        if (m_host)
            m_host->currentFileChanged();
    }
    accept();
}

bool TFDaneUcznia::checkBirthData()
{
    const QString day = edit(UrodzonyDnia)->text().simplified();
    const QString year = combo(UrodzonyRok)->currentText().trimmed();
    static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
    const bool yearGiven = fourDigits.match(year).hasMatch();

    // What cannot be right is refused: a year is four digits, a day exists in its month.
    auto refuse = [](const QString& message, QWidget* focus) {
        platform::messages().warning(message, QStringLiteral("Błędne dane"));
        focus->setFocus();
        return false;
    };
    // An empty year passes: only a year that was given must have four digits.
    if (!year.isEmpty() && !yearGiven)
        return refuse(u"Rok urodzenia „%1” musi mieć cztery cyfry, np. 2001."_qs.arg(year), combo(UrodzonyRok));
    if (birth::isImpossibleDate(day, 0))
        return refuse(u"Nie ma takiego dnia: „%1”."_qs.arg(day), edit(UrodzonyDnia));
    // Some days depend on the year: 29 February exists in 2000 but not in 2001. The earlier call,
    // made without a year, covers the case where none was typed.
    if (yearGiven && birth::isImpossibleDate(day, year.toInt()))
        return refuse(u"Nie ma takiego dnia: „%1” w roku %2."_qs.arg(day, year), edit(UrodzonyDnia));

    // What may be right all the same (a foreign number, an error in a document) is said,
    // and the user decides.
    const QString number = edit(NrPesel)->text();
    QStringList wrong;
    birth::Pesel pesel;
    // parsePesel() reports only success or failure, so the wording is chosen from the form of the
    // number: eleven digits that fail are blamed on the check digit or the date.
    if (!birth::parsePesel(number, pesel)) {
        static const QRegularExpression digits(QStringLiteral("^\\d{11}$"));
        wrong << (digits.match(number).hasMatch()
                      ? u"numer PESEL %1 jest błędny: nie zgadza się cyfra kontrolna lub zapisana w nim data"_qs.arg(number)
                      : u"„%1” nie jest numerem PESEL: ma znaki inne niż cyfry"_qs.arg(number));
    } else {
        birth::Date date;
        const bool dateRead = birth::parseDate(day, date);
        const QString sex = combo(Plec)->currentText();
        // Zeros stand for a date that could not be read, and nullopt for a sex not chosen, so
        // missing data is not passed on as a real value.
        const birth::PeselAgreement agrees =
            birth::compareWithPesel(pesel, dateRead ? date.day : 0, dateRead ? date.month : 0, year,
                                    sex.isEmpty() ? std::nullopt : std::optional<bool>(sex == kMale));
        const QString fromPesel = u", w numerze PESEL: "_qs;
        // Each disagreement adds its own line with both values, for example "płeć: kobieta, w
        // numerze PESEL: mężczyzna", and all are put in one question.
        if (!agrees.dayMonth)
            wrong << u"data urodzenia: "_qs + day + fromPesel + birth::dayMonth(pesel.date.day, pesel.date.month);
        if (!agrees.year)
            wrong << u"rok urodzenia: "_qs + year + fromPesel + QString::number(pesel.date.year);
        if (!agrees.sex)
            wrong << u"płeć: "_qs + sex + fromPesel + (pesel.male ? kMale : u"kobieta"_qs);
    }
    if (wrong.isEmpty())
        return true;
    const QString text = u"Sprawdź dane ucznia:\n– "_qs + wrong.join(u"\n– "_qs)
                         + u"\n\nZapisać dane mimo to?"_qs;
    // True is the first button, which saves in spite of the doubts.
    if (platform::messages().ask(text, u"Sprawdzenie danych"_qs, platform::Icon::Warning, u"Zapisz mimo to"_qs,
                                 u"Popraw"_qs))
        return true;
    edit(NrPesel)->setFocus();
    return false;
}

void TFDaneUcznia::AnulujButtonClick() { reject(); }
