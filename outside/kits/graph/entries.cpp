// The numbered entries of GSWDLL16.DLL and their table.
#include "drawing.h"
#include "graphkit/graphkit.h"

#include "win/clipboard.h"
#include "win/exports.h"
#include "win/gdi.h"
#include "win/memory.h"
#include "win/modules.h"
#include "win/user.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace graphkit {

namespace {

using namespace entry;

// This module name goes to every win::CallExport here, together with the entry's own name.
const char* const Module = "GSWDLL16";

// A double result stays where it is until the next call.
double g_result = 0;

// Stores the value in g_result and, when `into` is given, in *into too. It returns g_result's
// address, so the caller's pointer reads this value only until the next call that goes through
// Result.
const double* Result(double value, double* into = nullptr)
{
    g_result = value;
    if (into)
        *into = value;
    return &g_result;
}

// Runs an entry's work on the kit: 0 when it is done, -1 (the cause on the
// failure channel) when it fails.
template <typename Body> int16 Run(const char* what, Body&& body)
{
    // ShowInWindow runs only after the body returns normally, so a failing entry does not refresh
    // the window.
    return win::CallExport(Module, what, int16(-1), [&]() -> int16 {
        body(Kit::Instance());
        Kit::Instance().ShowInWindow();
        return 0;
    });
}

// A chart other than a pie: the labels along X drawn after it in its
// viewport are no longer a pie's.
template <typename Body> int16 RunChart(const char* what, Body&& body)
{
    // The pie is reset before the body runs, so a chart that fails part way still leaves no pie
    // layout behind.
    return Run(what, [&](Kit& kit) {
        kit.Current().pie.reset();
        body(kit);
    });
}

template <typename Body> const double* Measure(const char* what, Body&& body)
{
    // Result(0) is evaluated before CallExport runs the body, which puts 0 in g_result first. The
    // failure value is the same address, so a body that fails before its own Result call leaves
    // the caller reading 0.
    return win::CallExport(Module, what, Result(0), [&] { return Result(body(Kit::Instance())); });
}

// A null array gives an empty list whatever the count, and so does a count of 0 or less. A null
// entry becomes an empty string, which DrawText skips while it keeps that label's place.
std::vector<std::string> StringList(int16 count, Strings strings)
{
    std::vector<std::string> list;
    for (int k = 0; strings && k < count; ++k)
        list.emplace_back(strings[k] ? strings[k] : "");
    return list;
}

// Copies count items. A negative count, or a positive count with null items, throws and fails the
// entry. A count of 0 with null items gives an empty list.
template <typename T> std::vector<T> List(std::ptrdiff_t count, const T* items)
{
    if (count < 0 || (count > 0 && !items))
        throw std::invalid_argument("a list needs its items");
    return std::vector<T>(items, items + count);
}

// --- The kit and its pages ---------------------------------------------------

int16 InitialiseEntry()
{
    // Reset and the started flag are the only differences between this entry and ShutDown. Neither
    // entry can fail.
    Kit& kit = Kit::Instance();
    kit.Reset();
    kit.started = true;
    return 0;
}

int16 ShutDownEntry()
{
    Kit& kit = Kit::Instance();
    kit.Reset();
    kit.started = false;
    return 0;
}

// The page is the span between the two corners times ten times the resolution. For example,
// corners (0, 0) and (8, 6) at resolution 100 give a page 8000 by 6000, tied to no window.
// OpenPage's handle is the result.
int16 OpenPageEntry(double x0, double y0, double x1, double y1, double resolution, int16, int16, const char*)
{
    return win::CallExport(Module, "OpenPage", int16(-1), [&] {
        double unit = 10.0 * resolution;
        return Kit::Instance().OpenPage((x1 - x0) * unit, (y1 - y0) * unit, HWND());
    });
}

// An unknown handle returns -1. Closing the current page leaves currentPage at -1, so no page is
// selected until SelectViewport picks one.
int16 ClosePageEntry(int16 page)
{
    return win::CallExport(Module, "ClosePage", int16(-1), [&]() -> int16 {
        Kit& kit = Kit::Instance();
        if (!kit.pages.erase(page))
            return -1;
        if (kit.currentPage == page)
            kit.currentPage = -1;
        return 0;
    });
}

// The negated tests !(width > 0) and !(height > 0) reject zero, negative and NaN sizes. The result
// is the new viewport's index on the page, counting from 0. Adding a viewport does not select it.
int16 AddViewportEntry(int16 handle, double x, double y, double width, double height, double)
{
    return win::CallExport(Module, "AddViewport", int16(-1), [&]() -> int16 {
        Page* page = Kit::Instance().FindPage(handle);
        if (!page || !(width > 0) || !(height > 0))
            return -1;
        page->viewports.push_back(Viewport{Box{x, y, width, height}, {}, 0, {}});
        return static_cast<int16>(page->viewports.size() - 1);
    });
}

// Selecting a viewport also makes its page the current one. A number outside the page's viewports
// returns -1 and changes nothing.
int16 SelectViewportEntry(int16 handle, int16 number)
{
    return win::CallExport(Module, "SelectViewport", int16(-1), [&]() -> int16 {
        Kit& kit = Kit::Instance();
        Page* page = kit.FindPage(handle);
        if (!page || number < 0 || static_cast<std::size_t>(number) >= page->viewports.size())
            return -1;
        kit.currentPage = handle;
        kit.currentViewport = number;
        return 0;
    });
}

int16 ClearViewportEntry(int16)
{
    return Run("ClearViewport", [](Kit& kit) {
        // The clear acts on the current viewport. Its items, shown count and pie layout are all
        // reset before it is erased in the window.
        Viewport& viewport = kit.Current();
        viewport.items.clear();
        viewport.shown = 0;
        viewport.pie.reset();
        kit.EraseInWindow(viewport);
    });
}

// The index must be 0..15. Each channel is clamped to 0..255, so -5 becomes 0 and 300 becomes 255.
// The entry does not go through Run, so the window is not refreshed here, and items already added
// keep their colours.
int16 SetPaletteEntryEntry(int16 index, int16 red, int16 green, int16 blue)
{
    if (index < 0 || index > 15)
        return -1;
    auto channel = [](int16 v) { return static_cast<BYTE>(std::clamp<int>(v, 0, 255)); };
    Kit::Instance().palette[static_cast<std::size_t>(index)] =
        RGB(channel(red), channel(green), channel(blue));
    return 0;
}

const double* PageWidthEntry(int16, int16)
{
    // Reports the width of the current page, whatever handle is passed.
    return Measure("PageWidth", [](Kit& kit) { return kit.CurrentPage().width; });
}

const double* PageHeightEntry(int16, int16)
{
    return Measure("PageHeight", [](Kit& kit) { return kit.CurrentPage().height; });
}

const double* ViewportWidthEntry(double* into)
{
    // Result(0, into) writes 0 to *into before the lookup. A failed lookup therefore leaves 0 both
    // there and in the shared slot.
    return win::CallExport(Module, "ViewportWidth", Result(0, into),
                           [&] { return Result(Kit::Instance().Current().box.width, into); });
}

const double* ViewportHeightEntry(double* into)
{
    return win::CallExport(Module, "ViewportHeight", Result(0, into),
                           [&] { return Result(Kit::Instance().Current().box.height, into); });
}

// The character cell of the screen font's size on the current page, whatever
// the current font: callers scale it by their fonts' sizes themselves.
FontChoice ScreenSizeFont(const Kit& kit)
{
    FontChoice font = kit.font;
    // The face, family, style and pitch of the current font are kept; only the size goes back to
    // 100 percent.
    font.percent = 100;
    return font;
}

const double* CharacterHeightEntry()
{
    return Measure("CharacterHeight", [](Kit& kit) { return kit.CharacterHeight(ScreenSizeFont(kit)); });
}

const double* CharacterWidthEntry()
{
    // The width of the digit 0 at the screen-size cell height serves as a character's width.
    return Measure("CharacterWidth", [](Kit& kit) {
        FontChoice font = ScreenSizeFont(kit);
        return MeasureText(font, kit.CharacterHeight(font), "0").x;
    });
}

// --- Text, lines, axes, labels, legends ----------------------------------------

// A face named (entry 169) serves the font chosen right after it; a font
// chosen without one takes its family's face.
int16 FontEntry(int16 family, int16 style, int16 percent, int16 pitch)
{
    Kit& kit = Kit::Instance();
    // A percent of 0 or less returns -1 before anything changes, so a face just named stays
    // waiting for the next call.
    if (percent <= 0)
        return -1;
    // A named face is used once: it is taken here and then cleared. With no face named, the face
    // becomes the empty string.
    kit.font.face = kit.namedFace.value_or("");
    kit.namedFace.reset();
    kit.font.family = family;
    kit.font.style = style;
    kit.font.percent = percent;
    kit.font.pitch = pitch;
    return 0;
}

int16 FontFaceEntry(int16, const char* face)
{
    // A null name is stored as an empty one, which FontEntry uses just as it uses no name at all.
    Kit::Instance().namedFace = face ? face : "";
    return 0;
}

int16 TextEntry(double x, double y, int16 kind, int16 alignment, int16 colour, const char* text)
{
    // A null text is drawn as an empty one, so it adds nothing.
    return Run("Text", [&](Kit& kit) { DrawText(kit, {x, y}, {kind, alignment, colour}, text ? text : ""); });
}

Point TextSize(Kit& kit, int16 alignment, const char* text)
{
    Point size = MeasureText(kit.font, kit.CharacterHeight(), text ? text : "");
    // When either alignment bit 32 or 64 is set, the measured width and height swap places.
    return (alignment & 96) ? Point{size.y, size.x} : size;
}

const double* TextHeightEntry(int16, int16 alignment, const char* text)
{
    return Measure("TextHeight", [&](Kit& kit) { return TextSize(kit, alignment, text).y; });
}

const double* TextWidthEntry(int16, int16 alignment, const char* text)
{
    return Measure("TextWidth", [&](Kit& kit) { return TextSize(kit, alignment, text).x; });
}

int16 LineEntry(double x1, double y1, double x2, double y2, int16 kind, int16 width, int16 colour)
{
    return Run("Line", [&](Kit& kit) { DrawLine(kit, {x1, y1}, {x2, y2}, kind, width, colour); });
}

int16 RectangleEntry(double x1, double y1, double x2, double y2, int16 kind, int16 colour)
{
    return Run("Rectangle", [&](Kit& kit) { DrawRectangle(kit, {x1, y1}, {x2, y2}, kind, colour); });
}

int16 AxisEntry(double x, double y, double length, double tick, int16 divisions, int16 minorTicks, int16 kind,
                int32)
{
    // The arguments fill the AxisLayout fields in their declared order.
    return Run("Axis", [&](Kit& kit) { DrawAxis(kit, {{x, y}, length, tick, divisions, minorTicks, kind}); });
}

int16 AxisOneSidedEntry(double x, double y, double length, double tick, int16 divisions, int16 kind, int32)
{
    // Minor ticks are forced to 0, so only the major ticks are drawn.
    return Run("AxisOneSided", [&](Kit& kit) { DrawAxis(kit, {{x, y}, length, tick, divisions, 0, kind}); });
}

int16 AxisFramedEntry(double x, double y, double length, double across, int16 divisions, int16 kind, int32)
{
    return Run("AxisFramed", [&](Kit& kit) {
        // With tick length 0 the major ticks have no length. `across` sets the frame's depth, and
        // only the closing line at the far end is drawn across.
        DrawFramedAxis(kit, {{x, y}, length, 0, divisions, 0, kind}, across, false);
    });
}

int16 AxisGridEntry(double x, double y, double length, double across, int16 divisions, int16 kind, int32)
{
    return Run("AxisGrid", [&](Kit& kit) {
        // Same as AxisFramed, but with a dotted grid line at every major position except the
        // origin.
        DrawFramedAxis(kit, {{x, y}, length, 0, divisions, 0, kind}, across, true);
    });
}

int16 AxisPolarEntry(double x, double y, double radius, int16 divisions, int16 minorTicks, int16, int32)
{
    return Run("AxisPolar", [&](Kit& kit) { DrawPolarAxis(kit, {x, y}, radius, divisions, minorTicks); });
}

int16 Axis3DEntry(double x, double y, double length, double depth, double, double angle2, double,
                  int32 counts, int16, int16, int16, int16)
{
    return Run("Axis3D", [&](Kit& kit) {
        // The counts word packs columns in its high 16 bits and rows in its low 16 bits, so
        // 0x0005000A gives 5 columns and 10 rows. A low half above 32767 becomes negative, and
        // Draw3DAxis then draws no row lines.
        Draw3DAxis(kit, {x, y}, length, depth, angle2, static_cast<int16>(counts >> 16),
                   static_cast<int16>(counts & 0xFFFF));
    });
}

int16 StringsAlongXEntry(double x, double y, double spacing, double, double, int16 count, int16 kind,
                         int16 alignment, int16 colour, Strings strings)
{
    return Run("StringsAlongX", [&](Kit& kit) {
        // The labels go through DrawLabelsAlongX, so a pie in the viewport moves them beside its
        // slices.
        DrawLabelsAlongX(kit, {x, y}, spacing, StringList(count, strings), {kind, alignment, colour});
    });
}

int16 StringsAlongYEntry(double x, double y, double spacing, double, double, int16 count, int16 kind,
                         int16 alignment, int16 colour, Strings strings)
{
    return Run("StringsAlongY", [&](Kit& kit) {
        DrawLabels(kit, {x, y}, {0, spacing}, StringList(count, strings), {kind, alignment, colour});
    });
}

int16 StringsAcrossEntry(double offset, double extent, double, double, int16 count, int16, int16 kind,
                         int16 alignment, int16 colour, Strings strings)
{
    return Run("StringsAcross", [&](Kit& kit) {
        // The extent is split into count equal cells, with a label centred in each at y 0. For
        // example, offset 0 and extent 900 with 3 labels put them at x 150, 450 and 750. A count
        // of 0 gives step 0 and no labels.
        double step = count > 0 ? extent / count : 0;
        DrawLabels(kit, {offset + step / 2, 0}, {step, 0}, StringList(count, strings),
                   {kind, alignment, colour});
    });
}

int16 NumbersAlongXEntry(double x, double y, double spacing, double, double, double first, double step,
                         int16 decimals, int16 count, int16 kind, int16 alignment, int16 colour)
{
    return Run("NumbersAlongX", [&](Kit& kit) {
        DrawLabelsAlongX(kit, {x, y}, spacing, NumberTexts(first, step, decimals, count),
                         {kind, alignment, colour});
    });
}

int16 NumbersAlongYEntry(double x, double y, double spacing, double, double, double first, double step,
                         int16 decimals, int16 count, int16 kind, int16 alignment, int16 colour)
{
    return Run("NumbersAlongY", [&](Kit& kit) {
        DrawLabels(kit, {x, y}, {0, spacing}, NumberTexts(first, step, decimals, count),
                   {kind, alignment, colour});
    });
}

// The numbers of the value scale the kit holds (entry 48), across the
// viewport's foot from `offset` over `extent`: eleven numbers at ten equal
// steps, the first 0, each the distance from `offset` in data units.
int16 NumbersAcrossEntry(double offset, double extent, double, double, int16 decimals, int16, int16 kind,
                         int16 alignment, int16 colour)
{
    return Run("NumbersAcross", [&](Kit& kit) {
        constexpr int Steps = 10;
        const double step = extent / Steps;
        // A zero or non-finite scale counts as 1, so the division below never uses 0. For example,
        // extent 1000 with scale 2 gives a step of 100 and numbers 0, 50, …, 500.
        const double scale = kit.data.scale != 0 && std::isfinite(kit.data.scale) ? kit.data.scale : 1.0;
        DrawLabels(kit, {offset, 0}, {step, 0}, NumberTexts(0.0, step / scale, decimals, Steps + 1),
                   {kind, alignment, colour});
    });
}

int16 LegendEntry(double x, double y, double width, double height, int16 count, int16 rows, int16 flags,
                  int16 kind, int16 alignment, int16 colour, Words colours, Words patterns, Strings labels)
{
    return Run("Legend", [&](Kit& kit) {
        LegendLayout legend;
        legend.box = {x, y, width, height};
        legend.rows = rows;
        legend.flags = flags;
        legend.text = {kind, alignment, colour};
        // Colours and patterns are copied only when their arrays are given. A null array gives an
        // empty list, and DrawLegend then uses 0 for every label.
        legend.colours = List(colours ? count : int16(0), colours);
        legend.patterns = List(patterns ? count : int16(0), patterns);
        legend.labels = StringList(count, labels);
        DrawLegend(kit, legend);
    });
}

// --- Data and charts -------------------------------------------------------------

int16 BeginDrawingEntry()
{
    // The whole data block, scale included, goes back to its defaults.
    Kit::Instance().data = {};
    return 0;
}

int16 ValueScaleEntry(double scale)
{
    // A non-finite scale is stored as 0, which NumbersAcross then treats as 1.
    Kit::Instance().data.scale = std::isfinite(scale) ? scale : 0;
    return 0;
}

// Sizes the grid to rows × columns cells, each set to MissingValue, and clears the flags.
// Distances, patterns, symbols and colours are left as they were. For example, 3 rows by 4 columns
// give 12 missing values.
int16 DataSizeEntry(int16 rows, int16 columns)
{
    if (rows < 0 || columns < 0)
        return -1;
    ChartData& data = Kit::Instance().data;
    data.rows = rows;
    data.columns = columns;
    data.values.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), MissingValue);
    data.flags.clear();
    return 0;
}

