// Writing a file so that a crash, an exception or a failed write never
// destroys the old copy: the new content goes to a temporary file beside the
// target, which is renamed over the target only when the writer commits.
//
// Invariants of every writer here:
// - The target holds either its old bytes or the whole new content, never a
//   part: nothing but a successful commit replaces it, and a writer that
//   goes uncommitted removes its temporary.
// - A failure sticks. Once one write, truncation or flush of a writer has
//   failed, the writer is failed for good: its commit answers that first
//   error, removes the temporary and leaves the target as it was.
// - A set of files that belong together is replaced whole or not at all:
//   AtomicFileSet keeps the old files under backup names until every new one
//   is in place, and puts them back when one cannot be.
// - Every result that reports an outcome is [[nodiscard]].
#pragma once

#include "win/exports.h"

#include <cerrno>
#include <cstddef>
#include <memory>
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace hostfs {

// Writes all of the bytes to a descriptor, going on after interruptions and
// short writes. Returns 0 or the error; a write that makes no progress is
// ENOSPC.
[[nodiscard]] PLATFORM_API int WriteAll(int fd, const void* data, std::size_t size);

// Reads a descriptor to its end a buffer at a time, going on after
// interruptions, and hands each part to `take(const char*, std::size_t)`,
// which answers whether to go on. True when the end was reached; false on a
// read error (errno says which) or when `take` stopped.
template <class Take> bool ReadEachPart(int fd, Take&& take)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (!take(static_cast<const char*>(buffer), static_cast<std::size_t>(n)))
            return false;
    }
}

// Temporary files start with this prefix; directory listings hide them.
inline constexpr const char* TemporaryPrefix = ".~wr";

class PLATFORM_API AtomicFile {
public:
    enum class Mode {
        Create, // start empty (create or truncate)
        Update, // start from a copy of the existing file, if any
    };

    // Opens a writer for a host path; null with errno-style error on failure.
    static std::unique_ptr<AtomicFile> Open(const std::string& hostPath, Mode mode, int& error);

    ~AtomicFile(); // discards the temporary unless committed

    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Writes a whole file in one go: the bytes replace the target only when
    // all of them reached the disk. Returns 0 or the error.
    [[nodiscard]] static int WriteWhole(const std::string& hostPath, const void* data, std::size_t size);

    // The temporary's descriptor, for reading, seeking and its status. Its
    // content changes only through Write and Truncate, so that a failure is
    // remembered.
    int Descriptor() const { return m_fd; }
    // Writes the bytes at the descriptor's position; 0 or the error.
    [[nodiscard]] int Write(const void* data, std::size_t size);
    // Cuts or extends the temporary to a length; 0 or the error.
    [[nodiscard]] int Truncate(off_t length);
    // The first error the writer met, 0 while none.
    int Failure() const { return m_failure; }
    const std::string& TargetPath() const { return m_target; }

    // Flushes the temporary to disk and renames it over the target, keeping
    // the target's permissions. Returns 0 or the error; on error (and for a
    // writer that failed before) the target is untouched and the temporary
    // is removed.
    [[nodiscard]] int Commit();
    // Removes the temporary; the target stays as it was.
    void Discard();

private:
    friend class AtomicFileSet;

    AtomicFile(std::string target, std::string temporary, int fd);
    int Remember(int error);
    // Flushes and closes the temporary, ready to be renamed; 0 or the error.
    int Finish();

    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
    int m_failure = 0;
};

// Files that change together: each new file is written by its own writer,
// and the files to be removed are named; Commit then puts every new file in
// place and removes the others, or, when any step fails, leaves every one of
// them as it was. Destroyed uncommitted, it changes nothing.
class PLATFORM_API AtomicFileSet {
public:
    AtomicFileSet() = default;
    ~AtomicFileSet();
    AtomicFileSet(const AtomicFileSet&) = delete;
    AtomicFileSet& operator=(const AtomicFileSet&) = delete;

    // A writer for a new file of the set, starting empty; null with the
    // error when it cannot be made. The set owns it.
    AtomicFile* Add(const std::string& hostPath, int& error);
    // A file that is to be gone when the set commits (a missing one is).
    void Remove(const std::string& hostPath);

    // Replaces the set; 0 or the first error, with the host path it met in
    // FailedPath().
    [[nodiscard]] int Commit();
    const std::string& FailedPath() const { return m_failedPath; }

private:
    struct Backup {
        std::string target;
        std::string backup; // empty when the target did not exist
    };
    int MoveAside(const std::string& target);
    void RollBack(std::size_t placed);

    std::vector<std::unique_ptr<AtomicFile>> m_files;
    std::vector<std::string> m_removals;
    std::vector<Backup> m_backups;
    std::string m_failedPath;
};

namespace internal {

// Runs before each temporary is renamed over its target, with the target's
// host path; an answer other than 0 fails that rename with it. Lets a test
// fail one step of a commit. Null removes the hook.
INTERNAL_API void SetCommitHook(int (*hook)(const std::string& target));

} // namespace internal

} // namespace hostfs
