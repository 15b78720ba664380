// Results files: the hourly, non-hourly, weather and EEI files a simulation
// run writes beside its project and the results library reads for the
// viewer. One small versioned binary format serves every kind; FORMATS.md
// beside this library gives its bytes.
//
//     resultsformat::ResultsFile file;
//     file.header.kind = resultsformat::FileKind::Hourly;
//     file.header.componentNames = {"SPACE-1"};
//     file.entries.push_back({1, 1, 0, std::vector<float>(resultsformat::HoursPerYear)});
//     resultsformat::WriteResultsFile("/path/PROJECT.lin", file);
//     resultsformat::ResultsFile back = resultsformat::ReadResultsFile("/path/PROJECT.lin");
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

struct stat;

namespace resultsformat {

// A file that is damaged, foreign or cannot be read or written, or values
// that cannot be written within the format's limits. The message names the
// file and what is wrong with it.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The kinds, numbered as the viewer numbers them.
enum class FileKind : std::int16_t {
    Hourly = 0,    // *.lin, *.sin
    NonHourly = 1, // *.lrp, *.srp, *.erp
    Weather = 2,   // *.bin (inside a weather file)
    Eei = 3,       // *.eei
};

// The calendar is the 365-day year: February always has 28 days.
inline constexpr int DaysPerYear = 365;
inline constexpr int HoursPerYear = 8760;
// The limits of the viewer's record of an open results file.
inline constexpr int MaxComponents = 64;
inline constexpr int MaxComponentNameLength = 32;
inline constexpr int MaxEntries = 1024;
// A non-hourly record holds at most an hourly year of values.
inline constexpr int MaxPoints = HoursPerYear;
// The integers of a non-hourly catalogue item that key a record.
inline constexpr int KeyIntegers = 13;
// Calendar years a reader treats as valid; 0 is "no calendar year".
inline constexpr int FirstValidYear = 1900;
inline constexpr int LastValidYear = 2050;

struct ResultsHeader {
    FileKind kind = FileKind::Hourly;
    std::int16_t year = 0;                   // 0 or FirstValidYear..LastValidYear
    std::int16_t jan1Weekday = 0;            // weekday of January 1: 0 Sunday .. 6 Saturday
    std::vector<std::int16_t> holidays;      // days of the year, 1..365, each once
    std::vector<std::string> componentNames; // at most 64, each at most 32 characters
};

// One hourly variable of one component (hourly, weather and EEI files).
struct HourlyEntry {
    std::int16_t reportNumber = 0;
    std::int16_t variableNumber = 0;
    std::int16_t nameIndex = -1; // index into componentNames; -1: no name
    std::vector<float> values;   // HoursPerYear values, hour 1 of January 1 first
};

// One non-hourly report value set, found by its catalogue item's integers
// (integer n at key[n - 1]) and the component it reports on.
struct NonHourlyRecord {
    std::array<std::int16_t, KeyIntegers> key{};
    std::string componentName;  // at most 32 characters; empty: none
    std::vector<double> values; // the record's points (at most MaxPoints)
};

struct ResultsFile {
    ResultsHeader header;
    std::vector<HourlyEntry> entries;     // hourly, weather and EEI files
    std::vector<NonHourlyRecord> records; // non-hourly files
};

// The bytes of a results file. Throws FormatError when the content lies
// outside the format's limits.
std::vector<std::byte> FormatResultsFile(const ResultsFile& file);
// The content of a results file's bytes, or of a weather file's (whose
// results are of kind Weather). Throws FormatError, naming `name`, when the
// bytes are not a whole, undamaged results file.
ResultsFile ParseResultsFile(std::span<const std::byte> bytes, const std::string& name);

// An hourly results file written as its values are produced: the content
// but the values, and a call that gives each entry's values in turn.
// `fill(e, values)` puts the HoursPerYear values of entry e into `values`;
// they go to the file through a buffer of one entry, the checksum taken on
// the way, and the bytes are those FormatResultsFile makes of the same
// content. `content` holds no values (its entries' are ignored).
using FillEntryValues = std::function<void(std::size_t entry, std::span<float> values)>;
// Writes the file to a descriptor open for writing at its start. Throws
// FormatError when the content lies outside the format's limits (before
// anything is written); answers 0 or the error of a failed write (through
// `write`, which the atomic writer's Write suits) or seek.
using WriteBytes = std::function<int(const void* data, std::size_t size)>;
[[nodiscard]] int WriteHourlyResults(const ResultsFile& content, const FillEntryValues& fill, int descriptor,
                                     const WriteBytes& write);

// What a reader that cuts one series at a time keeps of a results file: its
// content without the values of its hourly entries (non-hourly records stay
// whole), and where each entry's HoursPerYear float32 values lie in the
// file's bytes.
struct ResultsIndex {
    ResultsFile content;
    std::vector<std::uint64_t> valueOffsets; // by entry of content.entries
};
// The index of a results file's bytes (or a weather file's), checked as
// ParseResultsFile checks them, checksum included. Throws FormatError.
ResultsIndex ParseResultsIndex(std::span<const std::byte> bytes, const std::string& name);

// What tells one version of a host file from another: its size, time of
// last change and identity on its device. A file replaced by another under
// its name (results are written beside and renamed over) has another.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
    std::uint64_t device = 0, inode = 0;
    bool operator==(const FileStamp&) const = default;
};
// The stamp of the file at a host path; false when it cannot be had.
bool StampOf(const std::string& hostPath, FileStamp& stamp);
// The stamp of a file whose status (stat) is had.
FileStamp StampOfStatus(const struct stat& status);

// A results file kept open for reading one entry's values at a time: its
// index is read and checked (checksum included) once, when it opens, and
// each entry's values are then read alone. Opening throws FormatError as
// ReadResultsFile does; so does reading values from a file that has since
// become shorter.
class ResultsReader {
public:
    explicit ResultsReader(const std::string& hostPath);
    ~ResultsReader();
    ResultsReader(const ResultsReader&) = delete;
    ResultsReader& operator=(const ResultsReader&) = delete;

    // The content, without the values of hourly entries.
    const ResultsFile& Content() const { return m_index.content; }
    // The stamp of the version that was opened.
    const FileStamp& Stamp() const { return m_stamp; }
    // The HoursPerYear values of entry `entry` of Content().entries, into
    // `values` (HoursPerYear of them).
    void Values(std::size_t entry, std::span<float> values) const;

private:
    std::string m_hostPath;
    int m_descriptor = -1;
    FileStamp m_stamp;
    ResultsIndex m_index;
};

// Writes a results file whole: to a temporary beside the host path, renamed
// over it at the end, so a failure leaves any earlier file as it was.
void WriteResultsFile(const std::string& hostPath, const ResultsFile& file);
ResultsFile ReadResultsFile(const std::string& hostPath);

// Whether a year is a calendar year readers use.
constexpr bool IsValidYear(int year)
{
    return year >= FirstValidYear && year <= LastValidYear;
}
// The weekday (0 Sunday .. 6 Saturday) of January 1 of a calendar year.
int Jan1Weekday(int year);

// Writing and reading whole host files, for the formats of this library.
void WriteFileAtomically(const std::string& hostPath, std::span<const std::byte> bytes);
std::vector<std::byte> ReadWholeFile(const std::string& hostPath);

} // namespace resultsformat
