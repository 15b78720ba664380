#include "classlib/dc.h"

#include "handlemap.h"

#include "win/icons.h"

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CMetaFileDC, CDC)

namespace {

classlib::HandleMap<CDC>& DeviceContexts()
{
    static classlib::HandleMap<CDC> map;
    return map;
}

HGDIOBJ HandleOf(const CGdiObject* object)
{
    return object ? object->m_hObject : HGDIOBJ();
}

HDC HandleOf(const CDC* dc)
{
    return dc ? dc->m_hDC : HDC();
}

// Sets an attribute on the output context and, when it is another one, on
// the attribute context; answers the attribute context's previous value
// (the output context's when there is no attribute context).
template <class Set> auto SetOnBoth(const CDC& dc, Set&& set)
{
    if (dc.m_hDC && dc.m_hDC != dc.m_hAttribDC) {
        auto previous = set(dc.m_hDC);
        if (!dc.m_hAttribDC)
            return previous;
    }
    return set(dc.m_hAttribDC);
}

} // namespace

// ---- Handles ----------------------------------------------------------------

// Only a context attached to this object is its own to delete: one given
// by SetOutputDC belongs to whoever gave it.
CDC::~CDC()
{
    if (m_hDC && DeviceContexts().LookupPermanent(m_hDC.value()) == this)
        ::DeleteDC(Detach());
}

CDC* CDC::FromHandle(HDC dc)
{
    if (!dc)
        return nullptr;
    return DeviceContexts().FromHandle(dc.value(), [&] {
        auto made = std::make_unique<CDC>();
        made->m_hDC = dc;
        made->m_hAttribDC = dc;
        return made;
    });
}

void CDC::DeleteTempMap()
{
    DeviceContexts().DeleteTemporaries([](CDC& dc) {
        dc.m_hDC = HDC();
        dc.m_hAttribDC = HDC();
    });
}

BOOL CDC::Attach(HDC dc)
{
    if (m_hDC || !dc)
        return FALSE;
    m_hDC = dc;
    DeviceContexts().SetPermanent(dc.value(), this);
    SetAttribDC(dc);
    return TRUE;
}

HDC CDC::Detach()
{
    HDC dc = m_hDC;
    if (dc)
        DeviceContexts().RemovePermanent(dc.value(), this);
    ReleaseAttribDC();
    ReleaseOutputDC();
    return dc;
}

void CDC::SetAttribDC(HDC dc)
{
    m_hAttribDC = dc;
}

void CDC::SetOutputDC(HDC dc)
{
    m_hDC = dc;
}

void CDC::ReleaseAttribDC()
{
    m_hAttribDC = HDC();
}

void CDC::ReleaseOutputDC()
{
    m_hDC = HDC();
}

BOOL CDC::CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData)
{
    HDC dc = ::CreateDC(driver, device, output, initData);
    return dc ? Attach(dc) : FALSE;
}

BOOL CDC::CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData)
{
    HDC dc = ::CreateIC(driver, device, output, initData);
    return dc ? Attach(dc) : FALSE;
}

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    HDC made = ::CreateCompatibleDC(HandleOf(dc));
    return made ? Attach(made) : FALSE;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    return ::DeleteDC(Detach());
}

int CDC::SaveDC()
{
    return SetOnBoth(*this, [](HDC dc) { return ::SaveDC(dc); });
}

BOOL CDC::RestoreDC(int savedDC)
{
    return SetOnBoth(*this, [&](HDC dc) { return ::RestoreDC(dc, savedDC); });
}

int CDC::GetDeviceCaps(int index) const
{
    return ::GetDeviceCaps(m_hAttribDC, index);
}

// ---- Objects ----------------------------------------------------------------

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    HGDIOBJ handle = HandleOf(object);
    if (!handle)
        return nullptr;
    return CGdiObject::FromHandle(SetOnBoth(*this, [&](HDC dc) { return ::SelectObject(dc, handle); }));
}

