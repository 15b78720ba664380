/*
 * Draws picture controls, each of which picks a picture number, maps it through PANORIX to a
 * metafile or bitmap file under the configured path, and paints it fitted to its window. When
 * there is no file, it paints a grey panel naming the missing file instead. The number is fixed,
 * or read from a numeric keyword of the model or from a project setting. Bitmaps go through one
 * process-wide current bitmap: LoadPictureBitmap releases the previous one, then reads and packs
 * the new one with its palette, and DrawPictureBitmap paints it until the next load or
 * ReleasePictureBitmap. PlacePicture turns a record's position into the window rectangle, and
 * CreatePictureControl builds a self-deleting control from a record.
 */
#include "screens/kappicture.h"

#include "base/drawing.h"
#include "base/inifile.h"
#include "base/messages.h"
#include "base/utilities.h"
#include "base/waitcursor.h"
#include "screens/frameservices.h"
#include "screens/picturereader.h"
#include "screens/valuetext.h"

#include "panorix/panorix.h"
#include "panorix/pxcontrol.h"
#include "tessaro/tessaro.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The record type drawn as a bitmap, while other record types are drawn as metafiles.
constexpr int16_t RecordBitmap = 23;
constexpr DWORD PictureStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
// Pixels kept clear at the parent's edges by PlacePicture.
constexpr int PictureMargin = 2;
constexpr COLORREF MissingPictureGrey = RGB(192, 192, 192);

// The current bitmap: what the last load read, the whole bitmap (header,
// colour table and bits) in one moveable block, and its palette.
struct CurrentBitmap {
    BITMAPINFOHEADER header{};
    std::vector<RGBQUAD> colours;
    // Owned here and freed by ReleasePictureBitmap, as is the palette.
    HGLOBAL dib{};
    HPALETTE palette{};
    // Set only after a load fully succeeds, and while it is FALSE the accessors and
    // DrawPictureBitmap answer nothing.
    BOOL loaded = FALSE;
};

CurrentBitmap& Current()
{
    // There is one instance for the whole process, so each load replaces what every control draws
    // from.
    static CurrentBitmap current;
    return current;
}

// A palette of up to 256 entries as the system takes it.
struct PaletteBlock {
    WORD version = 0x300;
    WORD count = 0;
    PALETTEENTRY entries[256]{};
};
// The block is passed as a LOGPALETTE, so its entries must start where that struct's do.
static_assert(offsetof(PaletteBlock, entries) == offsetof(LOGPALETTE, palPalEntry));

// The colour table's palette; without one, a 24-bit bitmap's colour cube:
// red 0, 32 ... 224 fastest, then green alike, then blue 0, 64, 128, 192.
HPALETTE MakePalette(const BITMAPINFOHEADER& header, const std::vector<RGBQUAD>& colours)
{
    PaletteBlock block;
    if (!colours.empty()) {
        // A colour table longer than 256 entries is cut to 256.
        block.count = static_cast<WORD>(std::min<std::size_t>(colours.size(), 256));
        for (WORD i = 0; i < block.count; ++i)
            block.entries[i] = PALETTEENTRY{colours[i].rgbRed, colours[i].rgbGreen, colours[i].rgbBlue, 0};
    } else if (header.biBitCount == 24) {
        block.count = 256;
        // For example, i = 73 gives red 32, green 32 and blue 64.
        for (int i = 0; i < 256; ++i)
            block.entries[i] =
                PALETTEENTRY{static_cast<BYTE>((i % 8) * 32), static_cast<BYTE>((i / 8 % 8) * 32),
                             static_cast<BYTE>((i / 64) * 64), 0};
    } else {
        // With no colour table and fewer than 24 bits, no palette is made, and LoadPictureBitmap
        // then refuses the bitmap.
        return HPALETTE{};
    }
    return ::CreatePalette(reinterpret_cast<const LOGPALETTE*>(&block));
}

// The packed bitmap in a moveable block; null when there is no memory.
HGLOBAL PackBitmap(const DibPicture& picture)
{
    std::size_t tableBytes = picture.colours.size() * sizeof(RGBQUAD);
    // The header, colour table and bits sit back to back, which is the layout DrawPictureBitmap
    // reads.
    std::size_t size = sizeof(BITMAPINFOHEADER) + tableBytes + picture.bits.size();
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(size));
    if (!block)
        return HGLOBAL{};
    auto* bytes = static_cast<BYTE*>(::GlobalLock(block));
    // A block that cannot be locked is freed, so nothing is leaked.
    if (!bytes) {
        ::GlobalFree(block);
        return HGLOBAL{};
    }
    std::memcpy(bytes, &picture.header, sizeof(BITMAPINFOHEADER));
    if (tableBytes)
        std::memcpy(bytes + sizeof(BITMAPINFOHEADER), picture.colours.data(), tableBytes);
    std::memcpy(bytes + sizeof(BITMAPINFOHEADER) + tableBytes, picture.bits.data(), picture.bits.size());
    ::GlobalUnlock(block);
    return block;
}

