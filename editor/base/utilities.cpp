/*
 * Small text, number, path, date and launch helpers used across the editor, mostly independent of
 * each other. Thousands commas for both integers and reals come from one routine that counts digit
 * groups from the end of the integer part. The path helpers all go through _splitpath, and the
 * file checks go through the dosfs layer. Day arithmetic runs over a fixed table of month lengths
 * in which February always has 28 days.
 */
#include "base/utilities.h"

#include "classlib/dc.h"
#include "win/dos.h"
#include "win/filesystem.h"
#include "win/programs.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Indexed by month from 0 to 11; there is no leap day.
constexpr int16_t MonthLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Inserts a comma before every group of three digits that the magnitude
// holds, counted from the end of the text less its tail. 64 bits, so that
// 1000^k neither overflows nor wraps for any 32-bit value.
void InsertCommas(CString& text, double magnitude, int tail)
{
    // Each pass inserts one comma and moves 4 characters further left for each comma already
    // placed. For "1234567" with tail 0, k=1 gives at 4 and "1234,567"; k=2 gives at 8-0-4-3=1 and
    // "1,234,567"; then 1e9 exceeds the magnitude and the loop stops.
    int64_t power = 1000;
    for (int k = 1; static_cast<double>(power) <= magnitude; ++k, power *= 1000) {
        int at = text.GetLength() - tail - 4 * (k - 1) - 3;
        // Never puts a comma at the very front or before it.
        if (at <= 0)
            break;
        text = text.Left(at) + "," + text.Mid(at);
    }
}

} // namespace

BOOL IsNumericText(const char* text)
{
    if (!text)
        return FALSE;
    // Only the set of characters is checked, not their order, so "1-.e" passes. Trailing blanks or
    // tabs are allowed but leading ones are not, nothing may follow a trailing blank, and an empty
    // text counts as numeric.
    bool content = false;
    bool trailingBlank = false;
    for (const char* p = text; *p; ++p) {
        if (IsBlank(*p) && content) {
            trailingBlank = true;
            continue;
        }
        if (!std::strchr("0123456789+-.dDeE", *p))
            return FALSE;
        if (trailingBlank)
            return FALSE;
        content = true;
    }
    return TRUE;
}

BOOL HasAlphanumeric(const char* text)
{
    for (const char* p = text; p && *p; ++p) {
        char c = *p;
        // Only ASCII letters and digits count.
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            return TRUE;
    }
    return FALSE;
}

char* TrimBlanks(char* text)
{
    if (!text)
        return text;
    // Only spaces are trimmed, not tabs. The result is moved to the start of the buffer, so the
    // returned pointer is text itself.
    char* start = text;
    while (*start == ' ')
        ++start;
    size_t length = std::strlen(start);
    while (length > 0 && start[length - 1] == ' ')
        --length;
    std::memmove(text, start, length);
    text[length] = '\0';
    return text;
}

void AbbreviatePath(CString& path, int16_t maxLength)
{
    if (path.GetLength() <= maxLength)
        return;
    // A drive-qualified path longer than 15 characters keeps its first three characters, such as
    // C:\, before the ellipsis and the path's end.
    int prefix = (path.Find(':') >= 0 && path.GetLength() > 15) ? 3 : 0;
    // Too short for the prefix and the ellipsis: keep what fits of the ellipsis
    // and the end, never a negative length.
    if (maxLength < prefix + 3)
        prefix = 0;
    // Below 3, only dots remain: maxLength 2 gives "..", and 0 or less gives an empty text.
    if (maxLength < 3) {
        path = CString('.', maxLength > 0 ? maxLength : 0);
        return;
    }
    path = path.Left(prefix) + "..." + path.Right(maxLength - prefix - 3);
}

int16_t WrapTextLines(CString text, CDC* dc, int16_t width, int16_t* lineStart, int16_t* lineLength,
                      int16_t maxLines)
{
    if (text.IsEmpty() || !dc || maxLines < 1)
        return 0;
    // Breaks at the last space whose prefix fits the width. lineStart holds offsets into the
    // original text, and lineLength leaves out the run of spaces before each break. When no space
    // fits, the remainder becomes the last line even if it is too wide. Both arrays need maxLines
    // entries. For "aa bb" broken at index 2, lineStart[1] is 3 and lineLength[0] is 2.
    int16_t lines = 1;
    lineStart[0] = 0;
    int w = dc->GetTextExtent(text).cx;
    while (lines < maxLines && w > width) {
        int length = text.GetLength();
        int at = -1;
        for (int i = length - 1; i >= 0; --i) {
            if (text[i] == ' ' && dc->GetTextExtent(text, i).cx <= width) {
                at = i;
                break;
            }
        }
        if (at < 0)
            break;
        int spaces = 1;
        while (at - spaces >= 0 && text[at - spaces] == ' ')
            ++spaces;
        lineStart[lines] = static_cast<int16_t>(lineStart[lines - 1] + at + 1);
        lineLength[lines - 1] = static_cast<int16_t>(at - spaces + 1);
        text = text.Mid(at + 1);
        ++lines;
        w = dc->GetTextExtent(text).cx;
    }
    lineLength[lines - 1] = static_cast<int16_t>(text.GetLength());
    return lines;
}

