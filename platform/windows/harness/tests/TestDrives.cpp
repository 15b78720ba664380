#include "harness/harness.h"
#include "win/kernel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

ino_t Inode(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// A small installation image of the test's own, so the test sees exactly
// which files are programs and which are data.
class OwnImage {
public:
    OwnImage()
    {
        root = fs::path(VELORA_BUILD_DIR) / "tests" / ("image-" + std::to_string(::getpid()));
        fs::create_directories(root / "VELORA" / "SCREENS");
        std::ofstream(root / "VELORA" / "PROG.EXE") << "program";
        std::ofstream(root / "VELORA" / "SCREENS" / "MAIN.SCR") << "data";
        fs::create_directories(root / "VELORA" / "WEATHER");
        std::ofstream(root / "VELORA" / "WEATHER" / "CITY.BIN") << "weather";
        ::setenv("VELORA_IMAGE", root.c_str(), 1);
    }
    ~OwnImage()
    {
        ::unsetenv("VELORA_IMAGE");
        fs::remove_all(root);
    }
    fs::path root;
};

} // namespace

TEST(TestDrives, DriveCIsAPrivateCopyWithProgramsLinkedAndDataCopied)
{
    OwnImage image;
    harness::TestDrives drives;
    std::string program = dosfs::HostPath("C:\\VELORA\\PROG.EXE");
    std::string data = dosfs::HostPath("c:/velora/screens/main.scr");
    EXPECT_EQ(program, drives.DriveC() + "/VELORA/PROG.EXE");
    EXPECT_EQ(Inode(program), Inode((image.root / "VELORA" / "PROG.EXE").string())) << "hard-linked";
    EXPECT_NE(Inode(data), Inode((image.root / "VELORA" / "SCREENS" / "MAIN.SCR").string())) << "copied";
    EXPECT_EQ(Inode(drives.DriveC() + "/VELORA/WEATHER/CITY.BIN"),
              Inode((image.root / "VELORA" / "WEATHER" / "CITY.BIN").string()))
        << "weather files are hard-linked";

    // Writing the copy leaves the image as it was.
    ASSERT_TRUE(WritePrivateProfileString("Screens", "Main", "changed", "C:\\VELORA\\SCREENS\\MAIN.SCR"));
    EXPECT_EQ(ReadAll((image.root / "VELORA" / "SCREENS" / "MAIN.SCR").string()), "data");
    EXPECT_TRUE(fs::is_directory(drives.DriveC() + "/WINDOWS"));
}

TEST(TestDrives, FixturesAreDriveTAndTheDrivesPassToChildProgramsAndGoAway)
{
    std::string root;
    {
        harness::TestDrives drives(HARNESS_FIXTURES);
        root = fs::path(drives.DriveC()).parent_path().string();
        char value[32];
        GetPrivateProfileString("sample", "NAME", "", value, sizeof value, "T:\\DATA\\SAMPLE.INI");
        EXPECT_STREQ(value, "fixture");
        EXPECT_EQ(ReadAll(dosfs::HostPath("t:\\sample.txt")), ReadAll(HARNESS_FIXTURES "/SAMPLE.TXT"));

        // A program started now reads the same drives from its environment.
        drives.Map('U', HARNESS_FIXTURES "/DATA");
        EXPECT_STREQ(std::getenv("VELORA_DRIVE_C"), drives.DriveC().c_str());
        dosfs::ResetNamespace();
        EXPECT_EQ(dosfs::DriveRoot('T'), drives.DriveT());
        EXPECT_EQ(dosfs::HostPath("U:\\SAMPLE.INI"), HARNESS_FIXTURES "/DATA/SAMPLE.INI");
    }
    EXPECT_FALSE(fs::exists(root));
    EXPECT_EQ(std::getenv("VELORA_DRIVES"), nullptr);
    EXPECT_EQ(dosfs::DriveRoot('T'), "");
}
