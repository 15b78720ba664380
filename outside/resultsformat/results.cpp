/*
 * Writes and reads the binary results format. A 32-byte header holds the kind, the counts, the
 * body size and a CRC-32 of the body. The body follows: holidays, component names, then either an
 * entry table with 8760 float32 values per entry (hourly, weather and EEI kinds) or non-hourly
 * records carrying their own float64 points. Both writers check the content against the limits
 * before writing anything. FormatResultsFile builds the bytes in memory and patches size and
 * checksum last. WriteHourlyResults streams values entry by entry and seeks back for the checksum.
 * ParseResultsIndex checks header, size and checksum before the body, and ParseResultsFile,
 * ReadResultsFile and ResultsReader all read through it.
 */
#include "resultsformat/results.h"

#include "bytes.h"
#include "layout.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "win/atomicfile.h"

namespace resultsformat {

namespace {

using detail::ByteReader;
using detail::ByteWriter;

// The first four bytes of every results file; ParseResultsHeader refuses any other value.
constexpr char ResultsMagic[4] = {'R', 'S', 'L', 'T'};
// Readers accept only this exact version.
constexpr std::uint16_t ResultsVersion = 1;
// Larger files are refused before they are read: the largest a writer can
// make (1024 hourly entries) is about 36 MB.
constexpr std::uintmax_t LargestFile = 512u * 1024 * 1024;

// Weather and EEI files share the hourly layout. Only the NonHourly kind carries records instead
// of entries.
bool IsHourlyKind(FileKind kind)
{
    return kind != FileKind::NonHourly;
}

void Refuse(const std::string& what)
{
    throw FormatError("cannot write results: " + what);
}

// The name field is 33 bytes padded with NUL, so a 32-character name still leaves one NUL. An
// embedded NUL is refused.
bool IsNameWritable(const std::string& name)
{
    return name.size() <= MaxComponentNameLength && name.find('\0') == std::string::npos;
}

void CheckHeaderWritable(const ResultsHeader& header)
{
    // The kind is an int16 enum, so a cast can give any value; this range check covers that.
    if (header.kind < FileKind::Hourly || header.kind > FileKind::Eei)
        Refuse("unknown kind " + std::to_string(static_cast<int>(header.kind)));
    if (header.year != 0 && !IsValidYear(header.year))
        Refuse("year " + std::to_string(header.year) + " is neither 0 nor a year from 1900 to 2050");
    if (header.jan1Weekday < 0 || header.jan1Weekday > 6)
        Refuse("the weekday of January 1 must be 0 to 6");
    // The count is written as int16. Capping it at 365 here and at 64 for names keeps those casts
    // in PutHeader exact.
    if (header.holidays.size() > DaysPerYear)
        Refuse("more holidays than days");
    for (std::int16_t day : header.holidays)
        if (day < 1 || day > DaysPerYear)
            Refuse("holiday " + std::to_string(day) + " is not a day of the year");
    if (header.componentNames.size() > MaxComponents)
        Refuse("more than 64 component names");
    for (const std::string& name : header.componentNames)
        if (!IsNameWritable(name))
            Refuse("component name \"" + name + "\" is longer than 32 characters");
}

// The entry table of an hourly file; the values are checked by the caller.
void CheckEntriesWritable(const ResultsFile& file)
{
    if (!file.records.empty())
        Refuse("non-hourly records in an hourly file");
    if (file.entries.size() > MaxEntries)
        Refuse("more than 1024 entries");
    for (const HourlyEntry& entry : file.entries)
        if (entry.nameIndex < -1 || entry.nameIndex >= static_cast<int>(file.header.componentNames.size()))
            Refuse("an entry's name index " + std::to_string(entry.nameIndex) + " names no component");
}

void CheckWritable(const ResultsFile& file)
{
    const ResultsHeader& header = file.header;
    CheckHeaderWritable(header);
    if (IsHourlyKind(header.kind)) {
        // Values are checked here rather than in CheckEntriesWritable, because WriteHourlyResults
        // gives content whose entries carry no values.
        for (const HourlyEntry& entry : file.entries)
            if (entry.values.size() != HoursPerYear)
                Refuse("an entry holds " + std::to_string(entry.values.size()) + " values, not 8760");
        CheckEntriesWritable(file);
    } else {
        if (!file.entries.empty())
            Refuse("hourly entries in a non-hourly file");
        // The record count goes into an int32 header field.
        if (file.records.size() > static_cast<std::size_t>(INT32_MAX))
            Refuse("too many records");
        for (const NonHourlyRecord& record : file.records) {
            if (!IsNameWritable(record.componentName))
                Refuse("component name \"" + record.componentName + "\" is longer than 32 characters");
            if (record.values.size() > MaxPoints)
                Refuse("a record holds more than 8760 values");
        }
    }
}

void PutName(ByteWriter& out, const std::string& name)
{
    out.PutText(name, layout::ComponentNameSize, '\0');
}

// The results header with its body's size and checksum.
void PutHeader(ByteWriter& out, const ResultsFile& file, std::uint32_t bodySize, std::uint32_t checksum)
{
    const ResultsHeader& header = file.header;
    const bool hourly = IsHourlyKind(header.kind);
    // Fields go out in the order and sizes of layout::header, which the static_asserts there fix.
    out.PutText(std::string_view(ResultsMagic, 4), 4, '\0');
    out.Put<std::uint16_t>(ResultsVersion);
    out.Put<std::int16_t>(static_cast<std::int16_t>(header.kind));
    out.Put<std::int16_t>(header.year);
    out.Put<std::int16_t>(header.jan1Weekday);
    out.Put<std::int16_t>(static_cast<std::int16_t>(header.holidays.size()));
    out.Put<std::int16_t>(static_cast<std::int16_t>(header.componentNames.size()));
    // One count field serves both kinds: entries for hourly kinds, records otherwise.
    out.Put<std::int32_t>(static_cast<std::int32_t>(hourly ? file.entries.size() : file.records.size()));
    // ParseResultsHeader requires exactly 8760 for hourly kinds and 0 for non-hourly.
    out.Put<std::int32_t>(hourly ? HoursPerYear : 0);
    out.Put<std::uint32_t>(bodySize);
    out.Put<std::uint32_t>(checksum);
}

// The body up to the values of an hourly file; all of a non-hourly one.
void PutBodyHead(ByteWriter& out, const ResultsFile& file)
{
    for (std::int16_t day : file.header.holidays)
        out.Put<std::int16_t>(day);
    for (const std::string& name : file.header.componentNames)
        PutName(out, name);
    if (IsHourlyKind(file.header.kind)) {
        for (const HourlyEntry& entry : file.entries) {
            out.Put<std::int16_t>(entry.reportNumber);
            out.Put<std::int16_t>(entry.variableNumber);
            out.Put<std::int16_t>(entry.nameIndex);
            // Reserved int16, which makes each entry 8 bytes, layout::entry::Size.
            out.Put<std::int16_t>(0);
        }
        return;
    }
    for (const NonHourlyRecord& record : file.records) {
        for (std::int16_t integer : record.key)
            out.Put<std::int16_t>(integer);
        PutName(out, record.componentName);
        // Key (26 bytes) + name (33) + reserved byte + int32 count give the 64-byte record head,
        // with the float64 points after it.
        out.Put<std::uint8_t>(0);
        out.Put<std::int32_t>(static_cast<std::int32_t>(record.values.size()));
        out.PutAll(std::span<const double>(record.values));
    }
}

} // namespace

void detail::ParseResultsHeader(ByteReader& in, ResultsHeader& header, detail::ResultsHead& head)
{
    // Checking the full 32 bytes up front means the Gets below cannot run past the end.
    if (in.Remaining() < layout::header::Size)
        in.Fail("too short to be a results file");
    std::span<const std::byte> magic = in.Take(4);
    if (std::memcmp(magic.data(), ResultsMagic, 4) != 0)
        in.Fail("not a results file");
    std::uint16_t version = in.Get<std::uint16_t>();
    if (version != ResultsVersion)
        in.Fail("results format version " + std::to_string(version) + " is not supported");
    std::int16_t kind = in.Get<std::int16_t>();
    if (kind < 0 || kind > static_cast<int>(FileKind::Eei))
        in.Fail("unknown results kind " + std::to_string(kind));
    header.kind = static_cast<FileKind>(kind);
    header.year = in.Get<std::int16_t>();
    if (header.year != 0 && !IsValidYear(header.year))
        in.Fail("year " + std::to_string(header.year) + " is out of range");
    header.jan1Weekday = in.Get<std::int16_t>();
    if (header.jan1Weekday < 0 || header.jan1Weekday > 6)
        in.Fail("the weekday of January 1 is out of range");
    std::int16_t holidays = in.Get<std::int16_t>();
    if (holidays < 0 || holidays > DaysPerYear)
        in.Fail("the holiday count is out of range");
    header.holidays.resize(holidays);
    std::int16_t components = in.Get<std::int16_t>();
    if (components < 0 || components > MaxComponents)
        in.Fail("the component count is out of range");
    header.componentNames.resize(components);
    head.count = in.Get<std::int32_t>();
    head.valuesPerEntry = in.Get<std::int32_t>();
    head.bodySize = in.Get<std::uint32_t>();
    head.checksum = in.Get<std::uint32_t>();
    bool hourly = IsHourlyKind(header.kind);
    // Only hourly counts have an upper bound here. ParseRecords bounds a non-hourly count against
    // the bytes left.
    if (head.count < 0 || (hourly && head.count > MaxEntries))
        in.Fail("the entry count is out of range");
    if (head.valuesPerEntry != (hourly ? HoursPerYear : 0))
        in.Fail("the values per entry do not fit the kind");
}

namespace {

// The entry table; the values are checked to be there and their offsets
// noted, not copied.
void ParseEntries(ByteReader& in, std::int32_t count, ResultsIndex& index)
{
    ResultsFile& file = index.content;
    int names = static_cast<int>(file.header.componentNames.size());
    file.entries.resize(count);
    for (HourlyEntry& entry : file.entries) {
        entry.reportNumber = in.Get<std::int16_t>();
        entry.variableNumber = in.Get<std::int16_t>();
        entry.nameIndex = in.Get<std::int16_t>();
        in.Get<std::int16_t>();
        if (entry.nameIndex < -1 || entry.nameIndex >= names)
            in.Fail("an entry's name index is out of range");
    }
    // count ≤ 1024 here, so the product is at most 1024 × 35040 bytes and cannot overflow. The
    // check comes before any Take.
    if (in.Remaining() < static_cast<std::size_t>(count) * HoursPerYear * layout::HourlyValueSize)
        in.Fail("the file ends early (truncated)");
    index.valueOffsets.resize(file.entries.size());
    for (std::uint64_t& offset : index.valueOffsets) {
        // Positions are relative to the span the reader was given; ParseResultsIndex shifts them
        // for a weather file.
        offset = in.Position();
        in.Take(HoursPerYear * layout::HourlyValueSize);
    }
}

void ParseRecords(ByteReader& in, std::int32_t count, ResultsFile& file)
{
    // Each record needs at least its head, so a damaged count cannot make
    // room for more records than the file can hold.
    if (static_cast<std::size_t>(count) > in.Remaining() / layout::record::Size)
        in.Fail("the file ends early (truncated)");
    // Example: with 640 bytes left, at most 10 records pass the check above.
    file.records.resize(count);
    for (NonHourlyRecord& record : file.records) {
        for (std::int16_t& integer : record.key)
            integer = in.Get<std::int16_t>();
        record.componentName = in.GetText(layout::ComponentNameSize, true);
        in.Get<std::uint8_t>();
        std::int32_t points = in.Get<std::int32_t>();
        if (points < 0 || points > MaxPoints)
            in.Fail("a record's point count is out of range");
        std::span<const std::byte> values =
            in.Take(static_cast<std::size_t>(points) * layout::PointValueSize);
        record.values.resize(points);
        // With no points, the vector may have no storage, so the copy is skipped.
        if (points > 0)
            std::memcpy(record.values.data(), values.data(), values.size());
    }
}

} // namespace

int Jan1Weekday(int year)
{
    // Days from January 1 of year 1 (a Monday) in the proleptic Gregorian calendar.
    int y = year - 1;
    long days = 365L * y + y / 4 - y / 100 + y / 400;
    // Day 0 is a Monday, so +1 maps it to 1 with Sunday as 0. For 2000: y = 1999 gives 730119
    // days, and (730119 + 1) % 7 = 6, Saturday.
    return static_cast<int>((days + 1) % 7);
}

std::vector<std::byte> FormatResultsFile(const ResultsFile& file)
{
    CheckWritable(file);
    ByteWriter out;
    // Size and checksum depend on the body, so the header is written with zeros and patched once
    // the body is complete.
    PutHeader(out, file, 0, 0); // the body's size and checksum, below
    PutBodyHead(out, file);
    if (IsHourlyKind(file.header.kind))
        for (const HourlyEntry& entry : file.entries)
            out.PutAll(std::span<const float>(entry.values));
    // Example: one hourly entry, one name and no holidays give 33 + 8 + 35040 = 35081 body bytes.
    std::uintmax_t bodySize = out.Size() - layout::header::Size;
    if (bodySize > LargestFile)
        Refuse("the file would be larger than 512 MB");
    std::span<const std::byte> body(out.Bytes().data() + layout::header::Size, bodySize);
    out.PutAt<std::uint32_t>(layout::header::BodySize, static_cast<std::uint32_t>(bodySize));
    // The CRC covers every byte after the 32-byte header, which is what ParseResultsIndex
    // recomputes.
    out.PutAt<std::uint32_t>(layout::header::BodyChecksum, detail::Crc32(body));
    return std::move(out.Bytes());
}

int WriteHourlyResults(const ResultsFile& content, const FillEntryValues& fill, int descriptor,
                       const WriteBytes& write)
{
    if (!IsHourlyKind(content.header.kind))
        Refuse("a non-hourly file written as an hourly one");
    CheckHeaderWritable(content.header);
    CheckEntriesWritable(content);
    ByteWriter head;
    PutBodyHead(head, content);
    // The body size is known before any value exists, since each entry takes exactly 8760 × 4
    // bytes.
    const std::uint32_t bodySize = static_cast<std::uint32_t>(
        head.Size() + content.entries.size() * HoursPerYear * layout::HourlyValueSize);
    ByteWriter header;
    PutHeader(header, content, bodySize, 0); // the checksum, once the values are written
    // The checksum starts over the body head and continues through each entry's bytes by passing
    // the running value back in. This gives the same CRC as one pass over the whole body.
    std::uint32_t checksum = detail::Crc32(head.Bytes());
    if (int error = write(header.Bytes().data(), header.Size()))
        return error;
    if (int error = write(head.Bytes().data(), head.Size()))
        return error;
    // One buffer is reused for every entry, so fill must write all 8760 values each time.
    std::vector<float> values(HoursPerYear);
    for (std::size_t e = 0; e < content.entries.size(); ++e) {
        fill(e, values);
        const auto bytes = std::as_bytes(std::span<const float>(values));
        checksum = detail::Crc32(bytes, checksum);
        if (int error = write(bytes.data(), bytes.size()))
            return error;
    }
    // The header went out with checksum 0. This final write lands at offset 28 only if write
    // writes at the descriptor's current position.
    if (::lseek(descriptor, layout::header::BodyChecksum, SEEK_SET) < 0)
        return errno;
    return write(&checksum, sizeof checksum);
}

ResultsIndex ParseResultsIndex(std::span<const std::byte> bytes, const std::string& name)
{
    // A weather file is its 40-byte weather header followed by a whole results file. The recursion
    // parses the results alone, then adds 40 so the offsets index the original bytes.
    if (detail::IsWeatherFile(bytes)) {
        // The weather header checked, the results behind it are read as any.
        detail::ParseWeatherHeader(bytes, bytes.size(), name);
        ResultsIndex index = ParseResultsIndex(bytes.subspan(layout::weather::Size), name);
        for (std::uint64_t& offset : index.valueOffsets)
            offset += layout::weather::Size;
        return index;
    }
    ByteReader in(bytes, name);
    ResultsIndex index;
    ResultsFile& file = index.content;
    detail::ResultsHead head;
    detail::ParseResultsHeader(in, file.header, head);
    // The body must fill the rest exactly: fewer bytes mean truncation, more mean trailing data.
    // Both are refused before the checksum is computed.
    if (head.bodySize > in.Remaining())
        in.Fail("the file ends early (truncated)");
    if (head.bodySize < in.Remaining())
        in.Fail("unexpected bytes after the results");
    // The checksum is verified before any body field is read, so damage is reported as damage
    // rather than as an odd field.
    if (detail::Crc32(bytes.subspan(in.Position())) != head.checksum)
        in.Fail("the results are damaged (checksum mismatch)");
    for (std::int16_t& day : file.header.holidays) {
        day = in.Get<std::int16_t>();
        if (day < 1 || day > DaysPerYear)
            in.Fail("a holiday is not a day of the year");
    }
    for (std::string& component : file.header.componentNames)
        component = in.GetText(layout::ComponentNameSize, true);
    if (IsHourlyKind(file.header.kind))
        ParseEntries(in, head.count, index);
    else
        ParseRecords(in, head.count, file);
    if (in.Remaining() != 0)
        in.Fail("unexpected bytes after the results");
    return index;
}

ResultsFile ParseResultsFile(std::span<const std::byte> bytes, const std::string& name)
{
    ResultsIndex index = ParseResultsIndex(bytes, name);
    for (std::size_t e = 0; e < index.content.entries.size(); ++e) {
        std::vector<float>& values = index.content.entries[e].values;
        // Offsets point into the caller's bytes, including a weather header's 40, so the copy
        // reads the right values either way.
        values.resize(HoursPerYear);
        std::memcpy(values.data(), bytes.data() + index.valueOffsets[e],
                    HoursPerYear * layout::HourlyValueSize);
    }
    return std::move(index.content);
}

void WriteFileAtomically(const std::string& hostPath, std::span<const std::byte> bytes)
{
    if (int error = hostfs::AtomicFile::WriteWhole(hostPath, bytes.data(), bytes.size()))
        throw FormatError(hostPath + ": cannot be written: " + std::strerror(error));
}

std::ifstream detail::OpenToRead(const std::string& hostPath, std::uintmax_t& size)
{
    // Opening at the end lets tellg give the size; seekg(0) returns to the start for the read.
    std::ifstream in(hostPath, std::ios::binary | std::ios::ate);
    if (!in)
        throw FormatError(hostPath + ": cannot be opened");
    std::streamoff end = in.tellg();
    in.seekg(0);
    if (end < 0 || !in)
        throw FormatError(hostPath + ": cannot be read");
    size = static_cast<std::uintmax_t>(end);
    return in;
}

std::vector<std::byte> detail::ReadBytes(std::ifstream& in, std::size_t count, const std::string& hostPath)
{
    std::vector<std::byte> bytes(count);
    // A short read also fails here, because read sets failbit when fewer than count bytes arrive.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count)))
        throw FormatError(hostPath + ": cannot be read");
    return bytes;
}

std::vector<std::byte> ReadWholeFile(const std::string& hostPath)
{
    std::uintmax_t size = 0;
    std::ifstream in = detail::OpenToRead(hostPath, size);
    // The size is refused before the buffer is allocated.
    if (size > LargestFile)
        throw FormatError(hostPath + ": too large to be a results or weather file");
    return detail::ReadBytes(in, static_cast<std::size_t>(size), hostPath);
}

void WriteResultsFile(const std::string& hostPath, const ResultsFile& file)
{
    WriteFileAtomically(hostPath, FormatResultsFile(file));
}

FileStamp StampOfStatus(const struct stat& status)
{
    return {static_cast<std::uint64_t>(status.st_size), status.st_mtim.tv_sec, status.st_mtim.tv_nsec,
            static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

namespace {

// Reads `count` bytes at `offset`, going on after short reads; false when the
// file ends before them or cannot be read.
bool ReadAt(int descriptor, std::byte* into, std::size_t count, std::uint64_t offset)
{
    while (count > 0) {
        // pread leaves the descriptor's offset alone, so const Values calls do not disturb each
        // other's position.
        const ssize_t got = ::pread(descriptor, into, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        // got == 0 means the file ended before count bytes, as when it has since become shorter.
        if (got <= 0)
            return false;
        into += got;
        count -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

} // namespace

bool StampOf(const std::string& hostPath, FileStamp& stamp)
{
    struct stat status {};
    if (::stat(hostPath.c_str(), &status) != 0)
        return false;
    stamp = StampOfStatus(status);
    return true;
}

ResultsReader::ResultsReader(const std::string& hostPath) : m_hostPath(hostPath)
{
    m_descriptor = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_descriptor < 0)
        throw FormatError(hostPath + ": cannot be opened");
    try {
        struct stat status {};
        // fstat on the open descriptor stamps the very file whose bytes are read, even if the path
        // is renamed over afterwards.
        if (::fstat(m_descriptor, &status) != 0 || !S_ISREG(status.st_mode))
            throw FormatError(hostPath + ": cannot be read");
        m_stamp = StampOfStatus(status);
        if (m_stamp.size > LargestFile)
            throw FormatError(hostPath + ": too large to be a results or weather file");
        std::vector<std::byte> bytes(static_cast<std::size_t>(m_stamp.size));
        if (!ReadAt(m_descriptor, bytes.data(), bytes.size(), 0))
            throw FormatError(hostPath + ": cannot be read");
        m_index = ParseResultsIndex(bytes, hostPath);
    } catch (...) {
        ::close(m_descriptor);
        throw;
    }
}

ResultsReader::~ResultsReader()
{
    ::close(m_descriptor);
}

void ResultsReader::Values(std::size_t entry, std::span<float> values) const
{
    // at() throws std::out_of_range rather than FormatError for an entry past the index. Reads go
    // through the descriptor kept open, so they reach the version that was opened.
    if (values.size() != HoursPerYear ||
        !ReadAt(m_descriptor, reinterpret_cast<std::byte*>(values.data()),
                HoursPerYear * layout::HourlyValueSize, m_index.valueOffsets.at(entry)))
        throw FormatError(m_hostPath + ": cannot be read");
}

ResultsFile ReadResultsFile(const std::string& hostPath)
{
    std::vector<std::byte> bytes = ReadWholeFile(hostPath);
    return ParseResultsFile(bytes, hostPath);
}

} // namespace resultsformat
