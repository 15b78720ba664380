// HOURLUX's entries: each one through the export adapter, so that no
// exception leaves it.
#include "data_requests.h"
#include "include/hourlux/hourlux.h"
#include "results_files.h"

namespace {

constexpr std::string_view ModuleName = "HOURLUX";

} // namespace

SHORT GETREPORTINDICES(ResultsFileInfo* info)
{
    return win::CallExport(ModuleName, __func__, [&] {
        if (!info)
            return SHORT{0};
        // Read first, so that a file that cannot be read leaves the record
        // as it was.
        const auto file = hourlux::OpenRecordFile(*info);
        hourlux::FillEntryTable(*info, file->Content());
        return SHORT{1};
    });
}

SHORT GETFILTEREDDATA(SHORT count, ResultsFileInfo** table, DataRequest** requests)
{
    return win::CallExport(ModuleName, __func__, [&] {
        if (count < 0 || (count > 0 && (!table || !requests)))
            return SHORT{0};
        if (count == 0)
            return SHORT{1};
        return hourlux::FillRequests({requests, std::size_t(count)}, table) ? SHORT{1} : SHORT{0};
    });
}
