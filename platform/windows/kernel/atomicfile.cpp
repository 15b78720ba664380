#include "win/atomicfile.h"

#include "namespace.h"
#include "win/exports.h"

#include <atomic>
#include <cerrno>
#include <cstring>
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
    return ReadEachPart(from, [to](const char* part, std::size_t size) {
        if (int error = WriteAll(to, part, size)) {
            errno = error;
            return false;
        }
        return true;
    });
}

std::atomic<int (*)(const std::string&)> commitHook{nullptr};

// The last step of every commit: the temporary takes the target's place.
int RenameIntoPlace(const std::string& temporary, const std::string& target)
{
    if (auto hook = commitHook.load())
        if (int error = hook(target))
            return error;
    int error = ::rename(temporary.c_str(), target.c_str()) == 0 ? 0 : errno;
    dosfs::detail::ListingChanged(target);
    return error;
}

void Report(const std::string& hostPath, const std::string& what, int error)
{
    win::DebugLine(win::FailureChannel, "KERNEL", "AtomicFileSet::Commit",
                   hostPath + ": " + what + ": " + std::strerror(error));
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

int AtomicFile::Remember(int error)
{
    if (m_failure == 0)
        m_failure = error;
    return error;
}

int AtomicFile::Write(const void* data, std::size_t size)
{
    if (m_failure != 0)
        return m_failure;
    return Remember(WriteAll(m_fd, data, size));
}

int AtomicFile::Truncate(off_t length)
{
    if (m_failure != 0)
        return m_failure;
    return Remember(::ftruncate(m_fd, length) == 0 ? 0 : errno);
}

int AtomicFile::Finish()
{
    if (m_fd >= 0) {
        int error = ::fsync(m_fd) == 0 ? 0 : errno;
        if (::close(m_fd) != 0 && error == 0)
            error = errno;
        m_fd = -1;
        Remember(error);
    }
    return m_temporary.empty() ? Remember(EBADF) : m_failure;
}

int AtomicFile::Commit()
{
    int error = Finish();
    if (error == 0)
        error = RenameIntoPlace(m_temporary, m_target);
    if (error != 0) {
        Discard();
        return Remember(error);
    }
    m_temporary.clear();
    SyncDirectory(DirectoryOf(m_target)); // the rename itself survives a crash
    return 0;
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

// ---- AtomicFileSet ----------------------------------------------------------

AtomicFileSet::~AtomicFileSet() = default; // the writers discard what was not committed

AtomicFile* AtomicFileSet::Add(const std::string& hostPath, int& error)
{
    std::unique_ptr<AtomicFile> file = AtomicFile::Open(hostPath, AtomicFile::Mode::Create, error);
    if (!file)
        return nullptr;
    m_files.push_back(std::move(file));
    return m_files.back().get();
}

void AtomicFileSet::Remove(const std::string& hostPath)
{
    m_removals.push_back(hostPath);
}

// Renames an existing target to a backup name of its own beside it.
int AtomicFileSet::MoveAside(const std::string& target)
{
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) {
        if (errno != ENOENT)
            return errno;
        m_backups.push_back({target, {}});
        return 0;
    }
    std::string backup;
    int fd = CreateTemporary(target, backup); // reserves the name
    if (fd < 0)
        return errno;
    ::close(fd);
    int moved = ::rename(target.c_str(), backup.c_str());
    int error = errno;
    dosfs::detail::ListingChanged(target);
    if (moved != 0) {
        ::unlink(backup.c_str());
        return error;
    }
    m_backups.push_back({target, backup});
    return 0;
}

// Puts every target moved aside back; the first `placed` new files are in
// place and go.
void AtomicFileSet::RollBack(std::size_t placed)
{
    for (std::size_t i = m_backups.size(); i-- > 0;) {
        const Backup& b = m_backups[i];
        if (!b.backup.empty()) {
            int error = ::rename(b.backup.c_str(), b.target.c_str()) == 0 ? 0 : errno;
            if (error != 0)
                Report(b.target, "its old copy " + b.backup + " could not be put back", error);
        } else if (i < placed) {
            int error = ::unlink(b.target.c_str()) == 0 ? 0 : errno;
            if (error != 0)
                Report(b.target, "the new copy could not be taken away", error);
        }
        dosfs::detail::ListingChanged(b.target);
    }
    m_backups.clear();
}

int AtomicFileSet::Commit()
{
    auto fail = [&](const std::string& path, int error) {
        m_failedPath = path;
        return error;
    };
    for (const auto& file : m_files)
        if (int error = file->Finish())
            return fail(file->m_target, error); // the writers remove the temporaries
    // The old files go aside, the files to be removed with them...
    for (const auto& file : m_files)
        if (int error = MoveAside(file->m_target)) {
            RollBack(0);
            return fail(file->m_target, error);
        }
    for (const std::string& removal : m_removals)
        if (int error = MoveAside(removal)) {
            RollBack(0);
            return fail(removal, error);
        }
    // ...the new ones take their places...
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        AtomicFile& file = *m_files[i];
        if (int error = RenameIntoPlace(file.m_temporary, file.m_target)) {
            RollBack(i);
            return fail(file.m_target, file.Remember(error));
        }
        file.m_temporary.clear();
    }
    // ...and only when all of them are there is the old set let go.
    for (const Backup& b : m_backups) {
        int error = b.backup.empty() || ::unlink(b.backup.c_str()) == 0 ? 0 : errno;
        if (error != 0)
            Report(b.target, "its old copy " + b.backup + " could not be removed", error);
        SyncDirectory(DirectoryOf(b.target));
    }
    m_backups.clear();
    return 0;
}

namespace internal {

void SetCommitHook(int (*hook)(const std::string& target))
{
    commitHook = hook;
}

} // namespace internal

} // namespace hostfs
