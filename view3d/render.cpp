// The camera, drawing the scene with its compass rose, and picking.
#include "scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace prisma {
namespace {

float DegToRad(float degrees)
{
    return degrees / 180.0f * 3.141592f;
}

// Clip, background, camera and lighting: what every drawing does first.
void PrepareDrawing(CDC* dc, const RECT& rect)
{
    Scene& scene = TheScene();
    {
        CRgn region; // deleted here; the context keeps its clip
        region.CreateRectRgnIndirect(&rect);
        dc->SelectClipRgn(&region);
    }
    dc->SetBkColor(scene.blackBackground ? RGB(0, 0, 0) : RGB(255, 255, 255));
    dc->ExtTextOut(8, 0, ETO_OPAQUE | ETO_CLIPPED, &rect, " ", 1, nullptr);

    _SETCURRENTDC(dc->m_hDC);
    _SETCENTER(c3d::SaturateFixed((rect.left + (rect.right - rect.left) / 2) * 65536.0),
               c3d::SaturateFixed((rect.top + (rect.bottom - rect.top) / 2) * 65536.0));
    _AIMCAMERA(&scene.eye, &scene.target, scene.zoom, 0);
    _COMBINEREFERENCEFRAMES();

    if (!scene.lighting) {
        scene.lighting = _NEWLIGHTING(32000, 32000, 32000, 0, 2, 0, nullptr);
    } else {
        const auto* previous = static_cast<const std::byte*>(scene.lighting);
        SHORT words[5];
        for (int i = 0; i < 5; ++i)
            words[i] = c3d::LoadInt16(previous + c3d::lighting::Words + 2 * i);
        void* next = _NEWLIGHTING(words[0], words[1], words[2], words[3], words[4],
                                  c3d::LoadInt16(previous + c3d::lighting::Flags),
                                  previous + c3d::lighting::ViewerDirection);
        if (next) {
            _MEMFREE(scene.lighting);
            scene.lighting = next;
        }
    }
    _TRANSFORMLIGHTING(scene.lighting, _GETMATRIX(2));
}

void DrawCompassRose()
{
    const Scene& scene = TheScene();
    HDC dc = _GETCURRENTDC();
    HPEN grey = CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
    HGDIOBJ previous = SelectObject(dc, grey);
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_CENTER);

    const C3DPoint& T = scene.target;
    C3DMatrix turned = *_GETMATRIX(0);
    C3DPoint above;
    _SETPT3D(&above, T.x, c3d::SaturateFixed(double(T.y) + 100.0 * FixedOne), T.z);
    _ROTATEABOUTLINEMATRIX(&turned, &T, &above, scene.north);

    auto at = [&](double dx, double dz) {
        C3DPoint point, moved;
        _SETPT3D(&point, c3d::SaturateFixed(T.x + dx * FixedOne), T.y,
                 c3d::SaturateFixed(T.z + dz * FixedOne));
        _APPLYTRANSFORM(&turned, &point, &moved);
        return moved;
    };
    const C3DMatrix* view = _GETMATRIX(2);
    C3DPoint west = at(-512, 0), east = at(512, 0), south = at(0, -512), north = at(0, 512);
    _XFDRAW3DLINE(&west, &east, view);
    _XFDRAW3DLINE(&south, &north, view);
    const struct {
        const char* letter;
        double dx, dz;
    } letters[] = {{"N", 0, 128}, {"S", 0, -128}, {"E", 128, 0}, {"W", -128, 0}};
    for (const auto& letter : letters) {
        C3DPoint point = at(letter.dx, letter.dz);
        _DRAWSTRING3D(&point, letter.letter, view);
    }
    SelectObject(dc, previous);
    DeleteObject(grey);
}

void Render(std::byte* collection, CDC* dc, const RECT* rect)
{
    if (!dc || !rect)
        return;
    Scene& scene = TheScene();
    PrepareDrawing(dc, *rect);
    std::byte* copy = collection;
    if (_CLONECOLLECTION(&copy) != 0)
        return;
    DrawCompassRose();
    if (scene.renderMode != -1)
        _INITZPOLY(rect);
    _XFRENDERCOLLECTION(copy, _GETMATRIX(2), scene.lighting, scene.renderMode);
    if (scene.renderMode != -1)
        _TERMZPOLY();
    _DISPOSECOLLECTION(copy);
}

// Draws one of the scene's collections, building the 3-D scene first when
// that collection is missing: never built, reset, or its build failed.
void DrawCollection(std::byte* Scene::*collection, CDC* dc, const RECT* rect)
{
    if (!(TheScene().*collection))
        THREEDSETUPDATA();
    Render(TheScene().*collection, dc, rect);
}

const std::byte* NextRecord(const std::byte* record)
{
    return c3d::internal::ResolveBackReference(
        static_cast<C3DHandle>(c3d::LoadInt32(record + c3d::backref::Next)));
}

} // namespace

