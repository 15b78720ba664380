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
// 0x800B and 0x800C are a status pane's id and a command id, never messages.
inline constexpr UINT WM_HOURVALUECHANGED = 0x800D;
inline constexpr UINT WM_DATACHANGED = 0x800F;
inline constexpr UINT WM_FILLELEMLIST = 0x8010;
inline constexpr UINT WM_CTRLFOCUS = 0x8011;
inline constexpr UINT WM_PRESSOK = 0x8012;
inline constexpr UINT WM_PRESSCANCEL = 0x8013;
inline constexpr UINT WM_REDRAWLABEL = 0x8014;
inline constexpr UINT WM_QUERYSELCHANGE = 0x8015;
inline constexpr UINT WM_EDITCHAR = 0x8016;
// The floor diagram's conversions of a pixel into world units, and its
// reports of the mouse's place (wParam 10 exact, else a grid precision).
inline constexpr UINT WM_DIAGTOWORLDX = 0x8017;
inline constexpr UINT WM_DIAGTOWORLDY = 0x8018;
inline constexpr UINT WM_DIAGMOUSEX = 0x8019;
inline constexpr UINT WM_DIAGMOUSEY = 0x801A;
inline constexpr UINT WM_ISDROPPEDDOWN = 0x801B;
inline constexpr UINT WM_REEVALUATE = 0x801C;
// Posted by the first menu screen painted to itself: its first-paint steps.
inline constexpr UINT WM_MENUFIRSTPAINT = 0x8030;
// Posted by the locate-site screen's paint that found its map file missing:
// the report, once the paint is over.
inline constexpr UINT WM_MAPFILEMISSING = 0x8031;
