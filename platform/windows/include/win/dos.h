// The C run-time's DOS calls, on the file namespace of win/filesystem.h:
// drives and directories, find-first/next, path splitting, free disk space,
// and the Windows and system directories.
#pragma once

#include "win/exports.h"
#include "win/types.h"

#include <cstddef>

inline constexpr unsigned _A_NORMAL = 0x00;
inline constexpr unsigned _A_RDONLY = 0x01;
inline constexpr unsigned _A_HIDDEN = 0x02;
inline constexpr unsigned _A_SYSTEM = 0x04;
inline constexpr unsigned _A_VOLID = 0x08;
inline constexpr unsigned _A_SUBDIR = 0x10;
inline constexpr unsigned _A_ARCH = 0x20;

// Sizes of the parts of a path; a name of the namespace holds at most 12
// characters.
inline constexpr int _MAX_PATH = 260;
inline constexpr int _MAX_DRIVE = 3;
inline constexpr int _MAX_DIR = 256;
inline constexpr int _MAX_FNAME = 13;
inline constexpr int _MAX_EXT = 13;

struct find_t {
    char reserved[21]; // the search in progress
    char attrib;
    WORD wr_time; // packed: hour << 11 | minute << 5 | second / 2
    WORD wr_date; // packed: (year - 1980) << 9 | month << 5 | day
    LONG size;
    char name[13];
};

struct diskfree_t {
    unsigned total_clusters;
    unsigned avail_clusters;
    unsigned sectors_per_cluster;
    unsigned bytes_per_sector;
};

// Find-first returns entries in name order; normal files always, hidden,
// system and directory entries only when asked for. 0, else 2 (no file
// found), 3 (no such directory) or 18 (no more files).
PLATFORM_API unsigned _dos_findfirst(const char* pattern, unsigned attributes, find_t* found);
PLATFORM_API unsigned _dos_findnext(find_t* found);
// Drive 0 is the current one, 1 = A. Clusters of 32 KiB, at most 65535 of
// them, so the product of the fields fits a LONG. 0, or 15 for a bad drive.
PLATFORM_API unsigned _dos_getdiskfree(unsigned drive, diskfree_t* space);

PLATFORM_API int _getdrive();                       // 1 = A
PLATFORM_API int _chdrive(int drive);               // 0, or -1 for a drive that is not there
PLATFORM_API int _chdir(const char* path);          // 0 or -1 with errno; keeps the current drive
PLATFORM_API char* _getcwd(char* buffer, int size); // "C:\VELORA"; null buffer: malloc'd
PLATFORM_API char* _getdcwd(int drive, char* buffer, int size);
PLATFORM_API int _mkdir(const char* path);
PLATFORM_API int _rmdir(const char* path);
PLATFORM_API int _unlink(const char* path);
PLATFORM_API int _access(const char* path, int mode); // 0 exists, 2 write, 4 read, 6 both
PLATFORM_API char* _fullpath(char* buffer, const char* path, std::size_t size);
// Each part is cut to its _MAX_ size; null parts are skipped.
PLATFORM_API void _splitpath(const char* path, char* drive, char* directory, char* name, char* extension);
PLATFORM_API void _makepath(char* path, const char* drive, const char* directory, const char* name,
                            const char* extension);

// "C:\WINDOWS" and "C:\WINDOWS\SYSTEM": the length copied, or the size
// needed when the buffer is too small.
PLATFORM_API UINT GetWindowsDirectory(LPSTR buffer, UINT size);
PLATFORM_API UINT GetSystemDirectory(LPSTR buffer, UINT size);

inline constexpr UINT DRIVE_REMOVABLE = 2;
inline constexpr UINT DRIVE_FIXED = 3;
inline constexpr UINT DRIVE_REMOTE = 4;
// 0 = A; 0 for a drive that is not there.
PLATFORM_API UINT GetDriveType(int drive);
