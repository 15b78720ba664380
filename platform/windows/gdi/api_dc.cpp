// Device contexts: making, saving, capabilities and attributes.
#include "dc.h"
#include "metafile.h"
#include "printer.h"

#include "win/gdi.h"

#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <strings.h>
#include <utility>

using namespace gdi;

namespace {

// Compares case-insensitively, so "display" and "Display" also match. A null driver never matches.
bool NamesDisplay(LPCSTR driver)
{
    return driver && ::strcasecmp(driver, "DISPLAY") == 0;
}

// The PDF printer is named by its device name, or by its driver alone.
bool NamesPdfPrinter(LPCSTR driver, LPCSTR device)
{
    // A non-empty device name decides alone, and the driver is not looked at. A null or empty
    // device falls back to matching the driver.
    if (device && *device)
        return ::strcasecmp(device, PdfPrinterName) == 0;
    return driver && ::strcasecmp(driver, PdfPrinterDriver) == 0;
}

// The job is made before the context, so if NewDC fails the unique_ptr frees it and nothing leaks.
// A null output becomes an empty string. initData is read as a DEVMODE. PageSetup::From refusing
// it yields no context at all.
HDC CreatePrinterDC(LPCSTR output, const void* initData)
{
    PageSetup setup;
    if (!PageSetup::From(static_cast<const DEVMODE*>(initData), setup))
        return nullptr; // a paper or orientation this printer does not have
    auto job = std::make_unique<PrintJob>(setup, output ? output : "");
    DeviceContext* dc = NewDC(DcKind::Printer);
    if (!dc)
        return nullptr;
    dc->printJob = std::move(job);
    return HDC(dc->handle);
}

DWORD PackPoint(Point p)
{
    // x goes in the low word and y in the high word, each cut to 16 bits. For example, (-1, 2)
    // packs to 0x0002FFFF.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

// The setter returns the attribute's previous value, which becomes the call's result. An unknown
// handle returns a value-initialised T without tracing. The trace records the requested value
// before the setter runs.
template <class T, class Setter> T SetAttribute(HDC hdc, const char* call, T value, Setter&& setter)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc)
        return T{};
    dc->Trace(call, value);
    return setter(*dc);
}

// One attribute of a context, or `fallback` for a bad handle.
template <class T> T Read(HDC hdc, T DcState::*member, T fallback)
{
    DeviceContext* dc = LookupDC(hdc);
    // The fallback is what each getter reports for an unknown handle. For colours that is
    // CLR_INVALID, although the matching setter returns 0 for the same case.
    return dc ? dc->state.*member : fallback;
}

// What a printer context answers; the rest as the display's.
std::optional<int> PrinterCaps(const PageSetup& page, int index)
{
    // Sizes come in tenths of a millimetre and are rounded to whole millimetres, so 2100 gives
    // 210. Any index answered with nullopt falls through to the display's answer in GetDeviceCaps.
    switch (index) {
    case TECHNOLOGY:
        return DT_RASPRINTER;
    case HORZSIZE:
        return MulDivRound(page.widthTenthsMm, 1, 10);
    case VERTSIZE:
        return MulDivRound(page.lengthTenthsMm, 1, 10);
    case HORZRES:
        return page.WidthDots();
    case VERTRES:
        return page.LengthDots();
    case LOGPIXELSX:
    case LOGPIXELSY:
    case ASPECTX:
    case ASPECTY:
        return PageSetup::DotsPerInch;
    case ASPECTXY:
        // Horizontal and vertical aspects are equal here, so the diagonal is the dot rate times
        // the square root of two, rounded. At 300 dots per inch that would be 424.
        return MulDivRound(PageSetup::DotsPerInch, 14142, 10000);
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT |
               RC_STRETCHBLT | RC_STRETCHDIB;
    default:
        return std::nullopt;
    }
}

} // namespace

// The PDF printer is tested first, so the driver name "DISPLAY" only matters when the device does
// not name that printer. For a screen context, device, output and initData are ignored.
HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData)
{
    if (NamesPdfPrinter(driver, device))
        return CreatePrinterDC(output, initData);
    if (!NamesDisplay(driver))
        return nullptr;
    DeviceContext* dc = NewDC(DcKind::Screen);
    return dc ? HDC(dc->handle) : HDC();
}

