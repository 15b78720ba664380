// A box the editor waits on stays in reach: the question File Exit asks
// holds off the main window, so a click beside it (on the main menu's
// buttons, the menu bar) runs nothing under it, Esc answers it, and Exit
// asks again and ends the editor.
#include "apphost.h"

#include "res/veloraids.h"

#include "harness/harness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int16_t MainMenuState = 0;
constexpr int ProjectDataButton = 10201; // the main menu's "Project Data..."

class WaitingBoxes : public AppHost {
protected:
    void TearDown() override
    {
        if (frame && frame->GetActiveDocument())
            frame->GetActiveDocument()->SetModifiedFlag(FALSE);
        AppHost::TearDown();
    }

    // File Exit by the menu, as a person chooses it.
    void FileExit()
    {
        program.ChooseMenuItem("Exit");
        program.Post(frame->m_hWnd, WM_SYSCOMMAND, SC_KEYMENU, 'f');
        program.PumpUntilIdle();
    }

    static bool IsTheQuestion(HWND window)
    {
        char text[64] = {};
        if (HWND shown = ::GetDlgItem(window, 0xFFFF))
            ::GetWindowText(shown, text, sizeof text);
        return std::string(text) == "Save Changes to sample.vlp?";
    }
};

TEST_F(WaitingBoxes, AClickBesideTheSaveQuestionRunsNothingAndExitStillAsksAndEndsTheEditor)
{
    const struct {
        const char* beside;
        std::function<POINT(CMainFrame&)> point; // where the click goes, on the screen
    } roads[] = {
        {"the main menu's Project Data... button",
         [](CMainFrame& main) {
             RECT place{};
             ::GetWindowRect(::GetDlgItem(main.GetActiveView()->m_hWnd, ProjectDataButton), &place);
             return POINT{static_cast<int16_t>((place.left + place.right) / 2),
                          static_cast<int16_t>((place.top + place.bottom) / 2)};
         }},
        {"the menu bar's Edit title",
         [](CMainFrame& main) {
             RECT place{};
             ::GetWindowRect(main.m_hWnd, &place);
             const int menuBar = place.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) +
                                 GetSystemMetrics(SM_CYMENU) / 2;
             return POINT{static_cast<int16_t>(place.left + 60), static_cast<int16_t>(menuBar)};
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.beside);
        ASSERT_NO_FATAL_FAILURE(StartOnSample());
        CurrentModuleState = MainMenuState;
        frame->NavigateTo(MainMenuState);
        program.PumpUntilIdle();
        ASSERT_TRUE(::GetDlgItem(frame->GetActiveView()->m_hWnd, ProjectDataButton)) << "the main menu shows";
        CVeloraDoc* document = GetCurrentDoc();
        document->m_strProjectTitle = "Waiting Test";
        document->SetModifiedFlag(TRUE);

        bool asked = false, inFront = false, anotherWindow = false;
        program.WhenWindowAppears(IsTheQuestion, [&](HWND box) {
            asked = true;
            RECT place{};
            ::GetWindowRect(box, &place);
            const POINT at = road.point(*frame);
            ASSERT_FALSE(::PtInRect(&place, at)) << "the click goes beside the box";
            program.Click(at.x, at.y);
            program.PumpUntilIdle();
            inFront = ::GetWindow(::GetDesktopWindow(), GW_CHILD) == box && ::GetActiveWindow() == box;
            for (HWND each = ::GetWindow(::GetDesktopWindow(), GW_CHILD); each;
                 each = ::GetWindow(each, GW_HWNDNEXT))
                anotherWindow =
                    anotherWindow || (each != box && each != frame->m_hWnd && ::IsWindowVisible(each));
            program.Key(VK_ESCAPE);
        });
        FileExit();
        EXPECT_TRUE(asked);
        EXPECT_TRUE(inFront) << "the question stays in front with the keyboard";
        EXPECT_FALSE(anotherWindow) << "nothing under the question opened a window";
        ASSERT_EQ(app->m_pMainWnd, frame) << "Esc cancelled the Exit";
        EXPECT_TRUE(document->IsModified());

        program.AnswerMessageBox("Save Changes to sample.vlp?", IDNO);
        FileExit();
        EXPECT_EQ(app->m_pMainWnd, nullptr) << "Exit asks again, and No ends the editor";
        EXPECT_EQ(app->ExitInstance(), 0);
        started = FALSE;
        Stop();
    }
}

} // namespace
