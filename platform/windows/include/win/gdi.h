// The graphics device interface: device contexts, pens, brushes, palettes,
// regions, raster operations, bitmaps and mapping modes.
#pragma once

#include "win/gdicalls.h"
#include "win/gdidefs.h"
#include "win/geometry.h"
#include "win/print.h"
