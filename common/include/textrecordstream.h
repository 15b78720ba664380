// What the suite's text record files share: a text file of fields separated
// by commas and line ends, with comments from ";" to the end of a line, read
// one buffered line at a time and written with the column counted. Each
// program's record file derives from this and adds its own field kinds;
// the limits are each file's own: the line buffer's size here (a fill reads
// at most LineLimit - 1 characters, so a longer line arrives as several),
// the length of a text where a text is read.
//
// The line state: the current line is used up exactly when the column has
// reached the buffered length, so a freshly opened stream fetches its first
// line on the first read.
//
// Lines are read as text: a line feed, or a carriage return and line feed,
// ends a line, and a carriage return alone is a character of its line. Every
// other byte is a character too, the end-of-text mark (Ctrl+Z) included,
// which a text-mode read would take for the file's end: a text that holds
// one (a pasted one, or one written by hand) reads back whole, with the
// rest of its file. A NUL ends the text of its line.
#pragma once

#include "classlib.h"

#include <cstdint>
#include <cstring>

namespace common {

template <int LineLimit> class TextRecordStream : public CStdioFile {
public:
    enum { modeLoad = 1 };

    // Mode 1 reads; any other mode creates or truncates the file for
    // writing. The line state starts afresh whatever the outcome.
    BOOL Open(const char* path, UINT mode, CFileException* error = nullptr) override
    {
        ResetLineState();
        m_bLoading = mode == modeLoad ? 1 : 0;
        // Read as bytes, lines as the class comment says; written as text.
        UINT flags = m_bLoading ? (modeRead | typeBinary) : (modeCreate | modeWrite | typeText);
        return CStdioFile::Open(path, flags, error);
    }
    void ResetLineState()
    {
        m_nLineCount = 0;
        m_nAhead = NoByte;
        ResetLineBuffer();
    }
    void Rewind()
    {
        SeekToBegin();
        ResetLineState();
    }

    // ---- Reading ----

    // The next buffered line, its line feed kept; at the end of the file the
    // file exception with cause end-of-file.
    void ReadLine()
    {
        if (!FetchLine())
            AfxThrowFileException(CFileException::endOfFile, -1, m_strFileName);
    }
    // As ReadLine; false at the end of the file, with the buffer empty. A
    // fill takes the line up to and with its line feed, or LineLimit - 1
    // characters of it.
    bool FetchLine()
    {
        int filled = 0;
        while (filled < LineLimit - 1) {
            const int ch = NextCharacter();
            if (ch == NoByte)
                break;
            m_szLine[filled++] = static_cast<char>(ch);
            if (ch == '\n')
                break;
        }
        m_szLine[filled] = '\0';
        if (filled == 0) {
            ResetLineBuffer();
            return false;
        }
        m_nColumn = 0;
        m_nLength = static_cast<uint16_t>(std::strlen(m_szLine));
        ++m_nLineCount;
        return true;
    }
    // Whether the file has no character left to read (a loading stream).
    bool AtEndOfFile() const { return m_nAhead == NoByte && GetPosition() >= GetLength(); }
    char GetChar()
    {
        while (IsLineEnd())
            ReadLine();
        return m_szLine[m_nColumn++];
    }
    void UngetChar()
    {
        if (m_nColumn > 0)
            --m_nColumn;
    }
    bool IsLineEnd() const { return m_nColumn >= m_nLength; }

    // Steps over white space and line ends; a ";" where a field would begin
    // makes the rest of its line a comment. Stops before the field's first
    // character.
    void SkipBlanksAndComments()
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

    // ---- Writing ----

    void PutChar(char ch)
    {
        Write(&ch, 1);
        ++m_nColumn;
    }
    void WriteLineFeed()
    {
        PutChar('\n');
        m_nColumn = 0;
        ++m_nLineCount;
    }
    // A line feed when writing; nothing when loading.
    void EndLine()
    {
        if (!m_bLoading)
            WriteLineFeed();
    }
    // ";" + text on a line of its own; nothing when loading.
    void WriteComment(const char* text)
    {
        if (m_bLoading)
            return;
        PutChar(';');
        WriteRun(text, std::strlen(text));
        WriteLineFeed();
    }
    // A rule of 79 ";", ";; " + title and an empty line; nothing when loading.
    void WriteSection(const char* title)
    {
        if (m_bLoading)
            return;
        if (m_nColumn != 0)
            WriteLineFeed();
        char rule[79];
        std::memset(rule, ';', sizeof rule);
        WriteRun(rule, sizeof rule);
        WriteLineFeed();
        WriteRun(";; ", 3);
        WriteRun(title, std::strlen(title));
        WriteLineFeed();
        WriteLineFeed();
    }

protected:
    static bool IsWhiteSpace(char ch)
    {
        return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f';
    }
    static bool IsLineFeed(char ch) { return ch == '\n' || ch == '\r'; }
    static bool IsFieldSeparator(char ch) { return ch == ','; }

    // Collects the characters of a text, the field's first character already
    // read, up to a double quote, the end of the line or `limit` characters,
    // whichever comes first; the line feed that ends the line is no part of
    // it, the last character of a file without one is. True when a double
    // quote ended it (and was consumed).
    bool CollectText(CString& text, int limit)
    {
        for (int collected = 0; !IsLineEnd() && collected < limit; ++collected) {
            char ch = GetChar();
            if (ch == '"')
                return true;
            if (IsLineEnd() && IsLineFeed(ch))
                return false;
            text += ch;
        }
        return false;
    }
    // The closing quote of a quoted text begun at `start` of the buffered
    // line: writers pad a text with blanks before its comma, so a quote
    // followed by blanks and a comma ends it even when the text holds quotes
    // and commas of its own (older files). Failing that, a quote right before
    // a comma, then any quote; the line's length when there is none.
    uint16_t FindClosingQuote(uint16_t start) const
    {
        const uint16_t lineEnd = m_nLength;
        uint16_t beforeComma = lineEnd, anyQuote = lineEnd;
        for (uint16_t i = start; i < lineEnd; ++i) {
            if (m_szLine[i] != '"')
                continue;
            uint16_t next = static_cast<uint16_t>(i + 1);
            while (next < lineEnd && m_szLine[next] == ' ')
                ++next;
            const bool commaFollows = next < lineEnd && IsFieldSeparator(m_szLine[next]);
            if (commaFollows && next > i + 1)
                return i;
            if (commaFollows && beforeComma == lineEnd)
                beforeComma = i;
            if (anyQuote == lineEnd)
                anyQuote = i;
        }
        return beforeComma != lineEnd ? beforeComma : anyQuote;
    }
    // Drops what is left of the field: up to and including the next comma of
    // the line, or the rest of the line when none follows.
    void SkipRestOfField()
    {
        while (!IsLineEnd() && !IsFieldSeparator(GetChar())) {
        }
    }
    // The text of a number field from its first character up to the next
    // comma (consumed) or the end of the line; the field does not end at
    // blanks.
    CString ReadNumberText(char first)
    {
        CString text;
        if (IsFieldSeparator(first) || (IsLineEnd() && IsLineFeed(first)))
            return text;
        text += first;
        while (!IsLineEnd()) {
            char ch = GetChar();
            if (IsFieldSeparator(ch) || (IsLineEnd() && IsLineFeed(ch)))
                break;
            text += ch;
        }
        return text;
    }

    void WriteRun(const char* text, size_t length)
    {
        if (length == 0)
            return;
        Write(text, static_cast<UINT>(length));
        m_nColumn = static_cast<uint16_t>(m_nColumn + length);
    }

    int16_t m_bLoading = 0;
    int16_t m_nLineCount = 0;
    char m_szLine[LineLimit + 2] = {};
    uint16_t m_nColumn = 0;
    uint16_t m_nLength = 0;

private:
    static constexpr int NoByte = -1;

    void ResetLineBuffer()
    {
        m_szLine[0] = '\0';
        m_nColumn = m_nLength = 0;
    }
    // The next byte of the file, the one looked ahead at first; NoByte at
    // the end.
    int NextByte()
    {
        if (m_nAhead != NoByte) {
            const int ahead = m_nAhead;
            m_nAhead = NoByte;
            return ahead;
        }
        unsigned char byte = 0;
        return Read(&byte, 1) == 1 ? byte : NoByte;
    }
    // The next character of a line: a carriage return and line feed are one
    // line feed.
    int NextCharacter()
    {
        const int ch = NextByte();
        if (ch == '\r') {
            m_nAhead = NextByte();
            if (m_nAhead == '\n') {
                m_nAhead = NoByte;
                return '\n';
            }
        }
        return ch;
    }

    // A byte read past a carriage return that did not end its line.
    int m_nAhead = NoByte;
};

} // namespace common
