// The camera, projection onto the current device context, drawing of
// collections with and without the depth pass, lighting, back references
// and highlights.
#include "library.h"

#include "win/clipregion.h"
#include "win/keptselection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <optional>

namespace c3d {
namespace {

// Points closer to the eye than this (in the model's unit) are cut away.
constexpr double NearPlane = 0.01;
// Screen coordinates stay well inside the rasteriser's and the records'
// int16 range.
constexpr double ScreenLimit = 16000.0;

// A half-space of the camera's frame: the points v with
// Dot(normal, v) >= offset.
struct HalfSpace {
    Vector normal;
    double offset = 0;
    double Distance(Vector v) const { return Dot(normal, v) - offset; }
};

// The space whose points may be projected: ahead of the near plane, and
// landing within ScreenLimit of the screen's origin. Lines and facets are
// cut to it in the camera's frame before any point is projected, so that no
// point behind or beside the eye is projected and a cut edge runs on the
// screen where the part of it that is kept runs.
using Projectable = std::array<HalfSpace, 5>;

Projectable ProjectableSpace(const Library& library, double focal)
{
    // A point at z > 0 lands at (cx + f x / z, cy - f y / z); each bound of
    // the screen, multiplied by z, is a plane through the eye.
    const double cx = library.centreX, cy = library.centreY, limit = ScreenLimit;
    return {{
        {{0, 0, 1}, NearPlane},
        {{-focal, 0, limit - cx}, 0}, // cx + f x / z <= limit
        {{focal, 0, limit + cx}, 0},  // cx + f x / z >= -limit
        {{0, focal, limit - cy}, 0},  // cy - f y / z <= limit
        {{0, -focal, limit + cy}, 0}, // cy - f y / z >= -limit
    }};
}

bool Inside(const Projectable& space, Vector v)
{
    return std::all_of(space.begin(), space.end(),
                       [&](const HalfSpace& half) { return half.Distance(v) >= 0; });
}

// The picture's box: the clip region the caller selected for the picture
// (PRISMA selects its rectangle), else the context's clip box. The window's
// visible and update regions play no part in the first, so that a paint of
// a strip a menu uncovered draws its part of the same picture.
bool PictureBox(HDC dc, RECT& box)
{
    HRGN selected = CreateRectRgn(0, 0, 0, 0);
    bool found =
        GetClipRgn(dc, selected) == 1 ? GetRgnBox(selected, &box) != ERROR : GetClipBox(dc, &box) != ERROR;
    DeleteObject(selected);
    return found;
}

// The view angle spans the picture's width: its box about the centre. Where
// the box lies off the centre on one side (a window partly off the screen
// without a clip region of its own), the larger half is taken, so that the
// picture keeps its scale.
double FocalLength(const Library& library)
{
    RECT box{};
    double half = 0;
    if (library.dc && PictureBox(library.dc, box) && box.right > box.left)
        half = std::max(library.centreX - box.left, box.right - library.centreX);
    if (half <= 0)
        half = library.centreX > 0 ? library.centreX : 320;
    double angle = std::clamp(library.camera.viewAngle, 0.5, 170.0) * std::numbers::pi / 180.0;
    return half / std::tan(angle / 2.0);
}

// A world point in the camera's frame: x right, y up, z the distance ahead.
Vector ToCamera(const Library& library, const C3DMatrix& view, Vector world)
{
    Vector v = Transform(view, world) - library.camera.eye;
    return {Dot(v, library.camera.right), Dot(v, library.camera.up), Dot(v, library.camera.forward)};
}

// A point of the projectable space on the screen; the clamp catches no
// more than rounding at the space's bounds.
POINT ToScreen(const Library& library, double focal, Vector camera)
{
    double x = library.centreX + focal * camera.x / camera.z;
    double y = library.centreY - focal * camera.y / camera.z;
    POINT point;
    point.x = static_cast<decltype(point.x)>(std::lround(std::clamp(x, -ScreenLimit, ScreenLimit)));
    point.y = static_cast<decltype(point.y)>(std::lround(std::clamp(y, -ScreenLimit, ScreenLimit)));
    return point;
}

// Into `out`: the polygon less what lies outside the half-space.
void Cut(const std::vector<Vector>& polygon, const HalfSpace& half, std::vector<Vector>& out)
{
    out.clear();
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        Vector a = polygon[i];
        Vector b = polygon[(i + 1) % polygon.size()];
        const double da = half.Distance(a), db = half.Distance(b);
        const bool aIn = da >= 0, bIn = db >= 0;
        if (aIn)
            out.push_back(a);
        if (aIn != bIn)
            out.push_back(a + (b - a) * (da / (da - db)));
    }
}

// The polygon less what lies outside the projectable space, into `polygon`
// itself (`spare` is room to work in).
void ClipToSpace(const Projectable& space, std::vector<Vector>& polygon, std::vector<Vector>& spare)
{
    for (const HalfSpace& half : space) {
        if (std::all_of(polygon.begin(), polygon.end(), [&](Vector v) { return half.Distance(v) >= 0; }))
            continue;
        Cut(polygon, half, spare);
        polygon.swap(spare);
    }
}

// The part of the segment from `a` to `b` in the projectable space, into
// `a` and `b`; false when none of it is.
bool ClipToSpace(const Projectable& space, Vector& a, Vector& b)
{
    double from = 0, to = 1;
    for (const HalfSpace& half : space) {
        const double da = half.Distance(a), db = half.Distance(b);
        if (da < 0 && db < 0)
            return false;
        if (da < 0)
            from = std::max(from, da / (da - db));
        else if (db < 0)
            to = std::min(to, da / (da - db));
    }
    if (from > to)
        return false;
    const Vector along = b - a;
    b = a + along * to;
    a = a + along * from;
    return true;
}

COLORREF Rgb(const Colour& colour)
{
    return RGB(colour.red, colour.green, colour.blue);
}

Colour Shaded(Colour colour, double intensity)
{
    auto scale = [&](std::uint8_t channel) {
        return static_cast<std::uint8_t>(std::clamp(std::lround(channel * intensity), 0L, 255L));
    };
    return {colour.none, scale(colour.red), scale(colour.green), scale(colour.blue)};
}

// Paints facets one after another into one context. The pen and the brush
// of the last colours stay selected, so that a run of facets of one colour
// makes each once; the context's own are selected again at the end.
class FacetPainter {
public:
    explicit FacetPainter(HDC dc) : m_pen(dc), m_brush(dc), m_dc(dc) {}

