/*
 * Turns the model's DESIGN-DAY components into DesignDay values and runs each one as a short loads
 * simulation. DesignDaysFromInput picks and checks the days. SimulateDesignDay builds a weather
 * year whose only filled days come from DesignDryBulb and the monthly clear-sky constants. It then
 * runs the building through them and keeps the peak of the run's last day for every space and for
 * the building.
 */
#include "design_days.h"

#include "simulation.h"
#include "sun.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace loadrix {

namespace {

// The clear sky by month: apparent extraterrestrial irradiance A (W/m2),
// optical depth B and diffuse factor C, so that the direct normal
// irradiance is A exp(-B / sin(altitude)) and the diffuse horizontal C
// times it.
constexpr double SkyA[12] = {1202, 1187, 1164, 1130, 1106, 1092, 1093, 1107, 1136, 1166, 1190, 1204};
constexpr double SkyB[12] = {0.141, 0.142, 0.149, 0.164, 0.177, 0.185,
                             0.186, 0.182, 0.165, 0.152, 0.144, 0.141};
constexpr double SkyC[12] = {0.103, 0.104, 0.109, 0.120, 0.130, 0.137,
                             0.138, 0.134, 0.121, 0.111, 0.106, 0.103};

// Days in each run; only the last one's loads are read.
constexpr int DaysRepeated = 7;

} // namespace

std::vector<DesignDay> DesignDaysFromInput(const StandardInput& input)
{
    std::vector<const Component*> listed;
    // Names are gathered from every BUILD-PARAMETERS in order, and items that are not names are
    // skipped. A name listed twice is simulated twice.
    for (const Component* parameters : input.All("BUILD-PARAMETERS"))
        if (const Value* list = parameters->Find("DESIGN-DAYS"); list && list->kind == Value::Kind::List)
            for (const Value& name : list->items)
                if (name.IsName()) {
                    const Component* day = input.Find("DESIGN-DAY", name.text);
                    if (!day)
                        throw InputError("The design day \"" + name.text + "\" is not in the model.");
                    listed.push_back(day);
                }
    // When no names are listed anywhere, every DESIGN-DAY of the model is used.
    if (listed.empty())
        listed = input.All("DESIGN-DAY");
    std::vector<DesignDay> days;
    for (const Component* c : listed) {
        DesignDay d;
        d.name = c->name;
        d.cooling = c->Code("TYPE") == "COOLING";
        auto high = c->Number("DRYBULB-HIGH");
        auto month = c->Number("MONTH");
        // A TYPE other than HEATING or COOLING is refused, just as a missing high or month is.
        if (!high || !month || (c->Code("TYPE") != "HEATING" && !d.cooling))
            throw InputError("The design day \"" + c->name + "\" has no type, high temperature or month.");
        d.high = *high;
        // RANGE defaults to 0, which gives a flat day at the high; DAY defaults to 21 and
        // CLEARNESS to 1.
        d.range = c->Number("DRYBULB-RANGE").value_or(0);
        d.month = static_cast<int>(std::lround(*month));
        d.day = static_cast<int>(std::lround(c->Number("DAY").value_or(21)));
        d.clearness = c->Number("CLEARNESS").value_or(1);
        if (DayOfYear(d.month, d.day) < 0)
            throw InputError("The design day \"" + c->name + "\" names a day the year does not have.");
        days.push_back(d);
    }
    return days;
}

double DesignDryBulb(const DesignDay& designDay, int hour)
{
    // Hour 15 gives a fraction of about 0.004, so the temperature is near the high. Hour 3 gives
    // about 0.996 and hour 9 about 0.565.
    const double fraction = (1 - std::cos(2 * std::numbers::pi * (hour - 0.5 - 15) / 24)) / 2;
    return designDay.high - designDay.range * fraction;
}

DesignLoads SimulateDesignDay(const StandardInput& input, const DesignDay& designDay,
                              const std::array<double, 12>& ground)
{
    const int date = DayOfYear(designDay.month, designDay.day);
    DesignRun run;
    // The run ends on the design date, so a date d gives days d-6 to d. Near the year's start the
    // first day is held at 0, and the run then ends on day 6 with the same weather.
    run.firstDay = std::max(0, date - (DaysRepeated - 1));
    run.lastDay = run.firstDay + DaysRepeated - 1;
    run.kind = designDay.cooling ? CoolingDesignDay : HeatingDesignDay;
    Building building = BuildingFromInput(input, &run);
    building.site.groundTemperature = ground;
    building.site.groundGiven = true;

    WeatherYear weather;
    // Hours outside the run stay WeatherHour{}.
    weather.hours.assign(HoursPerYear, WeatherHour{});
    const std::size_t month = std::size_t(designDay.month - 1);
    for (int day = run.firstDay; day <= run.lastDay; ++day)
        for (int hour = 1; hour <= 24; ++hour) {
            WeatherHour& w = weather.hours[std::size_t(day * 24 + hour - 1)];
            w.dryBulb = static_cast<float>(DesignDryBulb(designDay, hour));
            const SunPosition sun = SunAt(building.site, day, hour);
            // Heating days and hours with the sun down get no solar.
            if (designDay.cooling && sun.up) {
                const double direct = SkyA[month] * std::exp(-SkyB[month] / sun.up_) * designDay.clearness;
                w.directSolar = static_cast<float>(direct);
                w.diffuseSolar = static_cast<float>(SkyC[month] * direct);
            }
        }
    auto loads = SimulateLoads(building, weather, {});
    DesignLoads peaks;
    // Heating totals are negative, so flipping the sign lets both kinds be found as a maximum. A
    // day with no load of its kind peaks at 0.
    const double sign = designDay.cooling ? 1 : -1;
    auto peakOf = [&](const HourlySeries& total) {
        double peak = 0;
        for (int h = run.lastDay * 24; h < run.lastDay * 24 + 24; ++h)
            peak = std::max(peak, sign * total[std::size_t(h)]);
        return peak;
    };
    for (const SpaceLoads& space : loads->spaces)
        peaks.spaces.push_back(peakOf(space.components[TotalLoad]));
    peaks.building = peakOf(loads->building[TotalLoad]);
    return peaks;
}

} // namespace loadrix
