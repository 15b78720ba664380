// While a modal window runs, only it and what it opens take input: the
// frame and every window the frame owns are disabled for its time and
// enabled again after it, but for those the program had disabled itself.
#include "classlib.h"
#include "harness/harness.h"
#include "resources/WindowIds.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class ModalState : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE));
        app.m_pMainWnd = frame;
        // Two tool windows of the frame's, one owned through the other, and
        // one the program disabled itself.
        ASSERT_TRUE(tool.Create(IDD_TOOL, frame));
        ASSERT_TRUE(toolOfTool.Create(IDD_TOOL, &tool));
        ASSERT_TRUE(disabledTool.Create(IDD_TOOL, frame));
        disabledTool.EnableWindow(FALSE);
        program.PumpUntilIdle();
        frame->SetActiveWindow();
    }
    void TearDown() override
    {
        app.m_pMainWnd = nullptr;
        if (::IsWindow(frame->m_hWnd))
            frame->DestroyWindow();
    }
    // Which of the frame and its tools take input, in that order.
    std::string Enabled() const
    {
        std::string enabled;
        for (HWND window : {frame->m_hWnd, tool.m_hWnd, toolOfTool.m_hWnd, disabledTool.m_hWnd})
            enabled += ::IsWindowEnabled(window) ? '1' : '0';
        return enabled;
    }

    harness::HeadlessProgram program;
    CWinApp app{"Modal"};
    CFrameWnd* frame = nullptr;
    CDialog tool, toolOfTool, disabledTool;
};

TEST_F(ModalState, AModalWindowOfTheFramesHoldsTheFrameAndItsWindowsOffForItsTime)
{
    const std::string before = Enabled();
    ASSERT_EQ(before, "1110");
    const struct {
        const char* road;
        const char* caption; // of the modal window
        std::function<void()> run;
    } roads[] = {
        {"a dialog the frame owns", "Number",
         [&] {
             CDialog dialog(IDD_NUMBER, frame);
             EXPECT_EQ(dialog.DoModal(), IDCANCEL);
         }},
        {"a message box the frame owns", "Box",
         [&] { ::MessageBox(frame->m_hWnd, "Text", "Box", MB_OKCANCEL); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        std::string whileShown, whileNested;
        bool modalEnabled = false, nestedAnswered = false;
        program.WhenWindowAppears(road.caption, [&](HWND modal) {
            whileShown = Enabled();
            modalEnabled = ::IsWindowEnabled(modal);
            // A box the modal window opens runs and ends as any other.
            program.WhenWindowAppears("Nested", [&](HWND nested) {
                whileNested = Enabled();
                ::PostMessage(nested, WM_COMMAND, IDOK, 0);
            });
            nestedAnswered = ::MessageBox(modal, "Nested box", "Nested", MB_OK) == IDOK;
            EXPECT_TRUE(::IsWindowEnabled(modal)) << "the modal window takes input again";
            ::PostMessage(modal, WM_COMMAND, IDCANCEL, 0);
        });
        road.run();
        program.PumpUntilIdle();
        EXPECT_EQ(whileShown, "0000") << "the frame and its windows while the modal window runs";
        EXPECT_TRUE(modalEnabled) << "the modal window itself";
        EXPECT_TRUE(nestedAnswered);
        EXPECT_EQ(whileNested, "0000");
        EXPECT_EQ(Enabled(), before) << "afterwards; the window the program disabled stays so";
        EXPECT_FALSE(frame->InModalState());
        EXPECT_EQ(::GetActiveWindow(), frame->m_hWnd) << "the frame is active again";
    }
}

// Begun by the program, the modal state holds off the frame too; begins
// nest, and only the last end enables again.
TEST_F(ModalState, BeginsNestAndTheLastEndEnablesWhatTheFirstDisabled)
{
    frame->BeginModalState();
    EXPECT_EQ(Enabled(), "0000");
    EXPECT_TRUE(frame->InModalState());
    frame->BeginModalState();
    frame->EndModalState();
    EXPECT_EQ(Enabled(), "0000") << "one end of two";
    // A window made meanwhile is not the state's.
    CDialog later;
    ASSERT_TRUE(later.Create(IDD_TOOL, frame));
    frame->EndModalState();
    EXPECT_EQ(Enabled(), "1110");
    EXPECT_TRUE(::IsWindowEnabled(later.m_hWnd));
    EXPECT_FALSE(frame->InModalState());
    frame->EndModalState();
    EXPECT_EQ(Enabled(), "1110") << "an end too many changes nothing";
}

} // namespace
