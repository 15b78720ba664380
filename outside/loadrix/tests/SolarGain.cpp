// A window's solar gain on a clear day against a hand computation of the
// sun's position: declination by Cooper's formula, the equation of time,
// the hour angle at the middle of the hour, and the angle of incidence on
// a tilted surface by its textbook formula.
#include "BoxModel.h"
#include "building.h"
#include "simulation.h"
#include "sun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace loadrix;

namespace {

double Rad(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

struct HandSun {
    double cosIncidence; // on the south-facing vertical window
    double sinAltitude;
};

// The sun at the middle of a clock hour, for a site on its time zone's
// meridian.
HandSun ByHand(double latitude, int dayOfYear, double clockHour)
{
    const double n = dayOfYear + 1;
    const double declination = Rad(23.45 * std::sin(Rad(360 * (284 + n) / 365)));
    const double b = Rad(360 * (n - 81) / 364);
    const double equationOfTime = 9.87 * std::sin(2 * b) - 7.53 * std::cos(b) - 1.5 * std::sin(b); // minutes
    const double hourAngle = Rad(15 * (clockHour + equationOfTime / 60 - 12));
    const double phi = Rad(latitude);
    // Surface tilt 90, azimuth 0 from south.
    const double beta = Rad(90), gamma = 0;
    const double cosTheta =
        std::sin(declination) * std::sin(phi) * std::cos(beta) -
        std::sin(declination) * std::cos(phi) * std::sin(beta) * std::cos(gamma) +
        std::cos(declination) * std::cos(phi) * std::cos(beta) * std::cos(hourAngle) +
        std::cos(declination) * std::sin(phi) * std::sin(beta) * std::cos(gamma) * std::cos(hourAngle) +
        std::cos(declination) * std::sin(beta) * std::sin(gamma) * std::sin(hourAngle);
    const double sinAltitude =
        std::cos(phi) * std::cos(declination) * std::cos(hourAngle) + std::sin(phi) * std::sin(declination);
    return {cosTheta, sinAltitude};
}

LoadsResults Simulate(const std::string& text)
{
    WeatherYear clear;
    clear.hours.assign(HoursPerYear, WeatherHour{20, 800, 0}); // the beam alone
    Building building = BuildingFromInput(ParseStandardInput(text));
    return *SimulateLoads(building, clear, {});
}

// 40 N, 90 W in the zone six hours west: the clock hour 12:00-13:00 on the
// days below. The window is 2 x 1.5 m, shading coefficient 0.8.
struct SolarCase {
    int month, day;
};

class ClearDay : public ::testing::TestWithParam<SolarCase> {};

TEST_P(ClearDay, WindowSolarGainMatchesTheSunByHand)
{
    const int day = DayOfYear(GetParam().month, GetParam().day);
    const HandSun sun = ByHand(40, day, 12.5);
    const double expected = 0.8 * 0.87 * 2 * 1.5 * 800 * sun.cosIncidence;
    LoadsResults results = Simulate(boxmodel::Text());
    const double gain = results.spaces.at(0).components[GlassSolar][std::size_t(day * 24 + 12)];
    EXPECT_NEAR(gain, expected, 0.01 * expected);

    // An overhang 0.5 m deep at the window's head shades the top
    // 0.5 x tan(profile angle) of it: sin(altitude) / cos(incidence).
    const double shaded = 0.5 * sun.sinAltitude / sun.cosIncidence;
    LoadsResults overhung = Simulate(boxmodel::Text(boxmodel::DefaultSite, "   OVERHANG-D = 0.5\r\n"));
    const double underOverhang = overhung.spaces.at(0).components[GlassSolar][std::size_t(day * 24 + 12)];
    EXPECT_NEAR(underOverhang, expected * std::max(0.0, 1.5 - shaded) / 1.5, 0.02 * expected);
}

INSTANTIATE_TEST_SUITE_P(KnownSiteAndDates, ClearDay,
                         ::testing::Values(SolarCase{6, 21}, SolarCase{12, 21}, SolarCase{3, 21}));

// No beam falls before sunrise, nor on a north window at noon in winter.
TEST(ClearDay, NoBeamAtNightNorOnTheShadedSide)
{
    LoadsResults south = Simulate(boxmodel::Text());
    const int december = DayOfYear(12, 21);
    EXPECT_EQ(south.spaces[0].components[GlassSolar][std::size_t(december * 24 + 2)], 0);
    LoadsResults north = Simulate(boxmodel::Replaced(boxmodel::Text(), "\"Building\"\r\n   AZIMUTH = 0",
                                                     "\"Building\"\r\n   AZIMUTH = 180"));
    EXPECT_EQ(north.spaces[0].components[GlassSolar][std::size_t(december * 24 + 12)], 0);
}

} // namespace

namespace {

// Overhangs and fins on a 2 x 1.5 m window facing south, with the sun in
// the south-east 45 degrees up: seen from outside it stands to the right
// (east), so the right fin shades, d x tan(45) of the width; an overhang
// shades d x tan(profile angle) = d x sin(altitude) / cos(incidence) of the
// height.
struct ShadeCase {
    const char* what;
    Overhang shade;
    double sunlit;
};

TEST(Shading, OverhangsAndFinsByHand)
{
    const double s = std::sqrt(0.5);
    SunPosition sun;
    sun.up = true;
    sun.east = 0.5;
    sun.north = -0.5;
    sun.up_ = s;
    const double profile = s / 0.5; // tan(profile angle)
    const ShadeCase cases[] = {
        {"none", {}, 1.0},
        {"right fin", {0, 0, 0, 0, 0.4}, (2 - 0.4) / 2},
        {"left fin", {0, 0, 0, 0.4, 0}, 1.0},
        {"overhang", {0.3, 0, 0, 0, 0}, (1.5 - 0.3 * profile) / 1.5},
        {"overhang above the head", {0.3, 0, 0.2, 0, 0}, (1.5 - (0.3 * profile - 0.2)) / 1.5},
        {"deep overhang", {5, 0, 0, 0, 0}, 0.0},
        {"overhang and right fin", {0.3, 0, 0, 0, 0.4}, (1.5 - 0.3 * profile) / 1.5 * (2 - 0.4) / 2},
    };
    for (const ShadeCase& c : cases) {
        Surface window;
        window.kind = SurfaceKind::Window;
        window.azimuth = 180;
        window.tilt = 90;
        window.width = 2;
        window.height = 1.5;
        window.shade = c.shade;
        EXPECT_NEAR(SunlitFraction(sun, FacingOf(180, 90), window), c.sunlit, 1e-9) << c.what;
    }
}

} // namespace
