// The Data Series page's grid as a user works it in the tests: a line of a
// drop-down cell chosen (the cell's selection, then the grid's change
// notification) and the lines a cell offers.
#pragma once

#include "res/lumiraids.h"
#include "sheets/dataseriespage.h"

#include "harness/headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace seriesgrid {

// The user chooses line `line` of a drop-down cell of series `series`.
inline void Choose(harness::HeadlessProgram& program, CDataSeriesPage& page, int16_t column, int16_t series,
                   int line)
{
    page.m_grid.ChoiceMessage(column, series + 1, CB_SETCURSEL, static_cast<WORD>(line), 0);
    spread::EditEnded ended{column, series + 1, 1};
    page.SendMessage(spread::EditEndedMessage, IDC_DATA_SERIES_GRID, reinterpret_cast<LPARAM>(&ended));
    program.PumpUntilIdle();
}

inline std::string Text(CDataSeriesPage& page, int16_t column, int16_t series)
{
    return static_cast<const char*>(page.m_grid.CellText(column, series + 1));
}

// The lines of a drop-down cell, read by choosing each; its text is put back.
inline std::vector<std::string> Lines(CDataSeriesPage& page, int16_t column, int16_t series)
{
    CSpread& grid = page.m_grid;
    const std::string before = Text(page, column, series);
    std::vector<std::string> lines;
    const LONG count = grid.ChoiceMessage(column, series + 1, CB_GETCOUNT, 0, 0);
    for (LONG i = 0; i < count; ++i) {
        grid.ChoiceMessage(column, series + 1, CB_SETCURSEL, static_cast<WORD>(i), 0);
        lines.push_back(Text(page, column, series));
    }
    grid.SetText(column, series + 1, before.c_str());
    return lines;
}

// The user presses the button a non-hourly series shows where its entry
// is, found by the grid's own hit test.
inline void PressEntryButton(harness::HeadlessProgram& program, CDataSeriesPage& page, int16_t series)
{
    CSpread& grid = page.m_grid;
    RECT client{};
    grid.GetClientRect(&client);
    POINT at{-1, -1};
    for (int y = 0; y < client.bottom && at.x < 0; y += 2)
        for (int x = 0; x < client.right && at.x < 0; x += 4) {
            CSpread::Cell column = 0, row = 0;
            if (grid.CellAtPoint(&column, &row, static_cast<int16_t>(x), static_cast<int16_t>(y)) &&
                column == CDataSeriesPage::SeriesColumn && row == series + 1)
                at = {static_cast<int16_t>(x + 6), static_cast<int16_t>(y + 4)};
        }
    ASSERT_GE(at.x, 0) << "no button in row " << series + 1;
    grid.ClientToScreen(&at);
    program.Click(at.x, at.y);
    program.PumpUntilIdle();
}

} // namespace seriesgrid