// A metafile of the file's bytes; null when they do not make one.
HMETAFILE MetafileFromBytes(const std::vector<BYTE>& bytes)
{
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
    if (!block)
        return HMETAFILE{};
    if (void* into = ::GlobalLock(block)) {
        std::memcpy(into, bytes.data(), bytes.size());
        ::GlobalUnlock(block);
    }
    // The metafile takes the block over; a refused one leaves it to us.
    HMETAFILE metafile = ::SetMetaFileBits(block);
    // The memory is freed here only when no metafile took it.
    if (!metafile)
        ::GlobalFree(block);
    return metafile;
}

// The window's rectangle in its own client coordinates.
CRect TargetRect(CWnd* window)
{
    CRect target;
    window->GetWindowRect(&target);
    // PaintMissing shifts this rectangle back to 0,0 before using it.
    window->ScreenToClient(&target);
    return target;
}

} // namespace

CRect PlacePicture(int x, int y, int width, int height, int parentHeight, int parentWidth, int16_t scaled,
                   int16_t designUnits)
{
    // Design units scale both axes by the smaller screen factor to keep proportions, e.g. factors
    // 1.5 and 1.2 scale by 1.2.
    double factor = designUnits ? std::min(ScreenSizeFactorX, ScreenSizeFactorY) : 1.0;
    width = static_cast<int>(width * factor);
    height = static_cast<int>(height * factor);
    x = static_cast<int>(x * factor);
    y = static_cast<int>(y * factor);
    // A negative size asks for centring along that axis, e.g. width -100 in a 500-wide parent at x
    // 0 gives width 100 and x 200.
    if (width < 0) {
        width = -width;
        x += (parentWidth - width) / 2;
    }
    if (height < 0) {
        height = -height;
        y += (parentHeight - height) / 2;
    }
    // Scaling comes after centring, so the centring offset is scaled too.
    if (scaled) {
        x = ScaleX(x);
        width = ScaleX(width);
        y = ScaleY(y);
        height = ScaleY(height);
    }
    x = std::max(x, PictureMargin);
    y = std::max(y, PictureMargin);
    // An overflowing picture shrinks by one factor on both sides, e.g. x 2 and width 600 in a
    // 400-wide parent gives (400-2-2)/600 = 0.66 and width 396.
    if (width > 0 && height > 0 &&
        (x + width > parentWidth - PictureMargin || y + height > parentHeight - PictureMargin)) {
        double shrink = std::min(static_cast<double>(parentWidth - x - PictureMargin) / width,
                                 static_cast<double>(parentHeight - y - PictureMargin) / height);
        // A position already past the far margin gives a negative factor, which is held at 0 so
        // the rectangle is empty.
        shrink = std::max(shrink, 0.0);
        width = static_cast<int>(width * shrink);
        height = static_cast<int>(height * shrink);
    }
    return CRect(x, y, x + width, y + height);
}

CDIBPaintDC::CDIBPaintDC(CWnd* window) : CPaintDC(window)
{
    SetBkColor(::GetSysColor(COLOR_WINDOW));
    SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    SetPolyFillMode(WINDING);
    SetBkMode(TRANSPARENT);
}

void ReleasePictureBitmap()
{
    CurrentBitmap& current = Current();
    if (current.palette)
        ::DeleteObject(current.palette);
    if (current.dib)
        ::GlobalFree(current.dib);
    // The reset returns to the empty state, so a later release or draw sees nothing loaded.
    current = CurrentBitmap{};
}

BOOL LoadPictureBitmap(const char* path)
{
    // The old bitmap is released first, so a failed load leaves nothing loaded rather than the
    // previous picture.
    ReleasePictureBitmap();
    std::optional<std::vector<BYTE>> bytes = ReadPictureFile(path);
    if (!bytes)
        return FALSE;
    std::optional<DibPicture> picture = ReadDibPicture(*bytes);
    if (!picture)
        return FALSE;
    HPALETTE palette = MakePalette(picture->header, picture->colours);
    if (!palette)
        return FALSE;
    HGLOBAL dib = PackBitmap(*picture);
    if (!dib) {
        ::DeleteObject(palette);
        return FALSE;
    }
    CurrentBitmap& current = Current();
    current.header = picture->header;
    // The colour table is kept because its size locates the bits inside the packed block.
    current.colours = std::move(picture->colours);
    current.dib = dib;
    current.palette = palette;
    current.loaded = TRUE;
    return TRUE;
}

