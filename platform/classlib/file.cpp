#include "classlib/file.h"

#include "win/atomicfile.h"
#include "win/exports.h"
#include "win/filesystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {

int Descriptor(UINT handle)
{
    return static_cast<int>(handle);
}

void FillStatus(const struct stat& st, const char* name, CFileStatus& status)
{
    status.m_ctime = CTime(st.st_ctime);
    status.m_mtime = CTime(st.st_mtime);
    status.m_atime = CTime(st.st_atime);
    status.m_size = static_cast<LONG>(st.st_size);
    status.m_attribute = S_ISDIR(st.st_mode) ? CFile::directory : CFile::normal;
    if (!(st.st_mode & S_IWUSR))
        status.m_attribute |= CFile::readOnly;
    std::snprintf(status.m_szFullName, sizeof status.m_szFullName, "%s", name);
}

} // namespace

CFile::CFile() = default;

CFile::CFile(const char* fileName, UINT openFlags)
{
    CFileException error;
    if (!Open(fileName, openFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, fileName);
}

CFile::~CFile()
{
    if (!IsOpen())
        return;
    // Leaving a scope normally keeps what was written, unless a write
    // failed; unwinding discards it.
    bool unwinding = std::uncaught_exceptions() > m_uncaughtAtOpen;
    if (!unwinding && m_writer) {
        if (int error = m_writer->Commit())
            std::fprintf(stderr, "%s: could not be written: %s\n", m_strFileName.str().c_str(),
                         std::strerror(error));
        m_writer.reset();
        m_hFile = hFileNull;
    }
    Release(false);
}

BOOL CFile::Open(const char* fileName, UINT openFlags, CFileException* error)
{
    if (IsOpen())
        Abort();
    m_strFileName = fileName;
    m_uncaughtAtOpen = std::uncaught_exceptions();
    std::string host = dosfs::HostPath(fileName ? fileName : "");

    auto fail = [&](int err) {
        if (error) {
            error->m_cause = CFileException::ErrnoToException(err);
            error->m_lOsError = err;
            error->m_strFileName = fileName;
        }
        return FALSE;
    };

    UINT access = openFlags & 3;
    if (access == modeRead && !(openFlags & modeCreate)) {
        int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return fail(errno);
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd);
            return fail(EACCES);
        }
        m_hFile = static_cast<UINT>(fd);
        return TRUE;
    }

    // Writing: create or truncate starts empty; every other write starts from
    // a copy of the existing file, which must then exist unless created.
    hostfs::AtomicFile::Mode mode = hostfs::AtomicFile::Mode::Update;
    if ((openFlags & modeCreate) && !(openFlags & modeNoTruncate))
        mode = hostfs::AtomicFile::Mode::Create;
    if (!(openFlags & modeCreate) && ::access(host.c_str(), F_OK) != 0)
        return fail(errno);
    int err = 0;
    m_writer = hostfs::AtomicFile::Open(host, mode, err);
    if (!m_writer)
        return fail(err);
    m_hFile = static_cast<UINT>(m_writer->Descriptor());
    return TRUE;
}

void CFile::Release(bool commit)
{
    if (m_writer) {
        int error = commit ? m_writer->Commit() : (m_writer->Discard(), 0);
        m_writer.reset();
        m_hFile = hFileNull;
        if (error)
            ThrowErrno(error);
        return;
    }
    if (IsOpen()) {
        int fd = Descriptor(m_hFile);
        m_hFile = hFileNull;
        if (::close(fd) != 0 && commit)
            ThrowErrno(errno);
    }
}

void CFile::Close()
{
    Release(true);
}

void CFile::Abort()
{
    try {
        Release(false);
    } catch (CException* e) {
        e->Delete();
    }
}

void CFile::ThrowErrno(int error) const
{
    AfxThrowFileException(CFileException::ErrnoToException(error), error, m_strFileName);
}

