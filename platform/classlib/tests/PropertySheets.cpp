/*
 * Tests for a property sheet run in a headless program, checking tabs, keyboard, layout,
 * validation and modal behaviour. Each test builds a sheet and adds the fixture's three counting
 * pages through AddPages. It then opens the sheet modeless with Create or modal with DoModal,
 * drives it with clicks and keys, and checks the active index, the strip's selection, the focus
 * and the pages' counters. Modeless tests call Pump after input so keys pass
 * app.PreTranslateMessage first, as in the program's own loop. Modal tests act from
 * WhenWindowAppears callbacks, because DoModal runs its own loop until the sheet ends.
 */
#include "classlib.h"
#include "harness/harness.h"
#include "resources/SheetIds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A page that counts its activations and what ended it.
class CCountingPage : public CPropertyPage {
public:
    // nIDCaption defaults to 0; only CRangePage passes a caption string, and the first test
    // expects that string, "Range", as its tab's text.
    explicit CCountingPage(UINT nIDTemplate, UINT nIDCaption = 0) : CPropertyPage(nIDTemplate, nIDCaption) {}
    // The counters only ever rise. Because the pages are fixture members reused across a test's
    // loop, the modal test resets name's OK and Cancel counts by hand between cases.
    int m_nSetActive = 0, m_nKillActive = 0, m_nOK = 0, m_nCancel = 0;

    // Counts first, then defers to the base, so activation still proceeds as usual; the Ctrl-key
    // test expects notes to reach 2 after two separate moves onto it.
    BOOL OnSetActive() override
    {
        ++m_nSetActive;
        return CPropertyPage::OnSetActive();
    }
    // The count rises before the base decides, so it also counts refused departures. On CRangePage
    // the base's answer comes from DoDataExchange's validation.
    BOOL OnKillActive() override
    {
        ++m_nKillActive;
        return CPropertyPage::OnKillActive();
    }
    // These replace the base handling with a bare count, yet the Apply test still finds m_strName
    // updated before OnOK, so the saving happens outside this override.
    void OnOK() override { ++m_nOK; }
    void OnCancel() override { ++m_nCancel; }
};

class CNamePage : public CCountingPage {
public:
    CNamePage() : CCountingPage(IDD_PAGE_NAME) {}
    // DDX shows this value in IDC_NAME and reads the edit back into it on save; the Apply test
    // changes the edit to "Library" and expects it here.
    CString m_strName = "Office";
    // Incremented by the message map below, one per IDC_PICK click and one per IDC_SHEET_CHOICE
    // selection change.
    int m_nPicked = 0;
    int m_nChoices = 0;

    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_NAME, m_strName); }
    afx_msg void OnPick() { ++m_nPicked; }
    afx_msg void OnChoice() { ++m_nChoices; }
    DECLARE_MESSAGE_MAP()
};

// IDC_SHEET_CHOICE belongs to the sheet, not this page; the commands test sends it to the sheet
// and expects it counted here, which checks that the sheet passes commands on to its active page.
BEGIN_MESSAGE_MAP(CNamePage, CCountingPage)
ON_BN_CLICKED(IDC_PICK, OnPick)
ON_CBN_SELCHANGE(IDC_SHEET_CHOICE, OnChoice)
END_MESSAGE_MAP()

// A page whose value must lie in 0 to 100 before it may be left.
class CRangePage : public CCountingPage {
public:
    // The caption string id is what names this page's tab on the strip.
    CRangePage() : CCountingPage(IDD_PAGE_RANGE, IDS_RANGE_CAPTION) {}
    // Starts inside 0 to 100, so the page can be left until a test types something else.
    int m_nValue = 50;

    // On save the value is read and then checked. Typing 500 makes the check fail, which shows a
    // "between 0 and 100" box and keeps the page active; 100 passes and is stored.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_VALUE, m_nValue);
        DDV_MinMaxInt(pDX, m_nValue, 0, 100);
    }
};

class CNotesPage : public CCountingPage {
public:
    // No data and no handlers: a plain third page for tab movement and removal.
    CNotesPage() : CCountingPage(IDD_PAGE_NOTES) {}
};

// The owner of modal sheets: it counts WM_ENTERIDLE and the keys offered to
// it as the main window.
class COwnerWnd : public CWnd {
public:
    // Only MSGF_DIALOGBOX idles are counted, so a modal sheet's loop shows up here while other
    // idles do not.
    int m_nIdle = 0;
    // Holds the last idle's sender, or a null handle when none was given; the modal test compares
    // it with the sheet's window.
    HWND m_idleFrom;
    int m_nKeysOffered = 0;

