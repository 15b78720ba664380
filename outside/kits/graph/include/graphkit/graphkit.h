// The graph kit: pages of numbered viewports drawn in the kit's own units,
// charts of a data block, axes, labels, legends and text, handed out as a
// metafile (or drawn straight into a window for a graph opened on one).
// Programs reach its entries by number in GSWDLL16.DLL.
//
// Units: a page opened on paper (entry 4) is 10 x resolution units per unit
// of its rectangle, so (0, 0, aspect, 1, 1000) is 10000 * aspect by 10000; a
// graph opened on a window (entry 160) has the size it is given, and entries
// 161 and 162 give a window's client size at 10 units to the pixel. A
// viewport's units are the page's, counted from its own lower-left corner;
// y grows upwards. Results are 16-bit, 0 = success; a double result comes
// back through a pointer that stays valid until the next call.
//
// Codes of the kit:
//  - colours index the 16-entry palette (entry 14; the low 4 bits count);
//  - line patterns 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot (then
//    repeating); fill patterns 0 solid, 1 to 6 hatches (horizontal, vertical,
//    two diagonals, cross, diagonal cross) in the colour over white;
//  - symbols 0 plus sign, 1 times sign, 2 triangle, 3 solid triangle, 4
//    inverse triangle, 5 solid inverse triangle, 6 square, 7 filled square,
//    8 diamond, 9 filled diamond, 10 custom square, 11 custom diamond (each
//    with a plus sign inside), 12 circle, 13 filled circle (then repeating);
//    a series given no symbol (entry 142) has none, but in a scatter the
//    plus sign;
//  - text alignment bits 2 centred, 4 right (else left); 8 baseline, 16 top
//    (else bottom); 32 turned +90 degrees, 64 turned -90; others are kept;
//  - axis kind bit 4: the axis runs upwards (else to the right); bit 2:
//    ticks stand outside the plot (below or left), else inside;
//  - chart style bits 2: bars stacked, areas side by side; 32: symbols at the
//    points of line charts; 1: lines drawn (line charts draw lines anyway);
//  - legend flags 1 border, 2 coloured text, 4 white background, 8 line
//    samples (else filled boxes);
//  - line kinds (entry 25) 4: a table line of width index and colour, else a
//    thin black line; rectangle kinds (entry 34) 1: outline only, else filled
//    with the colour.
// Entries 23 and 24 give the character cell of a font of the screen font's
// size (100 percent) on the current page, whatever font is current.
// A data value of -99999.0, or one flagged 256 (entry 143), is missing, and
// so is one that is no number.
// A pie (entries 53, 54) takes its block's rows as series and its columns as
// points: clockwise from twelve o'clock, point by point, each point's series
// in turn take their share of the circle. Labels along X (entries 76, 79)
// given after a pie in its viewport name its points: each stands beside its
// point's slices, inside the viewport, wherever x, y and spacing say.
#pragma once

#include "win/gdidefs.h"
#include "win/userdefs.h"

#include <cstdint>

