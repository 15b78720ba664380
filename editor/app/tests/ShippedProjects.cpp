// The projects the installation ships, opened as the editor opens them from
// a copy of the installation: the sample heads the project list and loads
// without input errors, its file is what the editor itself writes, its site,
// weather and design days are one place, and the default project loads.
#include "app/veloradoc.h"
#include "base/inifile.h"
#include "base/utilities.h"
#include "editorcore.h"
#include "projectlist.h"

#include "harness/drives.h"
#include "harness/messageboxes.h"
#include "harness/scratch.h"
#include "keyvant/keyvant.h"
#include "keyvant/vocabulary.h"
#include "resultsformat/weather.h"
#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

class ShippedProjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        drives.Map('T', scratch.Path());
        ASSERT_TRUE(AfxStartModules());
        ASSERT_NO_FATAL_FAILURE(velora::testing::LoadEmptyModel(treeCommands));
        LoadTemplateDirectory();
        // Any input error ends the load, so a load that goes on had none.
        ASSERT_TRUE(WriteIniInt("options", "VYNErrorAction", 4));
        AbortProjectLoad = 0;
    }
    void TearDown() override
    {
        AbortProjectLoad = 0;
        AfxStopModules();
    }
    std::string Installed(const std::string& path) const
    {
        return harness::ReadHostFile(drives.DriveC() + "/VELORA/" + path);
    }
    // Puts a project of the given title in a directory of its own below
    // the installation's projects directory.
    void AddProject(const std::string& directory, const std::string& title) const
    {
        std::string host = drives.DriveC() + "/VELORA/PROJECTS/" + directory;
        ASSERT_EQ(mkdir(host.c_str(), 0755), 0);
        harness::WriteHostFile(host + "/" + directory + ".VLP",
                               "       4,\r\n\"" + title + "\" ,0,\r\n\r\n\"\" ,\r\n");
    }

    harness::TestDrives drives;
    harness::TemporaryDirectory scratch;
    std::vector<LONG> treeCommands;
};

TEST_F(ShippedProjects, TheSampleHeadsTheListAndLoadsWithoutInputErrors)
{
    AddProject("ALPHA", "Alpha office");
    AddProject("FIRST", "1st floor study");
    CProjectList list;
    list.Load();
    ASSERT_EQ(list.GetCount(), 3);
    CString path;
    ASSERT_EQ(list.GetProjectPath(0, path), 1);
    EXPECT_STREQ(path, "c:\\velora\\projects\\sample\\sample.vlp");

    CVeloraDoc doc;
    harness::MessageBoxRecorder boxes;
    ASSERT_TRUE(doc.OnOpenDocument(path)) << boxes.Texts();
    EXPECT_EQ(AbortProjectLoad, 0) << "no input errors";
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.Texts();
    EXPECT_EQ(GETVYNVALID(), 1);
    EXPECT_EQ(GETVYNTREENUMNODES(), 6) << "two floors of two spaces";
    EXPECT_STREQ(doc.m_strInputFile, "SAMPLE.INP");
    EXPECT_STRCASEEQ(ProjectName, "SAMPLE");

    // Its weather file is one the installation has.
    CString weatherPath, extension;
    GetIniString(weatherPath, "paths", "WeatherPath");
    GetIniString(extension, "extensions", "WeatherExt");
    EXPECT_TRUE(FileExists(weatherPath + doc.m_strWeatherFile + extension)) << doc.m_strWeatherFile;
}

// Saved again unchanged, the sample's project file comes out byte for byte
// as shipped, so the shipped file holds exactly what the editor writes.
TEST_F(ShippedProjects, TheSampleFileIsWhatTheEditorWrites)
{
    CVeloraDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument("C:\\VELORA\\PROJECTS\\SAMPLE\\SAMPLE.VLP"));
    doc.m_strInputDir = "T:\\";
    ASSERT_TRUE(doc.OnSaveDocument("T:\\SAMPLE.VLP"));
    EXPECT_EQ(scratch.Read("SAMPLE.VLP"), Installed("PROJECTS/SAMPLE/SAMPLE.VLP"));
}

TEST_F(ShippedProjects, TheDefaultProjectLoadsItsInputFile)
{
    CString directory, name, input;
    GetIniString(directory, "paths", "DefaultProjPath");
    GetIniString(name, "files", "defaultProject");
    GetIniString(input, "files", "defaultVYNInput");
    CVeloraDoc doc;
    harness::MessageBoxRecorder boxes;
    ASSERT_TRUE(doc.OnOpenDocument(directory + name)) << boxes.Texts();
    EXPECT_EQ(AbortProjectLoad, 0) << "no input errors";
    EXPECT_EQ(GETVYNVALID(), 1);
    EXPECT_STREQ(doc.m_strInputDir, directory);
    EXPECT_STREQ(doc.m_strInputFile, input);
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.Texts();
}

