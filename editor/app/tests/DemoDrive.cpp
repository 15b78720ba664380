// The demos' drive C: a copy of an image that goes however the demo ends,
// or stays where asked.
#include "harness/scratch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::string demoImage; // the image the drive is copied from
#define DEMO_DRIVE_C demoImage.c_str()

} // namespace

#include "app/demo/demodrive.h"

namespace {

namespace fs = std::filesystem;

class DemoDrive : public ::testing::Test {
protected:
    void SetUp() override
    {
        demoImage = scratch.Path() + "/image";
        fs::create_directories(demoImage + "/VELORA");
        ASSERT_TRUE(harness::WriteHostFile(demoImage + "/VELORA/VELORA.INI", "[options]\n"));
        ASSERT_TRUE(harness::WriteHostFile(demoImage + "/VELORA/VELORA.EXE", "program"));
        fs::create_directories(scratch.Path() + "/tmp");
        ::setenv("TMPDIR", (scratch.Path() + "/tmp").c_str(), 1);
        const char* drive = std::getenv("VELORA_DRIVE_C");
        driveBefore = drive ? std::optional<std::string>(drive) : std::nullopt;
    }
    void TearDown() override
    {
        ::unsetenv("TMPDIR");
        // A drive made here names itself drive C when none is named yet.
        if (driveBefore)
            ::setenv("VELORA_DRIVE_C", driveBefore->c_str(), 1);
        else
            ::unsetenv("VELORA_DRIVE_C");
    }

    // Starts a demo that makes its drive and waits to be ended; the drive's path.
    std::string StartDemo(pid_t& demo)
    {
        int ends[2];
        EXPECT_EQ(::pipe(ends), 0);
        demo = ::fork();
        if (demo == 0) {
            ::close(ends[0]);
            DemoDriveC drive("drivetest");
            std::string path = drive.Made() ? drive.Path().string() : "";
            (void)::write(ends[1], path.c_str(), path.size() + 1);
            for (;;)
                ::pause();
        }
        ::close(ends[1]);
        std::string path;
        char c;
        while (::read(ends[0], &c, 1) == 1 && c)
            path += c;
        ::close(ends[0]);
        return path;
    }

    // Waits (at most a few seconds, never in a run that works) for the path to go.
    static bool Gone(const std::string& path)
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (fs::exists(path) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return !fs::exists(path);
    }

    harness::TemporaryDirectory scratch;
    std::optional<std::string> driveBefore;
};

TEST_F(DemoDrive, TheCopyGoesWhenTheDemoIsKilledOrCrashes)
{
    for (int signal : {SIGKILL, SIGTERM, SIGSEGV}) {
        SCOPED_TRACE(signal);
        pid_t demo = -1;
        std::string path = StartDemo(demo);
        ASSERT_FALSE(path.empty());
        EXPECT_TRUE(fs::exists(path + "/VELORA/VELORA.EXE"));
        ::kill(demo, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(demo, &status, 0), demo);
        EXPECT_TRUE(Gone(path)) << path;
    }
}

TEST_F(DemoDrive, AKeptDriveStaysAndReplacesTheOneKeptBefore)
{
    std::string kept = scratch.Path() + "/kept";
    {
        DemoDriveC drive("drivetest", kept);
        ASSERT_TRUE(drive.Made());
        ASSERT_TRUE(harness::WriteHostFile(kept + "/VELORA/RESULTS.TXT", "results"));
    }
    EXPECT_EQ(harness::ReadHostFile(kept + "/VELORA/RESULTS.TXT"), "results");
    DemoDriveC again("drivetest", kept);
    ASSERT_TRUE(again.Made());
    EXPECT_FALSE(fs::exists(kept + "/VELORA/RESULTS.TXT"));
    EXPECT_TRUE(fs::exists(kept + "/VELORA/VELORA.INI"));
}

} // namespace
