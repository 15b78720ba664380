// The services of the system and the class library that the library takes
// from outside itself, gathered in one place: message boxes and the settings
// file beside the module. Tests may answer the boxes and supply the settings.
#pragma once

#include "classlib.h"

#include <functional>
#include <string>

namespace panorix {

inline constexpr unsigned BoxOk = 0x0000;       // MB_OK
inline constexpr unsigned BoxIconStop = 0x0010; // MB_ICONSTOP
inline constexpr unsigned BoxIconExclamation = 0x0030;
inline constexpr int BoxAnswerOk = 1; // IDOK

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

namespace testing {

// Who answers the boxes (tests); empty: the default. Returns the previous one.
using BoxHandler = std::function<int(const std::string& text, const std::string& caption, unsigned style)>;
BoxHandler SetBoxHandler(BoxHandler handler);

// Where values of the settings file come from (tests); empty: the profile file.
using ProfileSource = std::function<std::string(const std::string& section, const std::string& key)>;
ProfileSource SetProfileSource(ProfileSource source);

} // namespace testing

} // namespace panorix
