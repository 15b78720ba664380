#include "projectheader.h"

#include "textrecordstream.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace {

// The lines project files are written in: at most 255 characters and the
// line feed.
constexpr int ProjectLineLimit = 256;

// What makes the file no project file, as the verdict says it.
struct NotAProjectFile {
    CString why;
};

[[noreturn]] void Refuse(const CString& why)
{
    throw NotAProjectFile{why};
}

// "its <field> at line <line>", how a fault of a field begins.
CString FieldAt(const char* field, int line)
{
    return CString("its ") + field + " at line " + std::to_string(line).c_str();
}

// The header's fields read one by one from the line buffer. Lines are
// counted as a text editor counts them: a line longer than the buffer
// arrives in pieces, and its pieces after the first begin no new line.
class HeaderReader : public common::TextRecordStream<ProjectLineLimit> {
public:
    ProjectHeader Read()
    {
        ProjectHeader header;
        header.version = static_cast<int16_t>(WholeNumber("version", INT16_MIN, INT16_MAX));
        header.title = Title();
        header.creationTime = static_cast<int32_t>(WholeNumber("creation time", INT32_MIN, INT32_MAX));
        return header;
    }

private:
    // The next piece of the file; false at its end.
    bool NextPiece()
    {
        if (!FetchLine())
            return false;
        if (m_pieceEndedLine)
            ++m_line;
        m_pieceEndedLine = m_nLength > 0 && m_szLine[m_nLength - 1] == '\n';
        return true;
    }

    // The file ends before the field or within it: it is cut short (or
    // empty).
    [[noreturn]] void EndsBefore(const char* field) const
    {
        if (m_line == 0)
            Refuse("it is empty");
        Refuse(CString("it ends at line ") + std::to_string(m_line).c_str() + ", before its " + field);
    }
    [[noreturn]] void EndsWithin(const char* field) const
    {
        Refuse(CString("it ends at line ") + std::to_string(m_line).c_str() + ", within its " + field);
    }

    // Passes over blanks, line ends and comment lines (";" where a field
    // would begin, to the end of its line) to the first character of the
    // field named.
    void SkipToField(const char* field)
    {
        for (;;) {
            while (!IsLineEnd() && IsWhiteSpace(m_szLine[m_nColumn]))
                ++m_nColumn;
            if (!IsLineEnd()) {
                if (m_szLine[m_nColumn] != ';')
                    return;
                while (!m_pieceEndedLine && NextPiece()) {
                }
                m_nColumn = m_nLength;
            }
            if (!NextPiece())
                EndsBefore(field);
        }
    }

    // The text of the field from the column up to its comma (consumed), or
    // to the end of its line when `comma` comes back false. A file that ends
    // there is cut short within the field.
    CString FieldText(const char* field, bool& comma)
    {
        const uint16_t start = m_nColumn;
        while (!IsLineEnd() && !IsFieldSeparator(m_szLine[m_nColumn]))
            ++m_nColumn;
        CString text(m_szLine + start, m_nColumn - start);
        comma = !IsLineEnd();
        if (comma)
            ++m_nColumn;
        else if (!NextPiece())
            EndsWithin(field);
        return text;
    }

    // A number field: an optional minus and digits, blanks after them, then
    // the comma; within [low, high].
    int64_t WholeNumber(const char* field, int64_t low, int64_t high)
    {
        SkipToField(field);
        const int line = m_line;
        bool comma = false;
        CString text = FieldText(field, comma);
        text.TrimRight();
        const char* first = text;
        const char* last = first + text.GetLength();
        int64_t value = 0;
        auto [end, error] = std::from_chars(first, last, value);
        if (error == std::errc() && end == last && (value < low || value > high))
            error = std::errc::result_out_of_range;
        if (error == std::errc::result_out_of_range)
            Refuse(FieldAt(field, line) + " is out of range");
        if (error != std::errc() || end != last)
            Refuse(FieldAt(field, line) + " is not a whole number");
        if (!comma)
            Refuse(FieldAt(field, line) + " has no comma after it");
        return value;
    }

    // The title: a double quote, the text and its closing quote (found as
    // every quoted text of the file ends), then only blanks to the comma.
    // Whatever lies between the quotes on the line is the title's: a tab or
    // other control character that a hand or an older editor put there is
    // kept, as the editor keeps it when it opens the file.
    CString Title()
    {
        constexpr const char* field = "title";
        SkipToField(field);
        const int line = m_line;
        const CString notQuoted = FieldAt(field, line) + " is not in double quotes";
        if (m_szLine[m_nColumn] != '"')
            Refuse(notQuoted);
        const auto start = static_cast<uint16_t>(m_nColumn + 1);
        const uint16_t end = FindClosingQuote(start);
        if (end == m_nLength) {
            if (!NextPiece())
                EndsWithin(field);
            Refuse(notQuoted);
        }
        CString title(m_szLine + start, end - start);
        m_nColumn = static_cast<uint16_t>(end + 1);
        bool comma = false;
        CString rest = FieldText(field, comma);
        rest.TrimRight();
        if (!rest.IsEmpty())
            Refuse(notQuoted);
        if (!comma)
            Refuse(FieldAt(field, line) + " has no comma after it");
        return title.Left(ProjectTitleLimit);
    }

    int m_line = 0;
    bool m_pieceEndedLine = true;
};

} // namespace

ProjectHeaderVerdict ReadProjectHeader(const char* path)
{
    ProjectHeaderVerdict verdict;
    HeaderReader file;
    if (!file.Open(path, HeaderReader::modeLoad)) {
        verdict.why = "it cannot be opened";
        return verdict;
    }
    try {
        verdict.header = file.Read();
        verdict.sound = true;
    } catch (const NotAProjectFile& refused) {
        verdict.why = refused.why;
    } catch (CFileException* e) {
        e->Delete();
        verdict.why = "it cannot be read";
    }
    file.Abort();
    return verdict;
}

CString NotAProjectFileMessage(const CString& path, const CString& why)
{
    return "The file " + path + " is not a project file this program can read (" + why + ")";
}