CPen* CDC::SelectObject(CPen* pen)
{
    return static_cast<CPen*>(SelectObject(static_cast<CGdiObject*>(pen)));
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    return static_cast<CBrush*>(SelectObject(static_cast<CGdiObject*>(brush)));
}

CFont* CDC::SelectObject(CFont* font)
{
    return static_cast<CFont*>(SelectObject(static_cast<CGdiObject*>(font)));
}

// A bitmap is the output context's surface; it can be selected into one
// context only.
CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    HGDIOBJ handle = HandleOf(bitmap);
    return handle ? CBitmap::FromHandle(HBITMAP(::SelectObject(m_hDC, handle))) : nullptr;
}

int CDC::SelectObject(CRgn* region)
{
    return SelectClipRgn(region);
}

CGdiObject* CDC::SelectStockObject(int index)
{
    HGDIOBJ stock = ::GetStockObject(index);
    if (!stock)
        return nullptr;
    return CGdiObject::FromHandle(SetOnBoth(*this, [&](HDC dc) { return ::SelectObject(dc, stock); }));
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL forceBackground)
{
    HPALETTE handle(HandleOf(palette));
    return CPalette::FromHandle(
        SetOnBoth(*this, [&](HDC dc) { return ::SelectPalette(dc, handle, forceBackground); }));
}

UINT CDC::RealizePalette()
{
    return ::RealizePalette(m_hDC);
}

// ---- Attributes -------------------------------------------------------------

COLORREF CDC::SetBkColor(COLORREF colour)
{
    return SetOnBoth(*this, [&](HDC dc) { return ::SetBkColor(dc, colour); });
}

COLORREF CDC::GetBkColor() const
{
    return ::GetBkColor(m_hAttribDC);
}

int CDC::SetBkMode(int mode)
{
    return SetOnBoth(*this, [&](HDC dc) { return ::SetBkMode(dc, mode); });
}

int CDC::GetBkMode() const
{
    return ::GetBkMode(m_hAttribDC);
}

COLORREF CDC::SetTextColor(COLORREF colour)
{
    return SetOnBoth(*this, [&](HDC dc) { return ::SetTextColor(dc, colour); });
}

COLORREF CDC::GetTextColor() const
{
    return ::GetTextColor(m_hAttribDC);
}

UINT CDC::SetTextAlign(UINT flags)
{
    return SetOnBoth(*this, [&](HDC dc) { return ::SetTextAlign(dc, flags); });
}

UINT CDC::GetTextAlign() const
{
    return ::GetTextAlign(m_hAttribDC);
}

int CDC::SetROP2(int mode)
{
    return SetOnBoth(*this, [&](HDC dc) { return ::SetROP2(dc, mode); });
}

int CDC::GetROP2() const
{
    return ::GetROP2(m_hAttribDC);
}

int CDC::SetPolyFillMode(int mode)
{
    return SetOnBoth(*this, [&](HDC dc) { return ::SetPolyFillMode(dc, mode); });
}

int CDC::GetPolyFillMode() const
{
    return ::GetPolyFillMode(m_hAttribDC);
}

int CDC::SetStretchBltMode(int mode)
{
    return SetOnBoth(*this, [&](HDC dc) { return ::SetStretchBltMode(dc, mode); });
}

int CDC::GetStretchBltMode() const
{
    return ::GetStretchBltMode(m_hAttribDC);
}

// The brush origin is where the output context's patterns start.
CPoint CDC::SetBrushOrg(int x, int y)
{
    return CPoint(::SetBrushOrg(m_hDC, x, y));
}

CPoint CDC::GetBrushOrg() const
{
    return CPoint(::GetBrushOrg(m_hDC));
}

int CDC::SetTextCharacterExtra(int extra)
{
    return SetOnBoth(*this, [&](HDC dc) { return ::SetTextCharacterExtra(dc, extra); });
}

