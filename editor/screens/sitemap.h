// The arithmetic of the locate-site map: map coordinates (degrees x 10000,
// growing upward and leftward, so that western longitudes are positive)
// against the view's pixels and the map picture's own pixels, the equal
// scales of the two axes, the zoom rectangle and the zoom measure that
// decides the pins and the region labels. Every division by a span of zero
// is guarded: a zero span maps to the span's first edge.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A part of the map: its edges in map coordinates.
struct MapPart {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const MapPart&) const = default;
};

struct MapPoint {
    int32_t vertical = 0, horizontal = 0;
    bool operator==(const MapPoint&) const = default;
};

struct ViewPoint {
    int x = 0, y = 0;
    bool operator==(const ViewPoint&) const = default;
};

// A pixel of an area `width` x `height` showing `part`, in map coordinates
// (truncated).
MapPoint ViewToMap(const MapPart& part, int width, int height, ViewPoint point);
// A map point as a pixel of an area `width` x `height` showing `part`.
ViewPoint MapToView(const MapPart& part, int width, int height, MapPoint point);

// `part` with equal units per pixel on both axes in an area `width` x
// `height`: when they differ by more than 0.1 %, the horizontal range is
// widened about its centre while the whole-number vertical units per pixel
// are the larger, else the vertical range is set about its centre to the
// horizontal scale (which narrows it when both whole-number quotients are
// equal). An empty area leaves the part as it is.
MapPart EqualizeMapScales(MapPart part, int width, int height);

// Drags shorter than this in either direction do not zoom (pixels), nor do
// rectangles narrower or lower than this on the map (map units).
inline constexpr int ZoomMinimumPixels = 8;
inline constexpr int32_t ZoomMinimumUnits = 8000;

// The part a drag from `anchor` to `point` zooms to in an area `width` x
// `height` showing `shown`; false when the drag is too short or the part
// too small.
bool ZoomedMapPart(const MapPart& shown, int width, int height, ViewPoint anchor, ViewPoint point,
                   MapPart& zoomed);

// The visible fraction of the whole map's area x 256 (256 for a map whose
// edges give no area).
int ZoomMeasure(const MapPart& shown, const MapPart& whole);

// The pins: above this measure small marks, at or below it pins; region
// labels show their second (short) names above the other.
inline constexpr int PinMarkZoomMeasure = 8;
inline constexpr int ShortLabelZoomMeasure = 16;

// Bitmap resources of the site pins.
enum class PinKind { Library, Installed, ProjectSite };
struct PinBitmaps {
    int image = 0;
    int mask = 0; // 0: the image is copied as it is
};
PinBitmaps PinBitmapsFor(PinKind kind, int zoomMeasure);

// ---- What the locate screen asks of the rooms above it ----------------------

class CDocument;
class CWnd;

// Runs the weather-file dialog for the sites within the bounds, with
// `parent` as its parent; the dialog's result (0 before the screen commands
// are installed). Done by the screen commands through the frame's services
// (frameservices.h).
int RunWeatherFileDialog(float minLatitude, float maxLatitude, float minLongitude, float maxLongitude,
                         CWnd* parent);
// The weather file name the project document holds (without extension),
// empty for a document that is not the project's; done by the frame.
std::string ProjectWeatherFileName(CDocument* document);
