#include "base/textrecordfile.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace velora {

namespace {

constexpr int QuotedTextLimit = 40;
constexpr int BareTextLimit = 15;

bool IsWhiteSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f';
}

bool IsLineFeed(char ch)
{
    return ch == '\n' || ch == '\r';
}

} // namespace

bool IsFieldSeparator(char ch)
{
    return ch == ',';
}

CTextRecordFile::CTextRecordFile() = default;

CTextRecordFile::CTextRecordFile(const char* fileName, int mode)
{
    CFileException error;
    if (!Open(fileName, static_cast<UINT>(mode), &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, fileName);
}

BOOL CTextRecordFile::Open(const char* fileName, UINT mode, CFileException* error)
{
    ResetLineState();
    m_bLoading = mode == modeLoad ? 1 : 0;
    UINT flags = m_bLoading ? (modeRead | typeText) : (modeCreate | modeWrite | typeText);
    return CStdioFile::Open(fileName, flags, error);
}

void CTextRecordFile::ResetLineState()
{
    m_nLine = 0;
    m_nColumn = 0;
    m_nLineLength = 0;
    m_szLine[0] = '\0';
}

void CTextRecordFile::Rewind()
{
    SeekToBegin();
    ResetLineState();
}

// ---- Reading ------------------------------------------------------------------

void CTextRecordFile::ReadLine()
{
    if (!CStdioFile::ReadString(m_szLine, LineLimit))
        AfxThrowFileException(CFileException::endOfFile, -1, m_strFileName);
    m_nColumn = 0;
    m_nLineLength = static_cast<int16_t>(std::strlen(m_szLine));
    ++m_nLine;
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

void CTextRecordFile::SkipBlanksAndComments()
{
    for (;;) {
        char ch = GetChar();
        while (IsWhiteSpace(ch))
            ch = GetChar();
        if (ch != ';') {
            UngetChar();
            return;
        }
        ReadLine(); // the rest of the line is a comment
    }
}

CString CTextRecordFile::ReadString()
{
    SkipBlanksAndComments();
    char ch = GetChar();
    if (ch == '"')
        return ReadQuotedText();
    std::string text(1, ch);
    int count = 0;
    ch = GetChar();
    while (ch != '"' && !IsLineEnd() && count < BareTextLimit) {
        text += ch;
        ++count;
        ch = GetChar();
    }
    // The last character of a file without a final line feed belongs to the text.
    if (ch != '"' && IsLineEnd() && !IsLineFeed(ch) && count < BareTextLimit)
        text += ch;
    // Skip the rest of the field, up to and including its comma.
    while (!IsFieldSeparator(ch) && !IsLineEnd())
        ch = GetChar();
    return CString(text);
}

// The closing quote of a text begun at `start`: the writer always pads a
// text with blanks before its comma, so a quote followed by blanks and a
// comma ends it even when the text holds quotes and commas of its own
// (older files). Failing that, a quote right before a comma, then any quote.
uint16_t CTextRecordFile::FindClosingQuote(uint16_t start) const
{
    auto lineEnd = static_cast<uint16_t>(m_nLineLength);
    uint16_t beforeComma = lineEnd, anyQuote = lineEnd;
    for (uint16_t i = start; i < lineEnd; ++i) {
        if (m_szLine[i] != '"')
            continue;
        uint16_t next = static_cast<uint16_t>(i + 1);
        while (next < lineEnd && m_szLine[next] == ' ')
            ++next;
        bool commaFollows = next < lineEnd && IsFieldSeparator(m_szLine[next]);
        if (commaFollows && next > i + 1)
            return i;
        if (commaFollows && beforeComma == lineEnd)
            beforeComma = i;
        if (anyQuote == lineEnd)
            anyQuote = i;
    }
    return beforeComma != lineEnd ? beforeComma : anyQuote;
}

CString CTextRecordFile::ReadQuotedText()
{
    uint16_t start = m_nColumn;
    uint16_t end = FindClosingQuote(start);
    uint16_t textEnd = end;
    while (textEnd > start && IsLineFeed(m_szLine[textEnd - 1]))
        --textEnd;
    std::string text(m_szLine + start, std::min<size_t>(textEnd - start, QuotedTextLimit));
    m_nColumn = end;
    if (!IsLineEnd())
        ++m_nColumn; // the closing quote
    // The rest of the field, up to and including its comma.
    while (!IsLineEnd() && !IsFieldSeparator(GetChar())) {
    }
    return CString(text);
}

CString CTextRecordFile::ReadNumberText()
{
    SkipBlanksAndComments();
    std::string text;
    char ch = GetChar();
    for (;;) {
        if (IsFieldSeparator(ch))
            break;
        bool lineUsedUp = IsLineEnd();
        if (!(lineUsedUp && IsLineFeed(ch)))
            text += ch;
        if (lineUsedUp)
            break;
        ch = GetChar();
    }
    return CString(text);
}

int32_t CTextRecordFile::ReadInteger()
{
    CString text = ReadNumberText();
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

void CTextRecordFile::PutChar(char ch)
{
    Write(&ch, 1);
    ++m_nColumn;
}

void CTextRecordFile::WriteField(const char* text, size_t length)
{
    Write(text, static_cast<UINT>(length));
    m_nColumn = static_cast<uint16_t>(m_nColumn + length);
    WriteSeparator();
}

void CTextRecordFile::WriteLineFeed()
{
    Write("\n", 1);
    m_nColumn = 0;
    ++m_nLine;
}

void CTextRecordFile::WriteSeparator()
{
    PutChar(',');
}

void CTextRecordFile::EndLine()
{
    if (!m_bLoading)
        WriteLineFeed();
}

void CTextRecordFile::WriteString(const CString& text, int width)
{
    // A field never outgrows a line the reader can hold: past that the text
    // is cut (the reader keeps only its first 40 characters anyway).
    width = std::min(width, LineContentLimit - 2);
    int keep = std::max(width - 2, 0);
    int length = std::min(text.GetLength(), keep);
    std::string field;
    field += '"';
    field.append(static_cast<const char*>(text), static_cast<size_t>(length));
    field += '"';
    field.append(static_cast<size_t>(std::max(width - 1 - length, 0)), ' ');
    StartLineFor(field.size());
    WriteField(field.data(), field.size());
}

void CTextRecordFile::WriteInteger(int32_t value, int width)
{
    char buffer[320];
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
    if (m_nColumn > 0 && m_nColumn + length + 1 > static_cast<size_t>(LineContentLimit))
        EndLine();
}

void CTextRecordFile::WriteReal(float value, int width)
{
    char buffer[320];
    int length = std::snprintf(buffer, sizeof buffer, "%*g", width, static_cast<double>(value));
    WriteNumber(buffer, length);
}

void CTextRecordFile::WriteComment(const char* text)
{
    if (m_bLoading)
        return;
    PutChar(';');
    size_t length = std::strlen(text);
    Write(text, static_cast<UINT>(length));
    m_nColumn = static_cast<uint16_t>(m_nColumn + length);
    EndLine();
}

void CTextRecordFile::WriteSection(const char* title)
{
    if (m_bLoading)
        return;
    if (m_nColumn != 0)
        EndLine();
    std::string rule(79, ';');
    Write(rule.data(), static_cast<UINT>(rule.size()));
    EndLine();
    std::string heading = std::string(";; ") + title;
    Write(heading.data(), static_cast<UINT>(heading.size()));
    EndLine();
    EndLine();
}

// ---- Operators and exchanges -----------------------------------------------------

CTextRecordFile& CTextRecordFile::operator<<(const CString& text)
{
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
        value = static_cast<uint32_t>(std::strtoul(ReadNumberText(), nullptr, 10));
        return;
    }
    char buffer[320];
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
