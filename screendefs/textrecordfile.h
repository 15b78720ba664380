// The text stream of the screen-definition files: fields separated by commas
// and line ends, with comments from ";" to the end of the line. Four kinds of
// field are read (bare tokens, quoted strings, integers, reals); every error
// raises the parse exception with the file name and the offending text. The
// same class writes the library's two listings, keeping output lines below
// 300 columns.
//
// This is PANORIX's own stream; the editor's project file has another with
// other limits.
#pragma once

#include "classlib.h"

#include <cstdint>

namespace panorix {

class CTextRecordFile : public CStdioFile {
public:
    enum { modeLoad = 1 };
    static constexpr int LineLimit = 300;    // one fill reads at most LineLimit - 1 characters
    static constexpr int QuotedLimit = 130;  // characters of a quoted string
    static constexpr int UnquotedLimit = 15; // further characters shown of an unquoted one

    CTextRecordFile();
    ~CTextRecordFile() override;

    // Mode 1 opens for reading; any other mode creates (or truncates) for
    // writing. The result is the file's; callers report a failure themselves.
    BOOL Open(const char* path, UINT mode, CFileException* error = nullptr) override;
    void Rewind();
    const char* GetFileName() const { return m_strName; }
    BOOL IsLoading() const { return m_bLoading; }
    int16_t GetLineCount() const { return m_nLineCount; }
    // The line read last, as the file holds it (its line end included).
    const char* GetLine() const { return m_szLine; }

    // Reading; every call throws, none returns an error.
    void ReadLine();
    char GetChar();
    void UngetChar();
    BOOL IsLineEnd() const { return m_nColumn >= m_nLength; }
    BOOL IsEndOfFile() const;
    static BOOL IsSeparator(char ch) { return ch == ','; }
    void SkipBlanksAndComments();
    void ReadToken(CString& token, int16_t allowNumeric);
    void ReadString(CString& text);
    int32_t ReadInteger();
    float ReadReal();

    CTextRecordFile& operator>>(CString& text)
    {
        ReadString(text);
        return *this;
    }
    CTextRecordFile& operator>>(int16_t& value)
    {
        value = static_cast<int16_t>(ReadInteger());
        return *this;
    }
    CTextRecordFile& operator>>(uint16_t& value)
    {
        value = static_cast<uint16_t>(ReadInteger());
        return *this;
    }
    CTextRecordFile& operator>>(int32_t& value)
    {
        value = ReadInteger();
        return *this;
    }
    CTextRecordFile& operator>>(float& value)
    {
        value = ReadReal();
        return *this;
    }

    // Writing.
    void PutChar(char ch);
    void WriteLineFeed();
    void EndLine();
    void WriteSeparator() { PutChar(','); }
    void WriteBlanks(int16_t count);
    void WriteString(const char* text, uint16_t width, int16_t quoted);
    void WriteInteger(int32_t value, int16_t width, int16_t separator);
    void WriteReal(float value, int16_t width, int16_t separator);
    void WriteText(const CString& text);
    void WriteShort(int16_t value, int16_t width) { WriteInteger(value, width, 0); }
    void WriteUShort(uint16_t value, int16_t width) { WriteInteger(value, width, 0); }
    void WriteToken(const char* text, uint16_t width);
    void WriteComment(const char* text);
    void WriteSection(const char* title);

    CTextRecordFile& operator<<(const CString& text);
    CTextRecordFile& operator<<(uint16_t value);

    // Read the field while loading, write it otherwise.
    void ExchangeString(CString& text, uint16_t width);
    void ExchangeShort(int16_t& value, int16_t width);
    void ExchangeUShort(uint16_t& value, int16_t width);
    void ExchangeLong(int32_t& value, int16_t width);
    void ExchangeReal(float& value, int16_t width);

private:
    void ResetLineState();
    // Steps over blanks, comments and line ends to the next field; FALSE when
    // the file ends first.
    bool SkipToNextField();
    // The text of a number field: from its first character up to the next
    // comma or the end of the line.
    CString ReadNumberText(char first);
    void WriteFormatted(const char* text, int length);
    // Caps the width, starts a new line when the field would reach column
    // 300, and gives how many characters of the text the field keeps.
    int StartField(const char* text, uint16_t width, int& fieldWidth);
    void WriteNumberField(const char* formatted, int length, int16_t separator);

    CString m_strName;
    int16_t m_bLoading = 0;
    int16_t m_nLineCount = 0;
    char m_szLine[LineLimit + 2] = {};
    uint16_t m_nColumn = 0;
    uint16_t m_nLength = 0;
};

// Whether the path can be opened for reading.
BOOL FileExists(const char* path);

} // namespace panorix