    void Paint(const ScreenFacet& facet, SHORT mode)
    {
        const auto count = static_cast<int>(facet.outline.size());
        if (mode < 0) {
            const Colour& edge = facet.frame.none ? facet.fill : facet.frame;
            if (edge.none)
                return;
            Use(m_pen, edge, NULL_PEN, [](COLORREF rgb) { return HGDIOBJ(CreatePen(PS_SOLID, 1, rgb)); });
            Polyline(m_dc, facet.outline.data(), count);
            return;
        }
        Use(m_pen, facet.frame, NULL_PEN, [](COLORREF rgb) { return HGDIOBJ(CreatePen(PS_SOLID, 1, rgb)); });
        Use(m_brush, facet.fill, NULL_BRUSH, [](COLORREF rgb) { return HGDIOBJ(CreateSolidBrush(rgb)); });
        Polygon(m_dc, facet.outline.data(), count - 1);
    }

private:
    struct Selected {
        explicit Selected(HDC dc) : kept(dc) {}
        win::KeptSelection kept;
        COLORREF rgb = 0;   // of the object selected, when not the stock one
        bool stock = false; // the stock object is selected
    };

    // Selects the object of `colour` (the stock object when none), making it
    // only when the colour changed.
    template <typename Make> void Use(Selected& selected, const Colour& colour, int stock, Make make)
    {
        const COLORREF rgb = Rgb(colour);
        if (selected.kept.Holds() && selected.stock == colour.none && (colour.none || selected.rgb == rgb))
            return;
        selected.kept.Select(colour.none ? GetStockObject(stock) : make(rgb), !colour.none);
        selected.rgb = rgb;
        selected.stock = colour.none;
    }

