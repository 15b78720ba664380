// The schedule editor's compare-weeks page: up to five week schedules side
// by side, each a row of small 24-hour profiles, one per day kind. The rows
// are the weeks of one annual schedule, the weeks the compared annual
// schedules assign to a date, or weeks the user picks.
#pragma once

#include "dialogs/scheddaypage.h"
#include "dialogs/schededitor.h"

#include "classlib.h"

#include <array>
#include <cstdint>

// A 24-hour profile in a cell: white, an hour axis with ticks every six
// hours, a value axis with ticks every quarter of `largest` (continued
// across the plot as grid lines with `grid`), and the profile filled under
// its values; a flagged hour is drawn at half the largest value.
void DrawSmallProfile(CDC& dc, const float (&values)[24], float largest, int left, int top, int width,
                      int height, BOOL grid = FALSE);

// One compared row: its week schedule (-1 none) and the dates found for it
// (-1 unknown).
struct CompareRow {
    int32_t week = -1;
    WeekEndDate start{-1, -1};
    WeekEndDate end{-1, -1};
    bool operator==(const CompareRow&) const = default;
};

// The display modes (setting 1611); the day-kind mode (setting 1601) is 0
// for the days of the week and holidays, 1 for the design days.
enum CompareDisplayMode : int16_t { CompareAnnualWeeks = 0, CompareByDate = 1, CompareChosenWeeks = 2 };

// What the page shows, kept for the program run: the rows of the current
// mode, the rows last shown in each mode, and the rows' places.
struct CompareWeeksState {
    int16_t displayMode = 0;
    int16_t dayKindMode = 0;
    std::array<CompareRow, ScheduleComparisonSlots> rows{};
    std::array<std::array<int32_t, ScheduleComparisonSlots>, 3> remembered{};
    int16_t rowComboChanged = 0;
    // The rows' geometry in pixels.
    int rowsInUse = 0;
    int rowPitch = 0;
    int firstRowTop = 0;
    int headerHeight = 0;
    int nameLineHeight = 0;
    int profileHeight = 0;
    int columnWidth = 0;
    std::array<int, 9> columnLeft{}; // the eight columns' lefts and the last right

    CompareWeeksState();
    int RowTop(int row) const { return firstRowTop + rowPitch * row; }
};
CompareWeeksState& CompareWeeks();

// The day kind (0-9) shown in a column (0-7) in a day-kind mode; -1 for an
// empty column.
int CompareColumnDay(int16_t dayKindMode, int column);

class CSchCWkTabDlgPage : public CSchedulePage {
    DECLARE_DYNAMIC(CSchCWkTabDlgPage)
public:
    CSchCWkTabDlgPage(CPropertySheet* sheet, int16_t start);

    BOOL CreateScreenControls() override;

    // Recomputes the rows of the display mode and their geometry; TRUE
    // when a row's week or dates changed.
    BOOL ComputeRows();
    // Row r's week: the one the annual schedule of comparison slot r
    // assigns to the date of settings 1621 and 1631.
    void FindWeekByDate(int row);

    int16_t m_nRebuildMode = 0;
    CWnd* m_pModeButtons[5] = {};
    CWnd* m_pAnnualCombo = nullptr;
    CWnd* m_pMonthCombo = nullptr;
    CWnd* m_pDayEdit = nullptr;
    CWnd* m_pRowCombos[ScheduleComparisonSlots] = {};

protected:
    void CreateModeControls();
    void DestroyModeControls();
    void ClearModeControls();
    // Row combo boxes selected to their rows, hidden when they have none.
    void SelectRowCombos();
    void PaintModeLabels(CDC& dc);
    void PaintColumnHeaders(CDC& dc);
    void PaintRow(CDC& dc, int row, const std::array<float, 8>& scales);
    // The band of rows, from the top of the row band down.
    void InvalidateRows();

    afx_msg void OnPaint();
    afx_msg LRESULT OnStoreValue(WPARAM id, LPARAM);
    afx_msg LRESULT OnRefreshAll(WPARAM, LPARAM) { return 1; }
    DECLARE_MESSAGE_MAP()
};
