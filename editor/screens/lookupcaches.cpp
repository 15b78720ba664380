// The lookups the screens, dialogs and geometry code share that the
// application and the commands reset or fill: the name table of the component dialogs' current library,
// the plan tree and the plan-point pool.
#include "base/editorstate.h"
#include "base/inifile.h"
#include "plan/planpointpool.h"
#include "plan/plantree.h"
#include "screens/frameservices.h"
#include "screens/librarytable.h"
#include "screens/screenservices.h"

#include "panorix/panorix.h"
#include "panorix/pxlibrary.h"
#include "tessaro/tessaro.h"
#include "win/prefault.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

constinit int16_t& SkipLocateRebuild = TheCoreState.SkipLocateRebuild;
constinit int16_t& ViewDrawnFlag = TheCoreState.SkipLocateRebuild;
constinit int16_t& CurrentModuleState = TheCoreState.CurrentModuleState;
constinit int16_t& TreeWindowOpen = TheCoreState.TreeWindowOpen;

namespace {

namespace table = velora::librarytable;

// The table the names were written into, the library they are of (-1: none
// yet) and how many rows it got. A table at another address, or one whose
// row count is not what was written, is a new processor's, which holds no
// library's names yet.
constinit std::byte*& BoundTable = TheCoreState.BoundTable;
constinit int16_t& CurrentLibraryIndex = TheCoreState.CurrentLibraryIndex;
constinit int32_t& WrittenRows = TheCoreState.WrittenRows;

void StoreInt32(std::byte* at, int32_t value)
{
    std::memcpy(at, &value, sizeof value);
}

int32_t LoadInt32(const std::byte* at)
{
    int32_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void WriteRow(std::byte* row, const char* name, int32_t line, int32_t symbolType)
{
    size_t length = std::min(std::strlen(name), table::NameLength);
    std::memset(row + table::RowName, ' ', table::NameLength);
    std::memcpy(row + table::RowName, name, length);
    StoreInt32(row + table::RowLine, line);
    StoreInt32(row + table::RowSymbolType, symbolType);
}

} // namespace

int16_t LoadLibraryNameTable(int16_t libraryIndex)
{
    auto* base = static_cast<std::byte*>(GETVYNLIBRARYTABLE());
    if (base != BoundTable || (base && LoadInt32(base + table::RowCount) != WrittenRows)) {
        BoundTable = base;
        CurrentLibraryIndex = -1;
    }
    if (base && libraryIndex == CurrentLibraryIndex)
        return 1;
    const CVYNLibrary* library = PXGETLIBRARY(libraryIndex, 0);
    if (!library || !base)
        return 0;

    CString directory;
    GetIniString(directory, "paths", "QENZPath");
    VYNLOADLIBRARYNAME(directory + library->m_strFileName);

    const int entries = std::min<int>(library->m_entries.GetSize(), table::Rows);
    const int previous = CurrentLibraryIndex >= 0 ? LoadInt32(base + table::RowCount) : table::Rows;
    const int blankTo = std::min<int>(std::max(entries, previous), table::Rows);
    // The rows of a first fill lie on pages never touched before.
    win::BringIntoMemory(base + table::FirstRow, std::size_t(blankTo) * table::RowSize);
    for (int i = 0; i < entries; ++i) {
        const CVYNLibEntry* entry = library->m_entries.GetAt(i);
        std::byte* row = base + table::FirstRow + i * table::RowSize;
        if (entry)
            WriteRow(row, entry->m_strUName, entry->m_lLine, entry->m_lSymbolType);
        else
            WriteRow(row, "", 0, 0);
    }
    StoreInt32(base + table::RowCount, entries);
    WrittenRows = entries;
    StoreInt32(base + table::AfterRows, 0);
    for (int i = entries; i < blankTo; ++i)
        WriteRow(base + table::FirstRow + i * table::RowSize, "", 0, 0);
    CurrentLibraryIndex = libraryIndex;
    return 1;
}

void ResetLookupCaches(int16_t flag)
{
    ReleasePlanTree();
    if (flag)
        FreePlanPointPool();
    else
        ThePlanPointPool().Rewind();
}

void ResetGeometryPool()
{
    ReleasePlanTree();
    FreePlanPointPool();
}