BOOL PictureBitmapLoaded()
{
    return Current().loaded;
}

const BITMAPINFOHEADER* PictureBitmapHeader()
{
    return Current().loaded ? &Current().header : nullptr;
}

HPALETTE PictureBitmapPalette()
{
    return Current().palette;
}

void DrawPictureBitmap(int x, int y, int width, int height, CDC* dc)
{
    CurrentBitmap& current = Current();
    if (!current.loaded || !dc)
        return;
    // The block is locked only while drawing, and a failed lock draws nothing.
    const auto* packed = static_cast<const BYTE*>(::GlobalLock(current.dib));
    if (!packed)
        return;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(packed);
    const BYTE* bits = packed + sizeof(BITMAPINFOHEADER) + current.colours.size() * sizeof(RGBQUAD);
    HDC hdc = dc->GetSafeHdc();
    // The palette is realized so the device maps the bitmap's colours, and the previous palette is
    // put back afterwards.
    HPALETTE previous = ::SelectPalette(hdc, current.palette, FALSE);
    ::RealizePalette(hdc);
    int bitmapWidth = current.header.biWidth;
    int bitmapHeight = current.header.biHeight;
    // An exact size is drawn pixel for pixel; otherwise the picture is fitted and centred, e.g.
    // 200x100 into 300x300 becomes 300x150 with y moved down 75.
    if (width == bitmapWidth && height == bitmapHeight) {
        ::SetDIBitsToDevice(hdc, x, y, bitmapWidth, bitmapHeight, 0, 0, 0, static_cast<UINT>(bitmapHeight),
                            bits, info, DIB_RGB_COLORS);
    } else if (width > 0 && height > 0) {
        double bitmapRatio = static_cast<double>(bitmapWidth) / bitmapHeight;
        double targetRatio = static_cast<double>(width) / height;
        if (bitmapRatio < targetRatio) {
            int shown = static_cast<int>(height * bitmapRatio);
            x += (width - shown) / 2;
            width = shown;
        } else if (bitmapRatio > targetRatio) {
            int shown = static_cast<int>(width / bitmapRatio);
            y += (height - shown) / 2;
            height = shown;
        }
        // COLORONCOLOR drops stretched-away rows and columns instead of blending them, and the
        // earlier mode is restored after the draw.
        int mode = ::SetStretchBltMode(hdc, COLORONCOLOR);
        ::StretchDIBits(hdc, x, y, width, height, 0, 0, bitmapWidth, bitmapHeight, bits, info, DIB_RGB_COLORS,
                        SRCCOPY);
        ::SetStretchBltMode(hdc, mode);
    }
    if (previous)
        ::SelectPalette(hdc, previous, FALSE);
    ::GlobalUnlock(current.dib);
}

IMPLEMENT_DYNAMIC(CKAPPicture, CWnd)

BEGIN_MESSAGE_MAP(CKAPPicture, CWnd)
ON_WM_PAINT()
ON_MESSAGE(WM_REFRESHVALUE, OnRefreshValue)
END_MESSAGE_MAP()

BOOL CKAPPicture::CreateFromItem(CWnd* parent, const CPXControl& item, int parentHeight, int parentWidth,
                                 int16_t isBitmap, int16_t autoDelete, int16_t scaled, int16_t designUnits)
{
    int32_t keyword = item.m_nKeyword;
    // With the keyword flag set on a record that has a command, the keyword index is translated
    // through that command before it is stored.
    if (item.m_bKeywordSet && item.m_nCommand != 0)
        keyword = GETCOMMANDTYPEOFFSETKEYWORDINDEX(item.m_nCommand, item.m_nKeyword, -1);
    return Create(parent, item.m_nX, item.m_nY, item.m_nWidth, item.m_nHeight, item.m_strText1,
                  static_cast<UINT>(item.m_nID), item.m_nID2, item.m_nID3, item.m_nCommand, keyword,
                  item.m_nElement, item.m_nDataType, item.m_nTarget, item.m_nUnits, item.m_bShowUnits,
                  parentHeight, parentWidth, isBitmap, autoDelete, scaled, designUnits);
}

