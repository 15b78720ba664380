// The non-hourly list catalogues (LOADS.LST and its kin) the viewer reads
// at its start, as LUMIRA.INI names them: any text is read, or refused with
// its message keeping what was read before the fault; then every entry
// read is named as the catalogue tree names it and found again from the
// series it makes, as a report's series are found. Nothing crashes, hangs
// or leaks.
#include "files/nonhourly.h"
#include "viewer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

void Walk(const CObArray& categories, const CObArray& children)
{
    for (int i = 0; i < children.GetSize(); ++i) {
        if (const auto* category = dynamic_cast<const CNHLCategory*>(children[i])) {
            Walk(categories, category->m_children);
            continue;
        }
        const auto* item = dynamic_cast<const CNHLItem*>(children[i]);
        if (!item)
            std::abort();
        (void)item->GetFullName("ZONE 1", "Total");
        SeriesSpec series;
        std::memset(&series, 0, sizeof series);
        SetSeriesFromItem(series, *item);
        // The entry itself or an earlier one that makes the same series.
        if (series.reportNumber >= 0 && !FindNHLItem(&categories, &series))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::TheViewer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::TheViewer().Begin("IN.LST", std::string_view(reinterpret_cast<const char*>(data), size));
    (void)LoadNonHourlyLists(TRUE);
    const CNHLDat* loads = GetNHLDatByExtension("IN.LRP");
    Walk(loads->m_categories, loads->m_categories);
    for (int i = 0; i < loads->m_keyLists.GetSize(); ++i)
        if (!loads->m_keyLists.FindKeyList(static_cast<CKeyList*>(loads->m_keyLists[i])->m_nNumber))
            std::abort();
    DeleteNonHourlyLists();
    return 0;
}
