// Results files read back as written, and damaged or foreign files are
// refused with a message that names the file, never read past their end.
#include "resultsformat/results.h"

#include "harness/scratch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <unistd.h>

using namespace resultsformat;

namespace {

std::vector<float> Ramp(float start)
{
    std::vector<float> values(HoursPerYear);
    for (int h = 0; h < HoursPerYear; ++h)
        values[h] = start + static_cast<float>(h) * 0.25f;
    return values;
}

// The second name is 32 characters long and is written without trouble, while a 33-character name
// is refused below. The name indexes 0, 1 and -1 cover each name and none.
ResultsFile HourlyFixture()
{
    ResultsFile file;
    file.header.kind = FileKind::Hourly;
    file.header.year = 1996;
    file.header.jan1Weekday = 1;
    file.header.holidays = {1, 185, 359};
    file.header.componentNames = {"SPACE-1", std::string(32, 'Z')};
    file.entries.push_back({1, 1, 0, Ramp(-10)});
    file.entries.push_back({1, 7, 1, Ramp(3)});
    file.entries.push_back({4, 2, -1, Ramp(100)});
    return file;
}

// The three records carry twelve values, one value and none. The second and third set only their
// first key number and keep the defaults for the rest.
ResultsFile NonHourlyFixture()
{
    ResultsFile file;
    file.header.kind = FileKind::NonHourly;
    file.header.componentNames = {"SPACE-1"};
    NonHourlyRecord monthly;
    monthly.key = {101, 2, 0, -1, 1, 12, 1, 1, 0, 2003, 1, -1, 0};
    monthly.componentName = "SPACE-1";
    for (int m = 0; m < 12; ++m)
        monthly.values.push_back(1234567.89 + m);
    NonHourlyRecord annual;
    annual.key[0] = 102;
    annual.values = {42.5};
    NonHourlyRecord empty;
    empty.key[0] = 103;
    file.records = {monthly, annual, empty};
    return file;
}

// Each header field is compared on its own, so a failure names the field that differs.
void ExpectSameHeader(const ResultsHeader& a, const ResultsHeader& b)
{
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.year, b.year);
    EXPECT_EQ(a.jan1Weekday, b.jan1Weekday);
    EXPECT_EQ(a.holidays, b.holidays);
    EXPECT_EQ(a.componentNames, b.componentNames);
}

} // namespace

// The Eei kind uses the same entry layout, so both kinds run through one loop. A file with entries
// must read back with no records.
TEST(ResultsFiles, HourlyAndEeiFilesReadBackAsWritten)
{
    harness::TemporaryDirectory scratch;
    for (FileKind kind : {FileKind::Hourly, FileKind::Eei}) {
        ResultsFile written = HourlyFixture();
        written.header.kind = kind;
        WriteResultsFile(scratch.File("P.lin"), written);
        ResultsFile read = ReadResultsFile(scratch.File("P.lin"));
        ExpectSameHeader(read.header, written.header);
        ASSERT_EQ(read.entries.size(), written.entries.size());
        for (std::size_t i = 0; i < read.entries.size(); ++i) {
            EXPECT_EQ(read.entries[i].reportNumber, written.entries[i].reportNumber);
            EXPECT_EQ(read.entries[i].variableNumber, written.entries[i].variableNumber);
            EXPECT_EQ(read.entries[i].nameIndex, written.entries[i].nameIndex);
            EXPECT_EQ(read.entries[i].values, written.entries[i].values);
        }
        EXPECT_TRUE(read.records.empty());
    }
}

TEST(ResultsFiles, NonHourlyRecordsReadBackWithTheirKeysNamesAndValues)
{
    harness::TemporaryDirectory scratch;
    ResultsFile written = NonHourlyFixture();
    WriteResultsFile(scratch.File("P.lrp"), written);
    ResultsFile read = ReadResultsFile(scratch.File("P.lrp"));
    ExpectSameHeader(read.header, written.header);
    ASSERT_EQ(read.records.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(read.records[i].key, written.records[i].key);
        EXPECT_EQ(read.records[i].componentName, written.records[i].componentName);
        EXPECT_EQ(read.records[i].values, written.records[i].values);
    }
    EXPECT_TRUE(read.entries.empty());
}

