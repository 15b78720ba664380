// OpenFile, the _l calls and GetTempFileName on the file namespace.
#include "win/lfile.h"

#include "namespace.h"
#include "win/atomicfile.h"
#include "win/codepage.h"
#include "win/dos.h"
#include "win/filesystem.h"
#include "win/text.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// DOS's error codes, as OFSTRUCT reports them.
enum DosError : WORD {
    NoError = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    InvalidDrive = 15,
    SharingViolation = 32,
};

// DOS hands out 0 to 4 to the standard devices, and a program's table holds
// at most 255 handles.
constexpr HFILE FirstHandle = 5;
constexpr HFILE LastHandle = 254;

constexpr UINT AccessMask = 0x0003;
constexpr UINT ShareMask = 0x0070;

// What an open asks for and what it lets others do.
struct Sharing {
    bool reads = false;
    bool writes = false;
    bool deniesRead = false;
    bool deniesWrite = false;

    static Sharing Of(UINT mode)
    {
        Sharing s;
        UINT access = mode & AccessMask;
        s.reads = access == OF_READ || access == OF_READWRITE;
        s.writes = access == OF_WRITE || access == OF_READWRITE;
        UINT share = mode & ShareMask;
        s.deniesRead = share == OF_SHARE_EXCLUSIVE || share == OF_SHARE_DENY_READ;
        s.deniesWrite = share == OF_SHARE_EXCLUSIVE || share == OF_SHARE_DENY_WRITE;
        return s;
    }

    bool ConflictsWith(const Sharing& other) const
    {
        return (reads && other.deniesRead) || (writes && other.deniesWrite) || (other.reads && deniesRead) ||
               (other.writes && deniesWrite);
    }
};

struct OpenedFile {
    std::string hostPath;
    Sharing sharing;
    int fd = -1;                                // the file's, or the writer's temporary
    std::unique_ptr<hostfs::AtomicFile> writer; // for a handle that writes
    bool discard = false;                       // the writer's content is dropped when closed
};

WORD ErrorOf(int error, const std::string& hostPath)
{
    switch (error) {
    case ENOENT: {
        struct stat st {};
        std::string directory = hostPath.substr(0, hostPath.rfind('/'));
        return directory.empty() || ::stat(directory.c_str(), &st) == 0 ? FileNotFound : PathNotFound;
    }
    case ENOTDIR:
        return PathNotFound;
    case EMFILE:
    case ENFILE:
        return TooManyOpenFiles;
    default:
        return AccessDenied;
    }
}

class FileTable {
public:
    std::mutex mutex;

    // Call with the mutex held. The handle, or HFILE_ERROR with `error` set.
    HFILE Open(const std::string& hostPath, UINT mode, bool create, bool readOnly, WORD& error)
    {
        error = NoError;
        Sharing sharing = Sharing::Of(create ? (mode & ~AccessMask) | OF_READWRITE : mode);
        for (const auto& [handle, file] : m_files) {
            if (file.hostPath == hostPath && sharing.ConflictsWith(file.sharing)) {
                error = SharingViolation;
                return HFILE_ERROR;
            }
        }
        HFILE handle = FreeHandle();
        if (handle == HFILE_ERROR) {
            error = TooManyOpenFiles;
            return HFILE_ERROR;
        }
        OpenedFile file{hostPath, sharing, -1, nullptr};
        struct stat st {};
        bool exists = ::stat(hostPath.c_str(), &st) == 0;
        if (exists && S_ISDIR(st.st_mode)) {
            error = AccessDenied;
            return HFILE_ERROR;
        }
        if (!sharing.writes) {
            file.fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
            if (file.fd < 0) {
                error = ErrorOf(errno, hostPath);
                return HFILE_ERROR;
            }
        } else {
            if (!create && !exists) {
                error = ErrorOf(ENOENT, hostPath);
                return HFILE_ERROR;
            }
            if (exists && !(st.st_mode & S_IWUSR)) {
                error = AccessDenied; // DOS never writes a read-only file
                return HFILE_ERROR;
            }
            int failure = 0;
            auto mode = create ? hostfs::AtomicFile::Mode::Create : hostfs::AtomicFile::Mode::Update;
            file.writer = hostfs::AtomicFile::Open(hostPath, mode, failure);
            if (!file.writer) {
                error = ErrorOf(failure, hostPath);
                return HFILE_ERROR;
            }
            file.fd = file.writer->Descriptor();
            struct stat made {};
            if (readOnly && ::fstat(file.fd, &made) == 0)
                ::fchmod(file.fd, made.st_mode & ~static_cast<mode_t>(0222));
        }
        m_files.emplace(handle, std::move(file));
        return handle;
    }