int AppendFormat(CString& text, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    CString formatted;
    formatted.FormatV(format, args);
    va_end(args);
    text += formatted;
    // Returns only the count of characters appended, not the new total.
    return formatted.GetLength();
}

void FormatLongWithCommas(CString& out, int32_t value, BOOL commas)
{
    out.Format("%ld", static_cast<long>(value));
    // Works on the magnitude as a double, so INT32_MIN cannot overflow. The sign stays outside the
    // groups: "-1234" gets its comma at 5-3=2, giving "-1,234".
    double magnitude = std::abs(static_cast<double>(value));
    if (commas && magnitude >= 1000)
        InsertCommas(out, magnitude, 0);
}

void InsertThousandsCommas(CString& text, float value, int16_t decimals)
{
    double magnitude = std::abs(static_cast<double>(value));
    if (magnitude < 1000)
        return;
    int tail = 0;
    // With -1, the tail is found from the text's decimal point: "12345.678" has tail 4, so the
    // comma goes at 9-4-3=2, giving "12,345.678". A positive decimals value assumes that many
    // digits after a point; 0 or any other value means no fractional part.
    if (decimals == -1) {
        int dot = text.ReverseFind('.');
        tail = dot >= 0 ? text.GetLength() - dot : 0;
    } else if (decimals > 0) {
        tail = decimals + 1;
    }
    InsertCommas(text, magnitude, tail);
}

float ParseNumberText(const CString& text)
{
    CString digits;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] != ',')
            digits += text[i];
    // Commas are removed before atof, so text from InsertThousandsCommas parses back; the double
    // is then narrowed to float.
    return static_cast<float>(std::atof(digits));
}

BOOL FileExists(const char* path)
{
    if (!path)
        return FALSE;
    int fd = dosfs::Open(path, O_RDONLY);
    if (fd < 0)
        return FALSE;
    // The host opens a directory for reading; the C library of DOS did not.
    struct stat status {};
    bool directory = ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
    ::close(fd);
    return directory ? FALSE : TRUE;
}

BOOL PathExists(const char* path)
{
    dosfs::FileStatus status;
    // Unlike FileExists, this also accepts a directory.
    return path && dosfs::Stat(path, status) == 0;
}

namespace {

enum class PathPart { Drive, Directory, Name, Extension };

void SplitPathPart(const CString& path, CString& out, PathPart part)
{
    char drive[_MAX_DRIVE] = {};
    char directory[_MAX_DIR] = {};
    char name[256] = {};
    char extension[256] = {};
    _splitpath(path, drive, directory, name, extension);
    // The array order matches PathPart, so the enum's value indexes it directly.
    const char* parts[] = {drive, directory, name, extension};
    out = parts[static_cast<int>(part)];
}

} // namespace

void GetPathDrive(const CString& path, CString& out)
{
    SplitPathPart(path, out, PathPart::Drive);
}

void GetPathDir(const CString& path, CString& out)
{
    SplitPathPart(path, out, PathPart::Directory);
}

void GetPathBaseName(const CString& path, CString& out)
{
    SplitPathPart(path, out, PathPart::Name);
}

void GetPathExt(const CString& path, CString& out)
{
    SplitPathPart(path, out, PathPart::Extension);
}

BOOL IsValidDayOfMonth(int16_t month, int16_t day)
{
    // Month 1 with day 29 is invalid because February has 28 days.
    return day >= 1 && month >= 0 && month <= 11 && day <= MonthLength[month];
}

BOOL PreviousDay(int16_t& month, int16_t& day)
{
    // January 1 has no previous day; the year does not wrap backwards.
    if (month == 0 && day == 1)
        return FALSE;
    if (day > 1) {
        --day;
        return TRUE;
    }
    // Counts down from 31 to the previous month's last day: month 2 day 1 becomes month 1 day 28.
    --month;
    day = 31;
    while (day > 1 && !IsValidDayOfMonth(month, day))
        --day;
    return TRUE;
}

BOOL NextDay(int16_t& month, int16_t& day)
{
    // December 31 wraps to January 1, so this always succeeds.
    ++day;
    if (!IsValidDayOfMonth(month, day)) {
        day = 1;
        month = static_cast<int16_t>(month >= 11 ? 0 : month + 1);
    }
    return TRUE;
}

void RunProgram(const char* commandLine)
{
    if (!commandLine || !*commandLine) {
        AfxMessageBox("Use File Setup to initialize programs.", MB_OK);
        return;
    }
    CString line(commandLine);
    int blank = line.Find(' ');
    // The program path is taken as the text up to the first blank.
    CString program = blank >= 0 ? line.Left(blank) : line;
    CString directory;
    GetPathDir(program, directory);
    if (directory.GetLength() > 1 && directory[directory.GetLength() - 1] == '\\')
        directory = directory.Left(directory.GetLength() - 1);
    // A directory that cannot be entered is reported, but the launch is still attempted.
    if (!directory.IsEmpty() && _chdir(directory) != 0)
        AfxMessageBox("Directory Not Found\n" + directory, MB_OK);
    // WinExec returns a value above 31 on success.
    if (WinExec(commandLine, SW_SHOWNORMAL) <= 32)
        AfxMessageBox("Cannot Run Program\n" + line, MB_OK);
}
