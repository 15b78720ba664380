#include "simulation.h"

#include "sun.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace loadrix {

namespace {

// Volumetric heat capacity of air, W-h/m3-K (1.2 kg/m3 x 1006 J/kg-K).
constexpr double AirHeatCapacity = 1.2 * 1006.0 / 3600.0;
// The outside surface resistance that turns absorbed sun into a rise of the
// sol-air temperature, m2-K/W.
constexpr double OutsideSurfaceResistance = 0.04;

// The state a surface carries from hour to hour: the outside temperature
// its mass has taken up so far.
struct SurfaceState {
    double lagged = 0;
    double weight = 1; // share of the new sol-air temperature taken each hour
    Facing facing;
};

class LoadsRun {
public:
    LoadsRun(const Building& building, const WeatherYear& weather) : m_building(building), m_weather(weather)
    {
        for (const Space& space : building.spaces) {
            std::vector<SurfaceState> states;
            for (const Surface& s : space.surfaces)
                states.push_back(
                    {0, s.lagHours > 0 ? 1 - std::exp(-1 / s.lagHours) : 1, FacingOf(s.azimuth, s.tilt)});
            m_states.push_back(std::move(states));
        }
        m_ground = GroundTemperatures(building.site, weather);
        // Every series is written day by day as the run goes; only the days
        // outside the run period are zeroed here.
        const RunPeriod& period = building.period;
        auto make = [&](HourlySeries& series) {
            series.resize(HoursPerYear);
            std::fill(series.begin(), series.begin() + period.firstDay * 24, 0.0f);
            std::fill(series.begin() + std::min(HoursPerYear, (period.lastDay + 1) * 24), series.end(), 0.0f);
        };
        m_results.spaces.resize(building.spaces.size());
        for (SpaceLoads& loads : m_results.spaces) {
            for (HourlySeries& series : loads.components)
                make(series);
            make(loads.temperature);
        }
        for (HourlySeries& series : m_results.building)
            make(series);
        m_day.resize(building.spaces.size() * SeriesPerSpace * 24);
        m_results.simulatedDay.assign(DaysPerYear, false);
        m_results.outsideTemperature.reserve(weather.hours.size());
        for (const WeatherHour& h : weather.hours)
            m_results.outsideTemperature.push_back(h.dryBulb);
    }

    std::optional<LoadsResults> Run(const DayProgress& progress)
    {
        const RunPeriod& period = m_building.period;
        m_previous.clear();
        for (const Space& space : m_building.spaces)
            m_previous.push_back(space.heatSetPoint);
        bool first = true;
        for (int day = period.firstDay; day <= period.lastDay; ++day) {
            if (progress && progress(day))
                return std::nullopt;
            m_results.simulatedDay[std::size_t(day)] = true;
            m_buildingDay = {};
            for (int hour = 1; hour <= 24; ++hour) {
                SimulateHour(day, hour, first);
                first = false;
            }
            KeepDay(day);
        }
        return std::move(m_results);
    }

private:
    // A space's series in the day's buffer: its load components, then its
    // temperature.
    static constexpr std::size_t SeriesPerSpace = LoadComponentCount + 1;
    static constexpr std::size_t TemperatureSeries = LoadComponentCount;

    // The day's value of one series of a space at an hour (0-23).
    float& DayValue(std::size_t space, std::size_t series, int hour)
    {
        return m_day[(space * SeriesPerSpace + series) * 24 + std::size_t(hour)];
    }

    // Puts the simulated day's hours in their places in the year's series.
    // A day is gathered first so that each series takes its 24 hours at
    // once, rather than every series of every space an hour at a time.
    void KeepDay(int day)
    {
        const std::size_t at = std::size_t(day) * 24;
        for (std::size_t i = 0; i < m_results.spaces.size(); ++i) {
            SpaceLoads& loads = m_results.spaces[i];
            for (std::size_t k = 0; k < SeriesPerSpace; ++k) {
                HourlySeries& series = k == TemperatureSeries ? loads.temperature : loads.components[k];
                std::copy_n(&DayValue(i, k, 0), 24, series.begin() + std::ptrdiff_t(at));
            }
        }
        for (std::size_t k = 0; k < LoadComponentCount; ++k)
            std::copy_n(m_buildingDay[k].begin(), 24, m_results.building[k].begin() + std::ptrdiff_t(at));
    }

