/*
 * Finds VELORA.INI beside the program file and reads and writes its values through the Windows
 * private-profile calls, building the path again on every call. A string read whose value is empty
 * falls back to the section's "default" key. Each write raises a counter in the shared core state,
 * so readers can tell that values they read earlier may be stale. The template directory is an
 * alias of a core-state string: LoadTemplateDirectory fills it from two path settings, and until
 * then IsTemplatePath matches nothing.
 */
#include "base/inifile.h"

#include "base/editorstate.h"

#include "win/dos.h"
#include "win/modules.h"
#include "win/profile.h"

#include <cctype>
#include <cstdio>

// A reference into the core state, so assigning to TemplateDirectory changes
// TheCoreState.TemplateDirectory itself and every holder sees the new value.
constinit CString& TemplateDirectory = TheCoreState.TemplateDirectory;

namespace {

constexpr int IniValueLength = 260;

void ReadIniValue(CString& out, const char* section, const char* key, const CString& iniPath)
{
    // The profile call copies at most IniValueLength characters including the terminator, so a
    // longer value comes back cut.
    char buffer[IniValueLength] = {};
    GetPrivateProfileString(section, key, "", buffer, IniValueLength, iniPath);
    out = buffer;
}

} // namespace

CString& GetIniPath(CString& out)
{
    char moduleName[_MAX_PATH] = {};
    // When the module name cannot be had, a relative bare file name is used in place of a full
    // path.
    if (GetModuleFileName(AfxGetInstanceHandle(), moduleName, sizeof moduleName) <= 0 || !moduleName[0]) {
        out = "VELORA.INI";
        return out;
    }
    char drive[_MAX_DRIVE] = {};
    char directory[_MAX_DIR] = {};
    // _splitpath keeps the directory's trailing backslash: C:\APP\EDIT.EXE gives C: and \APP\, so
    // appending the name yields C:\APP\VELORA.INI.
    _splitpath(moduleName, drive, directory, nullptr, nullptr);
    out = CString(drive) + directory + "VELORA.INI";
    return out;
}

CString& GetIniString(CString& out, const char* section, const char* key)
{
    CString iniPath;
    GetIniPath(iniPath);
    ReadIniValue(out, section, key, iniPath);
    if (out.IsEmpty())
        ReadIniValue(out, section, "default", iniPath);
    return out;
}

int GetIniInt(const char* section, const char* key, int defaultValue)
{
    CString iniPath;
    // Unlike GetIniString there is no "default" key fallback: a missing key gives defaultValue
    // directly.
    return static_cast<int>(GetPrivateProfileInt(section, key, defaultValue, GetIniPath(iniPath)));
}

BOOL WriteIniString(const char* section, const char* key, const char* value)
{
    CString iniPath;
    ++TheCoreState.IniWrites; // a failed write may still have changed the file
    return WritePrivateProfileString(section, key, value, GetIniPath(iniPath));
}

BOOL WriteIniInt(const char* section, const char* key, int value)
{
    char text[16];
    // 16 characters hold any int, which needs at most a sign, 10 digits and the terminator.
    std::snprintf(text, sizeof text, "%d", value);
    return WriteIniString(section, key, text);
}

uint32_t IniWriteCount()
{
    return TheCoreState.IniWrites;
}

void ChangeDirectoryFromIni(const char* section, const char* key)
{
    CString path;
    if (GetIniString(path, section, key).IsEmpty())
        return;
    char drive[_MAX_DRIVE] = {};
    char directory[_MAX_DIR] = {};
    _splitpath(path, drive, directory, nullptr, nullptr);
    if (drive[0]) {
        int letter = static_cast<unsigned char>(drive[0]);
        // Maps the drive letter to _chdrive's numbering, where A is 1: both 'C' and 'c' give 3.
        int number = letter <= 'Z' ? letter - 'A' + 1 : letter - 'a' + 1;
        // If the drive cannot be made current, the directory is not changed either.
        if (_chdrive(number) != 0)
            return;
    }
    CString dir(directory);
    if (dir.IsEmpty())
        return;
    if (dir.GetLength() > 1 && dir[dir.GetLength() - 1] == '\\')
        dir = dir.Left(dir.GetLength() - 1);
    _chdir(dir);
}

void LoadTemplateDirectory()
{
    CString projectPath;
    CString subDirectory;
    GetIniString(projectPath, "paths", "ProjectPath");
    GetIniString(subDirectory, "paths", "TemplateSubDir");
    TemplateDirectory = projectPath + (subDirectory.IsEmpty() ? CString("Template\\") : subDirectory);
}

BOOL IsTemplatePath(const char* path)
{
    // Before the directory is known no path lies in it.
    if (TemplateDirectory.IsEmpty())
        return FALSE;
    // Left on a shorter path returns the whole path, so the length test rejects paths shorter than
    // the directory; a null path counts as empty.
    CString prefix = CString(path ? path : "").Left(TemplateDirectory.GetLength());
    return prefix.GetLength() == TemplateDirectory.GetLength() &&
           prefix.CompareNoCase(TemplateDirectory) == 0;
}