// The second write has a single entry, and reading back only one shows that nothing of the larger
// old file survives. The refused write drops one hour's value. It must leave that one-entry file
// readable and leave no second file in the directory.
TEST(ResultsFiles, WritingReplacesAnOldFileWholeAndARefusedWriteLeavesItAlone)
{
    harness::TemporaryDirectory scratch;
    std::string path = scratch.File("P.lin");
    WriteResultsFile(path, HourlyFixture());
    ResultsFile smaller = HourlyFixture();
    smaller.entries.resize(1);
    WriteResultsFile(path, smaller);
    EXPECT_EQ(ReadResultsFile(path).entries.size(), 1u);

    ResultsFile bad = HourlyFixture();
    bad.entries[0].values.pop_back();
    EXPECT_THROW(WriteResultsFile(path, bad), FormatError);
    EXPECT_EQ(ReadResultsFile(path).entries.size(), 1u);
    EXPECT_EQ(scratch.Count(), 1u) << "no temporary is left behind";

    // A path into a directory that does not exist is reported as a FormatError like any other
    // write failure.
    EXPECT_THROW(WriteResultsFile(scratch.File("missing/P.lin"), smaller), FormatError);
}

// Each case breaks one limit of a fixture that is otherwise valid. FormatResultsFile must throw
// before any bytes are produced. Two names make index 2 the first one past the end. Changing the
// kind alone keeps the hourly entries, so they end up in a non-hourly file.
TEST(ResultsFiles, ContentOutsideTheLimitsIsNotWritten)
{
    struct Case {
        const char* what;
        std::function<void(ResultsFile&)> spoil;
    };
    const Case cases[] = {
        {"a 33-character name", [](ResultsFile& f) { f.header.componentNames[0] = std::string(33, 'A'); }},
        {"65 names", [](ResultsFile& f) { f.header.componentNames.resize(65); }},
        {"1025 entries", [](ResultsFile& f) { f.entries.resize(1025, f.entries[0]); }},
        {"8761 values", [](ResultsFile& f) { f.entries[0].values.push_back(0); }},
        {"a name index past the names", [](ResultsFile& f) { f.entries[0].nameIndex = 2; }},
        {"a name index below -1", [](ResultsFile& f) { f.entries[0].nameIndex = -2; }},
        {"year 1899", [](ResultsFile& f) { f.header.year = 1899; }},
        {"weekday 7", [](ResultsFile& f) { f.header.jan1Weekday = 7; }},
        {"holiday 366", [](ResultsFile& f) { f.header.holidays.push_back(366); }},
        {"records in an hourly file", [](ResultsFile& f) { f.records.resize(1); }},
        {"entries in a non-hourly file", [](ResultsFile& f) { f.header.kind = FileKind::NonHourly; }},
        {"8761 points",
         [](ResultsFile& f) {
             // The point limit applies to records, so this case starts again from the non-hourly
             // fixture.
             f = NonHourlyFixture();
             f.records[0].values.resize(MaxPoints + 1);
         }},
    };
    for (const Case& c : cases) {
        ResultsFile file = HourlyFixture();
        c.spoil(file);
        EXPECT_THROW(FormatResultsFile(file), FormatError) << c.what;
    }
}

