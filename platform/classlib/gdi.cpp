/*
 * Wraps GDI handles (pens, brushes, fonts, bitmaps, regions, palettes) in objects and tracks them
 * in one handle map that every wrapper class here shares. Attach records a wrapper as the
 * permanent entry for its handle. FromHandle returns the map's entry for a handle, or a temporary
 * wrapper whose class matches the handle's kind; DeleteTempMap later drops the temporaries without
 * deleting their GDI objects. Each Create method passes its newly made handle to AttachNew, and
 * constructors that take creation arguments throw a resource exception when creation fails.
 * Destroying a wrapper deletes its GDI object through DeleteObject, which detaches the wrapper
 * from the map first.
 */
#include "classlib/gdi.h"

#include "classlib/dc.h"
#include "classlib/exceptions.h"
#include "handlemap.h"

IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)

namespace {

// A function-local static, so the map is built on first use, not during static initialisation of
// the program.
classlib::HandleMap<CGdiObject>& GdiObjects()
{
    static classlib::HandleMap<CGdiObject> map;
    return map;
}

// A temporary object of the class that wraps the handle's kind of object.
std::unique_ptr<CGdiObject> TemporaryFor(HGDIOBJ handle)
{
    std::unique_ptr<CGdiObject> object;
    // The handle's own kind picks the wrapper class, so the static_cast in each class's FromHandle
    // gets an object of that class for a handle of that kind.
    switch (handles::KindOf(handle.value())) {
    case handles::Kind::Pen:
        object = std::make_unique<CPen>();
        break;
    case handles::Kind::Brush:
        object = std::make_unique<CBrush>();
        break;
    case handles::Kind::Font:
        object = std::make_unique<CFont>();
        break;
    case handles::Kind::Bitmap:
        object = std::make_unique<CBitmap>();
        break;
    case handles::Kind::Region:
        object = std::make_unique<CRgn>();
        break;
    case handles::Kind::Palette:
        object = std::make_unique<CPalette>();
        break;
    default:
        // A handle of any other kind still gets a wrapper, as a plain CGdiObject.
        object = std::make_unique<CGdiObject>();
        break;
    }
    // Only the handle is set here; the temporary is never made the permanent entry, unlike a
    // wrapper that goes through Attach.
    object->m_hObject = handle;
    return object;
}

HGDIOBJ HandleOf(const CGdiObject* object)
{
    // A null wrapper gives a null handle, so callers such as CombineRgn and CreatePatternBrush
    // never dereference a missing argument.
    return object ? object->m_hObject : HGDIOBJ();
}

// Makes an object of a kind, throwing when it cannot be made.
void Made(BOOL made)
{
    // A constructor cannot return a failure, so the constructors that create an object report it
    // by throwing instead.
    if (!made)
        AfxThrowResourceException();
}

} // namespace

// ---- CGdiObject -------------------------------------------------------------

CGdiObject::~CGdiObject()
{
    // DeleteObject detaches first, so the map never keeps a pointer to a destroyed wrapper; an
    // object holding no handle does nothing here.
    DeleteObject();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle)
{
    // A null handle gets no wrapper and never reaches the map.
    if (!handle)
        return nullptr;
    // The lambda captures the handle by reference and is handed to the map within this call, to
    // make a temporary wrapper of the right kind.
    return GdiObjects().FromHandle(handle.value(), [&] { return TemporaryFor(handle); });
}

void CGdiObject::DeleteTempMap()
{
    // Each temporary's handle is cleared first, so when the temporary is destroyed, its
    // destructor's DeleteObject finds no handle and returns FALSE. The GDI object it wrapped is
    // left alive for whoever made it.
    GdiObjects().DeleteTemporaries([](CGdiObject& object) { object.m_hObject = HGDIOBJ(); });
}

