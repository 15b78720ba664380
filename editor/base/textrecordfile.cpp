/*
 * Reads and writes the comma-ended fields of the text record file on top of the shared
 * TextRecordStream, which holds the line buffer, the column and the loading flag. A reader skips
 * blanks and comments, takes one field and passes its comma. A writer pads each field to a width,
 * ends the line first when the field and its comma would run past the line limit, and then appends
 * the field and a comma. The Exchange methods let one routine both save and load a record, so
 * fields must be exchanged in the same order in both directions.
 */
#include "base/textrecordfile.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace velora {

namespace {

// The limit handed to the stream's CollectText for an unquoted text; SkipRestOfField passes over
// whatever remains of the field.
constexpr int BareTextLimit = 15;

} // namespace

bool IsFieldSeparator(char ch)
{
    return ch == ',';
}

CTextRecordFile::CTextRecordFile() = default;

CTextRecordFile::CTextRecordFile(const char* fileName, int mode)
{
    CFileException error;
    // A failed open is raised again with the file name, so the handler can report which file
    // failed.
    if (!Open(fileName, static_cast<UINT>(mode), &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, fileName);
}

void CTextRecordFile::BeginSection(const char* title)
{
    m_pszSection = title;
    WriteSection(title);
}

// ---- Reading ------------------------------------------------------------------

CString CTextRecordFile::ReadString()
{
    SkipBlanksAndComments();
    char ch = GetChar();
    // A leading quote starts a quoted text. Any other character starts a bare text and is already
    // part of it, so it is stored before the rest is collected.
    if (ch == '"')
        return ReadQuotedText();
    CString text;
    text += ch;
    CollectText(text, BareTextLimit);
    SkipRestOfField();
    return text;
}

CString CTextRecordFile::ReadQuotedText()
{
    uint16_t start = m_nColumn;
    uint16_t end = FindClosingQuote(start);
    uint16_t textEnd = end;
    // Line feed characters just before the end point are trimmed, so a text that runs to the line
    // end does not keep them.
    while (textEnd > start && IsLineFeed(m_szLine[textEnd - 1]))
        --textEnd;
    // Only the first QuotedTextLimit characters are kept: a 55-character text reads back as its
    // first 40.
    std::string text(m_szLine + start, std::min<size_t>(textEnd - start, QuotedTextLimit));
    m_nColumn = end;
    // At the line end there is no closing quote to step over.
    if (!IsLineEnd())
        ++m_nColumn; // the closing quote
    SkipRestOfField();
    return CString(text);
}

CString CTextRecordFile::ReadNumberText()
{
    SkipBlanksAndComments();
    return TextRecordStream::ReadNumberText(GetChar());
}

int32_t CTextRecordFile::ReadInteger()
{
    CString text = ReadNumberText();
    // strtol gives 0 for text without digits. The value is clamped to the 32-bit range because
    // long may be wider.
    long value = std::strtol(text, nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

float CTextRecordFile::ReadReal()
{
    CString text = ReadNumberText();
    // Straight to float: past a float's range the value is an infinity,
    // which callers can refuse, where narrowing a double would be undefined.
    return std::strtof(text, nullptr);
}

// ---- Writing ------------------------------------------------------------------

void CTextRecordFile::WriteField(const char* text, size_t length)
{
    WriteRun(text, length);
    WriteSeparator();
}

void CTextRecordFile::WriteSeparator()
{
    PutChar(',');
}

void CTextRecordFile::WriteString(const CString& text, int width)
{
    // A field never outgrows a line the reader can hold: past that the text
    // is cut (the reader keeps only its first 40 characters anyway).
    width = std::min(width, LineContentLimit - 2);
    // Width covers both quotes and the padding. With width 10 and "abc", keep is 8, all 3
    // characters stay, and 6 blanks follow the closing quote, making 11 characters before the
    // comma.
    int keep = std::max(width - 2, 0);
    int length = std::min(text.GetLength(), keep);
    std::string field;
    field += '"';
    field.append(static_cast<const char*>(text), static_cast<size_t>(length));
    field += '"';
    field.append(static_cast<size_t>(std::max(width - 1 - length, 0)), ' ');
    // The line-break check uses the padded length, not the text's own length.
    StartLineFor(field.size());
    WriteField(field.data(), field.size());
}

void CTextRecordFile::WriteInteger(int32_t value, int width)
{
    char buffer[320];
    // %*ld right-aligns the number in width characters; a longer number is written in full.
    int length = std::snprintf(buffer, sizeof buffer, "%*ld", width, static_cast<long>(value));
    WriteNumber(buffer, length);
}

void CTextRecordFile::WriteNumber(const char* text, int length)
{
    StartLineFor(static_cast<size_t>(length));
    WriteField(text, static_cast<size_t>(length));
}

// Ends the line when a field of `length` characters and its comma would not
// fit before the line end the reader keeps room for.
void CTextRecordFile::StartLineFor(size_t length)
{
    // A field at column 0 is always written, even when too long, so no line stays empty. At column
    // 240, a 16-character field needs 240+16+1=257 > 255, so the line ends first.
    if (m_nColumn > 0 && m_nColumn + length + 1 > static_cast<size_t>(LineContentLimit))
        EndLine();
}

void CTextRecordFile::WriteReal(float value, int width)
{
    char buffer[320];
    // %g keeps six significant digits, so a read-back value can differ from the float in later
    // digits.
    int length = std::snprintf(buffer, sizeof buffer, "%*g", width, static_cast<double>(value));
    WriteNumber(buffer, length);
}

// ---- Operators and exchanges -----------------------------------------------------

CTextRecordFile& CTextRecordFile::operator<<(const CString& text)
{
    // The width is the text plus its two quotes, but at least 10: a 3-character text gets width
    // 10.
    WriteString(text, std::max(text.GetLength() + 2, 10));
    return *this;
}

CTextRecordFile& CTextRecordFile::operator<<(int16_t value)
{
    WriteInteger(value, 8);
    return *this;
}

CTextRecordFile& CTextRecordFile::operator<<(int32_t value)
{
    WriteInteger(value, 8);
    return *this;
}

CTextRecordFile& CTextRecordFile::operator<<(float value)
{
    WriteReal(value, 9);
    return *this;
}

CTextRecordFile& CTextRecordFile::operator>>(CString& text)
{
    text = ReadString();
    return *this;
}

CTextRecordFile& CTextRecordFile::operator>>(int16_t& value)
{
    value = static_cast<int16_t>(ReadInteger());
    return *this;
}

CTextRecordFile& CTextRecordFile::operator>>(int32_t& value)
{
    value = ReadInteger();
    return *this;
}

CTextRecordFile& CTextRecordFile::operator>>(float& value)
{
    value = ReadReal();
    return *this;
}

void CTextRecordFile::ExchangeString(CString& text, int width)
{
    if (m_bLoading)
        text = ReadString();
    else
        WriteString(text, width);
}

void CTextRecordFile::ExchangeShort(int16_t& value, int width)
{
    if (m_bLoading)
        value = static_cast<int16_t>(ReadInteger());
    else
        WriteInteger(value, width);
}

void CTextRecordFile::ExchangeUShort(uint16_t& value, int width)
{
    // Stored as a signed 32-bit integer, which holds every uint16_t value.
    if (m_bLoading)
        value = static_cast<uint16_t>(ReadInteger());
    else
        WriteInteger(value, width);
}

void CTextRecordFile::ExchangeLong(int32_t& value, int width)
{
    if (m_bLoading)
        value = ReadInteger();
    else
        WriteInteger(value, width);
}

void CTextRecordFile::ExchangeULong(uint32_t& value, int width)
{
    if (m_bLoading) {
        // Read with strtoul rather than ReadInteger, so values above INT32_MAX are not clamped.
        value = static_cast<uint32_t>(std::strtoul(ReadNumberText(), nullptr, 10));
        return;
    }
    char buffer[320];
    // Formatted here because WriteInteger takes an int32_t, which cannot hold values above
    // INT32_MAX.
    int length = std::snprintf(buffer, sizeof buffer, "%*lu", width, static_cast<unsigned long>(value));
    WriteNumber(buffer, length);
}

void CTextRecordFile::ExchangeReal(float& value, int width)
{
    if (m_bLoading)
        value = ReadReal();
    else
        WriteReal(value, width);
}

} // namespace velora
