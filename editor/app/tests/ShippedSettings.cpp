// The installation's VELORA.INI with the files it names: read through the
// editor's own INI access, beside the installed weather files.
#include "base/inifile.h"
#include "base/weatherlists.h"

#include "harness/drives.h"
#include "harness/scratch.h"
#include "win/filesystem.h"
#include "win/lzexpand.h"
#include "win/profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <vector>

namespace {

// Each test gets its own drive C. The constructor copies VELORA.INI and PANORIX.INI there from the
// image and links the image's WEATHER directory instead of copying it. The weather list is read
// straight from the image into weatherList.
class ShippedSettings : public ::testing::Test {
protected:
    ShippedSettings()
    {
        std::string image = harness::ImageDirectory() + "/VELORA/";
        std::string velora = drives.DriveC() + "/VELORA/";
        for (const char* file : {"VELORA.INI", "PANORIX.INI"})
            harness::WriteHostFile(velora + file, harness::ReadHostFile(image + file));
        // The link makes the installed weather files visible under C:\VELORA\WEATHER without
        // duplicating them on the host.
        std::filesystem::create_directory_symlink(image + "WEATHER", velora + "WEATHER");
        weatherList = harness::ReadHostFile(image + "PANORIX/WTHRLOCS.DAT");
    }

    // Reads through the editor's own INI access rather than the profile API. The CString is only
    // the buffer GetIniString fills, and the result's std::string form is returned.
    std::string Ini(const char* section, const char* key)
    {
        CString value;
        return GetIniString(value, section, key).str();
    }

    // Built from the Empty image, so the drive holds only what the constructor and the tests place
    // on it.
    harness::TestDrives drives{{}, harness::TestDrives::Image::Empty};
    std::string weatherList;
};

// Keeps only fields 0, 1, 4 and 5 of a list record: file, type, latitude and longitude.
struct WeatherRecord {
    std::string file;
    std::string type;
    float latitude;
    float longitude;
};

// The records of the weather list: file, type, "location", number,
// latitude, longitude, time zone; up to END.
std::vector<WeatherRecord> WeatherRecords(const std::string& text)
{
    std::vector<WeatherRecord> records;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Skips blank lines, ';' comment lines, and lines that are only a carriage return left by
        // CRLF endings.
        if (line.empty() || line[0] == ';' || line[0] == '\r')
            continue;
        // rfind with position 0 is a starts-with test, so any line beginning with END stops the
        // scan, and nothing after it is read.
        if (line.rfind("END", 0) == 0)
            break;
        std::vector<std::string> fields;
        std::string field;
        // A quote toggles quoted mode and is not kept, so a comma inside quotes stays in the
        // field. Spaces and CRs are dropped everywhere, even inside quotes. For example,
        // AB1,TMY,"Town, ST",1,40.5,-75.2,5 gives fields AB1, TMY, Town,ST, 1, 40.5, -75.2 and 5.
        bool quoted = false;
        for (char c : line) {
            if (c == '"')
                quoted = !quoted;
            else if (c == ',' && !quoted)
                fields.push_back(field), field.clear();
            else if (c != ' ' && c != '\r')
                field += c;
        }
        // The last field has no comma after it, so it is pushed here.
        fields.push_back(field);
        // Lines with fewer than six fields are skipped silently. std::stof throws if field 4 or 5
        // is not a number.
        if (fields.size() >= 6)
            records.push_back({fields[0], fields[1], std::stof(fields[4]), std::stof(fields[5])});
    }
    return records;
}

} // namespace

// The same path is read from PANORIX.INI through the profile API and from VELORA.INI through the
// editor. Both must be non-empty and equal. The two key names differ only in letter case.
TEST_F(ShippedSettings, TheLibrariesAreInTheDirectoryPanorixCatalogues)
{
    char qenzPath[260] = {};
    GetPrivateProfileString("paths", "qenzPath", "", qenzPath, sizeof qenzPath, "C:\\VELORA\\PANORIX.INI");
    EXPECT_STRNE(qenzPath, "");
    EXPECT_EQ(Ini("paths", "QENZPath"), qenzPath);
}

