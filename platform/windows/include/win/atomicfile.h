// Writing a file so that a crash, an exception or a failed write never
// destroys the old copy: the new content goes to a temporary file beside the
// target, which is renamed over the target only when the writer commits.
#pragma once

#include "win/exports.h"

#include <cstddef>
#include <memory>
#include <string>

namespace hostfs {

// Writes all of the bytes to a descriptor, going on after interruptions and
// short writes. Returns 0 or the error; a write that makes no progress is
// ENOSPC.
PLATFORM_API int WriteAll(int fd, const void* data, std::size_t size);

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
    static int WriteWhole(const std::string& hostPath, const void* data, std::size_t size);

    int Descriptor() const { return m_fd; }
    // Appends the bytes to the temporary; 0 or the error.
    int Write(const void* data, std::size_t size) { return WriteAll(m_fd, data, size); }
    const std::string& TargetPath() const { return m_target; }

    // Flushes the temporary to disk and renames it over the target, keeping
    // the target's permissions. Returns 0 or the error; on error the target
    // is untouched and the temporary is removed.
    int Commit();
    // Removes the temporary; the target stays as it was.
    void Discard();

private:
    AtomicFile(std::string target, std::string temporary, int fd);

    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
};

} // namespace hostfs
