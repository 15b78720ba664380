/*
 * Each exchange asks the record file whether it is loading, then reads into the caller's variable
 * or writes it, so one routine serves both directions. The array and fixed-buffer forms are built
 * on the scalar ones. Bounded reads check the 32-bit value before narrowing it. Skips act only
 * when loading, while breaks, labels and sections are passed to the file in either direction.
 */
#include "files/reportio.h"

#include "files/textrecordfile.h"

#include <cstring>

namespace reportio {

bool IsLoading(const CReportFile& file)
{
    return file.IsLoading();
}

void Exchange(CReportFile& file, int16_t& value)
{
    if (file.IsLoading())
        file >> value;
    else
        file << value;
}

void Exchange(CReportFile& file, double& value)
{
    // Only single precision reaches the file, so a saved and reloaded double can differ from the
    // value in memory.
    if (file.IsLoading())
        value = file.ReadReal();
    else
        file << static_cast<float>(value);
}

void Exchange(CReportFile& file, float& value)
{
    if (file.IsLoading())
        value = file.ReadReal();
    else
        file << value;
}

void Exchange(CReportFile& file, CString& text)
{
    if (file.IsLoading())
        text = file.ReadString();
    else
        file << text;
}

void ExchangeChars(CReportFile& file, char* text, int size)
{
    // Seeding from the buffer is what gets written. When loading, the buffer is zeroed and at most
    // size - 1 bytes are copied, so the text stays terminated: size 8 keeps the first 7
    // characters.
    CString value(text);
    Exchange(file, value);
    if (file.IsLoading()) {
        std::memset(text, 0, static_cast<size_t>(size));
        std::strncpy(text, value, static_cast<size_t>(size - 1));
    }
}

void ExchangeShorts(CReportFile& file, int16_t* values, int count)
{
    for (int i = 0; i < count; ++i)
        Exchange(file, values[i]);
}

void ExchangeDoubles(CReportFile& file, double* values, int count)
{
    for (int i = 0; i < count; ++i)
        Exchange(file, values[i]);
}

void ExchangeBounded(CReportFile& file, int16_t& value, int lowest, int highest, const char* field)
{
    if (!file.IsLoading()) {
        file << value;
        return;
    }
    // Checking the full integer matters: 40000 against a highest of 8784 is refused, instead of
    // wrapping to a negative int16_t first.
    int32_t read = file.ReadInteger();
    if (read < lowest || read > highest)
        RefuseField(file, field, read, lowest, highest);
    // RefuseField does not return, so this line runs only for a value inside the range.
    value = static_cast<int16_t>(read);
}

void SkipInteger(CReportFile& file)
{
    if (file.IsLoading())
        file.ReadInteger();
}

void SkipReal(CReportFile& file)
{
    if (file.IsLoading())
        file.ReadReal();
}

void SkipString(CReportFile& file)
{
    if (file.IsLoading())
        file.ReadString();
}

void Break(CReportFile& file, int count)
{
    for (int i = 0; i < count; ++i)
        file.EndLine();
}

void Label(CReportFile& file, const char* text)
{
    file.WriteComment(text);
}

void Section(CReportFile& file, const char* title)
{
    file.WriteSection(title);
}

void RefuseField(CReportFile& file, const char* field, long value, int lowest, int highest)
{
    char text[160];
    std::snprintf(text, sizeof text, "%s '%ld' is out of range (%d to %d)", field, value, lowest, highest);
    file.ThrowError(lumira::zrOutOfRange, text);
}

} // namespace reportio
