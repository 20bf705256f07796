/*
 * Works out a printer's shift and stretch from ruler measurements of four printed crosses and
 * saves the result in a margin preset. The caller passes in the expected cross positions, the
 * preset's values and the function that prints the page. The user prints, types the measurements
 * and computes, and a save button then writes m_correction. Any edit throws the computed result
 * away and locks saving again, so a stored correction always belongs to the measurements on
 * screen. The caller learns of a save through savedPreset(), not through the dialog's result code.
 */
#include "ui/PrinterCalibrationDialog.h"

#include "platform/Messages.h"
#include "program/Settings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char* const kCrossNames[4] = {"lewy górny", "prawy górny", "lewy dolny", "prawy dolny"};

// Gives a decimal comma whatever the system's locale, as QString::number() always writes a point:
// 12.5 with one decimal becomes "12,5".
QString decimal(double v, int decimals)
{
    return QString::number(v, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

PrinterCalibrationDialog::PrinterCalibrationDialog(Setup setup, QWidget* parent)
    : QDialog(parent), m_setup(std::move(setup))
{
    setObjectName(QStringLiteral("TFKalibracjaDrukarki"));
    setWindowTitle(QStringLiteral("Kalibracja drukarki"));
    setModal(true);

    auto* intro = new QLabel(
        QStringLiteral("1. Wydrukuj stronę kalibracyjną na zwykłej kartce A4.\n"
                       "2. Zmierz linijką środek każdego krzyżyka: od lewej i od górnej krawędzi kartki, w milimetrach "
                       "(np. 12,5).\n"
                       "3. Wpisz pomiary i naciśnij \"Oblicz\": program wyliczy przesunięcie i rozciągnięcie wydruku "
                       "tej drukarki i zapisze je w ustawieniach wydruku."),
        this);
    intro->setWordWrap(true);
    m_secondPage = new QCheckBox(QStringLiteral("Także strona 2 (tył kartki w druku dwustronnym)"), this);
    m_secondPage->setObjectName(QStringLiteral("Strona2CheckBox"));
    auto* print = new QPushButton(QStringLiteral("Drukuj stronę kalibracyjną"), this);
    print->setObjectName(QStringLiteral("DrukujStroneButton"));
    print->setAutoDefault(false);

    auto* pages = new QHBoxLayout;
    QGroupBox* groups[2];
    for (int page = 0; page < 2; ++page) {
        auto* box = new QGroupBox(QStringLiteral("Strona %1").arg(page + 1), this);
        box->setObjectName(QStringLiteral("Strona%1GroupBox").arg(page + 1));
        groups[page] = box;
        auto* g = new QGridLayout(box);
        g->addWidget(new QLabel(QStringLiteral("od lewej (mm)"), box), 0, 1);
        g->addWidget(new QLabel(QStringLiteral("od góry (mm)"), box), 0, 2);
        for (int c = 0; c < 4; ++c) {
            // Both pages are measured against the same four expected positions.
            const QPointF at = m_setup.crosses[c];
            auto* label = new QLabel(QStringLiteral("Krzyżyk %1 (%2), powinien być: %3 / %4")
                                         .arg(c + 1)
                                         .arg(QString::fromUtf8(kCrossNames[c]))
                                         .arg(decimal(at.x(), 1), decimal(at.y(), 1)),
                                     box);
            g->addWidget(label, c + 1, 0);
            for (int axis = 0; axis < 2; ++axis) {
                auto* e = new QLineEdit(box);
                // Pages and crosses count from 1 in object names and from 0 in the arrays: page 1,
                // c 2, axis 1 here is "Strona2Krzyzyk3YEdit".
                e->setObjectName(QStringLiteral("Strona%1Krzyzyk%2%3Edit").arg(page + 1).arg(c + 1).arg(axis == 0 ? "X" : "Y"));
                e->setAccessibleName(QStringLiteral("Strona %1, krzyżyk %2, %3 (mm)")
                                         .arg(page + 1)
                                         .arg(c + 1)
                                         .arg(axis == 0 ? QStringLiteral("od lewej krawędzi")
                                                        : QStringLiteral("od górnej krawędzi")));
                e->setFixedWidth(70);
                // The expected position is a placeholder and not text, so a box left alone still
                // counts as not filled in.
                e->setPlaceholderText(decimal(axis == 0 ? at.x() : at.y(), 1));
                // textEdited comes from the user's typing and not from setText(), so code that
                // fills a box has to drop the old result itself.
                connect(e, &QLineEdit::textEdited, this, &PrinterCalibrationDialog::measurementsEdited);
                g->addWidget(e, c + 1, axis + 1);
                // Each cross takes two neighbouring places, from the left and then from the top:
                // the third cross (c 2) has 4 and 5.
                m_edits[page][2 * c + axis] = e;
            }
            auto* residual = new QLabel(box);
            residual->setObjectName(QStringLiteral("Strona%1Krzyzyk%2OdchylkaLabel").arg(page + 1).arg(c + 1));
            residual->setMinimumWidth(130);
            g->addWidget(residual, c + 1, 3);
            m_residuals[page][c] = residual;
        }
        pages->addWidget(box);
    }
    groups[1]->setEnabled(false);
    connect(m_secondPage, &QCheckBox::toggled, groups[1], &QWidget::setEnabled);
    // The tick changes how many pages the result covers, so it drops a computed result just as an
    // edit does.
    connect(m_secondPage, &QCheckBox::toggled, this, &PrinterCalibrationDialog::measurementsEdited);

    auto* compute = new QPushButton(QStringLiteral("Oblicz"), this);
    compute->setObjectName(QStringLiteral("ObliczButton"));
    compute->setAutoDefault(false);
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("WynikLabel"));
    m_result->setWordWrap(true);
    m_result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_result->setMinimumHeight(48);

    m_saveNew = new QPushButton(QStringLiteral("Zapisz jako nowe ustawienia..."), this);
    m_saveNew->setObjectName(QStringLiteral("ZapiszNoweButton"));
    m_saveChosen = new QPushButton(QStringLiteral("Zapisz w ustawieniach \"%1\"").arg(m_setup.presetName), this);
    m_saveChosen->setObjectName(QStringLiteral("ZapiszWybraneButton"));
    // Without a chosen preset there is nothing to overwrite, and saving under a new name is the
    // one way left.
    m_saveChosen->setVisible(!m_setup.presetName.isEmpty());
    auto* close = new QPushButton(QStringLiteral("Zamknij"), this);
    close->setObjectName(QStringLiteral("ZamknijButton"));
    // No button here is default or auto-default, so Enter in a measurement box presses none of
    // them.
    for (QPushButton* b : {m_saveNew, m_saveChosen, close})
        b->setAutoDefault(false);
    m_saveNew->setEnabled(false);
    m_saveChosen->setEnabled(false);

    auto* top = new QHBoxLayout;
    top->addWidget(print);
    top->addWidget(m_secondPage);
    top->addStretch();
    auto* computeRow = new QHBoxLayout;
    computeRow->addWidget(compute);
    computeRow->addWidget(m_result, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_saveNew);
    bottom->addWidget(m_saveChosen);
    bottom->addStretch();
    bottom->addWidget(close);
    auto* all = new QVBoxLayout(this);
    all->addWidget(intro);
    all->addLayout(top);
    all->addLayout(pages);
    all->addLayout(computeRow);
    all->addLayout(bottom);

    connect(print, &QPushButton::clicked, this, &PrinterCalibrationDialog::printClicked);
    connect(compute, &QPushButton::clicked, this, &PrinterCalibrationDialog::computeClicked);
    connect(m_saveNew, &QPushButton::clicked, this, &PrinterCalibrationDialog::saveAsNewClicked);
    connect(m_saveChosen, &QPushButton::clicked, this, &PrinterCalibrationDialog::saveChosenClicked);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

// Page and cross count from 1, and across picks the distance from the left edge. Page 2, cross 3,
// not across gives m_edits[1][5].
QLineEdit* PrinterCalibrationDialog::measurement(int page, int cross, bool across) const
{
    return m_edits[page == 2 ? 1 : 0][2 * (cross - 1) + (across ? 0 : 1)];
}

void PrinterCalibrationDialog::printClicked()
{
    if (m_setup.printPage)
        m_setup.printPage(m_secondPage->isChecked());
}

void PrinterCalibrationDialog::measurementsEdited()
{
    // What was computed belongs to the measurements it came from.
    m_correction = {};
    m_saveNew->setEnabled(false);
    m_saveChosen->setEnabled(false);
    m_result->clear();
    for (auto& page : m_residuals)
        for (QLabel* l : page)
            l->clear();
}

// Reads the four crosses of a page numbered from 1. It stops at the first box that is empty or no
// number, puts the focus there and fills why, which must not be null; a partly read page is never
// returned.
std::optional<std::array<QPointF, 4>> PrinterCalibrationDialog::measured(int page, QString* why) const
{
    std::array<QPointF, 4> out{};
    for (int c = 0; c < 4; ++c) {
        double v[2] = {0, 0};
        for (int axis = 0; axis < 2; ++axis) {
            QLineEdit* e = m_edits[page - 1][2 * c + axis];
            const std::optional<double> mm = typedMillimetres(e->text());
            if (!mm) {
                *why = QStringLiteral("Strona %1: pomiar krzyżyka %2 %3 %4.\nNic nie zostało zmienione.")
                           .arg(page)
                           .arg(c + 1)
                           .arg(axis == 0 ? QStringLiteral("od lewej krawędzi") : QStringLiteral("od górnej krawędzi"))
                           .arg(e->text().trimmed().isEmpty() ? QStringLiteral("nie został wpisany")
                                                              : "\"" + e->text() + "\" nie jest liczbą milimetrów");
                e->setFocus();
                return std::nullopt;
            }
            v[axis] = *mm;
        }
        out[c] = QPointF(v[0], v[1]);
    }
    return out;
}

void PrinterCalibrationDialog::computeClicked()
{
    // The old result goes first, so that a failed attempt leaves nothing that could still be
    // saved.
    measurementsEdited();
    PrinterCorrection correction;
    QStringList summary;
    std::array<std::array<double, 4>, 2> residuals{};
    const int pages = m_secondPage->isChecked() ? 2 : 1;
    for (int page = 1; page <= pages; ++page) {
        QString why;
        std::optional<std::array<QPointF, 4>> m = measured(page, &why);
        std::optional<CalibrationResult> r;
        // why is filled by whichever step failed, the reading or the computing, and the one
        // warning below serves both.
        if (m)
            r = computeCalibration(m_setup.crosses, *m, page, &why);
        if (!r) {
            platform::messages().warning(why, QStringLiteral("Kalibracja drukarki"));
            return;
        }
        (page == 1 ? correction.page1 : correction.page2) = r->error;
        residuals[page - 1] = r->residual;
        summary << QStringLiteral("Strona %1: %2").arg(page).arg(errorSummary(r->error));
    }
    // Taken over only after each page has succeeded; if page 2 fails, the result of page 1 is not
    // kept either.
    m_correction = correction;
    for (int page = 0; page < pages; ++page)
        for (int c = 0; c < 4; ++c)
            m_residuals[page][c]->setText(QStringLiteral("odchyłka %1 mm").arg(decimal(residuals[page][c], 2)));
    // With one page measured, correction.page2 stays unset, and the user is told what that means
    // for page 2.
    if (pages == 1)
        summary << QStringLiteral("Strona 2 dostanie poprawkę strony 1.");
    m_result->setText(summary.join(QLatin1Char('\n')));
    m_saveNew->setEnabled(true);
    m_saveChosen->setEnabled(true);
}

// Proposes the printer's name for the new preset. A name that is refused or already taken leaves
// the window open with the result intact, so the user can try another.
void PrinterCalibrationDialog::saveAsNewClicked()
{
    QString name = m_setup.printerName;
    if (!platform::messages().inputBox(QStringLiteral("Nowe ustawienia"), QStringLiteral("Nazwa"), name))
        return;
    const QString problem = presetNameProblem(name);
    if (!problem.isEmpty()) {
        platform::messages().warning(problem, QStringLiteral("Nowe ustawienia"));
        return;
    }
    const int exists = iFunSprawdzCzyIstnieje("<" + name + ">");
    if (exists < 0)
        return;
    if (exists > 0) {
        platform::messages().warning(
            QStringLiteral("Ustawienia \"%1\" już są. Wybierz inną nazwę albo zapisz w wybranych ustawieniach.").arg(name),
            QStringLiteral("Nowe ustawienia"));
        return;
    }
    // The edges are those the print dialog's boxes held when this window was opened, including
    // steps not saved there.
    if (!bFunZapiszUstawieniaMarginesow(name, m_setup.values, m_correction))
        return;
    // The print dialog selects the remembered name when it reloads its list, so this makes the new
    // preset the chosen one.
    bFunZapiszDanaDoPlikuUstawien(kMarginPresetTag, name);
    m_saved = name;
    accept();
}

void PrinterCalibrationDialog::saveChosenClicked()
{
    const QString name = m_setup.presetName;
    // The preset keeps its stored edges; only the printer's correction is new.
    PresetValues values = m_setup.values;
    // No correction is asked for, as the one stored so far is about to be replaced.
    if (!bFunWczytajWybraneMarginesy("<" + name + ">", values))
        return;
    // The old entry is deleted before the new one is written under the same name; if the delete
    // fails, || stops before the write, so the name does not end up in the file twice.
    if (!bFunSkasujWpis(name) || !bFunZapiszUstawieniaMarginesow(name, values, m_correction))
        return;
    m_saved = name;
    accept();
}
