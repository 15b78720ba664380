// Buttons and static controls under the mouse and the keyboard: their
// checks, the notifications their parent hears, what they ask of it, and
// the system colours they and everyone else fill with.
#include "TestWindows.h"

using namespace testwindows;

namespace {

class Controls : public Program {
protected:
    Controls()
    {
        parent = TopLevel("P", 0, 0, 300, 200);
        OnMessage([this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            if (message == WM_COMMAND)
                notifications.push_back(Notification{static_cast<int>(wParam), HIWORD(lParam)});
            if (message == WM_DRAWITEM) {
                auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
                drawn.push_back(DrawnItem{item->CtlType, item->CtlID, item->itemAction, item->itemState});
                return TRUE;
            }
            if (message == WM_CTLCOLOR && colourAnswer) {
                ctlColourKinds.push_back(HIWORD(lParam));
                return colourAnswer.value();
            }
            return std::nullopt;
        });
        program.PumpUntilIdle();
    }

    HWND Make(const char* className, DWORD style, int id, const char* text = "Text", int x = 10, int y = 10,
              int width = 80, int height = 24)
    {
        HWND control = CreateWindow(className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                                    parent, HMENU(static_cast<WORD>(id)), nullptr, nullptr);
        program.PumpUntilIdle();
        return control;
    }

    struct Notification {
        int id;
        UINT code;
        bool operator==(const Notification&) const = default;
    };
    struct DrawnItem {
        UINT type, id, action, state;
        bool operator==(const DrawnItem&) const = default;
    };

    HWND parent;
    std::vector<Notification> notifications;
    std::vector<DrawnItem> drawn;
    std::vector<UINT> ctlColourKinds;
    std::optional<LRESULT> colourAnswer;
};

// What a user does to a button at (10,10)-(90,34) of its parent at the screen's corner.
enum class Act { Click, DoubleClick, Space, PressAndLeave, PlusKey, MinusKey };

void Perform(harness::HeadlessProgram& program, HWND button, Act act)
{
    switch (act) {
    case Act::Click:
        program.Click(50, 22);
        break;
    case Act::DoubleClick:
        program.Click(50, 22);
        program.Click(50, 22);
        break;
    case Act::Space:
        SetFocus(button);
        program.Key(VK_SPACE);
        break;
    case Act::PressAndLeave:
        program.MouseDown(50, 22);
        program.MouseMove(200, 150);
        program.MouseUp(200, 150);
        break;
    case Act::PlusKey:
    case Act::MinusKey:
        SetFocus(button);
        program.TypeText(act == Act::PlusKey ? "+" : "-");
        break;
    }
    program.PumpUntilIdle();
}

TEST_F(Controls, ButtonKindsAnswerClicksAndKeysWithTheirChecksAndNotifications)
{
    struct Case {
        const char* name;
        DWORD style;
        UINT initialCheck;
        std::vector<Act> acts;
        UINT check;
        std::vector<UINT> codes;
    };
    const UINT clicked = BN_CLICKED, doubled = BN_DOUBLECLICKED;
    const Case cases[] = {
        {"push click", BS_PUSHBUTTON, 0, {Act::Click}, 0, {clicked}},
        {"default push by space", BS_DEFPUSHBUTTON, 0, {Act::Space}, 0, {clicked}},
        {"push double click is two clicks", BS_PUSHBUTTON, 0, {Act::DoubleClick}, 0, {clicked, clicked}},
        {"released elsewhere", BS_PUSHBUTTON, 0, {Act::PressAndLeave}, 0, {}},
        {"check box leaves its check to the parent", BS_CHECKBOX, 0, {Act::Click}, 0, {clicked}},
        {"auto check box toggles", BS_AUTOCHECKBOX, 0, {Act::Click}, 1, {clicked}},
        {"auto check box twice", BS_AUTOCHECKBOX, 0, {Act::Click, Act::Space}, 0, {clicked, clicked}},
        {"auto check box plus", BS_AUTOCHECKBOX, 0, {Act::PlusKey}, 1, {clicked}},
        {"auto check box plus when checked", BS_AUTOCHECKBOX, 1, {Act::PlusKey}, 1, {}},
        {"auto check box minus", BS_AUTOCHECKBOX, 1, {Act::MinusKey}, 0, {clicked}},
        {"3-state stays", BS_3STATE, 2, {Act::Click}, 2, {clicked}},
        {"auto 3-state cycles",
         BS_AUTO3STATE,
         0,
         {Act::Click, Act::Space, Act::Click},
         0,
         {clicked, clicked, clicked}},
        {"auto 3-state to indeterminate", BS_AUTO3STATE, 1, {Act::Click}, 2, {clicked}},
        {"radio button", BS_RADIOBUTTON, 0, {Act::Click}, 0, {clicked}},
        {"auto radio button", BS_AUTORADIOBUTTON, 0, {Act::Click}, 1, {clicked}},
        {"radio double click", BS_AUTORADIOBUTTON, 1, {Act::DoubleClick}, 1, {clicked, doubled}},
        {"owner-drawn double click", BS_OWNERDRAW, 0, {Act::DoubleClick}, 0, {clicked, doubled}},
        {"group box ignores the mouse", BS_GROUPBOX, 0, {Act::Click, Act::Space}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND button = Make("button", c.style, 7);
        SendMessage(button, BM_SETCHECK, c.initialCheck, 0);
        notifications.clear();
        for (Act act : c.acts) {
            Perform(program, button, act);
            program.AdvanceClock(1000); // no double click across acts
        }
        EXPECT_EQ(SendMessage(button, BM_GETCHECK, 0, 0), static_cast<LRESULT>(c.check));
        std::vector<Notification> expected;
        for (UINT code : c.codes)
            expected.push_back({7, code});
        EXPECT_EQ(notifications, expected);
        EXPECT_FALSE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED) << "released";
        DestroyWindow(button);
    }
}

TEST_F(Controls, AButtonShowsPushedOnlyWhileThePointerIsOnIt)
{
    HWND button = Make("button", BS_PUSHBUTTON, 3);
    program.MouseDown(50, 22);
    program.PumpUntilIdle();
    EXPECT_EQ(GetFocus(), button);
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0), static_cast<LRESULT>(BST_PUSHED | BST_FOCUS));
    COLORREF pushedEdge = program.PixelAt(11, 20);
    program.MouseMove(200, 150);
    program.PumpUntilIdle();
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0), static_cast<LRESULT>(BST_FOCUS));
    EXPECT_EQ(pushedEdge, GetSysColor(COLOR_BTNSHADOW)) << "sunk";
    EXPECT_EQ(program.PixelAt(11, 20), GetSysColor(COLOR_BTNHIGHLIGHT)) << "raised again";
    program.MouseMove(50, 22);
    program.MouseUp(50, 22);
    program.PumpUntilIdle();
    EXPECT_EQ(notifications, (std::vector<Notification>{{3, BN_CLICKED}}));
    EXPECT_EQ(GetCapture(), HWND());
}