    // Never consumes the message (returns FALSE), so it only observes. The modal test expects 0,
    // showing that the sheet's loop does not offer its keys to the main window.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN)
            ++m_nKeysOffered;
        return FALSE;
    }
    afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho)
    {
        if (nWhy == MSGF_DIALOGBOX) {
            ++m_nIdle;
            m_idleFrom = pWho ? pWho->m_hWnd : HWND();
        }
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnerWnd, CWnd)
ON_WM_ENTERIDLE()
END_MESSAGE_MAP()

// A sheet that decides about tab changes itself, as derived sheets do: it
// keeps the first page while `m_bLocked`.
class CLockingSheet : public CPropertySheet {
public:
    // The caption is fixed, and no pages are added here; tests add them through AddPages.
    CLockingSheet() : CPropertySheet("Locking") {}
    BOOL m_bLocked = TRUE;
    int m_nAsked = 0;

    // Runs on the strip's TCN_SELCHANGE, which the keyboard test shows is raised by Ctrl+PgDn as
    // well. When locked it puts the strip back on m_nCurPage, so the page and tab stay; when
    // unlocked it activates the tab the strip moved to.
    afx_msg void OnTabChosen()
    {
        ++m_nAsked;
        if (m_bLocked)
            m_tabRow.SetCurSel(m_nCurPage);
        else
            SetActivePage(m_tabRow.GetCurSel());
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLockingSheet, CPropertySheet)
ON_CONTROL(TCN_SELCHANGE, AFX_IDC_TAB_CONTROL, OnTabChosen)
END_MESSAGE_MAP()

class PropertySheets : public ::testing::Test {
protected:
    // The fixture's pages outlive every sheet in a test; AddPages only lends them to the sheet.
    harness::HeadlessProgram program;
    CWinApp app{"Sheets"};
    CNamePage name;
    CRangePage range;
    CNotesPage notes;

    // The order fixes the tab indexes: name 0, range 1, notes 2.
    void AddPages(CPropertySheet& sheet)
    {
        sheet.AddPage(&name);
        sheet.AddPage(&range);
        sheet.AddPage(&notes);
    }