int16 ValuesEntry(int16 rows, int16 columns, const double* values)
{
    // Unlike DataSize, negative sizes fail the entry, and the values given replace the grid
    // outright. The flags are left as they are.
    return Run("Values", [&](Kit& kit) {
        if (rows < 0 || columns < 0)
            throw std::invalid_argument("negative data dimensions");
        kit.data.rows = rows;
        kit.data.columns = columns;
        // A year of hourly values of a dozen series is more than 16 bits count.
        kit.data.values = List(std::ptrdiff_t{rows} * columns, values);
    });
}

int16 DistancesEntry(int16 count, const double* distances)
{
    return Run("Distances", [&](Kit& kit) { kit.data.distances = List(count, distances); });
}

// Each ChartData member gets one instance of this template, which the table sets up for patterns,
// symbols, flags and colours. Each call replaces that member's whole list, and every instance
// reports the name "Words".
template <std::vector<int16> ChartData::*Member> int16 WordsEntry(int16 count, Words words)
{
    return Run("Words", [&](Kit& kit) { kit.data.*Member = List(count, words); });
}

int16 PieEntry(double a, double b, double radius, int16)
{
    // This entry goes through Run rather than RunChart, so it does not clear the viewport's pie
    // layout first.
    return Run("Pie", [&](Kit& kit) { DrawPie(kit, {a, b}, radius, 1.0, 0); });
}

