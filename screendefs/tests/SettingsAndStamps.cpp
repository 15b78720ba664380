#include "cache.h"
#include "install.h"
#include "platformservices.h"
#include "samples.h"
#include "screencache.h"
#include "settings.h"

#include <gtest/gtest.h>

using namespace panorix;
using namespace panorix::testing;

TEST(SettingsAndStamps, ValuesFallBackToDefaultAndPathsJoinWithoutSeparator)
{
    ScratchInstall install;
    install.ClearSettings();
    install.Set("files", "unitsfile", "UNITS.TXT");
    install.Set("files", "default", "DEFAULT.TXT");
    install.Set("paths", "panorixPath", "C:\\VELORA\\PANORIX");
    EXPECT_EQ(std::string(GetSetting("files", "unitsfile")), "UNITS.TXT");
    EXPECT_EQ(std::string(GetSetting("files", "symbolsfile")), "DEFAULT.TXT");
    EXPECT_EQ(std::string(GetSetting("paths", "qenzPath")), "");
    // No separator is added: the directory value carries its own backslash.
    EXPECT_EQ(std::string(GetSettingPath("panorixPath", "unitsfile")), "C:\\VELORA\\PANORIXUNITS.TXT");
    // A value is read into 260 characters at most.
    install.Set("files", "stringfile", std::string(300, 's'));
    EXPECT_EQ(GetSetting("files", "stringfile").GetLength(), SettingLength - 1);
}

TEST(SettingsAndStamps, TheSettingsFileLiesBesideTheModule)
{
    EXPECT_EQ(std::string(PanorixIniPath()), "C:\\VELORA\\PANORIX.INI");
}

namespace {

// Whether the next load takes the screen cache (true) or parses the text.
bool CacheTaken(BOOL forceText = FALSE)
{
    bool parsed = false;
    CPanorixData loaded;
    BOOL result = LoadScreenCacheOrText(loaded, forceText, [&] {
        parsed = true;
        EXPECT_EQ(loaded.m_menus.GetSize(), 0) << "a damaged cache leaves nothing behind";
        return TRUE;
    });
    EXPECT_TRUE(result);
    if (!parsed) {
        EXPECT_EQ(loaded.m_menus.GetSize(), 1);
        EXPECT_EQ(loaded.m_weather.GetSize(), 1);
    }
    return !parsed;
}

// An installation with its text files and a current screen cache.
void WriteSources(ScratchInstall& install)
{
    install.Write("CONTROL.TXT", "control\n");
    install.Write("SCREENS.TXT", "screens\n");
    CPanorixData root;
    root.m_menus.Add(new CPXMenu);
    root.m_weather.Add(new CPXWeather);
    WriteScreenCache(root);
}

} // namespace

TEST(SettingsAndStamps, TheScreenCacheBeginsWithItsThreeStamps)
{
    ScratchInstall install;
    WriteSources(install);
    CFileStatus control, screens, keywords;
    ASSERT_TRUE(CFile::GetStatus(install.dir.File("CONTROL.TXT").c_str(), control));
    ASSERT_TRUE(CFile::GetStatus(install.dir.File("SCREENS.TXT").c_str(), screens));
    ASSERT_TRUE(CFile::GetStatus(install.dir.File("VYN.KEY").c_str(), keywords));
    std::string head = Str("CONTROL.TXT") + Dword(control.m_mtime.GetTime()) + Dword(8) + Str("SCREENS.TXT") +
                       Dword(screens.m_mtime.GetTime()) + Dword(8) + Str("VYN.KEY") +
                       Dword(keywords.m_mtime.GetTime()) + Dword(9);
    EXPECT_EQ(install.dir.Read("SCREENS.BIN").substr(0, head.size()), head);
    EXPECT_TRUE(CacheTaken());
    EXPECT_FALSE(CacheTaken(TRUE)) << "forcing the text";
}

TEST(SettingsAndStamps, AnyChangeToASourceOrDamageToTheCacheMeansTheText)
{
    struct Change {
        const char* what;
        std::function<void(ScratchInstall&, const std::string& cache)> change;
    };
    const Change changes[] = {
        {"screen file one second older",
         [](ScratchInstall& i, const std::string&) { i.Age("SCREENS.TXT", 1); }},
        {"control file of another size, same time",
         [](ScratchInstall& i, const std::string&) {
             auto time = i.TimeOf("CONTROL.TXT");
             i.Write("CONTROL.TXT", "control file\n");
             i.SetTime("CONTROL.TXT", time);
         }},
        {"keyword file changed", [](ScratchInstall& i, const std::string&) { i.Age("VYN.KEY", 5); }},
        {"keyword file missing",
         [](ScratchInstall& i, const std::string&) { std::filesystem::remove(i.dir.File("VYN.KEY")); }},
        {"INI names another file of the same content",
         [](ScratchInstall& i, const std::string&) {
             i.Write("OTHER.TXT", "screens\n");
             i.SetTime("OTHER.TXT", i.TimeOf("SCREENS.TXT"));
             i.Set("files", "screenfile", "OTHER.TXT");
         }},
        {"cache cut short",
         [](ScratchInstall& i, const std::string& cache) {
             i.Write("SCREENS.BIN", cache.substr(0, cache.size() - 3));
         }},
        {"cache cut inside its stamps",
         [](ScratchInstall& i, const std::string& cache) { i.Write("SCREENS.BIN", cache.substr(0, 20)); }},
        {"stray bytes after the tree",
         [](ScratchInstall& i, const std::string& cache) { i.Write("SCREENS.BIN", cache + "x"); }},
        {"no cache",
         [](ScratchInstall& i, const std::string&) { std::filesystem::remove(i.dir.File("SCREENS.BIN")); }},
    };
    for (const Change& c : changes) {
        ScratchInstall install;
        WriteSources(install);
        ASSERT_TRUE(CacheTaken()) << c.what;
        c.change(install, install.dir.Read("SCREENS.BIN"));
        EXPECT_FALSE(CacheTaken()) << c.what;
    }
}

TEST(SettingsAndStamps, ACacheIsNotWrittenWhenASourceHasNoStatus)
{
    ScratchInstall install;
    install.Write("CONTROL.TXT", "control\n");
    CPanorixData root;
    bool refused = false;
    try {
        WriteScreenCache(root);
    } catch (CFileException* e) {
        refused = e->m_cause == CFileException::generic;
        e->Delete();
    }
    EXPECT_TRUE(refused);
    EXPECT_FALSE(install.Exists("SCREENS.BIN"));
}
