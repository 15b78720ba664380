// What every screen, diagram and dialog of the editor draws with: the screen
// metrics that turn design units (an 800 x 562 screen of 7 x 16 character
// cells) into pixels, one set of pens, brushes and fonts made once for the
// whole program, the font chooser, small drawing routines, the plan colours
// and a few geometric and arithmetic routines.
#pragma once

#include "classlib.h"
#include "classlib/dc.h"
#include "classlib/gdi.h"
#include "classlib/wnd.h"

#include <cstdint>

class CPXRect;

// Screen metrics, set by InitSharedGdiObjects.
extern int16_t& FullScreenWidth;    // the full-screen client width
extern int16_t& UsableScreenHeight; // the full-screen client height less the menu bar
extern int16_t& ScreenCharWidth;    // the system font's average character width
extern int16_t& ScreenCharHeight;   // and its height; read once, by the first window that asks
extern int16_t& ScreenScaleOn;      // always 1
extern float& ScreenSizeFactorX;    // FullScreenWidth / 800
extern float& ScreenSizeFactorY;    // UsableScreenHeight / 562
extern float& CharWidthRatio;       // 7 x ScreenSizeFactorX / ScreenCharWidth
extern float& CharHeightRatio;      // 16 x ScreenSizeFactorY / ScreenCharHeight

inline constexpr int DesignScreenWidth = 800;
inline constexpr int DesignScreenHeight = 562;
inline constexpr int DesignCharWidth = 7;
inline constexpr int DesignCharHeight = 16;

// Design units to pixels by the character ratios (integers, multiplication
// first).
inline int ScaleX(int value)
{
    return value * ScreenCharWidth / DesignCharWidth;
}
inline int ScaleY(int value)
{
    return value * ScreenCharHeight / DesignCharHeight;
}
// A rectangle of design units in pixels.
inline CRect ScaleRect(int left, int top, int right, int bottom)
{
    return CRect(ScaleX(left), ScaleY(top), ScaleX(right), ScaleY(bottom));
}

// The frame's View switches that these routines read; both start on.
extern int16_t& DefaultDialogBackground; // 0: dialogs and boxes on white, not button face
extern int16_t& BlackDiagramBackground;  // 1: diagrams on black

// The one symbol list the screens, the dialogs and the run share.
inline constexpr int SymbolListBufferSize = 34204;
extern BYTE*& SymbolListBuffer;

// Font-style flags of GetStyleFont, tested in this order.
inline constexpr int16_t FontNormal = 0x0001;
inline constexpr int16_t FontSemiBold = 0x0002;
inline constexpr int16_t FontTitle = 0x0010;
inline constexpr int16_t FontHeading = 0x0020;
inline constexpr int16_t FontLabel = 0x0040;
inline constexpr int16_t FontVerticalLabel = 0x0080;
inline constexpr int16_t FontDialog = 0x0004;
inline constexpr int16_t FontSmall = 0x0100;
inline constexpr int16_t FontSmallVertical = 0x0200;
inline constexpr int16_t FontUnderlined = 0x0400;
inline constexpr int16_t FontItalic = 0x0800;
inline constexpr int16_t FontItalicUnderlined = 0x1000;
inline constexpr int16_t FontFixed = 0x2000;

// The pens, brushes and fonts shared by the whole program. Members are
// destroyed in the reverse order of their declaration, so deleting the set
// deletes the objects in the reverse order of their creation.
struct SharedDrawingObjects {
    CPen buttonFacePen, windowPen, buttonHighlightPen, buttonShadowPen, dottedPen;
    CPen blackPen, whitePen, lightGreyPen, darkGreyPen, bluePen, redPen, cyanPen, greenPen;
    CPen thickDarkGreyPen, thickBlackPen;
    CBrush buttonFaceBrush, windowBrush, greyTextBrush, blackBrush, whiteBrush, darkGreyBrush, lightGreyBrush,
        blueBrush, redBrush, cyanBrush, greenBrush;
    CFont normalFont, normalStretchedFont, semiBoldFont, semiBoldStretchedFont, titleFont, headingFont,
        labelFont, verticalLabelFont, dialogFont, smallFont, smallVerticalFont, underlinedFont, italicFont,
        italicUnderlinedFont, fixedFont, bannerFont, bannerBoldFont;
};
extern SharedDrawingObjects*& SharedDrawing;

// Value-state text colours of the data-entry controls (14 states).
inline constexpr int TextColorStates = 14;
extern int16_t (&TextColorRed)[TextColorStates];
extern int16_t (&TextColorGreen)[TextColorStates];
extern int16_t (&TextColorBlue)[TextColorStates];

// The floor editor's bay size in pixels.
extern int16_t& BayWidth;
extern int16_t& BayHeight;

// Called once by the main frame: the symbol-list buffer, the metrics, the
// shared objects, the text colours and the bay size; the plan colours are
// read again at the next plan drawn.
void InitSharedGdiObjects(CWnd* window);
// At program end: the objects in reverse order, then the buffer.
void DeleteSharedGdiObjects();
void ReadTextMetrics(CDC* dc);

CFont* GetStyleFont(int16_t styleFlags, int16_t ignored, int16_t stretched);
int16_t GetStyleFontHeight(int16_t styleFlags, int16_t ignored, int16_t stretched);

// PXGETSTRING's text, or an empty text when the library has none.
const char* GetPanorixString(int16_t id);

void DrawLine(CDC* dc, CPen* pen, int x1, int y1, int x2, int y2);
// Kind 1 a small arrow head, 2 a large one, any other a plain line.
void DrawArrowLine(CDC* dc, CPen* pen, COLORREF colour, int16_t kind, int x1, int y1, int x2, int y2,
                   double scaleX, double scaleY);
void Draw3DRect(CDC* dc, int top, int bottom, int left, int right, int bevelWidth, BOOL sunken, BOOL outline);
void DrawSunkenBorder(CDC* dc, int left, int top, int right, int bottom);
// The whole bitmap stretched into the rectangle with the raster operation;
// nothing for a null bitmap.
void StretchBitmap(CDC* dc, HBITMAP bitmap, const CRect& place, DWORD rop);
void DrawScreenBox(CDC* dc, const CPXRect* element, CWnd* window, double zoomX, double zoomY);
// The same with a negative right or bottom counted from the reference's
// width or height (the window's client area above).
void DrawScreenBox(CDC* dc, const CPXRect* element, const RECT& reference, double zoomX, double zoomY);
void DrawScreenStringRow(CDC* dc, int x, int y, int dx, int dy);

// Plan element colours: exterior, interior and underground walls, windows
// and doors, normal and active. Load reads them from VELORA.INI; Refresh
// reads them only when the diagram background changed or the program wrote
// to VELORA.INI since they were read, so that a paint costs no file reads.
void LoadPlanDisplayColors();
void RefreshPlanDisplayColors();
COLORREF GetPlanElementColor(int16_t commandIndex, int16_t active);

// The line's direction in radians, for sine and cosine: 0 along +x, pi/2
// for a line whose y falls.
double LineAngleDegrees(double x1, double y1, double x2, double y2);
float DegToRad(float degrees);
float RadToDeg(float radians);
float SafeDivide(float a, float b);
void NiceAxisRange(double& maximum, double& minimum, double& step);

void GetWindowRectByMode(CWnd* window, int16_t mode, RECT& out);
void NormalizeRect(RECT& rect);
void ClampPointToRect(POINT& point, RECT rect);
