// A box the editor waits on stays in reach: the question File Exit asks
// holds off the main window, so a click beside it (on the main menu's
// buttons, the menu bar) runs nothing under it, Esc answers it, and Exit
// asks again and ends the editor.
#include "waitingboxes.h"
#include "apphost.h"

#include "harness/harness.h"

#include <gtest/gtest.h>

#include <functional>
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
         [](CMainFrame& main) { return waitingboxes::OnMenuBar(main.m_hWnd, 60); }},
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

        waitingboxes::Seen seen;
        waitingboxes::ClickBesideThenEscape(
            program, "Save Changes to sample.vlp?", [&] { return road.point(*frame); }, seen);
        waitingboxes::FileExit(program, frame->m_hWnd);
        EXPECT_TRUE(seen.asked);
        EXPECT_TRUE(seen.inFront) << "the question stays in front with the keyboard";
        ASSERT_EQ(app->m_pMainWnd, frame) << "Esc cancelled the Exit";
        EXPECT_TRUE(document->IsModified());

        program.AnswerMessageBox("Save Changes to sample.vlp?", IDNO);
        waitingboxes::FileExit(program, frame->m_hWnd);
        EXPECT_EQ(app->m_pMainWnd, nullptr) << "Exit asks again, and No ends the editor";
        EXPECT_EQ(app->ExitInstance(), 0);
        started = FALSE;
        Stop();
    }
}

} // namespace
