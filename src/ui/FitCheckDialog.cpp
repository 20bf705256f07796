/*
 * Warns before a print about texts that would be cut and records what the user decides. The
 * constructor does the whole job: it collects the distinct documents from the rows, words the
 * introduction, fills the table and wires the buttons. Each printing button stores its choice and
 * then accepts, while cancelling leaves the initial Choice::Cancel in place. The caller therefore
 * reads choice() after the dialog ends and, for LeaveOut, skips the documents in
 * documentsWithProblems().
 */
#include "ui/FitCheckDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

FitCheckDialog::FitCheckDialog(const QList<Row>& rows, int documents, bool canLeaveOut, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SprawdzeniePrzedDrukiem"));
    setWindowTitle(QStringLiteral("Sprawdzenie przed drukiem"));
    setModal(true);

    // Comparing with the last entry is enough because rows arrive in print order, so rows of one
    // document are adjacent: documents 0, 0, 2 give the list 0, 2. Unordered rows would put
    // duplicates in it and raise the count shown below.
    for (const Row& r : rows)
        if (m_withProblems.isEmpty() || m_withProblems.last() != r.document)
            m_withProblems.append(r.document);

    const int students = int(m_withProblems.size());
    auto* intro = new QLabel(
        documents > 1
            ? QStringLiteral("Tych tekstów nie da się wydrukować w całości (uczniów: %1 z %2). "
                             "Druk z uciętym tekstem jest nieważny, a blankiet przepada.")
                  .arg(students)
                  .arg(documents)
            : QStringLiteral("Tych tekstów nie da się wydrukować w całości. "
                             "Druk z uciętym tekstem jest nieważny, a blankiet przepada."),
        this);
    intro->setObjectName(QStringLiteral("OpisLabel"));
    intro->setWordWrap(true);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("ProblemyTreeWidget"));
    m_list->setAccessibleName(QStringLiteral("Teksty, które nie zmieszczą się w polach"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels({QStringLiteral("Uczeń"), QStringLiteral("Dokument"), QStringLiteral("Pole"),
                             QStringLiteral("Tekst"), QStringLiteral("Problem")});
    for (const Row& r : rows) {
        QString text = r.text;
        // Rows have a uniform height, so a text of several lines is joined into one; the tooltip
        // keeps the real line breaks.
        text.replace(QLatin1Char('\n'), QStringLiteral(" / "));
        auto* item = new QTreeWidgetItem(m_list, {r.student, r.documentTitle, r.field, text, r.problem});
        item->setToolTip(0, r.student);
        item->setToolTip(2, r.field);
        item->setToolTip(3, r.text);
        item->setToolTip(4, r.problem);
    }
    // Every column in view: long names and texts are elided, whole in their tooltips.
    m_list->header()->setStretchLastSection(true);
    // The four widths add up to 780, which leaves about 280 of the minimum 1060 to the stretched
    // problem column.
    const int widths[] = {190, 190, 170, 230};
    for (int c = 0; c < 4; ++c)
        m_list->setColumnWidth(c, widths[c]);
    m_list->setMinimumSize(1060, 220);
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));

    auto* buttons = new QDialogButtonBox(this);
    auto* anyway = buttons->addButton(QStringLiteral("Drukuj mimo to"), QDialogButtonBox::AcceptRole);
    anyway->setObjectName(QStringLiteral("DrukujMimoToButton"));
    if (canLeaveOut && documents > 1) {
        auto* leaveOut = buttons->addButton(QStringLiteral("Pomiń uczniów z problemami (%1)").arg(students),
                                            QDialogButtonBox::ApplyRole);
        leaveOut->setObjectName(QStringLiteral("PominUczniowButton"));
        leaveOut->setToolTip(QStringLiteral("Drukuje tylko uczniów, których teksty mieszczą się w polach"));
        // Nothing would be left to print.
        leaveOut->setEnabled(students < documents);
        connect(leaveOut, &QPushButton::clicked, this, [this] {
            // The choice is set before accept(), because the caller continues as soon as the
            // dialog closes.
            m_choice = Choice::LeaveOut;
            accept();
        });
    }
    auto* cancel = buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("AnulujButton"));
    // Enter cancels by default, so a hasty key press does not spoil a blank.
    cancel->setDefault(true);
    connect(anyway, &QPushButton::clicked, this, [this] {
        m_choice = Choice::PrintAnyway;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* all = new QVBoxLayout(this);
    all->addWidget(intro);
    all->addWidget(m_list);
    all->addWidget(buttons);
}
