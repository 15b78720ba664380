// A component library file as the processor reads its entries: found by the
// line number of the entry's header (as the catalogue counts lines) or by
// the entry's name and command.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qenvyn {

// A line is read in pieces of at most this many characters, its line end
// included, and every piece counts as one line: the catalogue counts so.
constexpr std::size_t LibraryLinePiece = 299;

struct LibraryEntry {
    std::string name;    // trailing blanks removed
    std::string command; // trailing blanks removed
    int headerLine = 0;  // as the catalogue counts lines
    int bodyLine = 0;    // the line after the header
    std::string body;    // the lines after the header, up to the next entry
};

class LibraryFile {
public:
    // Reads the file at the DOS path; false when it cannot be read.
    bool Load(const std::string& dosPath);
    bool Loaded() const { return m_loaded; }
    // The units of its numbers: its first "$UNITS" line says; a file
    // without one is in English units.
    bool Metric() const { return m_metric; }
    const std::string& Path() const { return m_path; }

    // The entry whose header starts at catalogue line `line`.
    std::optional<LibraryEntry> AtLine(int line) const;
    // The first entry of that name (as written, trailing blanks aside) and
    // command (any case).
    std::optional<LibraryEntry> Find(std::string_view name, std::string_view command) const;

private:
    struct Line {
        std::string_view text; // without its line end
        int number = 0;        // catalogue line number of its first piece
    };
    LibraryEntry EntryAt(std::size_t index) const;

    bool m_loaded = false;
    bool m_metric = false;
    std::string m_path;
    std::string m_text;
    std::vector<Line> m_lines;
    std::vector<std::size_t> m_headers; // indexes into m_lines of the entry headers
};

// The bytes of the file at a DOS path; false when it cannot be read.
bool ReadDosFile(const std::string& dosPath, std::string& text);
// The same for a file already open (closed when read); false for fd < 0.
bool ReadOpenFile(int fd, std::string& text);

// The default library's DOS path: PANORIX.INI (beside the processor)
// names it, [libraries] Lib1 in [paths] qenzPath. Empty when it names none.
std::string DefaultLibraryPath();

} // namespace qenvyn