// Only the display is accepted, and the other arguments are ignored. An information context has no
// surface, so the drawing calls reject it.
HDC CreateIC(LPCSTR driver, LPCSTR, LPCSTR, const void*)
{
    if (!NamesDisplay(driver))
        return nullptr;
    DeviceContext* dc = NewDC(DcKind::Information);
    return dc ? HDC(dc->handle) : HDC();
}

// A null handle is allowed and gives a memory context with no recorder. A non-null handle that
// does not look up fails instead of falling back to no model.
HDC CreateCompatibleDC(HDC hdc)
{
    DeviceContext* model = nullptr;
    if (hdc && !(model = LookupDC(hdc)))
        return nullptr;
    DeviceContext* dc = NewDC(DcKind::Memory);
    if (!dc)
        return nullptr;
    if (model) {
        // The new context shares the model's recorder, and the model's trace notes the new handle.
        dc->recorder = model->recorder;
        model->Trace("CreateCompatibleDC", HDC(dc->handle));
    }
    return HDC(dc->handle);
}

BOOL DeleteDC(HDC hdc)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc)
        return FALSE;
    dc->Trace("DeleteDC");
    // The handle is released before the object is deleted, so later lookups of the same handle
    // fail rather than reaching freed memory.
    handles::Free(dc->handle);
    delete dc;
    return TRUE;
}

int SaveDC(HDC hdc)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc)
        return 0;
    dc->Trace("SaveDC");
    // The whole current state is pushed, and the new depth is returned. The first save returns 1,
    // which RestoreDC accepts as a positive index.
    dc->saved.push_back(dc->state);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int savedDC)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc)
        return FALSE;
    dc->Trace("RestoreDC", savedDC);
    int count = static_cast<int>(dc->saved.size());
    // A positive savedDC counts from 1 at the bottom of the stack, and a negative one counts back
    // from the top. With three saves, -1 gives index 2 and 2 gives index 1. Zero maps to -1 and
    // fails.
    int index = savedDC < 0 ? count + savedDC : savedDC - 1;
    if (index < 0 || index >= count)
        return FALSE;
    dc->state = dc->saved[index];
    // The restored entry and every entry above it are dropped. The clip is then recomputed from
    // the restored state.
    dc->saved.resize(index);
    dc->ClipChanged();
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc)
        return 0;
    // A printer context was given its print job by CreatePrinterDC. Only indices that PrinterCaps
    // does not answer continue to the display values below.
    if (dc->kind == DcKind::Printer) {
        if (std::optional<int> answer = PrinterCaps(dc->printJob->Setup(), index))
            return *answer;
    }
    const ScreenMetrics& m = Metrics();
    switch (index) {
    case DRIVERVERSION:
        return 0x030A;
    case TECHNOLOGY:
        return dc->kind == DcKind::Metafile ? DT_METAFILE : DT_RASDISPLAY;
    case HORZSIZE:
        // The millimetre size is the pixel count divided by pixels per inch, times 25.4. For
        // example, 1024 pixels at 96 per inch gives 1024*254/960, which rounds to 271.
        return MulDivRound(m.width, 254, m.logicalPixelsPerInch * 10);
    case VERTSIZE:
        return MulDivRound(m.height, 254, m.logicalPixelsPerInch * 10);
    case HORZRES:
        return m.width;
    case VERTRES:
        return m.height;
    case BITSPIXEL:
        return 24;
    case PLANES:
        return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
        return -1;
    case NUMFONTS:
    case NUMMARKERS:
        return 0;
    case PDEVICESIZE:
        // This reports the size of this implementation's own context object.
        return static_cast<int>(sizeof(DeviceContext));
    case CURVECAPS:
    case LINECAPS:
    case POLYGONALCAPS:
        return 0xFF;
    case TEXTCAPS:
        return 0;
    case CLIPCAPS:
        return CP_RECTANGLE;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT |
               RC_STRETCHBLT | RC_STRETCHDIB;
    case ASPECTX:
    case ASPECTY:
        return 10;
    case ASPECTXY:
        // 14 matches the square root of 10² + 10², rounded.
        return 14;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return m.logicalPixelsPerInch;
    case SIZEPALETTE:
    case NUMRESERVED:
        return 0;
    case COLORRES:
        return 24;
    default:
        return 0;
    }
}

