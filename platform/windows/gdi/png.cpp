// PNG snapshots of surfaces, written with Cairo.
#include "cairoimage.h"
#include "dc.h"

#include <cairo.h>

#include <cstring>

namespace gdi::internal {

cairo_surface_t* CairoImageOf(const Surface& surface, const Rect& part)
{
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, part.Width(), part.Height());
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return nullptr;
    }
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < part.Height(); ++y) {
        // Cairo's RGB24 is a native-endian 0x00RRGGBB word, as our pixels are.
        std::memcpy(data + static_cast<std::size_t>(y) * stride, surface.Row(part.top + y) + part.left,
                    sizeof(Pixel) * static_cast<std::size_t>(part.Width()));
    }
    cairo_surface_mark_dirty(image);
    return image;
}

BOOL WriteSurfacePng(const Surface& surface, const RECT& area, const std::string& hostPath)
{
    Rect part = Rect{area.left, area.top, area.right, area.bottom}.Normalized().Intersect(
        Rect{0, 0, surface.Width(), surface.Height()});
    if (part.IsEmpty())
        return FALSE;
    cairo_surface_t* image = CairoImageOf(surface, part);
    if (!image)
        return FALSE;
    cairo_status_t status = cairo_surface_write_to_png(image, hostPath.c_str());
    cairo_surface_destroy(image);
    return status == CAIRO_STATUS_SUCCESS ? TRUE : FALSE;
}

namespace {

RECT Whole(const Surface& surface)
{
    RECT all{0, 0, static_cast<std::int16_t>(surface.Width()), static_cast<std::int16_t>(surface.Height())};
    return all;
}

} // namespace

BOOL WriteBitmapPng(HBITMAP bitmap, const std::string& hostPath)
{
    const Surface* surface = SurfaceOfBitmap(bitmap);
    return surface ? WriteSurfacePng(*surface, Whole(*surface), hostPath) : FALSE;
}

BOOL WriteDCPng(HDC hdc, const std::string& hostPath)
{
    DeviceContext* dc = LookupDC(hdc);
    Surface* surface = dc ? dc->Target() : nullptr;
    if (!surface)
        return FALSE;
    if (dc->kind == DcKind::Memory)
        return WriteSurfacePng(*surface, Whole(*surface), hostPath);
    Rect bounds = dc->visible ? dc->visible->Bounds() : Rect{0, 0, surface->Width(), surface->Height()};
    RECT area{static_cast<std::int16_t>(bounds.left), static_cast<std::int16_t>(bounds.top),
              static_cast<std::int16_t>(bounds.right), static_cast<std::int16_t>(bounds.bottom)};
    return WriteSurfacePng(*surface, area, hostPath);
}

} // namespace gdi::internal
