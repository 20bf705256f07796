// Draws the pictures of the manual from the program's own windows, on the offscreen
// platform, with the example class open: the main window with a certificate in the
// preview, the student dialog, a certificate and a grade page being typed, the school
// template, the print and formatting dialogs, the about box and the update window.
#include "platform/Messages.h"
#include "program/DataFolder.h"
#include "program/Provisioning.h"
#include "program/Desktop.h"
#include "program/Settings.h"
#include "ui/AboutDialog.h"
#include "ui/MainWindow.h"
#include "ui/StudentDialog.h"
#include "ui/UpdateDialog.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>
#include <functional>

namespace {
bool save(QWidget* w, const QString& path)
{
    if (!w) {
        std::fprintf(stderr, "telmora_manual_pictures: no window for %s\n", qPrintable(path));
        return false;
    }
    w->ensurePolished();
    if (!w->grab().save(path)) {
        std::fprintf(stderr, "telmora_manual_pictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Runs open(), which shows a modal window and waits in it; the window is drawn once it is
// up and then closed unchanged.
bool saveModal(const std::function<void()>& open, const QString& path)
{
    bool ok = false;
    QTimer::singleShot(0, qApp, [&] {
        QWidget* shown = QApplication::activeModalWidget();
        QApplication::processEvents(); // pending layout requests of the window just shown
        ok = save(shown, path);
        if (auto* dialog = qobject_cast<QDialog*>(shown))
            dialog->reject();
        else if (shown)
            shown->close();
    });
    open();
    return ok;
}

void select(QTreeWidget* tree, int student, int document)
{
    QTreeWidgetItem* item = tree->topLevelItem(student);
    if (!item || item->childCount() <= document)
        return;
    item->setExpanded(true);
    tree->setCurrentItem(item->child(document));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: telmora_manual_pictures <certificate file> <output folder>\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's folders and files of this run stay in a folder of its own.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    QDir().mkpath(home.path() + "/data");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    platform::ScriptedMessages quiet; // nothing waits for an answer
    platform::setMessages(&quiet);

    const QString out = QString::fromLocal8Bit(argv[2]);
    const QString file = home.path() + "/Klasa 3A.tlmr";
    if (!QDir().mkpath(out) || !QFile::copy(QString::fromLocal8Bit(argv[1]), file) || !makeDataFolder()
        || !bFunSprawdzPlikiKatalogi()) {
        std::fprintf(stderr, "telmora_manual_pictures: cannot prepare the folders\n");
        return 1;
    }
    // The start-up version check has nowhere to go.
    bFunZapiszDanaDoPlikuUstawien(kUpdateServerTag, "http://127.0.0.1:9");

    MainWindow w;
    w.vFunInicjalizujProgram();
    w.openCommandLineFile(file);
    w.resize(1100, 720);
    w.show();
    QTreeWidget* tree = w.tree();
    if (tree->topLevelItemCount() > 0) {
        QTreeWidgetItem* student = tree->topLevelItem(0);
        student->setExpanded(true);
        if (student->childCount() > 0) {
            tree->setCurrentItem(student->child(0));
            student->child(0)->setSelected(true);
            emit w.tree()->itemClicked(w.tree()->currentItem(), 0);
        }
    }
    // The status bar shows the path of the file; here, where a school would keep it.
    w.setCurrentFile("/home/sekretariat/Dokumenty/Klasa 3A.tlmr");
    app.processEvents();

    bool ok = save(&w, out + "/okno_glowne.png");
    // The student dialog fills its fields from the selected student when it is shown.
    if (QDialog* student = w.studentDialog()) {
        student->show();
        app.processEvents();
        ok = save(student, out + "/dane_ucznia.png") && ok;
        student->hide();
    } else {
        ok = save(nullptr, out + "/dane_ucznia.png") && ok;
    }
    ok = save(w.aboutDialog(), out + "/o_programie.png") && ok;
    if (TFAktualizacja* update = w.updateWindow()) {
        update->AWersjaLabel->setText("1.2.0");
        update->NWersjaLabel->setText("1.3.0");
        update->Postep->setRange(0, 100);
        update->Postep->setValue(62);
        update->StatusLabel->setText("Pobieranie nowej wersji programu");
        ok = save(update, out + "/aktualizacja.png") && ok;
    } else {
        ok = save(nullptr, out + "/aktualizacja.png") && ok;
    }
    // The windows that open over the selected document. The question whether to make the
    // school template first gets No from the quiet messages, as a school would answer it
    // on the first day.
    w.resize(1100, 720);
    ok = saveModal([&] { w.findChild<QAction*>("Edytujwybranewiadectwo1")->trigger(); }, out + "/swiadectwo_edycja.png") && ok;
    select(tree, 0, 1);
    emit w.tree()->itemClicked(w.tree()->currentItem(), 0);
    ok = saveModal([&] { w.findChild<QAction*>("Edytujwybranewiadectwo1")->trigger(); }, out + "/arkusz_edycja.png") && ok;
    ok = saveModal([&] { w.findChild<QAction*>("Szablondanychszkoy1")->trigger(); }, out + "/szablon_szkoly.png") && ok;
    select(tree, 0, 0);
    emit w.tree()->itemClicked(w.tree()->currentItem(), 0);
    ok = saveModal([&] { w.findChild<QAction*>("Drukujwybranewiadectwo1")->trigger(); }, out + "/drukowanie.png") && ok;
    ok = saveModal([&] { w.findChild<QAction*>("Formatowaniewiadectwapodstawowe1")->trigger(); }, out + "/formatowanie.png") && ok;

    w.setMustClose(true);
    platform::setMessages(nullptr);
    return ok ? 0 : 1;
}
