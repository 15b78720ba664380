// A box the viewer waits on stays in reach: the question about an unsaved
// report holds off the main window, and a refused filter name holds off the
// dialog it refuses, so a click beside either runs nothing under it, Esc
// answers it, and Exit asks again and ends the viewer.
#include "waitingboxes.h"
#include "lumirahost.h"

#include "files/hourlyfilter.h"
#include "files/reviewini.h"
#include "report/lumiradoc.h"
#include "res/lumiraids.h"
#include "sheets/filterdlgs.h"

#include "harness/scratch.h"

#include <functional>
#include <string>

namespace {

using waitingboxes::ClickBesideThenEscape;
using waitingboxes::FileExit;
using waitingboxes::Seen;

// The document's modified flag is cleared before the host's teardown, so the WM_CLOSE that Stop
// sends finds nothing unsaved to ask about.
class WaitingBoxes : public LumiraHost {
protected:
    void TearDown() override
    {
        if (frame && frame->GetActiveDocument())
            frame->GetActiveDocument()->SetModifiedFlag(FALSE);
        LumiraHost::TearDown();
    }
};

// Each road is a separate start-up: open a report, mark it changed, click beside the Save question
// and press Esc, then exit again and answer No.
TEST_F(WaitingBoxes, AClickBesideTheReportQuestionRunsNothingAndExitStillAsksAndEndsTheViewer)
{
    const struct {
        const char* beside;
        std::function<POINT(CMainFrame&)> point;
    } roads[] = {
        {"the report list",
         [](CMainFrame& main) {
             RECT place{};
             ::GetWindowRect(main.GetActiveView()->m_hWnd, &place);
             // Twenty pixels in from the view's top-left corner, in screen coordinates, lands
             // inside the report list under the question.
             return POINT{static_cast<int16_t>(place.left + 20), static_cast<int16_t>(place.top + 20)};
         }},
        {"the menu bar's Edit title",
         [](CMainFrame& main) { return waitingboxes::OnMenuBar(main.m_hWnd, 60); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.beside);
        ASSERT_TRUE(Start());
        auto* document = dynamic_cast<CLumiraDoc*>(frame->GetActiveDocument());
        ASSERT_NE(document, nullptr);
        ASSERT_TRUE(document->OnOpenDocument("C:\\VELORA\\REPORTS\\MONTHLY.RPT"));
        // The path is set in lower case because the question's text names the file as
        // "monthly.rpt".
        document->SetPathName("c:\\velora\\reports\\monthly.rpt", FALSE);
        document->m_header.Description[0] = "Waiting Test";
        document->SetModifiedFlag(TRUE);

        Seen seen;
        ClickBesideThenEscape(
            program, "Save Changes to monthly.rpt?", [&] { return road.point(*frame); }, seen);
        // The first Exit raises the question, and Esc cancels it, so the frame stays the main
        // window and the report stays modified.
        FileExit(program, frame->m_hWnd);
        EXPECT_TRUE(seen.asked);
        EXPECT_TRUE(seen.inFront) << "the question stays in front with the keyboard";
        ASSERT_EQ(app->m_pMainWnd, frame) << "Esc cancelled the Exit";
        EXPECT_TRUE(document->IsModified());

        // The answer is set in advance, so the second Exit's question gets No and the viewer
        // closes without saving.
        program.AnswerMessageBox("Save Changes to monthly.rpt?", IDNO);
        FileExit(program, frame->m_hWnd);
        EXPECT_EQ(app->m_pMainWnd, nullptr) << "Exit asks again, and No ends the viewer";
        // Each round stops and resets the state so that the next Start begins as a new process
        // would; TearDown repeats this after the last round.
        Stop();
        ResetViewerState();
    }
}

TEST_F(WaitingBoxes, AClickBesideARefusedFilterNameRunsNothingAndTheDialogsStillClose)
{
    // Drive T is mapped to an empty scratch folder and made the filter path, so a count of zero
    // files proves nothing was saved.
    harness::TemporaryDirectory scratch;
    program.Drives().Map('T', scratch.Path());
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WriteReviewIniString("paths", "filterPath", "T:\\"));
    HourlyFilter filter;
    SetDefaultFilter(filter);
    CHourlyFilterDlg dialog(&filter, frame);
    Seen seen;
    bool saveStayed = false;
    // The handlers chain: when the filter dialog appears it is asked to save, and when the save
    // dialog appears it gets the name "my.flt", whose '.' the box refuses.
    program.WhenWindowAppears("Hourly Results Filtering", [&](HWND) {
        program.Post(dialog.m_hWnd, WM_COMMAND, IDC_SAVE_FILTER);
        program.WhenWindowAppears("Save Filter Data", [&](HWND save) {
            ::SetWindowText(::GetDlgItem(save, IDC_FILTER_FILE_NAME), "my.flt");
            // The Save Filter Data dialog's caption, beside the box.
            ClickBesideThenEscape(
                program, "Filename cannot contain ' ',\n'.' or '\\'.",
                [save] {
                    RECT place{};
                    ::GetWindowRect(save, &place);
                    // Eight pixels across and five down from the save dialog's corner lands on its
                    // caption.
                    return POINT{static_cast<int16_t>(place.left + 8), static_cast<int16_t>(place.top + 5)};
                },
                seen);
            program.Post(save, WM_COMMAND, IDOK);
            // Once the program is idle the refused save dialog must still be showing; then one Esc
            // closes it and, at the next idle, a second Esc closes the filter dialog.
            program.WhenIdle([&, save] {
                saveStayed = ::IsWindowVisible(save) != FALSE;
                program.Key(VK_ESCAPE);                               // Save Filter Data
                program.WhenIdle([this] { program.Key(VK_ESCAPE); }); // Hourly Results Filtering
            });
        });
    });
    // The whole chain runs inside this modal loop, and the final Esc makes it return IDCANCEL.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(seen.asked);
    EXPECT_TRUE(seen.inFront) << "the box stays in front with the keyboard";
    EXPECT_TRUE(saveStayed) << "the refused name leaves Save Filter Data open";
    EXPECT_EQ(scratch.Count(), 0u) << "nothing saved";
    // Nothing is left modified here, so Exit asks nothing and ends the viewer.
    FileExit(program, frame->m_hWnd);
    EXPECT_EQ(app->m_pMainWnd, nullptr) << "Exit ends the viewer";
    Stop();
}

} // namespace
