#include "ui/StudentDialog.h"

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
#include <QVBoxLayout>

#include <cerrno>

using namespace studentfield;

namespace {
const QString kMale = u"mężczyzna"_qs;

QString decoded(const QByteArray& bytes) { return platform::fromCp1250(bytes); }

// ASCII letters only: a Polish first letter stays as typed.
QString capitalised(const QString& text)
{
    if (!text.isEmpty() && text[0] >= u'a' && text[0] <= u'z')
        return text[0].toUpper() + text.mid(1);
    return text;
}
} // namespace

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
    for (const QByteArray& name : schema.tabOrder) {
        const FieldSpec& spec = *schema.field(name);
        QWidget* w;
        if (spec.kind == FieldKind::ComboBox) {
            auto* c = new QComboBox(this);
            c->setEditable(!spec.listOnly);
            c->addItems(spec.suggestions);
            c->setCurrentIndex(-1);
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
    loadFields();
}

void TFDaneUcznia::DodajUczniaToolButtonClick()
{
    m_state.UnsavedChanges = true;
    EditMode = false;
    m_record.student.vFunWyczyscDaneUcznia();
    m_record.vFunWyczyscDokumenty();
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
    loadFields();
    ShownStudentKey = m_record.student.text(Nazwisko) + ' ' + m_record.student.text(Imie);
    vFunWczytajMiasta();
    vFunWczytajWoj();
    edit(Nazwisko)->setFocus();
}

void TFDaneUcznia::loadList(const char* comboName, const QString& file, const char* function)
{
    const QString path = dataFolder().file(file);
    platform::LineReader in;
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
    const QString typed = c->currentText();
    c->clear();
    c->addItems(items);
    c->setEditText(typed);
}

void TFDaneUcznia::vFunWczytajMiasta() { loadList(UrodzonyMiasto, QStringLiteral("lista_miast.txt"), "vFunWczytajMiasta"); }
void TFDaneUcznia::vFunWczytajWoj() { loadList(UrodzonyWoj, QStringLiteral("lista_woj.txt"), "vFunWczytajWoj"); }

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
    if (!check(!edit(Nazwisko)->text().isEmpty(), QStringLiteral("Nazwisko ucznia jest wymagane"), edit(Nazwisko))
        || !check(!edit(Imie)->text().isEmpty(), QStringLiteral("Imię ucznia jest wymagane"), edit(Imie))
        || !check(combo(Plec)->currentIndex() >= 0, QStringLiteral("Płeć ucznia jest wymagana"), combo(Plec))
        || !check(edit(NrPesel)->text().size() >= 11,
                  QStringLiteral("Brak numeru PESEL lub jego długość jest niewłaściwa"), edit(NrPesel)))
        return;

    edit(Imie)->setText(capitalised(edit(Imie)->text()));
    edit(Nazwisko)->setText(capitalised(edit(Nazwisko)->text()));
    storeFields();
    StudentData& student = m_record.student;
    student.StudentKey = student.keyFromFields();

    if (EditMode) {
        m_list.vFunZastapDaneUcznia(ShownStudentKey, m_record);
        accept();
        return;
    }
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
    if (!m_list.bFunWczytajListeUczniow()) {
        m_state.CurrentFile.clear();
        if (m_host)
            m_host->currentFileChanged();
    }
    accept();
}

void TFDaneUcznia::AnulujButtonClick() { reject(); }
