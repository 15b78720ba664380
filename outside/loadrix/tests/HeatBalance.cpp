// The hourly heat balance of a one-room box against loads worked out by
// hand: conduction U x A x (outside - inside), infiltration from the air
// changes, internal gains from their schedules, and the thermostat band.
#include "BoxModel.h"
#include "building.h"
#include "simulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace loadrix;

namespace {

WeatherYear Constant(float dryBulb)
{
    WeatherYear weather;
    weather.hours.assign(HoursPerYear, WeatherHour{dryBulb, 0, 0});
    return weather;
}

LoadsResults Simulate(const std::string& text, const WeatherYear& weather)
{
    Building building = BuildingFromInput(ParseStandardInput(text));
    auto results = SimulateLoads(building, weather, {});
    EXPECT_TRUE(results.has_value());
    return results ? std::move(*results) : LoadsResults{};
}

// By hand: the wall's net area is 10 x 3 less the 2 x 1.5 window; the roof
// is one 0.2 m layer of k 0.04 between films of 0.12 and 0.04 m2-K/W; air
// is 1.2 kg/m3 x 1006 J/kg-K; half of 5 people at 70 W, 500 W of lights and
// 250 W of equipment.
constexpr double WallUA = 0.5 * (10 * 3 - 2 * 1.5);
constexpr double RoofUA = 10 * 5 / (0.12 + 0.2 / 0.04 + 0.04);
constexpr double GlassUA = 2.8 * 2 * 1.5;
constexpr double AirUA = 1.2 * 1006 / 3600.0 * 0.5 * (10 * 5 * 3);
constexpr double PeopleGain = 0.5 * 5 * 70, LightsGain = 0.5 * 10 * 50, EquipmentGain = 0.5 * 5 * 50;

struct BoxCase {
    float outside;
    double inside; // where the thermostat holds the room, or where it floats
};

class BoxUnderConstantWeather : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoxUnderConstantWeather, GivesTheHandComputedLoads)
{
    const BoxCase c = GetParam();
    LoadsResults results = Simulate(boxmodel::Text(), Constant(c.outside));
    const SpaceLoads& room = results.spaces.at(0);
    const double dt = c.outside - c.inside;
    for (int hour : {0, 4000, HoursPerYear - 1}) {
        auto at = [&](LoadComponent k) { return double(room.components[k][std::size_t(hour)]); };
        EXPECT_NEAR(at(WallConduction), WallUA * dt, 0.01) << hour;
        EXPECT_NEAR(at(RoofConduction), RoofUA * dt, 0.01) << hour;
        EXPECT_NEAR(at(GlassConduction), GlassUA * dt, 0.01) << hour;
        EXPECT_NEAR(at(Infiltration), AirUA * dt, 0.01) << hour;
        EXPECT_NEAR(at(Occupants), PeopleGain, 1e-3);
        EXPECT_NEAR(at(Lights), LightsGain, 1e-3);
        EXPECT_NEAR(at(Equipment), EquipmentGain, 1e-3);
        EXPECT_EQ(at(GlassSolar), 0);
        EXPECT_NEAR(at(TotalLoad),
                    (WallUA + RoofUA + GlassUA + AirUA) * dt + PeopleGain + LightsGain + EquipmentGain, 0.05);
        EXPECT_NEAR(room.temperature[std::size_t(hour)], c.inside, 1e-3);
    }
}

// Cold: heated to 20; hot: cooled to 26; mild: the room floats (gains of
// 550 W against 56.74 W/K put it at 15 + 9.69 C) and carries no load.
INSTANTIATE_TEST_SUITE_P(HeatingCoolingAndFloating, BoxUnderConstantWeather,
                         ::testing::Values(BoxCase{0, 20}, BoxCase{35, 26},
                                           BoxCase{15, 15 + (PeopleGain + LightsGain + EquipmentGain) /
                                                                (WallUA + RoofUA + GlassUA + AirUA)}));

// Weather that moves (a daily swing and a sun) with the roof's thermal lag:
// in every hour the components add up to the total load.
TEST(LoadComponents, SumToTheTotalInEveryHour)
{
    WeatherYear weather;
    for (int h = 0; h < HoursPerYear; ++h) {
        const double day = h / 24.0, hour = h % 24;
        const float dryBulb = float(10 - 12 * std::cos(2 * std::numbers::pi * day / 365) -
                                    5 * std::cos(2 * std::numbers::pi * (hour - 3) / 24));
        const float sun = hour >= 6 && hour <= 18 ? 600.0f : 0.0f;
        weather.hours.push_back({dryBulb, sun, sun / 5});
    }
    LoadsResults results = Simulate(boxmodel::Text(), weather);
    const auto& loads = results.spaces.at(0).components;
    int heating = 0, cooling = 0;
    for (int h = 0; h < HoursPerYear; ++h) {
        double sum = 0;
        for (int k = TotalLoad + 1; k < LoadComponentCount; ++k)
            sum += loads[std::size_t(k)][std::size_t(h)];
        ASSERT_NEAR(sum, loads[TotalLoad][std::size_t(h)], 0.01 + 1e-5 * std::abs(sum)) << "hour " << h;
        heating += loads[TotalLoad][std::size_t(h)] < -1;
        cooling += loads[TotalLoad][std::size_t(h)] > 1;
    }
    // The year needs both.
    EXPECT_GT(heating, 1000);
    EXPECT_GT(cooling, 100);
    // One space of multiplier 1: the building's loads are the room's.
    EXPECT_EQ(results.building[TotalLoad], loads[TotalLoad]);
}

