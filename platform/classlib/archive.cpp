/*
 * Buffered binary serialization over a CFile. A loading archive reads ahead into m_buffer, with
 * m_pos the next unread byte and m_fill the valid ones; a storing one fills the buffer and writes
 * it out when full. Numbers go little-endian whatever the host. Each class and object is written
 * in full once, then referred to by a tag holding its index, classes and objects numbered together
 * in write order from 1; loading records them in the same order so the indices match. Close must
 * run before the file is reused, since it seeks back over bytes read ahead.
 */
#include "classlib/archive.h"

#include "classlib/file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <exception>

namespace {

// Tag words: 0 is null, 0xFFFF means a class record follows, the high bit marks a known class
// index and 0x7FFF escapes to a 32-bit index. Object 5 is 0x0005 and class 3 is 0x8003.
constexpr WORD NullTag = 0x0000;
constexpr WORD NewClassTag = 0xFFFF;
constexpr WORD ClassTag = 0x8000;
constexpr WORD BigObjectTag = 0x7FFF;
constexpr DWORD BigClassTag = 0x80000000;

} // namespace

namespace {

// A loading archive reads its file a page at a time however small the
// buffer it was given: the reads are what a small buffer costs, and Close
// gives the file back at the archive's own position, so no reader sees the
// difference.
constexpr size_t LoadingReadSize = 4096;

// At least 16 bytes, and a loading archive at least a page: 512 asked for loading gives 4096, 8
// for storing gives 16.
size_t BufferSize(UINT mode, int bufferSize)
{
    const size_t asked = static_cast<size_t>(bufferSize < 16 ? 16 : bufferSize);
    return (mode & CArchive::load) != 0 ? std::max(asked, LoadingReadSize) : asked;
}

} // namespace

// The uncaught-exception count is kept so the destructor can tell whether it runs during
// unwinding.
CArchive::CArchive(CFile* file, UINT mode, int bufferSize, void*)
    : m_pFile(file), m_nMode(mode), m_buffer(BufferSize(mode, bufferSize)),
      m_uncaughtAtStart(std::uncaught_exceptions())
{
}

CArchive::~CArchive()
{
    // After Close the file pointer is null, so a closed archive writes nothing here.
    if (m_pFile && IsStoring() && !(m_nMode & bNoFlushOnDelete) &&
        std::uncaught_exceptions() <= m_uncaughtAtStart) { // unwinding leaves the data unwritten, as files do
        // A destructor cannot report: the lost data is recorded instead.
        try {
            FlushBuffer();
        } catch (...) {
            win::RecordCurrentFailure("CLASSLIB", "CArchive::~CArchive");
        }
    }
}

void CArchive::FillBuffer()
{
    // Refills only once every byte is taken; a fill of zero at end of file leaves m_pos at m_fill.
    if (m_pos < m_fill)
        return;
    m_fill = m_pFile->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
    m_pos = 0;
}

void CArchive::FlushBuffer()
{
    if (m_pos > 0) {
        size_t count = m_pos;
        // m_pos is cleared before Write, so a throwing Write leaves nothing for the destructor to
        // write a second time.
        m_pos = 0;
        m_pFile->Write(m_buffer.data(), static_cast<UINT>(count));
    }
}

