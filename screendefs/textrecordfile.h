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
#include "textrecordstream.h"

#include <cstdint>

namespace panorix {

inline constexpr int TextRecordLineLimit = 300; // one fill reads at most 299 characters

// Rewinding, the line state, the characters of a line, comments, line ends,
// comment lines and section headers come from the shared text record
// stream; reading, every call throws and none returns an error.
class CTextRecordFile : public common::TextRecordStream<TextRecordLineLimit> {
public:
    static constexpr int LineLimit = TextRecordLineLimit;
    static constexpr int QuotedLimit = 130;  // characters of a quoted string
    static constexpr int UnquotedLimit = 15; // further characters shown of an unquoted one

    CTextRecordFile();
    ~CTextRecordFile() override;

    // Mode 1 opens for reading; any other mode creates (or truncates) for
    // writing. The result is the file's; callers report a failure themselves.
    BOOL Open(const char* path, UINT mode, CFileException* error = nullptr) override;
    const char* GetFileName() const { return m_strName; }
    BOOL IsLoading() const { return m_bLoading; }
    int16_t GetLineCount() const { return m_nLineCount; }
    // The line read last, as the file holds it (its line end included).
    const char* GetLine() const { return m_szLine; }

    BOOL IsEndOfFile() const;
    static BOOL IsSeparator(char ch) { return ch == ','; }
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
    void WriteSeparator() { PutChar(','); }
    void WriteBlanks(int16_t count);
    void WriteString(const char* text, uint16_t width, int16_t quoted);
    void WriteInteger(int32_t value, int16_t width, int16_t separator);
    void WriteReal(float value, int16_t width, int16_t separator);
    void WriteText(const CString& text);
    void WriteShort(int16_t value, int16_t width) { WriteInteger(value, width, 0); }
    void WriteUShort(uint16_t value, int16_t width) { WriteInteger(value, width, 0); }
    void WriteToken(const char* text, uint16_t width);

    CTextRecordFile& operator<<(const CString& text);
    CTextRecordFile& operator<<(uint16_t value);

    // Read the field while loading, write it otherwise.
    void ExchangeString(CString& text, uint16_t width);
    void ExchangeShort(int16_t& value, int16_t width);
    void ExchangeUShort(uint16_t& value, int16_t width);
    void ExchangeLong(int32_t& value, int16_t width);
    void ExchangeReal(float& value, int16_t width);

private:
    // Steps over blanks, comments and line ends to the next field; FALSE when
    // the file ends first.
    bool SkipToNextField();
    void WriteFormatted(const char* text, int length);
    // Caps the width, starts a new line when the field would reach column
    // 300, and gives how many characters of the text the field keeps.
    int StartField(const char* text, uint16_t width, int& fieldWidth);
    void WriteNumberField(const char* formatted, int length, int16_t separator);

    CString m_strName;
};

// Whether the path can be opened for reading.
BOOL FileExists(const char* path);

} // namespace panorix
