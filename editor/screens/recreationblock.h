// The block of one creation: an entry for each component a copy or link
// re-creates, with the names they are to be given. The creation routine
// fills it, the naming grid edits its names and the creation reads them.
#pragma once

#include "classlib.h"
#include "tessaro/tessaro.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A RecreationEntry: one component of a creation, 50 bytes by offset. The
// block a creation works on is an int16 count followed by the entries. The
// five int32 from lCom to Ref are laid out as TESSARO's RecreationInfo, which
// it writes into the entry in place.
namespace recreation {
constexpr std::size_t bChld = 0;   // int16: 1 a child of the component at Ref, 0 an assignment
constexpr std::size_t lCom = 2;    // int32: command of the entry's component
constexpr std::size_t LnkRf = 6;   // int32: the existing component the entry stands for
constexpr std::size_t Key = 10;    // int32: keyword by which that component is named (0 for a child)
constexpr std::size_t Arr = 14;    // int32: element of that keyword
constexpr std::size_t Ref = 18;    // int32: the component the entry hangs on; its copy once made
constexpr std::size_t Idx = 22;    // int32: the entry that stands for the component at Ref, -1 none
constexpr std::size_t Cr8Idx = 26; // int16: -1 creates its component, else the entry that does
constexpr std::size_t lOcc = 28;   // int32: the number in the default name
constexpr std::size_t lRef = 32;   // int32: the component created for the entry
constexpr std::size_t lSym = 36;   // int32: the symbol index of its name
constexpr std::size_t iLvl = 40;   // int16: depth below entry 0
// The name: an int32 handle into the block's names (0: empty), then the
// int16 length and an int16 spare.
constexpr std::size_t sName = 42;
constexpr std::size_t EntrySize = 50;
constexpr std::size_t FirstEntry = 2; // after the int16 count
} // namespace recreation

static_assert(recreation::Ref + 4 - recreation::lCom == RecreationInfoSize);
static_assert(recreation::Idx == recreation::Ref + 4 && recreation::Cr8Idx == recreation::Idx + 4);
static_assert(recreation::lOcc == recreation::Cr8Idx + 2 && recreation::iLvl == recreation::lSym + 4);
static_assert(recreation::sName == recreation::iLvl + 2 && recreation::sName + 8 == recreation::EntrySize);

struct RecreationEntry {
    std::byte bytes[recreation::EntrySize];

    int16_t Int16(std::size_t offset) const;
    int32_t Int32(std::size_t offset) const;
    void SetInt16(std::size_t offset, int16_t value);
    void SetInt32(std::size_t offset, int32_t value);
    // Where TESSARO writes the RecreationInfo part.
    void* Info() { return bytes + recreation::lCom; }
};
static_assert(sizeof(RecreationEntry) == recreation::EntrySize);

// Sets count entries to flags and counts 0, Idx and Cr8Idx -1 and an empty
// name; nothing for a null array.
void InitRecreationEntries(RecreationEntry* entries, int16_t count);

// The block of one creation: the count and the entries in one allocation
// (2 + count x 50 bytes), and the names the entries' handles point to.
// Allocation failure throws std::bad_alloc.
class RecreationBlock {
public:
    explicit RecreationBlock(int16_t count);

    int16_t Count() const;
    RecreationEntry* Entries();
    RecreationEntry& operator[](int i) { return Entries()[i]; }
    const RecreationEntry& operator[](int i) const;
    const std::vector<std::byte>& Bytes() const { return m_bytes; }

    CString Name(int i) const;
    void SetName(int i, const CString& name);

private:
    std::vector<std::byte> m_bytes;
    std::vector<CString> m_names;
};

// 1 when one of the first `count` entries of the block other than the one at
// `skip` already carries the name, compared exactly, case included; 0 for
// none and for a null block.
int16_t IsRecreationNameUsed(const RecreationBlock* block, int16_t count, int16_t skip, const char* name);
