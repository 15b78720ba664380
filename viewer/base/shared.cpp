/*
 * Fills TheBaseState's screen metrics, pens, brushes and fonts, and reads them back through
 * references bound to its members. InitSharedGdiObjects first frees what an earlier call made. It
 * then measures the screen and the frame's default font, and only after that builds the fonts,
 * because FontOfKind sizes them from ScreenScaleY and SysCharHeight. DeleteSharedGdiObjects frees
 * every object and nulls its slot, so GetSharedFont answers null until the next
 * InitSharedGdiObjects. The text-unit helpers and the line-break counter read only these metrics
 * and their argument.
 */
#include "base/shared.h"

#include <cmath>
#include <cstring>

// Bound at constant initialisation to members of TheBaseState. ResetViewerState destroys and
// rebuilds that record in place, so these references stay valid across a reset.
constinit int16_t& ScreenWidth = TheBaseState.ScreenWidth;
constinit int16_t& ScreenHeight = TheBaseState.ScreenHeight;
constinit float& ScreenScaleX = TheBaseState.ScreenScaleX;
constinit float& ScreenScaleY = TheBaseState.ScreenScaleY;
constinit int16_t& SysCharHeight = TheBaseState.SysCharHeight;
constinit int16_t& SysCharWidth = TheBaseState.SysCharWidth;
constinit int16_t& SysFontTenthsPt = TheBaseState.SysFontTenthsPt;
constinit CPen* (&SharedPens)[4] = TheBaseState.SharedPens;
constinit CBrush* (&SharedBrushes)[4] = TheBaseState.SharedBrushes;

namespace {

// File-local, so other files reach the fonts only through GetSharedFont, with its range check.
constinit CFont* (&SharedFonts)[SharedFontCount] = TheBaseState.SharedFonts;

// One font's CreateFont arguments. InitSharedGdiObjects passes escapement as both the escapement
// and the orientation.
struct FontSpec {
    const char* face;
    int height;
    int weight;
    bool italic;
    int escapement;
    BYTE quality;
    BYTE family;
};

// Cuts toward zero, so 23.85 gives 23 and -1.5 gives -1.
int Truncate(double value)
{
    return static_cast<int>(std::trunc(value));
}

// The ten fonts of the table, for the metrics read.
FontSpec FontOfKind(int kind)
{
    const int h = SysCharHeight;
    // Halfway between ScreenScaleY and 1, so kind 4 follows the screen only half as much as kinds
    // 0 and 1 do: at ScreenScaleY 1.5 this is 1.25.
    const double halfScale = (static_cast<double>(ScreenScaleY) + 1.0) / 2.0;
    switch (kind) {
    case 0:
        // Kinds 0, 1 and 4 scale with ScreenScaleY; the other kinds scale with the frame font's
        // SysCharHeight. At a scale of 1 this is 32 pixels.
        return {"Arial Bold Italic", Truncate(ScreenScaleY * 32.0), 700, true, 0, PROOF_QUALITY, FF_SWISS};
    case 1:
        return {
            "Times New Roman Bold", Truncate(ScreenScaleY * 26.0), 700, false, 0, PROOF_QUALITY, FF_ROMAN};
    case 2:
        // The integer division comes first: with h = 16, 320 / 16 = 20, and 20 x 0.78 = 15.6
        // truncates to 15.
        return {"Arial", Truncate(((h * 20) / 16) * 0.78), 0, false, 0, PROOF_QUALITY, FF_SWISS};
    case 3:
        return {"Times New Roman Bold", (h * 19) / 16, 700, false, 0, PROOF_QUALITY, FF_ROMAN};
    case 4: {
        // Worked at ScreenScaleY 1.5: n = trunc(67 / 1.25) = 53, the height is trunc(1.5 x 30 x 53
        // / 100) = trunc(23.85) = 23, and the weight is trunc(500 / 1.25) = 400.
        int n = Truncate(67.0 / halfScale);
        return {"Times New Roman Bold",
                Truncate(ScreenScaleY * 30.0 * n / 100.0),
                Truncate(500.0 / halfScale),
                false,
                0,
                PROOF_QUALITY,
                FF_ROMAN};
    }
    case 5:
        return {"Times New Roman Bold", (h * 17) / 16, 700, false, 0, DEFAULT_QUALITY, FF_ROMAN};
    case 6:
        // An escapement of 900 tenths of a degree turns the text a quarter turn, for labels that
        // run up the page.
        return {"Arial", (h * 12) / 16, 0, false, 900, DEFAULT_QUALITY, FF_SWISS};
    case 7:
        return {"Arial", h * 16 / 16, 0, false, 0, PROOF_QUALITY, FF_SWISS};
    case 8:
        return {"Arial", h * 16 / 16, 700, false, 0, PROOF_QUALITY, FF_SWISS};
    // This branch is reached by kind 9 and by any kind outside 0 to 8.
    default:
        return {"Arial", (h * 15) / 16, 0, false, 0, DEFAULT_QUALITY, FF_SWISS};
    }
}

// Width 1. The caller owns the pen, and DeleteSharedGdiObjects deletes it.
CPen* MakePen(int style, COLORREF colour)
{
    auto* pen = new CPen;
    pen->CreatePen(style, 1, colour);
    return pen;
}

CBrush* MakeBrush(COLORREF colour)
{
    auto* brush = new CBrush;
    brush->CreateSolidBrush(colour);
    return brush;
}

} // namespace