    Selected m_pen, m_brush;
    HDC m_dc;
};

// Adds the facet's back-reference record at the end of the list.
void Record(Library& library, const ScreenFacet& facet)
{
    if (!library.backReferencesOn)
        return;
    std::vector<std::byte> record(backref::Size(static_cast<int>(facet.outline.size())));
    StoreInt16(record.data() + backref::Group, static_cast<std::int16_t>(facet.group));
    StoreInt32(record.data() + backref::Facet, facet.facet);
    StoreInt16(record.data() + backref::PointCount, static_cast<std::int16_t>(facet.outline.size()));
    for (std::size_t i = 0; i < facet.outline.size(); ++i) {
        StoreInt16(record.data() + backref::Points + 4 * i, static_cast<std::int16_t>(facet.outline[i].x));
        StoreInt16(record.data() + backref::Points + 4 * i + 2,
                   static_cast<std::int16_t>(facet.outline[i].y));
    }
    auto& list = library.backReferences;
    if (!list.empty())
        StoreInt32(list.back().data() + backref::Next, static_cast<std::int32_t>(list.size() + 1));
    list.push_back(std::move(record));
}

double Intensity(const void* lighting, Vector normal)
{
    if (!lighting)
        return 1.0;
    const auto* at = static_cast<const std::byte*>(lighting);
    Vector light = Normalized({FromFixed(LoadInt32(at + lighting::WorldDirection)),
                               FromFixed(LoadInt32(at + lighting::WorldDirection + 4)),
                               FromFixed(LoadInt32(at + lighting::WorldDirection + 8))});
    double strength = std::clamp(LoadInt16(at + lighting::Words) / 32767.0, 0.0, 1.0);
    // Without an ambient level of its own a light leaves faces turned away
    // from it at a third of their colour, so that none goes black.
    double ambient = std::clamp(LoadInt16(at + lighting::Words + 6) / 32767.0, 0.0, 1.0);
    if (ambient == 0)
        ambient = 1.0 / 3.0;
    // Facets have no front or back: either side is lit.
    return std::clamp(ambient + (1 - ambient) * strength * std::fabs(Dot(normal, light)), 0.0, 1.0);
}

// Places one facet of a patch on the screen; false when none of it lies
// ahead of the eye.
bool Place(const Library& library, const C3DMatrix& view, double focal, const Patch& patch,
           const Facet& facet, ScreenFacet& placed)
{
    // Kept from facet to facet: a picture places many thousands.
    static thread_local std::vector<Vector> clipped, spare;
    clipped.clear();
    for (std::int16_t v : facet.vertices)
        clipped.push_back(ToCamera(library, view, patch.points[static_cast<std::size_t>(v)]));
    ClipToSpace(ProjectableSpace(library, focal), clipped, spare);
    if (clipped.size() < 2)
        return false;
    double depth = 0;
    Vector normal, centre;
    placed.outline.clear();
    placed.exact.clear();
    for (std::size_t i = 0; i < clipped.size(); ++i) {
        const Vector& v = clipped[i];
        const Vector& w = clipped[(i + 1) % clipped.size()];
        depth += v.z;
        centre = centre + v;
        normal.x += (v.y - w.y) * (v.z + w.z);
        normal.y += (v.z - w.z) * (v.x + w.x);
        normal.z += (v.x - w.x) * (v.y + w.y);
        placed.outline.push_back(ToScreen(library, focal, v));
        placed.exact.push_back(
            {library.centreX + focal * v.x / v.z, library.centreY - focal * v.y / v.z, v.z});
    }
    placed.outline.push_back(placed.outline.front());
    placed.depth = depth / static_cast<double>(clipped.size());
    // The facet's plane n . p = d in the camera's frame gives 1 / z at a
    // screen point (x, y): (nx (x - cx) / f - ny (y - cy) / f + nz) / d.
    centre = centre * (1.0 / static_cast<double>(clipped.size()));
    normal = Normalized(normal);
    placed.normal = normal;
    double d = Dot(normal, centre);
    placed.fillable = clipped.size() >= 3 && std::fabs(d) > 1e-9 * std::max(1.0, placed.depth);
    placed.a = placed.b = placed.c = 0;
    if (placed.fillable) {
        placed.a = normal.x / (focal * d);
        placed.b = -normal.y / (focal * d);
        placed.c = (normal.z - normal.x * library.centreX / focal + normal.y * library.centreY / focal) / d;
    }
    return true;
}

// Colours and distances of the pixels of the depth pass's rectangle. The
// nearest facet shows; a facet drawn later also shows over one parallel to
// it that lies less than DepthSlack in front of it: of two facets in one
// plane the later shows, and so do windows and doors set back a little into
// their walls.
constexpr double DepthSlack = 0.5;

class DepthRaster {
public:
    DepthRaster(int width, int height, std::vector<std::uint32_t>& pixels)
        : m_width(width), m_height(height), m_pixels(pixels),
          m_distance(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), HUGE_VAL),
          m_owner(m_distance.size(), nullptr)
    {
    }

