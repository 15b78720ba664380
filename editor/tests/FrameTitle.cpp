// The main window's title, and a project opened from the template directory,
// which is saved under a name of its own before anything else: Save As is
// offered once for it, and a cancelled Save As is not offered again.
#include "apphost.h"

#include "harness/scratch.h"

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string Caption(HWND window)
{
    char text[256] = {};
    GetWindowText(window, text, sizeof text);
    return text;
}

class FrameTitle : public AppHost {};

TEST_F(FrameTitle, ATemplateProjectAsksForSaveAsOnceAndKeepsTheTitleWhenCancelled)
{
    ASSERT_TRUE(Start());
    std::string sample = Caption(frame->m_hWnd);
    EXPECT_EQ(sample.rfind("Velora - ", 0), 0u) << sample;

    std::string templates = program.Drives().DriveC() + "/VELORA/PROJECTS/TEMPLATE";
    fs::create_directories(templates);
    for (const char* file : {"SAMPLE.VLP", "SAMPLE.INP"})
        fs::copy_file(program.Drives().DriveC() + "/VELORA/PROJECTS/SAMPLE/" + file, templates + "/" + file);
    int asked = 0;
    program.WhenWindowAppears("Project Data - Save As", [&asked](HWND dialog) {
        ++asked;
        PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    ASSERT_NE(app->OpenDocumentFile("C:\\VELORA\\PROJECTS\\TEMPLATE\\SAMPLE.VLP"), nullptr);
    program.PumpUntilIdle();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Caption(frame->m_hWnd), sample) << "the title stays";

    // Titles are refreshed when the program is idle: not asked again.
    for (int i = 0; i < 3; ++i) {
        app->OnIdle(i);
        frame->OnUpdateFrameTitle(TRUE);
        program.PumpUntilIdle();
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Caption(frame->m_hWnd), sample);
}

} // namespace
