/*
 * Fills a fixed-size window with labels at set pixel positions, an icon and a closing button; the
 * texts are set once, at construction, and the click ends the dialog as accepted.
 */
#include "ui/AboutDialog.h"

#include "ui/ToolbarIcons.h"
#include "update/Version.h"

#include <QLabel>
#include <QPushButton>

namespace {
// The parent owns the label. Text wraps at 240 pixels, so one that takes several lines needs more
// than the default height, as the contact text with its 50.
QLabel* addLabel(QWidget* parent, const char* name, const QString& text, int y, int height = 17, bool bold = false)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(16, y, 240, height);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}
} // namespace

// Customised hints with the title alone ask for a title bar without a close box, which leaves the
// button and the Escape key to end the dialog.
TFOProgramie::TFOProgramie(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("TFOProgramie");
    setWindowTitle("O programie");
    setAccessibleName("O programie");
    setFixedSize(316, 291);

    auto* icon = new QLabel(this);
    icon->setObjectName("Image1");
    // Measured from the right edge: 316 - 16 - 33 = 267 leaves a margin of 16.
    icon->setGeometry(316 - 16 - 33, 16, 33, 33);
    icon->setPixmap(toolbarIcon("program").pixmap(33, 33));
    icon->setAccessibleName("Ikona programu");

    addLabel(this, "NazwaLabel", "Zelvor - Szkoła Telmora", 14, 20, true);
    addLabel(this, "OpisLabel", "Drukowanie świadectw i arkuszy ocen", 36);
    addLabel(this, "WersjaLabel", "Wersja: " + update::programVersion().text(), 54);
    addLabel(this, "AutorLabel", "Autor programu:", 82, 17, true);
    addLabel(this, "AutorNazwaLabel", "Zespół programistów Zelvor", 99);
    addLabel(this, "ProducentLabel", "Producent:", 124, 17, true);
    addLabel(this, "ProducentNazwaLabel", "Zelvor - oprogramowanie dla szkół", 141);
    addLabel(this, "KontaktLabel", "Kontakt:", 166, 17, true);
    addLabel(this, "KontaktDaneLabel",
             "Strona kontaktu otwiera się z menu Pomoc → Wyślij wiadomość: można tam zadać "
             "pytanie lub zgłosić błąd.",
             183, 50);

    m_zamknij = new QPushButton("Zamknij", this);
    m_zamknij->setObjectName("ZamknijButton");
    // Centred at (316 - 90) / 2 = 113, with 12 pixels left below; 316 and 291 repeat the fixed
    // size above and must change with it.
    m_zamknij->setGeometry((316 - 90) / 2, 291 - 12 - 28, 90, 28);
    m_zamknij->setDefault(true);
    connect(m_zamknij, &QPushButton::clicked, this, &TFOProgramie::ZamknijButtonClick);
}

void TFOProgramie::ZamknijButtonClick() { accept(); }