int16 Pie3DEntry(double a, double b, double radius, double, double view2, int16)
{
    return Run("Pie3D", [&](Kit& kit) {
        // A view2 in (0, 90] degrees squashes the pie by its sine, so 30 gives 0.5. Any other
        // value uses 0.6. The side is 0.12 of the radius.
        double tilt = view2 > 0 && view2 <= 90 ? std::sin(view2 * M_PI / 180) : 0.6;
        DrawPie(kit, {a, b}, radius, tilt, radius * 0.12);
    });
}

int16 BarsEntry(double x0, double y0, double spacing, double barWidth, double, int16 style, int16 series)
{
    return RunChart("Bars", [&](Kit& kit) {
        DrawBars(kit, {{x0, y0}, spacing, barWidth, style, series, 0});
    });
}

int16 Bars3DEntry(double x0, double y0, double spacing, double barWidth, double, double, double, int16 style,
                  int16 series)
{
    return RunChart("Bars3D", [&](Kit& kit) {
        // The depth is spacing × barWidth (at least 0.1) × 0.4. For example, spacing 100 with
        // width 0.5 gives 20.
        DrawBars(kit, {{x0, y0}, spacing, barWidth, style, series, spacing * std::max(barWidth, 0.1) * 0.4});
    });
}

int16 LinesEntry(double x0, double y0, double spacing, int16 style, int16)
{
    return RunChart("Lines", [&](Kit& kit) { DrawLines(kit, {{x0, y0}, spacing, 0, style, 0, 0}); });
}