// A run period of a few days leaves the other days' hours at zero.
TEST(RunPeriod, OnlyItsDaysAreSimulated)
{
    std::string text = boxmodel::Replaced(boxmodel::Text(), "BEGIN-MONTH = 1", "BEGIN-MONTH = 3");
    text = boxmodel::Replaced(text, "END-MONTH = 12\r\n   END-DAY = 31", "END-MONTH = 3\r\n   END-DAY = 2");
    LoadsResults results = Simulate(text, Constant(0));
    const int march1 = DayOfYear(3, 1);
    EXPECT_EQ(std::count(results.simulatedDay.begin(), results.simulatedDay.end(), true), 2);
    EXPECT_TRUE(results.simulatedDay[std::size_t(march1)] && results.simulatedDay[std::size_t(march1 + 1)]);
    const auto& total = results.spaces[0].components[TotalLoad];
    EXPECT_EQ(total[std::size_t(march1 * 24 - 1)], 0);
    EXPECT_LT(total[std::size_t(march1 * 24)], 0);
    EXPECT_LT(total[std::size_t((march1 + 2) * 24 - 1)], 0);
    EXPECT_EQ(total[std::size_t((march1 + 2) * 24)], 0);
}

} // namespace

namespace {

// A heating set-point schedule: 15 C from midnight to 6 AM, 20 C after.
TEST(SetPointSchedule, HoldsTheRoomAtEachHoursTemperature)
{
    std::string text =
        boxmodel::Replaced(boxmodel::Text(), "HEAT-SCHEDULE = NO-DEFAULT", "HEAT-SCHEDULE = \"Setback\"");
    text = boxmodel::Replaced(
        text, "END\r\n",
        "COMPONENT SCHEDULE \"Setback\"\r\n   TYPE = TEMPERATURE\r\n   WEEK-SCHEDULES = ( \"Setback week\" "
        ")\r\n"
        "   MONTH = ( 12 )\r\n   DAY = ( 31 )\r\n   ..\r\n"
        "COMPONENT WEEK-SCHEDULE \"Setback week\"\r\n   TYPE = TEMPERATURE\r\n   DAY-SCHEDULES = ( "
        "\"Night\", "
        "\"Night\", \"Night\", \"Night\", \"Night\", \"Night\", \"Night\", \"Night\" )\r\n   ..\r\n"
        "COMPONENT DAY-SCHEDULE \"Night\"\r\n   TYPE = TEMPERATURE\r\n   VALUES = ( 15, 15, 15, 15, 15, 15, "
        "20, 20, "
        "20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20 )\r\n   ..\r\nEND\r\n");
    LoadsResults results = Simulate(text, Constant(0));
    const auto& room = results.spaces.at(0);
    const double conductance = WallUA + RoofUA + GlassUA + AirUA,
                 gains = PeopleGain + LightsGain + EquipmentGain;
    for (int hour : {0, 5, 6, 23, 200 * 24 + 3, 200 * 24 + 12}) {
        const double setPoint = hour % 24 < 6 ? 15 : 20;
        EXPECT_NEAR(room.temperature[std::size_t(hour)], setPoint, 1e-4) << hour;
        EXPECT_NEAR(room.components[TotalLoad][std::size_t(hour)], gains - conductance * setPoint, 0.05)
            << hour;
    }
    // A schedule of fractions cannot be a set point.
    EXPECT_THROW(BuildingFromInput(ParseStandardInput(
                     boxmodel::Replaced(text, "HEAT-SCHEDULE = \"Setback\"", "HEAT-SCHEDULE = \"Half\""))),
                 InputError);
}

} // namespace

namespace {

// Two rooms either side of a 5 x 3 m partition of U 0.5, one held at 20 C,
// the other at 22 C: each sees the other's temperature of the hour before
// through the partition, once.
TEST(InteriorWall, JoinsTheTwoSpacesOnce)
{
    std::string text = boxmodel::Replaced(
        boxmodel::Text(), "COMPONENT ZONE",
        "COMPONENT SPACE \"Room 2\"\r\n   WIDTH = 5\r\n   DEPTH = 5\r\n   HEIGHT = 3\r\n   ..\r\n"
        "COMPONENT INTERIOR-WALL \"Partition\"\r\n   PARENT = \"Room\"\r\n   LOCATION = LEFT\r\n"
        "   CONSTRUCTION = \"Wall U\"\r\n   NEXT-TO = \"Room 2\"\r\n   ..\r\n"
        "COMPONENT ZONE \"Room 2 zone\"\r\n   SPACE = \"Room 2\"\r\n   DESIGN-HEAT-T = 22\r\n   ..\r\n"
        "COMPONENT ZONE");
    LoadsResults results = Simulate(text, Constant(0));
    ASSERT_EQ(results.spaces.size(), 2u);
    const double partition = 0.5 * 5 * 3;
    for (int hour : {1, 24, 5000}) {
        EXPECT_NEAR(results.spaces[0].components[InteriorSurfaces][std::size_t(hour)], partition * (22 - 20),
                    1e-3);
        EXPECT_NEAR(results.spaces[1].components[InteriorSurfaces][std::size_t(hour)], partition * (20 - 22),
                    1e-3);
    }
}

} // namespace
