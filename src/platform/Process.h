#pragma once
#include <QString>

// What a program needs from the system it runs on, before and around its Qt application.
namespace platform {

// Whether a program that draws pages (fonts, pictures) but shows no window asks Qt for its
// "offscreen" platform: on Linux, where there may be no display; not on Windows, whose own
// platform draws without showing anything and alone has the system's fonts.
bool drawsOffscreenWithoutWindows();

// Who and where this program runs, as others sharing a folder are told it.
qint64 currentProcessId();
// Whether a process of this computer with that id is running (one of another user counts).
bool processRunning(qint64 pid);
// The user's full name where the system knows one, else the login name.
QString userName();
QString computerName();

} // namespace platform
