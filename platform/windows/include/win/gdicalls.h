// The calls of the graphics device interface. Coordinates are logical units
// of the device context unless a call says otherwise; arguments that were
// 16-bit ints are plain int here and are used in 16-bit ranges.
#pragma once

#include "win/exports.h"
#include "win/gdidefs.h"
#include "win/handles.h"

// Device contexts
PLATFORM_API HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData);
PLATFORM_API HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData);
PLATFORM_API HDC CreateCompatibleDC(HDC dc);
PLATFORM_API BOOL DeleteDC(HDC dc);
PLATFORM_API int SaveDC(HDC dc);
PLATFORM_API BOOL RestoreDC(HDC dc, int savedDC);
PLATFORM_API int GetDeviceCaps(HDC dc, int index);

// Attributes
PLATFORM_API COLORREF SetBkColor(HDC dc, COLORREF colour);
PLATFORM_API COLORREF GetBkColor(HDC dc);
PLATFORM_API int SetBkMode(HDC dc, int mode);
PLATFORM_API int GetBkMode(HDC dc);
PLATFORM_API COLORREF SetTextColor(HDC dc, COLORREF colour);
PLATFORM_API COLORREF GetTextColor(HDC dc);
PLATFORM_API UINT SetTextAlign(HDC dc, UINT flags);
PLATFORM_API UINT GetTextAlign(HDC dc);
PLATFORM_API int SetROP2(HDC dc, int mode);
PLATFORM_API int GetROP2(HDC dc);
PLATFORM_API int SetPolyFillMode(HDC dc, int mode);
PLATFORM_API int GetPolyFillMode(HDC dc);
PLATFORM_API int SetStretchBltMode(HDC dc, int mode);
PLATFORM_API int GetStretchBltMode(HDC dc);
PLATFORM_API DWORD SetBrushOrg(HDC dc, int x, int y); // old origin packed x low, y high
PLATFORM_API DWORD GetBrushOrg(HDC dc);
PLATFORM_API BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous);
PLATFORM_API DWORD GetCurrentPosition(HDC dc);
PLATFORM_API BOOL GetCurrentPositionEx(HDC dc, POINT* position);
PLATFORM_API COLORREF GetNearestColor(HDC dc, COLORREF colour);

// Objects
PLATFORM_API HPEN CreatePen(int style, int width, COLORREF colour);
PLATFORM_API HPEN CreatePenIndirect(const LOGPEN* pen);
PLATFORM_API HBRUSH CreateSolidBrush(COLORREF colour);
PLATFORM_API HBRUSH CreateHatchBrush(int hatch, COLORREF colour);
PLATFORM_API HBRUSH CreatePatternBrush(HBITMAP bitmap);
PLATFORM_API HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
// A brush from the top left 8 x 8 pixels of a packed DIB (header, colour
// table, bits) in global memory; the brush keeps its own copy.
PLATFORM_API HBRUSH CreateDIBPatternBrush(HGLOBAL packedDib, UINT usage);
PLATFORM_API HGDIOBJ GetStockObject(int index);
// Returns the previously selected object; for a region, the region kind
// (SIMPLEREGION, ...) as the handle's value, or 0 on failure.
PLATFORM_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
PLATFORM_API BOOL DeleteObject(HGDIOBJ object);
PLATFORM_API int GetObject(HGDIOBJ object, int size, void* buffer);
PLATFORM_API BOOL UnrealizeObject(HGDIOBJ object);

// Palettes
PLATFORM_API HPALETTE CreatePalette(const LOGPALETTE* palette);
PLATFORM_API HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
PLATFORM_API UINT RealizePalette(HDC dc);
PLATFORM_API UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
PLATFORM_API UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
PLATFORM_API UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF colour);

// Lines and shapes
PLATFORM_API DWORD MoveTo(HDC dc, int x, int y); // old position packed x low, y high
PLATFORM_API BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
PLATFORM_API BOOL LineTo(HDC dc, int x, int y);
PLATFORM_API BOOL Polyline(HDC dc, const POINT* points, int count);
PLATFORM_API BOOL Polygon(HDC dc, const POINT* points, int count);
PLATFORM_API BOOL PolyPolygon(HDC dc, const POINT* points, const int* counts, int polygons);
PLATFORM_API BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
PLATFORM_API BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
PLATFORM_API BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
// Fills with the brush from a point: the area bounded by the colour
// (FLOODFILLBORDER, and FloodFill), or the area of that colour
// (FLOODFILLSURFACE). FALSE when the point is outside the clip or already
// the border (or not the surface's colour).
PLATFORM_API BOOL FloodFill(HDC dc, int x, int y, COLORREF colour);
PLATFORM_API BOOL ExtFloodFill(HDC dc, int x, int y, COLORREF colour, UINT type);
PLATFORM_API BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                      int yEnd);
PLATFORM_API BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                      int yEnd);
PLATFORM_API BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                        int yEnd);
PLATFORM_API int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
PLATFORM_API int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
PLATFORM_API void InvertRect(HDC dc, const RECT* rect);
PLATFORM_API void DrawFocusRect(HDC dc, const RECT* rect);
PLATFORM_API COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);
PLATFORM_API COLORREF GetPixel(HDC dc, int x, int y);

