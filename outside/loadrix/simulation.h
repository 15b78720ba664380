// The hourly loads calculation: for every hour of the run period, each
// space's heat balance at the temperature its thermostat holds, split into
// the load components. METHOD.md describes the method.
#pragma once

#include "building.h"
#include "series_memory.h"

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace loadrix {

// One hour of weather, the mean over the hour that ends at the hour's
// number (local standard time).
struct WeatherHour {
    float dryBulb = 0;      // C
    float directSolar = 0;  // W/m2, direct normal
    float diffuseSolar = 0; // W/m2, diffuse horizontal
};

// A year of weather: HoursPerYear hours, January 1 first.
struct WeatherYear {
    std::vector<WeatherHour> hours;
};

// Room for values that are written before they are read: made without
// being zeroed first, a year of them in the run's series memory.
template <typename T> struct UnzeroedAllocator : std::allocator<T> {
    template <typename U> struct rebind {
        using other = UnzeroedAllocator<U>;
    };
    UnzeroedAllocator() = default;
    template <typename U> UnzeroedAllocator(const UnzeroedAllocator<U>&) noexcept {}
    T* allocate(std::size_t count) { return static_cast<T*>(AllocateSeries(count * sizeof(T))); }
    void deallocate(T* at, std::size_t count) noexcept { FreeSeries(at, count * sizeof(T)); }
    template <typename U> void construct(U* at) noexcept { ::new (static_cast<void*>(at)) U; }
    template <typename U, typename... Args> void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

using HourlySeries = std::vector<float, UnzeroedAllocator<float>>; // HoursPerYear values

// What the loads report gives of a set of load components, summed hour by
// hour in the order of the year as the run produces them: by month the
// heating and cooling energy (kWh) and peaks (kW) of the total load, and
// each component's energy over the year (kWh). Hours outside the run
// period add nothing.
struct LoadsSummary {
    std::array<double, 12> heating{}, cooling{}, peakHeating{}, peakCooling{};
    std::array<double, LoadComponentCount> annual{};
};

struct SpaceLoads {
    // Empty for a space whose hours the run was not asked to keep.
    std::array<HourlySeries, LoadComponentCount> components; // W, one space (no multiplier)
    HourlySeries temperature;                                // C, the space's air
    LoadsSummary summary;                                    // of the components, every space
};

struct LoadsResults {
    std::vector<SpaceLoads> spaces;                        // in the building's order
    std::array<HourlySeries, LoadComponentCount> building; // W, every space times its multiplier
    LoadsSummary buildingSummary;
    HourlySeries outsideTemperature; // C, the weather's dry-bulb
    std::vector<bool> simulatedDay;  // by day of the year
};

// The ground's temperature by month: the site's when the model gives it,
// else the weather year's mean air temperature.
std::array<double, 12> GroundTemperatures(const Site& site, const WeatherYear& weather);

// Called once per simulated day with the phase's numbers; true stops the
// run.
using DayProgress = std::function<bool(int dayOfYear)>;

// The loads of the run period; nothing when `progress` stopped it. The
// hourly series of a space are kept when `keptSpaces` says so (by space;
// empty: every space), its summary always.
std::optional<LoadsResults> SimulateLoads(const Building& building, const WeatherYear& weather,
                                          const DayProgress& progress,
                                          const std::vector<bool>& keptSpaces = {});

} // namespace loadrix
