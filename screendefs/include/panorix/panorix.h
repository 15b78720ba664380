// PANORIX's exported calls.
#pragma once

#include "panorix/panorixdata.h"
#include "panorix/pxdefdata.h"
#include "panorix/pxstrings.h"
#include "panorix/pxsymbols.h"
#include "panorix/pxunits.h"

#include "win/exports.h"

// The units label of a units index (1 to the number of labels): the metric
// one when metric is nonzero, else the English one; null outside the range.
MODULE_EXPORT const CString* PXGETUNITSSTRING(int16_t index, int16_t metric);
// Reads the units file into the table and rewrites its cache.
MODULE_EXPORT BOOL PXREADUNITSDATA(int16_t showErrors);

// The string, bitmap and metafile tables: each read replaces the table
// whole, from its cache while that is current, else from its text file.
MODULE_EXPORT BOOL PXREADSTRINGDATAARRAY(int16_t showErrors);
MODULE_EXPORT BOOL PXREADBITMAPDATAARRAY(int16_t showErrors);
MODULE_EXPORT BOOL PXREADMETAFILEDATAARRAY(int16_t showErrors);
// The text of a string id; null when there is none. The string file lists
// its ids in ascending order (unsigned): the search ends at a greater id.
MODULE_EXPORT const char* PXGETSTRING(int16_t id);
// The file name of the first entry with the id; null when there is none.
MODULE_EXPORT const CString* PXGETBITMAP(int32_t id);
MODULE_EXPORT const CString* PXGETMETAFILE(int32_t id);

// The default data of every keyword, checked against the loaded keyword
// definitions when read from text.
MODULE_EXPORT BOOL PXREADDEFAULTDATAARRAY(int16_t showErrors);
// The record of a keyword index; null when there is none.
MODULE_EXPORT CPXDefData* PXGETDEFAULTDATA(int16_t keyword);

// The free ids of every id range, at most maxConsecutive in a row and
// absoluteMax in all per range (limits of 0 or less never stop a range),
// and the listing of where the screens use each command and keyword. FALSE
// when there are no definitions or the file cannot be written.
MODULE_EXPORT BOOL PXWRITEDATAWINIDFILE(int16_t maxConsecutive, int16_t absoluteMax);
MODULE_EXPORT BOOL PXWRITECOMKEYLISTING();
