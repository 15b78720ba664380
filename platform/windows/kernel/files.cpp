// File operations of the namespace and the run-time's DOS calls on them.
#include "namespace.h"
#include "win/codepage.h"
#include "win/dos.h"
#include "win/filesystem.h"
#include "win/text.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace dosfs {

namespace detail {

BYTE AttributesOf(const std::string& hostName, const struct stat& st)
{
    BYTE attributes = S_ISDIR(st.st_mode) ? _A_SUBDIR : _A_ARCH;
    if (!(st.st_mode & S_IWUSR))
        attributes |= _A_RDONLY;
    if (hostName.size() > 1 && hostName[0] == '.' && hostName != "..")
        attributes |= _A_HIDDEN;
    return attributes;
}

} // namespace detail

namespace {

void Fill(FileStatus& status, const std::string& hostPath, const struct stat& st)
{
    status.hostPath = hostPath;
    status.attributes = detail::AttributesOf(hostPath.substr(hostPath.rfind('/') + 1), st);
    status.size = static_cast<std::uint64_t>(st.st_size);
    status.modified = st.st_mtime;
    status.date = PackDate(st.st_mtime);
    status.time = PackTime(st.st_mtime);
}

// Resolves a path whose every component must exist.
int ResolveExisting(std::string_view path, std::string& hostPath)
{
    detail::DosPath dos;
    bool exists = false;
    if (!detail::Locate(path, dos, hostPath, exists))
        return ENOENT;
    return exists ? 0 : ENOENT;
}

int Result(int rc)
{
    return rc == 0 ? 0 : errno;
}

// The result of a call that changed (or may have changed) the entry
// `hostPath`, after the listings that show it are forgotten.
int Changed(const std::string& hostPath, int rc)
{
    int error = Result(rc);
    detail::ListingChanged(hostPath);
    return error;
}

} // namespace

int Stat(std::string_view path, FileStatus& status)
{
    std::string host;
    struct stat st {};
    if (!ExistingHostPath(path, host, st))
        return ENOENT;
    Fill(status, host, st);
    return 0;
}

int MakeDirectory(std::string_view path)
{
    std::string host = HostPath(path);
    return host.empty() ? ENOENT : Changed(host, ::mkdir(host.c_str(), 0777));
}

int RemoveDirectory(std::string_view path)
{
    std::string host;
    if (int error = ResolveExisting(path, host))
        return error;
    return Changed(host, ::rmdir(host.c_str()));
}

