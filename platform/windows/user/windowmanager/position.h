// Frames and client areas by style, shared by placing and by the default
// handling of WM_NCCALCSIZE and WM_WINDOWPOSCHANGED.
#pragma once

#include "windowmanager/region.h"

#include "win/user.h"

namespace user {

struct Window;

// WINDOWPOS flags the window manager adds for the default handling: the
// client area kept its size, or its place.
inline constexpr UINT SWP_NOCLIENTSIZE = 0x0800;
inline constexpr UINT SWP_NOCLIENTMOVE = 0x1000;

// How far the frame, caption and menu bar reach into a window rectangle.
Box NonClientInsets(DWORD style, DWORD exStyle, bool menu);
// The client rectangle of a window rectangle, both in the parent's coordinates.
Box DefaultClientRect(const Window& window, const Box& windowRect);

} // namespace user
