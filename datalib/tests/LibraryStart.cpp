// TESSARO loads QENVYN from its own directory when it starts, and refuses to
// start, with its message, when QENVYN is not there: a program linked
// against it then does not start.
#include "harness/hostprograms.h"
#include "harness/scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Runs an installed program as a user would start it, with no drive C named
// in its environment: it finds its installation from where it lies.
harness::ProgramRun RunInstalled(const fs::path& program)
{
    return harness::RunToEnd(program.string(), {}, {"VELORA_DRIVE_C"});
}

// An installation with the image's modules, less those named.
fs::path CopyOfImage(const fs::path& root, std::initializer_list<const char*> leftOut)
{
    fs::path image = fs::path(VELORA_BUILD_DIR) / "drive_c" / "VELORA";
    fs::path copy = root / "drive_c" / "VELORA";
    fs::create_directories(copy);
    for (const auto& entry : fs::directory_iterator(image)) {
        std::string name = entry.path().filename().string();
        bool skip = !entry.is_regular_file();
        for (const char* left : leftOut)
            skip = skip || name == left;
        if (skip)
            continue;
        std::error_code linked;
        fs::create_hard_link(entry.path(), copy / name, linked);
        if (linked)
            fs::copy_file(entry.path(), copy / name);
    }
    return copy;
}

} // namespace

TEST(LibraryStart, TessaroLoadsQenvynFromItsOwnDirectory)
{
    harness::TemporaryDirectory root;
    fs::path install = CopyOfImage(root.Path(), {});
    harness::ProgramRun run = RunInstalled(install / "TESSPROG.EXE");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.output, "started, valid 0\n");
}

TEST(LibraryStart, WithoutQenvynTessaroRefusesToLoadAndTheProgramDoesNotStart)
{
    harness::TemporaryDirectory root;
    fs::path install = CopyOfImage(root.Path(), {"QENVYN.DLL"});
    harness::ProgramRun run = RunInstalled(install / "TESSPROG.EXE");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "tessaro.dll: Unable to load QENVYN.dll (return value: 2)\n");
    EXPECT_EQ(run.output, "");
}
