// The screens' action buttons and list commands: what each id does (a
// dialog, a message to the pressed button's dialog or to the view, or the
// focus back to the view), the modules and model they need, and that a
// navigation to one runs it without leaving the module.
#include "apphost.h"
#include "inifile.h"
#include "kapdlg.h"
#include "mainframe.h"
#include "navigation.h"
#include "rundlgs.h"
#include "screenservices.h"
#include "veloradoc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A dialog standing in for the screen dialog whose button was pressed: it
// records the values its controls say they stored; its button has the
// focus.
struct PressedDialog {
    static inline std::vector<WPARAM> stored;
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_STOREVALUE)
            stored.push_back(wParam);
        return DefWindowProc(window, message, wParam, lParam);
    }
    PressedDialog()
    {
        stored.clear();
        WNDCLASS windowClass = {};
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = AfxGetInstanceHandle();
        windowClass.lpszClassName = "PressedDialog";
        RegisterClass(&windowClass);
        window = CreateWindow("PressedDialog", "Pressed", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, HWND{},
                              HMENU{}, AfxGetInstanceHandle(), nullptr);
        button = CreateWindow("button", "Press", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, window, HMENU(31999),
                              AfxGetInstanceHandle(), nullptr);
    }
    ~PressedDialog()
    {
        DestroyWindow(window);
        UnregisterClass("PressedDialog", AfxGetInstanceHandle());
    }
    HWND window;
    HWND button;
};

// What the active view is posted, recorded in front of its own procedure.
struct ViewLog {
    static inline std::vector<WPARAM> stored;
    static inline WNDPROC original;
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_STOREVALUE)
            stored.push_back(wParam);
        return CallWindowProc(original, window, message, wParam, lParam);
    }
    explicit ViewLog(HWND view)
    {
        stored.clear();
        original = WNDPROC(SetWindowLong(view, GWL_WNDPROC, WNDPROC(Procedure).value()));
    }
};

class ScreenCommands : public AppHost {
protected:
    void SetUp() override
    {
        AppHost::SetUp();
        ASSERT_TRUE(WriteIniInt("options", "ConfirmExistence", 0));
        ASSERT_TRUE(Start());
        ASSERT_NE(frame, nullptr);
    }
    // The frame hands the focus it is given on to its active view.
    bool FocusIsOnTheView() const
    {
        HWND focus = GetFocus();
        return focus == frame->m_hWnd || focus == frame->GetActiveView()->m_hWnd;
    }
    // Runs the command from the pressed dialog's button; with `modal` the
    // screen ids of the dialogs open in its modal loop, each cancelled.
    std::vector<int> Press(UINT id, HWND button, bool modal)
    {
        std::vector<int> opened;
        if (modal)
            program.WhenIdle([&opened] {
                for (HWND each : ScreenDialogWindows()) {
                    auto* dialog = static_cast<CKAPDlg*>(CWnd::FromHandlePermanent(each));
                    if (dialog->IsKindOf(RUNTIME_CLASS(CKAPDlg)))
                        opened.push_back(dialog->m_nScreenId);
                    PostMessage(each, WM_COMMAND, IDCANCEL, 0);
                }
            });
        SetFocus(button);
        frame->ScreenButtonCommand(id);
        program.PumpUntilIdle();
        return opened;
    }
};

