// C3D: the outside 3-D rendering library. It holds polygon collections,
// places a perspective camera, draws collections into the current device
// context (wire frame, hidden surfaces, flat shaded), records where each
// facet landed on the screen (back references) and draws highlights.
//
// Values are 16.16 fixed point (value x 65536); every fixed-point operation
// saturates at the ends of the int32 range instead of wrapping. The scene
// space is left-handed with y up: x to the right, z away from a viewer who
// looks along +z.
//
// Records that callers read or write by byte offset are laid out here:
// points, facet records, collections (group handles at 2 + 4 i), patch
// attributes, lighting and back-reference records. Handles in them are
// 32-bit numbers; 0 is none.
#pragma once

#include "win/exports.h"
#include "win/gdi.h"
#include "win/types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using Fixed = std::int32_t;
using C3DHandle = std::uint32_t;

inline constexpr Fixed FixedOne = 65536;

// A point: x, y, z in 16.16, a word the caller sets to 0, 2 bytes unused.
struct C3DPoint {
    Fixed x = 0;
    Fixed y = 0;
    Fixed z = 0;
    std::int16_t word = 0;
    std::uint8_t spare[2] = {0, 0};
};
static_assert(sizeof(C3DPoint) == 16);
static_assert(offsetof(C3DPoint, x) == 0 && offsetof(C3DPoint, y) == 4 && offsetof(C3DPoint, z) == 8 &&
              offsetof(C3DPoint, word) == 12);

