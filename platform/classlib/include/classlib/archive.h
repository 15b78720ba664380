// CArchive: the binary serialisation stream of the class library, buffered
// over a CFile. Its byte format is fixed, because caches and files written by
// one program are read by another:
//   - integers little-endian (BYTE, 16-bit, 32-bit), floats as IEEE float32
//     and float64;
//   - a string as one length byte (0 to 254), or 0xFF and a 16-bit length
//     (0xFFFF and a 32-bit length beyond that), then its characters;
//   - an object through a pointer as a 16-bit tag: 0 for null, a back
//     reference to an object already in the archive, or its class record
//     (0xFFFF, schema word, name length word, name; 0x8000 | index for a
//     class already written) followed by the object's own Serialize.
// Reading past the end of the data raises the archive exception.
#pragma once

#include "classlib/cstring.h"
#include "classlib/exceptions.h"
#include "classlib/object.h"
#include "classlib/time.h"

#include <bit>
#include <cstdint>
#include <unordered_map>
#include <vector>

class CFile;

class PLATFORM_API CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* file, UINT mode, int bufferSize = 512, void* buffer = nullptr);
    ~CArchive();

    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    CFile* GetFile() const { return m_pFile; }

    // Raw bytes. Read returns how many were available.
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    void Flush();
    void Close(); // flushes a storing archive; the file stays open
    void Abort(); // detaches without flushing

    CArchive& operator<<(BYTE value);
    CArchive& operator<<(char value) { return *this << static_cast<BYTE>(value); }
    CArchive& operator<<(WORD value);
    CArchive& operator<<(SHORT value) { return *this << static_cast<WORD>(value); }
    CArchive& operator<<(DWORD value);
    CArchive& operator<<(LONG value) { return *this << static_cast<DWORD>(value); }
    CArchive& operator<<(float value);
    CArchive& operator<<(double value);

    // Defined here so that a reader's many fields are taken from the buffer
    // without a call each.
    CArchive& operator>>(BYTE& value)
    {
        value = static_cast<BYTE>(Extract(sizeof value));
        return *this;
    }
    CArchive& operator>>(char& value)
    {
        value = static_cast<char>(Extract(sizeof value));
        return *this;
    }
    CArchive& operator>>(WORD& value)
    {
        value = static_cast<WORD>(Extract(sizeof value));
        return *this;
    }
    CArchive& operator>>(SHORT& value)
    {
        value = static_cast<SHORT>(Extract(sizeof value));
        return *this;
    }
    CArchive& operator>>(DWORD& value)
    {
        value = static_cast<DWORD>(Extract(sizeof value));
        return *this;
    }
    CArchive& operator>>(LONG& value)
    {
        value = static_cast<LONG>(Extract(sizeof value));
        return *this;
    }
    CArchive& operator>>(float& value)
    {
        value = std::bit_cast<float>(static_cast<std::uint32_t>(Extract(sizeof value)));
        return *this;
    }
    CArchive& operator>>(double& value)
    {
        value = std::bit_cast<double>(Extract(sizeof value));
        return *this;
    }

    // Objects through pointers, with their class records and back references.
    void WriteObject(const CObject* object);
    // Reads an object; with a class given, the object must be of that kind.
    CObject* ReadObject(const CRuntimeClass* expected);
    void WriteClass(const CRuntimeClass* cls);
    CRuntimeClass* ReadClass(const CRuntimeClass* expected = nullptr, UINT* schema = nullptr);

    // Reads exactly count bytes or raises the end-of-file archive exception.
    void ReadExactly(void* buffer, UINT count);

private:
    // The strings' reader takes a short string straight from the buffer.
    friend PLATFORM_API CArchive& operator>>(CArchive& ar, CString& text);

    void FillBuffer();
    void FlushBuffer();
    // The next `size` bytes (1 to 8) as a little-endian number, from the
    // buffer when it holds them all, else through the file.
    std::uint64_t Extract(size_t size)
    {
        if (IsLoading() && size <= m_fill - m_pos) {
            const BYTE* bytes = m_buffer.data() + m_pos;
            m_pos += size;
            std::uint64_t value = 0;
            for (size_t i = size; i-- > 0;)
                value = (value << 8) | bytes[i];
            return value;
        }
        return ExtractThroughFile(size);
    }
    std::uint64_t ExtractThroughFile(size_t size);
    template <class T> void WriteLittleEndian(T value);
    void WriteTag(DWORD index, bool isClass);
    struct Tag {
        enum Kind { Null, NewClass, KnownClass, Object } kind;
        DWORD index;
    };
    Tag ReadTag();
    CRuntimeClass* ClassOfTag(const Tag& tag, const CRuntimeClass* expected, UINT* schema);

    CFile* m_pFile;
    UINT m_nMode;
    std::vector<BYTE> m_buffer;
    size_t m_pos = 0;  // next byte in the buffer
    size_t m_fill = 0; // bytes in the buffer (loading)
    int m_uncaughtAtStart = 0;

    // Objects and classes share one numbering from 1 on.
    std::unordered_map<const void*, DWORD> m_storeMap;
    struct Loaded {
        CRuntimeClass* cls = nullptr;
        CObject* object = nullptr;
    };
    std::vector<Loaded> m_loadMap{Loaded{}};
};

PLATFORM_API CArchive& operator<<(CArchive& ar, const CObject* object);
PLATFORM_API CArchive& operator>>(CArchive& ar, CObject*& object);
PLATFORM_API CArchive& operator>>(CArchive& ar, const CObject*& object);

// A time is stored as its 32-bit count of seconds.
PLATFORM_API CArchive& operator<<(CArchive& ar, CTime time);
PLATFORM_API CArchive& operator>>(CArchive& ar, CTime& time);
