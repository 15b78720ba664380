// Files. Every name goes through the system's file namespace, and every file
// opened for writing is written to a temporary beside it that replaces the
// file only when it is closed: Abort, or destruction while an exception
// unwinds, leaves the old file byte for byte.
#pragma once

#include "classlib/exceptions.h"
#include "classlib/time.h"

#include <memory>
#include <string>

namespace hostfs {
class AtomicFile;
}

struct PLATFORM_API CFileStatus {
    CTime m_ctime;
    CTime m_mtime;
    CTime m_atime;
    LONG m_size = 0;
    BYTE m_attribute = 0;
    char m_szFullName[260] = {};
};

class PLATFORM_API CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum Attribute : BYTE {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };
    static constexpr UINT hFileNull = static_cast<UINT>(-1);

    CFile();
    // Opens at once; a failure raises the file exception.
    CFile(const char* fileName, UINT openFlags);
    ~CFile() override;

    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    virtual BOOL Open(const char* fileName, UINT openFlags, CFileException* error = nullptr);
    // Closes the file; for a written file this is when it replaces the old one.
    virtual void Close();
    // Closes without raising; a file being written is discarded.
    virtual void Abort();

    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual LONG Seek(LONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    DWORD SeekToEnd() { return static_cast<DWORD>(Seek(0, end)); }
    virtual DWORD GetPosition() const;
    virtual DWORD GetLength() const;
    virtual void SetLength(DWORD length);
    virtual void Flush();

    BOOL GetStatus(CFileStatus& status) const;
    static BOOL GetStatus(const char* fileName, CFileStatus& status);
    static void Rename(const char* oldName, const char* newName);
    static void Remove(const char* fileName);

    const CString& GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;
    BOOL IsOpen() const { return m_hFile != hFileNull; }

    UINT m_hFile = hFileNull;

protected:
    // Releases the descriptor; commit chooses whether a written file replaces the old one.
    void Release(bool commit);
    [[noreturn]] void ThrowErrno(int error) const;

    CString m_strFileName;
    std::unique_ptr<hostfs::AtomicFile> m_writer;
    int m_uncaughtAtOpen = 0;
};

// A buffered file that reads and writes lines. In text mode (the default) a
// line feed is written as CR LF, CR LF is read as a line feed and Ctrl-Z ends
// the file, as text files of the system were kept.
class PLATFORM_API CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile();
    CStdioFile(const char* fileName, UINT openFlags);
    ~CStdioFile() override;

    BOOL Open(const char* fileName, UINT openFlags, CFileException* error = nullptr) override;
    void Close() override;
    void Abort() override;

    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    LONG Seek(LONG offset, UINT from) override;
    DWORD GetPosition() const override;
    DWORD GetLength() const override;
    void Flush() override;

    // Reads up to maxCount - 1 characters of a line, keeping its line feed;
    // null at the end of the file.
    char* ReadString(char* buffer, UINT maxCount);
    // Reads a whole line without its line feed; FALSE at the end of the file.
    BOOL ReadString(CString& line);
    void WriteString(const char* text);

private:
    int NextByte(); // -1 at the end
    int PeekByte();
    bool FillInput();
    void DropInput();
    void FlushOutput();
    void ResetBuffers();

    bool m_text = true;
    bool m_atEnd = false;
    std::string m_in;
    size_t m_inPos = 0;
    std::string m_out;
};
