// The viewer beside the real editor: the installed VELORA.EXE runs as a
// program of its own, reached only through the link between programs, as
// the viewer reaches it. The editor started alone stops at its project
// dialog, which no other program can answer: the viewer's Go To brings it
// forward from its icon with that dialog on top, and the viewer's Exit
// hands the exit over and leaves the viewer running.
#include "lumirahost.h"

#include "res/lumiraids.h"

#include <string>

namespace {

class EditorRoad : public LumiraHost {
protected:
    void TearDown() override
    {
        // An editor left behind by a failed step goes with the test.
        if (HWND editor = Editor())
            PostMessage(editor, WM_COMMAND, ID_APP_EXIT, 0);
        LumiraHost::TearDown();
    }
    static HWND Editor() { return FindWindow(VeloraWindowClass, nullptr); }

    // Starts the installed editor beside the viewer and waits for it to ask
    // which project to open; its main window.
    HWND StartEditor()
    {
        EXPECT_GE(WinExec("C:\\VELORA\\VELORA.EXE", SW_SHOWNORMAL), 32u);
        HWND editor{};
        // A program of its own, started under the sanitizers while other
        // suites run beside it: its start is given a minute.
        EXPECT_TRUE(program.PumpUntil(
            [&] {
                editor = Editor();
                openDialog = FindWindow(nullptr, "Open Velora Project");
                return editor && openDialog;
            },
            60000))
            << "the editor's window and its project dialog";
        return editor;
    }

    HWND openDialog{};
};

TEST_F(EditorRoad, GoToBuildingViewBringsTheEditorForwardAndExitHandsTheExitToTheEditor)
{
    ASSERT_TRUE(Start("/VL", SW_SHOWNORMAL));
    HWND editor = StartEditor();
    ASSERT_TRUE(editor);

    // The editor put away to its icon; Building View from the Go To menu.
    ShowWindow(editor, SW_SHOWMINIMIZED);
    ASSERT_TRUE(program.PumpUntil([&] { return IsIconic(editor); }));
    frame->SendMessage(WM_COMMAND, ID_GOTO_BLDG_3D);
    EXPECT_TRUE(program.PumpUntil([&] { return !IsIconic(editor); })) << "Go To restores the editor";
    EXPECT_EQ(GetLastActivePopup(editor), openDialog) << "with the dialog it is in";
    EXPECT_TRUE(IsWindow(editor)) << "the editor took the move to the building view";

    // Exit beside the editor hands the exit over and the viewer stays; the
    // editor holds its own close until the dialog it is in has ended.
    frame->SendMessage(WM_COMMAND, ID_APP_EXIT);
    program.PumpUntilIdle();
    EXPECT_NE(app->m_pMainWnd, nullptr) << "the viewer stays";
    EXPECT_TRUE(IsWindow(editor)) << "the editor is still in its dialog";
}

} // namespace