COLORREF SetBkColor(HDC hdc, COLORREF colour)
{
    return SetAttribute(hdc, "SetBkColor", colour,
                        [&](DeviceContext& dc) { return std::exchange(dc.state.backgroundColour, colour); });
}

COLORREF GetBkColor(HDC hdc)
{
    return Read(hdc, &DcState::backgroundColour, COLORREF{CLR_INVALID});
}

int SetBkMode(HDC hdc, int mode)
{
    // A mode outside the two accepted values is refused before the handle is looked up. It is
    // therefore neither traced nor stored, and returns 0, the same as a bad handle.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return SetAttribute(hdc, "SetBkMode", mode,
                        [&](DeviceContext& dc) { return std::exchange(dc.state.backgroundMode, mode); });
}

int GetBkMode(HDC hdc)
{
    return Read(hdc, &DcState::backgroundMode, int{0});
}

COLORREF SetTextColor(HDC hdc, COLORREF colour)
{
    return SetAttribute(hdc, "SetTextColor", colour,
                        [&](DeviceContext& dc) { return std::exchange(dc.state.textColour, colour); });
}

COLORREF GetTextColor(HDC hdc)
{
    return Read(hdc, &DcState::textColour, COLORREF{CLR_INVALID});
}

UINT SetTextAlign(HDC hdc, UINT flags)
{
    return SetAttribute(hdc, "SetTextAlign", flags,
                        [&](DeviceContext& dc) { return std::exchange(dc.state.textAlign, flags); });
}

UINT GetTextAlign(HDC hdc)
{
    return Read(hdc, &DcState::textAlign, UINT{0});
}

int SetROP2(HDC hdc, int mode)
{
    // Every value from R2_BLACK through R2_WHITE is accepted. Anything else returns 0 and leaves
    // the mode unchanged.
    if (mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    return SetAttribute(hdc, "SetROP2", mode,
                        [&](DeviceContext& dc) { return std::exchange(dc.state.rop2, mode); });
}

int GetROP2(HDC hdc)
{
    return Read(hdc, &DcState::rop2, int{0});
}

int SetPolyFillMode(HDC hdc, int mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return SetAttribute(hdc, "SetPolyFillMode", mode,
                        [&](DeviceContext& dc) { return std::exchange(dc.state.polyFillMode, mode); });
}

int GetPolyFillMode(HDC hdc)
{
    return Read(hdc, &DcState::polyFillMode, int{0});
}

int SetStretchBltMode(HDC hdc, int mode)
{
    if (mode < BLACKONWHITE || mode > COLORONCOLOR)
        return 0;
    return SetAttribute(hdc, "SetStretchBltMode", mode,
                        [&](DeviceContext& dc) { return std::exchange(dc.state.stretchMode, mode); });
}

int GetStretchBltMode(HDC hdc)
{
    return Read(hdc, &DcState::stretchMode, int{0});
}

BOOL SetBrushOrgEx(HDC hdc, int x, int y, POINT* previous)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc)
        return FALSE;
    // The coordinates are narrowed before they are traced, recorded and stored, so all three see
    // the same values.
    Narrow(x, y);
    dc->Trace("SetBrushOrg", x, y);
    if (dc->metafile)
        dc->metafile->BrushOrigin(x, y);
    // The previous origin is reported cut to 16 bits, as its packed form would be.
    if (previous)
        *previous = POINT{static_cast<std::int16_t>(dc->state.brushOrigin.x),
                          static_cast<std::int16_t>(dc->state.brushOrigin.y)};
    dc->state.brushOrigin = Point{x, y};
    return TRUE;
}

DWORD SetBrushOrg(HDC hdc, int x, int y)
{
    POINT previous{};
    // A failed call returns 0, and so does a previous origin of (0, 0). The return value alone
    // cannot tell them apart.
    return SetBrushOrgEx(hdc, x, y, &previous) ? PackPoint(Point{previous.x, previous.y}) : 0;
}

DWORD GetBrushOrg(HDC hdc)
{
    DeviceContext* dc = LookupDC(hdc);
    return dc ? PackPoint(dc->state.brushOrigin) : 0;
}

DWORD GetCurrentPosition(HDC hdc)
{
    DeviceContext* dc = LookupDC(hdc);
    return dc ? PackPoint(dc->state.currentPosition) : 0;
}

