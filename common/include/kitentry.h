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