BOOL CKAPPicture::Create(CWnd* parent, int x, int y, int width, int height, const char* name, UINT id,
                         int16_t itemHelpId, int16_t topicHelpId, int32_t command, int32_t keyword,
                         int32_t element, int16_t dataType, int16_t fixedPictureId, int16_t drawFlagA,
                         int16_t drawFlagB, int parentHeight, int parentWidth, int16_t isBitmap,
                         int16_t autoDelete, int16_t scaled, int16_t designUnits)
{
    CRect place = PlacePicture(x, y, width, height, parentHeight, parentWidth, scaled, designUnits);
    if (!CWnd::Create(nullptr, name, PictureStyle, place, parent, id))
        return FALSE;
    m_nItemHelpId = itemHelpId;
    m_nTopicHelpId = topicHelpId;
    // A bitmap flag of 0 means a metafile, so each picture is one kind or the other.
    m_bIsMetafile = isBitmap ? 0 : 1;
    m_lCommand = command;
    m_lKeyword = keyword;
    m_lElement = element;
    m_nDataType = dataType;
    m_nFixedPictureId = fixedPictureId;
    m_nDrawFlagA = drawFlagA;
    m_nDrawFlagB = drawFlagB;
    m_bAutoDelete = autoDelete;
    return TRUE;
}

void CKAPPicture::SetBackground(int16_t red, int16_t green, int16_t blue)
{
    m_nBackgroundRed = red;
    m_nBackgroundGreen = green;
    m_nBackgroundBlue = blue;
}

void CKAPPicture::PostNcDestroy()
{
    CWnd::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}

// Starts from the fixed id and overrides it from data. With no command, a numeric project setting
// named by the keyword overrides it: read as a 16-bit integer for type 1, a float for type 3, and
// a double otherwise. With a command, the keyword's value overrides it only when it is retrieved,
// not reserved, and finite. A zero keyword, a non-numeric type or an absent setting keeps the
// fixed id.
int16_t CKAPPicture::PictureId() const
{
    int16_t id = m_nFixedPictureId;
    if (m_lCommand == 0) {
        if (m_lKeyword == 0 || !IsNumericDataType(m_nDataType, FALSE))
            return id;
        const void* setting = CurrentProjectSetting(static_cast<int16_t>(m_lKeyword));
        if (!setting)
            return id;
        if (m_nDataType == 1) {
            int16_t value = 0;
            // The bytes are copied because the setting is untyped memory.
            std::memcpy(&value, setting, sizeof value);
            return value;
        }
        if (m_nDataType == 3) {
            float value = 0;
            std::memcpy(&value, setting, sizeof value);
            return static_cast<int16_t>(value);
        }
        double value = 0;
        std::memcpy(&value, setting, sizeof value);
        // The cast drops fractions, e.g. 4.7 gives 4.
        return static_cast<int16_t>(value);
    }
    if (!IsNumericDataType(m_nDataType, TRUE))
        return id;
    float value = 0;
    auto element = static_cast<SHORT>(m_lElement);
    // Below data type 11 the element index goes in the first index slot of the call, otherwise in
    // the one after it.
    BOOL inArray = m_nDataType < 11;
    SHORT status = VYNRETRIEVEDATA(m_lCommand, m_lKeyword, &value, -1, inArray ? element : SHORT{0},
                                   inArray ? SHORT{-1} : element, 0, -1, -1, -1, -1, 0, 2);
    // A failed retrieval keeps the fixed id; otherwise the value truncates toward zero, e.g. -2.5
    // gives -2.
    if (status > 0 && !ISVYNRESERVEDVALUE(value) && std::isfinite(value))
        id = static_cast<int16_t>(std::trunc(value));
    return id;
}

void CKAPPicture::OnPaint()
{
    int16_t id = PictureId();
    // A null name means PANORIX has no file for this id.
    const CString* fileName = m_bIsMetafile ? PXGETMETAFILE(id) : PXGETBITMAP(id);
    CString path;
    if (fileName) {
        // The configured directory and the name are joined directly, with no separator added
        // between them.
        GetIniString(path, "paths", m_bIsMetafile ? "MetafilePath" : "BitmapPath");
        path += *fileName;
    }
    if (fileName && FileExists(path)) {
        WaitCursor wait;
        if (m_bIsMetafile)
            PaintMetafile(path);
        else
            PaintBitmap(path);
        return;
    }
    // Both a missing name and a missing file end here, and the first passes an empty name.
    PaintMissing(fileName ? *fileName : CString(), path);
}