namespace {

LONG SampleCommand(const char* name)
{
    VynInfo info;
    info.commandName = name;
    return GETVYNINFO(&info, 0) ? info.command : 0;
}

// A number keyword of the component, integer or float, as a double.
double SampleNumber(const char* command, const char* keyword, LONG reference)
{
    VynInfo info;
    info.commandName = command;
    info.keywordName = keyword;
    EXPECT_TRUE(GETVYNINFO(&info, 0)) << command << " " << keyword;
    std::int32_t cell = 0;
    SHORT kind =
        VYNRETRIEVEDATA(info.command, info.keyword, &cell, reference, 0, -1, 0, -1, -1, -1, -1, 0, 2);
    EXPECT_GT(kind, 0) << command << " " << keyword;
    return kind == 5 ? double{std::bit_cast<float>(cell)} : double{static_cast<float>(cell)};
}

// The design day of that name.
LONG DesignDay(const char* name)
{
    LONG command = SampleCommand("DESIGN-DAY");
    LONG symbol = VYNSYMBOLNAMETOINDEX(name, GETSYMBOLTYPEFROMVYNCOMMAND(command));
    return symbol > 0 ? GETVYNREFIDXFROMCOMSYMIDXS(command, symbol) : 0;
}

} // namespace

// The sample is one building at one place: its site is where its weather
// file was recorded (latitude, longitude and time zone, as the file's
// header and the project's weather information give them), and its design
// days are that weather's: the heating day no warmer than its coldest
// month's mean, the cooling day no cooler than its hottest month's mean
// daily high, each in that month.
TEST_F(ShippedProjects, TheSamplesSiteWeatherAndDesignDaysAreOnePlace)
{
    CVeloraDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument("C:\\VELORA\\PROJECTS\\SAMPLE\\SAMPLE.VLP"));
    ASSERT_EQ(GETVYNVALID(), 1);
    CString weatherPath, extension;
    GetIniString(weatherPath, "paths", "WeatherPath");
    GetIniString(extension, "extensions", "WeatherExt");
    std::string path = static_cast<const char*>(weatherPath + doc.m_strWeatherFile + extension);
    ASSERT_EQ(path.compare(0, 3, "C:\\"), 0) << path;
    // The image's names are upper case.
    std::replace(path.begin(), path.end(), '\\', '/');
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::toupper(c); });
    const resultsformat::WeatherFile weather =
        resultsformat::ReadWeatherFile(drives.DriveC() + "/" + path.substr(3));
    ASSERT_EQ(weather.hours.size(), static_cast<std::size_t>(resultsformat::HoursPerYear));

    const LONG site = GETVYNFIRSTREFERENCEINDEX(SampleCommand("SITE-PARAMETERS"));
    ASSERT_GT(site, 0);
    const double latitude = SampleNumber("SITE-PARAMETERS", "LATITUDE", site);
    const double longitude = SampleNumber("SITE-PARAMETERS", "LONGITUDE", site);
    EXPECT_NEAR(latitude, weather.header.latitude, 0.05);
    EXPECT_NEAR(longitude, weather.header.longitude, 0.05);
    EXPECT_EQ(SampleNumber("SITE-PARAMETERS", "TIME-ZONE", site), weather.header.timeZone);
    EXPECT_NEAR(doc.m_fLatitude, weather.header.latitude, 0.05) << "the project's weather information";
    EXPECT_NEAR(doc.m_fLongitude, weather.header.longitude, 0.05);
    EXPECT_EQ(doc.m_nTimeZone, weather.header.timeZone);

    // The weather's months: mean dry-bulb and mean daily high.
    const int monthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    double monthMean[12] = {};
    double monthHigh[12] = {};
    std::size_t hour = 0;
    for (int month = 0; month < 12; ++month) {
        for (int day = 0; day < monthDays[month]; ++day) {
            float high = -1000;
            for (int h = 0; h < 24; ++h, ++hour) {
                monthMean[month] += weather.hours[hour].dryBulb;
                high = std::max(high, weather.hours[hour].dryBulb);
            }
            monthHigh[month] += high;
        }
        monthMean[month] /= monthDays[month] * 24;
        monthHigh[month] /= monthDays[month];
    }
    const int coldest = static_cast<int>(std::min_element(monthMean, monthMean + 12) - monthMean);
    const int hottest = static_cast<int>(std::max_element(monthMean, monthMean + 12) - monthMean);

    const LONG heating = DesignDay("Winter day");
    const LONG cooling = DesignDay("Summer day");
    ASSERT_GT(heating, 0);
    ASSERT_GT(cooling, 0);
    EXPECT_LE(SampleNumber("DESIGN-DAY", "DRYBULB-HIGH", heating), monthMean[coldest]);
    EXPECT_EQ(SampleNumber("DESIGN-DAY", "MONTH", heating), coldest + 1);
    EXPECT_GE(SampleNumber("DESIGN-DAY", "DRYBULB-HIGH", cooling), monthHigh[hottest]);
    EXPECT_EQ(SampleNumber("DESIGN-DAY", "MONTH", cooling), hottest + 1);
}