// A transformation: row vectors, p' = p M with p = (x, y, z, 1).
struct C3DMatrix {
    double m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

namespace c3d {

// The facet record (84 bytes) _MAKEPOLYFACET fills: int16 vertex count, up
// to 30 int16 indexes into the patch's points, then the facet's normal as
// three 16.16 values.
inline constexpr std::size_t FacetRecordSize = 84;
inline constexpr int MaxFacetVertices = 30;
namespace facet {
inline constexpr std::size_t VertexCount = 0;
inline constexpr std::size_t Vertices = 2;
inline constexpr std::size_t Normal = 64;
} // namespace facet
static_assert(facet::Vertices + 2 * MaxFacetVertices <= facet::Normal &&
              facet::Normal + 12 <= FacetRecordSize);

// A collection: int16 group count, then one group handle per group at
// 2 + 4 i (0 for an empty slot).
inline constexpr std::size_t CollectionGroups = 2;
inline constexpr std::size_t CollectionSize(int groups)
{
    return CollectionGroups + 4 * std::size_t(groups);
}

// Patch attributes (430 bytes) handed with every patch: fill red, green,
// blue words at 0, 2, 4 and frame words at 12, 14, 16; flag bits at 18.
// A colour word of 0..510 is twice the 8-bit channel (above 510 is full);
// a negative first word means none: no fill, or no frame line.
inline constexpr std::size_t PatchAttributesSize = 430;
namespace attributes {
inline constexpr std::size_t Fill = 0;
inline constexpr std::size_t Frame = 12;
inline constexpr std::size_t Flags = 18;
inline constexpr std::size_t Surface = 46; // six sub-records of 64 bytes
inline constexpr std::size_t SurfaceSize = 64;
} // namespace attributes
static_assert(attributes::Surface + 6 * attributes::SurfaceSize == PatchAttributesSize);

// The lighting record: five int16 words (light red, green, blue as 0..32767,
// ambient level as 0..32767, kind), the light's direction in the world as
// three 16.16 values at 10, the flag word at 26, and at 28 the direction
// towards the light in the viewer's frame as a point (x right, y up, z away).
inline constexpr std::size_t LightingSize = 44;
namespace lighting {
inline constexpr std::size_t Words = 0;
inline constexpr std::size_t WorldDirection = 10;
inline constexpr std::size_t Flags = 26;
inline constexpr std::size_t ViewerDirection = 28;
} // namespace lighting
static_assert(lighting::ViewerDirection + sizeof(C3DPoint) == LightingSize);

// A back-reference record, made for every facet drawn while back references
// are on: the next record's handle at 0 (0 at the end), the group's index
// in its collection at 10, the facet's index in its group at 14, the point
// count at 20 and from 22 the facet's outline on the screen as int16 x, y
// pairs, closed (the last point repeats the first).
namespace backref {
inline constexpr std::size_t Next = 0;
inline constexpr std::size_t Group = 10;
inline constexpr std::size_t Facet = 14;
inline constexpr std::size_t PointCount = 20;
inline constexpr std::size_t Points = 22;
inline constexpr std::size_t Size(int points)
{
    return Points + 4 * std::size_t(points);
}
} // namespace backref

// Little-endian fields of the records above.
inline std::int16_t LoadInt16(const void* at)
{
    const auto* b = static_cast<const std::uint8_t*>(at);
    return static_cast<std::int16_t>(b[0] | (b[1] << 8));
}
inline std::int32_t LoadInt32(const void* at)
{
    const auto* b = static_cast<const std::uint8_t*>(at);
    return static_cast<std::int32_t>(std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) |
                                     (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24));
}
inline void StoreInt16(void* at, std::int16_t value)
{
    auto* b = static_cast<std::uint8_t*>(at);
    auto v = static_cast<std::uint16_t>(value);
    b[0] = static_cast<std::uint8_t>(v);
    b[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void StoreInt32(void* at, std::int32_t value)
{
    auto* b = static_cast<std::uint8_t*>(at);
    auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Saturating conversions into 16.16.
inline Fixed SaturateFixed(double value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<Fixed>(value);
}
inline Fixed ToFixed(double value)
{
    return SaturateFixed(value * 65536.0);
}
inline double FromFixed(Fixed value)
{
    return value / 65536.0;
}

namespace internal {

// The record of a back-reference handle, null for 0 or a handle of a list
// that was purged.
INTERNAL_API const std::byte* ResolveBackReference(C3DHandle handle);

// What a group holds, in facet order, for checks of a built scene.
struct FacetView {
    std::vector<C3DPoint> points; // the facet's vertices, in order
    std::int16_t fill[3] = {0, 0, 0};
    std::int16_t frame[3] = {0, 0, 0};
};
INTERNAL_API std::vector<FacetView> GroupFacets(C3DHandle group);
// The number of groups and back-reference records alive, for leak checks.
INTERNAL_API std::size_t LiveGroups();

} // namespace internal
} // namespace c3d

// Set-up and fixed-point arithmetic.
MODULE_EXPORT void _INIT3D(SHORT mode);
// A routine polled between facets while drawing; non-zero ends the drawing.
MODULE_EXPORT void _SET3DINTERRUPT(SHORT mode, SHORT (*interrupt)());
MODULE_EXPORT Fixed _FIXRATIO(SHORT numerator, SHORT denominator);
MODULE_EXPORT Fixed _FIX_DIV(Fixed numerator, Fixed denominator);
MODULE_EXPORT void _SETPT3D(C3DPoint* point, Fixed x, Fixed y, Fixed z);
MODULE_EXPORT void _ADDPT3D(const C3DPoint* a, const C3DPoint* b, C3DPoint* sum);
MODULE_EXPORT void _SUBPT3D(const C3DPoint* a, const C3DPoint* b, C3DPoint* difference);

// Collections, groups, patches and facets.
MODULE_EXPORT std::byte* _NEWCOLLECTION(SHORT groups);
MODULE_EXPORT C3DHandle _NEWGROUP(SHORT kind);
// Copies the points, the facet records and the attributes; facets keep
// their order. 0 on success.
MODULE_EXPORT SHORT _NEWPATCH(C3DHandle group, SHORT kind, SHORT pointCount, const C3DPoint* points,
                              SHORT facetCount, const void* facets, const void* attributes,
                              const C3DMatrix* matrix);
// Fills a facet record; 0 when the vertex count is not 1..30 or an index is
// outside the points given (pointCount), else 1.
MODULE_EXPORT SHORT _MAKEPOLYFACET(void* facet, SHORT vertexCount, const SHORT* vertices,
                                   const C3DPoint* points);
// Replaces *collection by a copy of it (the groups copied, the patches
// shared); 0 on success.
MODULE_EXPORT SHORT _CLONECOLLECTION(std::byte** collection);
MODULE_EXPORT void _DISPOSECOLLECTION(std::byte* collection);

// Matrices: 0 the base frame, 1 the identity for patches, 2 the view (base
// frame then camera).
MODULE_EXPORT C3DMatrix* _GETMATRIX(SHORT which);
// matrix := matrix, then a turn by `degrees` about the line from a to b.
MODULE_EXPORT void _ROTATEABOUTLINEMATRIX(C3DMatrix* matrix, const C3DPoint* a, const C3DPoint* b,
                                          Fixed degrees);
MODULE_EXPORT void _APPLYTRANSFORM(const C3DMatrix* matrix, const C3DPoint* in, C3DPoint* out);

// The camera and the device context drawn into.
MODULE_EXPORT void _SETCURRENTDC(HDC dc);
MODULE_EXPORT HDC _GETCURRENTDC();
MODULE_EXPORT void _SETCENTER(Fixed x, Fixed y);
// The view angle (degrees, 16.16) spans the picture: twice the larger half,
// about the centre, of the current context's clip box.
MODULE_EXPORT void _AIMCAMERA(const C3DPoint* eye, const C3DPoint* target, Fixed viewAngle, Fixed roll);
MODULE_EXPORT void _COMBINEREFERENCEFRAMES();

// Lighting records come from the C run time's heap: _MEMFREE releases them.
MODULE_EXPORT void* _NEWLIGHTING(SHORT red, SHORT green, SHORT blue, SHORT ambient, SHORT kind, SHORT flags,
                                 const void* viewerDirection);
MODULE_EXPORT void _TRANSFORMLIGHTING(void* lighting, const C3DMatrix* view);

// Drawing. Render mode -1 draws the edges only; 0 fills facets in their
// colours; 1 shades them by the lighting. Between _INITZPOLY and
// _TERMZPOLY facets are collected, then painted with a depth test per pixel
// of the rectangle: the nearest shows, and of two parallel facets close
// together the one drawn later.
MODULE_EXPORT void _INITZPOLY(const RECT* rect);
MODULE_EXPORT void _XFRENDERCOLLECTION(const std::byte* collection, const C3DMatrix* view,
                                       const void* lighting, SHORT mode);
MODULE_EXPORT void _TERMZPOLY();
MODULE_EXPORT void _XFDRAW3DLINE(const C3DPoint* from, const C3DPoint* to, const C3DMatrix* view);
MODULE_EXPORT void _DRAWSTRING3D(const C3DPoint* at, LPCSTR text, const C3DMatrix* view);

// Back references: on or off for the drawings to come; the first record of
// the last drawing (null when none); all of them discarded.
MODULE_EXPORT void _SETBACKREFERENCES(SHORT on);
MODULE_EXPORT const std::byte* _GETBACKREFLIST();
MODULE_EXPORT void _PURGEBACKREFS();
// Outlines a back-reference record's facet with a pen `width` wide in
// red, green (blue 0).
MODULE_EXPORT void _HILITE3DSELECTION(HDC dc, const void* record, SHORT width, SHORT red, SHORT green);

// Zeroed memory from the C run time's heap, and its release.
MODULE_EXPORT void* _NEWPTRCLEAR(LONG bytes);
MODULE_EXPORT void _MEMFREE(void* block);
