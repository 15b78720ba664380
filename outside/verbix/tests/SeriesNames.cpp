// The three calls of VERBIX: names by report and variable, by weather
// report and by report subject and series, and how a name is cut to the
// caller's buffer.
#include "verbix/numbering.h"
#include "verbix/verbix.h"

#include "harness/treepaths.h"

#include <gtest/gtest.h>

#include <cstring>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

constexpr SHORT Length = 110;

std::string Verbix(SHORT report, SHORT variable)
{
    char buffer[Length + 1];
    GETVERBIX(report, variable, buffer, Length);
    return buffer;
}
std::string Weather(SHORT report)
{
    char buffer[Length + 1];
    GETREPORTSTRING(report, buffer, Length);
    return buffer;
}
std::string Subject(SHORT subject, SHORT series)
{
    char buffer[Length + 1];
    GETZRSECSTRING(subject, series, buffer, Length);
    return buffer;
}

TEST(SeriesNames, EachCallNamesItsSeriesAndNothingElse)
{
    struct Case {
        std::string got, expected;
    };
    const Case cases[] = {
        {Verbix(verbix::SpaceLoadsReport, 1), "Total Load"},
        {Verbix(verbix::SpaceLoadsReport, 13), "Infiltration"},
        {Verbix(verbix::AirSystemsReport, 2), "Cooling Coil Load"},
        {Verbix(verbix::SpaceLoadsReport, 14), ""},
        {Verbix(verbix::SpaceLoadsReport, 0), ""},
        {Verbix(-1, 1), ""},
        {Weather(1), "Dry-Bulb Temperature"},
        {Weather(9), "Cloud Cover"},
        {Weather(10), ""},
        // Subjects: a space and the building report the loads, a system its
        // coils, the site the weather variables by their report numbers.
        {Subject(verbix::SpaceSubject, 4), "Glss & Frm Cond"},
        {Subject(verbix::BuildingSubject, 1), "Total Load"},
        {Subject(verbix::SystemSubject, 6), "Electric Heating Energy"},
        {Subject(verbix::SiteSubject, 7), "Direct Normal Solar"},
        {Subject(verbix::SpaceSubject, 48), ""},
        {Subject(42, 1), ""}, // a circulation loop: not simulated hour by hour
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(SeriesNames, AShortBufferCutsTheNameAndIsNeverOverrun)
{
    // The buffer holds `length` characters and the terminator; the bytes
    // after it must stay as they were.
    for (SHORT length : {0, 1, 5, 9, 10, 11}) {
        char buffer[32];
        std::memset(buffer, '#', sizeof buffer);
        const SHORT written = GETVERBIX(verbix::SpaceLoadsReport, 1, buffer, length);
        const std::string name = std::string("Total Load").substr(0, std::size_t(length));
        EXPECT_EQ(written, SHORT(name.size()));
        EXPECT_EQ(std::string(buffer), name);
        for (std::size_t i = std::size_t(length) + 1; i < sizeof buffer; ++i)
            ASSERT_EQ(buffer[i], '#') << "length " << length << ", byte " << i;
    }
    char untouched[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(GETZRSECSTRING(verbix::SiteSubject, 1, untouched, -1), 0);
    EXPECT_EQ(untouched[0], '#');
    EXPECT_EQ(GETREPORTSTRING(1, nullptr, Length), 0);
}

// The subject symbol types are those the vocabulary gives the commands and
// fixed subject lists, and every subject VERBIX names has as many series in
// the vocabulary's subject table as it names.
TEST(SeriesNames, SubjectsAreTheVocabularysTypes)
{
    std::ifstream file(std::string(VELORA_SOURCE_DIR) + "/data/QENZ/VYNKEYS.DEF");
    std::stringstream text;
    text << file.rdbuf();
    const std::string keys = text.str();
    auto has = [&](const std::string& pattern) { return std::regex_search(keys, std::regex(pattern)); };
    EXPECT_TRUE(has("\nCOMMAND 8 SPACE sym=8\\b"));
    EXPECT_TRUE(has("\nCOMMAND 37 SYSTEM sym=37\\b"));
    EXPECT_TRUE(has("\nSYMBOL-TYPE 120 SITE-SUBJECT\\b"));
    EXPECT_TRUE(has("\nSYMBOL-TYPE 121 BUILDING-SUBJECT\\b"));

    struct Subject {
        const char* name;
        SHORT type;
    };
    for (Subject s :
         {Subject{"SITE-SUBJECT", verbix::SiteSubject}, Subject{"BUILDING-SUBJECT", verbix::BuildingSubject},
          Subject{"SPACE", verbix::SpaceSubject}, Subject{"SYSTEM", verbix::SystemSubject}}) {
        std::smatch count;
        const std::regex row(std::string("\nSUBJECT ") + s.name + " +([0-9]+)");
        ASSERT_TRUE(std::regex_search(keys, count, row)) << s.name;
        int named = 0;
        while (!::Subject(s.type, SHORT(named + 1)).empty())
            ++named;
        EXPECT_GT(named, 0) << s.name;
        EXPECT_LE(named, std::stoi(count[1])) << s.name;
    }
}

} // namespace