BOOL GetCurrentPositionEx(HDC hdc, POINT* position)
{
    DeviceContext* dc = LookupDC(hdc);
    // A null output pointer fails, even for a valid context.
    if (!dc || !position)
        return FALSE;
    *position = POINT{static_cast<std::int16_t>(dc->state.currentPosition.x),
                      static_cast<std::int16_t>(dc->state.currentPosition.y)};
    return TRUE;
}

COLORREF GetNearestColor(HDC hdc, COLORREF colour)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc)
        return CLR_INVALID;
    // The colour is round-tripped through the context's pixel form, so the result is what would
    // actually be stored.
    return internal::RgbFromPixel(dc->PixelFor(colour));
}

namespace gdi::internal {

HDC CreateScreenDC()
{
    // Unlike CreateDC, no driver name is checked.
    DeviceContext* dc = NewDC(DcKind::Screen);
    return dc ? HDC(dc->handle) : HDC();
}

BOOL SetDeviceOrigin(HDC hdc, int x, int y)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc)
        return FALSE;
    // The origin is not narrowed. BoxToSurface adds it after the logical-to-device mapping, and
    // the clip is recomputed because the clip depends on it.
    dc->origin = Point{x, y};
    dc->ClipChanged();
    return TRUE;
}

BOOL SetVisibleRegion(HDC hdc, HRGN screenRegion)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc)
        return FALSE;
    // A null region clears the visible region. An unknown region handle fails and leaves the
    // current one in place.
    if (!screenRegion) {
        dc->visible.reset();
    } else {
        const RegionObject* region = Lookup<RegionObject>(screenRegion);
        if (!region)
            return FALSE;
        dc->visible = region->region;
    }
    dc->ClipChanged();
    return TRUE;
}

BOOL SetVisibleRegion(HDC hdc, const Region& screenRegion)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc)
        return FALSE;
    dc->visible = screenRegion;
    dc->ClipChanged();
    return TRUE;
}

BOOL SetDrawingOwner(HDC hdc, WORD owner, std::optional<Rect> reach)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc)
        return FALSE;
    dc->drawingOwner = owner;
    // A nullopt reach clears any earlier one, since the value is simply overwritten.
    dc->reach = reach;
    return TRUE;
}

void NoteDrawnThrough(HDC hdc, const Rect& box)
{
    DeviceContext* dc = LookupDC(hdc);
    // Nothing is noted for an unknown handle or a context without a surface.
    if (Surface* surface = dc ? dc->Target() : nullptr)
        NoteDrawing(*dc, *surface, box);
}

std::optional<Placement> PlacementOf(HDC hdc)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !dc->Target())
        return std::nullopt;
    // The device origin is reported cut to 16 bits, together with the clip that drawing actually
    // uses.
    return Placement{POINT{static_cast<std::int16_t>(dc->origin.x), static_cast<std::int16_t>(dc->origin.y)},
                     dc->EffectiveClip()};
}

BOOL ResetToDefaults(HDC hdc)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc)
        return FALSE;
    // The selected bitmap is held before the state is overwritten. This is what lets a memory
    // context keep its bitmap through the reset.
    Held<BitmapObject> bitmap = dc->state.bitmap;
    dc->saved.clear();
    // A freshly constructed context of the same kind supplies the defaults. The saved stack is
    // emptied, so later RestoreDC calls fail until SaveDC runs again.
    DeviceContext fresh(dc->kind);
    dc->state = fresh.state;
    if (dc->kind == DcKind::Memory)
        dc->state.bitmap = bitmap;
    dc->ClipChanged();
    return TRUE;
}

BOOL AttachRecorder(HDC hdc, std::shared_ptr<DcRecorder> recorder)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc)
        return FALSE;
    // The recorder is replaced outright, and null detaches it. Compatible contexts made later from
    // this one share whatever is attached then.
    dc->recorder = std::move(recorder);
    return TRUE;
}

std::shared_ptr<DcRecorder> RecorderOf(HDC hdc)
{
    DeviceContext* dc = LookupDC(hdc);
    return dc ? dc->recorder : nullptr;
}

const Surface* SurfaceOf(HDC hdc)
{
    DeviceContext* dc = LookupDC(hdc);
    return dc ? dc->Target() : nullptr;
}

} // namespace gdi::internal
