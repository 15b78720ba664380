// LUMIRA.INI as shipped and missing, its folder values made current, the
// shared fonts on the design screen and the line-break count.
#include "lumirahost.h"

#include "base/shared.h"

#include "harness/scratch.h"
#include "win/dos.h"
#include "win/filesystem.h"

#include <cctype>
#include <filesystem>
#include <string>

namespace {

// The current drive and directory, in capitals.
std::string CurrentDirectory()
{
    // The buffer starts zeroed, so the text is empty rather than garbage if _getcwd fails.
    char directory[260] = {};
    _getcwd(directory, sizeof directory);
    std::string text = directory;
    // Each character goes through unsigned char before toupper, since a negative char value is
    // undefined there. The capitals let the lower-case folder case in
    // ChangeToIniPathTakesTheDriveAndFolderOfTheValue compare equal.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// gtest makes a new fixture for each test, so each test gets its own headless program for the
// whole of its body.
class Settings : public ::testing::Test {
protected:
    harness::HeadlessProgram program;
};

TEST_F(Settings, TheShippedFileNamesFoldersThatExistAndTheCatalogues)
{
    EXPECT_STREQ(ReviewIniPath(), "C:\\VELORA\\LUMIRA.INI");
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } strings[] = {
        {"paths", "ReportPath", "C:\\VELORA\\REPORTS\\"},
        {"paths", "ProjectPath", "C:\\VELORA\\PROJECTS\\"},
        {"paths", "weatherPath", "C:\\VELORA\\WEATHER\\"},
        {"paths", "filterPath", "C:\\VELORA\\FILTERS\\"},
        {"defaultExtensions", "filterExt", ".flt"},
        {"files", "loadsNonHourlyFile", "C:\\VELORA\\LOADS.LST"},
        {"files", "systemsNonHourlyFile", "C:\\VELORA\\SYSTEMS.LST"},
        {"files", "economicsNonHourlyFile", "C:\\VELORA\\ECONOMIC.LST"},
    };
    // Each value must match exactly and, unless it is an extension, must name a folder or file
    // present on the host side.
    for (const auto& each : strings) {
        SCOPED_TRACE(each.key);
        CString value = GetReviewIniString(each.section, each.key);
        EXPECT_STREQ(value, each.value);
        std::string path(value);
        // A trailing separator is dropped so the folder itself is checked, e.g.
        // "C:\VELORA\REPORTS\" becomes "C:\VELORA\REPORTS".
        if (path.back() == '\\')
            path.pop_back();
        if (std::string(each.section) != "defaultExtensions") {
            EXPECT_TRUE(std::filesystem::exists(dosfs::HostPath(path))) << path;
        }
    }
    // The fall-back 9 differs from every expected value, so a pass shows each number came from the
    // file, not the default.
    EXPECT_EQ(GetReviewIniInt("ReviewOptions", "ViewInBW", 9), 0);
    EXPECT_EQ(GetReviewIniInt("options", "RecentResults", 9), 6);
    EXPECT_EQ(GetReviewIniInt("options", "ProjectListSort", 9), 0);
}

TEST_F(Settings, StringsFallBackToTheSectionsDefaultKeyAndLongValuesAreRefused)
{
    // An empty ReportPath makes the lookup use the section's "default" key instead.
    ASSERT_TRUE(WriteReviewIniString("paths", "ReportPath", ""));
    ASSERT_TRUE(WriteReviewIniString("paths", "default", "C:\\RPT\\"));
    EXPECT_STREQ(GetReviewIniString("paths", "ReportPath"), "C:\\RPT\\");
    // A folder longer than the values read is never cut: the fall-back holds.
    std::string longFolder = "C:\\" + std::string(300, 'A') + "\\";
    ASSERT_TRUE(WriteReviewIniString("paths", "ReportPath", longFolder.c_str()));
    EXPECT_STREQ(GetReviewIniString("paths", "ReportPath"), "C:\\RPT\\");
    // With default removed, the over-long ReportPath is still refused and the caller's fall-back
    // "none" is what comes back.
    ASSERT_TRUE(WriteReviewIniString("paths", "default", nullptr));
    EXPECT_STREQ(GetReviewIniString("paths", "ReportPath", "none"), "none");
    // A folder of 200 characters is read whole.
    std::string folder = "C:\\" + std::string(196, 'B') + "\\";
    ASSERT_TRUE(WriteReviewIniString("paths", "ReportPath", folder.c_str()));
    EXPECT_STREQ(GetReviewIniString("paths", "ReportPath"), folder.c_str());
}

TEST_F(Settings, ChangeToIniPathTakesTheDriveAndFolderOfTheValue)
{
    const struct {
        const char* value;
        const char* current;
    } cases[] = {
        {"C:\\VELORA", "C:\\"},
        {"C:\\VELORA\\REPORTS\\", "C:\\VELORA\\REPORTS"},
        {"c:\\velora\\filters\\", "C:\\VELORA\\FILTERS"},
        {"VELORA\\REPORTS\\", "C:\\VELORA\\QENZ"}, // no drive: nothing changes
        {"", "C:\\VELORA\\QENZ"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.value);
        // Every case starts in C:\VELORA\QENZ, so a value that changes nothing leaves that folder
        // current.
        ASSERT_EQ(_chdir("C:\\VELORA\\QENZ"), 0);
        // The default key is removed so an empty or driveless value has nothing to fall back to.
        // "C:\VELORA", with no trailing separator, gives its folder part "C:\".
        ASSERT_TRUE(WriteReviewIniString("paths", "default", nullptr));
        ASSERT_TRUE(WriteReviewIniString("paths", "ReportPath", each.value));
        ChangeToIniPath("paths", "ReportPath");
        EXPECT_EQ(CurrentDirectory(), each.current);
    }
}

TEST(SharedDrawing, FontsOnTheDesignScreenAndLineBreaks)
{
    harness::ScreenOptions screen;
    screen.width = 800;
    screen.height = 600;
    // 600 less the 18-pixel caption and the 20-pixel menu leaves the 562-pixel client checked
    // below.
    screen.metrics = {{SM_CYCAPTION, 18}, {SM_CYMENU, 20}}; // a client 562 pixels high
    harness::HeadlessProgram designScreen(screen);
    auto* frame = new CFrameWnd; // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, "Fonts"));
    // Needs the frame's window, so it comes after Create succeeds.
    InitSharedGdiObjects(frame);
    EXPECT_EQ(ScreenWidth, 800);
    EXPECT_EQ(ScreenHeight, 562);
    // With both scales 1.0, the font heights checked below are not scaled.
    EXPECT_FLOAT_EQ(ScreenScaleX, 1.0f);
    EXPECT_FLOAT_EQ(ScreenScaleY, 1.0f);
    // Reads a shared font's LOGFONT back through GDI's GetObject.
    auto logFont = [](CFont* font) {
        LOGFONT lf{};
        GetObject(HGDIOBJ(HFONT(*font)), sizeof lf, &lf);
        return lf;
    };
    LOGFONT font0 = logFont(GetSharedFont(0));
    EXPECT_EQ(font0.lfHeight, 32);
    EXPECT_EQ(font0.lfWeight, 700);
    EXPECT_TRUE(font0.lfItalic);
    LOGFONT font4 = logFont(GetSharedFont(4));
    EXPECT_EQ(font4.lfHeight, 20);
    EXPECT_EQ(font4.lfWeight, 500);
    // Escapement is in tenths of a degree, so 900 is text turned 90 degrees.
    EXPECT_EQ(logFont(GetSharedFont(6)).lfEscapement, 900);
    // Index 12 and index -1 both give font 7's object.
    EXPECT_EQ(GetSharedFont(12), GetSharedFont(7));
    EXPECT_EQ(GetSharedFont(-1), GetSharedFont(7));
    // The shared objects are deleted while the frame still exists, before it is destroyed.
    DeleteSharedGdiObjects();
    frame->DestroyWindow();

    EXPECT_EQ(CountLineBreaks("one\rtwo\rthree"), 2);
    // Only '\r' is counted: "\r\n" counts once and a lone '\n' not at all.
    EXPECT_EQ(CountLineBreaks("one\r\ntwo\n"), 1);
    EXPECT_EQ(CountLineBreaks(""), 0);
}

using WithoutIni = LumiraHost;

TEST_F(WithoutIni, EveryValueTakesItsDefault)
{
    // Removed before Start, so every read below meets a missing file.
    std::filesystem::remove(dosfs::HostPath("C:\\VELORA\\LUMIRA.INI"));
    EXPECT_EQ(GetReviewIniInt("options", "RecentResults", 6), 6);
    // With the file missing and no fall-back given, the string comes back empty.
    EXPECT_STREQ(GetReviewIniString("paths", "ReportPath"), "");
    ASSERT_TRUE(Start());
    EXPECT_EQ(app->ViewInBW, 0);
    // A value other than the default, so the check after Stop shows it was written.
    app->ViewInBW = 1;
    Stop();
    // Written at exit.
    EXPECT_EQ(GetReviewIniInt("ReviewOptions", "ViewInBW", 0), 1);
}

} // namespace
