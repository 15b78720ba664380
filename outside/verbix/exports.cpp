// VERBIX's entries: each one through the export adapter, so that no
// exception leaves it.
#include "include/verbix/numbering.h"
#include "include/verbix/verbix.h"
#include "names.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::string_view ModuleName = "VERBIX";

// Writes as much of the name as `length` characters hold, then the
// terminator; answers the characters written.
SHORT CopyName(std::string_view name, LPSTR buffer, SHORT length)
{
    if (!buffer || length < 0)
        return 0;
    const std::size_t count = std::min(name.size(), std::size_t(length));
    if (count > 0)
        std::memcpy(buffer, name.data(), count);
    buffer[count] = '\0';
    return static_cast<SHORT>(count);
}

} // namespace

SHORT GETVERBIX(SHORT report, SHORT variable, LPSTR buffer, SHORT length)
{
    return win::CallExport(ModuleName, __func__, [&] {
        return CopyName(verbix::SeriesName(verbix::Family::Hourly, report, variable), buffer, length);
    });
}

SHORT GETREPORTSTRING(SHORT report, LPSTR buffer, SHORT length)
{
    return win::CallExport(ModuleName, __func__, [&] {
        return CopyName(verbix::SeriesName(verbix::Family::Weather, report, verbix::WeatherVariableNumber),
                        buffer, length);
    });
}

SHORT GETZRSECSTRING(SHORT subjectType, SHORT series, LPSTR buffer, SHORT length)
{
    return win::CallExport(ModuleName, __func__, [&] {
        return CopyName(verbix::SubjectSeriesName(subjectType, series), buffer, length);
    });
}
