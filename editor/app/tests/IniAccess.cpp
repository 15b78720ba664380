/*
 * Checks the settings-file calls against an INI file that each test writes through the
 * SettingsTest fixture: where the file lies, how reads fall back when a value is empty or absent,
 * that writes keep the lines they do not touch, how a path value becomes the current drive and
 * directory, and how the template directory is found and matched.
 */
#include "base/inifile.h"
#include "editorcore.h"

#include <filesystem>

using velora::testing::SettingsTest;

using IniAccess = SettingsTest;

TEST_F(IniAccess, LiesBesideTheProgramFile)
{
    CString path;
    EXPECT_STREQ(GetIniPath(path), "C:\\VELORA\\VELORA.INI");
}

// Section and key names match without regard to case. An empty or absent key falls back to the
// section's "default" key, and a section without one gives an empty string.
TEST_F(IniAccess, EmptyValuesFallBackToTheSectionsDefaultKey)
{
    WriteIni("[paths]\ndefault=C:\\FALLBACK\\\nProjectPath=C:\\VELORA\\PROJECTS\\\nEmpty=\n"
             "[options]\nStatusVYNDTWd=120\n");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"paths", "ProjectPath", "C:\\VELORA\\PROJECTS\\"},
        {"PATHS", "projectpath", "C:\\VELORA\\PROJECTS\\"},
        {"paths", "Empty", "C:\\FALLBACK\\"},
        {"paths", "Missing", "C:\\FALLBACK\\"},
        {"options", "Missing", ""},
        {"nosection", "Missing", ""},
    };
    for (const Case& c : cases) {
        // Starting from "stale" shows that the output is overwritten even when nothing is found.
        CString value("stale");
        EXPECT_STREQ(GetIniString(value, c.section, c.key), c.expected) << c.section << " " << c.key;
    }
    EXPECT_EQ(GetIniInt("options", "StatusVYNDTWd", 80), 120);
    // An absent key gives the default that was passed, here 7.
    EXPECT_EQ(GetIniInt("options", "StatusVYNComWd", 7), 7);
}

TEST_F(IniAccess, AMissingFileGivesEmptyValuesAndDefaults)
{
    // Asserting that the fixture starts without a file keeps a leftover file from making this test
    // pass.
    ASSERT_FALSE(std::filesystem::exists(IniHostPath()));
    CString value("stale");
    EXPECT_STREQ(GetIniString(value, "paths", "ProjectPath"), "");
    EXPECT_EQ(GetIniInt("options", "DefaultBldgModule", 4), 4);
}

TEST_F(IniAccess, WritesAreReadBackAndKeepTheOtherLines)
{
    // The comment line must survive the writes, which is checked at the end.
    WriteIni("; the editor's settings\n[options]\nSponsorTopmost=1\n");
    EXPECT_TRUE(WriteIniInt("options", "StartupHelpDialog", 0));
    // A negative number is stored as its decimal text, so it reads back as the string "-12".
    EXPECT_TRUE(WriteIniInt("options", "Negative", -12));
    // Writing to a section the file does not yet have adds that section.
    EXPECT_TRUE(WriteIniString("files", "defaultProject", "OFFICE.VLP"));
    CString value;
    EXPECT_STREQ(GetIniString(value, "files", "defaultProject"), "OFFICE.VLP");
    EXPECT_STREQ(GetIniString(value, "options", "Negative"), "-12");
    EXPECT_EQ(GetIniInt("options", "StartupHelpDialog", 1), 0);
    EXPECT_EQ(GetIniInt("options", "SponsorTopmost", 0), 1);
    EXPECT_NE(IniText().find("; the editor's settings"), std::string::npos);
}

TEST_F(IniAccess, ChangeDirectoryFromIniMakesTheDriveAndDirectoryCurrent)
{
    // Makes CLIMA\BIN below the scratch directory, which the expected results show as
    // T:\CLIMA\BIN.
    std::filesystem::create_directories(scratch.Path() + "/CLIMA/BIN");
    WriteIni("[paths]\nLUMIRAPath=t:\\clima\\bin\\\nRoot=T:\\\nNoDrive=\\VELORA\\\nMissing=T:\\NOSUCH\\\n"
             "BadDrive=Q:\\VELORA\\\n");
    struct Case {
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"LUMIRAPath", "T:\\CLIMA\\BIN"}, // lower-case drive letter, closing backslash dropped
        {"Root", "T:\\"},
        {"NoDrive", "C:\\VELORA"}, // on the current drive
        {"Missing", "T:\\"},       // the drive changes, the directory stays
        {"BadDrive", "C:\\"},      // nothing changes
        {"Unset", "C:\\"},
    };
    for (const Case& c : cases) {
        // Drive 3 is C, counting A as 1. Setting both drives to their roots before each case makes
        // "Missing" show that only the drive changes, leaving T at its root.
        _chdrive(3);
        _chdir("C:\\");
        _chdir("T:\\");
        ChangeDirectoryFromIni("paths", c.key);
        EXPECT_EQ(Here(), c.expected) << c.key;
    }
}

TEST_F(IniAccess, TemplatePathsAreThoseBelowTheTemplateDirectory)
{
    struct Case {
        const char* ini;
        const char* directory;
    };
    // Without TemplateSubDir the directory is ProjectPath plus "Template\". A TemplateSubDir value
    // replaces that part.
    const Case cases[] = {
        {"[paths]\nProjectPath=C:\\VELORA\\PROJECTS\\\n", "C:\\VELORA\\PROJECTS\\Template\\"},
        {"[paths]\nProjectPath=C:\\VELORA\\PROJECTS\\\nTemplateSubDir=MODELS\\\n",
         "C:\\VELORA\\PROJECTS\\MODELS\\"},
    };
    for (const Case& c : cases) {
        WriteIni(c.ini);
        LoadTemplateDirectory();
        EXPECT_STREQ(TemplateDirectory, c.directory);
    }
    // Matching is against the directory loaded last, C:\VELORA\PROJECTS\MODELS\, and ignores case.
    // The directory itself matches, a path that stops before the closing backslash does not, and
    // null gives false.
    EXPECT_TRUE(IsTemplatePath("c:\\velora\\projects\\models\\OFFICE.VLP"));
    EXPECT_TRUE(IsTemplatePath("C:\\VELORA\\PROJECTS\\MODELS\\"));
    EXPECT_FALSE(IsTemplatePath("C:\\VELORA\\PROJECTS\\MODEL"));
    EXPECT_FALSE(IsTemplatePath("C:\\VELORA\\PROJECTS\\OFFICE\\OFFICE.VLP"));
    EXPECT_FALSE(IsTemplatePath(nullptr));
}
