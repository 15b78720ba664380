// Regions and clipping.
#include "metafile.h"
#include "raster.h"

#include "win/clipregion.h"
#include "win/gdi.h"
#include "win/gdiinternal.h"

using namespace gdi;

namespace {

// Moves ownership of a new RegionObject holding the region into Register. The handle that Register
// returns, tagged as a region, is the HRGN callers get.
HRGN NewRegion(Region region)
{
    auto object = std::make_unique<RegionObject>();
    object->region = std::move(region);
    return HRGN(Register(std::move(object), handles::Kind::Region));
}

// Copies `count` POINTs into engine Points, in order. A count of zero or less gives an empty
// vector. The caller must make sure `points` holds at least `count` entries, because nothing here
// checks that.
std::vector<Point> Points(const POINT* points, int count)
{
    std::vector<Point> result;
    for (int i = 0; i < count; ++i)
        result.push_back(Point{points[i].x, points[i].y});
    return result;
}

// Each coordinate is cast to 16 bits, so values outside -32768..32767 wrap rather than clamp. For
// example, a right edge of 40000 comes out as 40000 - 65536 = -25536.
RECT ToRECT(const Rect& r)
{
    RECT result;
    result.left = static_cast<std::int16_t>(r.left);
    result.top = static_cast<std::int16_t>(r.top);
    result.right = static_cast<std::int16_t>(r.right);
    result.bottom = static_cast<std::int16_t>(r.bottom);
    return result;
}

// A region given in logical units, moved to the surface. Regions are kept in
// the units they were made in; only the offset of the mapping applies when
// the mapping does not scale (the common case), otherwise every rectangle's
// corners are mapped.
Region RegionOnSurface(DeviceContext& dc, const Region& region)
{
    if (dc.IsIdentityMapping()) {
        // With no scaling, the surface point of logical (0, 0) is the whole translation. For
        // example, if that origin lands at (10, 20), every rectangle moves by 10 and 20.
        Point zero = dc.ToSurface(0, 0);
        Region moved = region;
        moved.Offset(zero.x, zero.y);
        return moved;
    }
    Region result;
    // Each rectangle of the region is mapped corner by corner and ORed into the result, one at a
    // time. Normalized keeps the box well formed when the mapping flips an axis.
    region.ForEachRect(region.Bounds(), [&](const Rect& r) {
        Point a = dc.ToSurface(r.left, r.top), b = dc.ToSurface(r.right, r.bottom);
        result = Region::Combine(result, Region(Rect{a.x, a.y, b.x, b.y}.Normalized()), Region::Op::Or);
    });
    return result;
}

// The clip region in device units, made when a program first narrows it: it
// starts as the whole plane, so it stays right when a window context's
// origin moves later.
Region& ClipOf(DeviceContext& dc)
{
    if (!dc.state.clip) {
        // The square from -DeviceLimit to +DeviceLimit stands in for the whole plane. Later
        // narrowing combines with it.
        int limit = static_cast<int>(DeviceLimit);
        dc.state.clip = Region(Rect{-limit, -limit, limit, limit});
    }
    return *dc.state.clip;
}

// Tells the context its clip changed before reading EffectiveClip, so the complexity returned
// reflects the new clip. Every clip-changing call here returns this value.
int ClipComplexity(DeviceContext& dc)
{
    dc.ClipChanged();
    return dc.EffectiveClip().Complexity();
}

// Narrows the clip region to a logical rectangle, or cuts the rectangle out.
int CombineClipRect(HDC hdc, const char* call, Rect box, Region::Op op)
{
    // An unknown hdc gives ERROR and leaves every clip untouched.
    DeviceContext* dc = LookupDC(hdc);
    if (!dc)
        return ERROR;
    dc->Trace(call, box.left, box.top, box.right, box.bottom);
    Region& clip = ClipOf(*dc);
    // The logical box is taken to device units by BoxToDevice before combining. And keeps only the
    // overlap; Diff removes the box.
    clip = Region::Combine(clip, Region(dc->BoxToDevice(box.left, box.top, box.right, box.bottom)), op);
    return ClipComplexity(*dc);
}

} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    // The coordinates pass through Narrow and then Normalized. This lets a rectangle given with
    // its corners swapped still give a region.
    Narrow(left, top, right, bottom);
    return NewRegion(Region(Rect{left, top, right, bottom}.Normalized()));
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    // A null RECT gives a null handle instead of a region.
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : HRGN();
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height)
{
    Narrow(left, top, right, bottom, width, height);
    // `width` and `height` size the corner curves and go to RoundRectRegion as narrowed.
    return NewRegion(RoundRectRegion(Rect{left, top, right, bottom}.Normalized(), width, height));
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    Narrow(left, top, right, bottom);
    return NewRegion(EllipseRegion(Rect{left, top, right, bottom}.Normalized()));
}

