// The installation's synthetic weather files: one for every location of the
// weather list, where the list's type puts it, with the list's site, a
// plausible climate and a sun that stands where it should.
#include "resultsformat/weather.h"

#include "harness/drives.h"
#include "harness/hostprograms.h"
#include "harness/scratch.h"
#include "harness/treepaths.h"
#include "win/filesystem.h"
#include "win/profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

using namespace resultsformat;

namespace {

struct ListedLocation {
    std::string file;
    int type = 0;
    float latitude = 0, longitude = 0;
    int timeZone = 0;
};

std::string VeloraIni(const char* section, const std::string& key)
{
    char value[256] = "";
    GetPrivateProfileString(section, key.c_str(), "", value, sizeof value, "C:\\VELORA\\VELORA.INI");
    return value;
}

// Where the installed-weather lists look for a listed location's file:
// WeatherPath, the type's WthrSubDir, the file name and WeatherExt, as a
// host path of the installation's drive C.
std::string InstalledPath(const ListedLocation& entry)
{
    std::string base = VeloraIni("paths", "WeatherPath");
    std::string type = VeloraIni("WeatherSubDirs", "WthrSubDir" + std::to_string(entry.type));
    return dosfs::HostPath(base + type + "\\" + entry.file + VeloraIni("extensions", "WeatherExt"));
}

// The data lines of the weather list: file, type, "location", number,
// latitude, longitude, time zone.
std::vector<ListedLocation> WeatherList()
{
    std::ifstream in(std::string(VELORA_SOURCE_DIR) + "/data/PANORIX/WTHRLOCS.DAT");
    std::vector<ListedLocation> list;
    std::string line;
    while (std::getline(in, line) && line.rfind("END", 0) != 0) {
        if (line.empty() || line[0] == ';' || line[0] == '\r')
            continue;
        std::size_t q1 = line.find('"'), q2 = line.find('"', q1 + 1);
        ListedLocation entry;
        std::size_t c1 = line.find(',');
        entry.file = line.substr(0, c1);
        std::size_t c2 = line.find(',', c1 + 1);
        std::string type = line.substr(c1 + 1, c2 - c1 - 1);
        type.erase(0, type.find_first_not_of(' '));
        static const char* const Types[] = {"TMY", "TRY", "CTZ", "CZ2", "WYEC", "TMY2", "CTMY", "WYEC2"};
        entry.type =
            static_cast<int>(std::find(std::begin(Types), std::end(Types), type) - std::begin(Types)) + 1;
        int number = 0;
        std::sscanf(line.c_str() + q2 + 1, " , %d , %f , %f , %d", &number, &entry.latitude, &entry.longitude,
                    &entry.timeZone);
        list.push_back(entry);
    }
    return list;
}

ListedLocation Listed(const std::string& file)
{
    for (const ListedLocation& entry : WeatherList())
        if (entry.file == file)
            return entry;
    ADD_FAILURE() << file << " is not in the weather list";
    return {};
}

} // namespace

TEST(ShippedWeather, EveryListedLocationHasItsFileWithTheListedSite)
{
    harness::TestDrives drives;
    std::vector<ListedLocation> list = WeatherList();
    ASSERT_EQ(list.size(), 48u);
    for (const ListedLocation& entry : list) {
        SCOPED_TRACE(entry.file);
        WeatherFile file = ReadWeatherFile(InstalledPath(entry));
        EXPECT_NE(file.header.location.find("synth"), std::string::npos) << file.header.location;
        EXPECT_EQ(file.header.latitude, entry.latitude);
        EXPECT_EQ(file.header.longitude, entry.longitude);
        EXPECT_EQ(file.header.timeZone, entry.timeZone);
        EXPECT_EQ(file.header.year, 0);
        int faults = 0;
        for (int i = 0; i < HoursPerYear; ++i) {
            const WeatherHour& h = file.hours[i];
            bool sound = h.wetBulb <= h.dryBulb + 0.01f && h.dryBulb > -60 && h.dryBulb < 55 &&
                         h.pressure > 75 && h.pressure < 106 && h.windSpeed >= 0 && h.windDirection >= 0 &&
                         h.windDirection < 360 && h.globalSolar >= 0 && h.directSolar >= 0 &&
                         h.directSolar < 1400 && h.diffuseSolar >= 0 &&
                         h.diffuseSolar <= h.globalSolar + 0.01f && h.cloudCover >= 0 && h.cloudCover <= 10 &&
                         (i % 24 != 0 || h.globalSolar == 0);
            faults += !sound;
        }
        EXPECT_EQ(faults, 0);
    }
}

TEST(ShippedWeather, ClimateAndSunArePlausibleForTheirLocations)
{
    // Annual mean temperature and daily global irradiance of published
    // normals; the hour (ending at) with the most sun on average: the one
    // that holds solar noon, which lies before or after clock noon by the
    // site's longitude within its time zone.
    struct Case {
        const char* file;
        double meanTemperature; // degrees C
        double dailyGlobal;     // kWh/m2 a day
        int sunniestHour;
    };
    const Case cases[] = {
        {"CHICAGIL", 9.8, 3.9, 12},  {"MIAMIFL", 25.2, 4.9, 13},  {"FAIRBKAK", -2.4, 2.5, 13},
        {"PHOENIAZ", 24.0, 5.7, 13}, {"HONOLUHI", 25.4, 5.4, 13}, {"BOSTONMA", 10.8, 3.9, 12},
        {"SEATTLWA", 11.6, 3.3, 13}, {"EDMONTAB", 3.9, 3.5, 13},
    };
    harness::TestDrives drives;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WeatherFile file = ReadWeatherFile(InstalledPath(Listed(c.file)));
        double temperature = 0, global = 0;
        double byHour[24] = {};
        for (int i = 0; i < HoursPerYear; ++i) {
            temperature += file.hours[i].dryBulb / HoursPerYear;
            global += file.hours[i].globalSolar / 1000.0 / DaysPerYear;
            byHour[i % 24] += file.hours[i].globalSolar;
        }
        EXPECT_NEAR(temperature, c.meanTemperature, 1.5);
        EXPECT_NEAR(global, c.dailyGlobal, c.dailyGlobal * 0.2);
        int sunniest = 0;
        for (int h = 1; h < 24; ++h)
            if (byHour[h] > byHour[sunniest])
                sunniest = h;
        EXPECT_EQ(sunniest + 1, c.sunniestHour);
    }
}

TEST(ShippedWeather, TheGeneratorMakesTheSameFileEveryTime)
{
    harness::TestDrives drives;
    harness::TemporaryDirectory scratch;
    harness::ProgramRun run = harness::RunToEnd(
        WEATHERGEN_PROGRAM,
        {std::string(VELORA_SOURCE_DIR) + "/data/PANORIX/WTHRLOCS.DAT",
         std::string(VELORA_SOURCE_DIR) + "/tools/weathergen/NORMALS.TXT", scratch.Path(), "CHICAGIL"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(harness::ReadHostFile(scratch.Path() + "/TMY/CHICAGIL.BIN") ==
                harness::ReadHostFile(InstalledPath(Listed("CHICAGIL"))));
    EXPECT_EQ(scratch.Count(), 1u);
}
