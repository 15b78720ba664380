/*
 * Holds the editor's screen metrics and its shared GDI pens, brushes and fonts, and draws with
 * them. The globals here are references into TheCoreState, so every user reads and writes the same
 * storage. InitSharedGdiObjects must run before any drawing call: it reads text metrics when none
 * are known, derives the screen-size factors, builds the pens, brushes and fonts from those
 * factors, and reads text colours and bay sizes from the INI file. DeleteSharedGdiObjects frees
 * what it built. Plan colours are loaded when first needed and reloaded whenever the background
 * choice or the INI file changes.
 */
#include "base/drawing.h"

#include "base/editorstate.h"
#include "base/inifile.h"
#include "plan/floorplanindex.h"

#include "panorix/panorix.h"
#include "panorix/pxcase.h"
#include "win/usercalls.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// Each global is a reference bound to a field of TheCoreState during constant initialization, so
// it can be used before any dynamic initializer runs, and a write through it lands in the shared
// state.
constinit int16_t& FullScreenWidth = TheCoreState.FullScreenWidth;
constinit int16_t& UsableScreenHeight = TheCoreState.UsableScreenHeight;
constinit int16_t& ScreenCharWidth = TheCoreState.ScreenCharWidth;
constinit int16_t& ScreenCharHeight = TheCoreState.ScreenCharHeight;
constinit int16_t& ScreenScaleOn = TheCoreState.ScreenScaleOn;
constinit float& ScreenSizeFactorX = TheCoreState.ScreenSizeFactorX;
constinit float& ScreenSizeFactorY = TheCoreState.ScreenSizeFactorY;
constinit float& CharWidthRatio = TheCoreState.CharWidthRatio;
constinit float& CharHeightRatio = TheCoreState.CharHeightRatio;

constinit int16_t& DefaultDialogBackground = TheCoreState.DefaultDialogBackground;
constinit int16_t& BlackDiagramBackground = TheCoreState.BlackDiagramBackground;

constinit BYTE*& SymbolListBuffer = TheCoreState.SymbolListBuffer;
constinit SharedDrawingObjects*& SharedDrawing = TheCoreState.SharedDrawing;

constinit int16_t (&TextColorRed)[TextColorStates] = TheCoreState.TextColorRed;
constinit int16_t (&TextColorGreen)[TextColorStates] = TheCoreState.TextColorGreen;
constinit int16_t (&TextColorBlue)[TextColorStates] = TheCoreState.TextColorBlue;

constinit int16_t& BayWidth = TheCoreState.BayWidth;
constinit int16_t& BayHeight = TheCoreState.BayHeight;

