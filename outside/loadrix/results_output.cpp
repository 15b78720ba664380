/*
 * Lays the run's results out as results files: hourly files for space loads and system variables,
 * and non-hourly report files for loads, systems and energy. Each file's header comes from
 * HeaderOf. An hourly file is built as an HourlyFile whose entries and source series are pushed in
 * step, so entry i is filled from sources[i] when WriteHourlyFile streams it to the AtomicFile.
 * HourlySelectionFromInput decides which components and variables the hourly files hold.
 * HourlySpaces caps the spaces so the loads file's names fit the format's MaxComponents.
 */
#include "results_output.h"

#include <algorithm>
#include <cmath>

namespace loadrix {

namespace {

resultsformat::ResultsHeader HeaderOf(const Building& building, resultsformat::FileKind kind)
{
    resultsformat::ResultsHeader header;
    header.kind = kind;
    // A year the format does not accept is written as 0.
    header.year = static_cast<std::int16_t>(
        resultsformat::IsValidYear(building.period.year) ? building.period.year : 0);
    header.jan1Weekday = static_cast<std::int16_t>(building.calendar.jan1Weekday);
    // Holidays are written as 1-based day numbers, so the year's first day is 1.
    for (int d = 0; d < DaysPerYear; ++d)
        if (building.calendar.holiday[std::size_t(d)])
            header.holidays.push_back(static_cast<std::int16_t>(d + 1));
    return header;
}

// Sums and largest values of an hourly series by month.
struct Monthly {
    // Each field holds 12 values, January first.
    std::vector<double> sum = std::vector<double>(12, 0.0), peak = std::vector<double>(12, 0.0),
                        hoursAbove = std::vector<double>(12, 0.0);
};
// Walks the series month by month with one running hour index, so it expects the year's hours from
// January 1 onward. peak starts at 0, so a month with only negative values has a peak of 0.
// hoursAbove counts the hours above threshold.
Monthly ByMonth(const HourlySeries& series, double threshold = 1e-6)
{
    Monthly m;
    int hour = 0;
    for (std::size_t month = 0; month < 12; ++month)
        for (int h = 0; h < MonthDays[month] * 24; ++h, ++hour) {
            const double v = series[std::size_t(hour)];
            m.sum[month] += v;
            m.peak[month] = std::max(m.peak[month], v);
            m.hoursAbove[month] += v > threshold;
        }
    return m;
}

resultsformat::NonHourlyRecord Record(std::int16_t report, std::int16_t item, const std::string& name,
                                      std::vector<double> values)
{
    resultsformat::NonHourlyRecord record;
    record.key[0] = report;
    record.key[1] = item;
    record.componentName = name;
    record.values = std::move(values);
    return record;
}

std::vector<resultsformat::NonHourlyRecord> ReportRecords(const LoadsSummary& summary,
                                                          const std::string& name)
{
    auto asList = [](const auto& sums) { return std::vector<double>(sums.begin(), sums.end()); };
    std::vector<resultsformat::NonHourlyRecord> records;
    // Five records per summary, always in this order, all under the space loads report.
    auto add = [&](LoadsReportItem item, std::vector<double> values) {
        records.push_back(Record(SpaceLoadsReport, item, name, std::move(values)));
    };
    add(MonthlyHeatingEnergy, asList(summary.heating));
    add(MonthlyCoolingEnergy, asList(summary.cooling));
    add(MonthlyPeakHeating, asList(summary.peakHeating));
    add(MonthlyPeakCooling, asList(summary.peakCooling));
    add(AnnualComponents, asList(summary.annual));
    return records;
}

} // namespace

int WriteHourlyFile(const HourlyFile& file, hostfs::AtomicFile& out)
{
    // Copies one entry's series into the writer's buffer, dividing by 1000 when the file is in
    // kilowatts.
    auto fill = [&](std::size_t entry, std::span<float> values) {
        const HourlySeries& source = *file.sources[entry];
        if (file.kilowatts)
            std::transform(source.begin(), source.end(), values.begin(), [](float w) { return w / 1000.0f; });
        else
            std::copy(source.begin(), source.end(), values.begin());
    };
    // Answers whatever the writer answers; the descriptor and the writes both go through the
    // AtomicFile.
    return resultsformat::WriteHourlyResults(
        file.content, fill, out.Descriptor(),
        [&](const void* data, std::size_t size) { return out.Write(data, size); });
}

HourlyFile HourlySystemsFile(const Building& building, const std::vector<AirSystem>& systems,
                             const SystemResults& results, const HourlySelection& selection)
{
    HourlyFile hourly;
    resultsformat::ResultsFile& file = hourly.content;
    file.header = HeaderOf(building, resultsformat::FileKind::Hourly);
    for (std::size_t i = 0; i < systems.size(); ++i) {
        const auto chosen = selection.systems.find(static_cast<int>(i));
        // chosen is read only when everything is false, and a miss has already been skipped by
        // then.
        if (!selection.everything && chosen == selection.systems.end())
            continue;
        // Uses break, not continue: once the names are full, no later system is written.
        if (file.header.componentNames.size() == std::size_t(resultsformat::MaxComponents))
            break;
        const auto nameIndex = static_cast<std::int16_t>(file.header.componentNames.size());
        file.header.componentNames.push_back(systems[i].name);
        for (int v = 0; v < SystemVariableCount; ++v) {
            // Variable numbers are 1-based. ElectricHeating is left out for systems without
            // electric heat, even when it is asked for.
            if ((v == ElectricHeating && !systems[i].electricHeat) ||
                (!selection.everything && !chosen->second.count(v + 1)))
                continue;
            // The entry and its source are pushed together, keeping the two vectors in step.
            file.entries.push_back({AirSystemsReport, static_cast<std::int16_t>(v + 1), nameIndex, {}});
            hourly.sources.push_back(&results.systems[i][std::size_t(v)]);
        }
    }
    return hourly;
}

resultsformat::ResultsFile SystemsReportFile(const Building& building, const std::vector<AirSystem>& systems,
                                             const SystemResults& results)
{
    resultsformat::ResultsFile file;
    file.header = HeaderOf(building, resultsformat::FileKind::NonHourly);
    for (std::size_t i = 0; i < systems.size(); ++i) {
        const auto& s = results.systems[i];
        const std::string& name = systems[i].name;
        // Each system gets records for heating and cooling coil energy and peaks, and hours with
        // unmet heating and cooling load above 1e-6. Electric heating is added only when the
        // system has it.
        Monthly heating = ByMonth(s[HeatingCoilLoad]), cooling = ByMonth(s[CoolingCoilLoad]);
        file.records.push_back(Record(AirSystemsReport, MonthlyHeatingCoilEnergy, name, heating.sum));
        file.records.push_back(Record(AirSystemsReport, MonthlyCoolingCoilEnergy, name, cooling.sum));
        file.records.push_back(Record(AirSystemsReport, MonthlyPeakHeatingCoil, name, heating.peak));
        file.records.push_back(Record(AirSystemsReport, MonthlyPeakCoolingCoil, name, cooling.peak));
        file.records.push_back(Record(AirSystemsReport, MonthlyUnmetHeatingHours, name,
                                      ByMonth(s[UnmetHeatingLoad]).hoursAbove));
        file.records.push_back(Record(AirSystemsReport, MonthlyUnmetCoolingHours, name,
                                      ByMonth(s[UnmetCoolingLoad]).hoursAbove));
        if (systems[i].electricHeat)
            file.records.push_back(
                Record(AirSystemsReport, MonthlyElectricHeating, name, ByMonth(s[ElectricHeating]).sum));
    }
    return file;
}

resultsformat::ResultsFile EnergyReportFile(const Building& building, const Plant& plant,
                                            const PlantResults& results)
{
    resultsformat::ResultsFile file;
    file.header = HeaderOf(building, resultsformat::FileKind::NonHourly);
    auto& records = file.records;
    // End uses carry no component name: items 1 to 3 are lights, equipment and resistance heat.
    records.push_back(Record(EndUseReport, 1, "", results.lights));
    records.push_back(Record(EndUseReport, 2, "", results.equipment));
    records.push_back(Record(EndUseReport, 3, "", results.resistanceHeat));
    // For meters and units, items 1 to 3 are energy or load, peak, and the optional charge or
    // energy. The optional item is left out when absent.
    for (std::size_t m = 0; m < plant.meters.size(); ++m) {
        const auto& meter = results.meters[m];
        records.push_back(Record(MeterReport, 1, plant.meters[m].name, meter.energy));
        records.push_back(Record(MeterReport, 2, plant.meters[m].name, meter.peak));
        if (meter.charge)
            records.push_back(Record(MeterReport, 3, plant.meters[m].name, *meter.charge));
    }
    for (std::size_t u = 0; u < plant.units.size(); ++u) {
        const auto& unit = results.units[u];
        records.push_back(Record(PlantUnitReport, 1, plant.units[u].name, unit.load));
        records.push_back(Record(PlantUnitReport, 2, plant.units[u].name, unit.peak));
        if (unit.energy)
            records.push_back(Record(PlantUnitReport, 3, plant.units[u].name, *unit.energy));
    }
    // One record per loop, holding its unmet load by month.
    for (std::size_t l = 0; l < plant.loops.size(); ++l)
        records.push_back(Record(LoopReport, 1, plant.loops[l], results.unmetLoopLoad[l]));
    return file;
}

HourlyFile HourlyLoadsFile(const Building& building, const LoadsResults& results,
                           const HourlySelection& selection)
{
    HourlyFile hourly;
    // The loads series are divided by 1000 as they are written.
    hourly.kilowatts = true;
    resultsformat::ResultsFile& file = hourly.content;
    file.header = HeaderOf(building, resultsformat::FileKind::Hourly);
    auto addEntries = [&](const std::array<HourlySeries, LoadComponentCount>& loads, std::int16_t nameIndex,
                          const std::set<int>* variables) {
        for (int c = 0; c < LoadComponentCount; ++c) {
            // A null set takes every component; otherwise only the listed 1-based numbers are
            // taken.
            if (variables && !variables->count(c + 1))
                continue;
            file.entries.push_back({SpaceLoadsReport, static_cast<std::int16_t>(c + 1), nameIndex, {}});
            hourly.sources.push_back(&loads[std::size_t(c)]);
        }
    };
    // The building's loads carry no name; then the spaces.
    if (selection.everything || !selection.building.empty())
        addEntries(results.building, -1, selection.everything ? nullptr : &selection.building);
    const std::vector<bool> held = HourlySpaces(building, selection);
    for (std::size_t i = 0; i < building.spaces.size(); ++i) {
        if (!held[i])
            continue;
        const auto nameIndex = static_cast<std::int16_t>(file.header.componentNames.size());
        file.header.componentNames.push_back(building.spaces[i].name);
        addEntries(results.spaces[i].components, nameIndex,
                   selection.everything ? nullptr : &selection.spaces.at(static_cast<int>(i)));
    }
    return hourly;
}

// Marks the selected spaces in order until MaxComponents are marked, and drops the selected spaces
// after that. For example, with a limit of 2 and spaces 0, 3 and 5 selected, space 5 is not held.
std::vector<bool> HourlySpaces(const Building& building, const HourlySelection& selection)
{
    std::vector<bool> held(building.spaces.size(), false);
    std::size_t named = 0;
    for (std::size_t i = 0; i < building.spaces.size() && named < std::size_t(resultsformat::MaxComponents);
         ++i)
        if (selection.everything || selection.spaces.count(static_cast<int>(i))) {
            held[i] = true;
            ++named;
        }
    return held;
}

HourlySelection HourlySelectionFromInput(const StandardInput& input, const Building& building,
                                         const std::vector<AirSystem>& systems)
{
    HourlySelection selection;
    auto reports = input.All("HOURLY-REPORT");
    // Without any HOURLY-REPORT the selection is returned as constructed. With one, only what the
    // reports name is held.
    if (reports.empty())
        return selection;
    selection.everything = false;
    auto indexOf = [](const auto& items, const std::string& name) {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].name == name)
                return static_cast<int>(i);
        return -1;
    };
    // Every report and block adds into the same sets, so repeated numbers merge.
    for (const Component* report : reports) {
        const Value* blocks = report->Find("REPORT-BLOCK");
        if (!blocks || blocks->kind != Value::Kind::List)
            continue;
        for (const Value& name : blocks->items) {
            const Component* block = name.IsName() ? input.Find("REPORT-BLOCK", name.text) : nullptr;
            const Value* subject = block ? block->Find("VARIABLE-TYPE") : nullptr;
            const Value* list = block ? block->Find("VARIABLE-LIST") : nullptr;
            // Blocks that are missing, or that lack a subject or a variable list, are skipped.
            if (!subject || !list || list->kind != Value::Kind::List)
                continue;
            std::set<int> variables;
            for (const Value& v : list->items)
                if (v.IsNumber())
                    variables.insert(static_cast<int>(std::lround(v.number)));
            std::set<int>* into = nullptr;
            // The building codes are tried first, then a space name, then a system name, so a name
            // shared by a space and a system goes to the space.
            if (subject->IsCode("BUILDING-LOADS") || subject->IsCode("BUILDING-ENERGY"))
                into = &selection.building;
            else if (int space = subject->IsName() ? indexOf(building.spaces, subject->text) : -1; space >= 0)
                into = &selection.spaces[space];
            else if (int system = subject->IsName() ? indexOf(systems, subject->text) : -1; system >= 0)
                into = &selection.systems[system];
            // The weather's series are in the run's weather file; other
            // subjects have no hourly series.
            if (into)
                into->insert(variables.begin(), variables.end());
        }
    }
    return selection;
}

