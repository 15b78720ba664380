// The kernel's own file calls: OpenFile with its OFSTRUCT, the _l calls on
// DOS file handles, and temporary file names, all on the file namespace of
// win/filesystem.h.
//
// A handle opened for writing writes to a temporary beside the file, which
// replaces the file when the handle is closed (win/atomicfile.h): a program
// that dies before _lclose leaves the old file as it was, and other handles
// read the old content until then. Sharing modes are kept between the
// handles of this process: an open that one of them denies, or that denies
// what one of them does, fails with a sharing violation.
#pragma once

#include "win/exports.h"
#include "win/types.h"

using HFILE = int;
inline constexpr HFILE HFILE_ERROR = -1;

// Access and sharing, for OpenFile and _lopen.
inline constexpr UINT OF_READ = 0x0000;
inline constexpr UINT OF_WRITE = 0x0001;
inline constexpr UINT OF_READWRITE = 0x0002;
inline constexpr UINT OF_SHARE_COMPAT = 0x0000; // shares as OF_SHARE_DENY_NONE does
inline constexpr UINT OF_SHARE_EXCLUSIVE = 0x0010;
inline constexpr UINT OF_SHARE_DENY_WRITE = 0x0020;
inline constexpr UINT OF_SHARE_DENY_READ = 0x0030;
inline constexpr UINT OF_SHARE_DENY_NONE = 0x0040;
// What OpenFile does.
inline constexpr UINT OF_PARSE = 0x0100;  // fills the OFSTRUCT only; returns 0
inline constexpr UINT OF_DELETE = 0x0200; // deletes the file; returns 1
inline constexpr UINT OF_VERIFY = 0x0400; // fails unless the file's date and time are the OFSTRUCT's
inline constexpr UINT OF_CANCEL = 0x0800; // with OF_PROMPT; no dialog is shown, so ignored
inline constexpr UINT OF_CREATE = 0x1000; // creates the file, or truncates it
inline constexpr UINT OF_PROMPT = 0x2000; // no dialog is shown: a missing file fails
inline constexpr UINT OF_EXIST = 0x4000;  // opens and closes: the closed handle's value
inline constexpr UINT OF_REOPEN = 0x8000; // the path is the OFSTRUCT's

inline constexpr int READ = 0;
inline constexpr int WRITE = 1;
inline constexpr int READ_WRITE = 2;

inline constexpr int OFS_MAXPATHNAME = 128;

struct OFSTRUCT {
    BYTE cBytes;      // sizeof(OFSTRUCT)
    BYTE fFixedDisk;  // nonzero: every mapped drive is a fixed disk
    WORD nErrCode;    // the DOS error of a failed call: 2 file not found, 3 path not found,
                      // 4 too many open files, 5 access denied, 15 bad drive, 32 sharing violation
    BYTE reserved[4]; // the file's packed DOS date and time (for OF_VERIFY)
    char szPathName[OFS_MAXPATHNAME]; // the full DOS path, in upper case
};
static_assert(sizeof(OFSTRUCT) == 136);

// A file name without a drive or directory is looked for in the current
// directory, the Windows directory, the system directory and the
// installation's directory, in that order (not for OF_CREATE or OF_PARSE).
// HFILE_ERROR on failure, with nErrCode set.
PLATFORM_API HFILE OpenFile(LPCSTR fileName, OFSTRUCT* openInfo, UINT style);
// Opens an existing file: READ, WRITE or READ_WRITE with an OF_SHARE_ value.
PLATFORM_API HFILE _lopen(LPCSTR path, int readWrite);
// Creates a file, or truncates one, for reading and writing. Attribute 1
// makes it read-only once closed; 2 (hidden) and 3 (system) have no form on
// the host and are not kept.
PLATFORM_API HFILE _lcreat(LPCSTR path, int attribute);
// The bytes read (0 at the end) or written, else (UINT)HFILE_ERROR. Writing 0
// bytes cuts or extends the file at the current position, as DOS did.
PLATFORM_API UINT _lread(HFILE file, LPVOID buffer, UINT count);
PLATFORM_API UINT _lwrite(HFILE file, LPCSTR buffer, UINT count);
// Origin 0 the start, 1 the current position, 2 the end; the new position
// or HFILE_ERROR (never before the start).
PLATFORM_API LONG _llseek(HFILE file, LONG offset, int origin);
// 0, or HFILE_ERROR when the handle is not open or a written file could not
// replace the old one (which then stays as it was).
PLATFORM_API HFILE _lclose(HFILE file);

inline constexpr BYTE TF_FORCEDRIVE = 0x80;
// "D:\PATH\~PREuuuu.TMP": the directory the TEMP variable names, else the
// root of C:; with TF_FORCEDRIVE, the drive given (0x80 alone: the current
// one), in TEMP's directory when TEMP lies on it, else at its root. PRE is
// the first three characters of the prefix, uuuu the number in hex. A number
// of 0 finds one from the clock that names no file yet and creates the file
// empty, so the name stays taken; any other is used as given and nothing is
// created. The number used, or 0 when the name cannot be made (the buffer
// holds 144 bytes, as the caller provides).
PLATFORM_API UINT GetTempFileName(BYTE driveLetter, LPCSTR prefix, UINT unique, LPSTR tempFileName);
