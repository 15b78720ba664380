// The LZ calls: reading files compressed in the system's LZ format through
// the _l calls, expanded on the fly.
#include "win/lzexpand.h"

#include "namespace.h"
#include "win/exports.h"
#include "win/text.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

constexpr std::array<BYTE, 8> Signature = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
constexpr BYTE AlgorithmA = 'A';
constexpr LONG HeaderSize = 14;

constexpr unsigned RingSize = 4096;
constexpr unsigned RingMask = RingSize - 1;
constexpr unsigned RingStart = RingSize - 16; // where the first expanded byte goes
constexpr BYTE RingFill = ' ';
constexpr unsigned MinimumMatch = 3;

constexpr LONG MaximumLong = std::numeric_limits<LONG>::max();

// LZ handles are numbered above every DOS handle, and only so many files may
// be open expanded at once, as the system had it.
constexpr HFILE FirstLzHandle = 1024;
constexpr int MaximumLzFiles = 16;

std::uint32_t GetLong(const BYTE* from)
{
    return static_cast<std::uint32_t>(from[0]) | static_cast<std::uint32_t>(from[1]) << 8 |
           static_cast<std::uint32_t>(from[2]) << 16 | static_cast<std::uint32_t>(from[3]) << 24;
}

// The expanded bytes of one compressed file, read in order. A read behind
// the position starts the expansion again from the first data byte.
class Expander {
public:
    Expander(HFILE source, std::uint32_t expandedSize) : m_source(source), m_size(expandedSize) { Restart(); }

    HFILE Source() const { return m_source; }
    std::uint32_t Size() const { return m_size; }
    std::uint32_t Position() const { return m_wanted; }

    // Where the next read starts; within 0 to the size.
    void SetPosition(std::uint32_t position) { m_wanted = position; }

    // Up to `count` bytes from the position; the count read, or LZERROR_READ
    // when the data ends before the stated size or cannot be read.
    int Read(BYTE* out, int count)
    {
        if (m_wanted < m_produced && !Restart())
            return LZERROR_READ;
        while (m_produced < m_wanted) {
            BYTE skipped;
            if (!Next(skipped))
                return LZERROR_READ;
        }
        int done = 0;
        while (done < count && m_produced < m_size) {
            if (!Next(out[done]))
                return LZERROR_READ;
            ++done;
        }
        m_wanted = m_produced;
        return done;
    }

private:
    bool Restart()
    {
        m_ring.fill(RingFill);
        m_ringPosition = RingStart;
        m_produced = 0;
        m_flags = 0;
        m_flagsLeft = 0;
        m_matchLeft = 0;
        m_inputLength = m_inputNext = 0;
        return _llseek(m_source, HeaderSize, 0) == HeaderSize;
    }

    bool Input(BYTE& byte)
    {
        if (m_inputNext == m_inputLength) {
            UINT n = _lread(m_source, m_input.data(), static_cast<UINT>(m_input.size()));
            if (n == 0 || n == static_cast<UINT>(HFILE_ERROR))
                return false;
            m_inputLength = n;
            m_inputNext = 0;
        }
        byte = m_input[m_inputNext++];
        return true;
    }

    // The next expanded byte, kept in the ring.
    bool Next(BYTE& byte)
    {
        if (m_matchLeft == 0) {
            if (m_flagsLeft == 0) {
                if (!Input(m_flags))
                    return false;
                m_flagsLeft = 8;
            }
            bool literal = m_flags & 1;
            m_flags >>= 1;
            --m_flagsLeft;
            if (literal) {
                if (!Input(byte))
                    return false;
                Put(byte);
                return true;
            }
            BYTE low, high;
            if (!Input(low) || !Input(high))
                return false;
            m_matchFrom = static_cast<unsigned>(low) | (static_cast<unsigned>(high & 0xF0) << 4);
            m_matchLeft = (high & 0x0F) + MinimumMatch;
        }
        byte = m_ring[m_matchFrom];
        m_matchFrom = (m_matchFrom + 1) & RingMask;
        --m_matchLeft;
        Put(byte);
        return true;
    }

    void Put(BYTE byte)
    {
        m_ring[m_ringPosition] = byte;
        m_ringPosition = (m_ringPosition + 1) & RingMask;
        ++m_produced;
    }

