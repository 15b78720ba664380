// Results and weather files made from text descriptions, by the function
// and by the resultswriter tool.
#include "resultsformat/description.h"
#include "resultsformat/weather.h"

#include "harness/hostprograms.h"
#include "harness/scratch.h"

#include <gtest/gtest.h>

using namespace resultsformat;

namespace {

// Formats the description under the name "D.TXT" and parses the bytes back under "D", so each test
// checks what a reader finds in the written file, not only that formatting succeeded.
ResultsFile Described(const std::string& text)
{
    return ParseResultsFile(FormatDescribedFile(text, "D.TXT"), "D");
}

// Shared by the parse test and the tool test. It has one ENTRY for each weather variable from 1 to
// 9, since the last refused case shows that a missing variable stops the file from being written.
const char* const WeatherDescription = R"(KIND weather
LOCATION "Testville synth" 40.5 105.25 7
ENTRY 1 0 - CYCLE -5 5
ENTRY 2 0 - CONSTANT -6
ENTRY 3 0 - CONSTANT 101.3
ENTRY 4 0 - CONSTANT 3
ENTRY 5 0 - CONSTANT 270
ENTRY 6 0 - CONSTANT 0
ENTRY 7 0 - CONSTANT 0
ENTRY 8 0 - CONSTANT 0
ENTRY 9 0 - MONTHLY 0 1 2 3 4 5 6 7 8 9 10 10
)";

} // namespace

TEST(Descriptions, HourlyEntriesTakeTheirValuesAsDescribed)
{
    // CYCLE repeats its list hour by hour: 8758 = 3 × 2919 + 1, so hour 8758 takes the second
    // value, 2. RAMP adds its step each hour: hour 4 gets 10 + 4 × 0.5 = 12. MONTHLY changes at
    // month ends: January's 31 days end after hour 743.
    ResultsFile file = Described(R"(; a fixture
KIND hourly
YEAR 1996
HOLIDAYS 1 185
COMPONENT "SPACE-1"
COMPONENT "ZONE 2"
ENTRY 1 1 "ZONE 2" CYCLE 1 2 3
ENTRY 1 2 - MONTHLY 1 2 3 4 5 6 7 8 9 10 11 12
ENTRY 2 1 "SPACE-1" RAMP 10 0.5   ; trailing comment
ENTRY 3 1 - CONSTANT -4.25
)");
    EXPECT_EQ(file.header.kind, FileKind::Hourly);
    EXPECT_EQ(file.header.year, 1996);
    // With no JAN1 line, the weekday comes from YEAR. The non-hourly case below gives JAN1 4 with
    // no YEAR, and that value is kept.
    EXPECT_EQ(file.header.jan1Weekday, 1) << "taken from the year";
    EXPECT_EQ(file.header.holidays, (std::vector<std::int16_t>{1, 185}));
    EXPECT_EQ(file.header.componentNames, (std::vector<std::string>{"SPACE-1", "ZONE 2"}));
    ASSERT_EQ(file.entries.size(), 4u);
    EXPECT_EQ(file.entries[0].nameIndex, 1);
    EXPECT_EQ(file.entries[0].values[8758], 2.0f);
    // A dash in place of a component gives name index -1. A quoted name becomes its position in
    // the COMPONENT list, so "ZONE 2" is 1.
    EXPECT_EQ(file.entries[1].nameIndex, -1);
    EXPECT_EQ(file.entries[1].values[743], 1.0f);
    EXPECT_EQ(file.entries[1].values[744], 2.0f) << "February begins at hour 745";
    EXPECT_EQ(file.entries[1].values[8759], 12.0f);
    EXPECT_EQ(file.entries[2].values[4], 12.0f);
    EXPECT_EQ(file.entries[3].values[100], -4.25f);
}

