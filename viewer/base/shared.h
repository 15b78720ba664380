// What every viewer window shares: the screen's metrics and text units, the
// pens, brushes and fonts made once when the frame is created, and small
// text helpers.
#pragma once

#include "base/viewerstate.h"
#include "classlib.h"

#include <cstdint>

// The full-screen client size (less the menu's height) and its scale
// against the 800 x 562 screen the scaled fonts were designed on.
extern int16_t& ScreenWidth;
extern int16_t& ScreenHeight;
extern float& ScreenScaleX;
extern float& ScreenScaleY;
// The frame's default font: its cell and its height in tenths of a point.
extern int16_t& SysCharHeight;
extern int16_t& SysCharWidth;
extern int16_t& SysFontTenthsPt;

// 0 window colour, 1 button face, 2 dotted black, 3 solid black.
extern CPen* (&SharedPens)[4];
// 0 button face, 1 white, 2 black, 3 light grey.
extern CBrush* (&SharedBrushes)[4];

// Reads the metrics through the frame's device context and makes the
// shared pens, brushes and fonts (again, when called again).
void InitSharedGdiObjects(CWnd* frame);
void DeleteSharedGdiObjects();
// The shared font of a kind 0 to 9, the kind-7 font for any other kind;
// null before InitSharedGdiObjects. The caller never frees it.
CFont* GetSharedFont(int kind);

// Text units: n horizontal units are n x SysCharWidth / 7 pixels, n
// vertical ones n x SysCharHeight / 16, in 16-bit arithmetic.
int16_t TextUnitsX(int n);
int16_t TextUnitsY(int n);

// The carriage returns (13) in a text.
int16_t CountLineBreaks(const char* text);
