/*
 * Converts between view pixels and map coordinates by linear interpolation across a part's edges,
 * widens one axis of a part to equal the other's units per pixel, turns a drag into a zoomed part
 * through ViewToMap, and derives a zoom measure that picks pin images.
 */
#include "screens/sitemap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

MapPoint ViewToMap(const MapPart& part, int width, int height, ViewPoint point)
{
    // A zero width or height keeps the left or top edge. Example: left 1000000, right 800000,
    // width 200, x 50 gives 1000000 - 1000 * 50 = 950000.
    MapPoint map{part.top, part.left};
    if (width != 0)
        map.horizontal = static_cast<int32_t>(part.left - static_cast<double>(part.left - part.right) / width * point.x);
    if (height != 0)
        map.vertical = static_cast<int32_t>(part.top - static_cast<double>(part.top - part.bottom) / height * point.y);
    return map;
}

ViewPoint MapToView(const MapPart& part, int width, int height, MapPoint point)
{
    ViewPoint view;
    // A zero span leaves that coordinate at pixel 0.
    if (part.left != part.right)
        view.x = static_cast<int>(static_cast<double>(width) / (part.left - part.right) * (part.left - point.horizontal));
    if (part.top != part.bottom)
        view.y = static_cast<int>(static_cast<double>(height) / (part.top - part.bottom) * (part.top - point.vertical));
    return view;
}

MapPart EqualizeMapScales(MapPart part, int width, int height)
{
    if (width == 0 || height == 0)
        return part;
    double vertical = static_cast<double>(part.top - part.bottom) / height;
    double horizontal = static_cast<double>(part.left - part.right) / width;
    if (vertical == horizontal)
        return part;
    // A part without height differs from any width by more than the
    // tolerance.
    if (vertical != 0 && std::abs((horizontal - vertical) / vertical) <= 0.001)
        return part;
    // Integer division, so the choice rests on whole-number units per pixel. Example: left 200,
    // right 0, top 400, bottom 0 in 100 x 100: 4 > 2, q = (0 + 400 - 200) / 2 = 100, giving left
    // 300, right -100, a span of 400.
    if ((part.top - part.bottom) / height > (part.left - part.right) / width) {
        int32_t q = (part.right + static_cast<int32_t>(width * vertical) - part.left) / 2;
        part.left += q;
        part.right -= q;
    } else {
        int32_t q = (part.bottom + static_cast<int32_t>(height * horizontal) - part.top) / 2;
        part.top += q;
        part.bottom -= q;
    }
    return part;
}

bool ZoomedMapPart(const MapPart& shown, int width, int height, ViewPoint anchor, ViewPoint point,
                   MapPart& zoomed)
{
    if (std::abs(point.x - anchor.x) < ZoomMinimumPixels || std::abs(point.y - anchor.y) < ZoomMinimumPixels)
        return false;
    // Sorting the corners lets a drag in any direction yield the top-left corner before the
    // bottom-right one.
    ViewPoint topLeft{std::min(anchor.x, point.x), std::min(anchor.y, point.y)};
    ViewPoint bottomRight{std::max(anchor.x, point.x), std::max(anchor.y, point.y)};
    MapPoint first = ViewToMap(shown, width, height, topLeft);
    MapPoint second = ViewToMap(shown, width, height, bottomRight);
    if (std::abs(first.horizontal - second.horizontal) < ZoomMinimumUnits ||
        std::abs(first.vertical - second.vertical) < ZoomMinimumUnits)
        return false;
    zoomed = {first.horizontal, first.vertical, second.horizontal, second.vertical};
    return true;
}

int ZoomMeasure(const MapPart& shown, const MapPart& whole)
{
    if (whole.left == whole.right || whole.top == whole.bottom)
        return 256;
    // The width fraction times 16, times the height fraction times 16; halving both spans gives
    // 0.5 * 16 * 0.5 * 16 = 64.
    return static_cast<int>(static_cast<double>(shown.left - shown.right) / (whole.left - whole.right) * 16 *
                            (shown.top - shown.bottom) / (whole.top - whole.bottom) * 16);
}

PinBitmaps PinBitmapsFor(PinKind kind, int zoomMeasure)
{
    // Above the threshold only an image is used, with mask 0; project sites take the return after
    // the switch.
    bool marks = zoomMeasure > PinMarkZoomMeasure;
    switch (kind) {
    case PinKind::Library:
        return marks ? PinBitmaps{160, 0} : PinBitmaps{161, 162};
    case PinKind::Installed:
        return marks ? PinBitmaps{158, 0} : PinBitmaps{155, 156};
    case PinKind::ProjectSite:
        break;
    }
    return marks ? PinBitmaps{159, 0} : PinBitmaps{157, 156};
}