int CDC::GetTextCharacterExtra() const
{
    return ::GetTextCharacterExtra(m_hAttribDC);
}

int CDC::SetTextJustification(int breakExtra, int breakCount)
{
    return SetOnBoth(*this, [&](HDC dc) { return ::SetTextJustification(dc, breakExtra, breakCount); });
}

COLORREF CDC::GetNearestColor(COLORREF colour) const
{
    return ::GetNearestColor(m_hAttribDC, colour);
}

// ---- Mapping ----------------------------------------------------------------

int CDC::SetMapMode(int mode)
{
    return SetOnBoth(*this, [&](HDC dc) { return ::SetMapMode(dc, mode); });
}

int CDC::GetMapMode() const
{
    return ::GetMapMode(m_hAttribDC);
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    return CPoint(SetOnBoth(*this, [&](HDC dc) { return ::SetViewportOrg(dc, x, y); }));
}

CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    return CPoint(SetOnBoth(*this, [&](HDC dc) { return ::OffsetViewportOrg(dc, dx, dy); }));
}

CPoint CDC::GetViewportOrg() const
{
    return CPoint(::GetViewportOrg(m_hAttribDC));
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    return CSize(SetOnBoth(*this, [&](HDC dc) { return ::SetViewportExt(dc, cx, cy); }));
}

CSize CDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom)
{
    return CSize(
        SetOnBoth(*this, [&](HDC dc) { return ::ScaleViewportExt(dc, xNum, xDenom, yNum, yDenom); }));
}

CSize CDC::GetViewportExt() const
{
    return CSize(::GetViewportExt(m_hAttribDC));
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    return CPoint(SetOnBoth(*this, [&](HDC dc) { return ::SetWindowOrg(dc, x, y); }));
}

CPoint CDC::OffsetWindowOrg(int dx, int dy)
{
    return CPoint(SetOnBoth(*this, [&](HDC dc) { return ::OffsetWindowOrg(dc, dx, dy); }));
}

CPoint CDC::GetWindowOrg() const
{
    return CPoint(::GetWindowOrg(m_hAttribDC));
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    return CSize(SetOnBoth(*this, [&](HDC dc) { return ::SetWindowExt(dc, cx, cy); }));
}

CSize CDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom)
{
    return CSize(SetOnBoth(*this, [&](HDC dc) { return ::ScaleWindowExt(dc, xNum, xDenom, yNum, yDenom); }));
}

CSize CDC::GetWindowExt() const
{
    return CSize(::GetWindowExt(m_hAttribDC));
}

void CDC::DPtoLP(POINT* points, int count) const
{
    ::DPtoLP(m_hAttribDC, points, count);
}

void CDC::LPtoDP(POINT* points, int count) const
{
    ::LPtoDP(m_hAttribDC, points, count);
}

// A size maps as the distance between two points, so origins cancel out.
void CDC::DPtoLP(SIZE* size) const
{
    POINT corners[2] = {{0, 0}, {size->cx, size->cy}};
    DPtoLP(corners, 2);
    *size = SIZE{classlib::Coord(corners[1].x - corners[0].x), classlib::Coord(corners[1].y - corners[0].y)};
}

void CDC::LPtoDP(SIZE* size) const
{
    POINT corners[2] = {{0, 0}, {size->cx, size->cy}};
    LPtoDP(corners, 2);
    *size = SIZE{classlib::Coord(corners[1].x - corners[0].x), classlib::Coord(corners[1].y - corners[0].y)};
}

// ---- Clipping ---------------------------------------------------------------

int CDC::SelectClipRgn(CRgn* region)
{
    HRGN handle(HandleOf(region));
    return SetOnBoth(*this, [&](HDC dc) { return ::SelectClipRgn(dc, handle); });
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    return SetOnBoth(*this, [&](HDC dc) { return ::IntersectClipRect(dc, left, top, right, bottom); });
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom)
{
    return SetOnBoth(*this, [&](HDC dc) { return ::ExcludeClipRect(dc, left, top, right, bottom); });
}

