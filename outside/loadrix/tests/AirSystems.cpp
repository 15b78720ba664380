// An air system meeting the box's loads and heating or cooling its outside
// air, and the plant, meters and rates behind it, against loads and energy
// worked out by hand.
#include "BoxModel.h"
#include "building.h"
#include "plant.h"
#include "systems.h"

#include <gtest/gtest.h>

using namespace loadrix;

namespace {

// The box's own loads by hand (see HeatBalance.cpp): 56.74 W/K of
// conductance and 550 W of gains; its outside air is 10 L/s for each of 5
// people, at 1.2 kg/m3 x 1006 J/kg-K.
constexpr double Conductance = 0.5 * (10 * 3 - 2 * 1.5) + 10 * 5 / (0.12 + 0.2 / 0.04 + 0.04) +
                               2.8 * 2 * 1.5 + 1.2 * 1006 / 3600.0 * 0.5 * 150;
constexpr double Gains = 0.5 * 5 * 70 + 0.5 * 10 * 50 + 0.5 * 5 * 50;
constexpr double OutsideAir = 10 * 5 * 1.2 * 1006 / 1000.0; // W/K

struct SystemCase {
    const char* what;
    float outside;
    std::string system;
    double heating, cooling, unmetHeating, outsideAirLoad; // kW
};

TEST(AirSystem, MeetsItsZonesAndItsOutsideAirWithinItsCapacity)
{
    const double heatZone = Conductance * 20 - Gains, coolZone = Conductance * 9 + Gains;
    const SystemCase cases[] = {
        {"cold", 0, "", (heatZone + OutsideAir * 20) / 1000, 0, 0, OutsideAir * 20 / 1000},
        {"hot", 35, "", 0, (coolZone + OutsideAir * 9) / 1000, 0, -OutsideAir * 9 / 1000},
        {"cold, 1 kW of heating", 0, "   HEATING-CAPACITY = 1\r\n", 1, 0,
         (heatZone + OutsideAir * 20) / 1000 - 1, OutsideAir * 20 / 1000},
        {"cold, no heating", 0, "   HEAT-SOURCE = NO-HEAT\r\n", 0, 0, (heatZone + OutsideAir * 20) / 1000,
         OutsideAir * 20 / 1000},
    };
    for (const SystemCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = boxmodel::WithSystem(boxmodel::Text(), c.system);
        if (c.system.find("HEAT-SOURCE") != std::string::npos)
            text = boxmodel::Replaced(text, "   HEAT-SOURCE = ELECTRIC\r\n", "");
        StandardInput input = ParseStandardInput(text);
        Building building = BuildingFromInput(input);
        std::vector<AirSystem> systems = SystemsFromInput(input, building);
        ASSERT_EQ(systems.size(), 1u);
        WeatherYear weather;
        weather.hours.assign(HoursPerYear, WeatherHour{c.outside, 0, 0});
        auto loads = SimulateLoads(building, weather, {});
        auto results = SimulateSystems(building, systems, *loads, {});
        ASSERT_TRUE(results);
        const auto& air = results->systems[0];
        for (std::size_t hour : {std::size_t(0), std::size_t(5000)}) {
            EXPECT_NEAR(air[HeatingCoilLoad][hour], c.heating, 1e-3);
            EXPECT_NEAR(air[CoolingCoilLoad][hour], c.cooling, 1e-3);
            EXPECT_NEAR(air[UnmetHeatingLoad][hour], c.unmetHeating, 1e-3);
            EXPECT_NEAR(air[OutsideAirLoad][hour], c.outsideAirLoad, 1e-3);
            // Resistance heat: its electricity is the heat it gives.
            EXPECT_EQ(air[ElectricHeating][hour],
                      systems[0].electricHeat ? air[HeatingCoilLoad][hour] : 0.0f);
        }
    }
}

} // namespace

namespace {

// A hot-water system: its heating coil load goes round its loop to a
// 1 kW boiler taking 1.25 kWh of gas per kWh of heat, on a gas meter
// priced at 0.05 per kWh and 10 a month; lights and equipment go to the
// electric meter.
TEST(Plant, ABoilerOnItsLoopFeedsItsMeterAndRate)
{
    std::string text = boxmodel::Replaced(boxmodel::WithSystem(boxmodel::Text()), "HEAT-SOURCE = ELECTRIC",
                                          "HEAT-SOURCE = HW-HEAT\r\n   HW-LOOP = \"Hot water\"");
    text = boxmodel::Replaced(
        text, "END\r\n",
        "COMPONENT CIRCULATION-LOOP \"Hot water\"\r\n   TYPE = HW\r\n   ..\r\n"
        "COMPONENT BOILER \"Boiler\"\r\n   TYPE = HW-GAS\r\n   HW-LOOP = \"Hot water\"\r\n"
        "   CAPACITY = 1\r\n   HEAT-INPUT-RATIO = 1.25\r\n   FUEL-METER = \"Gas\"\r\n   ..\r\n"
        "COMPONENT ELEC-METER \"Power\"\r\n   TYPE = UTILITY\r\n   METER-MULT = 1\r\n   ..\r\n"
        "COMPONENT FUEL-METER \"Gas\"\r\n   UTILITY-RATE = \"Gas rate\"\r\n   ..\r\n"
        "COMPONENT UTILITY-RATE \"Gas rate\"\r\n   TYPE = GAS\r\n   ENERGY-CHG = 0.05\r\n"
        "   MONTH-CHG = 10\r\n   ..\r\nEND\r\n");
    StandardInput input = ParseStandardInput(text);
    Building building = BuildingFromInput(input);
    std::vector<AirSystem> systems = SystemsFromInput(input, building);
    const Plant plant = PlantFromInput(input, systems);
    WeatherYear weather;
    weather.hours.assign(HoursPerYear, WeatherHour{0, 0, 0});
    auto loads = SimulateLoads(building, weather, {});
    auto air = SimulateSystems(building, systems, *loads, {});
    PlantResults r = SimulatePlant(systems, *air, *loads, plant);

    const double coil = (Conductance * 20 - Gains + OutsideAir * 20) / 1000; // kW, every hour
    const double january = 31 * 24;
    ASSERT_EQ(r.units.size(), 1u);
    EXPECT_NEAR(r.units[0].load[0], 1 * january, 1e-3);
    EXPECT_NEAR(r.units[0].peak[0], 1, 1e-6);
    EXPECT_NEAR((*r.units[0].energy)[0], 1.25 * january, 1e-3);
    EXPECT_NEAR(r.unmetLoopLoad[0][0], (coil - 1) * january, 0.01);
    // Power is the master electric meter, Gas the boiler's own.
    ASSERT_EQ(r.meters.size(), 2u);
    EXPECT_NEAR(r.meters[0].energy[0], (0.5 * 10 * 50 + 0.5 * 5 * 50) / 1000 * january, 1e-3);
    EXPECT_FALSE(r.meters[0].charge);
    EXPECT_NEAR(r.meters[1].energy[1], 1.25 * 28 * 24, 1e-3);
    EXPECT_NEAR((*r.meters[1].charge)[1], 1.25 * 28 * 24 * 0.05 + 10, 1e-6);
    EXPECT_NEAR(r.lights[0], 0.25 * january, 1e-6);
    EXPECT_EQ(r.resistanceHeat[0], 0);
}

} // namespace