    // Fills the facet (alternate rule, pixel centres).
    void Fill(const ScreenFacet& facet, double left, double top, std::uint32_t colour)
    {
        const auto& points = facet.exact;
        double minY = points[0].y, maxY = points[0].y;
        for (const Vector& p : points) {
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        int first = std::max(0, static_cast<int>(std::ceil(minY - top - 0.5)));
        int last = std::min(m_height - 1, static_cast<int>(std::floor(maxY - top - 0.5)));
        std::vector<double> crossings;
        for (int row = first; row <= last; ++row) {
            double y = top + row + 0.5;
            crossings.clear();
            for (std::size_t i = 0; i < points.size(); ++i) {
                const Vector& p = points[i];
                const Vector& q = points[(i + 1) % points.size()];
                if ((p.y <= y && y < q.y) || (q.y <= y && y < p.y))
                    crossings.push_back(p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y));
            }
            std::sort(crossings.begin(), crossings.end());
            for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
                int from = std::max(0, static_cast<int>(std::ceil(crossings[i] - left - 0.5)));
                int to = std::min(m_width, static_cast<int>(std::ceil(crossings[i + 1] - left - 0.5)));
                for (int column = from; column < to; ++column)
                    Plot(column, row, 1.0 / (facet.a * (left + column + 0.5) + facet.b * y + facet.c), colour,
                         facet);
            }
        }
    }

    // The facet's edges, sampled once a pixel along their length. The
    // samples lie where they lie whatever part of the picture the raster
    // holds, so that a paint of a part draws that part of the whole; only
    // those near the raster are visited, so that an edge running far off it
    // costs no more than one across it.
    void Frame(const ScreenFacet& facet, double left, double top, std::uint32_t colour)
    {
        const auto& points = facet.exact;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Vector& p = points[i];
            const Vector& q = points[(i + 1) % points.size()];
            const double steps =
                std::max(1.0, std::ceil(std::max(std::fabs(q.x - p.x), std::fabs(q.y - p.y))));
            double from = 0, to = 1;
            if (!Near(p.x - left, q.x - left, m_width, from, to) ||
                !Near(p.y - top, q.y - top, m_height, from, to))
                continue;
            const double last = std::ceil(to * steps);
            for (double step = std::floor(from * steps); step <= last; ++step) {
                double t = step / steps;
                double x = p.x + (q.x - p.x) * t, y = p.y + (q.y - p.y) * t;
                double distance = p.z + (q.z - p.z) * t;
                if (facet.fillable)
                    distance = 1.0 / (facet.a * x + facet.b * y + facet.c);
                int column = static_cast<int>(std::floor(x - left));
                int row = static_cast<int>(std::floor(y - top));
                Plot(column, row, distance, colour, facet);
            }
        }
    }

private:
    // Narrows [from, to] to where a + (b - a) t lies within a pixel of
    // [0, extent]; false when nothing is left.
    static bool Near(double a, double b, int extent, double& from, double& to)
    {
        if (a == b)
            return a >= -1 && a <= extent + 1;
        double enter = (-1 - a) / (b - a), leave = (extent + 1 - a) / (b - a);
        if (enter > leave)
            std::swap(enter, leave);
        from = std::max(from, enter);
        to = std::min(to, leave);
        return from <= to;
    }

    void Plot(int column, int row, double distance, std::uint32_t colour, const ScreenFacet& facet)
    {
        if (column < 0 || row < 0 || column >= m_width || row >= m_height || !(distance > 0))
            return;
        auto at = static_cast<std::size_t>(row) * static_cast<std::size_t>(m_width) +
                  static_cast<std::size_t>(column);
        if (distance > m_distance[at]) {
            const ScreenFacet* below = m_owner[at];
            if (distance > m_distance[at] + DepthSlack || !below ||
                std::fabs(Dot(below->normal, facet.normal)) < 0.999)
                return;
        } else {
            m_distance[at] = distance;
        }
        m_owner[at] = &facet;
        m_pixels[at] = colour;
    }

    int m_width, m_height;
    std::vector<std::uint32_t>& m_pixels;
    std::vector<double> m_distance;
    std::vector<const ScreenFacet*> m_owner;
};

std::uint32_t DibColour(const Colour& colour)
{
    return (std::uint32_t(colour.red) << 16) | (std::uint32_t(colour.green) << 8) | colour.blue;
}