    // The program's loop: the application's keys first, then dispatch.
    void Pump()
    {
        // Drains only what is already queued and returns without waiting, so it must follow each
        // posted input.
        MSG message;
        while (PeekMessage(&message, HWND(), 0, 0, PM_REMOVE)) {
            // Anything the application's translation claims, such as the sheet's Ctrl keys, is not
            // dispatched a second time.
            if (!app.PreTranslateMessage(&message)) {
                TranslateMessage(&message);
                DispatchMessage(&message);
            }
        }
    }
    // Modifiers are pressed before the key and released in reverse order, so the key arrives with
    // Ctrl (and Shift) held.
    void CtrlKey(int key, bool shift = false)
    {
        program.KeyDown(VK_CONTROL);
        if (shift)
            program.KeyDown(VK_SHIFT);
        program.Key(key);
        if (shift)
            program.KeyUp(VK_SHIFT);
        program.KeyUp(VK_CONTROL);
        Pump();
    }
    // The middle of a tab, on the screen.
    CPoint TabCentre(CPropertySheet& sheet, int tab)
    {
        // GetTabRect is in the strip's client space; it is converted because program.Click takes
        // screen coordinates.
        CPoint centre = sheet.m_tabRow.GetTabRect(tab).CenterPoint();
        sheet.m_tabRow.ClientToScreen(&centre);
        return centre;
    }
    // False both for a page never created (no handle yet) and for one created but hidden.
    static bool Shown(CPropertyPage& page) { return page.m_hWnd && IsWindowVisible(page.m_hWnd); }
};

TEST_F(PropertySheets, PagesAreChildrenUnderATabStripOfTheirCaptionsWithOKCancelAndApply)
{
    CPropertySheet sheet("Project");
    AddPages(sheet);
    ASSERT_TRUE(sheet.Create());
    program.PumpUntilIdle();

    harness::WindowState strip = program.State(program.FindById(sheet.m_hWnd, AFX_IDC_TAB_CONTROL));
    // The low word holds the tab control's own style bits, the high word the window styles, so
    // each is compared separately.
    EXPECT_EQ(strip.style & 0xFFFF, TCS_SHEET) << "the sheet's tab strip style";
    EXPECT_EQ(strip.style & 0xFFFF0000, WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP);
    ASSERT_EQ(sheet.m_tabRow.GetTabCount(), 3);
    EXPECT_EQ(std::string(sheet.m_tabRow.GetTabCaption(0)), "Name");
    EXPECT_EQ(std::string(sheet.m_tabRow.GetTabCaption(1)), "Range") << "the page's caption string";
    EXPECT_EQ(std::string(sheet.m_tabRow.GetTabCaption(2)), "Notes");

    struct Button {
        int id;
        const char* text;
        bool enabled;
    };
    // Apply starts disabled and its text carries an ampersand, which the Alt-key test uses to
    // press it with Alt+A.
    for (Button button : {Button{IDOK, "OK", true}, Button{IDCANCEL, "Cancel", true},
                          Button{static_cast<int>(ID_APPLY_NOW), "&Apply", false}}) {
        harness::WindowState state = program.State(program.FindById(sheet.m_hWnd, button.id));
        EXPECT_EQ(state.text, button.text);
        EXPECT_EQ(state.enabled, button.enabled) << button.text;
    }
    EXPECT_TRUE(Shown(name));
    EXPECT_EQ(GetParent(name.m_hWnd), sheet.m_hWnd);
    EXPECT_TRUE(GetWindowLong(name.m_hWnd, GWL_STYLE) & WS_CHILD);
    // Only the first page exists after Create; SetActivePage(1) below is what makes the range
    // page.
    EXPECT_FALSE(range.m_hWnd) << "a page is made when first shown";
    EXPECT_EQ(GetFocus(), sheet.m_tabRow.m_hWnd);

    // The sheet's font is its own copy of the page's.
    ASSERT_TRUE(sheet.m_hFont);
    // Equal face and height but a different handle, so the sheet holds a font of its own.
    EXPECT_NE(sheet.m_hFont, name.GetFont());
    LOGFONT pageFont{}, sheetFont{};
    GetObject(name.GetFont(), sizeof pageFont, &pageFont);
    GetObject(sheet.m_hFont, sizeof sheetFont, &sheetFont);
    EXPECT_EQ(std::string(sheetFont.lfFaceName), std::string(pageFont.lfFaceName));
    EXPECT_EQ(sheetFont.lfHeight, pageFont.lfHeight);

    // A template's pop-up style does not make its page a pop-up.
    ASSERT_TRUE(sheet.SetActivePage(1));
    DWORD rangeStyle = static_cast<DWORD>(GetWindowLong(range.m_hWnd, GWL_STYLE));
    EXPECT_EQ(rangeStyle & (WS_CHILD | WS_POPUP | WS_CAPTION), WS_CHILD);
}

TEST_F(PropertySheets, TheLayoutFollowsTheLargestPageMarginsButtonSizeAndGap)
{
    struct Case {
        const char* what;
        std::vector<UINT> templates;
        SIZE largest; // dialog units
    };
    // The sizes are the largest page template in dialog units; the second case is narrower than
    // the three buttons, so the buttons set the width.
    const Case cases[] = {
        {"pages wider than the buttons", {IDD_PAGE_NAME, IDD_PAGE_RANGE, IDD_PAGE_NOTES}, {180, 90}},
        {"a page narrower than the buttons", {IDD_PAGE_SMALL}, {40, 20}},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<CPropertyPage>> pages;
        CPropertySheet sheet("Layout");
        for (UINT id : c.templates) {
            pages.push_back(std::make_unique<CPropertyPage>(id));
            sheet.AddPage(pages.back().get());
        }
        ASSERT_TRUE(sheet.Create()) << c.what;
        HWND page = pages.front()->m_hWnd;
        auto pixels = [&](int cx, int cy) {
            // MapDialogRect converts with the first page's font, the same conversion the sheet's
            // fields are expected to use.
            RECT rect{0, 0, static_cast<std::int16_t>(cx), static_cast<std::int16_t>(cy)};
            MapDialogRect(page, &rect);
            return CSize(rect.right, rect.bottom);
        };
        // The margin is 4 by 4 dialog units, buttons 50 by 14, and the gap between buttons 4 units
        // wide.
        CSize margin = pixels(4, 4), button = pixels(50, 14), gap = pixels(4, 0),
              area = pixels(c.largest.cx, c.largest.cy);
        EXPECT_EQ(sheet.m_sizeTabMargin, margin) << c.what;
        EXPECT_EQ(sheet.m_sizeButton, button) << c.what;
        EXPECT_EQ(sheet.m_cxButtonGap, gap.cx) << c.what;

        int mx = margin.cx, my = margin.cy;
        int tabs = program.State(sheet.m_tabRow.m_hWnd).client.bottom;
        int buttons = 3 * button.cx + 2 * gap.cx;
        // The width is the wider of page plus margins and buttons plus margins. For example, with
        // mx 6, buttons of 75 and a gap of 6, buttons is 3*75+2*6 = 237; a page 60 wide gives
        // max(60+12+3, 12+237) = 249, so the buttons win.
        int width = std::max<int>(area.cx + 2 * mx + 3, 2 * mx + buttons);
        // From the placements below: tabs start at my, the page ends at my+tabs+area.cy, and
        // buttons start at height-my-button.cy, leaving my+4 between the page and the buttons.
        int height = area.cy + 3 * my + tabs + 4 + button.cy;
        EXPECT_EQ(CRect(program.State(sheet.m_hWnd).client), CRect(0, 0, width, height)) << c.what;

        auto placeIn = [&](HWND child) {
            CRect rect;
            GetWindowRect(child, &rect);
            sheet.ScreenToClient(&rect);
            return rect;
        };
        EXPECT_EQ(placeIn(sheet.m_tabRow.m_hWnd), CRect(mx, my, width - mx, my + tabs)) << c.what;
        // The page sits right under the strip, 1 pixel in on the left and 2 on the right of the
        // margins.
        EXPECT_EQ(placeIn(page), CRect(mx + 1, my + tabs, width - mx - 2, my + tabs + area.cy)) << c.what;
        // The buttons are right-aligned with one margin. x advances by button plus gap in the
        // order OK, Cancel, Apply.
        int x = width - mx - buttons, y = height - my - button.cy;
        for (int id : {IDOK, IDCANCEL, static_cast<int>(ID_APPLY_NOW)}) {
            EXPECT_EQ(placeIn(GetDlgItem(sheet.m_hWnd, id)), CRect(x, y, x + button.cx, y + button.cy))
                << c.what << ", button " << id;
            x += button.cx + gap.cx;
        }
    }
}

TEST_F(PropertySheets, TabsSwitchByMouseArrowsAndCtrlKeysRoundTheEnds)
{
    CPropertySheet sheet("Project");
    AddPages(sheet);
    ASSERT_TRUE(sheet.Create());
    Pump();

    CPoint second = TabCentre(sheet, 1);
    program.Click(second.x, second.y);
    Pump();
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_TRUE(Shown(range));
    EXPECT_FALSE(Shown(name));
    // Leaving the name page asked it once whether it could be left.
    EXPECT_EQ(name.m_nKillActive, 1);
    EXPECT_EQ(GetFocus(), sheet.m_tabRow.m_hWnd) << "a tab chosen on the strip keeps the focus there";

    program.Key(VK_RIGHT);
    Pump();
    EXPECT_EQ(sheet.GetActiveIndex(), 2);
    EXPECT_EQ(sheet.m_tabRow.GetCurSel(), 2);
    program.Key(VK_RIGHT);
    Pump();
    EXPECT_EQ(sheet.GetActiveIndex(), 2) << "the arrows stop at the last tab";

    struct Step {
        int key;
        bool shift;
        int page;
    };
    // Ctrl+Tab and Ctrl+PgUp wrap round the ends, unlike the plain arrows above.
    const Step steps[] = {
        {VK_TAB, false, 0},   // past the last page to the first
        {VK_NEXT, false, 1},  // Ctrl+PgDn
        {VK_PRIOR, false, 0}, // Ctrl+PgUp
        {VK_PRIOR, false, 2}, // before the first page to the last
        {VK_TAB, true, 1},    // Ctrl+Shift+Tab
    };
    for (const Step& step : steps) {
        CtrlKey(step.key, step.shift);
        EXPECT_EQ(sheet.GetActiveIndex(), step.page) << "key " << step.key;
        EXPECT_EQ(sheet.m_tabRow.GetCurSel(), step.page);
        for (CPropertyPage* page : sheet.m_pages)
            EXPECT_EQ(Shown(*page), page == sheet.GetActivePage()) << "key " << step.key;
    }
    // Notes became active from the second right arrow and again from Ctrl+PgUp wrapping from 0 to
    // 2.
    EXPECT_EQ(notes.m_nSetActive, 2);
}

TEST_F(PropertySheets, TabMovesTheFocusFromTheStripThroughThePageToTheButtonsAndEnterPressesTheFocusedButton)
{
    CPropertySheet sheet("Project");
    AddPages(sheet);
    ASSERT_TRUE(sheet.Create());
    Pump();
    HWND strip = sheet.m_tabRow.m_hWnd, edit = GetDlgItem(name.m_hWnd, IDC_NAME),
         pick = GetDlgItem(name.m_hWnd, IDC_PICK), ok = GetDlgItem(sheet.m_hWnd, IDOK),
         cancel = GetDlgItem(sheet.m_hWnd, IDCANCEL);
    // Six Tabs go edit, pick, OK, Cancel, strip, edit; the seventh stop would be Apply, but it is
    // disabled.
    ASSERT_EQ(GetFocus(), strip);
    // The disabled Apply button is passed over.
    for (HWND next : {edit, pick, ok, cancel, strip, edit}) {
        program.Key(VK_TAB);
        Pump();
        EXPECT_EQ(GetFocus(), next);
    }
    program.KeyDown(VK_SHIFT);
    program.Key(VK_TAB);
    program.KeyUp(VK_SHIFT);
    Pump();
    EXPECT_EQ(GetFocus(), strip) << "Shift+Tab goes back";

    // From the strip, two Tabs reach pick, so Enter goes to the page's focused button rather than
    // the sheet's default OK.
    program.Key(VK_TAB);
    program.Key(VK_TAB);
    program.Key(VK_RETURN);
    Pump();
    EXPECT_EQ(GetFocus(), pick);
    EXPECT_EQ(name.m_nPicked, 1) << "Enter pressed the page's button";
    EXPECT_TRUE(IsWindow(sheet.m_hWnd)) << "and not OK";
}

TEST_F(PropertySheets, AltAndALetterReachThePagesControlsAndTheSheetsButtonsFromAnywhere)
{
    CPropertySheet sheet("Project");
    AddPages(sheet);
    ASSERT_TRUE(sheet.Create());
    Pump();
    ASSERT_EQ(GetFocus(), sheet.m_tabRow.m_hWnd);
    auto altKey = [&](int key) {
        program.KeyDown(VK_MENU);
        program.Key(key);
        program.KeyUp(VK_MENU);
        Pump();
    };
    // N, P and A are mnemonics: N focuses the control after its label, P clicks the page's button,
    // and A reaches the sheet's Apply.
    altKey('N');
    EXPECT_EQ(GetFocus(), GetDlgItem(name.m_hWnd, IDC_NAME)) << "the label's control";
    altKey('P');
    EXPECT_EQ(name.m_nPicked, 1) << "the page's button";
    altKey('A');
    EXPECT_EQ(name.m_nOK, 0) << "Apply is disabled";
    // Marking the page modified enables Apply, so the next Alt+A reaches name's OnOK.
    name.SetModified();
    altKey('A');
    EXPECT_EQ(name.m_nOK, 1) << "Apply pressed";
}

TEST_F(PropertySheets, ASheetThatCannotBeMadeReturnsAbortAndLeavesItsOwnerEnabled)
{
    COwnerWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "Owner", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, HWND(), HMENU()));
    CPropertyPage missing(999);
    struct Case {
        const char* what;
        CPropertyPage* page;
    };
    // No pages and a page whose template id 999 is absent both make DoModal and Create fail
    // without leaving a window or a disabled owner.
    for (Case c : {Case{"no pages", nullptr}, Case{"a page without its template", &missing}}) {
        CPropertySheet sheet("Broken", &owner);
        if (c.page)
            sheet.AddPage(c.page);
        EXPECT_EQ(sheet.DoModal(), IDABORT) << c.what;
        EXPECT_FALSE(sheet.m_hWnd) << c.what;
        EXPECT_TRUE(IsWindowEnabled(owner.m_hWnd)) << c.what;
        EXPECT_FALSE(sheet.Create()) << c.what;
    }
}

