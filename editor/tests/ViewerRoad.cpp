// The editor beside the real results viewer, as a new user meets them: the
// editor, started on the sample project, starts the installed viewer in
// companion mode, minimised and without taking the activation; after a run,
// Review Results brings the viewer back from its icon, and the viewer puts
// the run first among the runs its report list offers; the editor's exit
// closes it. The viewer runs as a program of its own, reached only through
// the link between programs, as the editor reaches it.
#include "apphost.h"

#include "base/inifile.h"

#include "win/filesystem.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class ViewerRoad : public RealViewerHost {
protected:
    // A value of the exchange file the two programs share.
    static std::string Exchange(const char* section, const char* key)
    {
        char value[260] = {};
        GetPrivateProfileString(section, key, "", value, sizeof value, "Lumira.INI");
        return value;
    }
};

TEST_F(ViewerRoad, TheRealViewerStartsMinimisedComesBackForReviewResultsAndClosesWithTheEditor)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(frame, nullptr);
    EXPECT_GE(ViewerStartResult, 32u);
    HWND viewer{};
    ASSERT_TRUE(program.PumpUntil([&] {
        viewer = Viewer();
        return viewer && IsIconic(viewer);
    })) << "the viewer's window, minimised";
    EXPECT_EQ(GetActiveWindow(), frame->m_hWnd) << "the editor keeps the activation";

    // Run Calculations on the sample, then Review Results.
    program.WhenWindowAppears("Run Calculations",
                              [](HWND dialog) { PostMessage(dialog, WM_COMMAND, IDOK, 0); });
    program.AnswerMessageBox("which it does not simulate yet", IDOK); // the sample's pumps
    frame->SendMessage(WM_COMMAND, 254);
    program.PumpUntilIdle();
    // A fresh drive C holds no results before the run.
    EXPECT_TRUE(std::filesystem::exists(
        dosfs::HostPath(static_cast<const char*>(ProjectDirectory + ProjectName + ".LRP"))))
        << "the run wrote its results";
    EXPECT_TRUE(IsIconic(viewer)) << "the run leaves the viewer as it was";
    EXPECT_GE(std::atoi(Exchange("RecentResults", "NewEntries").c_str()), 1)
        << "the run is news to the viewer";

    // Review Results: the viewer comes back and takes the run into the
    // runs its report list offers, first.
    frame->SendMessage(WM_COMMAND, 255);
    EXPECT_TRUE(program.PumpUntil([&] { return !IsIconic(viewer); })) << "Review Results restores the viewer";
    const std::string project(ProjectDirectory + ProjectName + ".VLP");
    EXPECT_TRUE(program.PumpUntil([&] {
        return Exchange("RecentResults", "NewEntries") == "0" &&
               Exchange("SelectedResults", "Entry1") == project;
    })) << Exchange("SelectedResults", "Entry1");

    Stop();
    EXPECT_TRUE(program.PumpUntil([&] { return !IsWindow(viewer); }))
        << "the editor's exit closes the viewer";
}

} // namespace