TEST_F(Controls, AutoRadioButtonsCheckOneOfTheirGroupAndTakeTheTabStop)
{
    HWND first = Make("button", BS_AUTORADIOBUTTON | WS_GROUP, 1, "One", 10, 10, 80, 20);
    HWND second = Make("button", BS_AUTORADIOBUTTON, 2, "Two", 10, 40, 80, 20);
    HWND other = Make("button", BS_AUTORADIOBUTTON | WS_GROUP, 3, "Other", 10, 70, 80, 20);
    CheckDlgButton(parent, 1, BST_CHECKED);
    CheckDlgButton(parent, 3, BST_CHECKED);
    EXPECT_TRUE(GetWindowLong(first, GWL_STYLE) & WS_TABSTOP);
    program.Click(50, 50);
    program.PumpUntilIdle();
    EXPECT_EQ(IsDlgButtonChecked(parent, 1), 0u);
    EXPECT_EQ(IsDlgButtonChecked(parent, 2), 1u);
    EXPECT_EQ(IsDlgButtonChecked(parent, 3), 1u) << "another group";
    EXPECT_FALSE(GetWindowLong(first, GWL_STYLE) & WS_TABSTOP);
    EXPECT_TRUE(GetWindowLong(second, GWL_STYLE) & WS_TABSTOP);
    EXPECT_EQ(GetNextDlgGroupItem(parent, second, FALSE), first) << "the group wraps round";
    EXPECT_EQ(GetNextDlgGroupItem(parent, first, TRUE), second);
    EXPECT_EQ(GetNextDlgGroupItem(parent, other, FALSE), other);
    CheckRadioButton(parent, 1, 3, 1);
    EXPECT_EQ(IsDlgButtonChecked(parent, 1) * 100 + IsDlgButtonChecked(parent, 2) * 10 +
                  IsDlgButtonChecked(parent, 3),
              100u);
}

