#include "profilefile.h"
#include "win/atomicfile.h"
#include "win/text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace profile::detail {

namespace {

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The form of a name that every spelling of it without case shares.
// Every character's upper case, looked up rather than asked of the
// collation one character at a time.
const std::array<char, 256>& UpperCases()
{
    static const std::array<char, 256> table = [] {
        std::array<char, 256> upper{};
        for (int c = 0; c < 256; ++c)
            upper[static_cast<std::size_t>(c)] = text1252::Upper(static_cast<char>(c));
        return upper;
    }();
    return table;
}

void AppendFolded(std::string& to, std::string_view name)
{
    const std::array<char, 256>& upper = UpperCases();
    const std::size_t at = to.size();
    to.resize(at + name.size());
    for (std::size_t i = 0; i < name.size(); ++i)
        to[at + i] = upper[static_cast<unsigned char>(name[i])];
}

std::string Folded(std::string_view name)
{
    std::string folded;
    folded.reserve(name.size());
    AppendFolded(folded, name);
    return folded;
}

std::string EntryKey(std::string_view section, std::string_view key)
{
    std::string entry;
    entry.reserve(section.size() + 1 + key.size());
    AppendFolded(entry, section);
    entry += '\n';
    AppendFolded(entry, key);
    return entry;
}

} // namespace

void ProfileText::Index()
{
    Tables tables;
    std::string section;
    bool inSection = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (line.kind == Kind::Section) {
            section = line.name;
            // Entries of a later section of the same name are never read.
            inSection = tables.sections.try_emplace(Folded(section), i).second;
        } else if (line.kind == Kind::Entry && inSection) {
            tables.entries.try_emplace(EntryKey(section, line.name), i);
        }
    }
    m_tables = std::move(tables);
}

ProfileText::ProfileText(std::string_view text)
{
    // One allocation of the lines, not a growth that copies them as it goes.
    m_lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    bool endSeen = false;
    while (!text.empty()) {
        auto newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        std::string end;
        if (newline != std::string_view::npos) {
            end = "\n";
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
                end = "\r\n";
            }
            if (!endSeen) {
                m_lineEnd = end;
                endSeen = true;
            }
            text.remove_prefix(newline + 1);
        } else {
            text = {};
        }
        m_lines.push_back(Classify(std::string(line), end));
    }
}

ProfileText::Line ProfileText::Classify(std::string text, std::string end)
{
    Line line;
    line.text = std::move(text);
    line.end = std::move(end);
    std::string_view content = Trim(line.text);
    if (content.empty() || content[0] == ';')
        return line;
    if (content[0] == '[') {
        auto close = content.find(']');
        line.kind = Kind::Section;
        line.name =
            Trim(content.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        return line;
    }
    auto equals = content.find('=');
    if (equals == std::string_view::npos || equals == 0)
        return line;
    line.kind = Kind::Entry;
    line.name = Trim(content.substr(0, equals));
    line.value = Trim(content.substr(equals + 1));
    return line;
}

long ProfileText::FindSection(std::string_view section) const
{
    if (m_tables) {
        auto it = m_tables->sections.find(Folded(section));
        return it == m_tables->sections.end() ? -1 : static_cast<long>(it->second);
    }
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Kind::Section && text1252::EqualIgnoringCase(m_lines[i].name, section))
            return static_cast<long>(i);
    }
    return -1;
}

std::size_t ProfileText::SectionEnd(std::size_t header) const
{
    std::size_t i = header + 1;
    while (i < m_lines.size() && m_lines[i].kind != Kind::Section)
        ++i;
    return i;
}

long ProfileText::FindEntry(std::size_t header, std::string_view key) const
{
    if (m_tables) {
        auto it = m_tables->entries.find(EntryKey(m_lines[header].name, key));
        return it == m_tables->entries.end() ? -1 : static_cast<long>(it->second);
    }
    for (std::size_t i = header + 1, end = SectionEnd(header); i < end; ++i) {
        if (m_lines[i].kind == Kind::Entry && text1252::EqualIgnoringCase(m_lines[i].name, key))
            return static_cast<long>(i);
    }
    return -1;
}