TEST_F(PropertySheets, TheKeyboardChoosesTabsThroughTheSheetsOwnHandlingOfTheStrip)
{
    CLockingSheet sheet;
    AddPages(sheet);
    ASSERT_TRUE(sheet.Create());
    Pump();
    // The locked sheet is asked and puts the strip back, so neither the page nor the tab moves.
    CtrlKey(VK_NEXT);
    EXPECT_EQ(sheet.m_nAsked, 1);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(sheet.m_tabRow.GetCurSel(), 0);
    sheet.m_bLocked = FALSE;
    CtrlKey(VK_NEXT);
    EXPECT_EQ(sheet.m_nAsked, 2);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
}

TEST_F(PropertySheets, APageThatRefusesToBeLeftKeepsItsTabAndTheSheet)
{
    // The third argument chooses the page shown first, checked right below.
    CPropertySheet sheet("Project", nullptr, 1);
    AddPages(sheet);
    ASSERT_TRUE(sheet.Create());
    Pump();
    ASSERT_EQ(sheet.GetActiveIndex(), 1) << "the page chosen to start on";
    SetDlgItemText(range.m_hWnd, IDC_VALUE, "500");

    // Each refused attempt, by tab click, Ctrl+Tab or OK, shows one box; three are counted at the
    // end.
    program.AnswerMessageBox("between 0 and 100", IDOK);
    CPoint first = TabCentre(sheet, 0);
    program.Click(first.x, first.y);
    Pump();
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_EQ(sheet.m_tabRow.GetCurSel(), 1) << "the strip goes back to the page's tab";
    EXPECT_TRUE(Shown(range));
    EXPECT_FALSE(Shown(name));

    program.AnswerMessageBox("between 0 and 100", IDOK);
    CtrlKey(VK_TAB);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_EQ(GetFocus(), GetDlgItem(range.m_hWnd, IDC_VALUE)) << "the failed value has the focus";

    program.AnswerMessageBox("between 0 and 100", IDOK);
    sheet.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(IsWindow(sheet.m_hWnd)) << "OK is refused too";
    EXPECT_EQ(range.m_nOK, 0);
    EXPECT_EQ(program.MessageBoxesShown().size(), 3u);

    // 100 is the inclusive upper bound, so the page may be left and DDX stores it.
    SetDlgItemText(range.m_hWnd, IDC_VALUE, "100");
    CtrlKey(VK_TAB);
    EXPECT_EQ(sheet.GetActiveIndex(), 2);
    EXPECT_EQ(range.m_nValue, 100);
}

