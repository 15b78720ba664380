// The building as the loads calculation sees it: spaces with their
// surfaces, gains, air change and set points, in SI units (m, W, degrees C),
// built from the components of the standard input file. METHOD.md says
// what each value is taken from and what is left out.
#pragma once

#include "schedules.h"
#include "standard_input.h"

#include <array>
#include <string>
#include <vector>

namespace loadrix {

// The hourly load components, in the order the loads files number them
// (variable number = component + 1). Each is a heat gain to the space, in
// W; their sum is the load on the space (positive: cooling, negative:
// heating).
enum LoadComponent {
    TotalLoad,
    WallConduction,
    RoofConduction,
    GlassConduction,
    GlassSolar,
    DoorConduction,
    InteriorSurfaces,
    UndergroundSurfaces,
    Occupants,
    Lights,
    Equipment,
    Process,
    Infiltration,
    LoadComponentCount
};
inline constexpr const char* LoadComponentNames[LoadComponentCount] = {
    "Total Load",     "Wall Cond",     "Roof Cond",      "Glss & Frm Cond", "Glass Solar",
    "Door Cond",      "Int. Surfaces", "Undergrnd Surf", "Occup To Space",  "Light To Space",
    "Equip To Space", "Proc To Space", "Infiltration"};

struct Site {
    double latitude = 0;  // degrees north
    double longitude = 0; // degrees WEST of Greenwich
    double timeZone = 0;  // hours west of Greenwich
    double groundReflectance = 0.2;
    std::array<double, 12> groundTemperature{}; // by month; set when given
    bool groundGiven = false;
};

// Surfaces in the order of the components that conduct through them.
enum class SurfaceKind { Wall, Roof, Door, Window, Underground, Interior };

struct Overhang {
    double depth = 0, width = 0, above = 0; // overhang; width 0: the window's width
    double leftFin = 0, rightFin = 0;       // fin depths
};

struct Surface {
    std::string name;
    SurfaceKind kind = SurfaceKind::Wall;
    double area = 0;              // m2, multiplier included, openings taken out
    double u = 0;                 // W/m2-K, air to air (films included)
    double azimuth = 0;           // of the outward normal, degrees clockwise from true north
    double tilt = 90;             // of the outward normal from straight up
    double absorptance = 0;       // outside solar absorptance of opaque surfaces
    double lagHours = 0;          // time constant of the construction's thermal mass
    double shgc = 0;              // windows: solar heat gain coefficient at normal incidence
    double width = 0, height = 0; // windows: one window, for the shading of overhangs and fins
    Overhang shade;
    int adjacentSpace = -1; // interior surfaces: the space on the other side
};

struct Space {
    std::string name;
    bool conditioned = true;
    double floorArea = 0;  // m2
    double volume = 0;     // m3
    double multiplier = 1; // the space's and its floor's
    double people = 0;     // number of occupants at full occupancy
    double peopleGain = 0; // sensible W per occupant
    double lighting = 0;   // W at full schedule
    double equipment = 0;  // W at full schedule
    int peopleSchedule = -1, lightSchedule = -1, equipmentSchedule = -1; // -1: always 1
    double airChanges = 0;                                               // per hour
    double heatSetPoint = 21, coolSetPoint = 24;
    int heatSchedule = -1, coolSchedule = -1; // temperature schedules; -1: the set points above
    std::vector<Surface> surfaces;
};

struct RunPeriod {
    int year = 0;
    int firstDay = 0, lastDay = 364; // days of the year, 0-based, inclusive
};

struct Building {
    Site site;
    RunPeriod period;
    Calendar calendar;
    std::vector<Space> spaces;
    Schedules schedules;
};

// A run of design-day weather: the days simulated in its place and their
// kind.
struct DesignRun {
    int firstDay = 0, lastDay = 0;
    DayKind kind = HeatingDesignDay;
};

// The building of a standard input file, for its run period or for a
// design run. Throws InputError when the model lacks what the calculation
// needs or holds what it cannot treat.
Building BuildingFromInput(const StandardInput& input, const DesignRun* design = nullptr);

} // namespace loadrix
