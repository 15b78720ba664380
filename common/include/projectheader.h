// The header every project file begins with: its version, its title and the
// time it was created, each field followed by a comma, after any comment
// lines. It is what the editor's and the viewer's project lists read of each
// file, and one reader decides for both whether a file is a project file:
// the version and the creation time whole numbers of their widths, the title
// in double quotes on its line. The title is whatever the quotes hold, tabs
// and other control characters included; only the line's end (and a NUL,
// which ends the text of a line) it cannot hold. Anything else (an empty
// file, one cut short in its header, random bytes, a text of other words)
// is no project file, and the verdict says why and where.
#pragma once

#include "classlib.h"

#include <cstdint>

// The characters of a title that are read back, as the editor reads them.
inline constexpr int ProjectTitleLimit = 40;

struct ProjectHeader {
    int16_t version = 0;
    CString title;            // at most ProjectTitleLimit characters
    int32_t creationTime = 0; // seconds since 1 January 1970
};

struct ProjectHeaderVerdict {
    bool sound = false;
    ProjectHeader header; // when sound
    // Why the file is no project file, said of the file with the line where
    // it shows ("its version at line 4 is not a whole number"); empty when
    // sound.
    CString why;
};

// Reads the header of the file at `path` (a DOS path).
PLATFORM_API ProjectHeaderVerdict ReadProjectHeader(const char* path);

// What a person is told of a file at `path` that is no project file, with
// why: "The file ... is not a project file this program can read (why)",
// without the sentence's end, which the road that met the file adds.
PLATFORM_API CString NotAProjectFileMessage(const CString& path, const CString& why);
