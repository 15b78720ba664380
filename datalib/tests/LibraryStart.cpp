// TESSARO loads QENVYN from its own directory when it starts, and refuses to
// start, with its message, when QENVYN is not there: a program linked
// against it then does not start.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs `program` with its output and errors in files; its exit code.
int RunProgram(const fs::path& program, const fs::path& output, const fs::path& errors)
{
    std::string command =
        "env -u VELORA_DRIVE_C " + program.string() + " >" + output.string() + " 2>" + errors.string();
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
    fs::path root = fs::temp_directory_path() / ("tessaro-start-" + std::to_string(::getpid()));
    fs::path install = CopyOfImage(root, {});
    EXPECT_EQ(RunProgram(install / "TESSPROG.EXE", root / "out", root / "err"), 0) << ReadFile(root / "err");
    EXPECT_EQ(ReadFile(root / "out"), "started, valid 0\n");
    fs::remove_all(root);
}

TEST(LibraryStart, WithoutQenvynTessaroRefusesToLoadAndTheProgramDoesNotStart)
{
    fs::path root = fs::temp_directory_path() / ("tessaro-noqenvyn-" + std::to_string(::getpid()));
    fs::path install = CopyOfImage(root, {"QENVYN.DLL"});
    EXPECT_EQ(RunProgram(install / "TESSPROG.EXE", root / "out", root / "err"), 1);
    EXPECT_EQ(ReadFile(root / "err"), "tessaro.dll: Unable to load QENVYN.dll (return value: 2)\n");
    EXPECT_EQ(ReadFile(root / "out"), "");
    fs::remove_all(root);
}
