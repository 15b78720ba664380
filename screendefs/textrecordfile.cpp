#include "textrecordfile.h"

#include "pxexception.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace panorix {

namespace {

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}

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

void CTextRecordFile::ResetLineState()
{
    m_nLineCount = 0;
    m_nColumn = 0;
    m_nLength = 0;
    m_szLine[0] = '\0';
}

BOOL CTextRecordFile::Open(const char* path, UINT mode, CFileException* error)
{
    m_strName = path;
    ResetLineState();
    if (mode == modeLoad) {
        m_bLoading = 1;
        return CStdioFile::Open(path, modeRead | typeText, error);
    }
    m_bLoading = 0;
    return CStdioFile::Open(path, modeCreate | modeWrite | typeText, error);
}

void CTextRecordFile::Rewind()
{
    SeekToBegin();
    ResetLineState();
}

// Reading -----------------------------------------------------------------

void CTextRecordFile::ReadLine()
{
    if (!CStdioFile::ReadString(m_szLine, LineLimit)) {
        m_szLine[0] = '\0';
        m_nColumn = m_nLength = 0;
        AfxThrowFileException(CFileException::endOfFile, -1, m_strName);
    }
    m_nColumn = 0;
    m_nLength = static_cast<uint16_t>(std::strlen(m_szLine));
    ++m_nLineCount;
}

char CTextRecordFile::GetChar()
{
    while (IsLineEnd())
        ReadLine();
    return m_szLine[m_nColumn++];
}

void CTextRecordFile::UngetChar()
{
    if (m_nColumn > 0)
        --m_nColumn;
}

BOOL CTextRecordFile::IsEndOfFile() const
{
    return GetPosition() == GetLength();
}

void CTextRecordFile::SkipBlanksAndComments()
{
    for (;;) {
        char ch = GetChar();
        while (IsBlank(ch))
            ch = GetChar();
        if (ch != ';') {
            UngetChar();
            return;
        }
        // A comment runs to the end of its line.
        ReadLine();
    }
}

bool CTextRecordFile::SkipToNextField()
{
    for (;;) {
        while (!IsLineEnd() && IsBlank(m_szLine[m_nColumn]))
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
    while (!IsSeparator(ch) && !IsBlank(ch) && !IsLineEnd()) {
        token += ch;
        ch = GetChar();
    }
    bool endedAtLineEnd = IsLineEnd();
    if (endedAtLineEnd && !IsSeparator(ch) && !IsBlank(ch) && IsEndOfFile())
        token += ch; // the last character of a file without a final line feed
    if (numeric && !allowNumeric)
        ThrowPXException(14, m_strName, token);
    // A token followed by blanks may still have its comma further on, after
    // comments and line breaks. The end of the file there is no error: the
    // token was the last field.
    if (IsBlank(ch) && !endedAtLineEnd && SkipToNextField()) {
        if (!IsSeparator(GetChar()))
            UngetChar();
    }
}

void CTextRecordFile::ReadString(CString& text)
{
    SkipBlanksAndComments();
    text.Empty();
    char ch = GetChar();
    bool quoted = ch == '"';
    int limit = quoted ? QuotedLimit : UnquotedLimit;
    if (!quoted)
        text += ch;

    bool closed = false;
    int collected = 0;
    while (!IsLineEnd() && collected < limit) {
        ch = GetChar();
        if (ch == '"') {
            closed = true;
            break;
        }
        if (IsLineEnd() && ch == '\n')
            break;
        text += ch;
        ++collected;
    }
    if (!quoted)
        ThrowPXException(10, m_strName, text);
    if (!closed && collected == limit && !IsLineEnd()) {
        // The limit was reached: only a closing quote right after it will do.
        if (GetChar() == '"')
            closed = true;
        else
            UngetChar();
    }
    if (!closed)
        ThrowPXException(11, m_strName, text);
    // Whatever follows the closing quote on its line, up to a comma, is dropped.
    while (!IsLineEnd()) {
        if (IsSeparator(GetChar()))
            break;
    }
}

CString CTextRecordFile::ReadNumberText(char first)
{
    CString text;
    if (IsSeparator(first) || (first == '\n' && IsLineEnd()))
        return text;
    text += first;
    while (!IsLineEnd()) {
        char ch = GetChar();
        if (IsSeparator(ch))
            break;
        if (ch == '\n' && IsLineEnd())
            break;
        text += ch;
    }
    return text;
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

void CTextRecordFile::PutChar(char ch)
{
    Write(&ch, 1);
    ++m_nColumn;
}

void CTextRecordFile::WriteLineFeed()
{
    char ch = '\n';
    Write(&ch, 1);
    m_nColumn = 0;
    ++m_nLineCount;
}

void CTextRecordFile::EndLine()
{
    if (!m_bLoading)
        WriteLineFeed();
}

void CTextRecordFile::WriteBlanks(int16_t count)
{
    for (int16_t i = 0; i < count; ++i)
        PutChar(' ');
}

void CTextRecordFile::WriteFormatted(const char* text, int length)
{
    for (int i = 0; i < length; ++i)
        PutChar(text[i]);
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

void CTextRecordFile::WriteComment(const char* text)
{
    if (m_bLoading)
        return;
    PutChar(';');
    WriteFormatted(text, static_cast<int>(std::strlen(text)));
    WriteLineFeed();
}

void CTextRecordFile::WriteSection(const char* title)
{
    if (m_bLoading)
        return;
    if (m_nColumn != 0)
        WriteLineFeed();
    for (int i = 0; i < 79; ++i)
        PutChar(';');
    WriteLineFeed();
    WriteFormatted(";; ", 3);
    WriteFormatted(title, static_cast<int>(std::strlen(title)));
    WriteLineFeed();
    WriteLineFeed();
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
