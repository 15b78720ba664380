/*
 * Reads and writes LUMIRA.INI through the Windows private-profile calls, finding the file anew
 * beside the program's module at every call. Strings are read through ReadIniValue and fall back
 * to the section's "default" key; integers are written as decimal text. ChangeToIniPath turns a
 * stored path into the process's current drive and folder.
 */
#include "files/reviewini.h"

#include "base/viewhelpers.h"

#include "win/dos.h"
#include "win/profile.h"

namespace {

// Values of LUMIRA.INI are read into buffers of this size; a longer one is
// refused rather than cut.
constexpr int IniValueSize = 260;

// The value of a key, or nothing when it is missing, empty or too long.
CString ReadIniValue(const char* section, const char* key, const CString& file)
{
    char buffer[IniValueSize] = {};
    int length = GetPrivateProfileString(section, key, "", buffer, sizeof buffer, file);
    // GetPrivateProfileString returns the buffer size less one when it cuts a value, so a value of
    // 259 characters or more is treated as missing.
    if (length >= IniValueSize - 1)
        return CString();
    return CString(buffer);
}

} // namespace

CString ReviewIniPath()
{
    char module[129] = {};
    GetModuleFileName(AfxGetInstanceHandle(), module, sizeof module);
    return GetPathDrive(module) + GetPathFolder(module) + "LUMIRA.INI";
}

int16_t GetReviewIniInt(const char* section, const char* key, int defaultValue)
{
    // The result is cut to 16 bits, so a stored 70000 reads as 4464.
    return static_cast<int16_t>(GetPrivateProfileInt(section, key, defaultValue, ReviewIniPath()));
}

CString GetReviewIniString(const char* section, const char* key, const char* defaultValue)
{
    const CString file = ReviewIniPath();
    CString value = ReadIniValue(section, key, file);
    if (!value.IsEmpty())
        return value;
    value = ReadIniValue(section, "default", file);
    // A null defaultValue counts as empty.
    return value.IsEmpty() ? CString(defaultValue ? defaultValue : "") : value;
}

BOOL WriteReviewIniInt(const char* section, const char* key, int value)
{
    CString text;
    text.Format("%d", value);
    return WriteReviewIniString(section, key, text);
}

BOOL WriteReviewIniString(const char* section, const char* key, const char* value)
{
    return WritePrivateProfileString(section, key, value, ReviewIniPath());
}

void ChangeToIniPath(const char* section, const char* key)
{
    CString value = GetReviewIniString(section, key, "");
    if (value.IsEmpty())
        return;
    CString drive = GetPathDrive(value);
    if (drive.IsEmpty())
        return;
    char letter = drive[0];
    // _chdrive numbers drives from 1 for A, so C and c both give 3.
    int number = letter <= 'Z' ? letter - 'A' + 1 : letter - 'a' + 1;
    if (_chdrive(number) != 0)
        return;
    CString folder = GetPathFolder(value);
    if (folder.IsEmpty())
        return;
    // A trailing backslash is dropped before _chdir, except when the folder is the lone root
    // backslash, which must stay.
    if (folder.GetLength() > 1 && folder[folder.GetLength() - 1] == '\\')
        folder = folder.Left(folder.GetLength() - 1);
    _chdir(folder);
}
