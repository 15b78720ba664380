// What the screens' action buttons and list commands (31000-31999) do
// beyond opening a dialog: the holiday list's keywords, and the grids the
// list commands work on.
#pragma once

#include <cstdint>

// The grid of a polygon's vertices and the grid of the HOLIDAYS dialog,
// each a child of the dialog whose button was pressed.
inline constexpr int PolygonGridId = 31033;
inline constexpr int HolidayGridId = 11668;

// The command index of HOLIDAYS and the keyword indexes of its lists MONTHS
// and DAYS; 0 until LoadHolidayKeywords resolved them.
extern int32_t& HolidaysCommand;
extern int32_t& HolidayMonthsKeyword;
extern int32_t& HolidayDaysKeyword;

// Resolves the holiday indexes: 1 when both keywords were found, else 0.
int16_t LoadHolidayKeywords();

// Whether ScreenButtonCommand has something to do for the id (a screen
// button's or menu's target 31000-31999); the state of the model and of the
// program may still keep it from doing it.
bool IsScreenButtonCommand(unsigned id);