    OpenedFile* Find(HFILE handle)
    {
        auto it = m_files.find(handle);
        return it == m_files.end() ? nullptr : &it->second;
    }

    // Closes a handle: a writer's temporary replaces the file unless one of
    // its writes failed. False when the handle is not open or the file was
    // not replaced.
    bool Close(HFILE handle)
    {
        auto it = m_files.find(handle);
        if (it == m_files.end())
            return false;
        OpenedFile file = std::move(it->second);
        m_files.erase(it);
        if (file.writer && file.discard) {
            file.writer->Discard();
            return false;
        }
        if (file.writer)
            return file.writer->Commit() == 0;
        return ::close(file.fd) == 0;
    }

private:
    HFILE FreeHandle() const
    {
        for (HFILE handle = FirstHandle; handle <= LastHandle; ++handle) {
            if (!m_files.count(handle))
                return handle;
        }
        return HFILE_ERROR;
    }

    std::map<HFILE, OpenedFile> m_files;
};

FileTable& Files()
{
    static FileTable* files = new FileTable; // never destroyed: files may be closed from static destructors
    return *files;
}

bool IsBareName(std::string_view path)
{
    return path.find_first_of(":\\/") == std::string_view::npos;
}

// The full DOS path of a file as DOS shows it: the drive, the DOS names of
// the components that exist and the rest in upper case. "" for a path on an
// unknown drive.
std::string FullDosName(std::string_view path)
{
    dosfs::detail::DosPath dos;
    if (!dosfs::detail::Parse(path, dos))
        return {};
    dosfs::detail::Resolved resolved =
        dosfs::detail::ResolveUnder(dosfs::detail::RootOf(dos.drive), dos.components);
    for (std::size_t i = 0; i < dos.components.size(); ++i) {
        if (i < resolved.dosNames.size()) {
            dos.components[i] = resolved.dosNames[i];
        } else {
            for (char& c : dos.components[i])
                c = text1252::Upper(c);
        }
    }
    return dosfs::detail::Format(dos);
}

bool IsFile(const std::string& path)
{
    dosfs::FileStatus status;
    return dosfs::Stat(path, status) == 0 && !(status.attributes & _A_SUBDIR);
}

// Where a name without a directory is looked for, in order.
std::string Search(const std::string& name)
{
    for (const char* directory : {"", "C:\\WINDOWS\\", "C:\\WINDOWS\\SYSTEM\\", "C:\\VELORA\\"}) {
        std::string candidate = directory + name;
        if (IsFile(candidate))
            return candidate;
    }
    return name;
}

void PutWord(BYTE* to, WORD value)
{
    to[0] = static_cast<BYTE>(value & 0xFF);
    to[1] = static_cast<BYTE>(value >> 8);
}

WORD GetWord(const BYTE* from)
{
    return static_cast<WORD>(from[0] | from[1] << 8);
}

} // namespace

