#include "data_requests.h"

#include "filters.h"
#include "results_files.h"

#include "verbix/numbering.h"
#include "win/exports.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace hourlux {

namespace {

constexpr std::string_view ModuleName = "HOURLUX";

std::string_view Field(const char* text, std::size_t size)
{
    return std::string_view(text, strnlen(text, size));
}

// The open files of one call, each read the first time a series needs it.
class OpenFiles {
public:
    explicit OpenFiles(ResultsFileInfo* const* table) : m_table(table) {}

    // The slot's file, or null when the slot is empty or its file cannot be
    // read (said once on the failure channel).
    const resultsformat::ResultsReader* File(int slot)
    {
        if (slot < 0 || slot >= ResultsSlots || !m_table[slot])
            return nullptr;
        Slot& s = m_slots[std::size_t(slot)];
        if (!s.tried) {
            s.tried = true;
            try {
                s.file = OpenRecordFile(*m_table[slot]);
                s.calendar = CalendarOf(*m_table[slot], s.file->Content().header);
            } catch (const std::exception&) {
                win::RecordCurrentFailure(ModuleName, "GETFILTEREDDATA");
                s.file.reset();
            }
        }
        return s.file.get();
    }
    const Calendar& CalendarOfSlot(int slot) const { return *m_slots[std::size_t(slot)].calendar; }
    // Room for one series' year of values, each time overwritten whole.
    std::span<float> Year() { return {m_year.get(), std::size_t(HoursPerYear)}; }
    std::int16_t Kind(int slot) const { return m_table[slot]->kind; }

private:
    struct Slot {
        bool tried = false;
        std::shared_ptr<const resultsformat::ResultsReader> file;
        std::shared_ptr<const Calendar> calendar;
    };
    ResultsFileInfo* const* m_table;
    std::array<Slot, ResultsSlots> m_slots;
    std::unique_ptr<float[]> m_year = std::make_unique_for_overwrite<float[]>(HoursPerYear);
};

// The entry an hourly series names: the first with its report and variable
// numbers whose component name begins with the series' component name (any
// entry when that is empty), as the viewer chose it. A weather file's
// entries are found by their report number alone; an EEI file's series take
// its first entry when none matches.
const resultsformat::HourlyEntry* FindEntry(const resultsformat::ResultsFile& file, const SeriesSpec& series)
{
    const std::string_view component = Field(series.secondName, sizeof series.secondName);
    const bool weather = file.header.kind == resultsformat::FileKind::Weather;
    for (const auto& entry : file.entries) {
        if (entry.reportNumber != series.reportNumber)
            continue;
        if (weather ? series.variableNumber != verbix::WeatherVariableNumber
                    : entry.variableNumber != series.variableNumber)
            continue;
        const auto& names = file.header.componentNames;
        const std::string_view name = entry.nameIndex >= 0 && std::size_t(entry.nameIndex) < names.size()
                                          ? std::string_view(names[std::size_t(entry.nameIndex)])
                                          : std::string_view{};
        if (name.starts_with(component))
            return &entry;
    }
    if (file.header.kind == resultsformat::FileKind::Eei && !file.entries.empty())
        return &file.entries.front();
    return nullptr;
}

// The record a non-hourly series names: its catalogue item's integers 1
// and 2 (report and variable number) and its component, the one chosen
// under a keyed heading, else the one chosen under the item from a key
// object; none for the building's records.
const resultsformat::NonHourlyRecord* FindRecord(const resultsformat::ResultsFile& file,
                                                 const SeriesSpec& series)
{
    std::string_view component = Field(series.secondName, sizeof series.secondName);
    if (component.empty() && series.firstNameKey >= 2000)
        component = Field(series.firstName, sizeof series.firstName);
    for (const auto& record : file.records)
        if (record.key[0] == series.reportNumber && record.key[1] == series.variableNumber &&
            record.componentName == component)
            return &record;
    return nullptr;
}

// The values of one series, at most `points` of them; empty when it names
// nothing that is there.
std::vector<double> SeriesValues(OpenFiles& files, const DataRequest& request, const SeriesSpec& series)
{
    const resultsformat::ResultsReader* file = files.File(series.slot);
    if (!file)
        return {};
    const resultsformat::ResultsFile& content = file->Content();
    if (files.Kind(series.slot) == KindNonHourly) {
        const auto* record = FindRecord(content, series);
        return record ? record->values : std::vector<double>{};
    }
    if (series.filterIndex < 0 || series.filterIndex >= FiltersPerRequest)
        return {};
    const auto* entry = FindEntry(content, series);
    if (!entry)
        return {};
    const std::span<float> year = files.Year();
    file->Values(std::size_t(entry - content.entries.data()), year);
    return ApplyFilter(year, files.CalendarOfSlot(series.slot), request.filters[series.filterIndex]);
}

bool FillRequest(OpenFiles& files, DataRequest& request)
{
    const int points = request.pointsPerSeries;
    const int room = request.assignedSeries;
    if (points <= 0 || room <= 0)
        return true;
    if (!request.values)
        return false;
    bool complete = true;
    int assigned = 0;
    for (int row = 0; row < DataRows; ++row) {
        const SeriesSpec& series = request.series[row];
        if (series.slot < 0)
            continue;
        if (assigned == room)
            return false; // more assigned rows than the block has room for
        std::vector<double> values;
        try {
            values = SeriesValues(files, request, series);
        } catch (const FilterError&) {
            win::RecordCurrentFailure(ModuleName, "GETFILTEREDDATA");
        } catch (const resultsformat::FormatError&) {
            // The file became shorter since it was opened.
            win::RecordCurrentFailure(ModuleName, "GETFILTEREDDATA");
        }
        if (values.empty())
            complete = false;
        for (int point = 0; point < points; ++point)
            SeriesValue(request, assigned, point) =
                std::size_t(point) < values.size() ? values[std::size_t(point)] : MissingValue;
        ++assigned;
    }
    return complete;
}

} // namespace

bool FillRequests(std::span<DataRequest* const> requests, ResultsFileInfo* const* table)
{
    OpenFiles files(table);
    bool complete = true;
    for (DataRequest* request : requests)
        if (!request || !FillRequest(files, *request))
            complete = false;
    return complete;
}

} // namespace hourlux
