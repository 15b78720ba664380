#include "harness/scratch.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace harness {

namespace {

void RemoveDirectoriesOfEndedProcesses(const fs::path& base)
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(base, error)) {
        pid_t owner = static_cast<pid_t>(std::atol(entry.path().filename().c_str()));
        if (owner > 0 && ::kill(owner, 0) != 0 && errno == ESRCH)
            fs::remove_all(entry.path(), error);
    }
}

} // namespace

std::string MakeProcessDirectory(const std::string& base)
{
    std::error_code error;
    fs::create_directories(base, error);
    RemoveDirectoriesOfEndedProcesses(base);
    std::string pattern = (fs::path(base) / (std::to_string(::getpid()) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a directory under " + base);
    return pattern;
}

TemporaryDirectory::TemporaryDirectory() : m_path(MakeProcessDirectory(VELORA_TEST_SCRATCH_DIR)) {}

TemporaryDirectory::~TemporaryDirectory()
{
    std::error_code error;
    fs::remove_all(m_path, error);
}

std::string TemporaryDirectory::File(std::string_view name) const
{
    return m_path + "/" + std::string(name);
}

std::string TemporaryDirectory::Write(std::string_view name, std::string_view bytes) const
{
    std::string path = File(name);
    WriteHostFile(path, bytes);
    return path;
}

std::string TemporaryDirectory::Read(std::string_view name) const
{
    return ReadHostFile(File(name));
}

size_t TemporaryDirectory::Count() const
{
    return static_cast<size_t>(std::distance(fs::directory_iterator(m_path), fs::directory_iterator()));
}

std::string ReadHostFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool WriteHostFile(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    if (::getrlimit(RLIMIT_FSIZE, &m_before) != 0)
        throw std::runtime_error("the file size limit cannot be read");
    rlimit limit = m_before;
    limit.rlim_cur = std::min(bytes, m_before.rlim_max);
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        std::signal(SIGXFSZ, m_handler);
        throw std::runtime_error("the file size limit cannot be set");
    }
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_before);
    std::signal(SIGXFSZ, m_handler);
}

} // namespace harness
