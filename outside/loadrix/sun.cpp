#include "sun.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace loadrix {

namespace {

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

SunPosition SunAt(const Site& site, int dayOfYear, int hourOfDay)
{
    const double n = dayOfYear + 1;
    // Declination and the equation of time (minutes) by their Fourier
    // series in the day angle.
    const double b = 2 * std::numbers::pi * (n - 1) / 365.0;
    const double declination = 0.006918 - 0.399912 * std::cos(b) + 0.070257 * std::sin(b) -
                               0.006758 * std::cos(2 * b) + 0.000907 * std::sin(2 * b) -
                               0.002697 * std::cos(3 * b) + 0.00148 * std::sin(3 * b);
    const double equationOfTime = 229.18 * (0.000075 + 0.001868 * std::cos(b) - 0.032077 * std::sin(b) -
                                            0.014615 * std::cos(2 * b) - 0.040849 * std::sin(2 * b));
    // Longitudes and time zones count west of Greenwich: a site west of its
    // zone's meridian sees the sun later.
    const double clock = hourOfDay - 0.5;
    const double solarTime = clock + (4.0 * (15.0 * site.timeZone - site.longitude) + equationOfTime) / 60.0;
    const double hourAngle = Radians(15.0 * (solarTime - 12.0));
    const double latitude = Radians(site.latitude);

    SunPosition sun;
    sun.up_ = std::sin(latitude) * std::sin(declination) +
              std::cos(latitude) * std::cos(declination) * std::cos(hourAngle);
    sun.east = -std::cos(declination) * std::sin(hourAngle);
    sun.north = std::cos(latitude) * std::sin(declination) -
                std::sin(latitude) * std::cos(declination) * std::cos(hourAngle);
    sun.up = sun.up_ > 0;
    return sun;
}

Facing FacingOf(double azimuth, double tilt)
{
    const double a = Radians(azimuth), t = Radians(tilt);
    Facing f;
    f.outEast = std::sin(a) * std::sin(t);
    f.outNorth = std::cos(a) * std::sin(t);
    f.outUp = std::cos(t);
    f.acrossEast = -std::cos(a);
    f.acrossNorth = std::sin(a);
    // up = out x across
    f.upEast = -f.outUp * f.acrossNorth;
    f.upNorth = f.outUp * f.acrossEast;
    f.upUp = f.outEast * f.acrossNorth - f.outNorth * f.acrossEast;
    return f;
}

double CosIncidence(const SunPosition& sun, const Facing& facing)
{
    return sun.east * facing.outEast + sun.north * facing.outNorth + sun.up_ * facing.outUp;
}

SolarOnSurface SolarOn(const SunPosition& sun, double directNormal, double diffuseHorizontal,
                       double groundReflectance, const Facing& facing)
{
    SolarOnSurface on;
    if (sun.up)
        on.beam = directNormal * std::max(0.0, CosIncidence(sun, facing));
    const double globalHorizontal = diffuseHorizontal + (sun.up ? directNormal * sun.up_ : 0.0);
    on.diffuse = diffuseHorizontal * (1 + facing.outUp) / 2 +
                 groundReflectance * globalHorizontal * (1 - facing.outUp) / 2;
    return on;
}

double SunlitFraction(const SunPosition& sun, const Facing& facing, const Surface& window)
{
    const Overhang& shade = window.shade;
    if (!sun.up || window.width <= 0 || window.height <= 0 ||
        (shade.depth <= 0 && shade.leftFin <= 0 && shade.rightFin <= 0))
        return 1.0;
    // The sun in the window's own axes: across it (x), up it (y) and out
    // of it (z).
    const double sx = sun.east * facing.acrossEast + sun.north * facing.acrossNorth;
    const double sy = sun.east * facing.upEast + sun.north * facing.upNorth + sun.up_ * facing.upUp;
    const double sz = CosIncidence(sun, facing);
    if (sz <= 0)
        return 0.0;
    // An overhang of depth d casts its edge's shadow d * sy / sz below
    // itself; a fin of depth d shades d * |sx| / sz of the window's width on
    // the side away from the sun (a sun on the right is shaded by the
    // right fin).
    double shadedHeight = 0;
    if (shade.depth > 0 && sy > 0)
        shadedHeight = std::clamp(shade.depth * sy / sz - shade.above, 0.0, window.height);
    double shadedWidth = 0;
    if (sx > 0 && shade.rightFin > 0)
        shadedWidth = shade.rightFin * sx / sz;
    if (sx < 0 && shade.leftFin > 0)
        shadedWidth = shade.leftFin * -sx / sz;
    shadedWidth = std::min(shadedWidth, window.width);
    const double sunlit = (window.height - shadedHeight) * (window.width - shadedWidth);
    return std::clamp(sunlit / (window.height * window.width), 0.0, 1.0);
}

} // namespace loadrix
