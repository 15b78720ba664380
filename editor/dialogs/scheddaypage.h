// The schedule editor's day page: one day schedule (DAY-SCHEDULE) edited as
// a bar graph of its 24 hourly values, by typing under each hour or by
// dragging the bar at the top of its column, or, for the two reset types,
// as the reset temperatures and hours. Also the DAY-SCHEDULE TYPE tests and
// the sheet size that the week pages share.
#pragma once

#include "screens/kaptabdlg.h"

#include "classlib.h"

#include <cstdint>

// The size of the schedule editor's sheet and of each of its pages, in
// pixels.
CSize ScheduleSheetSize();

// The TYPE value of a day schedule: `typeValue` itself when not negative,
// else TYPE of the component `reference` (-1 the active one) read from the
// model; -1 when it cannot be read.
int32_t GetDayScheduleType(int32_t typeValue, int32_t reference = -1);
// A 24-hour profile in VALUES (TYPE 1 to 10).
BOOL IsProfileDayType(int32_t typeValue, int32_t reference = -1);
// A profile with flag hours (TYPE 7, 8 or 10).
BOOL IsFlagDayType(int32_t typeValue, int32_t reference = -1);
// A reset schedule (TYPE 11 or 12).
BOOL IsResetDayType(int32_t typeValue, int32_t reference = -1);

// The value an hour holds when it is flagged.
inline constexpr float DayFlagValue = -999.0f;

// The DAY-SCHEDULE keywords of one TYPE's keyword set, in table order:
// TYPE, VALUES, SCALE, BIAS for the profiles; TYPE, OUTSIDE-HI,
// OUTSIDE-LO, SUPPLY-HI, SUPPLY-LO, DAY-HOURS, OUTSIDE-HI2, OUTSIDE-LO2,
// SUPPLY-HI2, SUPPLY-LO2 for the resets. Unused positions are 0.
struct DayScheduleKeyword {
    int16_t keyword = 0;
    int16_t dataType = 0;
    int16_t elements = 0;
    int16_t symbolType = 0;
    int16_t units = 0;
    int16_t element = 0; // the element a control shows
};
struct DayScheduleKeywords {
    int16_t resolved = 0;
    int16_t command = 0;
    DayScheduleKeyword keywords[10];
};
// Resolves the table for the TYPE value; `resolved` stays 0 when
// DAY-SCHEDULE or one of the TYPE's keywords is unknown.
DayScheduleKeywords ResolveDayScheduleKeywords(int32_t typeValue);

class CKAPComboBox;
class CKAPEdit;
// Sizes a page of the schedule editor to the sheet.
void SizeToScheduleSheet(CWnd* page);
// A page of the schedule editor: sized to the sheet when its window is made,
// and building its controls at its first initialisation when it is the
// start page.
class CSchedulePage : public CKAPTabDlgPage {
    DECLARE_DYNAMIC(CSchedulePage)
public:
    using CKAPTabDlgPage::CKAPTabDlgPage;

    BOOL OnInitDialog() override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT createStruct);
    DECLARE_MESSAGE_MAP()
};
// The top of a schedule page: its background, the label of the box of the
// active component and the line under it.
void PaintSchedulePageHeader(CDC& dc, CWnd* page, CWnd* activeCombo, const char* label);
// A data-bound edit of a schedule page, placed in pixels, on the element of
// the keyword of the command's active component; null when not made.
CKAPEdit* MakeScheduleEdit(CWnd* page, int16_t id, const CRect& place, int16_t command,
                           const DayScheduleKeyword& k, int16_t element, int16_t precision,
                           const char* status, DWORD alignment);
// A data-bound box of a schedule page, placed in design units (in pixels
// when `scaleFlag` is 0), bound to the keyword (or the component list or
// name) of the command's active component, or to a project setting with
// command 0, filled and showing its value; null when not made.
CKAPComboBox* MakeScheduleCombo(CWnd* page, int16_t id, const CRect& place, int16_t command, int16_t keyword,
                                const DayScheduleKeyword* k, int16_t target, const char* status,
                                int16_t scaleFlag = 1);