// Paints the facets into the device context with a depth test per pixel:
// the rectangle's pixels are read, drawn into and written back.
void PaintWithDepth(HDC dc, RECT rect, const std::vector<ScreenFacet>& facets)
{
    RECT clip{};
    if (GetClipBox(dc, &clip) != ERROR) {
        rect.left = std::max(rect.left, clip.left);
        rect.top = std::max(rect.top, clip.top);
        rect.right = std::min(rect.right, clip.right);
        rect.bottom = std::min(rect.bottom, clip.bottom);
    }
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return;
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, dc, rect.left, rect.top, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    DepthRaster raster(width, height, pixels);
    for (const ScreenFacet& facet : facets) {
        if (facet.fillable && !facet.fill.none)
            raster.Fill(facet, rect.left, rect.top, DibColour(facet.fill));
        if (!facet.frame.none)
            raster.Frame(facet, rect.left, rect.top, DibColour(facet.frame));
    }
    SetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    old = SelectObject(memory, bitmap);
    BitBlt(dc, rect.left, rect.top, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

bool SameVector(const Vector& a, const Vector& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool SameMatrix(const C3DMatrix& a, const C3DMatrix& b)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            if (a.m[row][column] != b.m[row][column])
                return false;
    return true;
}

// Whether the collection drawn now with the library's camera would place
// its facets exactly as the last drawing placed them: the same patches in
// the same groups, the same view, camera, screen, mode and lighting.
bool PlacedAlike(const Library& library, const PlacedDrawing& last, const std::byte* collection,
                 const C3DMatrix& view, double focal, const void* lighting, SHORT mode)
{
    const Camera& camera = library.camera;
    if (!last.complete || last.mode != mode || last.focal != focal || last.centreX != library.centreX ||
        last.centreY != library.centreY || !SameMatrix(last.view, view) ||
        !SameVector(last.camera.eye, camera.eye) || !SameVector(last.camera.right, camera.right) ||
        !SameVector(last.camera.up, camera.up) || !SameVector(last.camera.forward, camera.forward) ||
        last.camera.viewAngle != camera.viewAngle || last.lit != (lighting != nullptr) ||
        (lighting && std::memcmp(last.lighting.data(), lighting, LightingSize) != 0))
        return false;
    std::size_t k = 0;
    const int groups = LoadInt16(collection);
    for (int g = 0; g < groups; ++g) {
        const Group* group =
            FindGroup(static_cast<C3DHandle>(LoadInt32(collection + CollectionGroups + 4 * std::size_t(g))));
        if (!group)
            continue;
        for (const auto& patch : group->patches) {
            if (k >= last.patches.size() || last.patches[k].first != g || last.patches[k].second != patch)
                return false;
            ++k;
        }
    }
    return k == last.patches.size();
}

} // namespace

namespace internal {

const std::byte* ResolveBackReference(C3DHandle handle)
{
    const auto& list = TheLibrary().backReferences;
    if (handle == 0 || handle > list.size())
        return nullptr;
    return list[handle - 1].data();
}

} // namespace internal

} // namespace c3d

using namespace c3d;

MODULE_EXPORT void _SETCURRENTDC(HDC dc)
{
    TheLibrary().dc = dc;
}

MODULE_EXPORT HDC _GETCURRENTDC()
{
    return TheLibrary().dc;
}

MODULE_EXPORT void _SETCENTER(Fixed x, Fixed y)
{
    TheLibrary().centreX = FromFixed(x);
    TheLibrary().centreY = FromFixed(y);
}

MODULE_EXPORT void _AIMCAMERA(const C3DPoint* eye, const C3DPoint* target, Fixed viewAngle, Fixed roll)
{
    if (!eye || !target)
        return;
    Camera& camera = TheLibrary().camera;
    camera.eye = FromPoint(*eye);
    camera.viewAngle = FromFixed(viewAngle);
    Vector forward = Normalized(FromPoint(*target) - camera.eye);
    if (Dot(forward, forward) == 0)
        forward = {0, 0, 1};
    // Looking straight up or down, the top of the picture is +z.
    Vector worldUp{0, 1, 0};
    if (std::fabs(Dot(forward, worldUp)) > 0.999999)
        worldUp = {0, 0, forward.y < 0 ? 1.0 : -1.0};
    Vector right = Normalized(Cross(worldUp, forward));
    Vector up = Cross(forward, right);
    double angle = FromFixed(roll) * std::numbers::pi / 180.0;
    if (angle != 0) {
        Vector turnedRight = right * std::cos(angle) + up * std::sin(angle);
        up = up * std::cos(angle) - right * std::sin(angle);
        right = turnedRight;
    }
    camera.forward = forward;
    camera.right = right;
    camera.up = up;
}