resultsformat::ResultsFile LoadsReportFile(const Building& building, const LoadsResults& results,
                                           const std::vector<DesignDay>& designDays,
                                           const std::vector<DesignLoads>& designLoads)
{
    resultsformat::ResultsFile file;
    file.header = HeaderOf(building, resultsformat::FileKind::NonHourly);
    // The design days' peaks of one space (-1: the building), kW.
    auto addDesign = [&](int space, const std::string& name) {
        for (bool cooling : {false, true}) {
            std::vector<double> peaks;
            for (std::size_t d = 0; d < designDays.size(); ++d)
                if (designDays[d].cooling == cooling)
                    peaks.push_back(
                        (space < 0 ? designLoads[d].building : designLoads[d].spaces[std::size_t(space)]) /
                        1000.0);
            if (!peaks.empty())
                file.records.push_back(Record(SpaceLoadsReport,
                                              cooling ? CoolingDesignLoad : HeatingDesignLoad, name,
                                              std::move(peaks)));
        }
    };
    // The building comes first under an empty name, followed by each space's summary and design
    // peaks in the building's order.
    file.records = ReportRecords(results.buildingSummary, "");
    addDesign(-1, "");
    for (std::size_t i = 0; i < building.spaces.size(); ++i) {
        auto records = ReportRecords(results.spaces[i].summary, building.spaces[i].name);
        std::move(records.begin(), records.end(), std::back_inserter(file.records));
        addDesign(static_cast<int>(i), building.spaces[i].name);
    }
    return file;
}

} // namespace loadrix