HRGN CreateEllipticRgnIndirect(const RECT* rect)
{
    return rect ? CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom) : HRGN();
}

HRGN CreatePolyPolygonRgn(const POINT* points, const int* counts, int polygons, int fillMode)
{
    // Any of these gives a null handle: null arrays, fewer than one polygon, a fill mode other
    // than ALTERNATE or WINDING, or any polygon with fewer than two points.
    if (!points || !counts || polygons < 1 || (fillMode != ALTERNATE && fillMode != WINDING))
        return nullptr;
    long total = 0;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 2)
            return nullptr;
        // `total` is how many points are read from `points`. For example, counts {3, 4} read 7
        // points, the first 3 forming one polygon and the next 4 the other.
        total += counts[i];
    }
    return NewRegion(PolygonRegion(Points(points, static_cast<int>(total)),
                                   std::vector<int>(counts, counts + polygons), fillMode));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    // `count` is passed by address as a one-element counts array, so all the checks of the
    // poly-polygon call apply.
    return CreatePolyPolygonRgn(points, &count, 1, fillMode);
}

void SetRectRgn(HRGN region, int left, int top, int right, int bottom)
{
    Narrow(left, top, right, bottom);
    // An unknown handle is ignored silently, since the function returns nothing.
    if (RegionObject* object = Lookup<RegionObject>(region))
        object->region = Region(Rect{left, top, right, bottom}.Normalized());
}

// The destination and source1 must both be live regions. RGN_COPY ignores source2, so source2 may
// be invalid in that mode. The other modes need it, and an unknown mode returns ERROR without
// touching the destination.
int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode)
{
    RegionObject* target = Lookup<RegionObject>(destination);
    const RegionObject* a = Lookup<RegionObject>(source1);
    if (!target || !a)
        return ERROR;
    if (mode == RGN_COPY) {
        target->region = a->region;
        return target->region.Complexity();
    }
    const RegionObject* b = Lookup<RegionObject>(source2);
    if (!b)
        return ERROR;
    Region::Op op;
    switch (mode) {
    case RGN_AND:
        op = Region::Op::And;
        break;
    case RGN_OR:
        op = Region::Op::Or;
        break;
    case RGN_XOR:
        op = Region::Op::Xor;
        break;
    case RGN_DIFF:
        op = Region::Op::Diff;
        break;
    default:
        return ERROR;
    }
    target->region = Region::Combine(a->region, b->region, op);
    return target->region.Complexity();
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    RegionObject* object = Lookup<RegionObject>(region);
    if (!object)
        return ERROR;
    // The offset is narrowed only after the handle is found, and the complexity returned describes
    // the moved region.
    Narrow(dx, dy);
    object->region.Offset(dx, dy);
    return object->region.Complexity();
}

int GetRgnBox(HRGN region, RECT* box)
{
    const RegionObject* object = Lookup<RegionObject>(region);
    if (!object || !box)
        return ERROR;
    *box = ToRECT(object->region.Bounds());
    return object->region.Complexity();
}

