#include "ui/ProgramUi.h"

#include "platform/FontWarmUp.h"
#include "platform/InstanceLock.h"
#include "ui/DeferredIconStyle.h"
#include "ui/MessageDialog.h"
#include "program/Version.h"
#include "ui/MainWindow.h"
#include "program/SingleInstance.h"
#include "program/Translations.h"

#include <QApplication>
#include <QLocale>
#include <QScreen>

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
    // Read while Qt connects to the display; the first text drawn needs it.
    FontWarmUp fonts;
    platform::InstanceLock lock(QStringLiteral("ZELVOR-TELMORA"));
    QApplication app(argc, argv);
    fonts.finish();
    QApplication::setStyle(new DeferredIconStyle);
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
