// PANORIX's binary caches as a damaged disk or another version may leave
// them: the first byte chooses the table (the screen definitions, the
// symbols, the unit labels), the rest is the archive after its stamps. Any
// bytes load or raise the archive's exception, and what a failed load built
// is discarded as the loader discards it.
#include "panorix/panorixdata.h"
#include "panorix/pxsymbols.h"
#include "panorix/pxunits.h"

#include "harness/scratch.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static harness::TemporaryDirectory scratch;
    if (size == 0)
        return 0;
    std::string path =
        scratch.Write("CACHE.BIN", std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    CPanorixData root;
    CPXSymArray symbols;
    CPXUnitLabelArray units;
    try {
        CFile file(path.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        switch (data[0] % 3) {
        case 0:
            root.SerializeArrays(ar);
            break;
        case 1:
            symbols.Serialize(ar);
            break;
        case 2:
            units.Serialize(ar);
            break;
        }
    } catch (CException* e) {
        e->Delete();
    }
    root.DeleteContents();
    symbols.DeleteAll();
    units.DeleteAll();
    return 0;
}