TEST_F(ShippedSettings, TheDefaultProjectIsNeitherListedNorATemplate)
{
    std::string projects = Ini("paths", "ProjectPath");
    std::string defaults = Ini("paths", "DefaultProjPath");
    ASSERT_FALSE(projects.empty());
    // rfind(projects, 0) is 0 only when defaults begins with the project path, so the default
    // project must lie outside the listed projects' directory.
    EXPECT_NE(defaults.rfind(projects, 0), 0u) << defaults;
    // Must run before TemplateDirectory is read, which must then lie under the project path.
    LoadTemplateDirectory();
    EXPECT_EQ(TemplateDirectory.str().rfind(projects, 0), 0u);
    EXPECT_FALSE(IsTemplatePath((defaults + Ini("files", "defaultProject")).c_str()));
    for (const char* key :
         {"QENZPath", "LUMIRAPath", "defaultPath", "ProjectPath", "DefaultProjPath", "WeatherPath"})
        EXPECT_EQ(Ini("paths", key).back(), '\\') << key;
}

TEST_F(ShippedSettings, TheWeatherDirectoriesFollowTheWeatherListsTypeNumbers)
{
    // The list names its types in the order of their numbers.
    std::string::size_type at = weatherList.find("type: ");
    ASSERT_NE(at, std::string::npos);
    // Takes the text from just after "type: " up to the next ';'. For "type: A B ;" the stream
    // yields A, then B, numbered 1 and 2.
    std::istringstream types(weatherList.substr(at + 6, weatherList.find(';', at) - at - 6));
    int k = 0;
    std::map<std::string, std::string> directoryOfType;
    for (std::string type; types >> type;) {
        ++k;
        CString directory;
        // GetWeatherSubDir takes the 1-based type number, and its directory must equal the type
        // word.
        GetWeatherSubDir(static_cast<int16_t>(k), directory);
        EXPECT_EQ(directory.str(), type) << k;
        directoryOfType[type] = directory.str();
    }
    // After the loop k holds the number of types, which must equal NumberOfSubDirs.
    EXPECT_EQ(k, GetIniInt("WeatherSubDirs", "NumberOfSubDirs", 0));

    // Every file of the list is installed where its type says, with the
    // list's coordinates (longitudes west-positive in both).
    CStringArray paths, locations;
    CFloatArray latitudes, longitudes;
    CIntArray integers;
    std::vector<WeatherRecord> records = WeatherRecords(weatherList);
    ASSERT_FALSE(records.empty());
    // The bounds -90..90 and -180..180 cover the whole globe, so every installed file is loaded,
    // and the count must match the list's record count.
    EXPECT_EQ(
        LoadInstalledWeatherFiles(paths, locations, latitudes, longitudes, integers, -90, 90, -180, 180),
        static_cast<int16_t>(records.size()));
    for (const WeatherRecord& record : records) {
        std::string path =
            directoryOfType[record.type] + "\\" + record.file + Ini("extensions", "WeatherExt");
        int i = 0;
        while (i < paths.GetSize() && paths[i].CompareNoCase(path.c_str()) != 0)
            ++i;
        ASSERT_LT(i, paths.GetSize()) << path;
        EXPECT_NEAR(latitudes[i], record.latitude, 0.01) << path;
        EXPECT_NEAR(longitudes[i], record.longitude, 0.01) << path;
    }
}

