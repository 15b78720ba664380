// The schedule editor's annual page: up to five annual schedules compared
// as coloured year bars with a key of their week schedules, and the active
// schedule's name, TYPE, GROUP and week list edited below them.
#pragma once

#include "dialogs/scheddaypage.h"
#include "dialogs/schededitor.h"
#include "screens/kaptabdlg.h"
#include "screens/listedit.h"

#include "classlib.h"

#include <cstdint>

class CKAPSpread;

// The three lists of the active schedule in its TYPE's keyword set, as the
// data library holds them; a change of them is one edit of the model.
class ModelWeekList : public WeekListStore {
public:
    explicit ModelWeekList(CWnd* page);

    int16_t Count() override;
    BOOL SetCount(int16_t count) override;
    BOOL OkToAdd() override;
    BOOL Relocate() override;
    void Begin() override;
    BOOL Shift(int16_t first, int16_t shift) override;
    BOOL GetDate(int16_t element, WeekEndDate& date) override;
    BOOL SetDate(int16_t element, WeekEndDate date) override;
    BOOL Commit() override;
    void RollBack() override;

private:
    CWnd* m_pPage;
    ListEdit m_edit;
    int16_t m_keywords[3]; // WEEK-SCHEDULES, MONTH, DAY
    int32_t m_reference = 0;
};

class CSchAnnTabDlgPage : public CSchedulePage {
    DECLARE_DYNAMIC(CSchAnnTabDlgPage)
public:
    CSchAnnTabDlgPage(CPropertySheet* sheet, int16_t start);
    ~CSchAnnTabDlgPage() override;

    BOOL CreateScreenControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void ComputeLayout();
    void SelectComparisonEntries(BOOL force);
    void RefreshEditSection();
    void ChangeWeekList(int16_t buttonId);
    void DrawYearBars(CDC& dc);
    void DrawWeekBox(CDC& dc, const CRect& box, int16_t colour);
    // Reads the compared rows' lists, each in its own schedule's keyword
    // set, into the year-bar data.
    void ReadYearBars();

    // The layout in pixels, computed at every build.
    struct Layout {
        int comboLeft = 0, comboRight = 0, firstRowTop = 0, rowPitch = 0;
        int barLeft = 0, barTop = 0, barHeight = 0;
        float barWidth = 0;
        int keyLeft = 0, keyColumns = 2, keyPitch = 0, keyNameWidth = 0, keyRowHeight = 0;
        int keyTop = 0, keyHeight = 0;
        int editTop = 0;
        int editComboLeft = 0, nameLeft = 0, nameRight = 0, typeRight = 0, groupRight = 0;
        int nameTop = 0, typeTop = 0, groupTop = 0;
        int buttonLeft = 0, buttonRight = 0, buttonHeight = 0, buttonPitch = 0, firstButtonTop = 0;
        int gridLeft = 0, gridTop = 0, gridRight = 0, gridBottom = 0;
        int rows = 0;
    } m_layout;

    CWnd* m_pCompareCombos[ScheduleComparisonSlots] = {};
    CWnd* m_pNameCombo = nullptr;
    CWnd* m_pTypeCombo = nullptr;
    CWnd* m_pGroupCombo = nullptr;
    CKAPSpread* m_pGrid = nullptr;
    CWnd* m_pButtons[3] = {};
    CFont m_boldFont;
    YearBarData m_bars;
    BOOL m_bFirstShown = FALSE;

protected:
    afx_msg void OnPaint();
    afx_msg LRESULT OnStoreValue(WPARAM id, LPARAM);
    afx_msg LRESULT OnCtrlFocus(WPARAM id, LPARAM);
    afx_msg LRESULT OnRefreshAll(WPARAM, LPARAM) { return 1; }
    DECLARE_MESSAGE_MAP()
};
