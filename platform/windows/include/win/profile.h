// Profile (INI) files.
//
// Sections and keys match without case; a line whose first character (after
// blanks) is ";" is a comment; values are trimmed of blanks. A missing file,
// section or key gives the default. Writing creates the file and the section
// and keeps every other line as it was. A file name without a drive or
// directory lies in the Windows directory. Every write reads, changes and
// replaces the file while holding a lock on NAME.INI.lck beside it (removed
// when the write is done), so that two programs writing one file lose
// nothing and a writer that dies blocks no one.
#pragma once

#include "win/exports.h"
#include "win/types.h"

#include <functional>
#include <string>

// The value into the buffer (at most size - 1 characters and a zero); the
// number of characters copied. A null key lists the section's keys, a null
// section the file's sections: each name ends with a zero and the list with
// one more (size - 2 when the list was cut).
PLATFORM_API int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                         int size, LPCSTR fileName);
// The value's leading digits (after an optional "-") as a number: 0 when it
// has none; the default when the key is missing or its value empty.
PLATFORM_API UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName);
// Sets a key; a null value removes the key, a null key the whole section.
[[nodiscard]] PLATFORM_API BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value,
                                                          LPCSTR fileName);

// The same on WIN.INI.
PLATFORM_API int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size);
PLATFORM_API UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue);
[[nodiscard]] PLATFORM_API BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);

namespace profile {

// While one lives, the program's profile writes are held in memory instead
// of each replacing its file: the reads see them, and Save (or the end of
// the last one) writes each file that changed once, in one replacement,
// with what another program wrote meanwhile to keys this one did not touch
// kept. A file no write changed is not written.
class PLATFORM_API HeldWrites {
public:
    HeldWrites();
    ~HeldWrites(); // saves what is still held
    HeldWrites(const HeldWrites&) = delete;
    HeldWrites& operator=(const HeldWrites&) = delete;
    // False when a file could not be saved: it stays as it was.
    [[nodiscard]] bool Save();
};

// Saves the writes held for one file now, as a program does before another
// reads it; true when nothing is held for it.
[[nodiscard]] PLATFORM_API bool SaveHeldWrites(LPCSTR fileName);

namespace detail {
class ProfileText;
}

// One profile file's text as a step of WriteStep reads and changes it.
class PLATFORM_API StepText {
public:
    explicit StepText(detail::ProfileText& text) : m_text(text) {}
    // The value as GetPrivateProfileString gives it whole; empty when missing.
    std::string String(LPCSTR section, LPCSTR key) const;
    // As GetPrivateProfileInt.
    int Int(LPCSTR section, LPCSTR key, int defaultValue) const;
    // As WritePrivateProfileString with a key and a value.
    void Write(LPCSTR section, LPCSTR key, LPCSTR value);

private:
    detail::ProfileText& m_text;
};

// Writes that follow from what the file holds when they are made: `step`
// reads the file's text and changes it. While writes are held (HeldWrites)
// the step is held among them, in its place, and runs again over the file as
// it is each time the file is read or saved, so that what it reads is what
// another program wrote last; otherwise it runs once under the file's lock
// and its changes replace the file in one piece. FALSE when the file is
// read-only or could not be written.
[[nodiscard]] PLATFORM_API BOOL WriteStep(LPCSTR fileName, std::function<void(StepText&)> step);

} // namespace profile

namespace profile::internal {

// Runs in a writer that holds the lock, after the new content is written to
// the temporary and before it replaces the file: lets a test stop a writer at
// its most delicate point. Null removes the hook.
INTERNAL_API void SetWriteHook(void (*hook)());

} // namespace profile::internal
