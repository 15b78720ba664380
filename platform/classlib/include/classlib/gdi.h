// The GDI object classes: a CGdiObject wraps one pen, brush, font, bitmap,
// region or palette handle, and deletes it when destroyed unless it was
// detached first. The class library keeps a map from handles to these
// objects: FromHandle answers the object attached to a handle, or a
// temporary one that lives until the application's idle time calls
// DeleteTempMap (a temporary object never deletes its handle).
#pragma once

#include "classlib/geometry.h"
#include "classlib/module.h"
#include "classlib/object.h"

#include "win/gdi.h"
#include "win/userresources.h"

class CDC;

class PLATFORM_API CGdiObject : public CObject {
    DECLARE_DYNCREATE(CGdiObject)
public:
    CGdiObject() = default;
    ~CGdiObject() override; // deletes the handle it still holds
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    // The object attached to the handle, or a temporary object of the class
    // of the handle's kind (a CPen for a pen, ...); null for a null handle.
    static CGdiObject* FromHandle(HGDIOBJ handle);
    // Deletes the temporary objects, leaving their handles alive.
    static void DeleteTempMap();

    // FALSE when the object holds a handle already or the handle is null.
    BOOL Attach(HGDIOBJ handle);
    // Lets the handle go without deleting it.
    HGDIOBJ Detach();
    // Detaches the handle and deletes it; FALSE when there was none.
    BOOL DeleteObject();

    int GetObject(int count, void* buffer) const;
    BOOL CreateStockObject(int index);
    BOOL UnrealizeObject();

protected:
    // Attaches a newly made handle; FALSE when it is null.
    BOOL AttachNew(HGDIOBJ handle) { return handle ? Attach(handle) : FALSE; }
};

class PLATFORM_API CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)
public:
    CPen() = default;
    // These throw CResourceException when the pen cannot be made.
    CPen(int style, int width, COLORREF colour);

    static CPen* FromHandle(HPEN pen);
    operator HPEN() const { return HPEN(GetSafeHandle()); }

    BOOL CreatePen(int style, int width, COLORREF colour);
    BOOL CreatePenIndirect(const LOGPEN* pen);
};

class PLATFORM_API CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush() = default;
    // These throw CResourceException when the brush cannot be made.
    explicit CBrush(COLORREF colour);
    CBrush(int hatch, COLORREF colour);
    explicit CBrush(class CBitmap* pattern);

    static CBrush* FromHandle(HBRUSH brush);
    operator HBRUSH() const { return HBRUSH(GetSafeHandle()); }

    BOOL CreateSolidBrush(COLORREF colour);
    BOOL CreateHatchBrush(int hatch, COLORREF colour);
    BOOL CreateBrushIndirect(const LOGBRUSH* brush);
    BOOL CreatePatternBrush(class CBitmap* pattern);
    BOOL CreateDIBPatternBrush(HGLOBAL packedDib, UINT usage);
};

class PLATFORM_API CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)
public:
    static CFont* FromHandle(HFONT font);
    operator HFONT() const { return HFONT(GetSafeHandle()); }

    BOOL CreateFontIndirect(const LOGFONT* font);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outputPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, LPCSTR faceName);
};

class PLATFORM_API CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
public:
    static CBitmap* FromHandle(HBITMAP bitmap);
    operator HBITMAP() const { return HBITMAP(GetSafeHandle()); }

    // From the calling module's resources (then the class library's).
    BOOL LoadBitmap(LPCSTR name) { return LoadBitmap(AfxGetResourceHandle(), name); }
    BOOL LoadBitmap(UINT id)
    {
        return LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(static_cast<WORD>(id)));
    }
    BOOL LoadBitmap(HINSTANCE module, LPCSTR name);

    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    BOOL CreateBitmapIndirect(const BITMAP* bitmap);
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    BOOL CreateDiscardableBitmap(CDC* dc, int width, int height);

    DWORD SetBitmapBits(DWORD count, const void* bits);
    DWORD GetBitmapBits(DWORD count, void* bits) const;
};

class PLATFORM_API CRgn : public CGdiObject {
    DECLARE_DYNAMIC(CRgn)
public:
    static CRgn* FromHandle(HRGN region);
    operator HRGN() const { return HRGN(GetSafeHandle()); }

    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(const RECT* rect);
    BOOL CreateEllipticRgn(int left, int top, int right, int bottom);
    BOOL CreateEllipticRgnIndirect(const RECT* rect);
    BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode);
    BOOL CreatePolyPolygonRgn(const POINT* points, const int* counts, int polygons, int fillMode);
    BOOL CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height);

    void SetRectRgn(int left, int top, int right, int bottom);
    void SetRectRgn(const RECT* rect) { SetRectRgn(rect->left, rect->top, rect->right, rect->bottom); }
    // The region kind (NULLREGION, SIMPLEREGION, COMPLEXREGION) or ERROR.
    int CombineRgn(CRgn* source1, CRgn* source2, int mode);
    int CopyRgn(CRgn* source);
    BOOL EqualRgn(CRgn* other) const;
    int OffsetRgn(int dx, int dy);
    int OffsetRgn(POINT by) { return OffsetRgn(by.x, by.y); }
    int GetRgnBox(RECT* box) const;
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT point) const { return PtInRegion(point.x, point.y); }
    BOOL RectInRegion(const RECT* rect) const;
};

class PLATFORM_API CPalette : public CGdiObject {
    DECLARE_DYNAMIC(CPalette)
public:
    static CPalette* FromHandle(HPALETTE palette);
    operator HPALETTE() const { return HPALETTE(GetSafeHandle()); }

    BOOL CreatePalette(const LOGPALETTE* palette);
    UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const;
    UINT SetPaletteEntries(UINT start, UINT count, const PALETTEENTRY* entries);
    UINT GetNearestPaletteIndex(COLORREF colour) const;
};
