/*
 * Answers series names by linear search of two constant tables. Names is keyed by family, report
 * number and variable number. Subjects gives each report-block subject type the family and report
 * its series come from. SubjectSeriesName finds the subject's row and hands over to SeriesName:
 * the site's series n becomes weather report n with variable WeatherVariableNumber, and other
 * subjects' series become variables of their report. A miss at either step gives an empty view,
 * and a hit views a string literal that lives for the whole program.
 */
#include "names.h"

#include "include/verbix/numbering.h"

#include <algorithm>
#include <array>

namespace verbix {

namespace {

// A family, report and variable name one series; SeriesName takes the first row that matches all
// three.
struct NameRow {
    Family family;
    std::int16_t report;
    std::int16_t variable;
    std::string_view name;
};

using enum Family;

// Every series the simulation writes, in report and variable order.
constexpr NameRow Names[] = {
    {Hourly, SpaceLoadsReport, 1, "Total Load"},
    {Hourly, SpaceLoadsReport, 2, "Wall Cond"},
    {Hourly, SpaceLoadsReport, 3, "Roof Cond"},
    {Hourly, SpaceLoadsReport, 4, "Glss & Frm Cond"},
    {Hourly, SpaceLoadsReport, 5, "Glass Solar"},
    {Hourly, SpaceLoadsReport, 6, "Door Cond"},
    {Hourly, SpaceLoadsReport, 7, "Int. Surfaces"},
    {Hourly, SpaceLoadsReport, 8, "Undergrnd Surf"},
    {Hourly, SpaceLoadsReport, 9, "Occup To Space"},
    {Hourly, SpaceLoadsReport, 10, "Light To Space"},
    {Hourly, SpaceLoadsReport, 11, "Equip To Space"},
    {Hourly, SpaceLoadsReport, 12, "Proc To Space"},
    {Hourly, SpaceLoadsReport, 13, "Infiltration"},
    {Hourly, AirSystemsReport, 1, "Heating Coil Load"},
    {Hourly, AirSystemsReport, 2, "Cooling Coil Load"},
    {Hourly, AirSystemsReport, 3, "Unmet Heating Load"},
    {Hourly, AirSystemsReport, 4, "Unmet Cooling Load"},
    {Hourly, AirSystemsReport, 5, "Outside Air Load"},
    {Hourly, AirSystemsReport, 6, "Electric Heating Energy"},
    {Weather, 1, WeatherVariableNumber, "Dry-Bulb Temperature"},
    {Weather, 2, WeatherVariableNumber, "Wet-Bulb Temperature"},
    {Weather, 3, WeatherVariableNumber, "Atmospheric Pressure"},
    {Weather, 4, WeatherVariableNumber, "Wind Speed"},
    {Weather, 5, WeatherVariableNumber, "Wind Direction"},
    {Weather, 6, WeatherVariableNumber, "Global Horizontal Solar"},
    {Weather, 7, WeatherVariableNumber, "Direct Normal Solar"},
    {Weather, 8, WeatherVariableNumber, "Diffuse Horizontal Solar"},
    {Weather, 9, WeatherVariableNumber, "Cloud Cover"},
};

// What a report block on each subject reports: the variables of one hourly
// report, or (the site) the weather variables, series n being report n.
struct SubjectRow {
    std::int16_t symbolType;
    Family family;
    std::int16_t report; // hourly subjects only
};
// A space and the building both map to the loads report, so they share its 13 names; the site
// row's report field is never read.
constexpr SubjectRow Subjects[] = {
    {SpaceSubject, Hourly, SpaceLoadsReport},
    {BuildingSubject, Hourly, SpaceLoadsReport},
    {SystemSubject, Hourly, AirSystemsReport},
    {SiteSubject, Weather, 0},
};

} // namespace

std::string_view SeriesName(Family family, std::int16_t report, std::int16_t variable)
{
    const auto* row = std::find_if(std::begin(Names), std::end(Names), [&](const NameRow& r) {
        return r.family == family && r.report == report && r.variable == variable;
    });
    return row == std::end(Names) ? std::string_view{} : row->name;
}

// SpaceSubject series 48 looks for loads variable 48 and finds none, giving empty. SiteSubject
// series 7 becomes weather report 7, "Direct Normal Solar".
std::string_view SubjectSeriesName(std::int16_t subjectType, std::int16_t series)
{
    const auto* row = std::find_if(std::begin(Subjects), std::end(Subjects),
                                   [&](const SubjectRow& r) { return r.symbolType == subjectType; });
    if (row == std::end(Subjects))
        return {};
    if (row->family == Weather)
        return SeriesName(Weather, series, WeatherVariableNumber);
    return SeriesName(Hourly, row->report, series);
}

} // namespace verbix
