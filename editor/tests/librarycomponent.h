// A component of the sample made to count as one of a library for as long
// as a test needs it.
#pragma once

#include "qenvyn/qenvyn.h"
#include "qenvyn/records.h"
#include "tessaro/tessaro.h"

#include <cstddef>
#include <cstdint>

// A component of a library, named by one of the processor's predefined
// symbols, stood in for by the component given: while this lives the
// processor counts every symbol up to its name's as predefined. (The
// vocabulary gives its predefined symbols value types only, so no component
// of the sample can be named by one.)
class LibraryComponent {
public:
    LibraryComponent(LONG command, LONG reference)
    {
        using namespace qenvyn;
        HINSTANCE processor = GetModuleHandle("QENVYN");
        auto entry = reinterpret_cast<std::int32_t (*)(std::int16_t) noexcept>(
            GetProcAddress(processor, "Win386LibEntry"));
        auto view = reinterpret_cast<void (*)(ArenaView*) noexcept>(
            GetProcAddress(processor, qenvyn::internal::ArenaViewEntry));
        LONG symbol = VYNCOMREFTOSYMBOLINDEX(command, reference, 0, -1, -1, 0, 0);
        if (!entry || !view || symbol <= 0)
            return;
        ArenaView arena;
        view(&arena);
        // Started already: the answer is the block's handle.
        std::byte* block =
            ResolveFarPointer(arena, static_cast<FarPointer>(entry(FnInitialize)), block::Size);
        if (!block)
            return;
        counts =
            ResolveFarPointer(arena, static_cast<FarPointer>(LoadInt32(block + block::Counts)), counts::Size);
        if (!counts)
            return;
        before = LoadInt32(counts + counts::PredefinedSymbols);
        StoreInt32(counts + counts::PredefinedSymbols, symbol);
    }
    ~LibraryComponent()
    {
        if (counts)
            qenvyn::StoreInt32(counts + qenvyn::counts::PredefinedSymbols, before);
    }
    LibraryComponent(const LibraryComponent&) = delete;
    LibraryComponent& operator=(const LibraryComponent&) = delete;

private:
    std::byte* counts = nullptr;
    std::int32_t before = 0;
};
