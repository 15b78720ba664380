#include "win/atomicfile.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace hostfs {

namespace {

std::string DirectoryOf(const std::string& path)
{
    auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int CreateTemporary(const std::string& target, std::string& temporary)
{
    thread_local std::mt19937 random{std::random_device{}()}; // one per thread: writers may run on any
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = DirectoryOf(target) + "/" + TemporaryPrefix + std::to_string(random() % 1000000) + "." +
                    BaseNameOf(target);
        int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool CopyContent(int from, int to)
{
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (int error = WriteAll(to, buffer, static_cast<std::size_t>(n))) {
            errno = error;
            return false;
        }
    }
}

void SyncDirectory(const std::string& directory)
{
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

int WriteAll(int fd, const void* data, std::size_t size)
{
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, at, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

int AtomicFile::WriteWhole(const std::string& hostPath, const void* data, std::size_t size)
{
    int error = 0;
    std::unique_ptr<AtomicFile> file = Open(hostPath, Mode::Create, error);
    if (!file)
        return error;
    if (int failed = file->Write(data, size))
        return failed; // the temporary goes with the writer; the old file stays
    return file->Commit();
}

std::unique_ptr<AtomicFile> AtomicFile::Open(const std::string& hostPath, Mode mode, int& error)
{
    error = 0;
    struct stat existing {};
    bool exists = ::stat(hostPath.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        error = EISDIR;
        return nullptr;
    }
    std::string temporary;
    int fd = CreateTemporary(hostPath, temporary);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    std::unique_ptr<AtomicFile> file(new AtomicFile(hostPath, temporary, fd));
    if (exists) {
        ::fchmod(fd, existing.st_mode & 07777);
        if (mode == Mode::Update) {
            int source = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
            if (source < 0 || !CopyContent(source, fd)) {
                error = errno ? errno : EIO;
                if (source >= 0)
                    ::close(source);
                return nullptr; // the destructor removes the temporary
            }
            ::close(source);
            ::lseek(fd, 0, SEEK_SET);
        }
    }
    return file;
}

AtomicFile::AtomicFile(std::string target, std::string temporary, int fd)
    : m_target(std::move(target)), m_temporary(std::move(temporary)), m_fd(fd)
{
}

AtomicFile::~AtomicFile()
{
    Discard();
}

int AtomicFile::Commit()
{
    if (m_fd < 0)
        return EBADF;
    int error = 0;
    if (::fsync(m_fd) != 0)
        error = errno;
    if (::close(m_fd) != 0 && error == 0)
        error = errno;
    m_fd = -1;
    if (error == 0 && ::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(m_temporary.c_str());
    else
        SyncDirectory(DirectoryOf(m_target)); // the rename itself survives a crash
    m_temporary.clear();
    return error;
}

void AtomicFile::Discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

} // namespace hostfs
