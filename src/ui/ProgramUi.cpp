#include "ui/ProgramUi.h"

#include "editors/DocumentSchema.h"
#include "platform/FontWarmUp.h"
#include "platform/InstanceLock.h"
#include "ui/ProgramStyle.h"
#include "ui/MessageDialog.h"
#include "program/Version.h"
#include "ui/MainWindow.h"
#include "program/SingleInstance.h"
#include "program/Translations.h"

#include <QApplication>
#include <QLocale>
#include <QScreen>

#include <thread>

namespace {
// The command line carries at most a path; the system has split it at blanks, so the
// pieces are joined again to give the whole tail. Qt's arguments, not argv: on Windows only
// they carry every letter of the path.
QString commandLineTail()
{
    return QCoreApplication::arguments().mid(1).join(' ');
}
} // namespace

int runProgram(int argc, char** argv)
{
    // While Qt connects to the display, a thread does what the first window would wait for:
    // the font configuration, which the first text drawn needs, then the tables of the
    // documents' fields, which the main window's record is made from. One thread, not two: a
    // third would compete with the display server for the processors.
    std::jthread warmUp([] {
        platform::warmUpFonts();
        DocumentTable::schema(0);
    });
    platform::InstanceLock lock(QStringLiteral("ZELVOR-TELMORA"));
    QApplication app(argc, argv);
    warmUp.join();
    QApplication::setStyle(new ProgramStyle);
    // The program title, as the task bar names the program.
    QApplication::setApplicationName(kProgramTitle);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    loadPolishQtTranslations();
    platform::MessageDialog dialogs;
    platform::setMessages(&dialogs);
    // Before any window of ours exists.
    if (bFunProgramJuzUruchomiony(lock))
        return 1;

    MainWindow window;
    window.vFunInicjalizujProgram();
    if (window.mustClose())
        return 0;
    window.openCommandLineFile(commandLineTail());
    // Without a window manager "maximised" means nothing; fill the screen anyway.
    window.setGeometry(window.screen()->availableGeometry());
    window.showMaximized();
    const int code = app.exec();
    platform::setMessages(nullptr);
    return code;
}