void InitSharedGdiObjects(CWnd* frame)
{
    // Frees the previous set first, so a second call replaces the objects rather than leaving the
    // old ones allocated.
    DeleteSharedGdiObjects();
    ScreenWidth = static_cast<int16_t>(GetSystemMetrics(SM_CXFULLSCREEN));
    // The menu bar's height comes off the full-screen client height.
    ScreenHeight = static_cast<int16_t>(GetSystemMetrics(SM_CYFULLSCREEN) - GetSystemMetrics(SM_CYMENU));
    // The scale against the 800-pixel design width: a 1024-pixel screen gives 1.28.
    ScreenScaleX = static_cast<float>(ScreenWidth) / 800.0f;
    ScreenScaleY = static_cast<float>(ScreenHeight) / 562.0f;
    {
        // The scope releases the client DC before any pen or font is made.
        CClientDC dc(frame);
        TEXTMETRIC metrics{};
        dc.GetTextMetrics(&metrics);
        SysCharHeight = static_cast<int16_t>(metrics.tmHeight);
        SysCharWidth = static_cast<int16_t>(metrics.tmAveCharWidth);
        // Pixels to tenths of a point: 16 pixels at 96 pixels per inch is 16 x 720 / 96 = 120,
        // that is 12 points.
        SysFontTenthsPt = static_cast<int16_t>(MulDiv(SysCharHeight, 720, dc.GetDeviceCaps(LOGPIXELSY)));
    }
    // The index order matches the list in shared.h, which callers index by.
    SharedPens[0] = MakePen(PS_SOLID, GetSysColor(COLOR_WINDOW));
    SharedPens[1] = MakePen(PS_SOLID, GetSysColor(COLOR_BTNFACE));
    SharedPens[2] = MakePen(PS_DOT, RGB(0, 0, 0));
    SharedPens[3] = MakePen(PS_SOLID, RGB(0, 0, 0));
    SharedBrushes[0] = MakeBrush(GetSysColor(COLOR_BTNFACE));
    SharedBrushes[1] = MakeBrush(RGB(255, 255, 255));
    SharedBrushes[2] = MakeBrush(RGB(0, 0, 0));
    SharedBrushes[3] = MakeBrush(RGB(192, 192, 192));
    for (int kind = 0; kind < SharedFontCount; ++kind) {
        FontSpec spec = FontOfKind(kind);
        SharedFonts[kind] = new CFont;
        // Width 0 lets GDI choose the width that suits the height.
        SharedFonts[kind]->CreateFont(spec.height, 0, spec.escapement, spec.escapement, spec.weight,
                                      spec.italic ? 1 : 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                      CLIP_DEFAULT_PRECIS, spec.quality, static_cast<BYTE>(spec.family),
                                      spec.face);
    }
}

// Deleting a null pointer does nothing, so this can run before any InitSharedGdiObjects or twice
// in a row. Nulling each slot makes GetSharedFont answer null afterwards.
void DeleteSharedGdiObjects()
{
    for (CPen*& pen : SharedPens) {
        delete pen;
        pen = nullptr;
    }
    for (CBrush*& brush : SharedBrushes) {
        delete brush;
        brush = nullptr;
    }
    for (CFont*& font : SharedFonts) {
        delete font;
        font = nullptr;
    }
}

CFont* GetSharedFont(int kind)
{
    // An out-of-range kind, such as -1 or 10, falls back to kind 7.
    return SharedFonts[kind >= 0 && kind < SharedFontCount ? kind : 7];
}

int16_t TextUnitsX(int n)
{
    // The product is cut to 16 bits before the integer division: n = 10 with a width of 8 gives 80
    // / 7 = 11.
    return static_cast<int16_t>(static_cast<int16_t>(n * SysCharWidth) / 7);
}

int16_t TextUnitsY(int n)
{
    // With SysCharHeight 16, n = 8 gives 128 / 16 = 8.
    return static_cast<int16_t>(static_cast<int16_t>(n * SysCharHeight) / 16);
}

int16_t CountLineBreaks(const char* text)
{
    int16_t count = 0;
    // A null text counts as empty and gives 0. Only '\r' counts, so "a\r\nb" gives 1 and a lone
    // "\n" gives none.
    for (const char* c = text ? text : ""; *c; ++c)
        count += *c == '\r';
    return count;
}