TEST_F(PropertySheets, RemovingAPageTakesItsTabAndShowsTheNextPageInItsPlace)
{
    CPropertySheet sheet("Project", nullptr, 1);
    AddPages(sheet);
    ASSERT_TRUE(sheet.Create());
    Pump();
    // Removing the active page's predecessor shifts indexes, so range goes from 1 to 0 and its tab
    // becomes the first.
    sheet.RemovePage(&name);
    EXPECT_EQ(sheet.GetActiveIndex(), 0) << "the range page moved up";
    EXPECT_EQ(sheet.GetActivePage(), &range);
    EXPECT_EQ(sheet.m_tabRow.GetCurSel(), 0);
    EXPECT_EQ(std::string(sheet.m_tabRow.GetTabCaption(0)), "Range");
    EXPECT_FALSE(name.m_hWnd) << "its window went with it";

    CRect place;
    GetWindowRect(range.m_hWnd, &place);
    // Removing the active page shows the next one in exactly its window rectangle.
    sheet.RemovePage(&range);
    EXPECT_EQ(sheet.GetActivePage(), &notes);
    CRect now;
    GetWindowRect(notes.m_hWnd, &now);
    EXPECT_EQ(now, place);
    EXPECT_TRUE(Shown(notes)) << "the next page shows in the removed one's place";
    EXPECT_EQ(sheet.m_tabRow.GetTabCount(), 1);
    EXPECT_EQ(sheet.m_tabRow.GetCurSel(), 0);
}

