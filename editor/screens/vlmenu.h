// The main-menu view: a module state whose screen definition is a menu (above
// all MAIN) shown as a form on template 101. Its controls are built once from
// the menu's cases; its boxes, lines, labels, captions and static values are
// painted stretched over the whole view as if it were 800 x 562 design units.
// The first menu painted after start-up then marks the document unmodified,
// offers the start-up notice and says when the definitions did not load.
#pragma once

#include "classlib.h"
#include "typedarrays.h"

#include <cstdint>

class CPXControl;

class CVLMenu : public CFormView {
    DECLARE_DYNCREATE(CVLMenu)
public:
    // The navigation-bar flags are 2 when the view is made outside the main
    // menu's state, else 0: the main menu shows no bars.
    CVLMenu();

    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;
    // A selection change of a data-bound combo box is stored at once.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The (command, keyword) pairs the display conditions of the built cases
    // read.
    CIntArray m_aConditionCommands;
    CIntArray m_aConditionKeywords;
    int16_t m_nNavBarFlags = 0;
    // The menu definition's help topic: Topic Help of a control that has
    // none of its own.
    int16_t m_nHelpTopic = 0;

protected:
    // Creates the controls of every case of the menu that applies.
    void BuildControls();
    // The caption, units and frame of an EDIT, NAVEDIT or COMBO record.
    void DrawControlCaption(CDC* dc, const CPXControl* record, double sx, double sy);
    // The first-paint steps, run once per program run after the first paint
    // of a menu screen has ended.
    void RunFirstPaintSteps();

    afx_msg void OnPaint();
    afx_msg LRESULT OnGetNavBarFlags(WPARAM, LPARAM);
    afx_msg LRESULT OnRefreshAll(WPARAM, LPARAM);
    afx_msg LRESULT OnDataChanged(WPARAM, LPARAM);
    afx_msg LRESULT OnReloadGrids(WPARAM, LPARAM);
    afx_msg LRESULT OnFirstPaintSteps(WPARAM, LPARAM);

private:
    BOOL m_bBuildControls = TRUE; // the controls are still to be made

public:
    DECLARE_MESSAGE_MAP()
};

inline constexpr UINT MainMenuTemplate = 101;

// Set at start-up; the first paint of a menu screen clears it and posts its
// steps.
extern int16_t& MenuFirstPaintPending;