    HFILE m_source;
    std::uint32_t m_size;
    std::uint32_t m_wanted = 0;   // the position callers see
    std::uint32_t m_produced = 0; // bytes expanded so far
    std::array<BYTE, RingSize> m_ring{};
    unsigned m_ringPosition = RingStart;
    BYTE m_flags = 0;
    int m_flagsLeft = 0;
    unsigned m_matchFrom = 0;
    unsigned m_matchLeft = 0;
    std::array<BYTE, 4096> m_input{};
    UINT m_inputLength = 0;
    UINT m_inputNext = 0;
};

class LzTable {
public:
    std::mutex mutex;

    // Call with the mutex held. The new handle, or LZERROR_GLOBALLOC.
    HFILE Add(std::unique_ptr<Expander> expander)
    {
        for (int i = 0; i < MaximumLzFiles; ++i) {
            if (!m_files.count(FirstLzHandle + i)) {
                m_files.emplace(FirstLzHandle + i, std::move(expander));
                return FirstLzHandle + i;
            }
        }
        return LZERROR_GLOBALLOC;
    }

    Expander* Find(HFILE handle)
    {
        auto it = m_files.find(handle);
        return it == m_files.end() ? nullptr : it->second.get();
    }

    std::unique_ptr<Expander> Remove(HFILE handle)
    {
        auto it = m_files.find(handle);
        if (it == m_files.end())
            return nullptr;
        auto expander = std::move(it->second);
        m_files.erase(it);
        return expander;
    }

private:
    std::map<HFILE, std::unique_ptr<Expander>> m_files;
};

LzTable& LzFiles()
{
    static LzTable* files = new LzTable; // never destroyed: files may be closed from static destructors
    return *files;
}

bool IsLzHandle(HFILE handle)
{
    return handle >= FirstLzHandle && handle < FirstLzHandle + MaximumLzFiles;
}

// What the start of a file says about it.
struct Header {
    enum class Kind { Plain, Compressed, Cut, UnknownAlgorithm, Unreadable } kind = Kind::Plain;
    BYTE lastCharacter = 0;
    std::uint32_t expandedSize = 0;
};

Header ReadHeader(HFILE file)
{
    Header header;
    std::array<BYTE, HeaderSize> bytes{};
    if (_llseek(file, 0, 0) != 0) {
        header.kind = Header::Kind::Unreadable;
        return header;
    }
    UINT n = _lread(file, bytes.data(), static_cast<UINT>(bytes.size()));
    if (n == static_cast<UINT>(HFILE_ERROR)) {
        header.kind = Header::Kind::Unreadable;
        return header;
    }
    if (n < Signature.size() || std::memcmp(bytes.data(), Signature.data(), Signature.size()) != 0)
        return header; // too short to be compressed, or some other file
    if (n < bytes.size()) {
        header.kind = Header::Kind::Cut;
        return header;
    }
    if (bytes[8] != AlgorithmA) {
        header.kind = Header::Kind::UnknownAlgorithm;
        return header;
    }
    header.lastCharacter = bytes[9];
    header.expandedSize = GetLong(bytes.data() + 10);
    header.kind = header.expandedSize > static_cast<std::uint32_t>(MaximumLong) ? Header::Kind::Cut
                                                                                : Header::Kind::Compressed;
    return header;
}

// The source's next bytes, expanded or not: the count, or an LZERROR_ code.
int ReadFrom(HFILE handle, BYTE* buffer, int count)
{
    if (IsLzHandle(handle)) {
        std::lock_guard lock(LzFiles().mutex);
        Expander* expander = LzFiles().Find(handle);
        return expander ? expander->Read(buffer, count) : LZERROR_BADINHANDLE;
    }
    UINT n = _lread(handle, buffer, static_cast<UINT>(count));
    return n == static_cast<UINT>(HFILE_ERROR) ? LZERROR_BADINHANDLE : static_cast<int>(n);
}

// The call has no answer: a close that failed (a written file that could not
// replace the old one, or a handle not open) is said on the debug channel. A
// caller that must know closes a DOS handle with _lclose.
void CloseFailed(HFILE file)
{
    win::DebugLine(win::FailureChannel, "KERNEL", "LZClose",
                   "handle " + std::to_string(file) + " did not close: its file may not have been written");
}

} // namespace

HFILE LZInit(HFILE source)
{
    if (IsLzHandle(source))
        return LZERROR_BADINHANDLE;
    Header header = ReadHeader(source);
    switch (header.kind) {
    case Header::Kind::Plain:
        return _llseek(source, 0, 0) == 0 ? source : LZERROR_BADINHANDLE;
    case Header::Kind::Unreadable:
        return LZERROR_BADINHANDLE;
    case Header::Kind::Cut:
        return LZERROR_READ;
    case Header::Kind::UnknownAlgorithm:
        return LZERROR_UNKNOWNALG;
    case Header::Kind::Compressed:
        break;
    }
    std::lock_guard lock(LzFiles().mutex);
    return LzFiles().Add(std::make_unique<Expander>(source, header.expandedSize));
}