BOOL CGdiObject::Attach(HGDIOBJ handle)
{
    // A wrapper holds at most one handle: attaching to one that already has a handle fails, and a
    // null handle is refused before it can enter the map.
    if (m_hObject || !handle)
        return FALSE;
    m_hObject = handle;
    GdiObjects().SetPermanent(handle.value(), this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ handle = m_hObject;
    // The wrapper is passed along with the handle, and a null handle skips the map altogether.
    if (handle)
        GdiObjects().RemovePermanent(handle.value(), this);
    // Afterwards the caller holds the returned handle and the wrapper holds none, so the wrapper's
    // destructor will not delete it.
    m_hObject = HGDIOBJ();
    return handle;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // Detach runs before the GDI call, so the map entry is gone even when ::DeleteObject then
    // fails; its result is returned as is.
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int count, void* buffer) const
{
    return ::GetObject(m_hObject, count, buffer);
}

BOOL CGdiObject::CreateStockObject(int index)
{
    // A stock object goes through the same AttachNew as one made by a Create method.
    return AttachNew(::GetStockObject(index));
}

BOOL CGdiObject::UnrealizeObject()
{
    return ::UnrealizeObject(m_hObject);
}

// ---- Pens, brushes, fonts ---------------------------------------------------

CPen::CPen(int style, int width, COLORREF colour)
{
    // Throws rather than leaving a pen that wraps no handle.
    Made(CreatePen(style, width, colour));
}

CPen* CPen::FromHandle(HPEN pen)
{
    return static_cast<CPen*>(CGdiObject::FromHandle(pen));
}

BOOL CPen::CreatePen(int style, int width, COLORREF colour)
{
    return AttachNew(::CreatePen(style, width, colour));
}

BOOL CPen::CreatePenIndirect(const LOGPEN* pen)
{
    return AttachNew(::CreatePenIndirect(pen));
}

CBrush::CBrush(COLORREF colour)
{
    Made(CreateSolidBrush(colour));
}

CBrush::CBrush(int hatch, COLORREF colour)
{
    Made(CreateHatchBrush(hatch, colour));
}

CBrush::CBrush(CBitmap* pattern)
{
    Made(CreatePatternBrush(pattern));
}

CBrush* CBrush::FromHandle(HBRUSH brush)
{
    return static_cast<CBrush*>(CGdiObject::FromHandle(brush));
}

BOOL CBrush::CreateSolidBrush(COLORREF colour)
{
    return AttachNew(::CreateSolidBrush(colour));
}

BOOL CBrush::CreateHatchBrush(int hatch, COLORREF colour)
{
    return AttachNew(::CreateHatchBrush(hatch, colour));
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* brush)
{
    return AttachNew(::CreateBrushIndirect(brush));
}

BOOL CBrush::CreatePatternBrush(CBitmap* pattern)
{
    // A null pattern reaches ::CreatePatternBrush as a null bitmap handle.
    return AttachNew(::CreatePatternBrush(HBITMAP(HandleOf(pattern))));
}

BOOL CBrush::CreateDIBPatternBrush(HGLOBAL packedDib, UINT usage)
{
    return AttachNew(::CreateDIBPatternBrush(packedDib, usage));
}

CFont* CFont::FromHandle(HFONT font)
{
    return static_cast<CFont*>(CGdiObject::FromHandle(font));
}

BOOL CFont::CreateFontIndirect(const LOGFONT* font)
{
    return AttachNew(::CreateFontIndirect(font));
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outputPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCSTR faceName)
{
    return AttachNew(::CreateFont(height, width, escapement, orientation, weight, italic, underline,
                                  strikeOut, charSet, outputPrecision, clipPrecision, quality, pitchAndFamily,
                                  faceName));
}

// ---- Bitmaps ----------------------------------------------------------------

CBitmap* CBitmap::FromHandle(HBITMAP bitmap)
{
    return static_cast<CBitmap*>(CGdiObject::FromHandle(bitmap));
}

BOOL CBitmap::LoadBitmap(HINSTANCE module, LPCSTR name)
{
    return AttachNew(::LoadBitmap(module, name));
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    return AttachNew(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

BOOL CBitmap::CreateBitmapIndirect(const BITMAP* bitmap)
{
    return AttachNew(::CreateBitmapIndirect(bitmap));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    // With no device context, a null HDC is passed to the GDI call.
    return AttachNew(::CreateCompatibleBitmap(dc ? dc->m_hDC : HDC(), width, height));
}

BOOL CBitmap::CreateDiscardableBitmap(CDC* dc, int width, int height)
{
    return AttachNew(::CreateDiscardableBitmap(dc ? dc->m_hDC : HDC(), width, height));
}

DWORD CBitmap::SetBitmapBits(DWORD count, const void* bits)
{
    return static_cast<DWORD>(::SetBitmapBits(HBITMAP(m_hObject), count, bits));
}

DWORD CBitmap::GetBitmapBits(DWORD count, void* bits) const
{
    // The count is narrowed to the LONG that ::GetBitmapBits takes, and its result is widened back
    // to a DWORD.
    return static_cast<DWORD>(::GetBitmapBits(HBITMAP(m_hObject), static_cast<LONG>(count), bits));
}

// ---- Regions ----------------------------------------------------------------

CRgn* CRgn::FromHandle(HRGN region)
{
    return static_cast<CRgn*>(CGdiObject::FromHandle(region));
}

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    return AttachNew(::CreateRectRgn(left, top, right, bottom));
}

BOOL CRgn::CreateRectRgnIndirect(const RECT* rect)
{
    return AttachNew(::CreateRectRgnIndirect(rect));
}

BOOL CRgn::CreateEllipticRgn(int left, int top, int right, int bottom)
{
    return AttachNew(::CreateEllipticRgn(left, top, right, bottom));
}

BOOL CRgn::CreateEllipticRgnIndirect(const RECT* rect)
{
    return AttachNew(::CreateEllipticRgnIndirect(rect));
}

BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    return AttachNew(::CreatePolygonRgn(points, count, fillMode));
}

BOOL CRgn::CreatePolyPolygonRgn(const POINT* points, const int* counts, int polygons, int fillMode)
{
    return AttachNew(::CreatePolyPolygonRgn(points, counts, polygons, fillMode));
}

BOOL CRgn::CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height)
{
    return AttachNew(::CreateRoundRectRgn(left, top, right, bottom, width, height));
}

