// The data library's modification and error lists of the current edit,
// read in place by record.
#pragma once

#include "expriva/records.h"
#include "tessaro/tessaro.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace velora::vynlists {

inline int32_t LoadInt32(const std::byte* at)
{
    int32_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// One record of the modification list.
struct Modification {
    int32_t command = 0; // 0: a project setting, its id as the keyword
    int32_t keyword = 0;
    int32_t element = 0;
    int32_t reference = 0;
};

// The records the modification list holds: never more than it can keep, so a
// damaged count reads nothing beyond it. -1 without a list.
inline int32_t ModificationCount()
{
    const auto* list = static_cast<const std::byte*>(TESSAROGETVYNMODS());
    if (!list)
        return -1;
    int32_t count = LoadInt32(list + expriva::modlist::Count);
    return count > static_cast<int32_t>(expriva::modlist::Capacity)
               ? static_cast<int32_t>(expriva::modlist::Capacity)
               : count;
}

inline Modification ModificationAt(int32_t index)
{
    namespace m = expriva::modlist;
    const auto* list = static_cast<const std::byte*>(TESSAROGETVYNMODS());
    const std::byte* record = list + m::FirstRecord + m::RecordSize * static_cast<std::size_t>(index);
    return {LoadInt32(record + m::Command), LoadInt32(record + m::Keyword), LoadInt32(record + m::Element),
            LoadInt32(record + m::Reference)};
}

// One record of the error list.
struct VynError {
    int32_t keyword = 0;
    int32_t element = 0;
    int32_t reference = 0;
    std::string message;
};

inline VynError ErrorAt(int32_t index)
{
    namespace e = expriva::errorlist;
    const auto* list = static_cast<const std::byte*>(TESSAROGETVYNERRORSTRUCT());
    const std::byte* record = list + e::RecordSize * static_cast<std::size_t>(index);
    const char* text = reinterpret_cast<const char*>(record + e::Message);
    return {LoadInt32(record + e::Keyword), LoadInt32(record + e::Element), LoadInt32(record + e::Reference),
            std::string(text, strnlen(text, e::MessageWidth))};
}

// One entry of a symbol list that TESSARO filled: its name and the int32 at
// byte 34, a symbol index, or a reference where the call says so.
struct SymbolListEntry {
    std::string name;
    int32_t value = 0;
};

// The entries of the list in order, never more than it can hold; none for a
// null list.
inline std::vector<SymbolListEntry> SymbolListEntries(const void* list)
{
    std::vector<SymbolListEntry> entries;
    if (!list)
        return entries;
    const auto* bytes = static_cast<const std::byte*>(list);
    int32_t count = LoadInt32(bytes + VynSymbolListCountOffset);
    for (int32_t i = 0; i < count && i < VynSymbolListCapacity; ++i) {
        const std::byte* entry = bytes + static_cast<std::size_t>(i) * VynSymbolListEntrySize;
        const auto* name = reinterpret_cast<const char*>(entry);
        entries.push_back({std::string(name, strnlen(name, VynSymbolListNameLength)),
                           LoadInt32(entry + VynSymbolListIndexOffset)});
    }
    return entries;
}

} // namespace velora::vynlists