namespace {

// DegToRad and RadToDeg use this value, so DegToRad(180) returns 3.141592; LineAngleDegrees builds
// on that result.
constexpr double Pi = 3.141592;

// Plan colours: [kind][active][red, green, blue].
constexpr int PlanElementKinds = 5;
// Indexed as [kind][active][component]. The kinds follow the table order of LoadPlanDisplayColors
// and GetPlanElementColor: exterior wall, interior wall, underground wall, window, door.
constinit int16_t (&PlanColors)[PlanElementKinds][2][3] = TheCoreState.PlanColors;

// Fields a spec leaves out keep these defaults: upright, not underlined, horizontal, proof
// quality, a proportional Swiss face.
struct FontSpec {
    const char* face;
    int height;
    int weight;
    BYTE italic = FALSE;
    BYTE underline = FALSE;
    int escapement = 0;
    BYTE quality = PROOF_QUALITY;
    BYTE pitchAndFamily = VARIABLE_PITCH | FF_SWISS;
};

void CreateSharedFont(CFont& font, const FontSpec& spec)
{
    // A width of 0 lets GDI choose the width from the height. Escapement and orientation are both
    // set, in tenths of a degree, so a value of 900 writes text running upward at 90 degrees.
    font.CreateFont(spec.height, 0, spec.escapement, spec.escapement, spec.weight, spec.italic,
                    spec.underline, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    spec.quality, spec.pitchAndFamily, spec.face);
}

// The heights of the font table, in pixels (cell heights, truncated).
int NormalHeight()
{
    return ScreenCharHeight;
}
int StretchedHeight()
{
    // Example: a factor of 1.25 with a 16-pixel cell gives 20.
    return static_cast<int>(ScreenSizeFactorY * ScreenCharHeight);
}
int TitleHeight()
{
    return static_cast<int>(32 * ScreenSizeFactorY);
}
int HeadingHeight()
{
    return static_cast<int>(26 * ScreenSizeFactorY);
}
int LabelHeight()
{
    // With a 16-pixel cell: 16*20/16 = 20, times 0.78 is 15.6, truncated to 15. DialogHeight gives
    // 15 and SmallHeight gives 12 for the same cell.
    return static_cast<int>(0.78 * (ScreenCharHeight * 20 / 16));
}
int DialogHeight()
{
    return ScreenCharHeight * 15 / 16;
}
int SmallHeight()
{
    return ScreenCharHeight * 12 / 16;
}

void SetScreenMetrics()
{
    FullScreenWidth = static_cast<int16_t>(GetSystemMetrics(SM_CXFULLSCREEN));
    // The usable height leaves out the height of one menu bar.
    UsableScreenHeight =
        static_cast<int16_t>(GetSystemMetrics(SM_CYFULLSCREEN) - GetSystemMetrics(SM_CYMENU));
    ScreenSizeFactorX = static_cast<float>(FullScreenWidth) / DesignScreenWidth;
    ScreenSizeFactorY = static_cast<float>(UsableScreenHeight) / DesignScreenHeight;
    // A char width or height of zero, as before any metrics are read, leaves the ratio at 1
    // instead of dividing by zero.
    CharWidthRatio = ScreenCharWidth ? DesignCharWidth * ScreenSizeFactorX / ScreenCharWidth : 1;
    CharHeightRatio = ScreenCharHeight ? DesignCharHeight * ScreenSizeFactorY / ScreenCharHeight : 1;
}

void CreatePens(SharedDrawingObjects& s)
{
    s.buttonFacePen.CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
    s.windowPen.CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOW));
    s.buttonHighlightPen.CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    s.buttonShadowPen.CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    s.dottedPen.CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    s.blackPen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    s.whitePen.CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    s.lightGreyPen.CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
    s.darkGreyPen.CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    s.bluePen.CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    s.redPen.CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    s.cyanPen.CreatePen(PS_SOLID, 1, RGB(0, 255, 255));
    s.greenPen.CreatePen(PS_SOLID, 1, RGB(0, 128, 0));
    // Thick pens scale with the screen width: factor 1 gives 3 pixels and 1.5 gives 4 (4.5
    // truncated); a factor below 1/3 gives width 0, which GDI draws one pixel wide.
    int thick = static_cast<int>(ScreenSizeFactorX * 3.0);
    s.thickDarkGreyPen.CreatePen(PS_SOLID, thick, RGB(128, 128, 128));
    s.thickBlackPen.CreatePen(PS_SOLID, thick, RGB(0, 0, 0));
}

void CreateBrushes(SharedDrawingObjects& s)
{
    s.buttonFaceBrush.CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    s.windowBrush.CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    s.greyTextBrush.CreateSolidBrush(GetSysColor(COLOR_GRAYTEXT));
    s.blackBrush.CreateSolidBrush(RGB(0, 0, 0));
    s.whiteBrush.CreateSolidBrush(RGB(255, 255, 255));
    s.darkGreyBrush.CreateSolidBrush(RGB(128, 128, 128));
    s.lightGreyBrush.CreateSolidBrush(RGB(192, 192, 192));
    s.blueBrush.CreateSolidBrush(RGB(0, 0, 255));
    s.redBrush.CreateSolidBrush(RGB(255, 0, 0));
    s.cyanBrush.CreateSolidBrush(RGB(0, 255, 255));
    s.greenBrush.CreateSolidBrush(RGB(0, 128, 0));
}

