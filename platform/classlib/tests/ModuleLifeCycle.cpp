#include "classlib.h"
#include "classlib/programlink.h"
#include "harness/harness.h"
#include "harness/hostprograms.h"
#include "harness/messageboxes.h"
#include "harness/scratch.h"
#include "win/link.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

MODULE_EXPORT const char* TESTLOGTEXT();
MODULE_EXPORT int TESTLIBA_SHOWBOX();
MODULE_EXPORT int TESTLIBB_SHOWBOX();
MODULE_EXPORT int TESTLIBA_FILENAME(char* buffer, int size);
MODULE_EXPORT int TESTLIBA_READINI(char* buffer, int size);

namespace {

std::string ImageFile(const char* name)
{
    return std::string(VELORA_BUILD_DIR) + "/drive_c/VELORA/" + name;
}

// The DOS name of a host path, through the drive that maps the host's root.
std::string OnDriveZ(const std::string& hostPath)
{
    std::string dos = "Z:" + hostPath;
    for (char& ch : dos) {
        if (ch == '/')
            ch = '\\';
    }
    return dos;
}

} // namespace

TEST(ModuleLifeCycle, LibrariesStartInDependencyOrderAndStopInReverse)
{
    ASSERT_TRUE(AfxStartModules());
    EXPECT_STREQ(TESTLOGTEXT(), "A start;B start;");
    ASSERT_TRUE(AfxStartModules()) << "a second start changes nothing";
    EXPECT_STREQ(TESTLOGTEXT(), "A start;B start;");
    AfxStopModules();
    EXPECT_STREQ(TESTLOGTEXT(), "A start;B start;B exit;A exit;");
    ASSERT_TRUE(AfxStartModules());
}

// A program whose entry in the link cannot be made says why in a box, since
// the commands that reach another program will fail.
TEST(ModuleLifeCycle, AProgramWhoseLinkCannotBeMadeSaysWhy)
{
    harness::TemporaryDirectory dir;
    const std::string notADirectory = dir.Write("LINK", "a file");
    const char* kept = std::getenv("VELORA_LINK_DIR");
    const std::string previous = kept ? kept : "";
    const bool wasOpen = programlink::IsOpen();
    programlink::Close();
    ::setenv("VELORA_LINK_DIR", notADirectory.c_str(), 1);
    harness::MessageBoxRecorder boxes;
    EXPECT_FALSE(internal::OpenProgramLink(AfxGetModuleAnchor()));
    if (kept)
        ::setenv("VELORA_LINK_DIR", previous.c_str(), 1);
    else
        ::unsetenv("VELORA_LINK_DIR");
    if (wasOpen) {
        EXPECT_TRUE(programlink::Open());
    }
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text,
              "This program cannot reach the other programs, nor they it.\n\nThe link directory " +
                  notADirectory +
                  " is refused: it must be a directory of this user's that no one else may "
                  "enter.");
    EXPECT_EQ(boxes.Shown()[0].caption, "MODULE_TESTS");
}

TEST(ModuleLifeCycle, EachModulesMessageBoxesCarryItsApplicationName)
{
    harness::MessageBoxRecorder boxes;
    EXPECT_EQ(TESTLIBA_SHOWBOX(), IDOK);
    TESTLIBB_SHOWBOX();
    AfxMessageBox("from the program");
    std::vector<std::string> captions;
    for (const messagebox::Request& box : boxes.Shown())
        captions.push_back(box.caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"testliba.dll", "testlibb.dll", "MODULE_TESTS"}));
}