MODULE_EXPORT void _COMBINEREFERENCEFRAMES()
{
    // The camera's own frame is applied when points are projected; the view
    // matrix carries the base frame.
    Library& library = TheLibrary();
    library.matrices[2] = library.matrices[0];
}

MODULE_EXPORT void* _NEWLIGHTING(SHORT red, SHORT green, SHORT blue, SHORT ambient, SHORT kind, SHORT flags,
                                 const void* viewerDirection)
{
    auto* record = static_cast<std::byte*>(std::calloc(LightingSize, 1));
    if (!record)
        return nullptr;
    const SHORT words[5] = {red, green, blue, ambient, kind};
    for (int i = 0; i < 5; ++i)
        StoreInt16(record + lighting::Words + 2 * std::size_t(i), words[i]);
    StoreInt16(record + lighting::Flags, flags);
    if (viewerDirection) {
        std::memmove(record + lighting::ViewerDirection, viewerDirection, sizeof(C3DPoint));
    } else {
        // From above, behind the viewer's left shoulder.
        C3DPoint direction;
        _SETPT3D(&direction, ToFixed(-0.4), ToFixed(0.7), ToFixed(-0.6));
        std::memcpy(record + lighting::ViewerDirection, &direction, sizeof direction);
    }
    return record;
}

MODULE_EXPORT void _TRANSFORMLIGHTING(void* record, const C3DMatrix*)
{
    if (!record)
        return;
    auto* at = static_cast<std::byte*>(record);
    const Camera& camera = TheLibrary().camera;
    Vector towards{FromFixed(LoadInt32(at + lighting::ViewerDirection)),
                   FromFixed(LoadInt32(at + lighting::ViewerDirection + 4)),
                   FromFixed(LoadInt32(at + lighting::ViewerDirection + 8))};
    Vector world = Normalized(camera.right * towards.x + camera.up * towards.y + camera.forward * towards.z);
    StoreInt32(at + lighting::WorldDirection, ToFixed(world.x));
    StoreInt32(at + lighting::WorldDirection + 4, ToFixed(world.y));
    StoreInt32(at + lighting::WorldDirection + 8, ToFixed(world.z));
}

MODULE_EXPORT void _INITZPOLY(const RECT* rect)
{
    Library& library = TheLibrary();
    library.depthPass = rect != nullptr;
    if (rect)
        library.depthRect = *rect;
    library.pending.clear();
}

MODULE_EXPORT void _XFRENDERCOLLECTION(const std::byte* collection, const C3DMatrix* view,
                                       const void* lightingRecord, SHORT mode)
{
    win::CallExport("C3D", __func__, [&] {
        Library& library = TheLibrary();
        library.backReferences.clear();
        if (!collection || !view)
            return;
        const double focal = FocalLength(library);
        const int groups = LoadInt16(collection);
        std::optional<FacetPainter> painter;
        if (library.dc)
            painter.emplace(library.dc);
        auto show = [&](const ScreenFacet& placed) {
            if (library.depthPass && mode >= 0) {
                library.pending.push_back(placed);
                return;
            }
            if (painter)
                painter->Paint(placed, mode);
            Record(library, placed);
        };
        PlacedDrawing& last = library.lastDrawing;
        if (PlacedAlike(library, last, collection, *view, focal, lightingRecord, mode)) {
            for (const ScreenFacet& placed : last.facets) {
                if (library.interrupt && library.interrupt())
                    return;
                show(placed);
            }
            return;
        }
        // Placed anew into the last drawing's facets, whose outlines keep
        // their room from drawing to drawing.
        last.complete = false;
        last.patches.clear();
        std::size_t used = 0;
        for (int g = 0; g < groups; ++g) {
            const Group* group = FindGroup(
                static_cast<C3DHandle>(LoadInt32(collection + CollectionGroups + 4 * std::size_t(g))));
            if (!group)
                continue;
            int index = 0;
            for (const auto& patch : group->patches) {
                last.patches.emplace_back(g, patch);
                Colour fill = ColourOf(patch->fill);
                Colour frame = ColourOf(patch->frame);
                for (const Facet& facet : patch->facets) {
                    if (library.interrupt && library.interrupt())
                        return;
                    int facetIndex = index++;
                    ScreenFacet& placed =
                        used < last.facets.size() ? last.facets[used] : last.facets.emplace_back();
                    if (!Place(library, *view, focal, *patch, facet, placed))
                        continue;
                    ++used;
                    placed.group = g;
                    placed.facet = facetIndex;
                    placed.frame = frame;
                    placed.fill = mode == 1 ? Shaded(fill, Intensity(lightingRecord, facet.normal)) : fill;
                    show(placed);
                }
            }
        }
        last.facets.resize(used);
        last.view = *view;
        last.camera = library.camera;
        last.centreX = library.centreX;
        last.centreY = library.centreY;
        last.focal = focal;
        last.mode = mode;
        last.lit = lightingRecord != nullptr;
        if (lightingRecord)
            std::memcpy(last.lighting.data(), lightingRecord, LightingSize);
        last.complete = true;
    });
}

