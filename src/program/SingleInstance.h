#pragma once

namespace platform {
class InstanceLock;
}

// True (after telling the user) when another copy of the program holds the lock.
bool bFunProgramJuzUruchomiony(platform::InstanceLock& lock);
