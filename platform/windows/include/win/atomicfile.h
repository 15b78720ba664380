// Writing a file so that a crash, an exception or a failed write never
// destroys the old copy: the new content goes to a temporary file beside the
// target, which is renamed over the target only when the writer commits.
#pragma once

#include "win/exports.h"

#include <memory>
#include <string>

namespace hostfs {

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

    int Descriptor() const { return m_fd; }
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
