// The installation's weather files as CLIMAVU lists them, and what a year of
// weather comes to by month and by day.
#include "installed.h"
#include "summary.h"

#include "resultsformat/psychrometrics.h"

#include "harness/drives.h"
#include "harness/scratch.h"
#include "win/filesystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace climavu;
using resultsformat::HoursPerYear;

namespace {

const InstalledWeatherFile* Find(const std::vector<InstalledWeatherFile>& files, const std::string& path)
{
    auto found = std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.path == path; });
    return found == files.end() ? nullptr : &*found;
}

TEST(InstalledWeather, TheListShowsTheInstallationsFilesWithTheirHeaders)
{
    harness::TestDrives drives;
    std::vector<InstalledWeatherFile> files = ListInstalledWeather("C:\\VELORA\\VELORA.INI");
    ASSERT_EQ(files.size(), 48u);
    for (const InstalledWeatherFile& file : files)
        EXPECT_EQ(file.problem, "") << file.path;

    const InstalledWeatherFile* chicago = Find(files, "C:\\VELORA\\WEATHER\\TMY\\CHICAGIL.BIN");
    ASSERT_NE(chicago, nullptr);
    EXPECT_EQ(chicago->type, "TMY");
    EXPECT_EQ(chicago->header.location, "Chicago IL synth");
    EXPECT_FLOAT_EQ(chicago->header.latitude, 41.98f);
    EXPECT_FLOAT_EQ(chicago->header.longitude, 87.90f);
    EXPECT_EQ(chicago->header.timeZone, 6);
    EXPECT_EQ(chicago->header.year, 0);

    // Directory by directory in the order of the types, each by name.
    EXPECT_EQ(files.front().type, "TMY");
    for (std::size_t i = 1; i < files.size(); ++i) {
        if (files[i].type == files[i - 1].type) {
            EXPECT_LT(files[i - 1].path, files[i].path);
        }
    }
}

TEST(InstalledWeather, EveryFileOfTheDirectoriesIsListedAndAnUnreadableOneSaysWhy)
{
    harness::TestDrives drives({}, harness::TestDrives::Image::Empty);
    harness::WriteHostFile(drives.DriveC() + "/VELORA/VELORA.INI",
                           "[paths]\nWeatherPath=C:\\VELORA\\W\n[extensions]\nWeatherExt=.bin\n"
                           "[WeatherSubDirs]\nNumberOfSubDirs=2\nWthrSubDir1=TMY\nWthrSubDir2=GONE\n");
    std::string shipped =
        harness::ReadHostFile(harness::ImageDirectory() + "/VELORA/WEATHER/TMY/MIAMIFL.BIN");
    ASSERT_FALSE(shipped.empty());
    dosfs::MakeDirectory("C:\\VELORA\\W");
    dosfs::MakeDirectory("C:\\VELORA\\W\\TMY");
    harness::WriteHostFile(dosfs::HostPath("C:\\VELORA\\W\\OWN.BIN"), shipped);
    harness::WriteHostFile(dosfs::HostPath("C:\\VELORA\\W\\TMY\\MIAMIFL.BIN"), shipped);
    harness::WriteHostFile(dosfs::HostPath("C:\\VELORA\\W\\TMY\\CUT.BIN"), shipped.substr(0, 1000));
    harness::WriteHostFile(dosfs::HostPath("C:\\VELORA\\W\\TMY\\NOTES.TXT"), "not weather");
    std::string damaged = shipped;
    damaged[damaged.size() - 2] ^= 0x11;
    harness::WriteHostFile(dosfs::HostPath("C:\\VELORA\\W\\TMY\\DAMAGED.BIN"), damaged);

    std::vector<WeatherDirectory> directories = WeatherDirectories("C:\\VELORA\\VELORA.INI");
    ASSERT_EQ(directories.size(), 3u);
    EXPECT_EQ(directories[0].path, "C:\\VELORA\\W\\");
    EXPECT_EQ(directories[2].path, "C:\\VELORA\\W\\GONE\\");

    std::vector<InstalledWeatherFile> files = ListInstalledWeather("C:\\VELORA\\VELORA.INI");
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0].path, "C:\\VELORA\\W\\OWN.BIN");
    EXPECT_EQ(files[0].type, "");
    EXPECT_EQ(files[0].header.location, "Miami FL synth");
    EXPECT_EQ(files[1].path, "C:\\VELORA\\W\\TMY\\CUT.BIN");
    EXPECT_EQ(files[1].problem, "C:\\VELORA\\W\\TMY\\CUT.BIN: the file ends early (truncated)");
    EXPECT_EQ(files[3].path, "C:\\VELORA\\W\\TMY\\MIAMIFL.BIN");
    EXPECT_EQ(files[3].problem, "");

    // The list reads the headers alone: damage in the hours shows when the
    // file is read whole.
    EXPECT_EQ(files[2].path, "C:\\VELORA\\W\\TMY\\DAMAGED.BIN");
    EXPECT_EQ(files[2].problem, "");
    EXPECT_EQ(files[2].header.location, "Miami FL synth");
    try {
        ReadInstalledWeather(files[2].path);
        ADD_FAILURE() << "a damaged file was read";
    } catch (const resultsformat::FormatError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "C:\\VELORA\\W\\TMY\\DAMAGED.BIN: the results are damaged (checksum mismatch)");
    }
    EXPECT_EQ(ReadInstalledWeather(files[3].path).hours.size(), static_cast<std::size_t>(HoursPerYear));
}

