// The engine's standard input file as the simulation reads it: any text is
// either made into a building, its systems, plant and design days and
// simulated under mild constant weather, or refused with an InputError.
#include "building.h"
#include "design_days.h"
#include "plant.h"
#include "results_output.h"
#include "systems.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace loadrix;
    try {
        StandardInput input = ParseStandardInput(std::string_view(reinterpret_cast<const char*>(data), size));
        Building building = BuildingFromInput(input);
        std::vector<AirSystem> systems = SystemsFromInput(input, building);
        const Plant plant = PlantFromInput(input, systems);
        (void)DesignDaysFromInput(input);
        WeatherYear weather;
        weather.hours.assign(HoursPerYear, WeatherHour{10, 300, 100});
        auto loads = SimulateLoads(building, weather, {});
        auto air = SimulateSystems(building, systems, *loads, {});
        (void)SimulatePlant(systems, *air, *loads, plant);
        const HourlySelection selection = HourlySelectionFromInput(input, building, systems);
        (void)HourlyLoadsFile(building, *loads, selection);
        (void)HourlySystemsFile(building, systems, *air, selection);
    } catch (const InputError&) {
    }
    return 0;
}