MODULE_EXPORT void _TERMZPOLY()
{
    win::CallExport("C3D", __func__, [&] {
        Library& library = TheLibrary();
        library.depthPass = false;
        auto& pending = library.pending;
        if (library.dc)
            PaintWithDepth(library.dc, library.depthRect, pending);
        // The list runs nearest first (by the mean distance of the corners,
        // in steps of 1/1024), so that the first record under a point is
        // usually the facet seen there; of two at one distance the later
        // drawn, which shows, comes first.
        std::vector<std::size_t> order(pending.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = order.size() - 1 - i;
        auto key = [&](std::size_t i) { return std::llround(pending[i].depth * 1024.0); };
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
        for (std::size_t i : order)
            Record(library, pending[i]);
        pending.clear();
    });
}

MODULE_EXPORT void _XFDRAW3DLINE(const C3DPoint* from, const C3DPoint* to, const C3DMatrix* view)
{
    Library& library = TheLibrary();
    if (!from || !to || !view || !library.dc)
        return;
    Vector a = ToCamera(library, *view, FromPoint(*from));
    Vector b = ToCamera(library, *view, FromPoint(*to));
    const double focal = FocalLength(library);
    if (!ClipToSpace(ProjectableSpace(library, focal), a, b))
        return;
    POINT p = ToScreen(library, focal, a);
    POINT q = ToScreen(library, focal, b);
    MoveTo(library.dc, p.x, p.y);
    LineTo(library.dc, q.x, q.y);
}

MODULE_EXPORT void _DRAWSTRING3D(const C3DPoint* at, LPCSTR text, const C3DMatrix* view)
{
    Library& library = TheLibrary();
    if (!at || !text || !view || !library.dc)
        return;
    Vector v = ToCamera(library, *view, FromPoint(*at));
    const double focal = FocalLength(library);
    if (!Inside(ProjectableSpace(library, focal), v))
        return;
    POINT p = ToScreen(library, focal, v);
    TextOut(library.dc, p.x, p.y, text, static_cast<int>(std::strlen(text)));
}

MODULE_EXPORT void _SETBACKREFERENCES(SHORT on)
{
    TheLibrary().backReferencesOn = on != 0;
}

MODULE_EXPORT const std::byte* _GETBACKREFLIST()
{
    return internal::ResolveBackReference(1);
}

MODULE_EXPORT void _PURGEBACKREFS()
{
    TheLibrary().backReferences.clear();
}

MODULE_EXPORT void _HILITE3DSELECTION(HDC dc, const void* record, SHORT width, SHORT red, SHORT green)
{
    if (!dc || !record)
        return;
    const auto* at = static_cast<const std::byte*>(record);
    int count = LoadInt16(at + backref::PointCount);
    if (count < 2)
        return;
    std::vector<POINT> outline;
    for (int i = 0; i < count; ++i)
        outline.push_back({LoadInt16(at + backref::Points + 4 * std::size_t(i)),
                           LoadInt16(at + backref::Points + 4 * std::size_t(i) + 2)});
    HPEN pen = CreatePen(PS_SOLID, std::max<int>(width, 1),
                         RGB(std::clamp<int>(red, 0, 255), std::clamp<int>(green, 0, 255), 0));
    HGDIOBJ old = SelectObject(dc, pen);
    Polyline(dc, outline.data(), count);
    SelectObject(dc, old);
    DeleteObject(pen);
}
