#pragma once
#include <QString>

// Where the program's folders are on this system.
namespace platform {

// The per-user data root, without a trailing "/": on Linux $XDG_DATA_HOME, else
// ~/.local/share; on Windows the user's Local AppData. Empty when it cannot be found.
QString localAppDataDir();
// Points the data root elsewhere for this process (tests on Windows, which has no
// XDG_DATA_HOME); empty restores it.
void setLocalAppDataOverride(const QString& dir);

// The installation folder with the shipped data: on Linux
// <folder of the executable>/../share/zelvor-telmora, on Windows the executable's folder.
QString installDir();
// Tests point the installation folder at a folder of their own; empty restores the default.
void setInstallDirOverride(const QString& dir);

// Joins a folder and a relative path that may use "\" (as list files do) into one "/" path.
QString joinPath(const QString& dir, const QString& relative);

} // namespace platform