TEST_F(PropertySheets, AModalSheetDisablesItsOwnerTellsItWhenIdleAndEndsWithOKOrCancel)
{
    COwnerWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, HWND(),
                               HMENU()));
    // As the main window, the owner also receives any keys the application offers it, which the
    // case loop expects to stay 0.
    app.m_pMainWnd = &owner;

    struct Case {
        int key;
        int result;
    };
    for (Case c : {Case{VK_RETURN, IDOK}, Case{VK_ESCAPE, IDCANCEL}}) {
        CPropertySheet sheet("Modal");
        AddPages(sheet);
        int idleBefore = owner.m_nIdle;
        program.WhenWindowAppears("Modal", [&](HWND window) {
            EXPECT_FALSE(IsWindowEnabled(owner.m_hWnd));
            EXPECT_TRUE(sheet.m_bParentDisabled);
            EXPECT_FALSE(sheet.m_bModeless);
            EXPECT_EQ(GetParent(window), owner.m_hWnd) << "owned by the main window";
            EXPECT_GT(owner.m_nIdle, idleBefore);
            EXPECT_EQ(owner.m_idleFrom, window);
            // F5 goes to the focused strip first, to show that an unused key neither ends the
            // sheet nor reaches the owner.
            program.Key(VK_F5); // on the tab strip, which has no use for it
            program.Key(c.key);
        });
        EXPECT_EQ(sheet.DoModal(), c.result);
        EXPECT_EQ(sheet.m_nModalResult, c.result);
        EXPECT_FALSE(sheet.m_hWnd);
        EXPECT_TRUE(IsWindowEnabled(owner.m_hWnd)) << "the owner is enabled again";
        EXPECT_EQ(name.m_nOK, c.result == IDOK ? 1 : 0);
        EXPECT_EQ(name.m_nCancel, c.result == IDCANCEL ? 1 : 0);
        // Only pages that have a window hear OK or Cancel; range was never shown.
        EXPECT_EQ(range.m_nOK + range.m_nCancel, 0) << "a page never shown is not told";
        EXPECT_EQ(owner.m_nKeysOffered, 0) << "the sheet's keys are not the main window's";
        // The pages are shared by both cases, so the counts are reset for the next one.
        name.m_nOK = name.m_nCancel = 0;
    }
    owner.DestroyWindow();
    program.PumpUntilIdle();
}

