// PANORIX's exported calls.
#pragma once

#include "panorix/panorixdata.h"
#include "panorix/pxsymbols.h"
#include "panorix/pxunits.h"

#include "win/exports.h"

// The units label of a units index (1 to the number of labels): the metric
// one when metric is nonzero, else the English one; null outside the range.
MODULE_EXPORT const CString* PXGETUNITSSTRING(int16_t index, int16_t metric);
// Reads the units file into the table and rewrites its cache.
MODULE_EXPORT BOOL PXREADUNITSDATA(int16_t showErrors);