TEST_F(ShippedSettings, EveryKeyTheCoreReadsHasAValue)
{
    std::vector<std::pair<std::string, std::string>> keys = {
        {"options", "SponsorTopmost"},       {"options", "StatusVYNComWd"},
        {"options", "StatusVYNKeyWd"},       {"options", "StatusVYNDTWd"},
        {"options", "DrawIconButtons"},      {"options", "DefaultBldgModule"},
        {"options", "StartupHelpDialog"},    {"options", "ConfirmExistence"},
        {"options", "ConfirmMods"},          {"options", "VYNErrorAction"},
        {"options", "SortProjectList"},      {"paths", "TemplateSubDir"},
        {"files", "defaultProject"},         {"files", "defaultVYNInput"},
        {"DatawinIDFile", "MaxConsecutive"}, {"DatawinIDFile", "AbsoluteMax"},
        {"BayDimensions", "BayWidth"},       {"BayDimensions", "BayHeight"},
        {"polygon", "SnapToGrid"},           {"polygon", "CurPolySnapRadX10"},
        {"polygon", "BckPolySnapRadX10"},    {"NonHourlyKey", "MaxKey"},
        {"options", "SpacePolyPrompt"},
    };
    // 14 states times 3 components gives 42 TextColors keys.
    for (const char* state : {"CompName", "Unused", "Default", "VYNDefData", "VYNDefExp", "VYNLibData",
                              "VYNLibExp", "VYNUserData", "VYNUserExp", "VYNUserDefData", "VYNUserDefExp",
                              "VYNLinked", "VYNLinkedExp", "VeloraData"})
        for (const char* component : {"R", "G", "B"})
            keys.emplace_back("TextColors", std::string(state) + component);
    // 2 backgrounds, 5 kinds, plain or Active, and 3 components give 60 plan keys.
    for (const char* background : {"White", "Black"})
        for (const char* kind : {"EWall", "IWall", "UWall", "Win", "Door"})
            for (const char* active : {"", "Active"})
                for (const char* component : {"Red", "Green", "Blue"})
                    keys.emplace_back("PlanDisplaySettings",
                                      std::string(background) + kind + active + component);
    // 2 backgrounds, 18 kinds and 6 components give 216 3D keys.
    for (const char* background : {"3DWhite", "3DBlack"})
        for (const char* kind : {"Floor", "Space", "BldgShade", "FixedShade", "ExtWall", "IntWall", "UndWall",
                                 "Roof", "Ceiling", "ExtFloor", "IntFloor", "UndFloor", "Window", "Door",
                                 "WinOverhang", "WinFin", "DoorOverhang", "DoorFin"})
            for (const char* component : {"Red", "Green", "Blue", "FrameRed", "FrameGreen", "FrameBlue"})
                keys.emplace_back("3DDisplaySettings", std::string(background) + kind + component);
    for (const auto& [section, key] : keys) {
        char value[64] = {};
        GetPrivateProfileString(section.c_str(), key.c_str(), "?", value, sizeof value,
                                "C:\\VELORA\\VELORA.INI");
        EXPECT_STRNE(value, "?") << section << " " << key;
        if (section == "TextColors" || section == "PlanDisplaySettings" || section == "3DDisplaySettings") {
            // atoi yields 0 for text that is not a number, and 0 passes the 0..255 range check.
            int colour = std::atoi(value);
            EXPECT_TRUE(colour >= 0 && colour <= 255) << key << "=" << value;
        }
    }
}

TEST_F(ShippedSettings, TheDisksWeatherLibraryExpandsToTheInstalledFiles)
{
    // The disk as WIN.INI maps it beside the installation.
    std::string image = harness::ImageDirectory();
    std::filesystem::create_directory_symlink(image + "/CDROM", drives.DriveC() + "/CDROM");
    harness::WriteHostFile(drives.DriveC() + "/WINDOWS/WIN.INI",
                           harness::ReadHostFile(image + "/WINDOWS/WIN.INI"));
    // Called only after the CDROM link and WIN.INI are in place on drive C.
    dosfs::ResetNamespace();

    std::string disk = Ini("paths", "CDROMPath");
    std::string extension = Ini("extensions", "WeatherExt");
    int compressed = 0;
    int plain = 0;
    for (const WeatherRecord& record : WeatherRecords(weatherList)) {
        std::string source = disk + "velora\\weather\\" + record.type + "\\" + record.file + extension;
        std::string host;
        struct stat status {};
        // Records whose file is not on the disk are skipped, not counted as failures.
        if (!dosfs::ExistingHostPath(source, host, status))
            continue;
        (harness::ReadHostFile(host).rfind("SZDD", 0) == 0 ? compressed : plain) += 1;
        OFSTRUCT info{};
        // LZOpenFile and LZRead expand a compressed file and pass an uncompressed one through
        // unchanged. Either way, the result must match the installed .BIN copy.
        HFILE file = LZOpenFile(source.c_str(), &info, OF_READ);
        ASSERT_GE(file, 0) << source;
        std::string expanded;
        char buffer[4096];
        for (int got; (got = LZRead(file, buffer, sizeof buffer)) > 0;)
            expanded.append(buffer, static_cast<std::size_t>(got));
        LZClose(file);
        EXPECT_EQ(expanded, harness::ReadHostFile(image + "/VELORA/WEATHER/" + record.type + "/" +
                                                  record.file + ".BIN"))
            << source;
    }
    EXPECT_GE(compressed, 1);
    EXPECT_GE(plain, 1);
}
