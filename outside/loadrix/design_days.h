// Design days: each DESIGN-DAY's weather, a daily swing of temperature
// below its high and, for cooling, the clear sky's sun, repeated for a week
// so that the constructions' mass has taken it up; the peak loads of its
// last day size nothing here but are reported.
#pragma once

#include "building.h"

#include <array>
#include <string>
#include <vector>

namespace loadrix {

struct DesignDay {
    std::string name;
    bool cooling = false;
    int month = 1, day = 21;
    double high = 0, range = 0, clearness = 1;
};

// The design days the building parameters list (all the model's when they
// list none).
std::vector<DesignDay> DesignDaysFromInput(const StandardInput& input);

// The design day's peak loads, W: the largest heating load (positive) of a
// heating design day, or cooling load of a cooling one, of every space and
// of the building (spaces times their multipliers).
struct DesignLoads {
    std::vector<double> spaces;
    double building = 0;
};
// `ground` is the ground's temperature by month, as in the year's run.
DesignLoads SimulateDesignDay(const StandardInput& input, const DesignDay& designDay,
                              const std::array<double, 12>& ground);

// The dry-bulb temperature of a design day's hour (1-24): the high at
// 3 PM, the high less the range at 3 AM, between them a cosine.
double DesignDryBulb(const DesignDay& designDay, int hour);

} // namespace loadrix
