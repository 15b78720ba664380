// The DOS file namespace: programs name files by DOS paths
// (C:\VELORA\PROJECTS\OFFICE.VLP), which map to host files here. Every open,
// create, find, stat, chdir, mkdir, rename and remove of the suite goes
// through this boundary.
//
// - Drives: C: is the installation (VELORA_DRIVE_C, else the drive_c that
//   holds this library), Z: the host's "/", more drives from [Drives] of
//   C:\WINDOWS\WIN.INI ("D=/host/dir", or "D=dir" below drive C's host
//   directory), from VELORA_DRIVES ("T=/dir;U=/dir",
//   for child processes) and from MapDrive (tests).
// - "\" and "/" both separate; a name without a drive takes the current
//   drive, one without a leading separator that drive's current directory.
//   A path that starts with "/" is a host path: it names Z:.
// - Each component is taken as it stands when the host has it, else matched
//   without case against the DOS names of the directory's entries. The
//   listings matched against are kept, and read again once the directory's
//   modification time changes or the program itself changes the directory.
// - Paths are Windows-1252; host names are UTF-8. A host name without a 1252
//   form, with a character DOS paths cannot hold, or longer than 12
//   characters shows as a short alias derived from a hash of the name, so it
//   is the same in every listing.
#pragma once

#include "win/dos.h"
#include "win/exports.h"
#include "win/types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct stat;

namespace dosfs {

// The host path of a file as a program names it. A name whose last
// components do not exist keeps them as given (a file about to be created);
// a path on a drive that is not mapped gives "", so the host call fails.
PLATFORM_API std::string HostPath(std::string_view path);
// The host path of an existing file or directory as a program names it, and
// its status (stat, links followed); false when it does not exist. A path
// whose every component is its host name as it stands costs one host call.
PLATFORM_API bool ExistingHostPath(std::string_view path, std::string& hostPath, struct stat& status);
// The full DOS path of a host file, with each component's DOS name; on the
// mapped drive with the longest matching root, Z: when no other holds it.
PLATFORM_API std::string DosPathOf(std::string_view hostPath);
// The name a host directory entry shows in the namespace.
PLATFORM_API std::string DosName(std::string_view hostName);
// Entries the namespace never shows: temporaries of atomic writes and the
// lock files of profile files.
PLATFORM_API bool IsHiddenHostName(std::string_view hostName);
// The absolute DOS form of a path ("C:\VELORA\X.INI") without touching the
// host; "" for a path on an unknown drive.
PLATFORM_API std::string FullPath(std::string_view path);

// Drives are numbered 1 = A as the system numbers them.
PLATFORM_API bool MapDrive(char letter, std::string_view hostDirectory); // empty: unmap
PLATFORM_API std::string DriveRoot(char letter);                         // "" when unmapped
PLATFORM_API int CurrentDrive();
PLATFORM_API bool SetCurrentDrive(int drive);
// The current directory of a drive (0 = the current drive) without the
// drive: "\" or "\VELORA\PROJECTS"; "" for an unmapped drive.
PLATFORM_API std::string CurrentDirectory(int drive);
// Makes a directory current on its drive (the current drive does not change).
// 0 or an errno value.
PLATFORM_API int ChangeDirectory(std::string_view path);
// Forgets all drives and current directories; the next call reads the
// environment and WIN.INI again.
PLATFORM_API void ResetNamespace();

struct FileStatus {
    BYTE attributes = 0; // the _A_ values of win/dos.h
    WORD date = 0;       // packed: (year - 1980) << 9 | month << 5 | day
    WORD time = 0;       // packed: hour << 11 | minute << 5 | second / 2
    std::uint64_t size = 0;
    std::int64_t modified = 0; // seconds since 1970
    std::string hostPath;
};

// 0 or an errno value for each.
PLATFORM_API int Stat(std::string_view path, FileStatus& status);
PLATFORM_API int MakeDirectory(std::string_view path);
PLATFORM_API int RemoveDirectory(std::string_view path);
[[nodiscard]] PLATFORM_API int Remove(std::string_view path);
[[nodiscard]] PLATFORM_API int Rename(std::string_view from, std::string_view to);
// Opens a file for reading (or in place for flags the caller chooses),
// close-on-exec; -1 with errno on failure. Writers that replace a file go
// through hostfs::AtomicFile instead.
PLATFORM_API int Open(std::string_view path, int flags);
PLATFORM_API std::optional<std::uint64_t> FreeSpace(int drive);

PLATFORM_API WORD PackDate(std::int64_t time);
PLATFORM_API WORD PackTime(std::int64_t time);

} // namespace dosfs
