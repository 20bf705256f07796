#pragma once

// What a program needs from the system it runs on, before and around its Qt application.
namespace platform {

// Whether a program that draws pages (fonts, pictures) but shows no window asks Qt for its
// "offscreen" platform: on Linux, where there may be no display; not on Windows, whose own
// platform draws without showing anything and alone has the system's fonts.
bool drawsOffscreenWithoutWindows();

} // namespace platform
