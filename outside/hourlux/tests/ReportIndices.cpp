// GETREPORTINDICES: the entry tables of hourly, non-hourly and weather
// files, and files it must refuse without reading past their end.
#include "Fixtures.h"

#include "harness/scratch.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* Hourly = "YEAR 1996\n"
                               "COMPONENT \"A SPACE NAME OF THIRTY-TWO CHARS\"\n"
                               "COMPONENT \"SPACE-2\"\n"
                               "ENTRY 1 1 - CONSTANT 1\n"
                               "ENTRY 1 1 \"A SPACE NAME OF THIRTY-TWO CHARS\" CONSTANT 2\n"
                               "ENTRY 1 13 \"SPACE-2\" CONSTANT 3\n";

TEST(ReportIndices, HourlyFilesGiveTheirEntriesNamesAndYear)
{
    fixtures::ResultsFolder folder;
    auto info = fixtures::FileInfo(folder.Describe("RUN.LIN", Hourly), hourlux::KindHourly);
    ASSERT_EQ(GETREPORTINDICES(info.get()), 1);
    EXPECT_EQ(info->entryCount, 3);
    EXPECT_EQ(info->weatherYear, 1996);
    EXPECT_STREQ(info->componentNames[0], "A SPACE NAME OF THIRTY-TWO CHARS");
    EXPECT_STREQ(info->componentNames[1], "SPACE-2");
    EXPECT_STREQ(info->componentNames[2], "");
    const std::int16_t reports[] = {1, 1, 1}, variables[] = {1, 1, 13}, names[] = {-1, 0, 1};
    for (int e = 0; e < 3; ++e) {
        EXPECT_EQ(info->reportNumber[e], reports[e]);
        EXPECT_EQ(info->variableNumber[e], variables[e]);
        EXPECT_EQ(info->nameIndex[e], names[e]);
    }
    EXPECT_EQ(std::string(info->path).substr(0, 2), "Z:"); // the viewer's fields stay
    EXPECT_EQ(info->kind, hourlux::KindHourly);
}

TEST(ReportIndices, WeatherEntriesAreListedWithVariableOne)
{
    fixtures::ResultsFolder folder;
    std::string description = "LOCATION \"TEST SITE\" 40 75 5\n";
    for (int report = 1; report <= 9; ++report)
        description += "ENTRY " + std::to_string(report) + " 0 - CONSTANT 1\n";
    auto info = fixtures::FileInfo(folder.Describe("SITE.BIN", description), hourlux::KindWeather);
    info->weatherYear = 1995;
    ASSERT_EQ(GETREPORTINDICES(info.get()), 1);
    ASSERT_EQ(info->entryCount, 9);
    for (int e = 0; e < 9; ++e) {
        EXPECT_EQ(info->reportNumber[e], e + 1);
        EXPECT_EQ(info->variableNumber[e], 1);
    }
    EXPECT_EQ(info->weatherYear, 0); // a typical year: the viewer asks for one
}

// Damaged, foreign and missing files answer failure and leave the record
// as it was; the readers stop at the end of what they were given (the
// sanitizers see any read past it).
TEST(ReportIndices, DamagedFilesAnswerFailure)
{
    fixtures::ResultsFolder folder;
    const std::string good = "RUN.LIN";
    folder.Describe(good, Hourly);
    const std::string bytes = folder.Scratch().Read(good);
    std::string flipped = bytes;
    flipped[bytes.size() - 5] ^= 0x40;
    std::string longer = bytes + "X";
    struct Case {
        const char* name;
        std::string content;
        std::int16_t kind;
    };
    const Case cases[] = {
        {"CUT.LIN", bytes.substr(0, bytes.size() - 1), hourlux::KindHourly},
        {"HEAD.LIN", bytes.substr(0, 31), hourlux::KindHourly},
        {"EMPTY.LIN", "", hourlux::KindHourly},
        {"FLIPPED.LIN", flipped, hourlux::KindHourly},
        {"LONGER.LIN", longer, hourlux::KindHourly},
        {"TEXT.LIN", "RSLT not a results file at all", hourlux::KindHourly},
        {"KIND.LRP", bytes, hourlux::KindNonHourly}, // hourly content under a non-hourly name
        {"KIND.BIN", bytes, hourlux::KindWeather},
        {"OTHER.TXT", bytes, hourlux::KindOther},
    };
    for (const Case& c : cases) {
        folder.Scratch().Write(c.name, c.content);
        auto info = fixtures::FileInfo(folder.DosPath(c.name), c.kind);
        info->entryCount = 77;
        info->weatherYear = 1234;
        EXPECT_EQ(GETREPORTINDICES(info.get()), 0) << c.name;
        EXPECT_EQ(info->entryCount, 77) << c.name;
        EXPECT_EQ(info->weatherYear, 1234) << c.name;
    }
    auto missing = fixtures::FileInfo(folder.DosPath("NONE.LIN"), hourlux::KindHourly);
    EXPECT_EQ(GETREPORTINDICES(missing.get()), 0);
    EXPECT_EQ(GETREPORTINDICES(nullptr), 0);

    // A file damaged after it was opened: its data are missing.
    auto info = fixtures::FileInfo(folder.DosPath(good), hourlux::KindHourly);
    ASSERT_EQ(GETREPORTINDICES(info.get()), 1);
    folder.Scratch().Write(good, bytes.substr(0, bytes.size() / 2));
    fixtures::Table table;
    table.slots[0] = info.get();
    fixtures::Request request;
    request.Hourly(0, 0, 0, 1, 13, "SPACE-2");
    request.Allocate(168);
    DataRequest* list[] = {request.get()};
    EXPECT_EQ(GETFILTEREDDATA(1, table.slots, list), 0);
    EXPECT_EQ(request.Series(0)[100], hourlux::MissingValue);
}

} // namespace