TEST(WeatherSummaries, MonthsAndDaysComeToTheirHours)
{
    resultsformat::WeatherFile weather;
    weather.hours.resize(HoursPerYear);
    for (int i = 0; i < HoursPerYear; ++i) {
        resultsformat::WeatherHour& hour = weather.hours[i];
        hour.dryBulb =
            static_cast<float>(i / 24) + (i % 24 == 14 ? 5.0f : 0.0f); // the day's number, warmer at 3 PM
        hour.wetBulb = hour.dryBulb;                                   // saturated
        hour.pressure = 101.325f;
        hour.windSpeed = i < 31 * 24 ? 2.0f : 4.0f;
        hour.globalSolar = i % 24 == 11 ? 1000.0f : 0.0f;
    }
    std::array<WeatherSummary, 13> months = MonthlySummaries(weather);
    const WeatherSummary& january = months[0];
    EXPECT_NEAR(january.meanDryBulb, 15 + 5.0 / 24, 1e-9);
    EXPECT_DOUBLE_EQ(january.minDryBulb, 0);
    EXPECT_DOUBLE_EQ(january.maxDryBulb, 35);
    EXPECT_NEAR(january.meanHumidity, 100, 0.01);
    EXPECT_DOUBLE_EQ(january.totalGlobal, 31);
    EXPECT_DOUBLE_EQ(january.meanWind, 2);
    const WeatherSummary& february = months[1];
    EXPECT_DOUBLE_EQ(february.minDryBulb, 31);
    EXPECT_DOUBLE_EQ(february.totalGlobal, 28);
    EXPECT_DOUBLE_EQ(months[11].maxDryBulb, 369);
    const WeatherSummary& year = months[12];
    EXPECT_DOUBLE_EQ(year.totalGlobal, 365);
    EXPECT_DOUBLE_EQ(year.maxDryBulb, 369);
    EXPECT_NEAR(year.meanWind, (2.0 * 31 + 4.0 * 334) / 365, 1e-9);

    std::array<DayTemperatures, resultsformat::DaysPerYear> days = DailyTemperatures(weather);
    EXPECT_FLOAT_EQ(days[0].low, 0);
    EXPECT_FLOAT_EQ(days[0].high, 5);
    EXPECT_FLOAT_EQ(days[364].low, 364);
    EXPECT_FLOAT_EQ(days[364].mean, 364 + 5.0f / 24);
}

TEST(WeatherSummaries, HumidityIsReadBackFromTheWetBulb)
{
    // The vapour pressure of the dew point over that of saturation at the
    // dry bulb (over water), from a dry desert to a mild day.
    double wetBulb = resultsformat::WetBulb(30, -20, 101.325);
    EXPECT_NEAR(resultsformat::RelativeHumidity(30, wetBulb, 101.325), 2.97, 0.1);
    EXPECT_NEAR(resultsformat::RelativeHumidity(20, resultsformat::WetBulb(20, 10, 101.325), 101.325), 52.5,
                0.3);
    EXPECT_NEAR(resultsformat::RelativeHumidity(20, 20, 101.325), 100, 1e-6);
}

} // namespace