    void SimulateHour(int day, int hour, bool first)
    {
        const int index = day * 24 + hour - 1;
        const WeatherHour& w = m_weather.hours[std::size_t(index)];
        const double outside = w.dryBulb;
        const SunPosition sun = SunAt(m_building.site, day, hour);
        int month = 0, dayOfMonth = 0;
        MonthAndDay(day, month, dayOfMonth);
        const double ground = m_ground[std::size_t(month - 1)];
        const Schedules& schedules = m_building.schedules;
        auto fraction = [&](int schedule) {
            return schedule < 0 ? 1.0 : double(schedules.Value(schedule, index));
        };

        const int h = hour - 1;
        std::vector<double>& now = m_now;
        now.resize(m_building.spaces.size());
        for (std::size_t i = 0; i < m_building.spaces.size(); ++i) {
            const Space& space = m_building.spaces[i];
            // Each component's gain is conductance x (source - inside) + fixed.
            std::array<double, LoadComponentCount> conductance{}, driving{}, fixed{};
            for (std::size_t j = 0; j < space.surfaces.size(); ++j) {
                const Surface& s = space.surfaces[j];
                SurfaceState& state = m_states[i][j];
                const double ua = s.u * s.area;
                switch (s.kind) {
                case SurfaceKind::Wall:
                case SurfaceKind::Roof:
                case SurfaceKind::Door: {
                    const SolarOnSurface on = SolarOn(sun, w.directSolar, w.diffuseSolar,
                                                      m_building.site.groundReflectance, state.facing);
                    const double solAir = outside + s.absorptance * on.Total() * OutsideSurfaceResistance;
                    state.lagged = first ? solAir : state.lagged + state.weight * (solAir - state.lagged);
                    const LoadComponent c = s.kind == SurfaceKind::Wall   ? WallConduction
                                            : s.kind == SurfaceKind::Roof ? RoofConduction
                                                                          : DoorConduction;
                    conductance[c] += ua;
                    driving[c] += ua * state.lagged;
                    break;
                }
                case SurfaceKind::Window: {
                    const SolarOnSurface on = SolarOn(sun, w.directSolar, w.diffuseSolar,
                                                      m_building.site.groundReflectance, state.facing);
                    conductance[GlassConduction] += ua;
                    driving[GlassConduction] += ua * outside;
                    fixed[GlassSolar] +=
                        s.shgc * s.area * (on.beam * SunlitFraction(sun, state.facing, s) + on.diffuse);
                    break;
                }
                case SurfaceKind::Underground:
                    conductance[UndergroundSurfaces] += ua;
                    driving[UndergroundSurfaces] += ua * ground;
                    break;
                case SurfaceKind::Interior:
                    conductance[InteriorSurfaces] += ua;
                    driving[InteriorSurfaces] += ua * m_previous[std::size_t(s.adjacentSpace)];
                    break;
                }
            }
            const double air = AirHeatCapacity * space.airChanges * space.volume;
            conductance[Infiltration] += air;
            driving[Infiltration] += air * outside;
            fixed[Occupants] = space.people * space.peopleGain * fraction(space.peopleSchedule);
            fixed[Lights] = space.lighting * fraction(space.lightSchedule);
            fixed[Equipment] = space.equipment * fraction(space.equipmentSchedule);

            double totalConductance = 0, totalGain = 0;
            for (int c = TotalLoad + 1; c < LoadComponentCount; ++c) {
                totalConductance += conductance[std::size_t(c)];
                totalGain += driving[std::size_t(c)] + fixed[std::size_t(c)];
            }
            // The temperature the space would float to, held within the
            // thermostat's band when it is conditioned.
            double inside = totalConductance > 0 ? totalGain / totalConductance : outside;
            if (space.conditioned) {
                const double heat =
                    space.heatSchedule < 0 ? space.heatSetPoint : fraction(space.heatSchedule);
                const double cool =
                    space.coolSchedule < 0 ? space.coolSetPoint : fraction(space.coolSchedule);
                inside = totalConductance > 0 ? std::clamp(inside, heat, std::max(heat, cool)) : heat;
            }
            now[i] = inside;

            double total = 0;
            for (int c = TotalLoad + 1; c < LoadComponentCount; ++c) {
                const auto k = std::size_t(c);
                const float gain = static_cast<float>(driving[k] - conductance[k] * inside + fixed[k]);
                DayValue(i, k, h) = gain;
                m_buildingDay[k][std::size_t(h)] += static_cast<float>(gain * space.multiplier);
                total += gain;
            }
            DayValue(i, TotalLoad, h) = static_cast<float>(total);
            m_buildingDay[TotalLoad][std::size_t(h)] += static_cast<float>(total * space.multiplier);
            DayValue(i, TemperatureSeries, h) = static_cast<float>(inside);
        }
        std::swap(m_previous, m_now);
    }

    const Building& m_building;
    const WeatherYear& m_weather;
    std::vector<std::vector<SurfaceState>> m_states;
    std::vector<double> m_previous; // each space's temperature the hour before
    std::vector<double> m_now;      // and this hour, as it is worked out
    std::vector<float> m_day;       // the day's hours of every space's series (DayValue)
    std::array<std::array<float, 24>, LoadComponentCount> m_buildingDay{}; // the building's, summed
    std::array<double, 12> m_ground{};
    LoadsResults m_results;
};

} // namespace

std::array<double, 12> GroundTemperatures(const Site& site, const WeatherYear& weather)
{
    if (site.groundGiven)
        return site.groundTemperature;
    double sum = 0;
    for (const WeatherHour& h : weather.hours)
        sum += h.dryBulb;
    std::array<double, 12> ground{};
    ground.fill(weather.hours.empty() ? 0 : sum / static_cast<double>(weather.hours.size()));
    return ground;
}

std::optional<LoadsResults> SimulateLoads(const Building& building, const WeatherYear& weather,
                                          const DayProgress& progress)
{
    if (weather.hours.size() != std::size_t(HoursPerYear))
        throw InputError("The weather file does not hold a year of hours.");
    return LoadsRun(building, weather).Run(progress);
}

} // namespace loadrix