TEST_F(PropertySheets, ASheetOverAChildWindowDisablesItAndTheMainWindowUntilItEnds)
{
    COwnerWnd frame, view;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, HWND(),
                               HMENU()));
    ASSERT_TRUE(view.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, frame.m_hWnd, HMENU(1)));
    app.m_pMainWnd = &frame;
    // The owner is a child view; both it and its top-level frame must be disabled during the modal
    // loop.
    CPropertySheet sheet("Over a view", &view);
    AddPages(sheet);
    program.WhenWindowAppears("Over a view", [&](HWND) {
        EXPECT_FALSE(IsWindowEnabled(view.m_hWnd));
        EXPECT_FALSE(IsWindowEnabled(frame.m_hWnd));
        EXPECT_GT(view.m_nIdle, 0) << "the owner hears of the idle loop";
        program.Key(VK_ESCAPE);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_TRUE(IsWindowEnabled(view.m_hWnd));
    EXPECT_TRUE(IsWindowEnabled(frame.m_hWnd));
    EXPECT_EQ(GetActiveWindow(), frame.m_hWnd) << "the main window is active again";
    app.m_pMainWnd = nullptr;
    frame.DestroyWindow();
    program.PumpUntilIdle();
}

// A modal sheet opened from a modeless dialog is the dialog's own: once it
// ends, the dialog is active again with the keyboard on the control that
// had it.
TEST_F(PropertySheets, AModalSheetGivesTheKeyboardBackToTheControlOfTheDialogItWasOpenedFrom)
{
    COwnerWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, HWND(),
                               HMENU()));
    app.m_pMainWnd = &frame;
    CDialog tools;
    // A modeless dialog owns the sheet; the focus is moved off the first control so that regaining
    // it shows the exact control was kept.
    ASSERT_TRUE(tools.Create(IDD_TOOLS, &frame));
    const HWND second = ::GetDlgItem(tools.m_hWnd, IDC_TOOL_SECOND);
    ::SetFocus(second);
    program.PumpUntilIdle();
    CPropertySheet sheet("From the tools", &tools);
    AddPages(sheet);
    program.WhenWindowAppears("From the tools", [&](HWND) { program.Key(VK_ESCAPE); });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    program.PumpUntilIdle();
    EXPECT_EQ(GetActiveWindow(), tools.m_hWnd);
    EXPECT_EQ(GetFocus(), second);
    app.m_pMainWnd = nullptr;
    frame.DestroyWindow();
    program.PumpUntilIdle();
}

