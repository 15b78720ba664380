#include "geometry.h"

#include <algorithm>
#include <numbers>

namespace qenvyn::geometry {

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

Frame Frame::Inverse() const
{
    // The axes are orthonormal: the inverse turns by the transposed axes.
    Frame inverse;
    inverse.ex = {ex.x, ey.x, ez.x};
    inverse.ey = {ex.y, ey.y, ez.y};
    inverse.ez = {ex.z, ey.z, ez.z};
    inverse.origin = -1.0 * inverse.Direction(origin);
    return inverse;
}

Frame Turned(Vec3 origin, double azimuth)
{
    double a = Radians(azimuth);
    double c = std::cos(a), s = std::sin(a);
    return {origin, {c, -s, 0}, {s, c, 0}, {0, 0, 1}};
}

Frame Surface(Vec3 origin, double azimuth, double tilt)
{
    double a = Radians(azimuth), t = Radians(tilt);
    Vec3 ex{-std::cos(a), std::sin(a), 0};
    Vec3 normal{std::sin(a) * std::sin(t), std::cos(a) * std::sin(t), std::cos(t)};
    return {origin, ex, Cross(normal, ex), normal};
}

double DoubleSignedArea(const Outline& outline)
{
    double sum = 0;
    for (std::size_t i = 0, n = outline.size(); i < n; ++i) {
        const Point2& a = outline[i];
        const Point2& b = outline[(i + 1) % n];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

Outline CounterClockwise(Outline outline)
{
    if (DoubleSignedArea(outline) < 0)
        std::reverse(outline.begin(), outline.end());
    return outline;
}

namespace {

// The distance from p to the segment a-b.
double DistanceToSegment(Point2 p, Point2 a, Point2 b)
{
    double dx = b.x - a.x, dy = b.y - a.y;
    double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

} // namespace

bool Contains(const Outline& outline, Point2 p, double tolerance)
{
    // A point well inside needs no distances: they are measured only for
    // one the crossings leave outside, which may lie on an edge.
    bool inside = false;
    for (std::size_t i = 0, n = outline.size(), j = n - 1; i < n; j = i++) {
        const Point2& a = outline[i];
        const Point2& b = outline[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    if (inside)
        return true;
    for (std::size_t i = 0, n = outline.size(), j = n - 1; i < n; j = i++)
        if (DistanceToSegment(p, outline[i], outline[j]) <= tolerance)
            return true;
    return false;
}

Outline Rectangle(double x, double y, double width, double height)
{
    return {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
}

} // namespace qenvyn::geometry