// Raster operations and bitmaps
PLATFORM_API BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
PLATFORM_API BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int xSource, int ySource,
                         DWORD rop);
PLATFORM_API BOOL StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int xSource,
                             int ySource, int sourceWidth, int sourceHeight, DWORD rop);
PLATFORM_API HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
PLATFORM_API HBITMAP CreateBitmapIndirect(const BITMAP* bitmap);
PLATFORM_API HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
PLATFORM_API HBITMAP CreateDiscardableBitmap(HDC dc, int width, int height);
PLATFORM_API LONG GetBitmapBits(HBITMAP bitmap, LONG size, void* bits);
PLATFORM_API LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits);

// Device-independent bitmaps
PLATFORM_API HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                                    const BITMAPINFO* info, UINT usage);
PLATFORM_API int GetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, void* bits,
                           BITMAPINFO* info, UINT usage);
PLATFORM_API int SetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, const void* bits,
                           const BITMAPINFO* info, UINT usage);
PLATFORM_API int SetDIBitsToDevice(HDC dc, int x, int y, int width, int height, int xSource, int ySource,
                                   UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                                   UINT usage);
PLATFORM_API int StretchDIBits(HDC dc, int x, int y, int width, int height, int xSource, int ySource,
                               int sourceWidth, int sourceHeight, const void* bits, const BITMAPINFO* info,
                               UINT usage, DWORD rop);

// Regions
PLATFORM_API HRGN CreateRectRgn(int left, int top, int right, int bottom);
PLATFORM_API HRGN CreateRectRgnIndirect(const RECT* rect);
PLATFORM_API HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height);
PLATFORM_API HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
PLATFORM_API HRGN CreateEllipticRgnIndirect(const RECT* rect);
PLATFORM_API HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
PLATFORM_API HRGN CreatePolyPolygonRgn(const POINT* points, const int* counts, int polygons, int fillMode);
PLATFORM_API void SetRectRgn(HRGN region, int left, int top, int right, int bottom);
PLATFORM_API int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode);
PLATFORM_API int OffsetRgn(HRGN region, int dx, int dy);
PLATFORM_API int GetRgnBox(HRGN region, RECT* box);
PLATFORM_API BOOL EqualRgn(HRGN region1, HRGN region2);
PLATFORM_API BOOL PtInRegion(HRGN region, int x, int y);
PLATFORM_API BOOL RectInRegion(HRGN region, const RECT* rect);
PLATFORM_API BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
PLATFORM_API BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height);
PLATFORM_API BOOL InvertRgn(HDC dc, HRGN region);
PLATFORM_API BOOL PaintRgn(HDC dc, HRGN region);

// Clipping (a clip region is in device units of the device context)
PLATFORM_API int SelectClipRgn(HDC dc, HRGN region);
PLATFORM_API int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
PLATFORM_API int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
PLATFORM_API int OffsetClipRgn(HDC dc, int dx, int dy);
PLATFORM_API int GetClipBox(HDC dc, RECT* box);
PLATFORM_API BOOL PtVisible(HDC dc, int x, int y);
PLATFORM_API BOOL RectVisible(HDC dc, const RECT* rect);

