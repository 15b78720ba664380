// C3D's state: the groups behind the handles of collections, the camera,
// the matrices, the facets of the depth pass and the back references of the
// last drawing. One library state per process, as a loaded library had.
#pragma once

#include "c3d/c3d.h"

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace c3d {

struct Vector {
    double x = 0, y = 0, z = 0;
};
inline Vector operator-(Vector a, Vector b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vector operator+(Vector a, Vector b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vector operator*(Vector a, double s)
{
    return {a.x * s, a.y * s, a.z * s};
}
inline double Dot(Vector a, Vector b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vector Cross(Vector a, Vector b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vector Normalized(Vector v);
inline Vector FromPoint(const C3DPoint& p)
{
    return {FromFixed(p.x), FromFixed(p.y), FromFixed(p.z)};
}
Vector Transform(const C3DMatrix& matrix, Vector v);
C3DMatrix Multiply(const C3DMatrix& first, const C3DMatrix& then);

struct Colour {
    bool none = true;
    std::uint8_t red = 0, green = 0, blue = 0;
};
// Three colour words of the patch attributes.
Colour ColourOf(const std::int16_t words[3]);

struct Facet {
    std::vector<std::int16_t> vertices;
    Vector normal;
};

// One patch as _NEWPATCH copied it; clones of a collection share it.
struct Patch {
    std::vector<Vector> points; // already through the patch's matrix
    std::vector<Facet> facets;
    std::int16_t fill[3] = {0, 0, 0};
    std::int16_t frame[3] = {0, 0, 0};
};

struct Group {
    std::vector<std::shared_ptr<const Patch>> patches;
};

// A facet placed on the screen, waiting for the depth pass or drawn at once.
struct ScreenFacet {
    double depth = 0;           // the mean distance of its corners ahead of the eye
    std::vector<POINT> outline; // closed
    std::vector<Vector> exact;  // the outline before rounding (x, y on the screen), open
    // 1 / distance over the screen: a x + b y + c; not fillable when the
    // facet is seen edge-on.
    double a = 0, b = 0, c = 0;
    bool fillable = false;
    Vector normal; // of its plane, in the camera's frame
    Colour fill;
    Colour frame;
    int group = 0;
    int facet = 0;
};

struct Camera {
    Vector eye, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    double viewAngle = 60;
};

// The facets of the last collection drawn as they were placed on the
// screen, with everything that placed them: the patches in their groups
// (held, so that none can be freed and another made at its address), the
// view, the camera, the screen's centre and scale, the mode and the
// lighting. Drawing the same again takes the facets from here instead of
// placing each anew.
struct PlacedDrawing {
    std::vector<std::pair<int, std::shared_ptr<const Patch>>> patches; // group index, patch
    C3DMatrix view;
    Camera camera;
    double centreX = 0, centreY = 0, focal = 0;
    SHORT mode = 0;
    bool lit = false;
    std::array<std::byte, LightingSize> lighting{};
    std::vector<ScreenFacet> facets; // in drawing order
    bool complete = false;           // every facet placed: no interrupt stopped it
};

struct Library {
    std::vector<std::optional<Group>> groups; // handle - 1
    std::vector<C3DHandle> freeGroups;

    std::array<C3DMatrix, 3> matrices; // base, patch identity, view
    Camera camera;
    double centreX = 0, centreY = 0;
    HDC dc;

    bool backReferencesOn = false;
    std::vector<std::vector<std::byte>> backReferences; // in list order; handle = position + 1

    bool depthPass = false;
    RECT depthRect{};
    std::vector<ScreenFacet> pending;

    PlacedDrawing lastDrawing;

    SHORT (*interrupt)() = nullptr;
};

Library& TheLibrary();

Group* FindGroup(C3DHandle handle);
C3DHandle AddGroup(Group group);
void RemoveGroup(C3DHandle handle);

} // namespace c3d
