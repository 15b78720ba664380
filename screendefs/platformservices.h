// The services of the system and the class library that the library takes
// from outside itself, gathered in one place: message boxes and the settings
// file beside the module.
#pragma once

#include "classlib.h"

namespace panorix {

inline constexpr unsigned BoxOk = 0x0000;       // MB_OK
inline constexpr unsigned BoxIconStop = 0x0010; // MB_ICONSTOP
inline constexpr unsigned BoxIconExclamation = 0x0030;

// The library's application name: the caption of its standard boxes.
inline constexpr const char* ApplicationName = "panorix.dll";

// A box with no owner window, with the given caption.
int ShowMessageBox(const char* text, const char* caption, unsigned style);
// The class library's standard box, captioned with the application name.
int ShowAppMessageBox(const char* text, unsigned style);

// The settings file PANORIX.INI in the directory of the library's module file.
CString PanorixIniPath();
// One value of a profile file into a buffer of `size` characters; the number
// of characters copied ("" when the file, section or key is missing).
int ReadProfileString(const char* section, const char* key, char* buffer, int size, const char* fileName);

} // namespace panorix