int16 LogLinearEntry(double x0, double y0, double spacing, double, double, int16 style, int16)
{
    // This entry draws exactly as Lines does, with the same layout.
    return RunChart("LogLinear", [&](Kit& kit) { DrawLines(kit, {{x0, y0}, spacing, 0, style, 0, 0}); });
}

int16 LogLogEntry(double x0, double y0, double, double, double, double, int16 style, int16)
{
    // The points are drawn as a scatter from the origin given.
    return RunChart("LogLog", [&](Kit& kit) { DrawScatter(kit, {{x0, y0}, 0, 0, style, 0, 0}); });
}

int16 AreaEntry(double x0, double y0, double spacing, double, int16 style, int16 series)
{
    return RunChart("Area", [&](Kit& kit) { DrawArea(kit, {{x0, y0}, spacing, 0, style, series, 0}); });
}

int16 Area3DEntry(double x0, double y0, double spacing, double, double, double, int16 style)
{
    return RunChart("Area3D", [&](Kit& kit) {
        // Depth is 0.3 of the spacing, and the series count is 0.
        DrawArea(kit, {{x0, y0}, spacing, 0, style, 0, spacing * 0.3});
    });
}

int16 ScatterEntry(double x0, double y0, int16 style, int16)
{
    return RunChart("Scatter", [&](Kit& kit) { DrawScatter(kit, {{x0, y0}, 0, 0, style, 0, 0}); });
}

