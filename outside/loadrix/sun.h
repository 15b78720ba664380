// The sun's position for a site and hour, and the solar radiation falling
// on a surface of any orientation: the beam by the angle of incidence, the
// sky's diffuse light as from an isotropic sky, and the light reflected
// from the ground. Windows' overhangs and fins take their share of the
// beam.
#pragma once

#include "building.h"

namespace loadrix {

struct SunPosition {
    bool up = false;
    // The direction to the sun: x east, y north, z up (a unit vector).
    double east = 0, north = 0, up_ = 0;
};

// The sun at the middle of hour `hourOfDay` (1: the hour ending at 1 AM,
// local standard time) of a day of the 365-day year.
SunPosition SunAt(const Site& site, int dayOfYear, int hourOfDay);

// A surface's axes: its outward normal, and across it (left to right seen
// from outside) and up it, as x east, y north, z up.
struct Facing {
    double outEast = 0, outNorth = 0, outUp = 1;
    double acrossEast = 1, acrossNorth = 0;
    double upEast = 0, upNorth = 0, upUp = 0;
};
Facing FacingOf(double azimuth, double tilt);

// Cosine of the angle between the sun and a surface's outward normal
// (negative: the sun is behind it).
double CosIncidence(const SunPosition& sun, const Facing& facing);

struct SolarOnSurface {
    double beam = 0;    // W/m2 on the surface from the direct beam
    double diffuse = 0; // W/m2 from the sky and the ground
    double Total() const { return beam + diffuse; }
};

// Radiation on a surface from direct normal and diffuse horizontal
// irradiance (W/m2).
SolarOnSurface SolarOn(const SunPosition& sun, double directNormal, double diffuseHorizontal,
                       double groundReflectance, const Facing& facing);

// The fraction of a window's area its overhang and fins leave in the sun.
double SunlitFraction(const SunPosition& sun, const Facing& facing, const Surface& window);

} // namespace loadrix
