// The files of projectfiles/, which the tests of both programs' project
// lists put in projects' places (NAME\NAME.VLP): a file of random bytes, a
// text of other words, an empty file, a project file cut short in its
// header, a sound one, and one written by hand whose title and weather
// location hold a tab, other control characters (an end-of-text mark among
// them) and a character above 127. Both programs list the last two alone
// and tell each other with the same words.
#pragma once

#include "harness/scratch.h"

#include <cctype>
#include <string>

namespace projectfiles {

struct File {
    const char* name;
    const char* title; // of a sound one, as the lists show it; else null
    const char* why;   // what is wrong with any other
};

inline constexpr File Files[] = {
    {"JUNK", nullptr, "its version at line 1 is not a whole number"},
    {"NOTES", nullptr, "its version at line 1 is not a whole number"},
    {"EMPTY", nullptr, "it is empty"},
    {"CUT", nullptr, "it ends at line 5, within its creation time"},
    {"SOUND", "(Sound) Office Building", nullptr},
    {"HANDMADE", "North\tWing office \x1A\x01 caf\xE9", nullptr},
};

inline std::string Bytes(const File& file)
{
    return harness::ReadHostFile(std::string(VELORA_SOURCE_DIR) + "/common/tests/projectfiles/" + file.name +
                                 ".VLP");
}

// The file's name in lower case, as the lists show and keep it.
inline std::string LowerName(const File& file)
{
    std::string name = file.name;
    for (char& ch : name)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return name;
}

// What either program tells of a file it leaves out, by its path as the
// lists keep it.
inline std::string Told(const std::string& path, const std::string& why)
{
    return "The file " + path + " is not a project file this program can read (" + why +
           "); it is left out of the list of projects.";
}

} // namespace projectfiles