void CreateFonts(SharedDrawingObjects& s)
{
    const int ch = ScreenCharHeight;
    // half is the mean of the vertical factor and 1. With factor 1 the banner is 30*1*67/100 = 20
    // pixels high at weight 500; with 1.5, half is 1.25 and the banner is 30*1.5*53.6/100 = 24
    // pixels high at weight 400.
    const double half = (ScreenSizeFactorY + 1) / 2;
    const double bannerWidth = 67 / half;
    CreateSharedFont(s.normalFont, {"Arial", NormalHeight(), FW_NORMAL});
    CreateSharedFont(s.normalStretchedFont, {"Arial", StretchedHeight(), FW_NORMAL});
    CreateSharedFont(s.semiBoldFont, {"Arial", NormalHeight(), 650});
    CreateSharedFont(s.semiBoldStretchedFont, {"Arial", StretchedHeight(), 650});
    CreateSharedFont(s.titleFont, {"Arial Bold Italic", TitleHeight(), FW_BOLD, TRUE});
    CreateSharedFont(s.headingFont, {"Times New Roman Bold", HeadingHeight(), FW_BOLD, FALSE, FALSE, 0,
                                     PROOF_QUALITY, VARIABLE_PITCH | FF_ROMAN});
    CreateSharedFont(s.labelFont, {"Arial", LabelHeight(), FW_NORMAL});
    CreateSharedFont(s.verticalLabelFont,
                     {"MS Sans Serif", DialogHeight(), FW_NORMAL, FALSE, FALSE, 900, DEFAULT_QUALITY});
    CreateSharedFont(s.dialogFont,
                     {"MS Sans Serif", DialogHeight(), FW_NORMAL, FALSE, FALSE, 0, DEFAULT_QUALITY});
    CreateSharedFont(s.smallFont, {"Arial", SmallHeight(), FW_NORMAL, FALSE, FALSE, 0, DEFAULT_QUALITY});
    CreateSharedFont(s.smallVerticalFont,
                     {"Arial", SmallHeight(), FW_NORMAL, FALSE, FALSE, 900, DEFAULT_QUALITY});
    CreateSharedFont(s.underlinedFont, {"Arial", ch, FW_NORMAL, FALSE, TRUE});
    CreateSharedFont(s.italicFont, {"Arial Italic", ch, FW_NORMAL, TRUE});
    CreateSharedFont(s.italicUnderlinedFont, {"Arial Italic", ch, FW_NORMAL, TRUE, TRUE});
    CreateSharedFont(s.fixedFont,
                     {"Courier New", ch, FW_NORMAL, FALSE, FALSE, 0, PROOF_QUALITY, FIXED_PITCH | FF_MODERN});
    CreateSharedFont(s.bannerFont,
                     {"Times New Roman Bold", static_cast<int>(30 * ScreenSizeFactorY * bannerWidth / 100),
                      static_cast<int>(500 / half), FALSE, FALSE, 0, PROOF_QUALITY,
                      VARIABLE_PITCH | FF_SWISS});
    CreateSharedFont(s.bannerBoldFont, {"Times New Roman Bold", ch * 17 / 16, FW_BOLD, FALSE, FALSE, 0,
                                        DEFAULT_QUALITY, VARIABLE_PITCH | FF_ROMAN});
}

void ReadTextColors()
{
    // One key format per colour state, filled with R, G or B (for example "CompNameR"); the states
    // index the colour tables in this order.
    static const char* const states[TextColorStates] = {
        "CompName%s",      "Unused%s",    "Default%s",      "VYNDefData%s", "VYNDefExp%s",
        "VYNLibData%s",    "VYNLibExp%s", "VYNUserData%s",  "VYNUserExp%s", "VYNUserDefData%s",
        "VYNUserDefExp%s", "VYNLinked%s", "VYNLinkedExp%s", "VeloraData%s"};
    int16_t* tables[3] = {TextColorRed, TextColorGreen, TextColorBlue};
    const char* components[3] = {"R", "G", "B"};
    for (int s = 0; s < TextColorStates; ++s)
        for (int c = 0; c < 3; ++c) {
            CString key;
            key.Format(states[s], components[c]);
            // A missing key reads as 0, so a colour left unset is black.
            tables[c][s] = static_cast<int16_t>(GetIniInt("TextColors", key, 0));
        }
}

void ReadBayDimensions()
{
    // INI values are in 7-by-16 design character cells: the default 32 with an 8-pixel char width
    // gives 36, and a height of 32 with a 16-pixel cell stays 32.
    BayWidth = static_cast<int16_t>(GetIniInt("BayDimensions", "BayWidth", 32) * ScreenCharWidth / 7);
    BayHeight = static_cast<int16_t>(GetIniInt("BayDimensions", "BayHeight", 32) * ScreenCharHeight / 16);
}

} // namespace

