// The kit's start and release calls, reached by number.
#include "spread/spread.h"
#include "spread/startup.h"

#include "win/modules.h"

namespace {

using namespace spread::entry;

// Runs internal::StartSpreadKit inside win::CallExport, labelled as TBPRO1W's Start and given
// BOOL(FALSE) as its result type and value.
BOOL StartEntry(HINSTANCE program)
{
    return win::CallExport("TBPRO1W", "Start", BOOL(FALSE),
                           [&] { return internal::StartSpreadKit(program); });
}

// Answers straight from SpreadKitServesLevel, without going through CallExport.
BOOL LevelEntry(int16 level)
{
    return internal::SpreadKitServesLevel(level);
}

BOOL ReleaseEntry()
{
    return win::CallExport("TBPRO1W", "Release", BOOL(FALSE), [] { return internal::ReleaseSpreadKit(); });
}

// Maps each number from spread::entry to its function; a number not listed here gets no entry from
// this module.
const modules::NumberedEntry Entries[] = {
    {Start, reinterpret_cast<FARPROC>(&StartEntry)},
    {Level, reinterpret_cast<FARPROC>(&LevelEntry)},
    {Release, reinterpret_cast<FARPROC>(&ReleaseEntry)},
};

// Binds the table to "TBPRO1W.DLL", the name LoadLibrary is given.
modules::NumberedLibrary library(spread::StartModule, Entries);

} // namespace
