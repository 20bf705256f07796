/*
 * Wraps Qt's message boxes, text prompt and file dialogs so that callers get plain answers: an
 * enum value, a bool, an index or a path. Each call opens over the window found by parentWindow
 * and returns once the user has closed the dialog. Dismissing one gives the cautious result where
 * there is a choice: the way back, the last answer, an unchanged value or an empty path.
 */
#include "ui/MessageDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform {
namespace {
QWidget* parentWindow()
{
    // An open modal dialog comes first, so that a message raised from it appears above it. With no
    // active window either, the result is null and the dialog has no parent.
    QWidget* w = QApplication::activeModalWidget();
    return w ? w : QApplication::activeWindow();
}

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Information: return QMessageBox::Information;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

Answer MessageDialog::show(const QString& text, const QString& caption, Icon icon, Buttons buttons)
{
    QMessageBox box(qtIcon(icon), caption, text, QMessageBox::NoButton, parentWindow());
    switch (buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // Assistive tools such as screen readers get the caption and the text from these two
    // properties.
    box.setAccessibleName(caption);
    box.setAccessibleDescription(text);
    switch (box.exec()) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    // Cancel also covers any result not listed above. A box with Ok alone reports Ok even when
    // closed with Escape, since Qt treats a single button as the escape button.
    default: return Answer::Cancel;
    }
}

bool MessageDialog::ask(const QString& text, const QString& caption, Icon icon, const QString& goOn,
                        const QString& goBack)
{
    QMessageBox box(qtIcon(icon), caption, text, QMessageBox::NoButton, parentWindow());
    QPushButton* on = box.addButton(goOn, QMessageBox::AcceptRole);
    QPushButton* back = box.addButton(goBack, QMessageBox::RejectRole);
    box.setDefaultButton(back); // Enter does not go on by accident
    // Escape and the title bar's close button count as goBack, so the function then returns false.
    box.setEscapeButton(back);
    box.setAccessibleName(caption);
    box.setAccessibleDescription(text);
    box.exec();
    // The buttons are custom ones, so the pointer is compared instead of using the result of exec.
    return box.clickedButton() == on;
}

// Returns the position of the chosen answer in the list. The list must not be empty, as first()
// and last() below need an element; put the answer for Enter first and the one for Escape last.
int MessageDialog::choose(const QString& text, const QString& caption, Icon icon, const QStringList& answers)
{
    QMessageBox box(qtIcon(icon), caption, text, QMessageBox::NoButton, parentWindow());
    QList<QPushButton*> buttons;
    for (const QString& answer : answers)
        buttons.append(box.addButton(answer, QMessageBox::ActionRole));
    box.setDefaultButton(buttons.first());
    box.setEscapeButton(buttons.last());
    box.setAccessibleName(caption);
    box.setAccessibleDescription(text);
    box.exec();
    // Searching by pointer keeps answers with equal texts apart. Of three answers the second gives
    // 1; if no button is found, -1 becomes 3 - 1 = 2, the last.
    const int chosen = int(buttons.indexOf(box.clickedButton()));
    return chosen < 0 ? int(answers.size()) - 1 : chosen;
}

// The incoming value is the initial text and is replaced only on OK. An empty entry confirmed with
// OK still returns true.
bool MessageDialog::inputBox(const QString& caption, const QString& prompt, QString& value)
{
    bool ok = false;
    QString text = QInputDialog::getText(parentWindow(), caption, prompt, QLineEdit::Normal, value, &ok);
    if (ok)
        value = text;
    return ok;
}

// Only the caption, directory and filter are used here; cancelling gives an empty string.
QString MessageDialog::openFileName(const FileDialogOptions& o)
{
    return QFileDialog::getOpenFileName(parentWindow(), o.caption, o.directory, o.filter);
}

QString MessageDialog::saveFileName(const FileDialogOptions& o)
{
    QFileDialog dialog(parentWindow(), o.caption, o.directory, o.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets the user name a file that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    // The program asks about replacing files itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Qt adds the suffix only to a name typed without one.
    if (!o.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(o.defaultSuffix);
    if (!o.fileName.isEmpty())
        dialog.selectFile(o.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace platform
