/*
 * Tests the listing of installed weather files against a scratch tree on drive T that the INI
 * names as the weather path, with its sub-directories. The fixture writes whole, cut, foreign,
 * bare-header and misplaced files. `WeatherLists` holds the five parallel arrays the loader fills
 * and prints them as one text line per entry, so each test compares a single string. The tests
 * cover the path order, the latitude and longitude bounds, an empty weather path, an unreadable
 * file, the return to the caller's drive and directory, and single-file insertion.
 */
#include "base/weatherlists.h"
#include "editorcore.h"

#include "resultsformat/weather.h"

#include <bit>
#include <cstring>
#include <filesystem>
#include <sstream>

using velora::testing::SettingsTest;

namespace {

// A whole weather file of the given header, a year of mild weather.
std::string WeatherFile(const char* location, float latitude, float longitude, int32_t timeZone)
{
    resultsformat::WeatherFile file;
    file.header.location = location;
    file.header.latitude = latitude;
    file.header.longitude = longitude;
    file.header.timeZone = timeZone;
    // Every hour gets the same record; only the header matters to the listing.
    file.hours.assign(resultsformat::HoursPerYear, {20, 15, 101.3f, 3, 180, 0, 0, 0, 5});
    std::vector<std::byte> bytes = resultsformat::FormatWeatherFile(file);
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Entry i of each of the five arrays describes the same file.
struct WeatherLists {
    CStringArray paths;
    CStringArray locations;
    CFloatArray latitudes;
    CFloatArray longitudes;
    CIntArray integers;

    // With these default bounds the arctic file, at latitude 70, falls outside.
    int16_t Load(float minLatitude = -66.5f, float maxLatitude = 66.5f, float minLongitude = -180,
                 float maxLongitude = 180)
    {
        return LoadInstalledWeatherFiles(paths, locations, latitudes, longitudes, integers, minLatitude,
                                         maxLatitude, minLongitude, maxLongitude);
    }
    // "path|location|latitude|longitude|integer" a line, entry by entry.
    std::string Text() const
    {
        EXPECT_EQ(locations.GetSize(), paths.GetSize());
        EXPECT_EQ(latitudes.GetSize(), paths.GetSize());
        EXPECT_EQ(longitudes.GetSize(), paths.GetSize());
        EXPECT_EQ(integers.GetSize(), paths.GetSize());
        std::ostringstream out;
        for (int16_t i = 0; i < paths.GetSize(); ++i)
            out << paths[i] << "|" << locations[i] << "|" << latitudes[i] << "|" << longitudes[i] << "|"
                << integers[i] << "\n";
        return out.str();
    }
};

} // namespace

class InstalledWeather : public SettingsTest {
protected:
    InstalledWeather()
    {
        // `tmy` and `TMY` name the same directory in two cases, so its files are listed twice, and
        // `MISSING` does not exist and adds nothing.
        WriteIni(
            "[paths]\nWeatherPath=T:\\WEATHER\\\n[extensions]\nWeatherExt=.bin\n"
            "[WeatherSubDirs]\nNumberOfSubDirs=4\nWthrSubDir1=tmy\nWthrSubDir2=MISSING\nWthrSubDir3=TMY2\n"
            "WthrSubDir4=TMY\n");
        for (const char* dir : {"WEATHER", "WEATHER/TMY", "WEATHER/TMY2"})
            std::filesystem::create_directories(scratch.File(dir));
        // The padding spaces around the name are gone in the listing ("Base town").
        scratch.Write("WEATHER/BASE.BIN", WeatherFile("  Base town ", 40, 80, 5));
        // The contents are valid weather, but the extension is not `.bin`, so the file is skipped.
        // `.BIN` files are listed, so the extension match ignores case.
        scratch.Write("WEATHER/README.TXT", WeatherFile("Not weather", 40, 80, 5));
        // 0x10007 is listed as 7, and 0x20006 as 6, so the integer list keeps only the low 16 bits
        // of this field.
        scratch.Write("WEATHER/TMY/DENVER.BIN", WeatherFile("Denver, Colorado", 39.75f, 104.87f, 0x10007));
        scratch.Write("WEATHER/TMY/ARCTIC.BIN", WeatherFile("Arctic", 70, 100, 9));
        scratch.Write("WEATHER/TMY2/ALBANY.BIN", WeatherFile("Albany", 42.75f, 73.8f, -5));
        std::string cut = WeatherFile("Cut", 40, 80, 5);
        // 39 bytes is one short of the 40-byte header, so this file is not listed.
        scratch.Write("WEATHER/TMY2/SHORT.BIN", cut.substr(0, 39));
        // The first 1000 bytes hold the whole header, so the file is listed even though its hours
        // are cut.
        scratch.Write("WEATHER/TMY2/CUT.BIN", cut.substr(0, 1000));
        std::string foreign = cut;
        // Only the first byte changes, and the location and site keep their offsets.
        foreign[0] = 'X';
        scratch.Write("WEATHER/TMY2/FOREIGN.BIN", foreign);
        scratch.Write("WEATHER/TMY2/OTHER.BIN", BareHeader("Other writer", 41.5f, 81.25f, 0x20006));
    }

