// File Exit: the main window closes after its project's save prompt and the
// shut-down releases the model; an exit a failed load asked for that the user
// refuses leaves the editor working.
#include "apphost.h"

#include "tessaro/tessaro.h"

namespace {

class Exit : public AppHost {};

TEST_F(Exit, ExitClosesTheMainWindowAndTheShutDownReleasesTheModel)
{
    ASSERT_TRUE(Start());
    program.ChooseMenuItem("Exit");
    program.Post(frame->m_hWnd, WM_SYSCOMMAND, SC_KEYMENU, 'f');
    program.PumpUntilIdle();
    EXPECT_EQ(app->m_pMainWnd, nullptr);
    EXPECT_TRUE(program.QuitCode().has_value());
    EXPECT_EQ(app->ExitInstance(), 0);
    started = FALSE;
    EXPECT_EQ(IMPORTQENVYNINPUTFILE(0), -1) << "the model is released";
}

TEST_F(Exit, AnExitAskedForByAFailedLoadAndRefusedLeavesTheEditorWorking)
{
    ASSERT_TRUE(Start());
    CVeloraDoc* document = GetCurrentDoc();
    ASSERT_NE(document, nullptr);
    document->SetModifiedFlag(TRUE);
    AbortProjectLoad = 1;
    program.AnswerMessageBox("", IDCANCEL);
    program.Post(frame->m_hWnd, WM_COMMAND, ID_APP_EXIT);
    program.PumpUntilIdle();
    ASSERT_NE(app->m_pMainWnd, nullptr) << "the save prompt was cancelled";
    EXPECT_EQ(AbortProjectLoad, 0);

    // File New asks again whether to start from a blank slate.
    document->SetModifiedFlag(FALSE);
    bool asked = false;
    program.WhenWindowAppears("New Project", [&asked](HWND dialog) {
        asked = true;
        PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    program.PumpUntilIdle();
    EXPECT_TRUE(asked);
}

} // namespace
