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

    CArchive& operator>>(BYTE& value);
    CArchive& operator>>(char& value);
    CArchive& operator>>(WORD& value);
    CArchive& operator>>(SHORT& value);
    CArchive& operator>>(DWORD& value);
    CArchive& operator>>(LONG& value);
    CArchive& operator>>(float& value);
    CArchive& operator>>(double& value);

    // Objects through pointers, with their class records and back references.
    void WriteObject(const CObject* object);
    // Reads an object; with a class given, the object must be of that kind.
    CObject* ReadObject(const CRuntimeClass* expected);
    void WriteClass(const CRuntimeClass* cls);
    CRuntimeClass* ReadClass(const CRuntimeClass* expected = nullptr, UINT* schema = nullptr);

    // Reads exactly count bytes or raises the end-of-file archive exception.
    void ReadExactly(void* buffer, UINT count);

private:
    void FillBuffer();
    void FlushBuffer();
    template <class T> T ReadLittleEndian();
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
