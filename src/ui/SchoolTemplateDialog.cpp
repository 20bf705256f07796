/*
 * Builds a two-tab form of line edits over one Document and keeps the two in step. A field name is
 * the key throughout: it finds the field's index, label and length limit in the schema, and its
 * edit in m_fields. Typing goes into m_template at once, while showValues() carries the document
 * back to the edits, with m_filling stopping the echo. Clearing, reading and copying from a record
 * therefore change the document first and call showValues() afterwards. Saving writes m_template
 * without collecting anything from the edits.
 */
#include "ui/SchoolTemplateDialog.h"

#include "editors/SchoolTemplate.h"
#include "platform/Clock.h"
#include "platform/TextCodec.h"
#include "program/Settings.h"
#include "records/CurrentRecord.h"
#include "ui/TextGuard.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The fields of each tab in the order a person fills them in.
QList<QByteArray> firstTabOrder()
{
    QList<QByteArray> names;
    for (const char* base : {"RokSzkolny1", "RokSzkolny2", "Szkola1", "Szkola2", "NrSzkoly", "SzkolaImienia1",
                             "SzkolaImienia2", "SzkolaWE", "SzkolaMiasto", "SzkolaWoj", "OkresNauczania",
                             "Miejscowosc", "MiejscowoscDnia", "MiejscowoscRok"})
        names << "ZMIENNA_" + QByteArray(base) + "_DATA_EDIT";
    // Rows count from 1, so row 7 gives "ZMIENNA_ObowiazkoweEduOpis7_STR2_DATA_EDIT". Each name
    // listed here must exist in the schema, because the constructor uses the index found for it to
    // reach schema.fields.
    for (int row = 1; row <= 29; ++row)
        names << "ZMIENNA_ObowiazkoweEduOpis" + QByteArray::number(row) + "_STR2_DATA_EDIT";
    for (int row = 1; row <= 3; ++row)
        names << "ZMIENNA_Edukacyjne" + QByteArray::number(row) + "_STR2_DATA_EDIT";
    return names;
}

QList<QByteArray> secondTabOrder()
{
    QList<QByteArray> names;
    for (const char* base : {"NazwaSzkoly1", "NazwaSzkoly2", "NazwaSzkoly3", "SzkolaNiepublicznaProwadzonaPrzez",
                             "SzkolaNiepPodNr", "UprawnieniaNadanePrzez1", "UprawnieniaNadanePrzez2", "DecyzjaNr",
                             "DecyzjaZDnia"})
        names << "ZMIENNA_" + QByteArray(base) + "_DATA_EDIT";
    return names;
}
} // namespace

TFDaneSzkoly::TFDaneSzkoly(CurrentRecord& record, QWidget* parent)
    : QDialog(parent), m_record(record), m_template(schoolTemplateSchema())
{
    setObjectName(u"TFDaneSzkoly"_qs);
    setWindowTitle(u"Szablon danych"_qs);
    setModal(true);

    const DocumentSchema& schema = schoolTemplateSchema();
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"PageControl1"_qs);
    // Kept outside addTab, so the tab order runs on from the last edit of the first page to the
    // first edit of the second, and then to the buttons.
    QWidget* previous = nullptr;
    auto addTab = [&](const QList<QByteArray>& names, const QString& title) {
        auto* page = new QWidget;
        auto* form = new QFormLayout(page);
        for (const QByteArray& name : names) {
            const int index = schema.indexOf(name);
            const FieldSpec& spec = schema.fields[index];
            auto* e = new QLineEdit(page);
            e->setObjectName(QString::fromLatin1(name));
            // A maxLength of 0 sets no limit of its own; the edit keeps Qt's default.
            if (spec.maxLength > 0)
                e->setMaxLength(spec.maxLength);
            e->setValidator(new Cp1250Validator(e));
            e->setAccessibleName(spec.label);
            e->setAccessibleDescription(QString::fromLatin1(name));
            auto* label = new QLabel(spec.label, page);
            label->setBuddy(e);
            form->addRow(label, e);
            // The index is captured by value, so a key press reaches its field without a search by
            // name. Nothing is written while showValues() fills the edits: a byte that does not
            // survive decoding and encoding stays as it was read.
            connect(e, &QLineEdit::textChanged, this, [this, index](const QString& text) {
                if (!m_filling)
                    m_template.setTextAt(index, platform::toCp1250(text));
            });
            m_fields.insert(name, e);
            if (previous)
                setTabOrder(previous, e);
            previous = e;
        }
        // The first tab has 14 + 29 + 3 = 46 rows, far more than fit in the dialog's height, so
        // each page scrolls. The area takes ownership of the page.
        auto* area = new QScrollArea;
        area->setWidgetResizable(true);
        area->setWidget(page);
        m_tabs->addTab(area, title);
    };
    addTab(firstTabOrder(), u"Szablon danych szkoły"_qs);
    addTab(secondTabOrder(), u"Szablon strony głównej arkusza ocen"_qs);

    auto* save = new QPushButton(u"Zapisz"_qs, this);
    save->setObjectName(u"OKButton"_qs);
    auto* cancel = new QPushButton(u"Anuluj"_qs, this);
    cancel->setObjectName(u"AnulujButton"_qs);
    auto* load = new QPushButton(u"Wczytaj dane z:"_qs, this);
    load->setObjectName(u"BitBtn1"_qs);
    m_docType = new QComboBox(this);
    m_docType->setObjectName(u"DocTypeComboBox"_qs);
    // The order matters: BitBtn1Click() takes index 0 as the certificate and any other index as
    // the title page.
    m_docType->addItems({u"MEN-I/33/2 Świadectwo"_qs, u"MEN-I/46/2 Arkusz str. 1"_qs});
    m_docType->setAccessibleName(u"Wczytaj dane z dokumentu"_qs);
    // Without this, Enter pressed in a line edit would click one of these buttons.
    for (QPushButton* b : {save, cancel, load})
        b->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &TFDaneSzkoly::OKButtonClick);
    connect(cancel, &QPushButton::clicked, this, &TFDaneSzkoly::AnulujButtonClick);
    connect(load, &QPushButton::clicked, this, &TFDaneSzkoly::BitBtn1Click);
    setTabOrder(previous, load);
    setTabOrder(load, m_docType);
    setTabOrder(m_docType, save);
    setTabOrder(save, cancel);

    auto* bar = new QHBoxLayout;
    bar->addWidget(load);
    bar->addWidget(m_docType);
    bar->addStretch();
    bar->addWidget(save);
    bar->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(bar);
    resize(720, 620);
}