int16 PolarEntry(double a, double b, double, int16, int16)
{
    return RunChart("Polar", [&](Kit& kit) { DrawPolar(kit, {a, b}); });
}

int16 HighLowCloseEntry(double x0, double y0, double spacing, int16 style, int16)
{
    return RunChart("HighLowClose", [&](Kit& kit) {
        DrawHighLowClose(kit, {{x0, y0}, spacing, 0, style, 0, 0});
    });
}

int16 TapeEntry(double x0, double y0, double spacing, double, double, int16 style, int16)
{
    return RunChart("Tape", [&](Kit& kit) {
        // Each series a band of a fifth of its spacing, set back in depth.
        DrawLines(kit, {{x0, y0}, spacing, spacing > 0 ? spacing * 0.2 : 0, style, 0, spacing * 0.3});
    });
}

// --- The drawing as a metafile ---------------------------------------------------

HMETAFILE RecordPage(const Page& page)
{
    // Records every viewport's items, in page order, into one metafile with the page's mapping.
    // The caller owns the returned handle.
    HDC dc = CreateMetaFile(nullptr);
    SetPageMapping(dc, page);
    for (const Viewport& viewport : page.viewports)
        PlayItems(dc, viewport.items);
    return CloseMetaFile(dc);
}

HMETAFILE TakeDrawingEntry(int16)
{
    // The current page is recorded. A failure returns a null handle.
    return win::CallExport(Module, "TakeDrawing", HMETAFILE(),
                           [&] { return RecordPage(Kit::Instance().CurrentPage()); });
}

