// The resource compiler: a preprocessed script to resources in the system's
// binary forms.
#pragma once

#include "script.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace rc {

// A type or name: a number, or a text (kept in upper case).
struct Id {
    std::uint16_t ordinal = 0;
    std::string name; // empty for a number
    bool operator<(const Id& other) const
    {
        return name != other.name ? name < other.name : ordinal < other.ordinal;
    }
    bool operator==(const Id&) const = default;
};

struct Resource {
    Id type;
    Id name;
    std::vector<std::uint8_t> bytes;
};

struct Compiled {
    std::vector<Resource> resources;
    std::set<std::filesystem::path> filesRead; // the files the script names (bitmaps, icons, cursors)
};

// The script's resources, in the order they appear (string tables last).
// Files named in it are looked for beside the script, then in the include
// folders. Throws ScriptError for a malformed script.
Compiled Compile(const std::vector<Token>& tokens, const Location& end,
                 const std::vector<std::filesystem::path>& fileDirs);

} // namespace rc
