// A part of a surface as a Cairo image, for PNG snapshots and printed pages.
#pragma once

#include "win/gdiregion.h"
#include "win/gdisurface.h"

#include <cairo.h>

namespace gdi::internal {

// A new image of `part` (within the surface), or null when Cairo cannot
// make one; the caller destroys it.
cairo_surface_t* CairoImageOf(const Surface& surface, const Rect& part);

} // namespace gdi::internal