int16 CopyToClipboardEntry(double, double, double, double, int16, int16)
{
    return win::CallExport(Module, "CopyToClipboard", int16(-1), [&]() -> int16 {
        const Page& page = Kit::Instance().CurrentPage();
        HMETAFILE metafile = RecordPage(page);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
        // On any of the three failures (no metafile, no memory block, or a clipboard that will not
        // open), whatever was obtained is released and the entry returns -1. Once SetClipboardData
        // accepts the block, the clipboard holds the block and the metafile.
        if (!metafile || !block || !OpenClipboard(HWND())) {
            if (metafile)
                DeleteMetaFile(metafile);
            if (block)
                GlobalFree(block);
            return -1;
        }
        auto* picture = static_cast<METAFILEPICT*>(GlobalLock(block));
        picture->mm = MM_ANISOTROPIC;
        picture->xExt = 0; // no size asked for: the reader chooses
        picture->yExt = 0;
        picture->hMF = metafile;
        GlobalUnlock(block);
        EmptyClipboard();
        SetClipboardData(CF_METAFILEPICT, block);
        CloseClipboard();
        return 0;
    });
}

// --- Graphs on windows -------------------------------------------------------------

constexpr double UnitsPerPixel = 10.0;

double ClientSize(HWND window, bool width)
{
    RECT client{};
    if (!IsWindow(window))
        throw std::invalid_argument("no such window");
    GetClientRect(window, &client);
    // The client width or height in pixels is multiplied by ten units per pixel, so 640 pixels
    // gives 6400. A handle that is not a window fails the entry.
    return (width ? client.right : client.bottom) * UnitsPerPixel;
}