BOOL EqualRgn(HRGN region1, HRGN region2)
{
    const RegionObject* a = Lookup<RegionObject>(region1);
    const RegionObject* b = Lookup<RegionObject>(region2);
    // Two invalid handles compare unequal, as FALSE.
    return a && b && a->region == b->region ? TRUE : FALSE;
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    const RegionObject* object = Lookup<RegionObject>(region);
    Narrow(x, y);
    return object && object->region.Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rect)
{
    const RegionObject* object = Lookup<RegionObject>(region);
    if (!object || !rect)
        return FALSE;
    // Any overlap counts, not full containment. The rectangle is normalized first, so swapped
    // corners still test the same area.
    return object->region.Intersects(Rect{rect->left, rect->top, rect->right, rect->bottom}.Normalized())
               ? TRUE
               : FALSE;
}

BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush)
{
    DeviceContext* dc = LookupDC(hdc);
    const RegionObject* object = Lookup<RegionObject>(region);
    const BrushObject* brushObject = LookupFillBrush(brush);
    // A context without a target fails before anything is recorded or drawn.
    if (!dc || !dc->Target() || !object || !brushObject)
        return FALSE;
    dc->Trace("FillRgn", region, brush);
    if (dc->metafile)
        dc->metafile->RegionCall(META_FILLREGION, object->region, brush.value(), {});
    // The stored region is in logical units and is moved onto the surface before painting.
    PaintRegion(*dc, RegionOnSurface(*dc, object->region), BrushPaint(*dc, brushObject, dc->state.rop2));
    return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN region)
{
    DeviceContext* dc = LookupDC(hdc);
    const RegionObject* object = Lookup<RegionObject>(region);
    if (!dc || !dc->Target() || !object)
        return FALSE;
    dc->Trace("PaintRgn", region);
    if (dc->metafile)
        dc->metafile->RegionCall(META_PAINTREGION, object->region, 0, {});
    // The context's selected brush is used here, and the metafile record carries 0 in place of a
    // brush handle.
    PaintRegion(*dc, RegionOnSurface(*dc, object->region),
                BrushPaint(*dc, dc->state.brush.get(), dc->state.rop2));
    return TRUE;
}

BOOL FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int width, int height)
{
    Narrow(width, height);
    DeviceContext* dc = LookupDC(hdc);
    const RegionObject* object = Lookup<RegionObject>(region);
    const BrushObject* brushObject = LookupFillBrush(brush);
    // A frame width or height below 1 fails.
    if (!dc || !dc->Target() || !object || !brushObject || width < 1 || height < 1)
        return FALSE;
    dc->Trace("FrameRgn", region, brush, width, height);
    if (dc->metafile) {
        // The record stores height before width.
        const WORD size[] = {static_cast<WORD>(height), static_cast<WORD>(width)};
        dc->metafile->RegionCall(META_FRAMEREGION, object->region, brush.value(), size);
    }
    // The frame is computed on the surface-mapped shape, so the band width is counted in surface
    // pixels.
    Region shape = RegionOnSurface(*dc, object->region);
    // The frame is the band of the region within width (height) pixels of its border.
    Region frame = Region::Combine(shape, shape.Eroded(width + 1, height + 1), Region::Op::Diff);
    PaintRegion(*dc, frame, BrushPaint(*dc, brushObject, dc->state.rop2));
    return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN region)
{
    DeviceContext* dc = LookupDC(hdc);
    const RegionObject* object = Lookup<RegionObject>(region);
    if (!dc || !dc->Target() || !object)
        return FALSE;
    dc->Trace("InvertRgn", region);
    if (dc->metafile)
        dc->metafile->RegionCall(META_INVERTREGION, object->region, 0, {});
    // Only rop2 is set to R2_NOT, so no brush is involved and every pixel of the region is
    // inverted.
    Paint invert;
    invert.rop2 = R2_NOT;
    PaintRegion(*dc, RegionOnSurface(*dc, object->region), invert);
    return TRUE;
}