HFILE LZOpenFile(LPCSTR fileName, OFSTRUCT* openInfo, UINT style)
{
    HFILE file = OpenFile(fileName, openInfo, style);
    if (file == HFILE_ERROR)
        return LZERROR_BADINHANDLE;
    constexpr UINT NotAPlainRead = OF_WRITE | OF_READWRITE | OF_CREATE | OF_PARSE | OF_DELETE | OF_EXIST;
    if (style & NotAPlainRead)
        return file;
    HFILE expanded = LZInit(file);
    if (expanded < 0)
        _lclose(file);
    return expanded;
}

int LZRead(HFILE file, LPVOID buffer, int count)
{
    if (count < 0 || (!buffer && count > 0))
        return LZERROR_BADVALUE;
    return ReadFrom(file, static_cast<BYTE*>(buffer), count);
}

LONG LZSeek(HFILE file, LONG offset, int origin)
{
    if (origin < 0 || origin > 2)
        return LZERROR_BADVALUE;
    if (!IsLzHandle(file)) {
        LONG at = _llseek(file, offset, origin);
        return at == HFILE_ERROR ? LZERROR_BADINHANDLE : at;
    }
    std::lock_guard lock(LzFiles().mutex);
    Expander* expander = LzFiles().Find(file);
    if (!expander)
        return LZERROR_BADINHANDLE;
    std::int64_t base = origin == 0 ? 0 : origin == 1 ? expander->Position() : expander->Size();
    std::int64_t at = base + offset;
    if (at < 0 || at > static_cast<std::int64_t>(expander->Size()))
        return LZERROR_BADVALUE;
    expander->SetPosition(static_cast<std::uint32_t>(at));
    return static_cast<LONG>(at);
}

LONG LZCopy(HFILE source, HFILE destination)
{
    if (!dosfs::detail::IsOpenForWriting(destination))
        return LZERROR_BADOUTHANDLE;
    // A failed copy never replaces the destination's old file.
    auto fail = [destination](LONG error) {
        dosfs::detail::DiscardWritesOnClose(destination);
        return error;
    };
    std::array<BYTE, 8192> buffer{};
    LONG total = 0;
    for (;;) {
        int n = ReadFrom(source, buffer.data(), static_cast<int>(buffer.size()));
        if (n < 0)
            return fail(n);
        if (n == 0)
            return total;
        if (_lwrite(destination, reinterpret_cast<LPCSTR>(buffer.data()), static_cast<UINT>(n)) !=
            static_cast<UINT>(n))
            return fail(LZERROR_WRITE);
        if (total > MaximumLong - n)
            return fail(LZERROR_WRITE);
        total += n;
    }
}

LONG CopyLZFile(HFILE source, HFILE destination)
{
    return LZCopy(source, destination);
}

void LZClose(HFILE file)
{
    if (IsLzHandle(file)) {
        std::unique_ptr<Expander> expander;
        {
            std::lock_guard lock(LzFiles().mutex);
            expander = LzFiles().Remove(file);
        }
        if (expander && _lclose(expander->Source()) != 0)
            CloseFailed(file);
        return;
    }
    if (_lclose(file) != 0)
        CloseFailed(file);
}

int GetExpandedName(LPCSTR source, LPSTR buffer)
{
    if (!source || !buffer)
        return LZERROR_BADVALUE;
    std::string name = source;
    if (name.size() >= OFS_MAXPATHNAME)
        return LZERROR_BADVALUE;
    OFSTRUCT info{};
    HFILE file = OpenFile(source, &info, OF_READ | OF_SHARE_DENY_NONE);
    if (file == HFILE_ERROR)
        return LZERROR_BADINHANDLE;
    Header header = ReadHeader(file);
    _lclose(file);
    if (header.kind == Header::Kind::Compressed && header.lastCharacter != 0 && !name.empty() &&
        name.back() == '_') {
        bool lowerCase = false;
        for (char c : name)
            lowerCase = lowerCase || c != text1252::Upper(c);
        char last = static_cast<char>(header.lastCharacter);
        name.back() = lowerCase ? text1252::Lower(last) : text1252::Upper(last);
    }
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return TRUE;
}

int LZStart()
{
    return 1;
}

void LZDone() {}
