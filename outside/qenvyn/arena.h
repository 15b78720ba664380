// The processor's memory: one mapping, reserved at its final size and
// committed page by page as it is touched. It never moves, so every handle
// into it, and every address resolved from one, stays valid while it lives.
#pragma once

#include "qenvyn/records.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qenvyn {

class Arena {
public:
    // The first page is never handed out, so no region has the null handle.
    static constexpr std::uint32_t GuardBytes = 4096;

    Arena() = default;
    ~Arena();
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    // Reserves `bytes` (rounded up to whole pages); false when the system
    // refuses or the size does not fit 32-bit handles.
    bool Reserve(std::uint64_t bytes);
    void Release();

    bool Reserved() const { return m_base != nullptr; }
    ArenaView View() const { return {m_base, m_size}; }
    std::byte* At(FarPointer handle) const { return m_base + handle; }

    // Zeros [offset, offset + bytes). The pages stay committed, ready for
    // the next model.
    void Clear(std::uint32_t offset, std::uint64_t bytes);
    // Zeros each region as Clear does.
    struct Region {
        std::uint32_t offset = 0;
        std::uint64_t bytes = 0;
    };
    void Clear(std::span<const Region> regions);

private:
    // Clear's work on one region whose pages lie within the arena, given
    // their residency from its first page on.
    void ClearPages(std::uint32_t offset, std::uint64_t bytes, const unsigned char* resident,
                    bool withoutSwap);

    std::byte* m_base = nullptr;
    std::uint32_t m_size = 0;
    std::vector<unsigned char> m_resident; // Clear's residency of pages, kept for its room
};

} // namespace qenvyn
