// The viewer's program-wide state in records: every metric, shared drawing
// object, list and flag that outlives a call. This record holds the base's;
// the rooms above keep records of their own (files/filesstate.h,
// report/reportstate.h, shell/shellstate.h). The names the rest of the
// viewer reads and writes (ScreenWidth, SharedPens, ProjectList, ...) are
// references to their members, declared beside the code they belong to and
// bound where that code is defined, at constant initialisation (constinit),
// so no initialiser of another file ever sees one unbound; each member starts
// at the value a new process has.
#pragma once

#include "classlib.h"

#include <cstdint>
#include <vector>

struct KitCall;

inline constexpr int SharedFontCount = 10;

struct BaseState {
    // The screen's metrics and the frame's font (shared.h).
    int16_t ScreenWidth = 0;
    int16_t ScreenHeight = 0;
    float ScreenScaleX = 1.0f;
    float ScreenScaleY = 1.0f;
    int16_t SysCharHeight = 0;
    int16_t SysCharWidth = 0;
    int16_t SysFontTenthsPt = 0;
    // The shared pens, brushes and fonts (shared.h): owned here,
    // ResetViewerState deletes them.
    CPen* SharedPens[4] = {};
    CBrush* SharedBrushes[4] = {};
    CFont* SharedFonts[SharedFontCount] = {};
    // The button class's own procedure, which the font buttons call on
    // (controls.h).
    WNDPROC FontButtonSuperProc{};
    // The graph kit's call log while one is set (graphkitcalls.h); the
    // caller owns it.
    std::vector<KitCall>* KitCallLog = nullptr;
};

extern BaseState TheBaseState;

// A room above this one registers the function that resets its record,
// once, from a namespace-scope initialiser of the file that defines it.
bool RegisterViewerStateReset(void (*reset)());

// Puts the base's record and every registered room's back to their start
// values, as a new process has them, and releases what they own: for a
// program that runs the viewer more than once (the tests), between two runs,
// with no window of the viewer left.
void ResetViewerState();
