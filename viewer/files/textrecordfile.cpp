/*
 * Reads and writes the fields of a text record file on top of the shared stream's line buffer and
 * column. Reading skips blanks, separators and ';' comment lines to the next field, then takes the
 * field up to its ','. Writing pads each field to its width, ends the line first when the field
 * would pass WrapColumn, and closes the field with ','. The Exchange and Serialize methods choose
 * their direction from m_bLoading, so one routine serves both load and save. Faults of content
 * raise CZRException through ThrowError, whose message is chosen from ZRMessages by code.
 */
#include "files/textrecordfile.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace lumira {

IMPLEMENT_DYNAMIC(CZRException, CException)

namespace {

// The message formats by code: the file name, then the offending text.
const char* const ZRMessages[] = {
    "%s \nInvalid Control Heading: '%s'",
    "%s \nInvalid Parameter: '%s' Missing starting quote.",
    "%s \nInvalid Parameter: '%s' Missing ending quote.",
    "%s \nInvalid Parameter: '%s' Expecting integer.",
    "%s \nInvalid Parameter: '%s' Expecting float.",
    "%s \nInvalid Parameter: '%s' Expecting character.",
    "%s \nInvalid Parameter: %s.",
};

// The widest field a width gives.
constexpr int WidthLimit = 255;

bool IsDigit(char ch)
{
    return std::isdigit(static_cast<unsigned char>(ch)) != 0;
}

// A double as the single-precision real the file holds: past a float's
// range an infinity of its sign.
float NarrowReal(double value)
{
    // Converting a double outside a float's range is undefined in C++, so such values are mapped
    // to an infinity first; 1e40 gives +inf.
    if (value > FLT_MAX)
        return HUGE_VALF;
    if (value < -FLT_MAX)
        return -HUGE_VALF;
    return static_cast<float>(value);
}

} // namespace

CString CZRException::GetMessage() const
{
    if (m_nCode < 0 || m_nCode >= static_cast<int16_t>(std::size(ZRMessages)))
        return CString();
    CString message;
    message.Format(ZRMessages[m_nCode], static_cast<const char*>(m_strFileName),
                   static_cast<const char*>(m_strText));
    return message;
}

void ThrowZRException(int16_t code, const char* fileName, const char* text)
{
    // The exception is thrown by pointer, as class library exceptions are: a handler catches
    // CZRException* and deletes it when done.
    throw new CZRException(code, fileName, text);
}

void ThrowZRException(int16_t code, const char* fileName, int number)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    ThrowZRException(code, fileName, text);
}

void ReportZRException(const CZRException* e)
{
    ::MessageBox(nullptr, e->GetMessage(), "Panorix Exception", MB_ICONSTOP | MB_OK);
}

// ---- Opening ------------------------------------------------------------------

CTextRecordFile::CTextRecordFile(const char* fileName, UINT mode)
{
    OpenOrThrow(fileName, mode);
}

