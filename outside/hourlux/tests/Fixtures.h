// Results files for HOURLUX's tests, made from text descriptions in a
// scratch folder, and the viewer's records as the viewer sets them up.
#pragma once

#include "harness/scratch.h"
#include "hourlux/hourlux.h"
#include "resultsformat/description.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace fixtures {

// A scratch folder whose files the library reaches by DOS paths.
class ResultsFolder {
public:
    // Writes the file a description gives; its DOS path.
    std::string Describe(const std::string& name, const std::string& description) const
    {
        auto bytes = resultsformat::FormatDescribedFile(description, name);
        m_scratch.Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return DosPath(name);
    }
    std::string DosPath(const std::string& name) const { return "Z:" + m_scratch.File(name); }
    const harness::TemporaryDirectory& Scratch() const { return m_scratch; }

private:
    harness::TemporaryDirectory m_scratch;
};

// A record the viewer has allocated and filled with a path and a kind.
inline std::unique_ptr<ResultsFileInfo> FileInfo(const std::string& dosPath, std::int16_t kind)
{
    auto info = std::make_unique<ResultsFileInfo>();
    std::memset(info.get(), 0, sizeof(ResultsFileInfo));
    std::strncpy(info->path, dosPath.c_str(), sizeof info->path - 1);
    info->kind = kind;
    return info;
}

// The viewer's default filter: the week of January 1, hour by hour.
inline HourlyFilter DefaultFilter()
{
    HourlyFilter f{};
    f.kind = 1;
    std::strcpy(f.description, "Hourly data for the week of Jan. 1 (default)");
    f.displayPeriod = hourlux::PeriodWeek;
    f.timeStep = hourlux::StepHourly;
    f.userDefined = 1;
    for (int d = 0; d < hourlux::DayTypes; ++d)
        f.periodFilterDays[d] = f.descriptionDays[d] = f.descriptionFilterDays[d] = 1;
    f.periodFilterEndHour = f.descriptionEndHour = f.descriptionFilterEndHour = 23;
    f.rangeEndMonth = 11;
    f.rangeEndDay = 30;
    f.rangeEndHour = 23;
    return f;
}

// A request as the viewer hands it over: reset rows, default filters, a
// value block of points x assigned rows.
class Request {
public:
    Request()
    {
        std::memset(&m_request, 0, sizeof m_request);
        for (SeriesSpec& s : m_request.series) {
            s.w0 = 1;
            s.slot = -1;
            s.filterIndex = -1;
            s.w6 = s.w7 = 1;
            s.w8 = s.w13 = -1;
            s.firstNameKey = s.w12 = 1;
            s.decimals = -999;
            s.factor = 1.0f;
        }
        for (HourlyFilter& f : m_request.filters)
            f = DefaultFilter();
    }
    DataRequest& operator*() { return m_request; }
    DataRequest* operator->() { return &m_request; }
    DataRequest* get() { return &m_request; }

    // An hourly (or weather) series of `slot` using filter `filter`.
    SeriesSpec& Hourly(int row, int slot, int filter, int report, int variable, const char* component = "")
    {
        SeriesSpec& s = m_request.series[row];
        s.slot = std::int16_t(slot);
        s.filterIndex = std::int16_t(filter);
        s.reportNumber = std::int16_t(report);
        s.variableNumber = std::int16_t(variable);
        // The name cut to the field, zeros after it.
        std::size_t length = std::min<std::size_t>(std::strlen(component), hourlux::NameSize - 1);
        std::memset(s.secondName, 0, sizeof s.secondName);
        std::memcpy(s.secondName, component, length);
        return s;
    }
    // Makes room for the values once the rows are set: `points` per series.
    void Allocate(int points)
    {
        int assigned = 0;
        for (int row = 0; row < hourlux::DataRows; ++row)
            assigned += m_request.series[row].slot >= 0;
        m_request.pointsPerSeries = std::int16_t(points);
        m_request.assignedSeries = std::int16_t(assigned);
        m_values.assign(std::size_t(points * assigned), 12345.0);
        m_request.values = m_values.data();
    }
    std::vector<double> Series(int assigned) const
    {
        const int points = m_request.pointsPerSeries;
        return std::vector<double>(m_values.begin() + assigned * points,
                                   m_values.begin() + (assigned + 1) * points);
    }

private:
    DataRequest m_request;
    std::vector<double> m_values;
};

// The open-file table of the viewer.
struct Table {
    ResultsFileInfo* slots[hourlux::ResultsSlots] = {};
};

} // namespace fixtures
