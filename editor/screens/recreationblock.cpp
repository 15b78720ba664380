/*
 * Lays out and edits a creation's recreation block as raw bytes: an int16 count followed by
 * 50-byte entries. The fields are read and written at offsets through memcpy. Names are kept
 * outside the bytes, in a vector that each entry's 1-based handle points into.
 */
#include "screens/recreationblock.h"

#include <algorithm>
#include <cstring>

int16_t RecreationEntry::Int16(std::size_t offset) const
{
    // The entries start at byte 2 and are 50 bytes apart, so fields are often misaligned; memcpy
    // avoids misaligned loads.
    int16_t value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

int32_t RecreationEntry::Int32(std::size_t offset) const
{
    int32_t value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

void RecreationEntry::SetInt16(std::size_t offset, int16_t value)
{
    std::memcpy(bytes + offset, &value, sizeof value);
}

void RecreationEntry::SetInt32(std::size_t offset, int32_t value)
{
    std::memcpy(bytes + offset, &value, sizeof value);
}

void InitRecreationEntries(RecreationEntry* entries, int16_t count)
{
    if (!entries)
        return;
    for (int i = 0; i < count; ++i) {
        RecreationEntry& entry = entries[i];
        // Every field starts at 0, including the name handle, which marks an empty name; only the
        // two index fields become -1.
        std::memset(entry.bytes, 0, sizeof entry.bytes);
        entry.SetInt32(recreation::Idx, -1);
        entry.SetInt16(recreation::Cr8Idx, -1);
    }
}

RecreationBlock::RecreationBlock(int16_t count)
    : m_bytes(recreation::FirstEntry +
              recreation::EntrySize * static_cast<std::size_t>(std::max<int16_t>(count, 0)))
{
    // A negative count is clamped to 0, so the stored count always matches the number of entries
    // allocated, and those entries start out as zero bytes.
    int16_t stored = std::max<int16_t>(count, 0);
    std::memcpy(m_bytes.data(), &stored, sizeof stored);
}

int16_t RecreationBlock::Count() const
{
    int16_t count;
    std::memcpy(&count, m_bytes.data(), sizeof count);
    return count;
}

// The bytes after the count hold the entries, which are arrays of bytes
// themselves.
RecreationEntry* RecreationBlock::Entries()
{
    return reinterpret_cast<RecreationEntry*>(m_bytes.data() + recreation::FirstEntry);
}

const RecreationEntry& RecreationBlock::operator[](int i) const
{
    return reinterpret_cast<const RecreationEntry*>(m_bytes.data() + recreation::FirstEntry)[i];
}

CString RecreationBlock::Name(int i) const
{
    int32_t handle = (*this)[i].Int32(recreation::sName);
    // Handle 0, a negative handle or one past the names vector all read as an empty name.
    if (handle <= 0 || static_cast<std::size_t>(handle) > m_names.size())
        return CString();
    return m_names[static_cast<std::size_t>(handle) - 1];
}

void RecreationBlock::SetName(int i, const CString& name)
{
    RecreationEntry& entry = (*this)[i];
    int32_t handle = entry.Int32(recreation::sName);
    // An entry without a valid handle receives the next handle, which is the names vector's new
    // size.
    if (handle <= 0 || static_cast<std::size_t>(handle) > m_names.size()) {
        m_names.push_back(name);
        handle = static_cast<int32_t>(m_names.size());
        entry.SetInt32(recreation::sName, handle);
    } else {
        m_names[static_cast<std::size_t>(handle) - 1] = name;
    }
    // The length field is kept alongside the name and is cut to int16.
    entry.SetInt16(recreation::sName + 4, static_cast<int16_t>(name.GetLength()));
}

int16_t IsRecreationNameUsed(const RecreationBlock* block, int16_t count, int16_t skip, const char* name)
{
    if (!block || !name)
        return 0;
    // The block's own count limits the scan, so a larger `count` never reads past the entries.
    int16_t entries = std::min(count, block->Count());
    for (int16_t i = 0; i < entries; ++i)
        if (i != skip && std::strcmp(block->Name(i), name) == 0)
            return 1;
    return 0;
}
