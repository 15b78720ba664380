#include "textrecordfile.h"

#include "pxexception.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace panorix {

namespace {

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// Output lines stay below this column.
constexpr int OutputLimit = 300;
// Widths of written strings are capped here.
constexpr int WidthCap = 299;

} // namespace

CTextRecordFile::CTextRecordFile() = default;

CTextRecordFile::~CTextRecordFile() = default;

BOOL CTextRecordFile::Open(const char* path, UINT mode, CFileException* error)
{
    m_strName = path;
    return TextRecordStream::Open(path, mode, error);
}

// Reading -----------------------------------------------------------------

BOOL CTextRecordFile::IsEndOfFile() const
{
    return AtEndOfFile();
}

bool CTextRecordFile::SkipToNextField()
{
    for (;;) {
        while (!IsLineEnd() && IsWhiteSpace(m_szLine[m_nColumn]))
            ++m_nColumn;
        if (!IsLineEnd()) {
            if (m_szLine[m_nColumn] != ';')
                return true;
            m_nColumn = m_nLength; // a comment: the rest of the line
        }
        if (IsEndOfFile())
            return false;
        ReadLine();
    }
}

void CTextRecordFile::ReadToken(CString& token, int16_t allowNumeric)
{
    SkipBlanksAndComments();
    token.Empty();
    char ch = GetChar();
    bool numeric = IsDigit(ch) || ch == '-';
    while (!IsSeparator(ch) && !IsWhiteSpace(ch) && !IsLineEnd()) {
        token += ch;
        ch = GetChar();
    }
    bool endedAtLineEnd = IsLineEnd();
    if (endedAtLineEnd && !IsSeparator(ch) && !IsWhiteSpace(ch) && IsEndOfFile())
        token += ch; // the last character of a file without a final line feed
    if (numeric && !allowNumeric)
        ThrowPXException(14, m_strName, token);
    // A token followed by blanks may still have its comma further on, after
    // comments and line breaks. The end of the file there is no error: the
    // token was the last field.
    if (IsWhiteSpace(ch) && !endedAtLineEnd && SkipToNextField()) {
        if (!IsSeparator(GetChar()))
            UngetChar();
    }
}

void CTextRecordFile::ReadString(CString& text)
{
    SkipBlanksAndComments();
    text.Empty();
    char ch = GetChar();
    if (ch != '"') {
        text += ch;
        CollectText(text, UnquotedLimit);
        ThrowPXException(10, m_strName, text);
    }
    bool closed = CollectText(text, QuotedLimit);
    if (!closed && text.GetLength() == QuotedLimit && !IsLineEnd()) {
        // The limit was reached: only a closing quote right after it will do.
        if (GetChar() == '"')
            closed = true;
        else
            UngetChar();
    }
    if (!closed)
        ThrowPXException(11, m_strName, text);
    // Whatever follows the closing quote on its line, up to a comma, is dropped.
    SkipRestOfField();
}

int32_t CTextRecordFile::ReadInteger()
{
    SkipBlanksAndComments();
    char first = GetChar();
    CString text = ReadNumberText(first);
    if (!IsDigit(first) && first != '-')
        ThrowPXException(12, m_strName, text);
    return static_cast<int32_t>(std::strtol(text, nullptr, 10));
}

float CTextRecordFile::ReadReal()
{
    SkipBlanksAndComments();
    char first = GetChar();
    CString text = ReadNumberText(first);
    if (!IsDigit(first) && first != '-' && first != '.' && first != 'E' && first != 'e')
        ThrowPXException(13, m_strName, text);
    return static_cast<float>(std::strtod(text, nullptr));
}

// Writing -------------------------------------------------------------------

void CTextRecordFile::WriteBlanks(int16_t count)
{
    for (int16_t i = 0; i < count; ++i)
        PutChar(' ');
}

void CTextRecordFile::WriteFormatted(const char* text, int length)
{
    WriteRun(text, static_cast<size_t>(length));
}