TEST_F(Controls, OwnerDrawnButtonsAreDrawnByTheParentWithTheirStates)
{
    HWND button = Make("button", BS_OWNERDRAW, 9);
    const UINT type = ODT_BUTTON, id = 9;
    EXPECT_EQ(drawn, (std::vector<DrawnItem>{{type, id, ODA_DRAWENTIRE, 0}}));
    drawn.clear();
    program.MouseDown(50, 22);
    program.MouseUp(50, 22);
    program.PumpUntilIdle();
    EXPECT_EQ(drawn, (std::vector<DrawnItem>{{type, id, ODA_FOCUS, ODS_FOCUS},
                                             {type, id, ODA_SELECT, ODS_SELECTED | ODS_FOCUS},
                                             {type, id, ODA_SELECT, ODS_FOCUS}}));
    drawn.clear();
    SetFocus(parent);
    EnableWindow(button, FALSE);
    program.PumpUntilIdle();
    EXPECT_EQ(drawn,
              (std::vector<DrawnItem>{{type, id, ODA_FOCUS, 0}, {type, id, ODA_DRAWENTIRE, ODS_DISABLED}}));
}

// A superclass of the button, as a program derives its own kind of button.
std::vector<std::string> superLog;
WNDPROC baseButton;

LRESULT SuperButton(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN || message == BM_SETCHECK)
        superLog.push_back((message == WM_LBUTTONDOWN ? "down, state " : "setcheck, check ") +
                           std::to_string(CallWindowProc(baseButton, window, BM_GETSTATE, 0, 0)));
    return CallWindowProc(baseButton, window, message, wParam, lParam);
}

TEST_F(Controls, ASuperclassedButtonSeesItsMessagesBeforeTheBaseClass)
{
    WNDCLASS wc{};
    ASSERT_TRUE(GetClassInfo(nullptr, "button", &wc));
    baseButton = wc.lpfnWndProc;
    wc.lpfnWndProc = SuperButton;
    wc.lpszClassName = "kapbutton";
    ASSERT_TRUE(RegisterClass(&wc));
    superLog.clear();
    HWND button = Make("kapbutton", BS_AUTOCHECKBOX, 4);
    program.Click(50, 22);
    program.PumpUntilIdle();
    EXPECT_EQ(superLog, (std::vector<std::string>{"down, state 0", "setcheck, check 8"}));
    EXPECT_EQ(IsDlgButtonChecked(parent, 4), 1u);
    EXPECT_EQ(notifications, (std::vector<Notification>{{4, BN_CLICKED}}));
    EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_BUTTON));
}

TEST_F(Controls, ControlsAskTheirParentForColoursAndKeepTheirFont)
{
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    colourAnswer = red.value();
    HWND label = Make("static", SS_LEFT, 5, "");
    EXPECT_EQ(program.PixelAt(12, 12), RGB(255, 0, 0));
    Make("button", BS_CHECKBOX, 6, "", 100, 10);
    EXPECT_EQ(ctlColourKinds, (std::vector<UINT>{CTLCOLOR_STATIC, CTLCOLOR_BTN}));
    HFONT font = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    SendMessage(label, WM_SETFONT, font.value(), TRUE);
    EXPECT_EQ(SendMessage(label, WM_GETFONT, 0, 0), static_cast<LRESULT>(font.value()));
    EXPECT_EQ(SendMessage(label, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_STATIC));
    colourAnswer.reset();
    DestroyWindow(parent);
    DeleteObject(red);
    DeleteObject(font);
}

TEST_F(Controls, StaticRectanglesAndFramesUseTheSystemColours)
{
    Make("static", SS_BLACKRECT, 1, "", 10, 10, 20, 20);
    Make("static", SS_WHITEFRAME, 2, "", 40, 10, 20, 20);
    EXPECT_EQ(program.PixelAt(20, 20), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(program.PixelAt(40, 10), GetSysColor(COLOR_WINDOW));
}

TEST_F(Controls, SystemColourBrushesFillAndFollowSetSysColors)
{
    HDC dc = GetDC(parent);
    RECT box;
    SetRect(&box, 0, 0, 10, 10);
    EXPECT_TRUE(FillRect(dc, &box, HBRUSH(static_cast<WORD>(COLOR_HIGHLIGHT + 1))));
    EXPECT_EQ(program.PixelAt(5, 5), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_TRUE(FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW)));
    EXPECT_EQ(program.PixelAt(0, 5), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_FALSE(FillRect(dc, &box, HBRUSH(WORD(30)))) << "no such colour";
    ReleaseDC(parent, dc);

    LogOnly({WM_SYSCOLORCHANGE});
    const int index = COLOR_WINDOW;
    const COLORREF colour = RGB(10, 20, 30);
    COLORREF before = GetSysColor(COLOR_WINDOW);
    SetSysColors(1, &index, &colour);
    program.PumpUntilIdle();
    EXPECT_EQ(TakeLog(), (Log{"0x0015 P"})) << "WM_SYSCOLORCHANGE";
    EXPECT_EQ(program.PixelAt(150, 150), colour) << "the class background repainted in the new colour";
    SetSysColors(1, &index, &before);
}

} // namespace
