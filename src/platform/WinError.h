#pragma once

// The errno of the same meaning as a Windows error code, so that messages and tests read
// failures alike on both systems.
namespace platform::detail {

int errnoOfWindowsError(unsigned long error);
// Sets errno from GetLastError() and returns false.
bool failWithLastWindowsError();

} // namespace platform::detail
