// The editor's text record file: a line-oriented text file of fields, each
// followed by a comma, in lines of at most 255 characters, with comment lines
// that begin with ";". Writers group fields under section headers (comment
// lines); readers skip comments and take the fields in order, so a field's
// meaning is its position. One object serves both directions: the loading
// flag, fixed when the file is opened, chooses, and the writing-only
// operations (line ends, comments, sections) do nothing while loading.
//
// Known limits of the format, kept because project files are shared with the
// results viewer: a quoted text reads back as at most its first 40
// characters, and writers never put a double quote inside one. A text ends
// at a quote followed by blanks and a comma, which is how it is written, so
// older files whose texts hold quotes and commas read field for field.
#pragma once

#include "classlib.h"
#include "textrecordstream.h"

#include <cstdint>

namespace velora {

bool IsFieldSeparator(char ch);

// Lines of at most 255 characters and their line feed.
inline constexpr int TextRecordLineLimit = 256;
// The characters of a quoted text a reader keeps; the rest up to its
// closing quote is passed over.
inline constexpr int QuotedTextLimit = 40;

// Opening (mode 1 reads, any other writes), rewinding, the line state, the
// characters of a line, comments, line ends, comment lines and section
// headers come from the shared text record stream.
class CTextRecordFile : public common::TextRecordStream<TextRecordLineLimit> {
public:
    CTextRecordFile();
    // Opens at once; a failure raises the file exception of the failed open.
    CTextRecordFile(const char* fileName, int mode);

    const CString& GetName() const { return m_strFileName; }
    bool IsLoading() const { return m_bLoading != 0; }
    int16_t GetLineNumber() const { return m_nLineCount; }

    // Begins a section: its header when writing; when reading, the section
    // the fields that follow belong to, so that a read that fails can say
    // where. The title must outlive the file's use.
    void BeginSection(const char* title);
    // The section begun last; empty before the first.
    const char* GetSection() const { return m_pszSection; }

    // Reading.
    CString ReadString();
    int32_t ReadInteger();
    float ReadReal();

    // Writing.
    void WriteString(const CString& text, int width);
    void WriteInteger(int32_t value, int width);
    void WriteReal(float value, int width);
    void WriteSeparator();

    CTextRecordFile& operator<<(const CString& text);
    CTextRecordFile& operator<<(int16_t value);
    CTextRecordFile& operator<<(int32_t value);
    CTextRecordFile& operator<<(float value);
    CTextRecordFile& operator>>(CString& text);
    CTextRecordFile& operator>>(int16_t& value);
    CTextRecordFile& operator>>(int32_t& value);
    CTextRecordFile& operator>>(float& value);

    // Read into the variable while loading; write it otherwise.
    void ExchangeString(CString& text, int width);
    void ExchangeShort(int16_t& value, int width);
    void ExchangeUShort(uint16_t& value, int width);
    void ExchangeLong(int32_t& value, int width);
    void ExchangeULong(uint32_t& value, int width);
    void ExchangeReal(float& value, int width);

private:
    // What a line may hold before its line feed: as much as the reader's
    // line buffer takes in one read. The line feed then arrives as a line of
    // its own, which the reader passes over as white space.
    static constexpr int LineContentLimit = TextRecordLineLimit - 1;

    CString ReadNumberText();
    CString ReadQuotedText();
    void WriteField(const char* text, size_t length);
    void WriteNumber(const char* text, int length);
    void StartLineFor(size_t length);

    const char* m_pszSection = "";
};

} // namespace velora
