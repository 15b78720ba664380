// The clip region a program selected into a device context, read back: a
// library that draws into a context it was handed (the 3-D renderer) finds
// the picture's extent there, whatever part of the window a paint covers.
#pragma once

#include "win/gdicalls.h"

// Copies the clip region the program selected (device units, without the
// window's visible region) into `region`: 1, or 0 when none is selected, -1
// for a bad context or region.
PLATFORM_API int GetClipRgn(HDC dc, HRGN region);