HFILE OpenFile(LPCSTR fileName, OFSTRUCT* info, UINT style)
{
    if (!info)
        return HFILE_ERROR;
    std::string path = (style & OF_REOPEN)
                           ? std::string(info->szPathName, strnlen(info->szPathName, OFS_MAXPATHNAME))
                           : std::string(fileName ? fileName : "");
    WORD verifyDate = GetWord(info->reserved), verifyTime = GetWord(info->reserved + 2);
    info->cBytes = sizeof(OFSTRUCT);
    info->fFixedDisk = 1;
    info->nErrCode = NoError;
    auto fail = [&](WORD error) {
        info->nErrCode = error;
        return HFILE_ERROR;
    };
    if (path.empty())
        return fail(FileNotFound);
    if (IsBareName(path) && !(style & (OF_CREATE | OF_PARSE)))
        path = Search(path);
    std::string full = FullDosName(path);
    if (full.empty())
        return fail(InvalidDrive);
    if (full.size() >= OFS_MAXPATHNAME)
        return fail(PathNotFound);
    std::memcpy(info->szPathName, full.c_str(), full.size() + 1);
    if (style & OF_PARSE)
        return 0;

    if (style & OF_DELETE) {
        int error = dosfs::Remove(path);
        return error == 0 ? 1 : fail(ErrorOf(error, dosfs::HostPath(path)));
    }
    std::string hostPath = dosfs::HostPath(path);
    bool create = style & OF_CREATE;
    // Testing for a file opens it to read, whatever access was asked for.
    UINT mode = (style & OF_EXIST) && !create ? (style & ShareMask) : (style & (AccessMask | ShareMask));
    std::lock_guard lock(Files().mutex);
    WORD error = NoError;
    HFILE file = Files().Open(hostPath, mode, create, false, error);
    if (file == HFILE_ERROR)
        return fail(error);
    struct stat st {};
    if (::fstat(Files().Find(file)->fd, &st) == 0) {
        WORD date = dosfs::PackDate(st.st_mtime), time = dosfs::PackTime(st.st_mtime);
        if ((style & OF_VERIFY) && (date != verifyDate || time != verifyTime)) {
            Files().Close(file);
            return HFILE_ERROR; // the file changed since the OFSTRUCT was filled
        }
        PutWord(info->reserved, date);
        PutWord(info->reserved + 2, time);
    }
    if ((style & OF_EXIST) && !create)
        Files().Close(file);
    return file;
}

HFILE _lopen(LPCSTR path, int readWrite)
{
    std::string hostPath = dosfs::HostPath(path ? path : "");
    if (hostPath.empty())
        return HFILE_ERROR;
    std::lock_guard lock(Files().mutex);
    WORD error = NoError;
    return Files().Open(hostPath, static_cast<UINT>(readWrite) & (AccessMask | ShareMask), false, false,
                        error);
}

HFILE _lcreat(LPCSTR path, int attribute)
{
    std::string hostPath = dosfs::HostPath(path ? path : "");
    if (hostPath.empty())
        return HFILE_ERROR;
    std::lock_guard lock(Files().mutex);
    WORD error = NoError;
    return Files().Open(hostPath, OF_READWRITE, true, attribute == 1, error);
}

