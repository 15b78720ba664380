// The program's display: its screen shown in a host window, or kept
// headless. A program starts it once before its first window; tests never
// do (the harness keeps the screen headless).
#pragma once

#include "win/exports.h"

#include <string_view>

namespace display {

enum class Kind { Headless, HostWindow };

// Shows the screen in a host window (SDL2) when VELORA_DISPLAY is unset or
// "sdl" and DISPLAY or WAYLAND_DISPLAY names a display (or SDL is asked for
// by name); VELORA_DISPLAY=headless keeps the screen headless. A display that
// cannot be opened leaves the program headless with one line on standard
// error. `title` is the host window's title. Starting again does nothing.
PLATFORM_API Kind Start(std::string_view title);
// Closes the host window; the program runs on headless.
PLATFORM_API void Stop();
PLATFORM_API Kind Current();

} // namespace display