void CRgn::SetRectRgn(int left, int top, int right, int bottom)
{
    ::SetRectRgn(*this, left, top, right, bottom);
}

int CRgn::CombineRgn(CRgn* source1, CRgn* source2, int mode)
{
    return ::CombineRgn(*this, HRGN(HandleOf(source1)), HRGN(HandleOf(source2)), mode);
}

int CRgn::CopyRgn(CRgn* source)
{
    // RGN_COPY reads only the first source region, so a null handle fills the unused second one; a
    // null source passes a null handle as well.
    return ::CombineRgn(*this, HRGN(HandleOf(source)), HRGN(), RGN_COPY);
}

BOOL CRgn::EqualRgn(CRgn* other) const
{
    // HandleOf gives a null region handle when other is null.
    return ::EqualRgn(*this, HRGN(HandleOf(other)));
}

int CRgn::OffsetRgn(int dx, int dy)
{
    return ::OffsetRgn(*this, dx, dy);
}

int CRgn::GetRgnBox(RECT* box) const
{
    return ::GetRgnBox(*this, box);
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    return ::PtInRegion(*this, x, y);
}

BOOL CRgn::RectInRegion(const RECT* rect) const
{
    return ::RectInRegion(*this, rect);
}

// ---- Palettes ---------------------------------------------------------------

CPalette* CPalette::FromHandle(HPALETTE palette)
{
    return static_cast<CPalette*>(CGdiObject::FromHandle(palette));
}

BOOL CPalette::CreatePalette(const LOGPALETTE* palette)
{
    return AttachNew(::CreatePalette(palette));
}

UINT CPalette::GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const
{
    // The wrapper's own palette handle is the target; start and count are passed through
    // unchecked.
    return ::GetPaletteEntries(*this, start, count, entries);
}

UINT CPalette::SetPaletteEntries(UINT start, UINT count, const PALETTEENTRY* entries)
{
    return ::SetPaletteEntries(*this, start, count, entries);
}

UINT CPalette::GetNearestPaletteIndex(COLORREF colour) const
{
    return ::GetNearestPaletteIndex(*this, colour);
}
