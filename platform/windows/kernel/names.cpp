// DOS names of host entries, aliases, patterns and packed dates.
#include "namespace.h"
#include "win/atomicfile.h"
#include "win/codepage.h"
#include "win/filesystem.h"
#include "win/text.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <dirent.h>

namespace dosfs {

namespace {

constexpr std::string_view LockSuffix = ".lck";

// Whether a 1252 name is one DOS can hold as it stands, but for its case:
// a name of 1 to 8 characters and an extension of up to 3 after one dot,
// without blanks or the characters DOS keeps for its own syntax.
bool FitsDos(std::string_view name)
{
    auto dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || extension.size() > 3 ||
        extension.find('.') != std::string_view::npos || (dot != std::string_view::npos && extension.empty()))
        return false;
    for (char c : name) {
        if (static_cast<unsigned char>(c) <= 0x20 ||
            std::string_view("\"*+,/:;<=>?[\\]|").find(c) != std::string_view::npos)
            return false;
    }
    return true;
}

std::uint32_t Fnv1a(std::string_view bytes)
{
    std::uint32_t hash = 2166136261u;
    for (char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

// Up to `count` characters of a name that an alias may keep, upper-cased.
std::string AliasCharacters(std::string_view part, std::size_t count)
{
    std::string kept;
    for (char c : part) {
        if (kept.size() == count)
            break;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
            c == '-')
            kept += text1252::Upper(c);
    }
    return kept;
}

// "ABC~1F2E.EXT": three characters of the name, a tilde, four hex digits of
// its hash and up to three characters of its extension.
std::string Alias(std::string_view hostName)
{
    auto dot = hostName.rfind('.');
    bool hasExtension = dot != std::string_view::npos && dot > 0;
    std::string base = AliasCharacters(hasExtension ? hostName.substr(0, dot) : hostName, 3);
    std::string extension = hasExtension ? AliasCharacters(hostName.substr(dot + 1), 3) : "";
    std::uint32_t hash = Fnv1a(hostName);
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string alias = (base.empty() ? "_" : base) + "~";
    for (int shift = 12; shift >= 0; shift -= 4)
        alias += Hex[((hash ^ (hash >> 16)) >> shift) & 0xF];
    if (!extension.empty())
        alias += "." + extension;
    return alias;
}

// Walks pattern and name once, going back only to just after the last '*'
// (which then takes one more character), so that a pattern of many stars
// costs pattern length times name length, never more.
bool MatchPart(std::string_view pattern, std::string_view name)
{
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starAt = std::string_view::npos; // the last '*' seen in the pattern
    std::size_t starName = 0;                    // where in the name that '*' stands
    while (p < pattern.size() || n < name.size()) {
        if (p < pattern.size()) {
            char c = pattern[p];
            if (c == '*') {
                starAt = p++;
                starName = n;
                continue;
            }
            if (c == '?') { // one character, or none past the end as in a blank-padded name
                ++p;
                if (n < name.size())
                    ++n;
                continue;
            }
            if (n < name.size() && text1252::Upper(c) == text1252::Upper(name[n])) {
                ++p;
                ++n;
                continue;
            }
        }
        if (starAt == std::string_view::npos || starName >= name.size())
            return false;
        p = starAt + 1;
        n = ++starName;
    }
    return true;
}

void SplitExtension(std::string_view name, std::string_view& base, std::string_view& extension)
{
    auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) {
        base = name;
        extension = {};
    } else {
        base = name.substr(0, dot);
        extension = name.substr(dot + 1);
    }
}

} // namespace

std::string DosName(std::string_view hostName)
{
    if (hostName == "." || hostName == "..")
        return std::string(hostName);
    std::string name;
    if (!cp1252::FromUtf8(hostName, name) || !FitsDos(name))
        return Alias(hostName);
    for (char& c : name)
        c = text1252::Upper(c);
    return name;
}

bool IsHiddenHostName(std::string_view hostName)
{
    return hostName.starts_with(hostfs::TemporaryPrefix) ||
           (hostName.size() > LockSuffix.size() && hostName.ends_with(LockSuffix));
}

WORD PackDate(std::int64_t time)
{
    std::time_t t = static_cast<std::time_t>(time);
    std::tm local{};
    if (!localtime_r(&t, &local) || local.tm_year < 80)
        return (0 << 9) | (1 << 5) | 1; // before 1980: the first day DOS can store
    int year = std::min(local.tm_year - 80, 127);
    return static_cast<WORD>(year << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
}

WORD PackTime(std::int64_t time)
{
    std::time_t t = static_cast<std::time_t>(time);
    std::tm local{};
    if (!localtime_r(&t, &local) || local.tm_year < 80)
        return 0;
    return static_cast<WORD>(local.tm_hour << 11 | local.tm_min << 5 | std::min(local.tm_sec, 59) / 2);
}

namespace detail {

std::string JoinHost(const std::string& directory, const std::string& name)
{
    if (directory.empty() || directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

std::vector<std::string> ListDirectory(const std::string& hostDirectory)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(hostDirectory.c_str());
    if (!dir)
        return names;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name != "." && name != ".." && !IsHiddenHostName(name))
            names.emplace_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool MatchesPattern(std::string_view pattern, std::string_view name)
{
    if (pattern == "*" || pattern == "*.*")
        return true;
    if (name == "." || name == "..")
        return false;
    std::string_view patternBase, patternExtension, base, extension;
    SplitExtension(pattern, patternBase, patternExtension);
    SplitExtension(name, base, extension);
    return MatchPart(patternBase, base) && MatchPart(patternExtension, extension);
}

} // namespace detail

} // namespace dosfs