UINT CFile::Read(void* buffer, UINT count)
{
    char* out = static_cast<char*>(buffer);
    UINT done = 0;
    while (done < count) {
        ssize_t n = ::read(Descriptor(m_hFile), out + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        if (n == 0)
            break;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count)
{
    if (m_writer) {
        // The writer remembers a failure: the file is then never committed.
        if (int error = m_writer->Write(buffer, count))
            ThrowErrno(error);
        return;
    }
    const char* in = static_cast<const char*>(buffer);
    UINT done = 0;
    while (done < count) {
        ssize_t n = ::write(Descriptor(m_hFile), in + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        done += static_cast<UINT>(n);
    }
}

LONG CFile::Seek(LONG offset, UINT from)
{
    int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    off_t at = ::lseek(Descriptor(m_hFile), offset, whence);
    if (at < 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    return static_cast<LONG>(at);
}

DWORD CFile::GetPosition() const
{
    off_t at = ::lseek(Descriptor(m_hFile), 0, SEEK_CUR);
    if (at < 0)
        ThrowErrno(errno);
    return static_cast<DWORD>(at);
}

DWORD CFile::GetLength() const
{
    struct stat st {};
    if (::fstat(Descriptor(m_hFile), &st) != 0)
        ThrowErrno(errno);
    return static_cast<DWORD>(st.st_size);
}

void CFile::SetLength(DWORD length)
{
    if (m_writer) {
        if (int error = m_writer->Truncate(static_cast<off_t>(length)))
            ThrowErrno(error);
        return;
    }
    if (::ftruncate(Descriptor(m_hFile), static_cast<off_t>(length)) != 0)
        ThrowErrno(errno);
}

void CFile::Flush() {}

BOOL CFile::GetStatus(CFileStatus& status) const
{
    struct stat st {};
    if (!IsOpen() || ::fstat(Descriptor(m_hFile), &st) != 0)
        return FALSE;
    FillStatus(st, m_strFileName, status);
    return TRUE;
}

BOOL CFile::GetStatus(const char* fileName, CFileStatus& status)
{
    dosfs::FileStatus found;
    if (dosfs::Stat(fileName ? fileName : "", found) != 0)
        return FALSE;
    status.m_mtime = CTime(static_cast<std::time_t>(found.modified));
    status.m_ctime = status.m_atime = status.m_mtime;
    status.m_size = static_cast<LONG>(found.size);
    status.m_attribute = found.attributes;
    std::snprintf(status.m_szFullName, sizeof status.m_szFullName, "%s", fileName);
    return TRUE;
}

void CFile::Rename(const char* oldName, const char* newName)
{
    if (int error = dosfs::Rename(oldName ? oldName : "", newName ? newName : ""))
        CFileException::ThrowErrno(error, oldName);
}

void CFile::Remove(const char* fileName)
{
    if (int error = dosfs::Remove(fileName ? fileName : ""))
        CFileException::ThrowErrno(error, fileName);
}

CString CFile::GetFileName() const
{
    int cut = std::max(m_strFileName.ReverseFind('\\'), m_strFileName.ReverseFind('/'));
    cut = std::max(cut, m_strFileName.ReverseFind(':'));
    return m_strFileName.Mid(cut + 1);
}

// ---- CStdioFile -------------------------------------------------------------

namespace {
constexpr size_t BufferSize = 4096;
constexpr char EndOfText = 0x1A;
} // namespace

CStdioFile::CStdioFile() = default;

CStdioFile::CStdioFile(const char* fileName, UINT openFlags)
{
    CFileException error;
    if (!Open(fileName, openFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, fileName);
}

CStdioFile::~CStdioFile()
{
    if (IsOpen() && std::uncaught_exceptions() <= m_uncaughtAtOpen) {
        // A destructor cannot report: the writer remembers the failure and
        // ~CFile keeps the old file; the cause is recorded.
        try {
            FlushOutput();
        } catch (...) {
            win::RecordCurrentFailure("CLASSLIB", "CStdioFile::~CStdioFile");
        }
    }
}

BOOL CStdioFile::Open(const char* fileName, UINT openFlags, CFileException* error)
{
    ResetBuffers();
    m_text = !(openFlags & typeBinary);
    return CFile::Open(fileName, openFlags & ~(typeText | typeBinary), error);
}

void CStdioFile::ResetBuffers()
{
    m_in.clear();
    m_inPos = 0;
    m_out.clear();
    m_atEnd = false;
}

void CStdioFile::Close()
{
    if (IsOpen()) {
        try {
            FlushOutput();
        } catch (...) {
            Abort();
            throw;
        }
    }
    ResetBuffers();
    CFile::Close();
}

void CStdioFile::Abort()
{
    ResetBuffers();
    CFile::Abort();
}

bool CStdioFile::FillInput()
{
    FlushOutput();
    m_in.resize(BufferSize);
    UINT n = CFile::Read(m_in.data(), BufferSize);
    m_in.resize(n);
    m_inPos = 0;
    return n > 0;
}

void CStdioFile::DropInput()
{
    // The descriptor has read ahead of the caller: step it back.
    if (m_inPos < m_in.size())
        CFile::Seek(-static_cast<LONG>(m_in.size() - m_inPos), current);
    m_in.clear();
    m_inPos = 0;
}

int CStdioFile::PeekByte()
{
    if (m_inPos >= m_in.size() && !FillInput())
        return -1;
    return static_cast<unsigned char>(m_in[m_inPos]);
}

int CStdioFile::NextByte()
{
    if (m_atEnd)
        return -1;
    int ch = PeekByte();
    if (ch < 0)
        return -1;
    ++m_inPos;
    if (m_text) {
        if (ch == EndOfText) {
            m_atEnd = true;
            return -1;
        }
        if (ch == '\r' && PeekByte() == '\n') {
            ++m_inPos;
            ch = '\n';
        }
    }
    return ch;
}

UINT CStdioFile::Read(void* buffer, UINT count)
{
    char* out = static_cast<char*>(buffer);
    UINT done = 0;
    while (done < count) {
        int ch = NextByte();
        if (ch < 0)
            break;
        out[done++] = static_cast<char>(ch);
    }
    return done;
}

void CStdioFile::Write(const void* buffer, UINT count)
{
    DropInput();
    const char* in = static_cast<const char*>(buffer);
    const char* end = in + count;
    if (m_out.capacity() < BufferSize)
        m_out.reserve(BufferSize + BufferSize / 4);
    // Runs of bytes are copied whole; text mode puts a '\r' before each '\n'.
    while (in < end) {
        const char* line = m_text ? static_cast<const char*>(std::memchr(in, '\n', std::size_t(end - in))) : nullptr;
        const char* runEnd = line ? line : end;
        m_out.append(in, std::size_t(runEnd - in));
        if (line)
            m_out.append("\r\n", 2);
        in = line ? line + 1 : end;
    }
    if (m_out.size() >= BufferSize)
        FlushOutput();
}

void CStdioFile::FlushOutput()
{
    if (m_out.empty())
        return;
    // Emptied whether or not the write succeeds (a failed write is not
    // tried again by the next flush); the buffer keeps its room.
    struct Emptied {
        std::string& out;
        ~Emptied() { out.clear(); }
    } emptied{m_out};
    CFile::Write(m_out.data(), static_cast<UINT>(m_out.size()));
}

void CStdioFile::Flush()
{
    FlushOutput();
}

LONG CStdioFile::Seek(LONG offset, UINT from)
{
    FlushOutput();
    DropInput();
    m_atEnd = false;
    return CFile::Seek(offset, from);
}

DWORD CStdioFile::GetPosition() const
{
    DWORD raw = CFile::GetPosition();
    return raw - static_cast<DWORD>(m_in.size() - m_inPos) + static_cast<DWORD>(m_out.size());
}

DWORD CStdioFile::GetLength() const
{
    const_cast<CStdioFile*>(this)->FlushOutput();
    return CFile::GetLength();
}

char* CStdioFile::ReadString(char* buffer, UINT maxCount)
{
    if (maxCount == 0)
        return nullptr;
    UINT n = 0;
    while (n + 1 < maxCount) {
        int ch = NextByte();
        if (ch < 0)
            break;
        buffer[n++] = static_cast<char>(ch);
        if (ch == '\n')
            break;
    }
    buffer[n] = '\0';
    return n == 0 ? nullptr : buffer;
}

BOOL CStdioFile::ReadString(CString& line)
{
    std::string text;
    int ch = NextByte();
    if (ch < 0) {
        line.Empty();
        return FALSE;
    }
    while (ch >= 0 && ch != '\n') {
        text += static_cast<char>(ch);
        ch = NextByte();
    }
    line = CString(text);
    return TRUE;
}

void CStdioFile::WriteString(const char* text)
{
    if (text)
        Write(text, static_cast<UINT>(std::strlen(text)));
}
