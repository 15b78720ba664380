// The outside kits' numbered entries, as the programs reach them: by the
// kit's module name and the entry's number.
#pragma once

#include "win/modules.h"

// A kit's numbered entry; null when the kit is not loaded or lacks it.
template <class Procedure> Procedure KitEntry(const char* kit, WORD number)
{
    HINSTANCE module = GetModuleHandle(kit);
    return module ? modules::GetNumberedProc<Procedure>(module, number) : nullptr;
}

// The same for a call site that calls the entry often: the answer is kept
// and looked up again only when `kit` differs or the module table changed.
template <class Procedure, WORD Number> Procedure RememberedKitEntry(const char* kit)
{
    struct Remembered {
        const char* kit = nullptr;
        unsigned generation = 0;
        Procedure entry = nullptr;
    };
    static thread_local Remembered remembered;
    const unsigned generation = modules::Generation();
    if (remembered.kit != kit || remembered.generation != generation) {
        remembered.entry = KitEntry<Procedure>(kit, Number);
        remembered.kit = kit;
        remembered.generation = generation;
    }
    return remembered.entry;
}