// A box of the class library that names no icon shows the one its buttons
// ask for; an icon the caller names is kept, and so is the rest of the style.
TEST(ModuleLifeCycle, TheLibrarysMessageBoxesAddTheIconTheirButtonsAskFor)
{
    struct Case {
        UINT asked;
        UINT shown;
    };
    const Case cases[] = {
        {MB_OK, MB_OK | MB_ICONEXCLAMATION},
        {MB_OKCANCEL, MB_OKCANCEL | MB_ICONEXCLAMATION},
        {MB_YESNO, MB_YESNO | MB_ICONQUESTION},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, MB_YESNOCANCEL | MB_DEFBUTTON2 | MB_ICONQUESTION},
        {MB_RETRYCANCEL, MB_RETRYCANCEL},
        {MB_ABORTRETRYIGNORE, MB_ABORTRETRYIGNORE},
        {MB_YESNO | MB_ICONSTOP, MB_YESNO | MB_ICONSTOP},
        {MB_OK | MB_ICONINFORMATION, MB_OK | MB_ICONINFORMATION},
        {MB_OKCANCEL | MB_ICONQUESTION, MB_OKCANCEL | MB_ICONQUESTION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        harness::MessageBoxRecorder boxes;
        AfxMessageBox("asked", c.asked);
        ::MessageBox(HWND(), "direct", "", c.asked & ~MB_ICONMASK);
        ASSERT_EQ(boxes.Shown().size(), 2u);
        EXPECT_EQ(boxes.Shown()[0].type, c.shown);
        EXPECT_EQ(boxes.Shown()[1].type, c.asked & ~MB_ICONMASK) << "the system's own box adds nothing";
    }
}

TEST(ModuleLifeCycle, ModulesAreNamedAsInstalledOnDriveC)
{
    char name[130];
    EXPECT_EQ(TESTLIBA_FILENAME(name, sizeof name), 22);
    EXPECT_STREQ(name, "C:\\VELORA\\TESTLIBA.DLL");
    HINSTANCE a = GetModuleHandle("testliba");
    ASSERT_TRUE(a);
    EXPECT_EQ(GetModuleHandle("C:\\VELORA\\TESTLIBA.DLL"), a);
    EXPECT_FALSE(GetModuleHandle("NONE.DLL"));
    EXPECT_NE(GetProcAddress(a, "TESTLOGTEXT"), nullptr);
    EXPECT_EQ(GetProcAddress(a, "NOSUCHEXPORT"), nullptr);
}

TEST(ModuleLifeCycle, ALibraryFindsItsIniFileBesideItself)
{
    harness::TestDrives drives;
    std::ofstream(drives.DriveC() + "/VELORA/TESTLIBA.INI") << "[test]\r\nkey=found\r\n";
    char value[32];
    EXPECT_EQ(TESTLIBA_READINI(value, sizeof value), 5);
    EXPECT_STREQ(value, "found");
}

TEST(ModuleLifeCycle, LoadLibraryStartsALibraryOnceAndReportsMissingOnes)
{
    EXPECT_EQ(LoadLibrary("NOSUCH.DLL").value(), 2);
    HINSTANCE a = LoadLibrary("TESTLIBA.DLL");
    EXPECT_EQ(a, GetModuleHandle("TESTLIBA")) << "a loaded library is not loaded twice";
    FreeLibrary(a);
    EXPECT_EQ(LoadLibrary("TESTFAIL.DLL").value(), 20) << "a library that refuses to start does not load";
}

TEST(ModuleLifeCycle, AProgramWhoseLibraryRefusesToStartEndsWithItsMessage)
{
    harness::ProgramRun run = harness::RunToEnd(ImageFile("FAILPROG.EXE"), {"out"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "testfail.dll: Could not load TESTNONE.DLL\n");
}

TEST(ModuleLifeCycle, WinExecPassesTheCommandLineShowCommandAndCurrentDirectory)
{
    harness::TemporaryDirectory dir;
    std::string output = dir.File("OUT.TXT");
    ASSERT_EQ(_chdir(OnDriveZ(dir.Path()).c_str()), 0);
    ASSERT_EQ(_chdrive(26), 0);
    char here[_MAX_PATH];
    ASSERT_TRUE(_getcwd(here, sizeof here));

    std::string line = "C:\\VELORA\\TESTPROG.EXE " + OnDriveZ(output) + " /VL";
    UINT result = WinExec(line.c_str(), SW_SHOWMINNOACTIVE);
    EXPECT_GE(result, HINSTANCE_ERROR);
    for (int i = 0; i < 500 && programs::RunningCount() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(programs::RunningCount(), 0);
    EXPECT_EQ(harness::ReadHostFile(output), OnDriveZ(output) + " /VL|7|" + here + "\r\n");
    EXPECT_EQ(std::string(here).substr(0, 2), "Z:");

    EXPECT_EQ(WinExec("C:\\VELORA\\NOSUCH.EXE", SW_SHOW), 2u);
    EXPECT_EQ(WinExec("C:\\NODIR\\NOSUCH.EXE", SW_SHOW), 3u);
    _chdrive(3);
}