std::optional<std::string> ProfileText::Value(std::string_view section, std::string_view key) const
{
    long header = FindSection(section);
    long entry = header < 0 ? -1 : FindEntry(static_cast<std::size_t>(header), key);
    if (entry < 0)
        return std::nullopt;
    return m_lines[static_cast<std::size_t>(entry)].value;
}

std::vector<std::pair<std::string, std::string>> ProfileText::Entries(std::string_view section) const
{
    std::vector<std::pair<std::string, std::string>> entries;
    long header = FindSection(section);
    if (header < 0)
        return entries;
    for (std::size_t i = static_cast<std::size_t>(header) + 1,
                     end = SectionEnd(static_cast<std::size_t>(header));
         i < end; ++i) {
        if (m_lines[i].kind == Kind::Entry)
            entries.emplace_back(m_lines[i].name, m_lines[i].value);
    }
    return entries;
}

std::vector<std::string> ProfileText::Sections() const
{
    std::vector<std::string> sections;
    for (const Line& line : m_lines) {
        if (line.kind == Kind::Section)
            sections.push_back(line.name);
    }
    return sections;
}

void ProfileText::EndLastLine()
{
    if (!m_lines.empty() && m_lines.back().end.empty())
        m_lines.back().end = m_lineEnd;
}

void ProfileText::Set(std::string_view section, std::string_view key, std::string_view value)
{
    m_tables.reset();
    long header = FindSection(section);
    if (header < 0) {
        EndLastLine();
        if (!m_lines.empty() && !Trim(m_lines.back().text).empty())
            m_lines.push_back(Classify("", m_lineEnd));
        m_lines.push_back(Classify("[" + std::string(section) + "]", m_lineEnd));
        m_lines.push_back(Classify(std::string(key) + "=" + std::string(value), m_lineEnd));
        return;
    }
    long entry = FindEntry(static_cast<std::size_t>(header), key);
    if (entry >= 0) {
        Line& line = m_lines[static_cast<std::size_t>(entry)];
        line = Classify(line.name + "=" + std::string(value), line.end);
        return;
    }
    // After the section's last line that is not blank, so the blank lines
    // that part it from the next section stay where they are.
    std::size_t at = SectionEnd(static_cast<std::size_t>(header));
    while (at > static_cast<std::size_t>(header) + 1 && Trim(m_lines[at - 1].text).empty())
        --at;
    if (at == m_lines.size())
        EndLastLine();
    else if (m_lines[at - 1].end.empty())
        m_lines[at - 1].end = m_lineEnd;
    m_lines.insert(m_lines.begin() + static_cast<long>(at),
                   Classify(std::string(key) + "=" + std::string(value), m_lineEnd));
}

void ProfileText::RemoveKey(std::string_view section, std::string_view key)
{
    m_tables.reset();
    long header = FindSection(section);
    long entry = header < 0 ? -1 : FindEntry(static_cast<std::size_t>(header), key);
    if (entry >= 0)
        m_lines.erase(m_lines.begin() + entry);
}

void ProfileText::RemoveSection(std::string_view section)
{
    m_tables.reset();
    long header = FindSection(section);
    if (header < 0)
        return;
    m_lines.erase(m_lines.begin() + header,
                  m_lines.begin() + static_cast<long>(SectionEnd(static_cast<std::size_t>(header))));
}

std::string ProfileText::Text() const
{
    std::string text;
    for (const Line& line : m_lines)
        text += line.text + line.end;
    return text;
}

bool ReadAll(int fd, std::string& text)
{
    return hostfs::ReadEachPart(fd, [&text](const char* part, std::size_t size) {
        text.append(part, size);
        return true;
    });
}

std::vector<std::pair<std::string, std::string>> ReadSection(const std::string& hostPath,
                                                             std::string_view section)
{
    // Read with the system's own calls: the first stream a process opens
    // builds the C++ library's locale, which the drive table, read as every
    // program starts, would otherwise build for a start that opens no other.
    int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::string text;
    ReadAll(fd, text); // what could be read before a failure
    ::close(fd);
    return ProfileText(text).Entries(section);
}

} // namespace profile::detail