TEST_F(ScreenCommands, EachIdHasItsEffectOrGivesTheFocusBackToTheView)
{
    frame->NavigateTo(7);
    ViewLog view(frame->GetActiveView()->m_hWnd);
    PressedDialog pressed;
    enum Effect { Dialog, Modeless, SentToDialog, PostedToView, FocusBack, Other };
    const struct {
        UINT id;
        int16_t state;
        Effect effect;
        int dialog;
    } cases[] = {
        {31510, 7, Dialog, 31985},   {31030, 7, Dialog, 31030},   {31900, 7, Dialog, 31900},
        {31901, 7, Dialog, 31900},   {31794, 7, SentToDialog, 0}, {31796, 7, SentToDialog, 0},
        {31151, 7, PostedToView, 0}, {31154, 7, PostedToView, 0}, {31501, 7, Modeless, 2507},
        {31501, 35, Modeless, 2507}, {31501, 0, FocusBack, 0},    {31501, 36, FocusBack, 0},
        {31518, 0, Other, 0},        {31830, 7, Other, 0},        {31855, 7, Other, 0},
        {31500, 0, FocusBack, 0},    {31500, 35, FocusBack, 0},   {31000, 7, FocusBack, 0},
        {31793, 7, FocusBack, 0},    {31797, 7, FocusBack, 0},    {31150, 7, FocusBack, 0},
        {31155, 7, FocusBack, 0},    {31821, 7, FocusBack, 0},    {31836, 7, FocusBack, 0},
        {31999, 7, FocusBack, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::to_string(each.id) + " in state " + std::to_string(each.state));
        CurrentModuleState = each.state;
        PressedDialog::stored.clear();
        ViewLog::stored.clear();
        std::vector<int> opened = Press(each.id, pressed.button, each.effect == Dialog);
        if (each.effect == Modeless) {
            for (HWND window : ScreenDialogWindows()) {
                opened.push_back(static_cast<CKAPDlg*>(CWnd::FromHandlePermanent(window))->m_nScreenId);
                DestroyWindow(window);
            }
            program.PumpUntilIdle();
        }
        bool dialog = each.effect == Dialog || each.effect == Modeless;
        EXPECT_EQ(opened, dialog ? std::vector<int>{each.dialog} : std::vector<int>{});
        EXPECT_EQ(PressedDialog::stored,
                  each.effect == SentToDialog ? std::vector<WPARAM>{each.id} : std::vector<WPARAM>{});
        EXPECT_EQ(ViewLog::stored,
                  each.effect == PostedToView ? std::vector<WPARAM>{each.id} : std::vector<WPARAM>{});
        if (each.effect == FocusBack) {
            EXPECT_TRUE(FocusIsOnTheView());
        } else if (!dialog) {
            EXPECT_EQ(GetFocus(), pressed.button) << "the focus stays";
        }
        EXPECT_EQ(CurrentModuleState, each.state);
    }
}

TEST_F(ScreenCommands, TheHourlyDialogStartsOnTheSideOfItsButton)
{
    std::vector<int16_t> sides;
    for (UINT id : {31900u, 31901u}) {
        program.WhenIdle([&sides] {
            for (HWND each : ScreenDialogWindows()) {
                auto* dialog = dynamic_cast<CHourlySelDlg*>(CWnd::FromHandlePermanent(each));
                if (dialog)
                    sides.push_back(dialog->m_nStartSide);
                PostMessage(each, WM_COMMAND, IDOK, 0);
            }
        });
        EXPECT_EQ(frame->ScreenButtonCommand(id), IDOK);
    }
    EXPECT_EQ(sides, (std::vector<int16_t>{1, 0}));
}

TEST_F(ScreenCommands, TheWeatherDialogListsTheWholeMapOwnedByTheFrame)
{
    bool seen = false;
    program.WhenIdle([&] {
        for (HWND each : ScreenDialogWindows()) {
            auto* dialog = dynamic_cast<CWeatherDlg*>(CWnd::FromHandlePermanent(each));
            if (!dialog)
                continue;
            seen = true;
            EXPECT_EQ(dialog->m_fLatitudeMinimum, -66.5f);
            EXPECT_EQ(dialog->m_fLatitudeMaximum, 66.5f);
            EXPECT_EQ(dialog->m_fLongitudeMinimum, -180.0f);
            EXPECT_EQ(dialog->m_fLongitudeMaximum, 180.0f);
            EXPECT_EQ(GetParent(each), frame->m_hWnd);
            PostMessage(each, WM_COMMAND, IDOK, 0);
        }
    });
    EXPECT_EQ(frame->NavigateTo(31510), IDOK);
    EXPECT_TRUE(seen);
}

TEST_F(ScreenCommands, ANavigationToAScreenCommandRunsItAndKeepsTheModule)
{
    frame->NavigateTo(7);
    PressedDialog pressed;
    SetFocus(pressed.button);
    EXPECT_EQ(frame->NavigateTo(31795), 0);
    EXPECT_EQ(PressedDialog::stored, std::vector<WPARAM>{31795});
    SetFocus(pressed.button);
    frame->NavigateTo(31999);
    EXPECT_TRUE(FocusIsOnTheView());
    EXPECT_EQ(CurrentModuleState, 7);
}

} // namespace
