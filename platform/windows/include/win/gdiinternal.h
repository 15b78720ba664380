// What the window manager, the display, the test harness and the class
// library need of the graphics layer beyond the documented calls: the one
// screen framebuffer, device contexts placed on it, the recording hook on
// device contexts, bitmap files and PNG snapshots.
#pragma once

#include "win/exports.h"
#include "win/gdidefs.h"
#include "win/gdiregion.h"
#include "win/gdisurface.h"
#include "win/handles.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gdi::internal {

// The program's screen: one framebuffer for the run. Its size and logical
// resolution are set before the first device context is made (default
// 1024 x 768 at 96 pixels per logical inch, or VELORA_SCREEN=WxH).
INTERNAL_API void SetScreenMetrics(int width, int height, int logicalPixelsPerInch);
INTERNAL_API Surface& Screen();
// The system font's cell for the run (7 x 16 unless set); fonts realised
// afterwards follow it, and so does every layout measured in it.
INTERNAL_API void SetSystemFontCell(int width, int height);
// The selected font's metrics as GetTextMetrics gives them but for
// tmMaxCharWidth, left 0: the widest character is found by measuring every
// one, which the layouts of windows, controls and text (heights and average
// widths) never need.
INTERNAL_API BOOL GetTextMetricsExceptWidest(HDC dc, TEXTMETRIC* metrics);

// A device context drawing on the screen. The window manager makes its window
// device contexts with this and keeps them placed: the device origin is the
// window's (or client area's) top left corner on the screen, and the visible
// region, in screen coordinates, is where the window may draw. Drawing is
// clipped to the visible region intersected with the context's own clip
// region (which stays relative to the origin).
INTERNAL_API HDC CreateScreenDC();
INTERNAL_API BOOL SetDeviceOrigin(HDC dc, int x, int y);
INTERNAL_API BOOL SetVisibleRegion(HDC dc, HRGN screenRegion); // the region is copied
INTERNAL_API BOOL SetVisibleRegion(HDC dc, const Region& screenRegion);
// Whose drawing a screen context does (a window's, or 0 for nobody's) and
// where that drawing could reach were no other window over it, in screen
// coordinates (none: where the visible region lets it). The window manager
// says so as it places the context; watching the screen needs both.
INTERNAL_API BOOL SetDrawingOwner(HDC dc, WORD owner, std::optional<Rect> reach);

// Watching the screen. A window that keeps the screen under it must know
// where anything was drawn there since. From WatchScreen on, every drawing
// operation on the screen notes the bounds of what it could reach (its
// figure, cut to its context's reach and clip region, as if the watcher's
// window were not there) where they fall in the box, unless the context's
// owner is the watcher. While nothing is watched, drawing pays one test.
INTERNAL_API void WatchScreen(WORD owner, const Rect& box);
// Where drawing reached within the box since the owner began to watch it:
// all of the box when the owner watches nothing (the screen was made anew).
INTERNAL_API Region DrawnOnScreen(WORD owner, const Rect& box);
INTERNAL_API void EndScreenWatch(WORD owner);
// Drawing through a context that reached `box` (surface coordinates) by
// other means than its drawing calls (bits the window manager moved for
// it): noted as the context's own drawing would be, cut to its reach.
INTERNAL_API void NoteDrawnThrough(HDC dc, const Rect& box);

// Where a screen or memory context draws: its device origin on its surface
// and the effective clip (visible region, clip region and the surface's
// bounds together) in surface coordinates. Nothing for a bad handle or an
// information context.
struct Placement {
    POINT origin;
    Region clip;
};
INTERNAL_API std::optional<Placement> PlacementOf(HDC dc);

// The region behind a region handle (nothing for a bad handle), and a
// region handle made to hold a copy of a region (FALSE for a bad handle).
INTERNAL_API std::optional<Region> RegionOfHandle(HRGN handle);
INTERNAL_API BOOL SetRegionOfHandle(HRGN handle, const Region& region);
// Back to the defaults a fresh context has (attributes, objects, clip, mapping).
INTERNAL_API BOOL ResetToDefaults(HDC dc);

// The system colours belong to the window manager. Filling calls (FillRect,
// FrameRect, FillRgn, FrameRgn) accept a colour's index + 1 as a brush and
// ask this for the brush of that colour (null when none is set).
using SystemColourBrushes = HBRUSH (*)(int index);
INTERNAL_API void SetSystemColourBrushes(SystemColourBrushes brushes);

// The recording hook: a recorder attached to a device context hears every
// call made on it, by name with its arguments formatted as text, after the
// arguments were checked. A memory device context made compatible with a
// recorded one is recorded by the same recorder.
class INTERNAL_API DcRecorder {
public:
    virtual ~DcRecorder();
    virtual void Record(HDC dc, std::string_view call, std::string_view arguments) = 0;
};
INTERNAL_API BOOL AttachRecorder(HDC dc, std::shared_ptr<DcRecorder> recorder);
INTERNAL_API std::shared_ptr<DcRecorder> RecorderOf(HDC dc);

// A device-independent bitmap in one piece: the header, the colour table and
// the bits, as a bitmap file holds them after its file header.
class INTERNAL_API PackedDib {
public:
    // Reads a bitmap file (a DOS path). Returns nothing and says why in
    // `error` when the file is missing, truncated or malformed.
    static std::optional<PackedDib> ReadFile(std::string_view dosPath, std::string* error = nullptr);
    static std::optional<PackedDib> FromFileBytes(std::span<const BYTE> bytes, std::string* error = nullptr);

    const BITMAPINFO* Info() const;
    const void* Bits() const;
    int Width() const;
    int Height() const;
    int BitCount() const;

private:
    std::vector<BYTE> m_info; // BITMAPINFOHEADER and colour table
    std::vector<BYTE> m_bits;
};

// Placeable metafile files: the 22-byte header (where the picture lies in
// its own units, and how many units make an inch) and the metafile after
// it. Reading accepts a plain metafile file too (the header then all zero);
// a malformed file gives no metafile and says why.
INTERNAL_API HMETAFILE ReadPlaceableMetaFile(std::string_view dosPath, PLACEABLEMETAHEADER* header,
                                             std::string* error = nullptr);
INTERNAL_API WORD PlaceableChecksum(const PLACEABLEMETAHEADER& header);
INTERNAL_API BOOL WritePlaceableMetaFile(HMETAFILE metafile, const RECT& bounds, WORD unitsPerInch,
                                         std::string_view dosPath);

// PNG snapshots: a bitmap, or what a device context shows (the selected
// bitmap of a memory context, the bounds of the visible region of a screen
// context). The path is a host path. Returns FALSE when nothing was written.
[[nodiscard]] INTERNAL_API BOOL WriteBitmapPng(HBITMAP bitmap, const std::string& hostPath);
[[nodiscard]] INTERNAL_API BOOL WriteDCPng(HDC dc, const std::string& hostPath);
[[nodiscard]] INTERNAL_API BOOL WriteSurfacePng(const Surface& surface, const RECT& area,
                                                const std::string& hostPath);

// The surface a memory device context draws on, or the screen; for tests and
// snapshots. Null for an information context or a bad handle.
INTERNAL_API const Surface* SurfaceOf(HDC dc);
INTERNAL_API const Surface* SurfaceOfBitmap(HBITMAP bitmap);

} // namespace gdi::internal