UINT CArchive::Read(void* buffer, UINT count)
{
    if (!IsLoading())
        AfxThrowArchiveException(CArchiveException::writeOnly);
    BYTE* out = static_cast<BYTE*>(buffer);
    // Otherwise the loop refills as needed and returns a short count at end of file without
    // throwing; a count of 0 returns 0.
    if (count > 0 && count <= m_fill - m_pos) { // the common case: all of it in the buffer
        std::memcpy(out, m_buffer.data() + m_pos, count);
        m_pos += count;
        return count;
    }
    UINT done = 0;
    while (done < count) {
        FillBuffer();
        if (m_pos >= m_fill)
            break;
        size_t n = std::min<size_t>(count - done, m_fill - m_pos);
        std::memcpy(out + done, m_buffer.data() + m_pos, n);
        m_pos += n;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CArchive::ReadExactly(void* buffer, UINT count)
{
    // A short read throws endOfFile instead of returning the count.
    if (Read(buffer, count) != count)
        AfxThrowArchiveException(CArchiveException::endOfFile);
}

void CArchive::Write(const void* buffer, UINT count)
{
    if (!IsStoring())
        AfxThrowArchiveException(CArchiveException::readOnly);
    const BYTE* in = static_cast<const BYTE*>(buffer);
    // Data larger than the buffer's free space is split: with 16 bytes of buffer and 20 to write,
    // 16 are copied, flushed, then 4 more copied.
    while (count > 0) {
        if (m_pos == m_buffer.size())
            FlushBuffer();
        size_t n = std::min<size_t>(count, m_buffer.size() - m_pos);
        std::memcpy(m_buffer.data() + m_pos, in, n);
        m_pos += n;
        in += n;
        count -= static_cast<UINT>(n);
    }
}

void CArchive::Flush()
{
    if (IsStoring())
        FlushBuffer();
}

void CArchive::Close()
{
    Flush();
    // The bytes read ahead and not taken go back to the file.
    if (m_pFile && IsLoading() && m_pos < m_fill) {
        const auto unread = static_cast<LONG>(m_fill - m_pos);
        m_pos = m_fill = 0;
        m_pFile->Seek(-unread, CFile::current);
    }
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    // Drops buffered data without writing it or seeking, and detaches the file.
    m_pos = m_fill = 0;
    m_pFile = nullptr;
}

// Reads size bytes, at most eight, lowest first: the bytes 34 12 give 0x1234.
std::uint64_t CArchive::ExtractThroughFile(size_t size)
{
    BYTE bytes[sizeof(std::uint64_t)];
    ReadExactly(bytes, static_cast<UINT>(size));
    std::uint64_t value = 0;
    for (size_t i = size; i-- > 0;)
        value = (value << 8) | bytes[i];
    return value;
}

template <class T> void CArchive::WriteLittleEndian(T value)
{
    BYTE bytes[sizeof(T)];
    // Unsigned so the shift brings in zeros; the lowest byte goes first, so the WORD 0x1234 is
    // written 34 12.
    auto bits = static_cast<std::make_unsigned_t<T>>(value);
    for (size_t i = 0; i < sizeof(T); ++i) {
        bytes[i] = static_cast<BYTE>(bits & 0xFF);
        bits = static_cast<decltype(bits)>(bits >> 8);
    }
    Write(bytes, sizeof bytes);
}

CArchive& CArchive::operator<<(BYTE value)
{
    Write(&value, 1);
    return *this;
}

CArchive& CArchive::operator<<(WORD value)
{
    WriteLittleEndian(value);
    return *this;
}

CArchive& CArchive::operator<<(DWORD value)
{
    WriteLittleEndian(value);
    return *this;
}

CArchive& CArchive::operator<<(float value)
{
    // Floating-point values are stored as their raw bit patterns.
    WriteLittleEndian(std::bit_cast<std::uint32_t>(value));
    return *this;
}

CArchive& CArchive::operator<<(double value)
{
    WriteLittleEndian(std::bit_cast<std::uint64_t>(value));
    return *this;
}

// ---- Objects and classes ------------------------------------------------------

void CArchive::WriteTag(DWORD index, bool isClass)
{
    // Indices below 0x7FFF fit the tag word; larger ones write 0x7FFF, then a DWORD with bit 31
    // for a class.
    if (index < BigObjectTag) {
        *this << static_cast<WORD>(isClass ? (ClassTag | index) : index);
    } else {
        *this << BigObjectTag << static_cast<DWORD>(isClass ? (BigClassTag | index) : index);
    }
}

void CArchive::WriteClass(const CRuntimeClass* cls)
{
    // A class whose schema is 0xFFFF cannot be stored.
    if (cls->m_wSchema == 0xFFFF)
        AfxThrowArchiveException(CArchiveException::badClass);
    auto known = m_storeMap.find(cls);
    if (known != m_storeMap.end()) {
        WriteTag(known->second, true);
        return;
    }
    *this << NewClassTag;
    cls->Store(*this);
    // A new class takes the next shared index, so its tags match the order the loader records
    // entries in.
    m_storeMap.emplace(cls, static_cast<DWORD>(m_storeMap.size() + 1));
}

void CArchive::WriteObject(const CObject* object)
{
    if (!object) {
        *this << NullTag;
        return;
    }
    auto known = m_storeMap.find(object);
    if (known != m_storeMap.end()) {
        WriteTag(known->second, false);
        return;
    }
    WriteClass(object->GetRuntimeClass());
    // The object's index is recorded before Serialize, so a reference back to it during its own
    // Serialize writes a tag instead of recursing.
    m_storeMap.emplace(object, static_cast<DWORD>(m_storeMap.size() + 1));
    const_cast<CObject*>(object)->Serialize(*this);
}

// Decodes the tag words written by WriteTag; index 0x7FFF or more arrives as a following DWORD.
CArchive::Tag CArchive::ReadTag()
{
    WORD word = 0;
    *this >> word;
    if (word == NullTag)
        return {Tag::Null, 0};
    if (word == NewClassTag)
        return {Tag::NewClass, 0};
    if (word == BigObjectTag) {
        DWORD big = 0;
        *this >> big;
        return (big & BigClassTag) ? Tag{Tag::KnownClass, big & ~BigClassTag} : Tag{Tag::Object, big};
    }
    return (word & ClassTag) ? Tag{Tag::KnownClass, static_cast<DWORD>(word & ~ClassTag)}
                             : Tag{Tag::Object, word};
}

// A new class is looked up by name, and its current schema must equal the stored one exactly. A
// known index must be in range and name a class entry. Any other tag is refused, as is a class not
// derived from the expected one.
CRuntimeClass* CArchive::ClassOfTag(const Tag& tag, const CRuntimeClass* expected, UINT* schema)
{
    CRuntimeClass* cls = nullptr;
    if (tag.kind == Tag::NewClass) {
        UINT loadedSchema = 0;
        cls = CRuntimeClass::Load(*this, &loadedSchema);
        if (!cls)
            AfxThrowArchiveException(CArchiveException::badClass);
        if (cls->m_wSchema != loadedSchema)
            AfxThrowArchiveException(CArchiveException::badSchema);
        m_loadMap.push_back({cls, nullptr});
    } else if (tag.kind == Tag::KnownClass) {
        if (tag.index == 0 || tag.index >= m_loadMap.size() || !m_loadMap[tag.index].cls)
            AfxThrowArchiveException(CArchiveException::badIndex);
        cls = m_loadMap[tag.index].cls;
    } else {
        AfxThrowArchiveException(CArchiveException::badClass);
    }
    if (expected && !cls->IsDerivedFrom(expected))
        AfxThrowArchiveException(CArchiveException::badClass);
    if (schema)
        *schema = cls->m_wSchema;
    return cls;
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* expected, UINT* schema)
{
    return ClassOfTag(ReadTag(), expected, schema);
}

CObject* CArchive::ReadObject(const CRuntimeClass* expected)
{
    Tag tag = ReadTag();
    if (tag.kind == Tag::Null)
        return nullptr;
    // A repeated object returns the same pointer as its first load, so one object can be reached
    // from several places.
    if (tag.kind == Tag::Object) {
        if (tag.index == 0 || tag.index >= m_loadMap.size() || !m_loadMap[tag.index].object)
            AfxThrowArchiveException(CArchiveException::badIndex);
        CObject* object = m_loadMap[tag.index].object;
        if (expected && !object->IsKindOf(expected))
            AfxThrowArchiveException(CArchiveException::badClass);
        return object;
    }
    CRuntimeClass* cls = ClassOfTag(tag, expected, nullptr);
    CObject* object = cls->CreateObject();
    if (!object)
        AfxThrowArchiveException(CArchiveException::badClass);
    // The slot is reserved before Serialize so objects read inside it get the indices the writer
    // gave them.
    size_t slot = m_loadMap.size();
    m_loadMap.push_back({nullptr, object});
    try {
        object->Serialize(*this);
    } catch (...) {
        // On failure the slot is cleared before the object is deleted, so no later tag can return
        // the deleted object.
        m_loadMap[slot].object = nullptr;
        delete object;
        throw;
    }
    return object;
}

void CRuntimeClass::Store(CArchive& ar) const
{
    WORD length = static_cast<WORD>(std::strlen(m_lpszClassName));
    // The record is the schema, the name's length, then the name's bytes without a terminator.
    ar << static_cast<WORD>(m_wSchema) << length;
    ar.Write(m_lpszClassName, length);
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* schema)
{
    WORD loadedSchema = 0;
    WORD length = 0;
    ar >> loadedSchema >> length;
    char name[64];
    // Names of 64 or more characters are refused; a name with no registered class gives null,
    // which ClassOfTag refuses.
    if (length >= sizeof name)
        AfxThrowArchiveException(CArchiveException::badClass);
    ar.ReadExactly(name, length);
    name[length] = '\0';
    if (schema)
        *schema = loadedSchema;
    return FromName(name);
}

CArchive& operator<<(CArchive& ar, const CObject* object)
{
    ar.WriteObject(object);
    return ar;
}

CArchive& operator>>(CArchive& ar, CObject*& object)
{
    object = ar.ReadObject(nullptr);
    return ar;
}

CArchive& operator>>(CArchive& ar, const CObject*& object)
{
    object = ar.ReadObject(nullptr);
    return ar;
}

// ---- Strings ------------------------------------------------------------------

CArchive& operator<<(CArchive& ar, const CString& text)
{
    // Length prefix: under 255 one byte, under 65535 0xFF then a WORD, else 0xFF, 0xFFFF and a
    // DWORD. "abc" is 03 followed by the characters; 300 characters give FF 2C 01.
    DWORD length = static_cast<DWORD>(text.GetLength());
    if (length < 0xFF) {
        ar << static_cast<BYTE>(length);
    } else if (length < 0xFFFF) {
        ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(length);
    } else {
        ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << length;
    }
    ar.Write(static_cast<const char*>(text), length);
    return ar;
}

CArchive& operator>>(CArchive& ar, CString& text)
{
    // The common case: a short string whose characters the buffer holds.
    if (ar.IsLoading() && ar.m_pos < ar.m_fill) {
        const BYTE* at = ar.m_buffer.data() + ar.m_pos;
        const size_t length = at[0];
        // Both the length byte and all the characters must already be in the buffer: with 4 bytes
        // left, a length of 3 fits.
        if (length < 0xFF && length < ar.m_fill - ar.m_pos) {
            text = CString(std::string_view(reinterpret_cast<const char*>(at + 1), length));
            ar.m_pos += 1 + length;
            return ar;
        }
    }
    BYTE shortLength = 0;
    ar >> shortLength;
    DWORD length = shortLength;
    if (shortLength == 0xFF) {
        WORD wordLength = 0;
        ar >> wordLength;
        length = wordLength;
        if (wordLength == 0xFFFF)
            ar >> length;
    }
    // A WORD length of exactly 255 also takes this path, which the 255-byte array holds.
    if (length <= 0xFF) { // the short form, read without a growing copy
        char characters[0xFF];
        ar.ReadExactly(characters, length);
        text = CString(std::string_view(characters, length));
        return ar;
    }
    // Never trust a length further than the data that follows it.
    std::string characters;
    // Growing 64 KiB at a time means a huge stated length fails with endOfFile once the data runs
    // out, instead of being allocated up front.
    constexpr DWORD Chunk = 65536;
    while (characters.size() < length) {
        size_t start = characters.size();
        size_t n = std::min<size_t>(Chunk, length - start);
        characters.resize(start + n);
        ar.ReadExactly(characters.data() + start, static_cast<UINT>(n));
    }
    text = CString(characters);
    return ar;
}

CArchive& operator<<(CArchive& ar, CTime time)
{
    // Stored as a 32-bit count of seconds; it is read back as a signed LONG.
    return ar << static_cast<DWORD>(time.GetTime());
}

CArchive& operator>>(CArchive& ar, CTime& time)
{
    LONG seconds = 0;
    ar >> seconds;
    time = CTime(static_cast<std::time_t>(seconds));
    return ar;
}