int SelectClipRgn(HDC hdc, HRGN region)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc)
        return ERROR;
    dc->Trace("SelectClipRgn", region);
    // A null handle clears the clip back to none.
    if (!region) {
        // Recorded with an index that names no object: no clip region.
        if (dc->metafile) {
            constexpr WORD NoObject = 0xFFFF;
            dc->metafile->Write(META_SELECTCLIPREGION, std::span<const WORD>(&NoObject, 1));
        }
        dc->state.clip.reset();
    } else {
        const RegionObject* object = Lookup<RegionObject>(region);
        // An unknown non-null handle returns ERROR before anything is recorded, and the current
        // clip is kept.
        if (!object)
            return ERROR;
        if (dc->metafile)
            dc->metafile->RegionCall(META_SELECTCLIPREGION, object->region, 0, {});
        // The clip gets a copy of the region, so later changes to the handle do not move the clip.
        dc->state.clip = object->region;
    }
    return ClipComplexity(*dc);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    Narrow(left, top, right, bottom);
    return CombineClipRect(hdc, "IntersectClipRect", Rect{left, top, right, bottom}, Region::Op::And);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    Narrow(left, top, right, bottom);
    return CombineClipRect(hdc, "ExcludeClipRect", Rect{left, top, right, bottom}, Region::Op::Diff);
}

int OffsetClipRgn(HDC hdc, int dx, int dy)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc)
        return ERROR;
    Narrow(dx, dy);
    dc->Trace("OffsetClipRgn", dx, dy);
    if (dc->state.clip) {
        // The offset is scaled the way the mapping scales lengths, and the origin cancels out in
        // the difference. Without a clip nothing moves, but the complexity is still returned.
        Point a = dc->ToDevice(0, 0), b = dc->ToDevice(dx, dy);
        dc->state.clip->Offset(b.x - a.x, b.y - a.y);
    }
    return ClipComplexity(*dc);
}

int GetClipBox(HDC hdc, RECT* box)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !box)
        return ERROR;
    const Region& clip = dc->EffectiveClip();
    Rect bounds = clip.Bounds();
    // EffectiveClip is in surface coordinates. Taking off the context origin gives device
    // coordinates, which ToLogical then maps back to logical units.
    Point a = dc->ToLogical(bounds.left - dc->origin.x, bounds.top - dc->origin.y);
    Point b = dc->ToLogical(bounds.right - dc->origin.x, bounds.bottom - dc->origin.y);
    *box = ToRECT(Rect{a.x, a.y, b.x, b.y}.Normalized());
    return clip.Complexity();
}

// Returns -1 for a bad context or handle. It returns 0 when no clip was ever set, leaving the
// region as it was. Otherwise it returns 1 after copying the clip in device units.
int GetClipRgn(HDC hdc, HRGN region)
{
    DeviceContext* dc = LookupDC(hdc);
    RegionObject* object = Lookup<RegionObject>(region);
    if (!dc || !object)
        return -1;
    if (!dc->state.clip)
        return 0;
    object->region = *dc->state.clip;
    return 1;
}

BOOL PtVisible(HDC hdc, int x, int y)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc)
        return FALSE;
    Narrow(x, y);
    // The logical point is mapped to the same surface coordinates that EffectiveClip uses.
    Point p = dc->ToSurface(x, y);
    return dc->EffectiveClip().Contains(p.x, p.y) ? TRUE : FALSE;
}

BOOL RectVisible(HDC hdc, const RECT* rect)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !rect)
        return FALSE;
    // BoxToDevice plus the context origin gives surface coordinates, matching the clip tested
    // below.
    Rect box = dc->BoxToDevice(rect->left, rect->top, rect->right, rect->bottom);
    box = Rect{box.left + dc->origin.x, box.top + dc->origin.y, box.right + dc->origin.x,
               box.bottom + dc->origin.y};
    return dc->EffectiveClip().Intersects(box) ? TRUE : FALSE;
}

namespace gdi::internal {

std::optional<Region> RegionOfHandle(HRGN handle)
{
    const RegionObject* object = Lookup<RegionObject>(handle);
    if (!object)
        return std::nullopt;
    // Returns a copy, or nullopt for a handle that is not a region.
    return object->region;
}

BOOL SetRegionOfHandle(HRGN handle, const Region& region)
{
    // Replaces the region of a live handle; an unknown handle gives FALSE.
    RegionObject* object = Lookup<RegionObject>(handle);
    if (!object)
        return FALSE;
    object->region = region;
    return TRUE;
}

} // namespace gdi::internal
