// VELORA.INI, the editor's settings beside its program file. The editor
// reads and writes it only through these functions.
#pragma once

#include "classlib.h"

#include <cstdint>

// The directory of the program file followed by "VELORA.INI"; the bare name
// when the program file's name cannot be had.
CString& GetIniPath(CString& out);
// A value of at most 260 characters; an empty value falls back to the key
// "default" of the same section.
CString& GetIniString(CString& out, const char* section, const char* key);
int GetIniInt(const char* section, const char* key, int defaultValue);
[[nodiscard]] BOOL WriteIniString(const char* section, const char* key, const char* value);
[[nodiscard]] BOOL WriteIniInt(const char* section, const char* key, int value);
// How many writes the program has made to VELORA.INI: what was read from it
// before a change of this count may be stale.
uint32_t IniWriteCount();

// Makes the drive and directory a path setting names current.
void ChangeDirectoryFromIni(const char* section, const char* key);

// The project templates' directory: [paths] ProjectPath followed by
// TemplateSubDir, or by "Template\" when that is empty.
extern CString& TemplateDirectory;
void LoadTemplateDirectory();
// Whether a path lies in the template directory (compared without case).
BOOL IsTemplatePath(const char* path);
