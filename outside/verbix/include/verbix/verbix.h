// VERBIX: the names of results series. The viewer names the entries of
// hourly and weather results files with it and the editor the series of its
// hourly report blocks; one name table (numbering.h) serves all three calls.
//
// Each call writes the name into `buffer`, which holds `length` characters
// and the terminator: a longer name is cut to `length` characters, and
// nothing is written past buffer[length]. A series without a name gives the
// empty string; a null buffer or a negative length gets nothing. No C++
// exception leaves these functions.
#pragma once

#include "win/exports.h"
#include "win/types.h"

// The name of variable `variable` of hourly report `report`. Answers the
// name's length, 0 when it has none.
MODULE_EXPORT SHORT GETVERBIX(SHORT report, SHORT variable, LPSTR buffer, SHORT length);
// The name of the weather variable that a weather file's entry of report
// number `report` holds. Answers the name's length, 0 when it has none.
MODULE_EXPORT SHORT GETREPORTSTRING(SHORT report, LPSTR buffer, SHORT length);
// The name of hourly series `series` (from 1) of a report block on a
// subject of symbol type `subjectType`. Answers the name's length, 0 when
// the subject has no such series.
MODULE_EXPORT SHORT GETZRSECSTRING(SHORT subjectType, SHORT series, LPSTR buffer, SHORT length);
