// The central plant, meters and utility rates as far as the model
// describes them: hot- and chilled-water loops carry the coil loads of the
// systems they serve to their boilers and chillers, in the model's order
// and within their capacities; the energy each unit takes is its load times
// its input ratio; meters gather electricity and fuel, and rates price the
// meters' monthly energy. METHOD.md says what is left out.
#pragma once

#include "systems.h"

#include <optional>
#include <string>
#include <vector>

namespace loadrix {

enum class Energy { Electricity, Fuel };

struct PlantUnit {
    std::string name;
    int loop = -1;                    // index into the plant's loops
    bool cooling = false;             // a chiller (else a boiler)
    std::optional<double> capacity;   // kW of heat moved
    std::optional<double> inputRatio; // energy taken per unit of heat moved
    Energy energy = Energy::Fuel;
    int meter = -1; // -1: the master meter of its energy
};

struct Meter {
    std::string name;
    Energy energy = Energy::Electricity;
    double multiplier = 1;
    int rate = -1;
};

struct Rate {
    std::string name;
    std::optional<double> energyCharge; // per kWh
    double monthCharge = 0;
};

struct Plant {
    std::vector<std::string> loops;
    std::vector<int> systemHeatingLoop, systemCoolingLoop; // by system; -1: none
    std::vector<PlantUnit> units;
    std::vector<Meter> meters;
    std::vector<Rate> rates;
    int masterElectric = -1, masterFuel = -1; // meters; -1: none
    bool Empty() const { return units.empty() && meters.empty(); }
};

Plant PlantFromInput(const StandardInput& input, const std::vector<AirSystem>& systems);

// Monthly results, 12 values each.
using MonthlySeries = std::vector<double>;

struct PlantResults {
    struct Unit {
        MonthlySeries load, peak;            // kWh, kW
        std::optional<MonthlySeries> energy; // kWh taken, when its input ratio is given
    };
    std::vector<Unit> units;
    std::vector<MonthlySeries> unmetLoopLoad; // kWh by loop
    // Building electricity by end use, kWh.
    MonthlySeries lights, equipment, resistanceHeat;
    struct MeterResults {
        MonthlySeries energy, peak;          // kWh, kW
        std::optional<MonthlySeries> charge; // when its rate has an energy charge
    };
    std::vector<MeterResults> meters;
};

PlantResults SimulatePlant(const std::vector<AirSystem>& systems, const SystemResults& systemResults,
                           const LoadsResults& loads, const Plant& plant);

} // namespace loadrix
