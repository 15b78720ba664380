// Internals of the file namespace shared by the kernel's files.
#pragma once

#include "win/types.h"

#include <string>
#include <string_view>
#include <vector>

struct stat;

namespace dosfs::detail {

// An absolute DOS path: drive (1 = A) and components (1252 text).
struct DosPath {
    int drive = 0;
    std::vector<std::string> components;
};

// Reads a DOS path against the current drive and its directory. False for an
// empty path or an unknown or unmapped drive.
bool Parse(std::string_view path, DosPath& out);
std::string Format(const DosPath& path);

struct Resolved {
    std::string hostPath;
    std::vector<std::string> dosNames; // DOS names of the components that exist
    bool exists = false;               // every component exists
};
Resolved ResolveUnder(const std::string& hostRoot, const std::vector<std::string>& components);
// The host path that spells every component as given, with its status,
// when the host has it: then it is also the path that resolution finds.
bool ExactHostPath(const std::string& hostRoot, const std::vector<std::string>& components,
                   std::string& hostPath, struct stat& status);
// The host path of a DOS path and whether every component exists, without
// the DOS names of the components: when the host has the path as spelled,
// one stat finds it. False as Parse.
bool Locate(std::string_view path, DosPath& dos, std::string& hostPath, bool& exists);

// The program made, removed or renamed the host entry `hostPath`: the
// listings kept of its directory (and of it, when it is one) are read again
// when next used.
void ListingChanged(const std::string& hostPath);

std::string JoinHost(const std::string& directory, const std::string& name);
// Sorted host names of a directory, hidden names left out.
std::vector<std::string> ListDirectory(const std::string& hostDirectory);
// Whether a DOS pattern with * and ? matches a DOS name, without case.
bool MatchesPattern(std::string_view pattern, std::string_view name);

// DOS attributes of a host entry.
BYTE AttributesOf(const std::string& hostName, const struct stat& st);

// The drive table.
std::string RootOf(int drive);
std::vector<std::string> CurrentComponentsOf(int drive);
void SetCurrentComponents(int drive, std::vector<std::string> components);
int Current();

// DOS handles of the _l calls, for the LZ calls: whether one is open for
// writing, and making one discard what it wrote when it is closed, so that
// its file stays as it was.
bool IsOpenForWriting(int handle);
void DiscardWritesOnClose(int handle);

} // namespace dosfs::detail
