/*
 * Tries to take the instance lock; when that fails, shows an error and reports the program as
 * running.
 */
#include "program/SingleInstance.h"

#include "platform/InstanceLock.h"
#include "platform/Messages.h"

bool bFunProgramJuzUruchomiony(platform::InstanceLock& lock)
{
    if (lock.tryAcquire())
        return false;
    platform::messages().error(QStringLiteral("Ten program jest już uruchomiony."), QStringLiteral("Kopia"));
    return true;
}
