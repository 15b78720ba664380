/*
 * Reads a component library file whole into one string and indexes it. Load splits the text into
 * lines, keeps views into that string with each line's catalogue number, notes which lines are
 * entry headers and takes the units from the first units line. EntryAt turns a header's index into
 * an entry, and AtLine and Find choose the header. The views point into m_text, so they hold only
 * until the next Load replaces it.
 */
#include "library_file.h"

#include "arena.h"

#include "win/filesystem.h"
#include "win/modules.h"
#include "win/profile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qenvyn {

namespace {

// A header begins with this text. Its name lies at NameColumn over NameWidth characters, and its
// command lies in the CommandWidth characters after that.
constexpr std::string_view EntryHeader = "$LIBRARY-ENTRY ";
constexpr std::string_view UnitsLine = "$UNITS ";
constexpr std::size_t NameColumn = 15;
constexpr std::size_t NameWidth = 32;
constexpr std::size_t CommandWidth = 16;

std::string_view TrimEnd(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Commands compare at the same length, each character upper-cased.
bool SameWord(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

} // namespace

bool LibraryFile::Load(const std::string& dosPath)
{
    m_loaded = false;
    m_metric = false;
    m_path = dosPath;
    m_text.clear();
    m_lines.clear();
    m_headers.clear();
    // State is cleared before the read, so a failed Load leaves no lines and an unloaded file.
    if (!ReadDosFile(dosPath, m_text))
        return false;
    std::string_view text = m_text;
    bool unitsGiven = false;
    int number = 1;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        bool lineEnd = end != std::string_view::npos;
        if (!lineEnd)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        // A carriage return before the line end is dropped from the text and does not count toward
        // the line's pieces.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.substr(0, EntryHeader.size()) == EntryHeader)
            m_headers.push_back(m_lines.size());
        else if (!unitsGiven && line.substr(0, UnitsLine.size()) == UnitsLine) {
            unitsGiven = true;
            // Anything but ENGLISH in the seven characters after the keyword means metric; later
            // units lines are ignored.
            m_metric = line.substr(UnitsLine.size(), 7) != "ENGLISH";
        }
        m_lines.push_back({line, number});
        // Example: 600 characters plus the line end make 601, which is three pieces, so the next
        // line's number is three higher. An empty line still counts as one.
        std::size_t characters = line.size() + (lineEnd ? 1 : 0);
        number += static_cast<int>(
            std::max<std::size_t>(1, (characters + LibraryLinePiece - 1) / LibraryLinePiece));
        // When the last line ends with a line end, at passes the text's end, so no empty line is
        // added after it.
        at = end + 1;
    }
    m_loaded = true;
    return true;
}

LibraryEntry LibraryFile::EntryAt(std::size_t index) const
{
    const Line& header = m_lines[index];
    LibraryEntry entry;
    // A header shorter than the name column gives an empty name. The command is read only when the
    // text goes past the name field.
    std::string_view rest = header.text.substr(std::min(NameColumn, header.text.size()));
    entry.name = std::string(TrimEnd(rest.substr(0, std::min(NameWidth, rest.size()))));
    if (rest.size() > NameWidth)
        entry.command = std::string(TrimEnd(rest.substr(NameWidth, CommandWidth)));
    entry.headerLine = header.number;
    auto next = std::upper_bound(m_headers.begin(), m_headers.end(), index);
    std::size_t last = next == m_headers.end() ? m_lines.size() : *next;
    if (index + 1 < m_lines.size()) {
        entry.bodyLine = m_lines[index + 1].number;
        const char* begin = m_lines[index + 1].text.data();
        const char* end = last < m_lines.size() ? m_lines[last].text.data() : m_text.data() + m_text.size();
        entry.body.assign(begin, end);
    }
    return entry;
}

std::optional<LibraryEntry> LibraryFile::AtLine(int line) const
{
    // Only a header's first piece number matches.
    for (std::size_t index : m_headers)
        if (m_lines[index].number == line)
            return EntryAt(index);
    return std::nullopt;
}

std::optional<LibraryEntry> LibraryFile::Find(std::string_view name, std::string_view command) const
{
    for (std::size_t index : m_headers) {
        LibraryEntry entry = EntryAt(index);
        // The query's trailing blanks are dropped, but its case is kept. Each entry is built
        // whole, body included, until one matches.
        if (entry.name == TrimEnd(name) && SameWord(entry.command, command))
            return entry;
    }
    return std::nullopt;
}

bool ReadDosFile(const std::string& dosPath, std::string& text)
{
    return ReadOpenFile(dosfs::Open(dosPath, O_RDONLY), text);
}

bool ReadOpenFile(int fd, std::string& text)
{
    if (fd < 0)
        return false;
    struct stat st {};
    bool read = ::fstat(fd, &st) == 0;
    // Read whole in one piece, with a byte to spare so that the read that
    // finds the end needs no larger buffer; a file that grows meanwhile is
    // read to its end. A buffer read into before is overwritten, not
    // cleared first; a larger one is brought into memory at one call.
    const std::size_t size = read ? static_cast<std::size_t>(st.st_size) + 1 : 0;
    if (size > text.capacity()) {
        text.reserve(size);
        PopulateForWriting(text.data(), text.capacity());
    }
    text.resize(size);
    std::size_t length = 0;
    // If fstat fails, nothing is read and false is returned. A read that returns 0 ends the loop
    // with success, and an interrupted read is retried.
    while (read) {
        if (length == text.size())
            text.resize(text.size() + 65536);
        ssize_t n = ::read(fd, text.data() + length, text.size() - length);
        if (n < 0 && errno == EINTR)
            continue;
        // A read error ends the loop with false; the bytes read so far stay in text.
        read = n >= 0;
        if (n <= 0)
            break;
        length += static_cast<std::size_t>(n);
    }
    ::close(fd);
    text.resize(length);
    return read;
}

std::string DefaultLibraryPath()
{
    char module[260] = {};
    HINSTANCE self = GetModuleHandle("QENVYN.DLL");
    if (!self || GetModuleFileName(self, module, sizeof module) <= 0)
        return {};
    std::string ini(module);
    // The INI file is looked for in the module's own directory.
    ini.erase(ini.find_last_of('\\') + 1);
    ini += "PANORIX.INI";
    char directory[260] = {};
    char file[260] = {};
    GetPrivateProfileString("paths", "qenzPath", "", directory, sizeof directory, ini.c_str());
    GetPrivateProfileString("libraries", "Lib1", "", file, sizeof file, ini.c_str());
    // Without a Lib1 entry the path is empty; an empty qenzPath gives the file name alone.
    if (file[0] == '\0')
        return {};
    std::string path(directory);
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    return path + file;
}

} // namespace qenvyn