void ReadTextMetrics(CDC* dc)
{
    TEXTMETRIC metrics{};
    dc->GetTextMetrics(&metrics);
    // Only the height and the average width are kept; every scale factor below is derived from
    // them.
    ScreenCharHeight = metrics.tmHeight;
    ScreenCharWidth = metrics.tmAveCharWidth;
}

void InitSharedGdiObjects(CWnd* window)
{
    TheCoreState.PlanColorsBackground = -1; // read again for the new screen, at its first plan
    // The symbol buffer is allocated once, zero-filled, and kept when the objects are built again.
    if (!SymbolListBuffer)
        SymbolListBuffer = new BYTE[SymbolListBufferSize]();
    // Metrics already read are kept, so a later call keeps the character size from the first
    // window.
    if (ScreenCharWidth == 0 || ScreenCharHeight == 0) {
        CClientDC dc(window);
        ReadTextMetrics(&dc);
    }
    // The factors must be set before the pens and fonts are made, because their sizes derive from
    // them.
    SetScreenMetrics();
    // Any earlier set is destroyed and rebuilt, so a pen or font pointer taken from the old set
    // must not be used after this call.
    delete SharedDrawing;
    SharedDrawing = new SharedDrawingObjects;
    CreatePens(*SharedDrawing);
    CreateBrushes(*SharedDrawing);
    CreateFonts(*SharedDrawing);
    ReadTextColors();
    ReadBayDimensions();
}

void DeleteSharedGdiObjects()
{
    // Nulling both pointers lets InitSharedGdiObjects allocate afresh. GetStyleFont and the
    // drawing helpers dereference SharedDrawing and need it set.
    delete SharedDrawing;
    SharedDrawing = nullptr;
    delete[] SymbolListBuffer;
    SymbolListBuffer = nullptr;
}

CFont* GetStyleFont(int16_t styleFlags, int16_t, int16_t stretched)
{
    SharedDrawingObjects& s = *SharedDrawing;
    const struct {
        int16_t flag;
        CFont* font;
    } choices[] = {
        {FontNormal, stretched ? &s.normalStretchedFont : &s.normalFont},
        {FontSemiBold, stretched ? &s.semiBoldStretchedFont : &s.semiBoldFont},
        {FontTitle, &s.titleFont},
        {FontHeading, &s.headingFont},
        {FontLabel, &s.labelFont},
        {FontVerticalLabel, &s.verticalLabelFont},
        {FontDialog, &s.dialogFont},
        {FontSmall, &s.smallFont},
        {FontSmallVertical, &s.smallVerticalFont},
        {FontUnderlined, &s.underlinedFont},
        {FontItalic, &s.italicFont},
        {FontItalicUnderlined, &s.italicUnderlinedFont},
        {FontFixed, &s.fixedFont},
    };
    // The first flag in table order wins, so FontNormal | FontItalic gives the normal font; flags
    // matching no entry also give the normal font. The second parameter is ignored.
    for (const auto& choice : choices)
        if (styleFlags & choice.flag)
            return choice.font;
    return &s.normalFont;
}

int16_t GetStyleFontHeight(int16_t styleFlags, int16_t, int16_t stretched)
{
    int height = 0;
    // This function has its own precedence, with Normal, Fixed and SemiBold tested first; flags
    // that match none of the tests give a height of 0.
    if (styleFlags & (FontNormal | FontFixed | FontSemiBold))
        height = stretched ? StretchedHeight() : NormalHeight();
    else if (styleFlags & FontTitle)
        height = TitleHeight();
    else if (styleFlags & FontHeading)
        height = HeadingHeight();
    else if (styleFlags & FontLabel)
        height = LabelHeight();
    else if (styleFlags & (FontVerticalLabel | FontDialog))
        height = DialogHeight();
    else if (styleFlags & (FontSmall | FontSmallVertical))
        height = SmallHeight();
    else if (styleFlags & (FontUnderlined | FontItalic | FontItalicUnderlined))
        height = NormalHeight();
    return static_cast<int16_t>(height);
}

const char* GetPanorixString(int16_t id)
{
    // A null result from PXGETSTRING becomes an empty string, so callers can pass the result
    // straight to strlen and TextOut.
    const char* text = PXGETSTRING(id);
    return text ? text : "";
}

