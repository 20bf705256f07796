#include "ui/ClassPrintDialog.h"

#include "platform/Messages.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

ClassPrintDialog::ClassPrintDialog(const QStringList& texts, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFWyborUczniow"));
    setWindowTitle(QStringLiteral("Drukuj dla całej klasy"));
    auto* label = new QLabel(QStringLiteral("Uczniowie do wydruku:"), this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("UczniowieListBox"));
    m_list->setAccessibleName(QStringLiteral("Uczniowie do wydruku"));
    label->setBuddy(m_list);
    for (const QString& text : texts) {
        auto* item = new QListWidgetItem(text, m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Checked);
    }
    auto* all = new QPushButton(QStringLiteral("Zaznacz wszystkich"), this);
    all->setObjectName(QStringLiteral("ZaznaczWszystkichButton"));
    auto* none = new QPushButton(QStringLiteral("Odznacz wszystkich"), this);
    none->setObjectName(QStringLiteral("OdznaczWszystkichButton"));
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* next = buttons->addButton(QStringLiteral("Dalej"), QDialogButtonBox::AcceptRole);
    next->setObjectName(QStringLiteral("DalejButton"));
    QPushButton* cancel = buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("AnulujButton"));
    connect(all, &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { tickAll(false); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (chosenRows().isEmpty()) {
            platform::messages().warning(QStringLiteral("Nie zaznaczono żadnego ucznia"), QStringLiteral("Brak wyboru"));
            return;
        }
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addWidget(all);
    row->addWidget(none);
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list);
    layout->addLayout(row);
    layout->addWidget(buttons);
    resize(420, 480);
}

QList<int> ClassPrintDialog::chosenRows() const
{
    QList<int> rows;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            rows << i;
    return rows;
}

void ClassPrintDialog::tickAll(bool ticked)
{
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}
