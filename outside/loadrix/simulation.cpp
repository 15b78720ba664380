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

// A surface as the hourly balance reads it, the building's surfaces one
// after the other in a run of their own, with the state it carries from
// hour to hour: the outside temperature its mass has taken up so far.
struct RunSurface {
    SurfaceKind kind = SurfaceKind::Wall;
    LoadComponent component = WallConduction;
    double ua = 0; // u x area
    double absorptance = 0;
    double solarArea = 0; // windows: shgc x area
    double weight = 1;    // share of the new sol-air temperature taken each hour
    double lagged = 0;
    std::size_t facing = 0;  // in the run's facings
    std::size_t shading = 0; // windows: in the run's window shadings
    std::size_t adjacentSpace = 0;
};

// The load component a surface's conduction adds to.
LoadComponent ComponentOf(SurfaceKind kind)
{
    switch (kind) {
    case SurfaceKind::Roof:
        return RoofConduction;
    case SurfaceKind::Door:
        return DoorConduction;
    case SurfaceKind::Window:
        return GlassConduction;
    case SurfaceKind::Underground:
        return UndergroundSurfaces;
    case SurfaceKind::Interior:
        return InteriorSurfaces;
    case SurfaceKind::Wall:
        break;
    }
    return WallConduction;
}

class LoadsRun {
public:
    LoadsRun(const Building& building, const WeatherYear& weather, const std::vector<bool>& keptSpaces)
        : m_building(building), m_weather(weather)
    {
        m_kept = keptSpaces;
        m_kept.resize(building.spaces.size(), keptSpaces.empty());
        for (const Space& space : building.spaces) {
            m_firstSurface.push_back(m_surfaces.size());
            for (const Surface& s : space.surfaces) {
                RunSurface& r = m_surfaces.emplace_back();
                r.kind = s.kind;
                r.component = ComponentOf(s.kind);
                r.ua = s.u * s.area;
                r.absorptance = s.absorptance;
                r.solarArea = s.shgc * s.area;
                r.weight = s.lagHours > 0 ? 1 - std::exp(-1 / s.lagHours) : 1;
                r.facing = FacingIndex(FacingOf(s.azimuth, s.tilt));
                if (s.kind == SurfaceKind::Window)
                    r.shading = ShadingIndex(s, r.facing);
                r.adjacentSpace = std::size_t(std::max(0, s.adjacentSpace));
            }
            m_airConductance.push_back(AirHeatCapacity * space.airChanges * space.volume);
            m_peopleGain.push_back(space.people * space.peopleGain);
        }
        m_firstSurface.push_back(m_surfaces.size());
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
        for (std::size_t i = 0; i < m_results.spaces.size(); ++i) {
            if (!m_kept[i])
                continue;
            SpaceLoads& loads = m_results.spaces[i];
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
    // Where a facing is among the run's facings, added when new.
    std::size_t FacingIndex(const Facing& facing)
    {
        auto same = [&](const Facing& f) {
            return f.outEast == facing.outEast && f.outNorth == facing.outNorth && f.outUp == facing.outUp &&
                   f.acrossEast == facing.acrossEast && f.acrossNorth == facing.acrossNorth &&
                   f.upEast == facing.upEast && f.upNorth == facing.upNorth && f.upUp == facing.upUp;
        };
        const auto found = std::find_if(m_facings.begin(), m_facings.end(), same);
        if (found != m_facings.end())
            return std::size_t(found - m_facings.begin());
        m_facings.push_back(facing);
        return m_facings.size() - 1;
    }

    // Where a window's shading (its facing, size and shades) is among the
    // run's, added when new.
    std::size_t ShadingIndex(const Surface& window, std::size_t facing)
    {
        auto same = [&](const Shading& other) {
            const Surface& s = *other.window;
            return other.facing == facing && s.width == window.width && s.height == window.height &&
                   s.shade.depth == window.shade.depth && s.shade.width == window.shade.width &&
                   s.shade.above == window.shade.above && s.shade.leftFin == window.shade.leftFin &&
                   s.shade.rightFin == window.shade.rightFin;
        };
        const auto found = std::find_if(m_shadings.begin(), m_shadings.end(), same);
        if (found != m_shadings.end())
            return std::size_t(found - m_shadings.begin());
        m_shadings.push_back({&window, facing});
        return m_shadings.size() - 1;
    }

    // A space's series in the day's buffer: its load components, then its
    // temperature.
    static constexpr std::size_t SeriesPerSpace = LoadComponentCount + 1;
    static constexpr std::size_t TemperatureSeries = LoadComponentCount;

    // The day's value of one series of a space at an hour (0-23).
    float& DayValue(std::size_t space, std::size_t series, int hour)
    {
        return m_day[(space * SeriesPerSpace + series) * 24 + std::size_t(hour)];
    }

    // Adds a simulated day's hours of a set of components to its summary;
    // `value(component, hour)` gives them.
    template <class Value> static void Summarise(LoadsSummary& summary, std::size_t month, const Value& value)
    {
        for (int h = 0; h < 24; ++h) {
            const double total = value(std::size_t(TotalLoad), h) / 1000.0;
            summary.heating[month] += std::max(0.0, -total);
            summary.cooling[month] += std::max(0.0, total);
            summary.peakHeating[month] = std::max(summary.peakHeating[month], -total);
            summary.peakCooling[month] = std::max(summary.peakCooling[month], total);
            for (std::size_t c = 0; c < LoadComponentCount; ++c)
                summary.annual[c] += value(c, h) / 1000.0;
        }
    }

    // Puts the simulated day's hours in their places in the year's series
    // that are kept, and adds them to the summaries. A day is gathered first
    // so that each series takes its 24 hours at once, rather than every
    // series of every space an hour at a time.
    void KeepDay(int day)
    {
        int month = 0, dayOfMonth = 0;
        MonthAndDay(day, month, dayOfMonth);
        const auto inMonth = std::size_t(month - 1);
        const std::size_t at = std::size_t(day) * 24;
        for (std::size_t i = 0; i < m_results.spaces.size(); ++i) {
            SpaceLoads& loads = m_results.spaces[i];
            Summarise(loads.summary, inMonth, [&](std::size_t k, int h) { return DayValue(i, k, h); });
            if (!m_kept[i])
                continue;
            for (std::size_t k = 0; k < SeriesPerSpace; ++k) {
                HourlySeries& series = k == TemperatureSeries ? loads.temperature : loads.components[k];
                std::copy_n(&DayValue(i, k, 0), 24, series.begin() + std::ptrdiff_t(at));
            }
        }
        Summarise(m_results.buildingSummary, inMonth,
                  [&](std::size_t k, int h) { return m_buildingDay[k][std::size_t(h)]; });
        for (std::size_t k = 0; k < LoadComponentCount; ++k)
            std::copy_n(m_buildingDay[k].begin(), 24, m_results.building[k].begin() + std::ptrdiff_t(at));
    }

    void SimulateHour(int day, int hour, bool first)
    {
        const int index = day * 24 + hour - 1;
        const WeatherHour& w = m_weather.hours[std::size_t(index)];
        const SunPosition sun = SunAt(m_building.site, day, hour);
        int month = 0, dayOfMonth = 0;
        MonthAndDay(day, month, dayOfMonth);
        const double ground = m_ground[std::size_t(month - 1)];
        SunThisHour(sun, w);

        const int h = hour - 1;
        m_now.resize(m_building.spaces.size());
        for (std::size_t i = 0; i < m_building.spaces.size(); ++i) {
            const SpaceGains gains = GainsOf(i, index, w.dryBulb, ground, first);
            const double inside = InsideTemperature(m_building.spaces[i], gains, index, w.dryBulb);
            m_now[i] = inside;
            RecordHour(i, h, gains, inside);
        }
        std::swap(m_previous, m_now);
    }

    // A schedule's value at the hour of the year, 1 for none.
    double Fraction(int schedule, int index) const
    {
        return schedule < 0 ? 1.0 : double(m_building.schedules.Value(schedule, index));
    }

    // The sun on each way a surface faces and the sunlit part of each kind
    // of window, once an hour for all of them.
    void SunThisHour(const SunPosition& sun, const WeatherHour& w)
    {
        m_solar.resize(m_facings.size());
        for (std::size_t f = 0; f < m_facings.size(); ++f)
            m_solar[f] =
                SolarOn(sun, w.directSolar, w.diffuseSolar, m_building.site.groundReflectance, m_facings[f]);
        m_sunlit.resize(m_shadings.size());
        for (std::size_t g = 0; g < m_shadings.size(); ++g)
            m_sunlit[g] = SunlitFraction(sun, m_facings[m_shadings[g].facing], *m_shadings[g].window);
    }

    // A space's gains this hour by component: each is conductance x (source
    // - inside) + fixed.
    struct SpaceGains {
        std::array<double, LoadComponentCount> conductance, driving, fixed;
    };

    SpaceGains GainsOf(std::size_t i, int index, double outside, double ground, bool first)
    {
        const Space& space = m_building.spaces[i];
        // Each array zeroed on its own: the three as one are cleared with a
        // string instruction whose start costs more than the clearing, once
        // a space and hour.
        SpaceGains gains;
        auto& [conductance, driving, fixed] = gains;
        conductance.fill(0.0);
        driving.fill(0.0);
        fixed.fill(0.0);
        for (std::size_t j = m_firstSurface[i]; j < m_firstSurface[i + 1]; ++j) {
            RunSurface& s = m_surfaces[j];
            const double ua = s.ua;
            const std::size_t c = s.component;
            switch (s.kind) {
            case SurfaceKind::Wall:
            case SurfaceKind::Roof:
            case SurfaceKind::Door: {
                const SolarOnSurface& on = m_solar[s.facing];
                const double solAir = outside + s.absorptance * on.Total() * OutsideSurfaceResistance;
                s.lagged = first ? solAir : s.lagged + s.weight * (solAir - s.lagged);
                conductance[c] += ua;
                driving[c] += ua * s.lagged;
                break;
            }
            case SurfaceKind::Window: {
                const SolarOnSurface& on = m_solar[s.facing];
                conductance[c] += ua;
                driving[c] += ua * outside;
                fixed[GlassSolar] += s.solarArea * (on.beam * m_sunlit[s.shading] + on.diffuse);
                break;
            }
            case SurfaceKind::Underground:
                conductance[c] += ua;
                driving[c] += ua * ground;
                break;
            case SurfaceKind::Interior:
                conductance[c] += ua;
                driving[c] += ua * m_previous[s.adjacentSpace];
                break;
            }
        }
        const double air = m_airConductance[i];
        conductance[Infiltration] += air;
        driving[Infiltration] += air * outside;
        fixed[Occupants] = m_peopleGain[i] * Fraction(space.peopleSchedule, index);
        fixed[Lights] = space.lighting * Fraction(space.lightSchedule, index);
        fixed[Equipment] = space.equipment * Fraction(space.equipmentSchedule, index);
        return gains;
    }

    // The temperature the space would float to, held within the thermostat's
    // band when it is conditioned.
    double InsideTemperature(const Space& space, const SpaceGains& gains, int index, double outside) const
    {
        double totalConductance = 0, totalGain = 0;
        for (int c = TotalLoad + 1; c < LoadComponentCount; ++c) {
            totalConductance += gains.conductance[std::size_t(c)];
            totalGain += gains.driving[std::size_t(c)] + gains.fixed[std::size_t(c)];
        }
        double inside = totalConductance > 0 ? totalGain / totalConductance : outside;
        if (space.conditioned) {
            const double heat =
                space.heatSchedule < 0 ? space.heatSetPoint : Fraction(space.heatSchedule, index);
            const double cool =
                space.coolSchedule < 0 ? space.coolSetPoint : Fraction(space.coolSchedule, index);
            inside = totalConductance > 0 ? std::clamp(inside, heat, std::max(heat, cool)) : heat;
        }
        return inside;
    }

    // The hour's loads of a space at its temperature, by component and in
    // total, and their share of the building's.
    void RecordHour(std::size_t i, int h, const SpaceGains& gains, double inside)
    {
        const Space& space = m_building.spaces[i];
        double total = 0;
        for (int c = TotalLoad + 1; c < LoadComponentCount; ++c) {
            const auto k = std::size_t(c);
            const float gain =
                static_cast<float>(gains.driving[k] - gains.conductance[k] * inside + gains.fixed[k]);
            DayValue(i, k, h) = gain;
            m_buildingDay[k][std::size_t(h)] += static_cast<float>(gain * space.multiplier);
            total += gain;
        }
        DayValue(i, TotalLoad, h) = static_cast<float>(total);
        m_buildingDay[TotalLoad][std::size_t(h)] += static_cast<float>(total * space.multiplier);
        DayValue(i, TemperatureSeries, h) = static_cast<float>(inside);
    }

    const Building& m_building;
    const WeatherYear& m_weather;
    std::vector<bool> m_kept; // by space: its hourly series are kept
    // A kind of window as its shades see the sun: one such window.
    struct Shading {
        const Surface* window;
        std::size_t facing;
    };
    std::vector<RunSurface> m_surfaces;      // every space's, in order
    std::vector<std::size_t> m_firstSurface; // by space, and the end
    std::vector<double> m_airConductance;    // by space: its infiltration's, W/K
    std::vector<double> m_peopleGain;        // by space: its occupants' at full occupancy, W
    std::vector<Facing> m_facings;           // every way the building's surfaces face
    std::vector<SolarOnSurface> m_solar;     // the hour's sun on each of them
    std::vector<Shading> m_shadings;         // every kind of window
    std::vector<double> m_sunlit;            // the hour's sunlit part of each
    std::vector<double> m_previous;          // each space's temperature the hour before
    std::vector<double> m_now;               // and this hour, as it is worked out
    std::vector<float> m_day;                // the day's hours of every space's series (DayValue)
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
                                          const DayProgress& progress, const std::vector<bool>& keptSpaces)
{
    if (weather.hours.size() != std::size_t(HoursPerYear))
        throw InputError("The weather file does not hold a year of hours.");
    return LoadsRun(building, weather, keptSpaces).Run(progress);
}

} // namespace loadrix
