// PANORIX.INI: every directory and file name the library uses. A value that
// is empty falls back to the key "default" of its section; a path is the
// directory value with the file value appended, so directory values end
// with a backslash.
#pragma once

#include "classlib.h"

namespace panorix {

// The buffer every value is read into.
inline constexpr int SettingLength = 260;

CString GetSetting(const char* section, const char* key);
// The value alone, without the fallback to "default": for numbered keys
// whose list ends at the first empty one.
CString GetSettingWithoutDefault(const char* section, const char* key);
// [paths] directoryKey + [files] fileKey.
CString GetSettingPath(const char* directoryKey, const char* fileKey);

// A source file of a cache: its name as PANORIX.INI gives it, and its path.
struct StampSource {
    CString name;
    CString path;
};
// A file of [files] in [paths] panorixPath.
StampSource PanorixFile(const char* fileKey);
// The keyword-definition file: [files] vynkeyfile in [paths] qenzPath.
StampSource KeywordFile();

} // namespace panorix