TEST(ResultsFiles, DamagedAndForeignFilesAreRefused)
{
    std::vector<std::byte> hourly = FormatResultsFile(HourlyFixture());
    std::vector<std::byte> nonHourly = FormatResultsFile(NonHourlyFixture());
    // Takes the bytes by value, so each case spoils its own copy while hourly stays intact.
    auto poke = [](std::vector<std::byte> bytes, std::size_t at, std::uint8_t value) {
        bytes[at] = std::byte{value};
        return bytes;
    };
    auto cut = [](const std::vector<std::byte>& bytes, std::size_t size) {
        return std::vector<std::byte>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    };
    std::vector<std::byte> longer = hourly;
    longer.push_back(std::byte{0});
    // The offset counts 32 bytes before the body, 2 for each of the fixture's three holidays and
    // 33 for each of its two names. The cases cut or change bytes just before and after it.
    const std::size_t namesEnd = 32 + 3 * 2 + 2 * 33;
    struct Case {
        const char* what;
        std::vector<std::byte> bytes;
        const char* message;
    };
    // Each poke writes one byte at an offset that matches its case's label. For the entry count,
    // bytes 16 and 17 set to 0x01 and 0x04 read low byte first as 0x0401 = 1025. Changing a value
    // or a name leaves the sizes whole, so only the checksum can catch it.
    const Case cases[] = {
        {"empty", {}, "too short"},
        {"half a header", cut(hourly, 20), "too short"},
        {"no body", cut(hourly, 32), "truncated"},
        {"cut in the names", cut(hourly, namesEnd - 5), "truncated"},
        {"cut in the entry table", cut(hourly, namesEnd + 12), "truncated"},
        {"cut in the values", cut(hourly, hourly.size() - 1), "truncated"},
        {"cut in a record", cut(nonHourly, nonHourly.size() - 9), "truncated"},
        {"a byte too many", longer, "unexpected bytes"},
        {"foreign magic", poke(hourly, 0, 'X'), "not a results file"},
        {"a later version", poke(hourly, 4, 2), "version 2"},
        {"kind 7", poke(hourly, 6, 7), "unknown results kind"},
        {"weekday 9", poke(hourly, 10, 9), "weekday"},
        {"1025 entries", poke(poke(hourly, 16, 0x01), 17, 0x04), "entry count"},
        {"a negative record count", poke(nonHourly, 19, 0x80), "entry count"},
        {"a huge body size", poke(hourly, 27, 0x7F), "truncated"},
        {"a changed value", poke(hourly, hourly.size() - 3, 0x55), "checksum"},
        {"a changed name", poke(hourly, namesEnd - 1, 'Q'), "checksum"},
    };
    // rfind at position 0 tests for a prefix. Every message must begin with the path given to the
    // parser, followed by ": ".
    for (const Case& c : cases) {
        try {
            ParseResultsFile(c.bytes, "T:\\P.LIN");
            ADD_FAILURE() << c.what << " was read";
        } catch (const FormatError& error) {
            std::string message = error.what();
            EXPECT_EQ(message.rfind("T:\\P.LIN: ", 0), 0u) << c.what << ": " << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
        }
    }
}

// A missing file is reported through FormatError, with the path before the reason.
TEST(ResultsFiles, AMissingFileIsRefusedByName)
{
    harness::TemporaryDirectory scratch;
    try {
        ReadResultsFile(scratch.File("NONE.lin"));
        ADD_FAILURE();
    } catch (const FormatError& error) {
        EXPECT_NE(std::string(error.what()).find("NONE.lin: cannot be opened"), std::string::npos);
    }
}

// The results count 0 for Sunday through 6 for Saturday. 1900 is checked because it is the first
// year the writer accepts, since 1899 is refused above.
TEST(ResultsFiles, Jan1WeekdayFollowsTheGregorianCalendar)
{
    EXPECT_EQ(Jan1Weekday(1996), 1); // Monday
    EXPECT_EQ(Jan1Weekday(2000), 6); // Saturday
    EXPECT_EQ(Jan1Weekday(2001), 1);
    EXPECT_EQ(Jan1Weekday(2023), 0); // Sunday
    EXPECT_EQ(Jan1Weekday(1900), 1);
}

// A reader kept open gives each entry's values as the whole file's read
// does, and its content without them.
TEST(ResultsFiles, AReaderKeptOpenReadsEachEntryAlone)
{
    harness::TemporaryDirectory scratch;
    const std::string path = scratch.File("P.lin");
    WriteResultsFile(path, HourlyFixture());
    const ResultsFile whole = ReadResultsFile(path);
    // Content gives the header and the entry table with each entry's values left empty. Values
    // fills a buffer the caller provides, sized to HoursPerYear.
    ResultsReader reader(path);
    ExpectSameHeader(reader.Content().header, whole.header);
    ASSERT_EQ(reader.Content().entries.size(), whole.entries.size());
    std::vector<float> values(HoursPerYear);
    for (std::size_t e = 0; e < whole.entries.size(); ++e) {
        EXPECT_EQ(reader.Content().entries[e].variableNumber, whole.entries[e].variableNumber);
        EXPECT_TRUE(reader.Content().entries[e].values.empty());
        reader.Values(e, values);
        EXPECT_EQ(values, whole.entries[e].values) << e;
    }
    FileStamp stamp;
    ASSERT_TRUE(StampOf(path, stamp));
    EXPECT_EQ(reader.Stamp(), stamp);

    // Cut behind its back, the file's values can no longer be read.
    std::filesystem::resize_file(path, 100);
    // Once the file is cut to 100 bytes, a later Values call must throw rather than return a short
    // or stale read.
    EXPECT_THROW(reader.Values(2, values), FormatError);
}

