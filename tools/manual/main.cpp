// Draws the pictures of the manual from the program's own windows, on the offscreen
// platform, with the example class open: the main window with a certificate in the
// preview, the student dialog, the about box and the update window.
#include "platform/Messages.h"
#include "program/DataFolder.h"
#include "program/Desktop.h"
#include "program/Settings.h"
#include "ui/AboutDialog.h"
#include "ui/MainWindow.h"
#include "ui/UpdateDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>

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
    if (!QDir().mkpath(out) || !QFile::copy(QString::fromLocal8Bit(argv[1]), file) || !bFunUtworzGlownyKatalog()
        || !bFunSprawdzPlikiKatalogi()) {
        std::fprintf(stderr, "telmora_manual_pictures: cannot prepare the folders\n");
        return 1;
    }
    // The start-up version check has nowhere to go.
    bFunZapiszDanaDoPlikuUstawien(kUstawienieSerwerAktualizacji, "http://127.0.0.1:9");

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
            w.TreeViewClick();
        }
    }
    // The status bar shows the path of the file; here, where a school would keep it.
    w.setCurrentFile("/home/sekretariat/Dokumenty/Klasa 3A.tlmr");
    app.processEvents();

    bool ok = save(&w, out + "/okno_glowne.png");
    // The student dialog fills its fields from the selected student when it is shown.
    if (auto* student = w.findChild<QDialog*>("TFDaneUcznia")) {
        student->show();
        app.processEvents();
        ok = save(student, out + "/dane_ucznia.png") && ok;
        student->hide();
    } else {
        ok = save(nullptr, out + "/dane_ucznia.png") && ok;
    }
    ok = save(w.findChild<TFOProgramie*>("TFOProgramie"), out + "/o_programie.png") && ok;
    if (auto* update = w.findChild<TFAktualizacja*>("TFAktualizacja")) {
        update->AWersjaLabel->setText("1.2.0");
        update->NWersjaLabel->setText("1.3.0");
        update->Postep->setRange(0, 100);
        update->Postep->setValue(62);
        update->StatusLabel->setText("Pobieranie nowej wersji programu");
        ok = save(update, out + "/aktualizacja.png") && ok;
    } else {
        ok = save(nullptr, out + "/aktualizacja.png") && ok;
    }
    w.setMustClose(true);
    platform::setMessages(nullptr);
    return ok ? 0 : 1;
}
