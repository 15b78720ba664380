// The text of a profile (INI) file, read and edited so that every line the
// edit does not touch stays as it was, line ends included.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace profile::detail {

class ProfileText {
public:
    explicit ProfileText(std::string_view text);

    // Sections and keys match without case; the first of equal names counts.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    std::vector<std::pair<std::string, std::string>> Entries(std::string_view section) const;
    std::vector<std::string> Sections() const;

    void Set(std::string_view section, std::string_view key, std::string_view value);
    void RemoveKey(std::string_view section, std::string_view key);
    void RemoveSection(std::string_view section);

    std::string Text() const;

    // Finds sections and keys by table instead of by scanning the lines, so
    // a lookup costs the same in a file of any length. An edit drops the
    // tables; a text shared between threads is indexed before it is shared.
    void Index();

private:
    enum class Kind { Other, Section, Entry };
    struct Line {
        std::string text;
        std::string end; // the line end as read: "\r\n", "\n" or "" for the last line
        Kind kind = Kind::Other;
        std::string name;  // section name or key
        std::string value; // entry value
    };

    static Line Classify(std::string text, std::string end);
    // The index of a section's header, or -1.
    long FindSection(std::string_view section) const;
    // One past the last line of the section that starts at `header`.
    std::size_t SectionEnd(std::size_t header) const;
    long FindEntry(std::size_t header, std::string_view key) const;
    void EndLastLine();

    std::vector<Line> m_lines;
    std::string m_lineEnd = "\r\n"; // for new lines: the file's own, else DOS's

    // The upper-case name of each section to its first header, and of each
    // "SECTION\nKEY" to the first entry of that key in that section.
    struct Tables {
        std::unordered_map<std::string, std::size_t> sections;
        std::unordered_map<std::string, std::size_t> entries;
    };
    std::optional<Tables> m_tables;
};

// Appends what is left to read of the open file `fd` to `text`; false when a
// read failed (what was read before stays).
bool ReadAll(int fd, std::string& text);

// The entries of one section of a host file; empty when the file cannot be read.
std::vector<std::pair<std::string, std::string>> ReadSection(const std::string& hostPath,
                                                             std::string_view section);

} // namespace profile::detail