    // Another writer's file: the 40 bytes of the header and nothing more,
    // with no marker or version ahead of the location.
    static std::string BareHeader(const char* location, float latitude, float longitude, int32_t integer)
    {
        std::string bytes(40, '\0');
        std::string name(location);
        // Pads with spaces, or truncates, to exactly 20 characters.
        name.resize(20, ' ');
        std::memcpy(bytes.data() + 4, name.data(), 20);
        // Writes least significant byte first, so the values are little-endian.
        auto put32 = [&](int at, uint32_t value) {
            for (int i = 0; i < 4; ++i)
                bytes[at + i] = static_cast<char>(value >> (8 * i));
        };
        // `bit_cast` keeps the float's bits unchanged rather than converting its value.
        put32(28, std::bit_cast<uint32_t>(latitude));
        put32(32, std::bit_cast<uint32_t>(longitude));
        put32(36, static_cast<uint32_t>(integer));
        return bytes;
    }
};

TEST_F(InstalledWeather, ListsTheFilesWithinTheBoundsInPathOrder)
{
    // Drive 3 is C. The test starts outside the scratch tree and expects to be back in C:\VELORA
    // afterwards.
    ASSERT_EQ(_chdrive(3), 0);
    ASSERT_EQ(_chdir("C:\\VELORA"), 0);
    harness::MessageBoxRecorder boxes;
    WeatherLists lists;
    // The returned count equals the number of entries listed.
    EXPECT_EQ(lists.Load(), 7);
    // The directory named twice gives paths that differ only in case: they
    // keep the order in which they were found. The arctic file lies outside
    // the bounds, and the short one holds no whole header. Only the header's
    // site is read: a file whose weather is cut or of another format, or
    // another writer's bare header, is listed (and refused when used).
    EXPECT_EQ(lists.Text(), "BASE.BIN|Base town|40|80|5\n"
                            "tmy\\DENVER.BIN|Denver, Colorado|39.75|104.87|7\n"
                            "TMY\\DENVER.BIN|Denver, Colorado|39.75|104.87|7\n"
                            "TMY2\\ALBANY.BIN|Albany|42.75|73.8|-5\n"
                            "TMY2\\CUT.BIN|Cut|40|80|5\n"
                            "TMY2\\FOREIGN.BIN|Cut|40|80|5\n"
                            "TMY2\\OTHER.BIN|Other writer|41.5|81.25|6\n");
    EXPECT_EQ(boxes.Texts(), "");
    EXPECT_EQ(Here(), "C:\\VELORA");
}

TEST_F(InstalledWeather, TheBoundsChooseTheLocations)
{
    WeatherLists lists;
    // Latitude 40 to 90 and longitude 100 to 180 take only Arctic (70, 100), at the longitude
    // limit. Denver fails on latitude 39.75 and Base on longitude 80.
    EXPECT_EQ(lists.Load(40, 90, 100, 180), 2); // the bounds themselves belong
    EXPECT_EQ(lists.Text(), "tmy\\ARCTIC.BIN|Arctic|70|100|9\nTMY\\ARCTIC.BIN|Arctic|70|100|9\n");
}

TEST_F(InstalledWeather, AnEmptyWeatherPathAddsNothing)
{
    // The INI is replaced by one with no sub-directories and an empty path.
    WriteIni("[paths]\nWeatherPath=\n[extensions]\nWeatherExt=.bin\n");
    WeatherLists lists;
    EXPECT_EQ(lists.Load(), 0);
    EXPECT_EQ(lists.paths.GetSize(), 0);
}

TEST_F(InstalledWeather, TheDriveAndDirectoryComeBackAfterAFailure)
{
    // A file the scan cannot read: the search goes on without a message.
    std::filesystem::permissions(scratch.File("WEATHER/TMY2/ALBANY.BIN"), std::filesystem::perms::none);
    // If the host still lets the file be read despite the permissions, it stays listed and the
    // count is 7 rather than 6.
    bool readable = !harness::ReadHostFile(scratch.File("WEATHER/TMY2/ALBANY.BIN")).empty();
    // Drive 20 is T, so the current directory lies inside the tree being scanned.
    ASSERT_EQ(_chdrive(20), 0);
    ASSERT_EQ(_chdir("T:\\WEATHER\\TMY"), 0);
    harness::MessageBoxRecorder boxes;
    WeatherLists lists;
    EXPECT_EQ(lists.Load(), readable ? 7 : 6);
    EXPECT_EQ(boxes.Texts(), "");
    EXPECT_EQ(Here(), "T:\\WEATHER\\TMY");
}

TEST_F(InstalledWeather, AScanInsertsOneFileAfterItsEquals)
{
    _chdir("T:\\WEATHER\\TMY");
    ASSERT_EQ(_chdrive(20), 0);
    WeatherLists lists;
    auto scan = [&](const char* name, const char* sub) {
        return ScanWeatherDirectory(name, sub, lists.paths, lists.locations, lists.latitudes,
                                    lists.longitudes, lists.integers, -90, 90, -180, 180);
    };
    EXPECT_EQ(scan("DENVER.BIN", "TMY"), 0);
    EXPECT_EQ(scan("ARCTIC.BIN", ""), 0);
    // Returns the insertion index. `ARCTIC.BIN` sorts before `TMY\DENVER.BIN`, and
    // `tmy\denver.bin`, equal to it apart from case, goes after it at index 2.
    EXPECT_EQ(scan("denver.bin", "tmy"), 2);
    // A missing file gives -1 and adds nothing.
    EXPECT_EQ(scan("NOSUCH.BIN", "TMY"), -1);
    EXPECT_EQ(lists.Text(), "ARCTIC.BIN|Arctic|70|100|9\n"
                            "TMY\\DENVER.BIN|Denver, Colorado|39.75|104.87|7\n"
                            "tmy\\denver.bin|Denver, Colorado|39.75|104.87|7\n");
}
