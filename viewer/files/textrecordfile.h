// The viewer's text record file: the line-oriented text of fields, comment
// lines and section headers in which the viewer keeps its reports and
// filters and reads catalogues and key files. One object serves both
// directions: the loading flag, fixed when the file is opened, chooses, and
// every write does nothing while loading, so a serialising routine may run
// its writing steps during a load.
//
// Faults of content raise CZRException; faults of the file itself (cannot
// open, end of file where a field is expected) the class library's file
// exception.
//
// The writer ends a line before a field when the field's width plus the
// column passes 254; a string field is width + 2 characters long, so a line
// may hold up to 257 characters. The reader takes a line in pieces of at
// most 255 characters and lets a quoted string run on from one piece of its
// line into the next, so such a line reads back whole. Only a line feed (or
// CR LF, which the shared stream reads as one) ends a line: a lone carriage
// return inside a quoted string is data, as are a tab, any other control
// character and the end-of-text mark.
#pragma once

#include "classlib.h"
#include "textrecordstream.h"
#include "typedarrays.h"

#include <cstdint>

namespace lumira {

// The line buffer: at most 255 characters and the terminator.
inline constexpr int TextRecordLineLimit = 256;

// Codes of CZRException.
enum ZRErrorCode : int16_t {
    zrInvalidHeading = 0,
    zrMissingStartQuote = 1,
    zrMissingEndQuote = 2,
    zrExpectingInteger = 3,
    zrExpectingFloat = 4,
    zrExpectingCharacter = 5,
    // A number the file holds where it may not: the text names the field,
    // the value and the values allowed.
    zrOutOfRange = 6,
};

class CZRException : public CException {
    DECLARE_DYNAMIC(CZRException)
public:
    CZRException(int16_t code, const char* fileName, const char* text)
        : m_nCode(code), m_strFileName(fileName), m_strText(text)
    {
    }
    // The message of the code with the file name and the offending text; an
    // unknown code gives an empty message.
    CString GetMessage() const;

    int16_t m_nCode;
    CString m_strFileName;
    CString m_strText;
};

[[noreturn]] void ThrowZRException(int16_t code, const char* fileName, const char* text);
[[noreturn]] void ThrowZRException(int16_t code, const char* fileName, int number);

// Shows the exception's message in a message box without owner: title
// "Panorix Exception", the stop icon, OK.
void ReportZRException(const CZRException* e);

// Opening, the line state, comment lines, line ends and section headers come
// from the suite's shared text record stream.
class CTextRecordFile : public common::TextRecordStream<TextRecordLineLimit> {
public:
    // The column a field may reach before the writer ends the line.
    static constexpr int WrapColumn = 254;
    // The longest text a quoted string field holds, as written and read.
    static constexpr int QuotedTextLimit = 253;
    // The longest text an unquoted string field keeps.
    static constexpr int UnquotedTextLimit = 16;

    CTextRecordFile() = default;
    // Opens at once; a failure raises the file exception with the cause and
    // system error of the failed open.
    CTextRecordFile(const char* fileName, UINT mode);
    void OpenOrThrow(const char* fileName, UINT mode);

    const CString& GetFileName() const { return m_strFileName; }
    bool IsLoading() const { return m_bLoading != 0; }
    int16_t GetLineCount() const { return m_nLineCount; }
    int16_t GetColumn() const { return static_cast<int16_t>(m_nColumn); }

    // ---- Writing (nothing while loading) ----

    // A quoted field: the text cut to width - 2 characters, blanks until
    // text and blanks make width - 1, then ","; widths above 255 are 255. A
    // double quote in the text is written as an apostrophe.
    void WriteString(const char* text, int width);
    // "%*ld" and ",".
    void WriteInteger(int32_t value, int width);
    // "%*g" and ",".
    void WriteReal(float value, int width);
    // As WriteString without the quotes.
    void WriteToken(const char* text, int width);
    // EndLine, WriteComment and WriteSection come from the shared stream.

    // ---- Reading ----

    CString ReadString();
    int32_t ReadInteger();
    float ReadReal();
    CString ReadToken();

    // ---- Operators: strings in the larger of length + 2 and 10, 16-bit
    // integers in 8, reals in 9 ----
    CTextRecordFile& operator<<(const CString& text);
    CTextRecordFile& operator<<(const char* text);
    CTextRecordFile& operator<<(int16_t value);
    CTextRecordFile& operator<<(uint16_t value);
    CTextRecordFile& operator<<(float value);
    CTextRecordFile& operator<<(double value);
    CTextRecordFile& operator>>(CString& text);
    CTextRecordFile& operator>>(int16_t& value);
    CTextRecordFile& operator>>(uint16_t& value);
    CTextRecordFile& operator>>(int32_t& value);
    CTextRecordFile& operator>>(float& value);
    CTextRecordFile& operator>>(double& value);

    // ---- Exchanges: read into the value while loading, else write it ----
    void ExchangeString(CString& text, int width);
    void ExchangeShort(int16_t& value, int width);
    void ExchangeUShort(uint16_t& value, int width);
    void ExchangeLong(int32_t& value, int width);
    void ExchangeReal(float& value, int width);

    // ---- Arrays ----
    // Count, then the elements; reading empties the array first.
    void SerializeIntArray(CIntArray& array);
    void SerializeDoubleArray(CDoubleArray& array);
    // `count` elements in place, no count.
    void SerializeShorts(int16_t* values, int count);
    void SerializeDoubles(double* values, int count);

    // Raises CZRException with this file's name.
    [[noreturn]] void ThrowError(int16_t code, const char* text) const;

private:
    // Steps over white space, separators and comment lines; stops before the
    // next field's first character.
    void SkipToField();
    // Drops the rest of the line, every piece of it.
    void SkipRestOfLine();
    // The buffered piece ends its line: it ends with a line feed, or nothing
    // follows it in the file.
    bool PieceEndsLine();
    // The current line is used up (its last piece included).
    bool LineUsedUp();
    // A number field's text from its first character up to the next ","
    // (consumed) or the end of the line.
    CString ReadNumberField(char& first);
    void WriteField(const char* text, int length, int wrapLength);
    void WritePadded(const char* text, int width, bool quoted);
};

} // namespace lumira
