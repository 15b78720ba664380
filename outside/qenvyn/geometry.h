// The geometry the processor derives from the model: points, placement
// frames and plane outlines, in building coordinates (x and y across the
// plan, z up, in the model's length unit). Azimuths turn clockwise seen from
// above (0 along +y, 90 along +x); tilts are the angle of a surface's outward
// normal from straight up (90 for a vertical wall).
#pragma once

#include <cmath>
#include <vector>

namespace qenvyn::geometry {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(double s, Vec3 a)
{
    return {s * a.x, s * a.y, s * a.z};
}
inline double Dot(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

struct Point2 {
    double x = 0, y = 0;
};
using Outline = std::vector<Point2>;

// A right-handed placement: local (x, y, w) lies at origin + x ex + y ey +
// w ez. A surface lies in its frame's (x, y) plane, its outward normal ez.
struct Frame {
    Vec3 origin;
    Vec3 ex{1, 0, 0}, ey{0, 1, 0}, ez{0, 0, 1};

    Vec3 Map(double x, double y, double w = 0) const { return origin + x * ex + y * ey + w * ez; }
    Vec3 Direction(Vec3 d) const { return d.x * ex + d.y * ey + d.z * ez; }
    // `local`, given in this frame, in the coordinates this frame is given in.
    Frame Compose(const Frame& local) const
    {
        return {Map(local.origin.x, local.origin.y, local.origin.z), Direction(local.ex), Direction(local.ey),
                Direction(local.ez)};
    }
    // The frame in which this one is the identity.
    Frame Inverse() const;
};

double Radians(double degrees);

// A horizontal frame at `origin`, turned clockwise by `azimuth` degrees.
Frame Turned(Vec3 origin, double azimuth);
// A surface at `origin` whose outward normal faces `azimuth` and leans
// `tilt` degrees from straight up; seen from outside, its x runs left to
// right and its y up the surface.
Frame Surface(Vec3 origin, double azimuth, double tilt);

// Twice the signed area: positive when the outline runs counterclockwise.
double DoubleSignedArea(const Outline& outline);
// The outline running counterclockwise, so that its frame's ez is outward.
Outline CounterClockwise(Outline outline);
// Inside or on the boundary, within `tolerance`.
bool Contains(const Outline& outline, Point2 p, double tolerance);
Outline Rectangle(double x, double y, double width, double height);

} // namespace qenvyn::geometry