int Remove(std::string_view path)
{
    std::string host;
    if (int error = ResolveExisting(path, host))
        return error;
    struct stat st {};
    if (::lstat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return EACCES; // a directory is not a file
    return Changed(host, ::unlink(host.c_str()));
}

int Rename(std::string_view from, std::string_view to)
{
    std::string source, target = HostPath(to);
    if (int error = ResolveExisting(from, source))
        return error;
    if (target.empty())
        return ENOENT;
    struct stat st {};
    if (source == target) {
        // The same file: only the case of its name changes, to the name as given.
        detail::DosPath dos;
        if (!detail::Parse(to, dos) || dos.components.empty())
            return EACCES;
        target =
            detail::JoinHost(source.substr(0, source.rfind('/') + 1), cp1252::ToUtf8(dos.components.back()));
    } else if (::stat(target.c_str(), &st) == 0) {
        return EACCES; // DOS never renames over an existing file
    }
    int error = Changed(source, ::rename(source.c_str(), target.c_str()));
    detail::ListingChanged(target);
    return error;
}

int Open(std::string_view path, int flags)
{
    std::string host = HostPath(path);
    if (host.empty()) {
        errno = ENOENT;
        return -1;
    }
    int fd = ::open(host.c_str(), flags | O_CLOEXEC, 0666);
    if (flags & O_CREAT) {
        int error = errno;
        detail::ListingChanged(host);
        errno = error;
    }
    return fd;
}

std::optional<std::uint64_t> FreeSpace(int drive)
{
    std::string root = detail::RootOf(drive == 0 ? CurrentDrive() : drive);
    struct statvfs vfs {};
    if (root.empty() || ::statvfs(root.c_str(), &vfs) != 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
}

} // namespace dosfs

// The run-time calls.

namespace {

constexpr unsigned FileNotFound = 2;
constexpr unsigned PathNotFound = 3;
constexpr unsigned InvalidDrive = 15;
constexpr unsigned NoMoreFiles = 18;

struct FoundEntry {
    std::string name;
    BYTE attributes;
    WORD date;
    WORD time;
    LONG size;
};

struct Search {
    std::uint32_t id;
    std::vector<FoundEntry> entries;
    std::size_t next = 0;
};

// Searches in progress, found again by the id kept in find_t. A program that
// abandons a search leaves it here; the oldest are dropped past a limit.
class Searches {
public:
    std::uint32_t Start(std::vector<FoundEntry> entries)
    {
        std::lock_guard lock(m_mutex);
        if (m_searches.size() >= Limit)
            m_searches.pop_front();
        m_searches.push_back({++m_lastId, std::move(entries), 0});
        return m_lastId;
    }

    // The next entry of a search; false (and the search ends) when none is left.
    bool Next(std::uint32_t id, FoundEntry& entry)
    {
        std::lock_guard lock(m_mutex);
        auto it =
            std::find_if(m_searches.begin(), m_searches.end(), [&](const Search& s) { return s.id == id; });
        if (it == m_searches.end())
            return false;
        if (it->next == it->entries.size()) {
            m_searches.erase(it);
            return false;
        }
        entry = it->entries[it->next++];
        return true;
    }

private:
    static constexpr std::size_t Limit = 64;
    std::mutex m_mutex;
    std::deque<Search> m_searches;
    std::uint32_t m_lastId = 0;
};

Searches& ActiveSearches()
{
    static Searches* searches = new Searches;
    return *searches;
}

void Store(find_t* found, const FoundEntry& entry)
{
    found->attrib = static_cast<char>(entry.attributes);
    found->wr_date = entry.date;
    found->wr_time = entry.time;
    found->size = entry.size;
    lstrcpyn(found->name, entry.name.c_str(), sizeof found->name);
}

bool Wanted(BYTE attributes, unsigned requested)
{
    unsigned special = attributes & (_A_HIDDEN | _A_SYSTEM | _A_VOLID | _A_SUBDIR);
    return (special & ~requested) == 0;
}

FoundEntry Describe(const std::string& hostDirectory, const std::string& hostName, const std::string& dosName,
                    bool& ok)
{
    struct stat st {};
    ok = ::stat(dosfs::detail::JoinHost(hostDirectory, hostName).c_str(), &st) == 0;
    FoundEntry entry{dosName, 0, 0, 0, 0};
    if (ok) {
        entry.attributes = dosfs::detail::AttributesOf(hostName, st);
        entry.date = dosfs::PackDate(st.st_mtime);
        entry.time = dosfs::PackTime(st.st_mtime);
        entry.size = S_ISDIR(st.st_mode) ? 0 : static_cast<LONG>(std::min<off_t>(st.st_size, 0x7FFFFFFF));
    }
    return entry;
}

char* CopyOut(const std::string& text, char* buffer, int size)
{
    if (!buffer) {
        std::size_t length = std::max<std::size_t>(text.size() + 1, size > 0 ? size : 0);
        buffer = static_cast<char*>(std::malloc(length));
        if (!buffer)
            return nullptr;
    } else if (size <= 0 || text.size() + 1 > static_cast<std::size_t>(size)) {
        errno = ERANGE;
        return nullptr;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return buffer;
}

int ErrnoResult(int error)
{
    if (error == 0)
        return 0;
    errno = error;
    return -1;
}

void CopyPart(char* to, std::string_view part, std::size_t size)
{
    if (!to)
        return;
    std::size_t length = std::min(part.size(), size - 1);
    if (length > 0)
        std::memcpy(to, part.data(), length);
    to[length] = 0;
}

} // namespace

unsigned _dos_findfirst(const char* pattern, unsigned attributes, find_t* found)
{
    if (!pattern || !found)
        return FileNotFound;
    std::string path = pattern;
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    auto separator = path.rfind('\\');
    std::string directory = separator == std::string::npos
                                ? path.substr(0, path.size() >= 2 && path[1] == ':' ? 2 : 0)
                                : path.substr(0, separator + 1);
    std::string namePattern = path.substr(directory.size());
    if (directory.empty())
        directory = ".";
    dosfs::detail::DosPath dos;
    std::string hostDirectory;
    bool exists = false;
    if (!dosfs::detail::Locate(directory, dos, hostDirectory, exists) || !exists) {
        errno = ENOENT;
        return PathNotFound;
    }
    std::vector<FoundEntry> entries;
    bool ok = false;
    if (!dos.components.empty() && (attributes & _A_SUBDIR)) {
        for (const char* dots : {".", ".."}) {
            FoundEntry entry = Describe(hostDirectory, dots, dots, ok);
            if (ok && dosfs::detail::MatchesPattern(namePattern, dots))
                entries.push_back(entry);
        }
    }
    std::size_t dots = entries.size();
    for (const std::string& hostName : dosfs::detail::ListDirectory(hostDirectory)) {
        std::string name = dosfs::DosName(hostName);
        if (!dosfs::detail::MatchesPattern(namePattern, name))
            continue;
        FoundEntry entry = Describe(hostDirectory, hostName, name, ok);
        if (ok && Wanted(entry.attributes, attributes))
            entries.push_back(entry);
    }
    // In the order of the names DOS shows.
    std::stable_sort(entries.begin() + static_cast<long>(dots), entries.end(),
                     [](const FoundEntry& a, const FoundEntry& b) { return a.name < b.name; });
    if (entries.empty()) {
        errno = ENOENT;
        return FileNotFound;
    }
    std::uint32_t id = ActiveSearches().Start(std::move(entries));
    std::memset(found->reserved, 0, sizeof found->reserved);
    std::memcpy(found->reserved, &id, sizeof id);
    return _dos_findnext(found);
}

unsigned _dos_findnext(find_t* found)
{
    if (!found)
        return NoMoreFiles;
    std::uint32_t id = 0;
    std::memcpy(&id, found->reserved, sizeof id);
    FoundEntry entry;
    if (!ActiveSearches().Next(id, entry)) {
        errno = ENOENT;
        return NoMoreFiles;
    }
    Store(found, entry);
    return 0;
}

unsigned _dos_getdiskfree(unsigned drive, diskfree_t* space)
{
    auto free = dosfs::FreeSpace(static_cast<int>(drive));
    struct statvfs vfs {};
    std::string root = dosfs::detail::RootOf(drive == 0 ? dosfs::CurrentDrive() : static_cast<int>(drive));
    if (!free || !space || ::statvfs(root.c_str(), &vfs) != 0) {
        errno = EINVAL;
        return InvalidDrive;
    }
    constexpr unsigned ClusterBytes = 32768;
    std::uint64_t total = static_cast<std::uint64_t>(vfs.f_blocks) * vfs.f_frsize;
    space->bytes_per_sector = 512;
    space->sectors_per_cluster = ClusterBytes / 512;
    space->avail_clusters = static_cast<unsigned>(std::min<std::uint64_t>(*free / ClusterBytes, 0xFFFF));
    space->total_clusters = static_cast<unsigned>(std::min<std::uint64_t>(total / ClusterBytes, 0xFFFF));
    return 0;
}

int _getdrive()
{
    return dosfs::CurrentDrive();
}

int _chdrive(int drive)
{
    return dosfs::SetCurrentDrive(drive) ? 0 : -1;
}

int _chdir(const char* path)
{
    return ErrnoResult(path ? dosfs::ChangeDirectory(path) : ENOENT);
}

char* _getcwd(char* buffer, int size)
{
    return _getdcwd(0, buffer, size);
}

char* _getdcwd(int drive, char* buffer, int size)
{
    if (drive == 0)
        drive = dosfs::CurrentDrive();
    std::string directory = dosfs::CurrentDirectory(drive);
    if (directory.empty()) {
        errno = EACCES;
        return nullptr;
    }
    return CopyOut(std::string(1, static_cast<char>('A' + drive - 1)) + ":" + directory, buffer, size);
}

int _mkdir(const char* path)
{
    return ErrnoResult(path ? dosfs::MakeDirectory(path) : ENOENT);
}

int _rmdir(const char* path)
{
    return ErrnoResult(path ? dosfs::RemoveDirectory(path) : ENOENT);
}

int _unlink(const char* path)
{
    return ErrnoResult(path ? dosfs::Remove(path) : ENOENT);
}

int _access(const char* path, int mode)
{
    dosfs::FileStatus status;
    if (int error = path ? dosfs::Stat(path, status) : ENOENT)
        return ErrnoResult(error);
    if ((mode & 2) && (status.attributes & _A_RDONLY))
        return ErrnoResult(EACCES);
    return 0;
}

char* _fullpath(char* buffer, const char* path, std::size_t size)
{
    std::string full = dosfs::FullPath(path && *path ? path : ".");
    if (full.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    return CopyOut(full, buffer, static_cast<int>(std::min<std::size_t>(size, 0x7FFFFFFF)));
}

void _splitpath(const char* path, char* drive, char* directory, char* name, char* extension)
{
    std::string_view rest = path ? path : "";
    std::string_view drivePart;
    if (rest.size() >= 2 && rest[1] == ':') {
        drivePart = rest.substr(0, 2);
        rest.remove_prefix(2);
    }
    auto separator = rest.find_last_of("\\/");
    std::string_view directoryPart = separator == std::string_view::npos ? "" : rest.substr(0, separator + 1);
    rest.remove_prefix(directoryPart.size());
    auto dot = rest.rfind('.');
    std::string_view namePart = rest.substr(0, dot);
    std::string_view extensionPart = dot == std::string_view::npos ? "" : rest.substr(dot);
    CopyPart(drive, drivePart, _MAX_DRIVE);
    CopyPart(directory, directoryPart, _MAX_DIR);
    CopyPart(name, namePart, _MAX_FNAME);
    CopyPart(extension, extensionPart, _MAX_EXT);
}

void _makepath(char* path, const char* drive, const char* directory, const char* name, const char* extension)
{
    if (!path)
        return;
    std::string text;
    if (drive && *drive) {
        text += drive[0];
        text += ':';
    }
    if (directory && *directory) {
        text += directory;
        if (text.back() != '\\' && text.back() != '/')
            text += '\\';
    }
    if (name)
        text += name;
    if (extension && *extension) {
        if (extension[0] != '.')
            text += '.';
        text += extension;
    }
    CopyPart(path, text, _MAX_PATH);
}

namespace {

UINT CopyDirectory(const char* directory, LPSTR buffer, UINT size)
{
    UINT length = static_cast<UINT>(std::strlen(directory));
    if (!buffer || size <= length)
        return length + 1;
    std::memcpy(buffer, directory, length + 1);
    return length;
}

} // namespace

UINT GetWindowsDirectory(LPSTR buffer, UINT size)
{
    return CopyDirectory("C:\\WINDOWS", buffer, size);
}

UINT GetSystemDirectory(LPSTR buffer, UINT size)
{
    return CopyDirectory("C:\\WINDOWS\\SYSTEM", buffer, size);
}

UINT GetDriveType(int drive)
{
    return dosfs::detail::RootOf(drive + 1).empty() ? 0 : DRIVE_FIXED;
}