const double* WindowWidthEntry(HWND window, double* into)
{
    return win::CallExport(Module, "WindowWidth", Result(0, into),
                           [&] { return Result(ClientSize(window, true), into); });
}

const double* WindowHeightEntry(HWND window, double* into)
{
    return win::CallExport(Module, "WindowHeight", Result(0, into),
                           [&] { return Result(ClientSize(window, false), into); });
}

int16 OpenWindowGraphEntry(HWND window, double, double, double width, double height, double, int16, int16,
                           int16* status)
{
    // The page is tied to the window with the width and height given. *status, when given, gets -1
    // on failure and 0 otherwise, alongside the handle.
    int16 handle = win::CallExport(Module, "OpenWindowGraph", int16(-1), [&] {
        if (!IsWindow(window))
            throw std::invalid_argument("no such window");
        return Kit::Instance().OpenPage(width, height, window);
    });
    if (status)
        *status = handle < 0 ? -1 : 0;
    return handle;
}

template <typename Procedure> FARPROC Numbered(Procedure procedure)
{
    // The explicit Procedure argument fixes the parameter's type, so each function must convert to
    // its Proc type before being cast to FARPROC.
    return reinterpret_cast<FARPROC>(procedure);
}

// Entries whose signatures match share a Proc type, such as PageWidth and PageHeight under
// PageSizeProc, and the four WordsEntry instances under WordsProc.
const modules::NumberedEntry Entries[] = {
    {Initialise, Numbered<InitialiseProc>(InitialiseEntry)},
    {ShutDown, Numbered<ShutDownProc>(ShutDownEntry)},
    {OpenPage, Numbered<OpenPageProc>(OpenPageEntry)},
    {ClosePage, Numbered<ClosePageProc>(ClosePageEntry)},
    {AddViewport, Numbered<AddViewportProc>(AddViewportEntry)},
    {SelectViewport, Numbered<SelectViewportProc>(SelectViewportEntry)},
    {ClearViewport, Numbered<ClearViewportProc>(ClearViewportEntry)},
    {SetPaletteEntry, Numbered<SetPaletteEntryProc>(SetPaletteEntryEntry)},
    {PageWidth, Numbered<PageSizeProc>(PageWidthEntry)},
    {PageHeight, Numbered<PageSizeProc>(PageHeightEntry)},
    {ViewportWidth, Numbered<ViewportSizeProc>(ViewportWidthEntry)},
    {ViewportHeight, Numbered<ViewportSizeProc>(ViewportHeightEntry)},
    {CharacterHeight, Numbered<CharacterSizeProc>(CharacterHeightEntry)},
    {CharacterWidth, Numbered<CharacterSizeProc>(CharacterWidthEntry)},
    {Line, Numbered<LineProc>(LineEntry)},
    {Rectangle, Numbered<RectangleProc>(RectangleEntry)},
    {Axis, Numbered<AxisProc>(AxisEntry)},
    {AxisOneSided, Numbered<AxisPlainProc>(AxisOneSidedEntry)},
    {AxisFramed, Numbered<AxisPlainProc>(AxisFramedEntry)},
    {AxisGrid, Numbered<AxisPlainProc>(AxisGridEntry)},
    {AxisPolar, Numbered<AxisPolarProc>(AxisPolarEntry)},
    {Axis3D, Numbered<Axis3DProc>(Axis3DEntry)},
    {BeginDrawing, Numbered<BeginDrawingProc>(BeginDrawingEntry)},
    {ValueScale, Numbered<ValueScaleProc>(ValueScaleEntry)},
    {DataSize, Numbered<DataSizeProc>(DataSizeEntry)},
    {Pie, Numbered<PieProc>(PieEntry)},
    {Pie3D, Numbered<Pie3DProc>(Pie3DEntry)},
    {Bars, Numbered<BarsProc>(BarsEntry)},
    {Bars3D, Numbered<Bars3DProc>(Bars3DEntry)},
    {Lines, Numbered<LinesProc>(LinesEntry)},
    {LogLinear, Numbered<LogLinearProc>(LogLinearEntry)},
    {LogLog, Numbered<LogLogProc>(LogLogEntry)},
    {Area, Numbered<AreaProc>(AreaEntry)},
    {Scatter, Numbered<ScatterProc>(ScatterEntry)},
    {Polar, Numbered<PolarProc>(PolarEntry)},
    {HighLowClose, Numbered<HighLowCloseProc>(HighLowCloseEntry)},
    {StringsAlongX, Numbered<StringLabelsProc>(StringsAlongXEntry)},
    {StringsAlongY, Numbered<StringLabelsProc>(StringsAlongYEntry)},
    {StringsAcross, Numbered<StringsAcrossProc>(StringsAcrossEntry)},
    {NumbersAlongX, Numbered<NumberLabelsProc>(NumbersAlongXEntry)},
    {NumbersAlongY, Numbered<NumberLabelsProc>(NumbersAlongYEntry)},
    {NumbersAcross, Numbered<NumbersAcrossProc>(NumbersAcrossEntry)},
    {Legend, Numbered<LegendProc>(LegendEntry)},
    {Font, Numbered<FontProc>(FontEntry)},
    {Text, Numbered<TextProc>(TextEntry)},
    {TextHeight, Numbered<TextSizeProc>(TextHeightEntry)},
    {TextWidth, Numbered<TextSizeProc>(TextWidthEntry)},
    {CopyToClipboard, Numbered<CopyToClipboardProc>(CopyToClipboardEntry)},
    {TakeDrawing, Numbered<TakeDrawingProc>(TakeDrawingEntry)},
    {Values, Numbered<ValuesProc>(ValuesEntry)},
    {Distances, Numbered<DistancesProc>(DistancesEntry)},
    {Patterns, Numbered<WordsProc>(WordsEntry<&ChartData::patterns>)},
    {Symbols, Numbered<WordsProc>(WordsEntry<&ChartData::symbols>)},
    {Flags, Numbered<WordsProc>(WordsEntry<&ChartData::flags>)},
    {Colours, Numbered<WordsProc>(WordsEntry<&ChartData::colours>)},
    {OpenWindowGraph, Numbered<OpenWindowGraphProc>(OpenWindowGraphEntry)},
    {WindowWidth, Numbered<WindowSizeProc>(WindowWidthEntry)},
    {WindowHeight, Numbered<WindowSizeProc>(WindowHeightEntry)},
    {Tape, Numbered<TapeProc>(TapeEntry)},
    {Area3D, Numbered<Area3DProc>(Area3DEntry)},
    {FontFace, Numbered<FontFaceProc>(FontFaceEntry)},
};

// The kit's place in the module table while it is mapped, with its entries.
modules::NumberedLibrary library(ModuleName, Entries);

} // namespace

} // namespace graphkit