UINT _lread(HFILE handle, LPVOID buffer, UINT count)
{
    std::lock_guard lock(Files().mutex);
    OpenedFile* file = Files().Find(handle);
    if (!file || !file->sharing.reads || (!buffer && count > 0))
        return static_cast<UINT>(HFILE_ERROR);
    UINT done = 0;
    while (done < count) {
        ssize_t n = ::read(file->fd, static_cast<char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return static_cast<UINT>(HFILE_ERROR);
        if (n == 0)
            break;
        done += static_cast<UINT>(n);
    }
    return done;
}

UINT _lwrite(HFILE handle, LPCSTR buffer, UINT count)
{
    std::lock_guard lock(Files().mutex);
    OpenedFile* file = Files().Find(handle);
    if (!file || !file->sharing.writes || (!buffer && count > 0))
        return static_cast<UINT>(HFILE_ERROR);
    // The writer remembers a failed write: the handle then writes no more
    // and its close keeps the old file.
    if (count == 0) {
        off_t at = ::lseek(file->fd, 0, SEEK_CUR);
        return at >= 0 && file->writer->Truncate(at) == 0 ? 0 : static_cast<UINT>(HFILE_ERROR);
    }
    if (file->writer->Write(buffer, count) != 0)
        return static_cast<UINT>(HFILE_ERROR);
    return count;
}

LONG _llseek(HFILE handle, LONG offset, int origin)
{
    std::lock_guard lock(Files().mutex);
    OpenedFile* file = Files().Find(handle);
    if (!file || origin < 0 || origin > 2)
        return HFILE_ERROR;
    off_t at = ::lseek(file->fd, offset, origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END);
    return at < 0 || at > 0x7FFFFFFF ? HFILE_ERROR : static_cast<LONG>(at);
}

HFILE _lclose(HFILE handle)
{
    std::lock_guard lock(Files().mutex);
    return Files().Close(handle) ? 0 : HFILE_ERROR;
}

bool dosfs::detail::IsOpenForWriting(int handle)
{
    std::lock_guard lock(Files().mutex);
    OpenedFile* file = Files().Find(handle);
    return file && file->sharing.writes;
}

void dosfs::detail::DiscardWritesOnClose(int handle)
{
    std::lock_guard lock(Files().mutex);
    if (OpenedFile* file = Files().Find(handle))
        file->discard = true;
}

namespace {

// The directory TEMP names when it is one, as a full DOS path ending in "\".
std::string TempDirectory()
{
    const char* temp = std::getenv("TEMP");
    if (!temp || !*temp)
        return {};
    dosfs::FileStatus status;
    if (dosfs::Stat(temp, status) != 0 || !(status.attributes & _A_SUBDIR))
        return {};
    std::string full = FullDosName(temp);
    if (!full.empty() && full.back() != '\\')
        full += '\\';
    return full;
}

} // namespace

UINT GetTempFileName(BYTE driveLetter, LPCSTR prefix, UINT unique, LPSTR tempFileName)
{
    constexpr std::size_t BufferSize = 144;
    if (!tempFileName)
        return 0;
    std::string directory = TempDirectory();
    if (driveLetter & TF_FORCEDRIVE) {
        char letter = text1252::Upper(static_cast<char>(driveLetter & ~TF_FORCEDRIVE));
        if (letter == 0)
            letter = static_cast<char>('A' + dosfs::CurrentDrive() - 1);
        if (letter < 'A' || letter > 'Z' || dosfs::DriveRoot(letter).empty())
            return 0;
        if (directory.empty() || directory[0] != letter)
            directory = std::string(1, letter) + ":\\";
    } else if (directory.empty()) {
        directory = "C:\\"; // the first hard disk
    }
    std::string stem = directory + "~";
    for (const char* p = prefix ? prefix : ""; *p && stem.size() < directory.size() + 4; ++p)
        stem += text1252::Upper(*p);

    auto nameFor = [&](UINT number) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%04X", number & 0xFFFF);
        return stem + digits + ".TMP";
    };
    if (nameFor(0).size() + 1 > BufferSize)
        return 0;
    if (unique != 0) {
        std::string name = nameFor(unique);
        std::memcpy(tempFileName, name.c_str(), name.size() + 1);
        return unique & 0xFFFF;
    }
    // From the clock, the next number whose file does not exist, taken by
    // creating the file.
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    UINT start =
        static_cast<UINT>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) & 0xFFFF;
    for (UINT step = 0; step < 0x10000; ++step) {
        UINT number = (start + step) & 0xFFFF;
        if (number == 0)
            continue;
        std::string name = nameFor(number);
        int fd = dosfs::Open(name, O_WRONLY | O_CREAT | O_EXCL);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return 0;
        }
        ::close(fd);
        std::memcpy(tempFileName, name.c_str(), name.size() + 1);
        return number;
    }
    return 0;
}
