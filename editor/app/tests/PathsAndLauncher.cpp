/*
 * Checks the path-splitting helpers, the file and directory existence checks, and the program
 * launcher. The splitter test gives each path to four functions and compares all four parts. The
 * existence test expects files written through the fixture's scratch area to appear under T:. The
 * launcher tests watch message boxes through a recorder and the running-program count, and the
 * last one waits for a real child process to write its report.
 */
#include "base/utilities.h"
#include "editorcore.h"

#include "win/programs.h"

#include <chrono>
#include <filesystem>
#include <thread>

using velora::testing::SettingsTest;

TEST(PathTests, PartsAsThePathSplitterGivesThem)
{
    struct Case {
        const char* path;
        const char* drive;
        const char* dir;
        const char* name;
        const char* ext;
    };
    const Case cases[] = {
        {"C:\\VELORA\\PROJECTS\\OFFICE.VLP", "C:", "\\VELORA\\PROJECTS\\", "OFFICE", ".VLP"},
        {"PROJECTS\\OFFICE", "", "PROJECTS\\", "OFFICE", ""},
        {"C:OFFICE.A.VLP", "C:", "", "OFFICE.A", ".VLP"},
        {"\\VELORA\\", "", "\\VELORA\\", "", ""},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        // Each output starts as "x", so a splitter that leaves an output untouched instead of
        // clearing it fails the empty-part cases.
        CString drive("x"), dir("x"), name("x"), ext("x");
        GetPathDrive(c.path, drive);
        GetPathDir(c.path, dir);
        GetPathBaseName(c.path, name);
        GetPathExt(c.path, ext);
        EXPECT_STREQ(drive, c.drive) << c.path;
        EXPECT_STREQ(dir, c.dir) << c.path;
        EXPECT_STREQ(name, c.name) << c.path;
        EXPECT_STREQ(ext, c.ext) << c.path;
    }
}

using FilesAndLauncher = SettingsTest;

TEST_F(FilesAndLauncher, FilesOpenAndPathsHaveAStatus)
{
    scratch.Write("OFFICE.VLP", "x");
    std::filesystem::create_directory(scratch.File("PROJECTS"));
    struct Case {
        const char* path;
        BOOL file;
        BOOL path_;
    };
    // Lower-case names find the same file, so lookup ignores case; a null path counts as neither a
    // file nor a path.
    const Case cases[] = {
        {"T:\\OFFICE.VLP", TRUE, TRUE},   {"t:\\office.vlp", TRUE, TRUE},
        {"T:\\PROJECTS", FALSE, TRUE}, // a directory is no file
        {"T:\\NOSUCH.VLP", FALSE, FALSE}, {nullptr, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileExists(c.path), c.file) << (c.path ? c.path : "(null)");
        EXPECT_EQ(PathExists(c.path), c.path_) << (c.path ? c.path : "(null)");
    }
}

TEST_F(FilesAndLauncher, AnEmptyCommandLineOnlyAsksForTheSetUp)
{
    harness::MessageBoxRecorder boxes;
    RunProgram("");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Use File Setup to initialize programs.");
    EXPECT_EQ(programs::RunningCount(), 0);
}

TEST_F(FilesAndLauncher, AMissingProgramOrDirectoryIsReported)
{
    harness::MessageBoxRecorder boxes;
    RunProgram("C:\\VELORA\\NOSUCH.EXE /X");
    RunProgram("T:\\NODIR\\NOSUCH.EXE");
    EXPECT_EQ(boxes.Texts(), "Cannot Run Program\nC:\\VELORA\\NOSUCH.EXE /X\n"
                             "Directory Not Found\n\\NODIR\n" // the directory part, on the current drive
                             "Cannot Run Program\nT:\\NODIR\\NOSUCH.EXE\n");
}

// The test program (built into the installation image) writes its command
// line, show command and current directory to the file named first.
TEST(Launcher, TheProgramStartsInItsOwnDirectory)
{
    harness::TemporaryDirectory dir;
    // The report path is passed in DOS form, with a drive letter and backslashes, because the test
    // program writes back the argument exactly as received.
    std::string output = "Z:" + dir.File("OUT.TXT");
    for (char& c : output)
        if (c == '/')
            c = '\\';
    ASSERT_EQ(_chdrive(3), 0);
    ASSERT_EQ(_chdir("C:\\"), 0);
    harness::MessageBoxRecorder boxes;
    RunProgram(("C:\\VELORA\\TESTPROG.EXE " + output).c_str());
    // Polls every 10 ms for at most about 5 seconds (500 rounds) until the launched program is no
    // longer counted as running.
    for (int i = 0; i < 500 && programs::RunningCount() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(boxes.Texts(), "");
    // The report joins the command-line argument, show command 1 and the starting directory with
    // bars.
    EXPECT_EQ(harness::ReadHostFile(dir.File("OUT.TXT")), output + "|1|C:\\VELORA\r\n");
    char here[_MAX_PATH] = {};
    EXPECT_STREQ(_getcwd(here, sizeof here), "C:\\VELORA"); // not restored
    // Reset by hand, since the launcher leaves the process in the program's directory.
    _chdir("C:\\");
}