int CTextRecordFile::StartField(const char* text, uint16_t width, int& fieldWidth)
{
    fieldWidth = width > WidthCap ? WidthCap : width;
    int keep = fieldWidth >= 2 ? fieldWidth - 2 : 0;
    if (m_nColumn + fieldWidth >= OutputLimit)
        WriteLineFeed();
    return static_cast<int>(strnlen(text ? text : "", static_cast<size_t>(keep)));
}

void CTextRecordFile::WriteString(const char* text, uint16_t width, int16_t quoted)
{
    int fieldWidth = 0;
    int length = StartField(text, width, fieldWidth);
    if (!quoted) {
        WriteFormatted(text, length);
        return;
    }
    PutChar('"');
    WriteFormatted(text, length);
    PutChar('"');
    WriteBlanks(static_cast<int16_t>(fieldWidth - 1 - length));
    PutChar(',');
}

void CTextRecordFile::WriteNumberField(const char* formatted, int length, int16_t separator)
{
    // The formatting buffer holds LineLimit + 2 characters with its terminator.
    if (length > LineLimit + 1)
        length = LineLimit + 1;
    if (m_nColumn + length >= OutputLimit)
        WriteLineFeed();
    WriteFormatted(formatted, length);
    if (separator)
        WriteSeparator();
}

void CTextRecordFile::WriteInteger(int32_t value, int16_t width, int16_t separator)
{
    char buffer[LineLimit + 2];
    int length =
        std::snprintf(buffer, sizeof buffer, "%*ld", static_cast<int>(width), static_cast<long>(value));
    WriteNumberField(buffer, length, separator);
}

void CTextRecordFile::WriteReal(float value, int16_t width, int16_t separator)
{
    char buffer[LineLimit + 2];
    int length =
        std::snprintf(buffer, sizeof buffer, "%*g", static_cast<int>(width), static_cast<double>(value));
    WriteNumberField(buffer, length, separator);
}

void CTextRecordFile::WriteText(const CString& text)
{
    WriteString(text, static_cast<uint16_t>(text.GetLength() + 2), 0);
}

void CTextRecordFile::WriteToken(const char* text, uint16_t width)
{
    int fieldWidth = 0;
    int length = StartField(text, width, fieldWidth);
    WriteFormatted(text, length);
    WriteBlanks(static_cast<int16_t>(fieldWidth - 1 - length));
    PutChar(',');
}

CTextRecordFile& CTextRecordFile::operator<<(const CString& text)
{
    int width = text.GetLength() + 2;
    WriteString(text, static_cast<uint16_t>(width > 10 ? width : 10), 1);
    return *this;
}

CTextRecordFile& CTextRecordFile::operator<<(uint16_t value)
{
    WriteInteger(value, 8, 1);
    return *this;
}

void CTextRecordFile::ExchangeString(CString& text, uint16_t width)
{
    if (m_bLoading)
        ReadString(text);
    else
        WriteString(text, width, 1);
}

void CTextRecordFile::ExchangeShort(int16_t& value, int16_t width)
{
    if (m_bLoading)
        value = static_cast<int16_t>(ReadInteger());
    else
        WriteInteger(value, width, 1);
}

void CTextRecordFile::ExchangeUShort(uint16_t& value, int16_t width)
{
    if (m_bLoading)
        value = static_cast<uint16_t>(ReadInteger());
    else
        WriteInteger(value, width, 1);
}

void CTextRecordFile::ExchangeLong(int32_t& value, int16_t width)
{
    if (m_bLoading)
        value = ReadInteger();
    else
        WriteInteger(value, width, 1);
}

void CTextRecordFile::ExchangeReal(float& value, int16_t width)
{
    if (m_bLoading)
        value = ReadReal();
    else
        WriteReal(value, width, 1);
}

BOOL FileExists(const char* path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead))
        return FALSE;
    file.Close();
    return TRUE;
}

} // namespace panorix