void TFDaneSzkoly::vFunWyczyscSzablon()
{
    m_template.vFunWyczyscDane();
    showValues();
}

void TFDaneSzkoly::vFunWczytajSzablonDanychSzkoly()
{
    ::bFunWczytajSzablonDanychSzkoly(m_template);
    showValues();
}

void TFDaneSzkoly::vFunZapiszSzablonDanychSzkoly()
{
    ::bFunZapiszSzablonDanychSzkoly(m_template);
    accept(); // closes after a write error too; the old file stays
}

// Changes only m_template and the edits; the file keeps its old values until the template is
// saved.
void TFDaneSzkoly::BitBtn1Click()
{
    if (m_docType->currentIndex() == 0)
        copyCertificateToTemplate(m_record.document(DocumentTable::Koniec), m_template);
    else
        copyTitlePageToTemplate(m_record.document(DocumentTable::ArkuszStr1), m_template);
    showValues();
}

void TFDaneSzkoly::showValues()
{
    m_filling = true;
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        const QString text = platform::fromCp1250(m_template.text(it.key()));
        const int limit = schoolTemplateSchema().field(it.key())->maxLength;
        // The limit must be raised before setText(), which cuts text to it. With a limit of 30, a
        // 45-character value raises it to 45, and a 10-character one leaves 30. It starts from the
        // schema each time, so a raised limit does not last.
        if (limit > 0) // a longer value from the file is shown whole
            it.value()->setMaxLength(qMax(limit, int(text.size())));
        it.value()->setText(text);
        // setText() leaves the cursor at the end, which would show only the tail of a long value.
        it.value()->setCursorPosition(0);
    }
    m_filling = false;
}

void TFDaneSzkoly::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for example on restoring a minimised
    // window. Reading the file again then would lose what was typed.
    if (!event->spontaneous())
        FormShow();
}

void TFDaneSzkoly::FormShow()
{
    const int year = platform::utcNow().date().year();
    // Clearing first keeps text from an earlier, cancelled showing out of fields that the read
    // does not set.
    vFunWyczyscSzablon();
    vFunWczytajSzablonDanychSzkoly();
    if (m_template.text("ZMIENNA_RokSzkolny1_DATA_EDIT").isEmpty())
        m_template.setText("ZMIENNA_RokSzkolny1_DATA_EDIT", QByteArray::number(year - 1));
    if (m_template.text("ZMIENNA_RokSzkolny2_DATA_EDIT").isEmpty())
        m_template.setText("ZMIENNA_RokSzkolny2_DATA_EDIT", QByteArray::number(year));
    // The years were put into the document only, so the edits need filling once more. In 2024,
    // empty years become 2023 and 2024; stored ones stay.
    showValues();
    saveSchoolTemplateMadeSetting();
    m_docType->setCurrentIndex(0);
    // The first showing opens on the second tab; later ones keep the tab last used.
    if (!m_shownBefore)
        m_tabs->setCurrentIndex(1);
    m_shownBefore = true;
}
