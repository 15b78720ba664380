// EPW files converted into weather files: what the simulation reads back,
// and the files refused with the line at fault and nothing written.
#include "epw.h"

#include "EpwFixtures.h"

#include "harness/drives.h"
#include "harness/scratch.h"
#include "resultsformat/psychrometrics.h"
#include "resultsformat/weather.h"
#include "win/filesystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace climavu;
using climavu::fixtures::EpwFixture;
using resultsformat::HoursPerYear;
using resultsformat::WeatherFile;

namespace {

constexpr const char* EpwPath = "C:\\VELORA\\CHICAGO.EPW";
constexpr const char* WeatherPath = "C:\\VELORA\\WEATHER\\TMY\\CHICAGO.BIN";

class EpwImport : public ::testing::Test {
protected:
    harness::TestDrives drives{{}, harness::TestDrives::Image::Empty};

    void SetUp() override { ASSERT_EQ(dosfs::MakeDirectory("C:\\VELORA\\WEATHER"), 0); }

    WeatherFile Import(const EpwFixture& epw)
    {
        harness::WriteHostFile(dosfs::HostPath(EpwPath), epw.Text());
        dosfs::MakeDirectory("C:\\VELORA\\WEATHER\\TMY");
        ImportEpwFile(EpwPath, WeatherPath);
        return resultsformat::ReadWeatherFile(dosfs::HostPath(WeatherPath));
    }
};

TEST_F(EpwImport, AYearBecomesAWeatherFileWithItsSiteWestPositive)
{
    WeatherFile weather = Import(EpwFixture());

    EXPECT_EQ(weather.header.location, "Chicago Ohare Int IL");
    EXPECT_FLOAT_EQ(weather.header.latitude, 41.98f);
    EXPECT_FLOAT_EQ(weather.header.longitude, 87.92f);
    EXPECT_EQ(weather.header.timeZone, 6);
    EXPECT_EQ(weather.header.year, 0) << "a typical year's months come from several years";
    EXPECT_EQ(weather.header.jan1Weekday, 2) << "the data period starts on a Tuesday";
    ASSERT_EQ(weather.hours.size(), static_cast<std::size_t>(HoursPerYear));

    const resultsformat::WeatherHour& first = weather.hours.front();
    EXPECT_FLOAT_EQ(first.dryBulb, -20.0f);
    EXPECT_NEAR(first.pressure, 98.5, 1e-4) << "Pa become kPa";
    EXPECT_GT(first.wetBulb, -24.0f);
    EXPECT_LT(first.wetBulb, -20.0f);
    EXPECT_FLOAT_EQ(first.windSpeed, 1.1f);
    EXPECT_FLOAT_EQ(first.windDirection, 15.0f);
    EXPECT_FLOAT_EQ(first.cloudCover, 1.0f);

    const resultsformat::WeatherHour& noon = weather.hours[11];
    EXPECT_FLOAT_EQ(noon.globalSolar, 500.0f);
    EXPECT_FLOAT_EQ(noon.directSolar, 300.0f);
    EXPECT_FLOAT_EQ(noon.diffuseSolar, 250.0f);

    const resultsformat::WeatherHour& last = weather.hours.back();
    EXPECT_NEAR(last.dryBulb, fixtures::DryBulbOf(HoursPerYear - 1), 1e-4);
    EXPECT_FLOAT_EQ(last.windDirection, 0.0f) << "360 degrees is north, kept as 0";
    // The humidity survives the way through the wet bulb.
    double dew = fixtures::DewPointOf(HoursPerYear - 1);
    double expected =
        100 * resultsformat::SaturationPressure(dew) / resultsformat::SaturationPressure(last.dryBulb);
    EXPECT_NEAR(resultsformat::RelativeHumidity(last.dryBulb, last.wetBulb, last.pressure), expected, 0.2);
}

TEST_F(EpwImport, EastOfGreenwichBecomesNegative)
{
    EpwFixture epw;
    epw.location = "LOCATION,Berlin,,DEU,IWEC,103840,52.47,13.40,1.0,49.0";
    WeatherFile weather = Import(epw);
    EXPECT_EQ(weather.header.location, "Berlin");
    EXPECT_FLOAT_EQ(weather.header.longitude, -13.40f);
    EXPECT_EQ(weather.header.timeZone, -1);
    // A byte-order mark before the first line is no part of it.
    EXPECT_EQ(ConvertEpw("\xEF\xBB\xBF" + epw.Text(), "BERLIN.EPW").header.location, "Berlin");
}

TEST_F(EpwImport, ALeapYearKeepsItsYearAndLosesFebruary29)
{
    WeatherFile weather = Import(EpwFixture(2024));
    EXPECT_EQ(weather.header.year, 2024);
    EXPECT_EQ(weather.header.jan1Weekday, 1) << "January 1 2024 was a Monday";
    ASSERT_EQ(weather.hours.size(), static_cast<std::size_t>(HoursPerYear));
    int march1 = (31 + 28) * 24;
    EXPECT_NEAR(weather.hours[march1 - 1].dryBulb, fixtures::DryBulbOf(march1 - 1), 1e-4);
    EXPECT_NEAR(weather.hours[march1].dryBulb, fixtures::DryBulbOf(march1), 1e-4);
}

TEST_F(EpwImport, AMalformedFileIsRefusedAtItsLineAndWritesNothing)
{
    struct Case {
        const char* what;
        std::function<void(EpwFixture&)> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"a missing column", [](EpwFixture& e) { e.hours[100].erase(e.hours[100].rfind(',')); },
         "line 109: 34 fields where an hour has 35"},
        {"a value that is not a number",
         [](EpwFixture& e) { e.hours[5000].replace(e.hours[5000].find(",70,"), 4, ",70,x"); },
         "line 5009: the station pressure \"x98500\" is not a number"},
        {"8,000 rows", [](EpwFixture& e) { e.hours.resize(8000); },
         "line 8009: the file ends after 8000 hours, where a year has 8760"},
        {"more than a year", [](EpwFixture& e) { e.hours.push_back(e.hours.back()); },
         "line 8769: the file goes on after December 31 24:00"},
        {"a missing value",
         [](EpwFixture& e) { e.hours[0].replace(e.hours[0].find(",-20.000,"), 9, ",99.9,"); },
         "line 9: the dry-bulb temperature 99.9 is missing or out of range (-70 to 70)"},
        {"an hour left out", [](EpwFixture& e) { e.hours.erase(e.hours.begin() + 30); },
         "line 39: the hour 1/2 8:00 where 1/2 7:00 comes next"},
        {"no LOCATION line", [](EpwFixture& e) { e.location = "COMMENTS 1,none"; },
         "line 1: an EPW file begins with its LOCATION line"},
        {"a time zone of half an hour",
         [](EpwFixture& e) { e.location = "LOCATION,New Delhi,,IND,ISHRAE,421820,28.58,77.20,5.5,216.0"; },
         "line 1: the time zone 5.5 is not a whole hour"},
        {"quarter-hour lines",
         [](EpwFixture& e) { e.dataPeriods = "DATA PERIODS,1,4,Data,Sunday, 1/ 1,12/31"; },
         "line 8: only a file of one line an hour can be imported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EpwFixture epw;
        c.spoil(epw);
        try {
            Import(epw);
            ADD_FAILURE() << "imported";
        } catch (const ImportError& error) {
            std::string message = error.what();
            EXPECT_EQ(message.rfind(std::string(EpwPath) + ", ", 0), 0u) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
        dosfs::FileStatus status;
        EXPECT_NE(dosfs::Stat(WeatherPath, status), 0) << "a refused import writes nothing";
    }
}

TEST_F(EpwImport, ARefusedImportLeavesAnEarlierFileAsItWas)
{
    Import(EpwFixture());
    std::string before = harness::ReadHostFile(dosfs::HostPath(WeatherPath));
    EpwFixture spoilt;
    spoilt.hours.resize(10);
    EXPECT_THROW(Import(spoilt), ImportError);
    EXPECT_EQ(harness::ReadHostFile(dosfs::HostPath(WeatherPath)), before);
}

// The message of the import's refusal, or "" when it succeeded.
std::string Refusal(const std::string& epwPath, const std::string& weatherPath)
{
    try {
        ImportEpwFile(epwPath, weatherPath);
    } catch (const ImportError& error) {
        return error.what();
    }
    return "";
}

TEST_F(EpwImport, AFileThatIsNotThereOrCannotBeWrittenIsNamed)
{
    EXPECT_EQ(Refusal("C:\\VELORA\\NONE.EPW", WeatherPath), "C:\\VELORA\\NONE.EPW: cannot be opened");
    harness::WriteHostFile(dosfs::HostPath(EpwPath), EpwFixture().Text());
    EXPECT_EQ(Refusal(EpwPath, "C:\\VELORA\\NOWHERE\\CHICAGO.BIN")
                  .rfind("C:\\VELORA\\NOWHERE\\CHICAGO.BIN: cannot be written", 0),
              0u);
}

} // namespace