int CDC::OffsetClipRgn(int dx, int dy)
{
    return SetOnBoth(*this, [&](HDC dc) { return ::OffsetClipRgn(dc, dx, dy); });
}

int CDC::GetClipBox(RECT* box) const
{
    return ::GetClipBox(m_hDC, box);
}

BOOL CDC::PtVisible(int x, int y) const
{
    return ::PtVisible(m_hDC, x, y);
}

BOOL CDC::RectVisible(const RECT* rect) const
{
    return ::RectVisible(m_hDC, rect);
}

// ---- Drawing ----------------------------------------------------------------

CPoint CDC::GetCurrentPosition() const
{
    return CPoint(::GetCurrentPosition(m_hAttribDC));
}

CPoint CDC::MoveTo(int x, int y)
{
    return CPoint(SetOnBoth(*this, [&](HDC dc) { return ::MoveTo(dc, x, y); }));
}

// The pen moves on the attribute context too, so that it keeps answering
// the current position.
BOOL CDC::LineTo(int x, int y)
{
    if (m_hAttribDC && m_hAttribDC != m_hDC)
        ::MoveTo(m_hAttribDC, x, y);
    return ::LineTo(m_hDC, x, y);
}

BOOL CDC::Polyline(const POINT* points, int count)
{
    return ::Polyline(m_hDC, points, count);
}

BOOL CDC::Polygon(const POINT* points, int count)
{
    return ::Polygon(m_hDC, points, count);
}

BOOL CDC::PolyPolygon(const POINT* points, const int* counts, int polygons)
{
    return ::PolyPolygon(m_hDC, points, counts, polygons);
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    return ::Rectangle(m_hDC, left, top, right, bottom);
}

BOOL CDC::RoundRect(int left, int top, int right, int bottom, int width, int height)
{
    return ::RoundRect(m_hDC, left, top, right, bottom, width, height);
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom)
{
    return ::Ellipse(m_hDC, left, top, right, bottom);
}