TEST_F(PropertySheets, AnOwnerWithNoIdleMessagesStyleIsNotToldAndAQuitEndsTheLoop)
{
    COwnerWnd owner;
    // DS_NOIDLEMSG on the owner means the modal loop sends it no WM_ENTERIDLE, so m_nIdle stays 0.
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "Owner", WS_POPUP | WS_VISIBLE | DS_NOIDLEMSG, 0, 0, 400, 300,
                               HWND(), HMENU()));
    CPropertySheet sheet("Quitting", &owner);
    AddPages(sheet);
    // A quit inside the loop ends DoModal as Cancel, and the code 7 is seen by the program's loop
    // afterwards.
    program.WhenWindowAppears("Quitting", [&](HWND) { PostQuitMessage(7); });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(owner.m_nIdle, 0);
    EXPECT_TRUE(IsWindowEnabled(owner.m_hWnd));
    program.PumpUntilIdle();
    EXPECT_EQ(program.QuitCode(), 7) << "the quit is posted again for the program's loop";
}

TEST_F(PropertySheets, CommandsReachTheActivePageAndApplyFinishesTheChangedPages)
{
    CPropertySheet sheet("Project");
    AddPages(sheet);
    ASSERT_TRUE(sheet.Create());
    Pump();

    // A control of the sheet's own (a choice above the tabs) notifies the
    // sheet; its page hears of it.
    sheet.SendMessage(WM_COMMAND, IDC_SHEET_CHOICE, MAKELPARAM(0x7FFF, CBN_SELCHANGE));
    EXPECT_EQ(name.m_nChoices, 1);
    HWND pick = GetDlgItem(name.m_hWnd, IDC_PICK);
    // Sent straight to the page, the click reaches CNamePage's map without going through the
    // sheet.
    SendMessage(name.m_hWnd, WM_COMMAND, IDC_PICK, MAKELPARAM(pick.value(), BN_CLICKED));
    EXPECT_EQ(name.m_nPicked, 1);

    HWND apply = GetDlgItem(sheet.m_hWnd, static_cast<int>(ID_APPLY_NOW));
    name.SetModified();
    EXPECT_TRUE(IsWindowEnabled(apply));
    SetDlgItemText(name.m_hWnd, IDC_NAME, "Library");
    // Apply reads the controls into the page before calling OnOK, then clears the modified flag
    // and disables Apply again.
    sheet.SendMessage(WM_COMMAND, ID_APPLY_NOW, MAKELPARAM(apply.value(), BN_CLICKED));
    EXPECT_EQ(std::string(name.m_strName), "Library") << "the page's data was saved first";
    EXPECT_EQ(name.m_nOK, 1);
    EXPECT_FALSE(name.IsModified());
    EXPECT_FALSE(IsWindowEnabled(apply));
    EXPECT_TRUE(IsWindow(sheet.m_hWnd)) << "Apply leaves the sheet open";
}

TEST_F(PropertySheets, TheSelectedTabStandsOutAndOpensIntoThePage)
{
    CPropertySheet sheet("Project");
    AddPages(sheet);
    ASSERT_TRUE(sheet.Create());
    program.PumpUntilIdle();

    CTabControl& strip = sheet.m_tabRow;
    // The selected tab's rect starts higher than the others', which is what makes it stand out.
    CRect selected = strip.GetTabRect(0), other = strip.GetTabRect(1);
    EXPECT_LT(selected.top, other.top) << "taller";
    auto pixel = [&](int x, int y) {
        CPoint at(x, y);
        strip.ClientToScreen(&at);
        return program.PixelAt(at.x, at.y);
    };
    // The row just above the strip's bottom under an unselected tab is the page frame's lit top
    // line; under the selected tab it is face-coloured, so the tab opens into the page.
    int edge = selected.bottom - 1; // the page frame's top edge
    EXPECT_EQ(pixel(other.CenterPoint().x, edge), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(pixel(selected.CenterPoint().x, edge), GetSysColor(COLOR_BTNFACE))
        << "open under the selected tab";
    EXPECT_EQ(pixel(selected.CenterPoint().x, selected.top), GetSysColor(COLOR_BTNHIGHLIGHT)) << "lit top";
    EXPECT_EQ(pixel(selected.right - 1, selected.CenterPoint().y), GetSysColor(COLOR_WINDOWFRAME))
        << "dark side";
}

} // namespace
