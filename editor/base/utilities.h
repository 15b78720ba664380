// Free functions the editor shares: tests and small transformations of
// texts, numbers with thousands commas, files and paths, the day-and-month
// arithmetic of schedules (months 0 to 11, no leap years) and the launcher
// of the Tools menu.
#pragma once

#include "classlib.h"

#include <cstdint>

class CDC;

// Texts.
BOOL IsNumericText(const char* text);
BOOL HasAlphanumeric(const char* text);
char* TrimBlanks(char* text);
void AbbreviatePath(CString& path, int16_t maxLength);
int16_t WrapTextLines(CString text, CDC* dc, int16_t width, int16_t* lineStart, int16_t* lineLength,
                      int16_t maxLines);
int AppendFormat(CString& text, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Numbers.
void FormatLongWithCommas(CString& out, int32_t value, BOOL commas);
void InsertThousandsCommas(CString& text, float value, int16_t decimals);
float ParseNumberText(const CString& text);

// Files and paths. A directory has a status but cannot be opened as a file.
BOOL FileExists(const char* path);
BOOL PathExists(const char* path);
void GetPathDrive(const CString& path, CString& out);
void GetPathDir(const CString& path, CString& out);
void GetPathBaseName(const CString& path, CString& out);
void GetPathExt(const CString& path, CString& out);

// Dates.
BOOL IsValidDayOfMonth(int16_t month, int16_t day);
BOOL PreviousDay(int16_t& month, int16_t& day);
BOOL NextDay(int16_t& month, int16_t& day);

// Starts another program; does not wait for it.
void RunProgram(const char* commandLine);