void DrawLine(CDC* dc, CPen* pen, int x1, int y1, int x2, int y2)
{
    // The pen stays selected in the DC after the call returns.
    dc->SelectObject(pen);
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

void DrawArrowLine(CDC* dc, CPen* pen, COLORREF colour, int16_t kind, int x1, int y1, int x2, int y2,
                   double scaleX, double scaleY)
{
    // Only kind 1 (small head) and kind 2 (large head) get an arrowhead; any other kind draws a
    // plain line.
    if (kind != 1 && kind != 2) {
        DrawLine(dc, pen, x1, y1, x2, y2);
        return;
    }
    // h is the head's length along the line and w is its half-width across it.
    int h = static_cast<int>(kind == 1 ? 5.0 * scaleX : 8.5 * scaleX);
    int w = static_cast<int>(kind == 1 ? 3.5 * scaleY : 5.0 * scaleY);
    double m;
    if (x1 != x2) {
        // m is the line's direction in degrees, counter-clockwise with screen y pointing down
        // (hence y1 - y2). atan only covers -90 to 90 degrees, so a line pointing left gets 180
        // added.
        m = RadToDeg(static_cast<float>(std::atan(static_cast<double>(y1 - y2) / (x2 - x1))));
        if (x2 < x1)
            m += 180;
    } else if (y2 < y1) {
        m = 90;
        // A vertical line is extended by 2 pixels toward its end point.
        y2 -= 2;
    } else {
        m = 270;
        y2 += 2;
    }
    auto cosine = [](double degrees) { return std::cos(DegToRad(static_cast<float>(degrees))); };
    auto sine = [](double degrees) { return std::sin(DegToRad(static_cast<float>(degrees))); };
    // The shaft stops h short of the end point, and the head's tip lies h beyond that, back at the
    // end. For (0,0) to (10,0), kind 1, scales 1: h is 5, w is 3, m is 0; the shaft runs to (5,0)
    // and the head is (5,-3), (10,0), (5,3).
    x2 = static_cast<int>(x2 - h * cosine(m));
    y2 = static_cast<int>(y2 + h * sine(m));
    DrawLine(dc, pen, x1, y1, x2, y2);

    int saved = dc->SaveDC();
    CPen headPen;
    CBrush headBrush;
    headPen.CreatePen(PS_SOLID, 1, colour);
    headBrush.CreateSolidBrush(colour);
    dc->SelectObject(&headPen);
    dc->SelectObject(&headBrush);
    auto point = [](double x, double y) {
        return POINT{static_cast<int16_t>(static_cast<int>(x)), static_cast<int16_t>(static_cast<int>(y))};
    };
    POINT head[4] = {
        point(x2 + w * cosine(m + 90), y2 - w * sine(m + 90)),
        point(x2 + h * cosine(m), y2 - h * sine(m)),
        point(x2 + w * cosine(m - 90), y2 - w * sine(m - 90)),
    };
    // Repeating the first point closes the head's outline.
    head[3] = head[0];
    dc->Polygon(head, 4);
    // Selecting the shared objects back takes the local pen and brush out of the DC before they
    // are destroyed at the end of the function.
    dc->SelectObject(&SharedDrawing->blackPen);
    dc->SelectObject(&SharedDrawing->windowBrush);
    dc->RestoreDC(saved);
}

void Draw3DRect(CDC* dc, int top, int bottom, int left, int right, int bevelWidth, BOOL sunken, BOOL outline)
{
    SharedDrawingObjects& s = *SharedDrawing;
    int saved = dc->SaveDC();
    CRect area(left, top, right, bottom);
    // The whole area is first filled with the dialog background: button face when
    // DefaultDialogBackground is set, otherwise white.
    dc->FillRect(&area, DefaultDialogBackground ? &s.buttonFaceBrush : &s.whiteBrush);
    if (outline) {
        dc->SelectObject(&s.blackPen);
        dc->SelectStockObject(NULL_BRUSH);
        dc->Rectangle(left, top, right, bottom);
        // The bevel starts just inside the one-pixel black outline.
        ++left, ++top, --right, --bottom;
    }
    // A raised rectangle has a light top-left and a dark bottom-right; sunken swaps the two.
    CPen* topLeft = sunken ? &s.darkGreyPen : &s.whitePen;
    CPen* bottomRight = sunken ? &s.whitePen : &s.darkGreyPen;
    for (int ring = 0; ring < bevelWidth; ++ring) {
        // Ring n is inset by n pixels. Right and bottom are exclusive, hence the extra 1.
        int l = left + ring, t = top + ring, r = right - 1 - ring, b = bottom - 1 - ring;
        dc->SelectObject(topLeft);
        dc->MoveTo(l, b);
        dc->LineTo(l, t);
        dc->LineTo(r, t);
        dc->SelectObject(bottomRight);
        dc->LineTo(r, b);
        dc->LineTo(l, b);
    }
    dc->RestoreDC(saved);
}

void StretchBitmap(CDC* dc, HBITMAP bitmap, const CRect& place, DWORD rop)
{
    BITMAP size{};
    // Nothing is drawn when the handle is null or GetObject cannot read the bitmap's size.
    if (!bitmap || !::GetObject(bitmap, sizeof size, &size))
        return;
    CDC memory;
    memory.CreateCompatibleDC(dc);
    HGDIOBJ before = ::SelectObject(memory.GetSafeHdc(), bitmap);
    // The whole bitmap is stretched into place with the given raster operation; afterwards the
    // memory DC gets its previous object back, so the bitmap is not left selected in it.
    dc->StretchBlt(place.left, place.top, place.Width(), place.Height(), &memory, 0, 0, size.bmWidth, size.bmHeight,
                   rop);
    ::SelectObject(memory.GetSafeHdc(), before);
}

// Draws two rings outside the rectangle l, t, r, b: the outer one dark grey at top and left and
// white at right and bottom, the inner one black and light grey. The result looks sunk two pixels
// deep.
void DrawSunkenBorder(CDC* dc, int l, int t, int r, int b)
{
    SharedDrawingObjects& s = *SharedDrawing;
    int saved = dc->SaveDC();
    dc->SelectObject(&s.darkGreyPen);
    dc->MoveTo(l - 2, b);
    dc->LineTo(l - 2, t - 2);
    dc->LineTo(r + 1, t - 2);
    dc->SelectObject(&s.whitePen);
    dc->LineTo(r + 1, b + 1);
    dc->LineTo(l - 3, b + 1);
    dc->SelectObject(&s.blackPen);
    dc->MoveTo(l - 1, b - 1);
    dc->LineTo(l - 1, t - 1);
    dc->LineTo(r, t - 1);
    dc->SelectObject(&s.lightGreyPen);
    dc->LineTo(r, b);
    dc->LineTo(l - 2, b);
    dc->RestoreDC(saved);
}

void DrawScreenBox(CDC* dc, const CPXRect* e, CWnd* window, double zoomX, double zoomY)
{
    RECT client{};
    // A null window leaves the reference rectangle all zero, so a negative right or bottom is then
    // counted from 0.
    if (window)
        window->GetClientRect(&client);
    DrawScreenBox(dc, e, client, zoomX, zoomY);
}

void DrawScreenBox(CDC* dc, const CPXRect* e, const RECT& reference, double zoomX, double zoomY)
{
    double top = e->m_nTop, left = e->m_nLeft, bottom = e->m_nBottom, right = e->m_nRight;
    double cornerWidth = e->m_nCornerWidth, cornerHeight = e->m_nCornerHeight, border = e->m_nBorderWidth;
    auto scale = [&](double horizontal, double vertical) {
        left *= horizontal, right *= horizontal, cornerWidth *= horizontal, border *= horizontal;
        top *= vertical, bottom *= vertical, cornerHeight *= vertical;
    };
    // The scalings compound in this order: character cell (7 by 16 design units), screen-size
    // factors, then the caller's zoom. Each applies only when its flag is set.
    if (e->m_bScale)
        scale(ScreenCharWidth / 7.0, ScreenCharHeight / 16.0);
    if (e->m_bStretch)
        scale(ScreenSizeFactorX, ScreenSizeFactorY);
    if (e->m_bZoom)
        scale(zoomX, zoomY);
    // A negative right or bottom is an offset from the reference's right or bottom edge: with a
    // 300-pixel reference height and a scaled bottom of -10, bottom becomes 291.
    if (e->m_nBottom < 0)
        bottom = (reference.bottom - reference.top) + bottom + 1;
    if (e->m_nRight < 0)
        right = (reference.right - reference.left) + right + 1;

    CRgn region;
    // The corners are rounded when either corner dimension reaches one pixel.
    if (cornerWidth >= 1 || cornerHeight >= 1)
        region.CreateRoundRectRgn(int(left), int(top), int(right), int(bottom), int(cornerWidth),
                                  int(cornerHeight));
    else
        region.CreateRectRgn(int(left), int(top), int(right), int(bottom));

    const COLORREF buttonFace = GetSysColor(COLOR_BTNFACE);
    auto all = [](const CPXRect* r, bool fill, auto test) {
        return fill ? test(r->m_nFillRed) && test(r->m_nFillGreen) && test(r->m_nFillBlue)
                    : test(r->m_nBorderRed) && test(r->m_nBorderGreen) && test(r->m_nBorderBlue);
    };
    auto nonNegative = [](int16_t v) { return v >= 0; };
    // The box is filled only when all three fill components are colours (0 or more) or all three
    // are -2, which means button face. Any other mix leaves the inside unpainted.
    if (all(e, true, nonNegative) || all(e, true, [](int16_t v) { return v == -2; })) {
        CBrush fill;
        fill.CreateSolidBrush(all(e, true, nonNegative) ? RGB(e->m_nFillRed, e->m_nFillGreen, e->m_nFillBlue)
                                                        : buttonFace);
        dc->FillRgn(&region, &fill);
    }
    int borderWidth = static_cast<int>(border);
    // The border is skipped when its width truncates to 0 or any component is below -2. Otherwise
    // a component of -1 or -2 makes the whole border button face.
    bool belowMinusTwo = e->m_nBorderRed < -2 || e->m_nBorderGreen < -2 || e->m_nBorderBlue < -2;
    if (borderWidth > 0 && !belowMinusTwo) {
        CBrush frame;
        frame.CreateSolidBrush(all(e, false, nonNegative)
                                   ? RGB(e->m_nBorderRed, e->m_nBorderGreen, e->m_nBorderBlue)
                                   : buttonFace);
        // FrameRgn paints the border inside the region's edge.
        dc->FrameRgn(&region, &frame, borderWidth, borderWidth);
    }
}

void DrawScreenStringRow(CDC* dc, int x, int y, int dx, int dy)
{
    // Draws the Panorix strings 110 to 117, each placed dx, dy further along than the one before.
    for (int i = 0; i < 8; ++i) {
        const char* text = GetPanorixString(static_cast<int16_t>(110 + i));
        dc->TextOut(x + dx * i, y + dy * i, text, static_cast<int>(std::strlen(text)));
    }
}

void LoadPlanDisplayColors()
{
    static const char* const kinds[PlanElementKinds] = {"EWall", "IWall", "UWall", "Win", "Door"};
    static const char* const components[3] = {"Red", "Green", "Blue"};
    const char* prefix = BlackDiagramBackground ? "Black" : "White";
    for (int k = 0; k < PlanElementKinds; ++k)
        for (int active = 0; active < 2; ++active)
            for (int c = 0; c < 3; ++c) {
                // Keys such as "BlackEWallActiveRed" or "WhiteDoorBlue": the prefix follows the
                // diagram background, so each background has its own set of colours.
                CString key = CString(prefix) + kinds[k] + (active ? "Active" : "") + components[c];
                int value = GetIniInt("PlanDisplaySettings", key, 0);
                // INI values are clamped to 0..255, and missing ones give 0.
                PlanColors[k][active][c] = static_cast<int16_t>(std::clamp(value, 0, 255));
            }
    // Recording the background and the INI write count lets RefreshPlanDisplayColors tell when a
    // reload is needed.
    TheCoreState.PlanColorsBackground = BlackDiagramBackground;
    TheCoreState.PlanColorsIniWrites = IniWriteCount();
}

void RefreshPlanDisplayColors()
{
    // Any INI write since the last load triggers a reload, whether or not it touched these keys.
    if (TheCoreState.PlanColorsBackground != BlackDiagramBackground ||
        TheCoreState.PlanColorsIniWrites != IniWriteCount())
        LoadPlanDisplayColors();
}

COLORREF GetPlanElementColor(int16_t commandIndex, int16_t active)
{
    const int commands[PlanElementKinds] = {
        FloorPlanIndexTable[FloorPlanExteriorWall], FloorPlanIndexTable[FloorPlanInteriorWall],
        FloorPlanIndexTable[FloorPlanUndergroundWall], FloorPlanIndexTable[FloorPlanWindow],
        FloorPlanIndexTable[FloorPlanDoor]};
    // The command index is matched against the floor plan table's entries for the five kinds; a
    // command that matches none is drawn black.
    for (int k = 0; k < PlanElementKinds; ++k)
        if (commands[k] == commandIndex) {
            const int16_t* c = PlanColors[k][active ? 1 : 0];
            return RGB(c[0], c[1], c[2]);
        }
    return RGB(0, 0, 0);
}

double LineAngleDegrees(double x1, double y1, double x2, double y2)
{
    // The result is in radians, counter-clockwise with screen y pointing down, and ranges from
    // -pi/2 to under 3pi/2. (0,0) to (1,-1) gives pi/4, a point straight below gives -pi/2, and
    // two equal points also give -pi/2.
    const double pi = DegToRad(180);
    if (x1 == x2)
        return y2 >= y1 ? -pi / 2 : pi / 2;
    if (y1 == y2)
        return x2 >= x1 ? 0 : pi;
    double angle = -std::atan((y2 - y1) / (x2 - x1));
    return x2 < x1 ? angle + pi : angle;
}

float DegToRad(float degrees)
{
    return static_cast<float>(degrees / 180.0 * Pi);
}

float RadToDeg(float radians)
{
    return static_cast<float>(radians / Pi * 180.0);
}

float SafeDivide(float a, float b)
{
    // A zero divisor gives 0 instead of an infinity or NaN.
    return b == 0.0f ? 0.0f : a / b;
}

void NiceAxisRange(double& maximum, double& minimum, double& step)
{
    const double a = maximum;
    const double b = minimum;
    double top = 1e-12;
    // top is multiplied by ten, starting from 1e-12, until it is no longer below the maximum;
    // bottom goes downward the same way until it is no longer above the minimum.
    while (top < a)
        top *= 10;
    double bottom = -1e-12;
    while (bottom > b)
        bottom *= 10;
    // The step is a tenth of the larger of the two magnitudes.
    step = top > std::fabs(bottom) ? top / 10 : -bottom / 10;
    // top is stepped down until it falls below the maximum, then moved one step back up. For
    // maximum 37 and minimum 0: top reaches about 100, the step is 10, and top goes down to 30 and
    // ends at 40. With a minimum of -12, bottom reaches about -100, steps up to -10 and ends at
    // -20.
    while (a < top && top >= 1e-12)
        top -= step;
    top += step;
    // A minimum of zero or more always gives an axis that starts at 0.
    if (b >= 0) {
        bottom = 0;
    } else {
        while (b > bottom && bottom <= -1e-12)
            bottom += step;
        bottom -= step;
    }
    maximum = top;
    minimum = bottom;
}

void GetWindowRectByMode(CWnd* window, int16_t mode, RECT& out)
{
    // Mode 0 gives the client area, 1 the client area in screen coordinates, 2 the window in
    // screen coordinates, 3 the window relative to the client origin, and 4 the first child's
    // window in screen coordinates. A missing child or any other mode leaves out unchanged.
    switch (mode) {
    case 0:
        window->GetClientRect(&out);
        break;
    case 1:
        window->GetClientRect(&out);
        window->ClientToScreen(&out);
        break;
    case 2:
        window->GetWindowRect(&out);
        break;
    case 3:
        window->GetWindowRect(&out);
        window->ScreenToClient(&out);
        break;
    case 4:
        if (CWnd* child = window->GetWindow(GW_CHILD))
            child->GetWindowRect(&out);
        break;
    default:
        break;
    }
}

void NormalizeRect(RECT& rect)
{
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
}

void ClampPointToRect(POINT& point, RECT rect)
{
    // The copy is normalized first, so a rectangle given with swapped corners still clamps
    // correctly.
    NormalizeRect(rect);
    auto clamp = [](int value, int low, int high) {
        // Using max(low, high) keeps the range valid for an empty rectangle, where the point goes
        // to the left or top edge.
        return static_cast<int16_t>(std::clamp(value, low, std::max(low, high)));
    };
    // Right and bottom are exclusive, so the point ends at most one pixel inside them; the result
    // is stored as a 16-bit value.
    point.x = clamp(point.x, rect.left, rect.right - 1);
    point.y = clamp(point.y, rect.top, rect.bottom - 1);
}