// Mapping modes. The DWORD forms pack x (or cx) in the low word and y in the high word.
PLATFORM_API int SetMapMode(HDC dc, int mode);
PLATFORM_API int GetMapMode(HDC dc);
PLATFORM_API DWORD SetWindowOrg(HDC dc, int x, int y);
PLATFORM_API DWORD GetWindowOrg(HDC dc);
PLATFORM_API DWORD SetWindowExt(HDC dc, int x, int y);
PLATFORM_API DWORD GetWindowExt(HDC dc);
PLATFORM_API DWORD SetViewportOrg(HDC dc, int x, int y);
PLATFORM_API DWORD GetViewportOrg(HDC dc);
PLATFORM_API DWORD SetViewportExt(HDC dc, int x, int y);
PLATFORM_API DWORD GetViewportExt(HDC dc);
PLATFORM_API DWORD OffsetWindowOrg(HDC dc, int dx, int dy);
PLATFORM_API DWORD OffsetViewportOrg(HDC dc, int dx, int dy);
PLATFORM_API DWORD ScaleWindowExt(HDC dc, int xNum, int xDenom, int yNum, int yDenom);
PLATFORM_API DWORD ScaleViewportExt(HDC dc, int xNum, int xDenom, int yNum, int yDenom);
PLATFORM_API BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous);
PLATFORM_API BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* previous);
PLATFORM_API BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous);
PLATFORM_API BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* previous);
PLATFORM_API BOOL LPtoDP(HDC dc, POINT* points, int count);
PLATFORM_API BOOL DPtoLP(HDC dc, POINT* points, int count);

// Fonts. Heights and widths are logical units: a positive height is the
// character cell, a negative one the em.
PLATFORM_API HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                              BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outputPrecision,
                              BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR faceName);
PLATFORM_API HFONT CreateFontIndirect(const LOGFONT* font);
PLATFORM_API BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
PLATFORM_API int GetTextFace(HDC dc, int size, LPSTR faceName);
PLATFORM_API BOOL GetCharWidth(HDC dc, UINT first, UINT last, int* widths);
PLATFORM_API int EnumFonts(HDC dc, LPCSTR faceName, FONTENUMPROC proc, LPARAM data);
PLATFORM_API int EnumFontFamilies(HDC dc, LPCSTR familyName, FONTENUMPROC proc, LPARAM data);

// Text. The extent is the advance box: the advances summed (with the extra
// spacing set on the context) by the cell height; packed cx low, cy high.
PLATFORM_API DWORD GetTextExtent(HDC dc, LPCSTR text, int count);
PLATFORM_API BOOL GetTextExtentPoint(HDC dc, LPCSTR text, int count, SIZE* size);
PLATFORM_API int SetTextCharacterExtra(HDC dc, int extra);
PLATFORM_API int GetTextCharacterExtra(HDC dc);
PLATFORM_API int SetTextJustification(HDC dc, int breakExtra, int breakCount);
PLATFORM_API BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count);
// `widths`, when given, are the logical distances from each character's
// origin to the next.
PLATFORM_API BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                             const int* widths);
// Tab stops: none = every 8 average character widths; one = every that many
// units; more = those positions. Positions count from `tabOrigin`.
PLATFORM_API LONG TabbedTextOut(HDC dc, int x, int y, LPCSTR text, int count, int tabCount,
                                const int* tabStops, int tabOrigin);
PLATFORM_API DWORD GetTabbedTextExtent(HDC dc, LPCSTR text, int count, int tabCount, const int* tabStops);
// Returns the height of the text drawn (or measured with DT_CALCRECT).
PLATFORM_API int DrawText(HDC dc, LPCSTR text, int count, RECT* rect, UINT format);

// Metafiles. A metafile context records every call made on it as the
// standard records and draws nothing; `fileName` null records in memory,
// else the metafile is written to that file when it is closed. A metafile
// that is malformed (sizes that do not add up, no end record) is refused.
PLATFORM_API HDC CreateMetaFile(LPCSTR fileName);
PLATFORM_API HMETAFILE CloseMetaFile(HDC dc);
PLATFORM_API BOOL DeleteMetaFile(HMETAFILE metafile);
// Reads a metafile file; a placeable file's 22-byte header is skipped.
PLATFORM_API HMETAFILE GetMetaFile(LPCSTR fileName);
// A copy in memory (null name) or in a file.
PLATFORM_API HMETAFILE CopyMetaFile(HMETAFILE metafile, LPCSTR fileName);
PLATFORM_API BOOL PlayMetaFile(HDC dc, HMETAFILE metafile);
PLATFORM_API BOOL EnumMetaFile(HDC dc, HMETAFILE metafile, MFENUMPROC proc, LPARAM data);
PLATFORM_API BOOL PlayMetaFileRecord(HDC dc, HANDLETABLE* table, METARECORD* record, UINT objects);
// The metafile's bytes in global memory; the metafile handle is no longer valid.
PLATFORM_API HGLOBAL GetMetaFileBits(HMETAFILE metafile);
// A metafile made from bytes in global memory, which it takes over.
PLATFORM_API HMETAFILE SetMetaFileBits(HGLOBAL bits);
