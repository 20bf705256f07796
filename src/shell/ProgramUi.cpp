/*
 * Returns 1 after an error message when the instance lock cannot be taken, otherwise 0; the
 * message box needs the QApplication made before it.
 */
#include "shell/ProgramUi.h"

#include "platform/InstanceLock.h"
#include "platform/MessageDialog.h"

#include <QApplication>

int runProgram(int argc, char** argv)
{
    platform::InstanceLock lock(QStringLiteral("ZELVOR-TELMORA"));
    QApplication app(argc, argv);
    platform::MessageDialog dialogs;
    platform::setMessages(&dialogs);
    if (!lock.tryAcquire()) {
        dialogs.error(QStringLiteral("Ten program jest już uruchomiony."), QStringLiteral("Kopia"));
        return 1;
    }
    return 0;
}