BOOL CDC::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return ::Arc(m_hDC, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

BOOL CDC::Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return ::Pie(m_hDC, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

BOOL CDC::Chord(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return ::Chord(m_hDC, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

void CDC::FillRect(const RECT* rect, CBrush* brush)
{
    ::FillRect(m_hDC, rect, HBRUSH(HandleOf(brush)));
}

void CDC::FrameRect(const RECT* rect, CBrush* brush)
{
    ::FrameRect(m_hDC, rect, HBRUSH(HandleOf(brush)));
}

void CDC::InvertRect(const RECT* rect)
{
    ::InvertRect(m_hDC, rect);
}

void CDC::DrawFocusRect(const RECT* rect)
{
    ::DrawFocusRect(m_hDC, rect);
}

BOOL CDC::FillRgn(CRgn* region, CBrush* brush)
{
    return ::FillRgn(m_hDC, HRGN(HandleOf(region)), HBRUSH(HandleOf(brush)));
}

BOOL CDC::FrameRgn(CRgn* region, CBrush* brush, int width, int height)
{
    return ::FrameRgn(m_hDC, HRGN(HandleOf(region)), HBRUSH(HandleOf(brush)), width, height);
}

BOOL CDC::InvertRgn(CRgn* region)
{
    return ::InvertRgn(m_hDC, HRGN(HandleOf(region)));
}

BOOL CDC::PaintRgn(CRgn* region)
{
    return ::PaintRgn(m_hDC, HRGN(HandleOf(region)));
}

BOOL CDC::FloodFill(int x, int y, COLORREF colour)
{
    return ::FloodFill(m_hDC, x, y, colour);
}

BOOL CDC::ExtFloodFill(int x, int y, COLORREF colour, UINT type)
{
    return ::ExtFloodFill(m_hDC, x, y, colour, type);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF colour)
{
    return ::SetPixel(m_hDC, x, y, colour);
}

COLORREF CDC::GetPixel(int x, int y) const
{
    return ::GetPixel(m_hDC, x, y);
}

BOOL CDC::DrawIcon(int x, int y, HICON icon)
{
    return ::DrawIcon(m_hDC, x, y, icon);
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    return ::PatBlt(m_hDC, x, y, width, height, rop);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, DWORD rop)
{
    return ::BitBlt(m_hDC, x, y, width, height, HandleOf(source), xSource, ySource, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                     int sourceWidth, int sourceHeight, DWORD rop)
{
    return ::StretchBlt(m_hDC, x, y, width, height, HandleOf(source), xSource, ySource, sourceWidth,
                        sourceHeight, rop);
}

// ---- Text -------------------------------------------------------------------

BOOL CDC::TextOut(int x, int y, LPCSTR text, int count)
{
    return ::TextOut(m_hDC, x, y, text, count);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int* widths)
{
    return ::ExtTextOut(m_hDC, x, y, options, rect, text, count, widths);
}

CSize CDC::TabbedTextOut(int x, int y, LPCSTR text, int count, int tabCount, const int* tabStops,
                         int tabOrigin)
{
    return CSize(
        static_cast<DWORD>(::TabbedTextOut(m_hDC, x, y, text, count, tabCount, tabStops, tabOrigin)));
}

int CDC::DrawText(LPCSTR text, int count, RECT* rect, UINT format)
{
    return ::DrawText(m_hDC, text, count, rect, format);
}

CSize CDC::GetTextExtent(LPCSTR text, int count) const
{
    return CSize(::GetTextExtent(m_hAttribDC, text, count));
}

CSize CDC::GetTabbedTextExtent(LPCSTR text, int count, int tabCount, const int* tabStops) const
{
    return CSize(::GetTabbedTextExtent(m_hAttribDC, text, count, tabCount, tabStops));
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) const
{
    return ::GetTextMetrics(m_hAttribDC, metrics);
}

int CDC::GetTextFace(int size, LPSTR faceName) const
{
    return ::GetTextFace(m_hAttribDC, size, faceName);
}

BOOL CDC::GetCharWidth(UINT first, UINT last, int* widths) const
{
    return ::GetCharWidth(m_hAttribDC, first, last, widths);
}

CSize CDC::GetOutputTextExtent(LPCSTR text, int count) const
{
    return CSize(::GetTextExtent(m_hDC, text, count));
}

BOOL CDC::GetOutputTextMetrics(TEXTMETRIC* metrics) const
{
    return ::GetTextMetrics(m_hDC, metrics);
}

// ---- Metafiles and printing -------------------------------------------------

namespace {

// The parameter words of a metafile record, read within the record: a word
// past its end reads as 0.
class RecordParameters {
public:
    explicit RecordParameters(const METARECORD* record)
        : m_bytes(reinterpret_cast<const BYTE*>(record) + offsetof(METARECORD, rdParm)),
          m_count(record->rdSize > 3 ? record->rdSize - 3 : 0)
    {
    }
    DWORD Count() const { return m_count; }
    WORD Word(DWORD index) const
    {
        WORD word = 0;
        if (index < m_count)
            std::memcpy(&word, m_bytes + 2 * index, sizeof word);
        return word;
    }
    int Int(DWORD index) const { return static_cast<std::int16_t>(Word(index)); }
    COLORREF Colour(DWORD index) const { return Word(index) | static_cast<COLORREF>(Word(index + 1)) << 16; }
    // `count` bytes from word `index`, when the record holds them.
    std::optional<std::string> Text(DWORD index, int count) const
    {
        if (count < 0 || index + (static_cast<DWORD>(count) + 1) / 2 > m_count)
            return std::nullopt;
        return std::string(reinterpret_cast<const char*>(m_bytes + 2 * index),
                           static_cast<std::size_t>(count));
    }

private:
    const BYTE* m_bytes;
    DWORD m_count;
};

// An object a record names by its index in the table of the objects the
// metafile made; null when the index names none.
HGDIOBJ TableObject(const HANDLETABLE* table, int objects, WORD index)
{
    return index < objects ? table->objectHandle[index] : HGDIOBJ();
}

void PlayText(CDC& dc, const RecordParameters& p)
{
    int count = p.Int(0);
    std::optional<std::string> text = p.Text(1, count);
    if (!text)
        return;
    DWORD after = 1 + (static_cast<DWORD>(count) + 1) / 2;
    dc.TextOut(p.Int(after + 1), p.Int(after), text->data(), count);
}

void PlayExtText(CDC& dc, const RecordParameters& p)
{
    int count = p.Int(2);
    UINT options = p.Word(3);
    DWORD at = 4;
    RECT rect{};
    bool hasRect = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
    if (hasRect) {
        rect = RECT{static_cast<std::int16_t>(p.Int(4)), static_cast<std::int16_t>(p.Int(5)),
                    static_cast<std::int16_t>(p.Int(6)), static_cast<std::int16_t>(p.Int(7))};
        at = 8;
    }
    std::optional<std::string> text = p.Text(at, count);
    if (!text)
        return;
    at += (static_cast<DWORD>(count) + 1) / 2;
    std::vector<int> widths;
    if (count > 0 && at + static_cast<DWORD>(count) <= p.Count())
        for (int i = 0; i < count; ++i)
            widths.push_back(p.Int(at + static_cast<DWORD>(i)));
    dc.ExtTextOut(p.Int(1), p.Int(0), options, hasRect ? &rect : nullptr, text->data(),
                  static_cast<UINT>(count), widths.empty() ? nullptr : widths.data());
}

// Plays one record through the CDC's members where one sets the mapping, an
// attribute, the clipping, a font or draws text; the rest straight on the
// output context.
void PlayRecordThrough(CDC& dc, HANDLETABLE* table, METARECORD* record, int objects)
{
    RecordParameters p(record);
    switch (record->rdFunction) {
    case META_SETMAPMODE:
        dc.SetMapMode(p.Int(0));
        break;
    case META_SETWINDOWORG:
        dc.SetWindowOrg(p.Int(1), p.Int(0));
        break;
    case META_SETWINDOWEXT:
        dc.SetWindowExt(p.Int(1), p.Int(0));
        break;
    case META_SETVIEWPORTORG:
        dc.SetViewportOrg(p.Int(1), p.Int(0));
        break;
    case META_SETVIEWPORTEXT:
        dc.SetViewportExt(p.Int(1), p.Int(0));
        break;
    case META_OFFSETWINDOWORG:
        dc.OffsetWindowOrg(p.Int(1), p.Int(0));
        break;
    case META_OFFSETVIEWPORTORG:
        dc.OffsetViewportOrg(p.Int(1), p.Int(0));
        break;
    case META_SCALEWINDOWEXT:
        dc.ScaleWindowExt(p.Int(3), p.Int(2), p.Int(1), p.Int(0));
        break;
    case META_SCALEVIEWPORTEXT:
        dc.ScaleViewportExt(p.Int(3), p.Int(2), p.Int(1), p.Int(0));
        break;
    case META_SAVEDC:
        dc.SaveDC();
        break;
    case META_RESTOREDC:
        dc.RestoreDC(p.Int(0));
        break;
    case META_SETBKCOLOR:
        dc.SetBkColor(p.Colour(0));
        break;
    case META_SETTEXTCOLOR:
        dc.SetTextColor(p.Colour(0));
        break;
    case META_SETBKMODE:
        dc.SetBkMode(p.Int(0));
        break;
    case META_SETTEXTALIGN:
        dc.SetTextAlign(p.Word(0));
        break;
    case META_SETTEXTCHAREXTRA:
        dc.SetTextCharacterExtra(p.Int(0));
        break;
    case META_SETTEXTJUSTIFICATION:
        dc.SetTextJustification(p.Int(1), p.Int(0));
        break;
    case META_MOVETO:
        dc.MoveTo(p.Int(1), p.Int(0));
        break;
    case META_LINETO:
        dc.LineTo(p.Int(1), p.Int(0));
        break;
    case META_INTERSECTCLIPRECT:
        dc.IntersectClipRect(p.Int(3), p.Int(2), p.Int(1), p.Int(0));
        break;
    case META_EXCLUDECLIPRECT:
        dc.ExcludeClipRect(p.Int(3), p.Int(2), p.Int(1), p.Int(0));
        break;
    case META_OFFSETCLIPRGN:
        dc.OffsetClipRgn(p.Int(1), p.Int(0));
        break;
    case META_SELECTCLIPREGION:
        dc.SelectClipRgn(CRgn::FromHandle(HRGN(TableObject(table, objects, p.Word(0)))));
        break;
    case META_SELECTOBJECT:
        if (HGDIOBJ object = TableObject(table, objects, p.Word(0));
            handles::KindOf(object.value()) == handles::Kind::Font)
            dc.SelectObject(CFont::FromHandle(HFONT(object)));
        else
            ::PlayMetaFileRecord(dc.m_hDC, table, record, static_cast<UINT>(objects));
        break;
    case META_TEXTOUT:
        PlayText(dc, p);
        break;
    case META_EXTTEXTOUT:
        PlayExtText(dc, p);
        break;
    default:
        ::PlayMetaFileRecord(dc.m_hDC, table, record, static_cast<UINT>(objects));
        break;
    }
}

int PlayRecordThrough(HDC, HANDLETABLE* table, METARECORD* record, int objects, LPARAM data)
{
    PlayRecordThrough(*reinterpret_cast<CDC*>(data), table, record, objects);
    return 1;
}

} // namespace

BOOL CDC::PlayMetaFile(HMETAFILE metafile)
{
    if (!m_hAttribDC || m_hAttribDC == m_hDC)
        return ::PlayMetaFile(m_hDC, metafile);
    // The player restores the output context's objects; the attribute
    // context gets its font back here.
    HGDIOBJ font = ::SelectObject(m_hAttribDC, ::GetStockObject(SYSTEM_FONT));
    ::SelectObject(m_hAttribDC, font);
    BOOL played = ::EnumMetaFile(m_hDC, metafile, &PlayRecordThrough, reinterpret_cast<LPARAM>(this));
    ::SelectObject(m_hAttribDC, font);
    return played;
}

int CDC::StartDoc(const DOCINFO* info)
{
    return ::StartDoc(m_hDC, info);
}

int CDC::StartDoc(LPCSTR documentName)
{
    DOCINFO info{};
    info.cbSize = sizeof info;
    info.lpszDocName = documentName;
    return StartDoc(&info);
}

int CDC::StartPage()
{
    return ::StartPage(m_hDC);
}

int CDC::EndPage()
{
    return ::EndPage(m_hDC);
}

int CDC::EndDoc()
{
    return ::EndDoc(m_hDC);
}

int CDC::AbortDoc()
{
    return ::AbortDoc(m_hDC);
}

// ---- CMetaFileDC ------------------------------------------------------------

BOOL CMetaFileDC::Create(LPCSTR fileName)
{
    if (m_hDC)
        return FALSE;
    HDC dc = ::CreateMetaFile(fileName);
    return dc ? Attach(dc) : FALSE;
}

HMETAFILE CMetaFileDC::Close()
{
    if (!m_hDC)
        return HMETAFILE();
    return ::CloseMetaFile(Detach());
}
