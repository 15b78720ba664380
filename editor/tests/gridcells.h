// The cells of a data-bound grid as a person reads them and chooses in
// them: the text a cell shows through the grid kit's entry, the values of a
// choice cell's items, and a choice made with the keyboard.
#pragma once

#include "kitentry.h"
#include "screens/kapspread.h"

#include "harness/headless.h"
#include "spread/spread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

inline std::string CellText(CKAPSpread* grid, int32_t column, int32_t row)
{
    auto text = KitEntry<spread::entry::GetTextProc>(spread::GridModule, spread::entry::GetText);
    EXPECT_TRUE(text) << "the grid kit's text entry";
    char buffer[256] = "";
    if (text)
        text(grid->m_hWnd, column, row, buffer);
    return buffer;
}

// The values of the items of a cell's choice list: the cell's own list, else
// its column's.
inline std::vector<int32_t> ChoiceValues(CKAPSpread* grid, int32_t column, int32_t row)
{
    std::vector<int32_t> values;
    int shared = -1, own = -1;
    for (int i = 0; i < grid->m_choiceColumn.GetSize(); ++i) {
        if (grid->m_choiceColumn[i] != column - 1)
            continue;
        if (grid->m_choicePosition[i] == row - 1)
            own = i;
        else if (grid->m_choicePosition[i] == -1)
            shared = i;
    }
    int list = own >= 0 ? own : shared;
    if (list >= 0)
        for (int i = grid->m_choiceFirst[list]; i <= grid->m_choiceLast[list]; ++i)
            values.push_back(grid->m_choiceValues[i]);
    return values;
}

// Chooses the item of that value in a choice cell as a person does with the
// keyboard: the list dropped down, the item's line, Enter.
inline void ChooseInCell(harness::HeadlessProgram& program, CKAPSpread* grid, int32_t column, int32_t row,
                         int32_t value)
{
    std::vector<int32_t> values = ChoiceValues(grid, column, row);
    auto at = std::find(values.begin(), values.end(), value);
    ASSERT_NE(at, values.end()) << value;
    LONG index = at - values.begin();
    grid->SetFocus();
    grid->SetActiveCell(column, row);
    program.PumpUntilIdle();
    auto message =
        KitEntry<spread::entry::ChoiceMessageProc>(spread::GridModule, spread::entry::ChoiceMessage);
    ASSERT_TRUE(message) << "the grid kit's choice entry";
    LONG current = message(grid->m_hWnd, column, row, CB_GETCURSEL, 0, 0);
    program.KeyDown(VK_MENU);
    program.Key(VK_DOWN);
    program.KeyUp(VK_MENU);
    for (LONG i = std::max<LONG>(current, 0); i < index; ++i)
        program.Key(VK_DOWN);
    for (LONG i = index; i < current; ++i)
        program.Key(VK_UP);
    program.Key(VK_RETURN);
    program.PumpUntilIdle();
}