// The value axis of the day graph for its largest value: the top, and the
// steps of the ticks, the labels and the grid lines.
struct DayScale {
    float top = 1;
    float tick = 0.05f;
    float label = 0.1f;
    float grid = 0.25f;
};
DayScale ComputeDayScale(float largest);
// The label under the boundary after hour h (0-23): "3 am" ... "Noon" ...
// "9 pm" every three hours, empty elsewhere.
CString DayHourLabel(int hour);
// A value as a dragged bar shows it in its hour's edit: one decimal from 1
// up, else two decimals without the leading zero (".45").
CString DragValueText(float value);

// One hour bar: an invisible handle over the top of its hour's column that
// shows the sizing cursor and tells the page when it is pressed.
class CKAPHourWnd : public CWnd {
    DECLARE_DYNAMIC(CKAPHourWnd)
public:
    // The rectangle is in the parent's pixels.
    BOOL Create(const RECT& rect, CWnd* parent, UINT id, int16_t autoDelete);

    int16_t m_nAutoDelete = 0;

protected:
    void PostNcDestroy() override;
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};

// The command an hour bar sends its page when pressed.
inline constexpr UINT HourBarCommand = 32780;

class CSchDayTabDlgPage : public CSchedulePage {
    DECLARE_DYNAMIC(CSchDayTabDlgPage)
public:
    CSchDayTabDlgPage(CPropertySheet* sheet, int16_t start);

    BOOL OnInitDialog() override;
    BOOL CreateScreenControls() override;
    void DrawControlFrame(int16_t id, int16_t flagA, int16_t flagB) override;

    // The value axis for the largest value; with `repaint` the page is
    // drawn again and the bars follow the values.
    void SetScale(float largest, BOOL repaint);
    // Places hour h's bar at the value's height.
    void MoveHourBar(int hour, float value);
    // Hour h's column after its value changed: drawn again, or the whole
    // graph rescaled when the value passed the top.
    void RefreshColumn(int hour);
    // Stores VALUES element h of the active day schedule and refreshes
    // every hour.
    void StoreHourValue(int hour, float value);

    // What the graph shows, for the paint and for tests.
    int32_t m_lType = 0;
    int32_t m_lTypeSymbol = 0;
    float m_aValues[24] = {};
    int16_t m_aFlags[24] = {};
    DayScale m_scale;
    float m_fPixelsPerHundredth = 0;
    int m_nLeft = 0, m_nRight = 0, m_nTop = 0, m_nBottom = 0;
    float m_fColumnWidth = 0;
    int16_t m_bHasFlags = 0;
    int m_nFlagRowBottom = 0;
    CWnd* m_pDayCombo = nullptr;
    CWnd* m_pNameCombo = nullptr;
    CWnd* m_pTypeCombo = nullptr;
    CWnd* m_pResetEdits[10] = {};

protected:
    // The hour's left and right pixel boundaries.
    int ColumnLeft(int hour) const;
    int ColumnRight(int hour) const;
    // Hour h's value in the model, 0 when it cannot be read.
    float ReadHourValue(int hour) const;
    // Reads the 24 values and their flag marks from the model.
    void ReadValues();
    // The refresh after a store: flag boxes, edits and columns.
    void RefreshHours();
    void CreateProfileControls(const DayScheduleKeywords& keys);
    void CreateResetControls(const DayScheduleKeywords& keys);
    void PaintProfile(CDC& dc);
    void PaintResetLabels(CDC& dc, const DayScheduleKeywords& keys);
    // The value under a client y, in hundredths rounded.
    float ValueAtY(int y) const;
    // Part of a column between two heights, as the drag draws it.
    void DrawColumnPart(CDC& dc, int hour, float from, float to);
    void DrawColumnGrid(CDC& dc, int hour, float above);

    afx_msg void OnPaint();
    afx_msg LRESULT OnStoreValue(WPARAM id, LPARAM);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnHourBarCommand();
    afx_msg LRESULT OnRefreshAll(WPARAM, LPARAM);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()
};