void CTextRecordFile::OpenOrThrow(const char* fileName, UINT mode)
{
    CFileException error;
    // Open fills `error` on failure; its cause and system error are thrown again together with the
    // file name.
    if (!Open(fileName, mode, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, fileName);
}

void CTextRecordFile::ThrowError(int16_t code, const char* text) const
{
    ThrowZRException(code, m_strFileName, text);
}

// ---- Reading ------------------------------------------------------------------

bool CTextRecordFile::PieceEndsLine()
{
    // The stream fills a piece with at most 255 characters, so a shorter piece stopped at its
    // line's end; an empty piece also stops the test here, before the index below could read ahead
    // of the buffer. A full piece ends its line only when its last character is the line feed, and
    // otherwise only at the end of the file. A 300-character line arrives as 255 characters, then
    // 45 and the line feed.
    if (m_nLength < TextRecordLineLimit - 1 || m_szLine[m_nLength - 1] == '\n')
        return true;
    return AtEndOfFile();
}

bool CTextRecordFile::LineUsedUp()
{
    return IsLineEnd() && PieceEndsLine();
}

void CTextRecordFile::SkipRestOfLine()
{
    // Every remaining piece of the line is read and dropped, so a comment longer than one piece is
    // skipped whole.
    m_nColumn = m_nLength;
    while (!PieceEndsLine()) {
        ReadLine();
        m_nColumn = m_nLength;
    }
}

void CTextRecordFile::SkipToField()
{
    for (;;) {
        char ch = GetChar();
        while (IsWhiteSpace(ch) || IsFieldSeparator(ch))
            ch = GetChar();
        // A ';' after the blanks starts a comment that runs to the end of its line; the loop then
        // looks again on the next line.
        if (ch != ';') {
            UngetChar();
            return;
        }
        SkipRestOfLine();
    }
}

CString CTextRecordFile::ReadString()
{
    SkipToField();
    char ch = GetChar();
    bool quoted = ch == '"';
    CString text;
    // An unquoted text keeps its first character here and counts it, so it holds at most 16
    // characters; a quoted text holds up to 253 after its opening quote.
    int limit = quoted ? QuotedTextLimit : UnquotedTextLimit;
    if (!quoted) {
        text += ch;
        --limit;
    }
    bool ended = false; // by a quote, or for an unquoted text by its ","
    for (int taken = 0; taken < limit;) {
        if (IsLineEnd()) {
            // A quoted text runs on into the next piece of a long line.
            if (!quoted || PieceEndsLine())
                break;
            ReadLine();
        }
        ch = GetChar();
        // An unquoted text ends at its ',' and keeps any blanks before it: `abc   ,` reads as "abc
        // ".
        if (ch == '"' || (!quoted && IsFieldSeparator(ch))) {
            ended = true;
            break;
        }
        if (ch == '\n')
            break;
        text += ch;
        ++taken;
    }
    if (ended && !quoted)
        return text;
    // Whatever is left of the field, up to and including its "," on this line.
    while (!LineUsedUp()) {
        if (IsLineEnd())
            ReadLine();
        if (IsFieldSeparator(GetChar()))
            break;
    }
    return text;
}

CString CTextRecordFile::ReadNumberField(char& first)
{
    SkipToField();
    first = GetChar();
    return ReadNumberText(first);
}

int32_t CTextRecordFile::ReadInteger()
{
    char first = 0;
    CString text = ReadNumberField(first);
    // Only a digit or '-' may open an integer; strtol then reads the leading digits, so "12x"
    // gives 12.
    if (!IsDigit(first) && first != '-')
        ThrowError(zrExpectingInteger, text);
    long value = std::strtol(text, nullptr, 10);
    // Where long is wider than 32 bits, the value is held within int32_t's range.
    return static_cast<int32_t>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

float CTextRecordFile::ReadReal()
{
    char first = 0;
    CString text = ReadNumberField(first);
    // A real past a float's range is written "inf" (and one that is none
    // "nan"): what the writer writes reads back.
    CString word = text;
    word.TrimRight();
    // The '\0' test comes first because strchr finds the terminator when asked for '\0'. "inf" and
    // "nan" pass by the word, and "-inf" passes by its '-'.
    if (!IsDigit(first) && (first == '\0' || !std::strchr("-.Ee", first)) && word != "inf" && word != "nan")
        ThrowError(zrExpectingFloat, text);
    return NarrowReal(std::strtod(text, nullptr));
}

CString CTextRecordFile::ReadToken()
{
    SkipToField();
    char first = GetChar();
    CString token;
    token += first;
    bool endedAtBlank = false;
    while (!IsLineEnd()) {
        char ch = GetChar();
        if (IsFieldSeparator(ch))
            break;
        if (IsWhiteSpace(ch)) {
            endedAtBlank = true;
            break;
        }
        token += ch;
    }
    // The check runs after the whole token is read, so the message shows all of it. A token
    // starting with a digit or '-' is refused.
    if (IsDigit(first) || first == '-')
        ThrowError(zrExpectingCharacter, token);
    if (endedAtBlank) {
        // Blanks between a token and its "," belong to the field.
        while (!IsLineEnd()) {
            char ch = GetChar();
            if (ch == ' ' || ch == '\t')
                continue;
            // A character other than a blank or ',' is put back to start the next field: `A B`
            // reads as A and leaves B.
            if (!IsFieldSeparator(ch))
                UngetChar();
            break;
        }
    }
    return token;
}

// ---- Writing ------------------------------------------------------------------

// Ends the line first when `wrapLength` characters from the column would
// pass the wrap column; then the text and the separator.
void CTextRecordFile::WriteField(const char* text, int length, int wrapLength)
{
    // The wrap test uses the field's width: at column 250 a field of width 10 gives 260, which
    // passes 254, so the line ends first.
    if (wrapLength + m_nColumn > WrapColumn)
        WriteLineFeed();
    WriteRun(text, static_cast<size_t>(length));
    PutChar(',');
}

void CTextRecordFile::WritePadded(const char* text, int width, bool quoted)
{
    if (m_bLoading)
        return;
    width = std::min(width, WidthLimit);
    // The text keeps at most width - 2 characters, and none when width is 1 or less.
    int length =
        static_cast<int>(std::min<size_t>(std::strlen(text), static_cast<size_t>(std::max(width - 2, 0))));
    std::string field;
    if (quoted)
        field += '"';
    field.append(text, static_cast<size_t>(length));
    if (quoted) {
        // A double quote inside would end the field when read back: the
        // text keeps an apostrophe in its place.
        std::replace(field.begin() + 1, field.end(), '"', '\'');
        field += '"';
    }
    // Blanks bring the text and padding to width - 1 before the ','. "Hall" at width 10 gives a
    // quoted field of 11 characters, 12 with its ','; unquoted, it gives 9 and 10.
    field.append(static_cast<size_t>(std::max(width - 1 - length, 0)), ' ');
    WriteField(field.data(), static_cast<int>(field.size()), width);
}

void CTextRecordFile::WriteString(const char* text, int width)
{
    WritePadded(text, width, true);
}

void CTextRecordFile::WriteToken(const char* text, int width)
{
    WritePadded(text, width, false);
}

void CTextRecordFile::WriteInteger(int32_t value, int width)
{
    if (m_bLoading)
        return;
    char buffer[WidthLimit + 16];
    int length =
        std::snprintf(buffer, sizeof buffer, "%*ld", std::min(width, WidthLimit), static_cast<long>(value));
    WriteField(buffer, length, length);
}

void CTextRecordFile::WriteReal(float value, int width)
{
    if (m_bLoading)
        return;
    char buffer[WidthLimit + 16];
    int length =
        std::snprintf(buffer, sizeof buffer, "%*g", std::min(width, WidthLimit), static_cast<double>(value));
    WriteField(buffer, length, length);
}

// ---- Operators and exchanges ----------------------------------------------------

CTextRecordFile& CTextRecordFile::operator<<(const CString& text)
{
    // A width of length + 2 leaves room for the whole text, so this operator never cuts it; short
    // texts still take 10.
    WriteString(text, std::max(text.GetLength() + 2, 10));
    return *this;
}

CTextRecordFile& CTextRecordFile::operator<<(const char* text)
{
    return *this << CString(text);
}

CTextRecordFile& CTextRecordFile::operator<<(int16_t value)
{
    WriteInteger(value, 8);
    return *this;
}

CTextRecordFile& CTextRecordFile::operator<<(uint16_t value)
{
    WriteInteger(value, 8);
    return *this;
}

CTextRecordFile& CTextRecordFile::operator<<(float value)
{
    WriteReal(value, 9);
    return *this;
}

CTextRecordFile& CTextRecordFile::operator<<(double value)
{
    // A double is written as a float of width 9, so any precision beyond a float's is lost.
    return *this << NarrowReal(value);
}

CTextRecordFile& CTextRecordFile::operator>>(CString& text)
{
    text = ReadString();
    return *this;
}

CTextRecordFile& CTextRecordFile::operator>>(int16_t& value)
{
    // The 32-bit value is cut to 16 bits: 70000 reads as 4464, and through the unsigned operator
    // below -1 reads as 65535.
    value = static_cast<int16_t>(ReadInteger());
    return *this;
}

CTextRecordFile& CTextRecordFile::operator>>(uint16_t& value)
{
    value = static_cast<uint16_t>(ReadInteger());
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

CTextRecordFile& CTextRecordFile::operator>>(double& value)
{
    // The value is read through a float, so it has only a float's precision.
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

namespace {

// An integer field into a value of 16 or 32 bits (truncated to them) when
// loading, else written from it (widened with its sign or with zeros).
template <class Integer> void ExchangeInteger(CTextRecordFile& file, Integer& value, int width)
{
    if (file.IsLoading())
        value = static_cast<Integer>(file.ReadInteger());
    else
        file.WriteInteger(value, width);
}

} // namespace

void CTextRecordFile::ExchangeShort(int16_t& value, int width)
{
    ExchangeInteger(*this, value, width);
}

void CTextRecordFile::ExchangeUShort(uint16_t& value, int width)
{
    ExchangeInteger(*this, value, width);
}

void CTextRecordFile::ExchangeLong(int32_t& value, int width)
{
    ExchangeInteger(*this, value, width);
}

void CTextRecordFile::ExchangeReal(float& value, int width)
{
    if (m_bLoading)
        value = ReadReal();
    else
        WriteReal(value, width);
}

// ---- Arrays -----------------------------------------------------------------------

namespace {

// An array's count as read: never negative, never past what the array holds.
int16_t ReadCount(CTextRecordFile& file)
{
    return static_cast<int16_t>(std::clamp<int32_t>(file.ReadInteger(), 0, INT16_MAX));
}

} // namespace

void CTextRecordFile::SerializeIntArray(CIntArray& array)
{
    if (m_bLoading) {
        array.RemoveAll();
        // The count is read once, when the loop starts; each element is cut to 16 bits.
        for (int16_t i = 0, count = ReadCount(*this); i < count; ++i)
            array.Add(static_cast<int16_t>(ReadInteger()));
        return;
    }
    *this << array.GetSize();
    for (int16_t i = 0; i < array.GetSize(); ++i)
        *this << array[i];
}

void CTextRecordFile::SerializeDoubleArray(CDoubleArray& array)
{
    if (m_bLoading) {
        array.RemoveAll();
        for (int16_t i = 0, count = ReadCount(*this); i < count; ++i)
            array.Add(ReadReal());
        return;
    }
    *this << array.GetSize();
    for (int16_t i = 0; i < array.GetSize(); ++i)
        *this << array[i];
}

void CTextRecordFile::SerializeShorts(int16_t* values, int count)
{
    // No count is read or written, so both sides must agree on `count`; each value takes width 8.
    for (int i = 0; i < count; ++i)
        ExchangeShort(values[i], 8);
}

void CTextRecordFile::SerializeDoubles(double* values, int count)
{
    for (int i = 0; i < count; ++i) {
        // Each value is written through operator<<, so it is narrowed to a float of width 9.
        if (m_bLoading)
            values[i] = ReadReal();
        else
            *this << values[i];
    }
}

} // namespace lumira
