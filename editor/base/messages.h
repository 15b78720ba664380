// The window messages private to the program, in one list so that no two
// share a number: what the frame, the views, the dialogs and the controls
// send each other.
#pragma once

#include "classlib.h"

inline constexpr UINT WM_GETNAVBARFLAGS = 0x8001;
inline constexpr UINT WM_GETMENUID = 0x8002;
inline constexpr UINT WM_DRAWCTRLFRAME = 0x8003;
inline constexpr UINT WM_GETVALUESTATUS = 0x8004;
// The frame's own message of a move between modules (wParam the target).
inline constexpr UINT WM_NAVIGATE = 0x8005;
inline constexpr UINT WM_RELOADGRIDS = 0x8006;
inline constexpr UINT WM_REBUILDSCREEN = 0x8007;
inline constexpr UINT WM_REFRESHVALUE = 0x8008;
inline constexpr UINT WM_REFRESHALL = 0x8009;
inline constexpr UINT WM_STOREVALUE = 0x800A;
inline constexpr UINT WM_DATACHANGED = 0x800F;
inline constexpr UINT WM_CTRLFOCUS = 0x8011;
inline constexpr UINT WM_PRESSOK = 0x8012;
inline constexpr UINT WM_PRESSCANCEL = 0x8013;
inline constexpr UINT WM_REDRAWLABEL = 0x8014;
inline constexpr UINT WM_QUERYSELCHANGE = 0x8015;
inline constexpr UINT WM_EDITCHAR = 0x8016;
inline constexpr UINT WM_REEVALUATE = 0x801C;
