// The air systems as far as the model describes them: each SYSTEM meets
// the loads of its zones and heats or cools the outside air its fans bring
// in while they run, within its capacities. METHOD.md says what is left out.
#pragma once

#include "simulation.h"

#include <optional>
#include <string>
#include <vector>

namespace loadrix {

struct ServedZone {
    int space = 0;
    double multiplier = 1; // the space's, its floor's and the zone's
    double outsideAir = 0; // L/s while the fans run (for all of the multiplier)
};

struct AirSystem {
    std::string name;
    std::vector<ServedZone> zones;
    int fanSchedule = -1;                  // on where its value is above 0
    std::optional<double> heatingCapacity; // kW
    std::optional<double> coolingCapacity; // kW
    bool canHeat = true, canCool = true;
    bool electricHeat = false; // resistance heat: its energy is the heat it gives
};

// The systems of the model, with their zones. Throws InputError when a
// system or zone refers to what the model lacks.
std::vector<AirSystem> SystemsFromInput(const StandardInput& input, Building& building);

// Hourly results of a system, kW (energy per hour: kWh).
enum SystemVariable {
    HeatingCoilLoad,  // heat the system gives its zones and their outside air
    CoolingCoilLoad,  // heat it takes from them
    UnmetHeatingLoad, // heat asked beyond its heating capacity
    UnmetCoolingLoad, // cooling asked beyond its cooling capacity
    OutsideAirLoad,   // heating (positive) or cooling (negative) of the outside air
    ElectricHeating,  // electricity of resistance heating (electric systems only)
    SystemVariableCount
};

struct SystemResults {
    std::vector<std::array<HourlySeries, SystemVariableCount>> systems;
};

// The systems' hours of the days the loads run simulated, reporting each
// day to `progress` (true stops: nothing is returned).
std::optional<SystemResults> SimulateSystems(const Building& building, const std::vector<AirSystem>& systems,
                                             const LoadsResults& loads, const DayProgress& progress);

} // namespace loadrix