bool IsPointInHitPolygon(int px, int py, const std::byte* record)
{
    const int n = c3d::LoadInt16(record + c3d::backref::PointCount);
    auto X = [&](int i) { return int(c3d::LoadInt16(record + c3d::backref::Points + 4 * std::size_t(i))); };
    auto Y = [&](int i) {
        return int(c3d::LoadInt16(record + c3d::backref::Points + 4 * std::size_t(i) + 2));
    };
    int count = 0;
    for (int i = 0; i + 1 < n; ++i) {
        const int x0 = X(i), y0 = Y(i), x1 = X(i + 1), y1 = Y(i + 1);
        if (y0 == y1 || py < std::min(y0, y1) || py > std::max(y0, y1))
            continue;
        if (py != y0) {
            long crossing;
            if (py == y1 || x0 == x1) {
                crossing = x1;
            } else {
                crossing = x0 + long(py - y0) * long(x1 - x0) / long(y1 - y0);
                if (crossing < std::min(x0, x1) || crossing > std::max(x0, x1))
                    continue;
            }
            if (px <= crossing)
                ++count;
        } else if (px < x0) {
            // The edge starts on the point's line: look back for the last
            // point off it, and count when the outline does not cross there.
            for (int step = 1; step < n; ++step) {
                int k = ((i - step) % n + n) % n;
                if (Y(k) != py) {
                    if ((Y(k) < py) == (y1 < py))
                        ++count;
                    break;
                }
            }
        }
    }
    return count % 2 == 1;
}

} // namespace prisma

using namespace prisma;

MODULE_EXPORT SHORT THREEDSETCONTROLDATA(SHORT, SHORT, SHORT, SHORT viewAngle, SHORT azimuth, SHORT elevation,
                                         SHORT distance, SHORT blackBackground, SHORT renderMode, SHORT north)
{
    Scene& scene = TheScene();
    scene.zoom = c3d::SaturateFixed(viewAngle * 65536.0);
    scene.north = c3d::SaturateFixed(north * 65536.0);
    scene.blackBackground = blackBackground;
    scene.renderMode = renderMode;

    int o = north + 90 - azimuth;
    while (o < 0)
        o += 360;
    while (o > 359)
        o -= 360;
    const float p = DegToRad(static_cast<float>(elevation));
    const float oRad = DegToRad(static_cast<float>(o));
    const float D = distance;
    const float x = static_cast<float>(c3d::FromFixed(scene.target.x)) + D * std::sin(p) * std::cos(oRad);
    const float y = static_cast<float>(c3d::FromFixed(scene.target.y)) + D * std::cos(p);
    const float z = static_cast<float>(c3d::FromFixed(scene.target.z)) + D * std::sin(p) * std::sin(oRad);
    // Whole numbers; beyond the 16.16 range the eye stops at its edge.
    _SETPT3D(&scene.eye, c3d::ToFixed(std::trunc(x)), c3d::ToFixed(std::trunc(y)),
             c3d::ToFixed(std::trunc(z)));
    return 1;
}

MODULE_EXPORT SHORT THREEDDRAW(CDC* dc, const RECT* rect)
{
    return win::CallExport("PRISMA", __func__, SHORT(0), [&] {
        DrawCollection(&Scene::mainCollection, dc, rect);
        return SHORT(1);
    });
}

MODULE_EXPORT SHORT THREEDOUTLINE(CDC* dc, const RECT* rect)
{
    return win::CallExport("PRISMA", __func__, SHORT(0), [&] {
        DrawCollection(&Scene::outlineCollection, dc, rect);
        return SHORT(1);
    });
}

MODULE_EXPORT SHORT THREEDSELECTPOINT(CDC* dc, const POINT* point, SHORT maximum, LONG* references)
{
    return win::CallExport("PRISMA", __func__, SHORT(0), [&]() -> SHORT {
        if (!point || maximum <= 0)
            return 0;
        // The hit buffer holds a record header and 60 points; a longer
        // outline gets a buffer of its own size.
        std::size_t capacity = HitBufferSize;
        auto* hit = static_cast<std::byte*>(_NEWPTRCLEAR(static_cast<LONG>(capacity)));
        if (!hit)
            return 0;
        const Scene& scene = TheScene();
        SHORT found = 0;
        const std::byte* record = _GETBACKREFLIST();
        while (found < maximum) {
            while (record && !IsPointInHitPolygon(point->x, point->y, record))
                record = NextRecord(record);
            if (!record)
                break;
            std::size_t size = c3d::backref::Size(c3d::LoadInt16(record + c3d::backref::PointCount));
            if (size > capacity) {
                auto* larger = static_cast<std::byte*>(_NEWPTRCLEAR(static_cast<LONG>(size)));
                if (!larger)
                    break;
                _MEMFREE(hit);
                hit = larger;
                capacity = size;
            }
            std::memcpy(hit, record, size);
            _HILITE3DSELECTION(dc ? dc->m_hDC : HDC(), hit, 1, 255, 0);
            const int group = c3d::LoadInt16(hit + c3d::backref::Group);
            const std::int32_t facet = c3d::LoadInt32(hit + c3d::backref::Facet);
            if (references && scene.groupReferences && group >= 0 && group < GroupCount) {
                const ReferenceTable& table = scene.groupReferences[group];
                if (table.entries && facet >= 0 && facet < table.size)
                    references[found] = table.entries[std::size_t(facet)];
            }
            ++found;
            record = NextRecord(record);
        }
        _MEMFREE(hit);
        return found;
    });
}

MODULE_EXPORT SHORT THREEDCLOSE()
{
    return win::CallExport("PRISMA", __func__, SHORT(0), [] {
        CloseScene();
        _MEMFREE(TheScene().lighting);
        TheScene().lighting = nullptr;
        return SHORT(1);
    });
}
