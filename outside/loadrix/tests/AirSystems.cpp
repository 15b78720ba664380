// An air system meeting the box's loads and heating or cooling its outside
// air, against the coil loads worked out by hand.
#include "BoxModel.h"
#include "building.h"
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