namespace graphkit {

inline constexpr const char* ModuleName = "GSWDLL16.DLL";
inline constexpr double MissingValue = -99999.0;
inline constexpr std::int16_t MissingFlag = 256;

namespace entry {
using int16 = std::int16_t;
using int32 = std::int32_t;
using Strings = const char* const*;
using Words = const int16*;
using DoubleResult = const double*;

inline constexpr WORD Initialise = 1;
inline constexpr WORD ShutDown = 2;
inline constexpr WORD OpenPage = 4;
inline constexpr WORD ClosePage = 5;
inline constexpr WORD AddViewport = 6;
inline constexpr WORD SelectViewport = 8;
inline constexpr WORD ClearViewport = 11;
inline constexpr WORD SetPaletteEntry = 14;
inline constexpr WORD PageWidth = 19;
inline constexpr WORD PageHeight = 20;
inline constexpr WORD ViewportWidth = 21;
inline constexpr WORD ViewportHeight = 22;
inline constexpr WORD CharacterHeight = 23;
inline constexpr WORD CharacterWidth = 24;
inline constexpr WORD Line = 25;
inline constexpr WORD Rectangle = 34;
inline constexpr WORD Axis = 41;
inline constexpr WORD AxisOneSided = 42;
inline constexpr WORD AxisFramed = 43;
inline constexpr WORD AxisGrid = 44;
inline constexpr WORD AxisPolar = 45;
inline constexpr WORD Axis3D = 46;
inline constexpr WORD BeginDrawing = 47;
inline constexpr WORD ValueScale = 48;
inline constexpr WORD DataSize = 51;
inline constexpr WORD Pie = 53;
inline constexpr WORD Pie3D = 54;
inline constexpr WORD Bars = 55;
inline constexpr WORD Bars3D = 56;
inline constexpr WORD Lines = 58;
inline constexpr WORD LogLinear = 59;
inline constexpr WORD LogLog = 60;
inline constexpr WORD Area = 61;
inline constexpr WORD Scatter = 62;
inline constexpr WORD Polar = 63;
inline constexpr WORD HighLowClose = 64;
inline constexpr WORD StringsAlongX = 76;
inline constexpr WORD StringsAlongY = 77;
inline constexpr WORD StringsAcross = 78;
inline constexpr WORD NumbersAlongX = 79;
inline constexpr WORD NumbersAlongY = 80;
inline constexpr WORD NumbersAcross = 81;
inline constexpr WORD Legend = 82;
inline constexpr WORD Font = 83;
inline constexpr WORD Text = 84;
inline constexpr WORD TextHeight = 85;
inline constexpr WORD TextWidth = 86;
inline constexpr WORD CopyToClipboard = 97;
inline constexpr WORD TakeDrawing = 101;
inline constexpr WORD Values = 139;
inline constexpr WORD Distances = 140;
inline constexpr WORD Patterns = 141;
inline constexpr WORD Symbols = 142;
inline constexpr WORD Flags = 143;
inline constexpr WORD Colours = 144;
inline constexpr WORD OpenWindowGraph = 160;
inline constexpr WORD WindowWidth = 161;
inline constexpr WORD WindowHeight = 162;
inline constexpr WORD Tape = 165;
inline constexpr WORD Area3D = 166;
inline constexpr WORD FontFace = 169;

// The types to call them by (font triple = text kind, alignment, colour).
using InitialiseProc = int16 (*)();
using ShutDownProc = int16 (*)();
// x0, y0, x1, y1 (the page's rectangle), resolution, two words, name -> page
using OpenPageProc = int16 (*)(double, double, double, double, double, int16, int16, const char*);
using ClosePageProc = int16 (*)(int16 page);
// page, x, y, width, height, resolution -> viewport number (1 up)
using AddViewportProc = int16 (*)(int16, double, double, double, double, double);
using SelectViewportProc = int16 (*)(int16 page, int16 viewport);
using ClearViewportProc = int16 (*)(int16 how);
using SetPaletteEntryProc = int16 (*)(int16 index, int16 red, int16 green, int16 blue);
using PageSizeProc = DoubleResult (*)(int16, int16);
// The buffer, when not null, gets the result as well.
using ViewportSizeProc = DoubleResult (*)(double* into);
using CharacterSizeProc = DoubleResult (*)();
// x1, y1, x2, y2, kind, width index, colour
using LineProc = int16 (*)(double, double, double, double, int16, int16, int16);
// x1, y1, x2, y2, kind, colour
using RectangleProc = int16 (*)(double, double, double, double, int16, int16);
// x, y, length, tick, divisions, minor ticks, kind, flags
using AxisProc = int16 (*)(double, double, double, double, int16, int16, int16, int32);
// x, y, length, tick (or the length across), divisions, kind, flags
using AxisPlainProc = int16 (*)(double, double, double, double, int16, int16, int32);
// x, y, radius, divisions, minor ticks, kind, flags
using AxisPolarProc = int16 (*)(double, double, double, int16, int16, int16, int32);
// x, y, length, depth, angle1, angle2, depth step, counts, flag, kind, flags, style
using Axis3DProc = int16 (*)(double, double, double, double, double, double, double, int32, int16, int16,
                             int16, int16);
using BeginDrawingProc = int16 (*)();
using ValueScaleProc = int16 (*)(double unitsPerValue);
using DataSizeProc = int16 (*)(int16 rows, int16 columns);
using PieProc = int16 (*)(double a, double b, double radius, int16 style);
using Pie3DProc = int16 (*)(double a, double b, double radius, double view1, double view2, int16 style);
// x0, y0, spacing, bar width, (unused), style, series
using BarsProc = int16 (*)(double, double, double, double, double, int16, int16);
using Bars3DProc = int16 (*)(double, double, double, double, double, double, double, int16, int16);
// x0, y0, spacing, style, colour
using LinesProc = int16 (*)(double, double, double, int16, int16);
using LogLinearProc = int16 (*)(double, double, double, double, double, int16, int16);
using LogLogProc = int16 (*)(double, double, double, double, double, double, int16, int16);
// x0, y0, spacing, (unused), style, series
using AreaProc = int16 (*)(double, double, double, double, int16, int16);
using ScatterProc = int16 (*)(double, double, int16, int16);
using PolarProc = int16 (*)(double, double, double, int16, int16);
using HighLowCloseProc = int16 (*)(double, double, double, int16, int16);
using TapeProc = int16 (*)(double, double, double, double, double, int16, int16);
using Area3DProc = int16 (*)(double, double, double, double, double, double, int16);
// x, y, spacing, 0.0, 0.0, count, font triple, strings
using StringLabelsProc = int16 (*)(double, double, double, double, double, int16, int16, int16, int16,
                                   Strings);
// offset, extent, 0.0, 0.0, count, kit word, font triple, strings
using StringsAcrossProc = int16 (*)(double, double, double, double, int16, int16, int16, int16, int16,
                                    Strings);
// x, y, spacing, 0.0, 0.0, first value, step, decimals, count, font triple
using NumberLabelsProc = int16 (*)(double, double, double, double, double, double, double, int16, int16,
                                   int16, int16, int16);
// offset, extent, 0.0, 0.0, decimals, kit word, font triple
using NumbersAcrossProc = int16 (*)(double, double, double, double, int16, int16, int16, int16, int16);
// x, y, width, height, labels, rows, flags, font triple, colours, patterns, labels
using LegendProc = int16 (*)(double, double, double, double, int16, int16, int16, int16, int16, int16, Words,
                             Words, Strings);
// family (1 roman, 2 swiss, 3 modern, 4 script, 5 decorative), style bits
// (16 italic, 32 bold, 64 underline), size in percent of the screen font, pitch
using FontProc = int16 (*)(int16, int16, int16, int16);
using FontFaceProc = int16 (*)(int16 family, const char* face);
// x, y, font triple, text
using TextProc = int16 (*)(double, double, int16, int16, int16, const char*);
using TextSizeProc = DoubleResult (*)(int16 kind, int16 alignment, const char* text);
using CopyToClipboardProc = int16 (*)(double, double, double, double, int16, int16);
using TakeDrawingProc = HMETAFILE (*)(int16);
using ValuesProc = int16 (*)(int16 rows, int16 columns, const double* values);
using DistancesProc = int16 (*)(int16 count, const double* distances);
using WordsProc = int16 (*)(int16 count, Words words);
// window, x0, y0, width, height, resolution, two words, status -> graph
using OpenWindowGraphProc = int16 (*)(HWND, double, double, double, double, double, int16, int16, int16*);
using WindowSizeProc = DoubleResult (*)(HWND, double* into);
} // namespace entry

} // namespace graphkit