void CKAPPicture::PaintMetafile(const CString& path)
{
    CPaintDC dc(this);
    // Any negative colour component skips the background fill.
    if (m_nBackgroundRed >= 0 && m_nBackgroundGreen >= 0 && m_nBackgroundBlue >= 0) {
        CRect client;
        GetClientRect(&client);
        CBrush background(RGB(m_nBackgroundRed, m_nBackgroundGreen, m_nBackgroundBlue));
        dc.FillRect(&client, &background);
    }
    std::optional<std::vector<BYTE>> bytes = ReadPictureFile(path);
    // Bytes that do not parse as a placeable metafile leave only the background.
    std::optional<PlaceableMetafile> picture = bytes ? ReadPlaceableMetafile(*bytes) : std::nullopt;
    if (!picture)
        return;
    HMETAFILE metafile = MetafileFromBytes(picture->metafile);
    if (!metafile)
        return;
    CRect target = TargetRect(this);
    int width = target.Width();
    int height = target.Height();
    if (width > 0 && height > 0) {
        // The picture as high as the target when it is the taller, else as
        // wide; centred across the rest.
        double pictureRatio = static_cast<double>(picture->bounds.bottom - picture->bounds.top) /
                              (picture->bounds.right - picture->bounds.left);
        double targetRatio = static_cast<double>(height) / width;
        int left = target.left;
        int top = target.top;
        // For example, a picture twice as tall as wide in a 100x100 target has pictureRatio 2 > 1,
        // so left moves by (100 - 50)/2 = 25.
        if (pictureRatio > targetRatio)
            left += static_cast<int>((width - height / pictureRatio) / 2);
        else
            top += static_cast<int>((height - width * pictureRatio) / 2);
        // Equal window and viewport extents map one unit to one pixel, and the DC state is
        // restored after playing.
        int saved = dc.SaveDC();
        dc.SetMapMode(MM_ISOTROPIC);
        dc.SetWindowExt(width, height);
        dc.SetViewportExt(width, height);
        dc.SetViewportOrg(left, top);
        dc.PlayMetaFile(metafile);
        dc.RestoreDC(saved);
    }
    ::DeleteMetaFile(metafile);
}

void CKAPPicture::PaintBitmap(const CString& path)
{
    // Unless both draw flags are set, the area is only validated, so the paint request is not
    // repeated.
    if (!m_nDrawFlagA || !m_nDrawFlagB) {
        ValidateRect(nullptr);
        return;
    }
    CDIBPaintDC dc(this);
    CRect target = TargetRect(this);
    // Each paint reloads the file into the shared current bitmap, replacing whatever was loaded.
    if (LoadPictureBitmap(path))
        DrawPictureBitmap(0, 0, target.Width(), target.Height(), &dc);
}

void CKAPPicture::PaintMissing(const CString& fileName, const CString& path)
{
    CPaintDC dc(this);
    CRect target = TargetRect(this);
    // The rectangle is shifted to 0,0 so the panel covers the client area from its origin.
    target.OffsetRect(-target.left, -target.top);
    CBrush grey(MissingPictureGrey);
    dc.FillRect(&target, &grey);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    CFont* previous = dc.SelectObject(GetStyleFont(FontNormal, 0, 0));
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    int lineHeight = GetStyleFontHeight(FontNormal, 0, 0) + 4;
    const char* first = nullptr;
    if (fileName.IsEmpty())
        first = m_bIsMetafile ? "Drawing Not Available" : "Picture Not Available";
    else
        first = m_bIsMetafile ? "Metafile File Not Found:" : "Bitmap File Not Found:";
    CString shownPath = path;
    shownPath.MakeLower();
    // Two lines are centred horizontally, the first ending at the middle and the second just below
    // it.
    int top = target.Height() / 2 - lineHeight;
    dc.TextOut(target.Width() / 2, top, first);
    dc.TextOut(target.Width() / 2, top + lineHeight, shownPath);
    if (previous)
        dc.SelectObject(previous);
}

LRESULT CKAPPicture::OnRefreshValue(WPARAM, LPARAM)
{
    // Repaints at once, so the picture id is read again from the current data.
    Invalidate();
    UpdateWindow();
    return 1;
}

CWnd* CreatePictureControl(CWnd* parent, const CPXControl& record, const RecordPlacement& placement)
{
    // Pictures are placed against the same references as the window's grids.
    int parentWidth = placement.gridWidth ? placement.gridWidth : placement.controlWidth;
    int parentHeight = placement.gridHeight ? placement.gridHeight : placement.controlHeight;
    // With nothrow, a failed allocation gives null instead of an exception.
    auto* picture = new (std::nothrow) CKAPPicture;
    if (!picture)
        return nullptr;
    // Auto-delete is 1, so a made control deletes itself when its window is destroyed.
    if (!picture->CreateFromItem(parent, record, parentHeight, parentWidth,
                                 record.m_nType == RecordBitmap ? 1 : 0, 1, placement.scaleFlag,
                                 placement.stretchFlag)) {
        delete picture;
        return nullptr;
    }
    return picture;
}
