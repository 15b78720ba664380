// Temporary directories and host files for tests: a directory of the test's
// own, removed with everything in it when the object goes (and, when a test
// was killed before it could clean up, when the next test starts).
//
//     harness::TemporaryDirectory scratch;
//     std::string path = scratch.Write("CASE.TXT", "bytes");
//     ...
//     EXPECT_EQ(harness::ReadHostFile(path), "bytes");
#pragma once

#include <csignal>
#include <string>
#include <string_view>
#include <sys/resource.h>

namespace harness {

class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    // The host directory, without a trailing slash.
    const std::string& Path() const { return m_path; }
    // The host path of a file in it (which need not exist).
    std::string File(std::string_view name) const;
    // Writes a file in it; its host path.
    std::string Write(std::string_view name, std::string_view bytes) const;
    // The bytes of a file in it ("" when it cannot be read).
    std::string Read(std::string_view name) const;
    // How many entries it holds.
    size_t Count() const;

private:
    std::string m_path;
};

// A new directory of this process's own under `base` ("<pid>-XXXXXX"),
// made with `base` when missing; directories there of processes that have
// ended (killed or crashed before they could clean up) go first. Throws
// when the directory cannot be made.
std::string MakeProcessDirectory(const std::string& base);

// While it lives, this process's files may grow to `bytes` only: a write
// past that fails as on a full disk (EFBIG; the signal it would raise is
// ignored). The old limit and signal come back when it goes. Keep its scope
// to the writing under test and look at the results after it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_before{};
    void (*m_handler)(int) = SIG_DFL;
};

// The bytes of a host file ("" when it cannot be read).
std::string ReadHostFile(const std::string& path);
// Writes a host file whole; false when it cannot be written.
bool WriteHostFile(const std::string& path, std::string_view bytes);

} // namespace harness
