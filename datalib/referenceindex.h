// An index of entries by component reference: one table of open addressing
// (linear probing, at most three quarters full), so that the entries of a
// whole model take one block, brought into memory at one call, where a hash
// map makes each entry an allocation of its own.
#pragma once

#include "win/prefault.h"
#include "win/types.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessaro {

using win::BringIntoMemory;

template <class T> class ReferenceIndex {
public:
    // The reference's entry, null when it has none.
    T* Find(LONG reference) const
    {
        if (m_count == 0)
            return nullptr;
        for (std::size_t i = Home(reference);; i = Next(i)) {
            if (!m_slots[i].entry)
                return nullptr;
            if (m_slots[i].reference == reference)
                return m_slots[i].entry;
        }
    }
    // Gives the reference the entry `entry` (not null), keeping one it has
    // unless `replace`.
    void Set(LONG reference, T* entry, bool replace)
    {
        if ((m_count + 1) * 4 > m_slots.size() * 3)
            Rehash(std::max<std::size_t>(m_slots.size() * 2, MinimumSlots));
        std::size_t i = Home(reference);
        for (; m_slots[i].entry; i = Next(i))
            if (m_slots[i].reference == reference) {
                if (replace)
                    m_slots[i].entry = entry;
                return;
            }
        m_slots[i] = {reference, entry};
        ++m_count;
    }
    // Takes the reference's entry out while it is `entry`.
    void Erase(LONG reference, const T* entry)
    {
        if (m_count == 0)
            return;
        std::size_t gap = Home(reference);
        while (m_slots[gap].entry && m_slots[gap].reference != reference)
            gap = Next(gap);
        if (!m_slots[gap].entry || m_slots[gap].entry != entry)
            return;
        // A later entry of the run moves into the gap when the gap lies on
        // its way from its home, so that every entry stays reachable.
        for (std::size_t j = Next(gap); m_slots[j].entry; j = Next(j))
            if (Distance(Home(m_slots[j].reference), j) >= Distance(gap, j)) {
                m_slots[gap] = m_slots[j];
                gap = j;
            }
        m_slots[gap] = {};
        --m_count;
    }
    void Clear()
    {
        if (m_count > 0)
            std::fill(m_slots.begin(), m_slots.end(), Slot{});
        m_count = 0;
    }
    // Makes room for `count` entries in all.
    void Reserve(std::size_t count)
    {
        std::size_t slots = std::max(m_slots.size(), MinimumSlots);
        while (count * 4 > slots * 3)
            slots *= 2;
        if (slots > m_slots.size())
            Rehash(slots);
    }
    std::size_t Count() const { return m_count; }

private:
    struct Slot {
        LONG reference = 0;
        T* entry = nullptr; // null for an empty slot
    };
    static constexpr std::size_t MinimumSlots = 64;

    std::size_t Home(LONG reference) const
    {
        // Fibonacci hashing: the high bits of the product, which every bit of
        // the reference reaches.
        const std::uint64_t mixed = static_cast<std::uint32_t>(reference) * 0x9E3779B97F4A7C15ULL;
        return static_cast<std::size_t>(mixed >> 32) & (m_slots.size() - 1);
    }
    std::size_t Next(std::size_t i) const { return (i + 1) & (m_slots.size() - 1); }
    std::size_t Distance(std::size_t from, std::size_t to) const
    {
        return (to - from) & (m_slots.size() - 1);
    }
    void Rehash(std::size_t slots)
    {
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.reserve(slots);
        BringIntoMemory(m_slots.data(), slots * sizeof(Slot));
        m_slots.resize(slots);
        m_count = 0;
        for (const Slot& slot : old)
            if (slot.entry)
                Set(slot.reference, slot.entry, true);
    }

    std::vector<Slot> m_slots; // a power of two of them, or none
    std::size_t m_count = 0;
};

} // namespace tessaro
