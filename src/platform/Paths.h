#pragma once
#include <QString>

// Where the program's folders are on this system.
namespace platform {

// The per-user data root ($XDG_DATA_HOME, else ~/.local/share), without a trailing "/".
// Empty when neither can be found.
QString localAppDataDir();

// The installation folder with the shipped data: <folder of the executable>/../share/zelvor-telmora.
QString installDir();
// Tests point the installation folder at a folder of their own; empty restores the default.
void setInstallDirOverride(const QString& dir);

// Folder for the single-instance lock: $XDG_RUNTIME_DIR, else the temporary folder.
QString runtimeDir();

// Joins a folder and a relative path that may use "\" (as list files do) into one "/" path.
QString joinPath(const QString& dir, const QString& relative);

} // namespace platform