TEST(Descriptions, NonHourlyRecordsAndWeatherFiles)
{
    // A RECORD line holds a name or dash, thirteen key numbers, a colon and then the values. The
    // key's tenth number, 2003, is key[9]. Nothing after the colon gives a record with no values.
    ResultsFile records = Described(R"(KIND non-hourly
JAN1 4
RECORD "SPACE-1" 101 2 0 -1 1 12 1 1 0 2003 1 -1 0 : 1 2 3 4 5 6 7 8 9 10 11 12.5
RECORD - 102 0 0 0 0 1 0 1 0 0 0 0 0 :
)");
    EXPECT_EQ(records.header.jan1Weekday, 4);
    ASSERT_EQ(records.records.size(), 2u);
    EXPECT_EQ(records.records[0].componentName, "SPACE-1");
    EXPECT_EQ(records.records[0].key[9], 2003);
    EXPECT_EQ(records.records[0].values.back(), 12.5);
    EXPECT_TRUE(records.records[1].values.empty());

    WeatherFile weather = ParseWeatherFile(FormatDescribedFile(WeatherDescription, "W.TXT"), "W");
    EXPECT_EQ(weather.header.location, "Testville synth");
    EXPECT_EQ(weather.header.longitude, 105.25f);
    EXPECT_EQ(weather.header.timeZone, 7);
    EXPECT_EQ(weather.hours[1].dryBulb, 5.0f);
    EXPECT_EQ(weather.hours[8759].cloudCover, 10.0f);
}

// Each message fragment is found anywhere in the error text. Where it includes "D.TXT:n:", it also
// pins the line that is blamed. The last two cases carry no line, because they are refused only
// when the whole description is written out.
TEST(Descriptions, MalformedDescriptionsAreRefusedWithTheirLine)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"KIND hourly\nFOO 1\n", "D.TXT:2: unknown line \"FOO\""},
        {"KIND daily\n", "D.TXT:1: unknown kind"},
        {"YEAR 19x6\n", "D.TXT:1: \"19x6\" is not a number"},
        {"YEAR 1996.5\n", "D.TXT:1: expected a whole number"},
        {"ENTRY 1 1 \"SPACE-1\" CONSTANT 0\n", "D.TXT:1: no COMPONENT \"SPACE-1\""},
        {"COMPONENT \"SPACE-1\n", "D.TXT:1: a quoted name is not closed"},
        {"ENTRY 1 1 - MONTHLY 1 2 3\n", "D.TXT:1: the line ends early"},
        {"ENTRY 1 1 - CONSTANT 1 2\n", "D.TXT:1: unexpected \"2\""},
        {"ENTRY 1 1 - SQUARE 1\n", "D.TXT:1: unknown values"},
        {"KIND non-hourly\nRECORD - 1 2 3\n", "D.TXT:2: the line ends early"},
        {"HOLIDAYS 0\n", "D.TXT:1: expected a whole number from 1 to 365"},
        {"COMPONENT \"123456789012345678901234567890123\"\n", "D.TXT: cannot write results: component name"},
        {"KIND weather\nLOCATION \"X\" 40 105 7\nENTRY 1 0 - CONSTANT 0\n", "D.TXT: weather variable 2 is missing"},
    };
    // Only a FormatError counts as a refusal. Any other exception escapes the loop and fails the
    // test.
    for (const Case& c : cases) {
        try {
            FormatDescribedFile(c.text, "D.TXT");
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const FormatError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(Descriptions, TheToolWritesTheDescribedFileOrNothing)
{
    harness::TemporaryDirectory scratch;
    std::string description = scratch.Write("W.TXT", WeatherDescription);
    // The tool takes the description path and the output path. A zero exit code is checked before
    // the written weather file is read back.
    harness::ProgramRun run = harness::RunToEnd(RESULTSWRITER_PROGRAM, {description, scratch.File("W.BIN")});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(ReadWeatherFile(scratch.File("W.BIN")).header.location, "Testville synth");

    std::string bad = scratch.Write("BAD.TXT", "KIND hourly\nENTRY 1\n");
    run = harness::RunToEnd(RESULTSWRITER_PROGRAM, {bad, scratch.File("BAD.LIN")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("BAD.TXT:2: the line ends early"), std::string::npos) << run.errors;
    // The three files are W.TXT, W.BIN and BAD.TXT, so the refused description left no BAD.LIN
    // behind.
    EXPECT_EQ(scratch.Count(), 3u) << "no results file is written";
}
