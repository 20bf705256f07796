/*
 * Shows a list of texts with check boxes and gives back the row numbers of those left ticked. Both
 * constructors end in the longer one, which builds the list, the buttons and the layout. The
 * accepting button closes the dialog only when chosenRows() finds something, so a caller that sees
 * it accepted has at least one row. Options are added after construction, since addOption() relies
 * on the finished layout.
 */
#include "ui/ClassPrintDialog.h"

#include "platform/Messages.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

ClassPrintDialog::ClassPrintDialog(const QStringList& texts, QWidget* parent)
    : ClassPrintDialog(texts, QStringLiteral("Drukuj dla całej klasy"), QStringLiteral("Uczniowie do wydruku:"), parent)
{
}

ClassPrintDialog::ClassPrintDialog(const QStringList& texts, const QString& title, const QString& listCaption,
                                   QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFWyborUczniow"));
    setWindowTitle(title);
    auto* label = new QLabel(listCaption, this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("UczniowieListBox"));
    QString accessible = listCaption;
    // The colon belongs to the visible caption only; the accessible name goes without it.
    if (accessible.endsWith(u':'))
        accessible.chop(1);
    m_list->setAccessibleName(accessible);
    label->setBuddy(m_list);
    for (const QString& text : texts) {
        auto* item = new QListWidgetItem(text, m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // An item shows a check box only once it has a check state; the flag above just lets the
        // user change it.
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
    // With nothing ticked the dialog warns and stays open, keeping the list for another try.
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
    next->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    m_layout = layout;
    layout->addWidget(label);
    layout->addWidget(m_list);
    layout->addLayout(row);
    layout->addWidget(buttons);
    resize(420, 480);
}

// Items stand in the order of the texts given, so a row is also an index into that list: of five
// students with the second and fourth unticked, the result is 0, 2, 4.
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

// The layout starts with four entries, the buttons last, so the first option goes in at 3 and a
// second at 4, below the first.
void ClassPrintDialog::addOption(QWidget* option)
{
    option->setParent(this);
    // Above the buttons, after the list and its two tick buttons.
    m_layout->insertWidget(m_layout->count() - 1, option);
    // A widget that joins late would otherwise take the focus after the dialog buttons. The button
    // is found by its object name, which must match the one set in the constructor.
    setTabOrder(findChild<QPushButton*>(QStringLiteral("OdznaczWszystkichButton")), option);
}