// A damaged file is refused when a reader opens it, with the whole read's
// message.
TEST(ResultsFiles, AReaderRefusesWhatTheWholeReadRefuses)
{
    harness::TemporaryDirectory scratch;
    std::vector<std::byte> bytes = FormatResultsFile(HourlyFixture());
    // flipped changes a byte among the last values, which fails the checksum. cut drops the last
    // byte, which leaves the file truncated.
    std::vector<std::byte> flipped = bytes, cut(bytes.begin(), bytes.end() - 1);
    flipped[bytes.size() - 3] ^= std::byte{0x55};
    auto write = [&](const char* name, const std::vector<std::byte>& content) {
        scratch.Write(name, std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
        return scratch.File(name);
    };
    // The three paths cover a checksum failure, a truncated file and a file that does not exist.
    // Each must fail both ways with the same text.
    for (const std::string& path :
         {write("FLIPPED.lin", flipped), write("CUT.lin", cut), scratch.File("NONE.lin")}) {
        std::string whole, opened;
        try {
            ReadResultsFile(path);
        } catch (const FormatError& error) {
            whole = error.what();
        }
        try {
            ResultsReader reader(path);
        } catch (const FormatError& error) {
            opened = error.what();
        }
        // If the whole read accepted the file, both strings would be empty and would match, so a
        // whole read that throws is checked first.
        EXPECT_FALSE(whole.empty()) << path;
        EXPECT_EQ(opened, whole);
    }
}

// An hourly file written as its values are produced holds the bytes of the
// whole file's formatting; a failed write is answered.
TEST(ResultsFiles, AFileWrittenAsProducedIsTheFormattedFile)
{
    const ResultsFile whole = HourlyFixture();
    // The copy keeps every entry's metadata but no values. WriteHourlyResults gets each entry's
    // values only by calling fill with the entry's index and a span to fill.
    ResultsFile content = whole;
    for (HourlyEntry& entry : content.entries)
        entry.values.clear();
    auto fill = [&](std::size_t e, std::span<float> values) {
        std::copy(whole.entries[e].values.begin(), whole.entries[e].values.end(), values.begin());
    };
    harness::TemporaryDirectory scratch;
    const std::string path = scratch.File("P.lin");
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(descriptor, 0);
    // The write callback returns 0 when every byte went out and an error number otherwise. This is
    // the result that WriteHourlyResults hands back.
    auto write = [&](const void* data, std::size_t size) {
        return ::write(descriptor, data, size) == ssize_t(size) ? 0 : EIO;
    };
    EXPECT_EQ(WriteHourlyResults(content, fill, descriptor, write), 0);
    ::close(descriptor);
    // The streamed file must match FormatResultsFile's output byte for byte.
    const std::vector<std::byte> expected = FormatResultsFile(whole);
    EXPECT_EQ(scratch.Read("P.lin"),
              std::string(reinterpret_cast<const char*>(expected.data()), expected.size()));

    int writes = 0;
    // The third write fails with ENOSPC and that code comes back as the result. The descriptor is
    // -1 here because only the callback writes.
    auto failing = [&](const void*, std::size_t) { return ++writes == 3 ? ENOSPC : 0; };
    EXPECT_EQ(WriteHourlyResults(content, fill, -1, failing), ENOSPC);
    // With two names, index 5 is a content fault, and it is thrown as a FormatError instead of
    // being returned as a code.
    content.entries[0].nameIndex = 5;
    EXPECT_THROW((void)WriteHourlyResults(content, fill, -1, failing), FormatError);
}
