// Expanding files compressed in the system's LZ format, and copying any other
// file unchanged.
//
// A compressed file starts with a 14-byte header: the signature "SZDD" and
// four fixed bytes, the algorithm 'A', the last character of the expanded
// file's name (which the compressed name replaces, usually by '_') and the
// expanded size. Its data is LZSS on a 4096-byte ring: a flag byte whose
// bits, low bit first, mark a literal byte (1) or a two-byte match (0) of 3
// to 18 bytes at a 12-bit ring position.
//
// A handle of a compressed file is an LZ handle (1024 and above) that reads
// the expanded bytes; a handle of any other file is its DOS handle, which the
// LZ calls pass to the _l calls. The calls answer a value below zero, one of
// LZERROR_*, on failure; a file whose data ends before its stated size, or
// whose header is cut short, answers LZERROR_READ.
#pragma once

#include "win/exports.h"
#include "win/lfile.h"
#include "win/types.h"

inline constexpr int LZERROR_BADINHANDLE = -1;  // the source handle is not an open file
inline constexpr int LZERROR_BADOUTHANDLE = -2; // the destination handle cannot be written
inline constexpr int LZERROR_READ = -3;         // the source is not a valid compressed file
inline constexpr int LZERROR_WRITE = -4;        // the destination could not be written
inline constexpr int LZERROR_GLOBALLOC = -5;    // too many compressed files are open
inline constexpr int LZERROR_GLOBLOCK = -6;
inline constexpr int LZERROR_BADVALUE = -7; // a parameter is out of range
inline constexpr int LZERROR_UNKNOWNALG = -8;

// OpenFile, then, for a file opened only to read, LZInit. A file opened in
// any other way answers its DOS handle. LZERROR_BADINHANDLE when the file
// cannot be opened (the OFSTRUCT says why).
PLATFORM_API HFILE LZOpenFile(LPCSTR fileName, OFSTRUCT* openInfo, UINT style);
// Reads the header of an open file: an LZ handle that takes the DOS handle
// over when the file is compressed, else the DOS handle itself, back at the
// start of the file.
PLATFORM_API HFILE LZInit(HFILE source);
// Copies a source (LZ or DOS handle) from its position to a DOS handle opened
// for writing: the bytes written, or an LZERROR_ code. A copy that fails
// leaves the destination's file as it was when its handle is closed.
PLATFORM_API LONG LZCopy(HFILE source, HFILE destination);
PLATFORM_API LONG CopyLZFile(HFILE source, HFILE destination);
// The bytes read (0 at the end), or an LZERROR_ code.
PLATFORM_API int LZRead(HFILE file, LPVOID buffer, int count);
// Origin 0 the start, 1 the position, 2 the end of the expanded file: the new
// position, or LZERROR_BADVALUE before the start or past the end.
PLATFORM_API LONG LZSeek(HFILE file, LONG offset, int origin);
// Closes an LZ handle with its file, or a DOS handle. It has no answer: a
// close that fails is said on the debug channel, and a caller that must know
// whether a written file took its place closes its DOS handle with _lclose.
PLATFORM_API void LZClose(HFILE file);
// The name a compressed file expands to: its name with a final '_' replaced
// by the character its header keeps (in the name's case); any other file's
// name unchanged. TRUE, or LZERROR_BADINHANDLE when the file cannot be read.
// The buffer holds OFS_MAXPATHNAME bytes.
PLATFORM_API int GetExpandedName(LPCSTR source, LPSTR buffer);
// Kept for callers that bracket their copies with them; nothing to set up.
PLATFORM_API int LZStart();
PLATFORM_API void LZDone();
