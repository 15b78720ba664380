// The byte layouts of the results and weather files (FORMATS.md): offsets of
// every field within its record, little-endian.
#pragma once

#include <bit>
#include <cstddef>

namespace resultsformat::layout {

static_assert(std::endian::native == std::endian::little, "file fields are copied in file order");

// The results header that opens every results file.
namespace header {
inline constexpr std::size_t Magic = 0; // "RSLT"
inline constexpr std::size_t Version = 4;
inline constexpr std::size_t Kind = 6;
inline constexpr std::size_t Year = 8;
inline constexpr std::size_t Jan1Weekday = 10;
inline constexpr std::size_t HolidayCount = 12;
inline constexpr std::size_t ComponentCount = 14;
inline constexpr std::size_t EntryCount = 16;
inline constexpr std::size_t ValuesPerEntry = 20;
inline constexpr std::size_t BodySize = 24;
inline constexpr std::size_t BodyChecksum = 28;
inline constexpr std::size_t Size = 32;
} // namespace header
static_assert(header::Version == header::Magic + 4);
static_assert(header::Kind == header::Version + 2);
static_assert(header::Year == header::Kind + 2);
static_assert(header::Jan1Weekday == header::Year + 2);
static_assert(header::HolidayCount == header::Jan1Weekday + 2);
static_assert(header::ComponentCount == header::HolidayCount + 2);
static_assert(header::EntryCount == header::ComponentCount + 2);
static_assert(header::ValuesPerEntry == header::EntryCount + 4);
static_assert(header::BodySize == header::ValuesPerEntry + 4);
static_assert(header::BodyChecksum == header::BodySize + 4);
static_assert(header::Size == header::BodyChecksum + 4);

inline constexpr std::size_t HolidaySize = 2;
inline constexpr std::size_t ComponentNameSize = 33;

// One entry of the entry table of an hourly, weather or EEI file.
namespace entry {
inline constexpr std::size_t ReportNumber = 0;
inline constexpr std::size_t VariableNumber = 2;
inline constexpr std::size_t NameIndex = 4;
inline constexpr std::size_t Reserved = 6;
inline constexpr std::size_t Size = 8;
} // namespace entry
static_assert(entry::VariableNumber == entry::ReportNumber + 2);
static_assert(entry::NameIndex == entry::VariableNumber + 2);
static_assert(entry::Reserved == entry::NameIndex + 2);
static_assert(entry::Size == entry::Reserved + 2);
inline constexpr std::size_t HourlyValueSize = 4; // float32

// The head of one non-hourly record; its values follow it.
namespace record {
inline constexpr std::size_t Key = 0; // 13 int16
inline constexpr std::size_t ComponentName = 26;
inline constexpr std::size_t Reserved = 59;
inline constexpr std::size_t PointCount = 60;
inline constexpr std::size_t Size = 64;
} // namespace record
static_assert(record::ComponentName == record::Key + 13 * 2);
static_assert(record::Reserved == record::ComponentName + ComponentNameSize);
static_assert(record::PointCount == record::Reserved + 1);
static_assert(record::Size == record::PointCount + 4);
inline constexpr std::size_t PointValueSize = 8; // float64

// The weather header that opens a weather file; the results follow it.
namespace weather {
inline constexpr std::size_t Magic = 0; // "WTHR"
inline constexpr std::size_t Location = 4;
inline constexpr std::size_t Version = 24;
inline constexpr std::size_t Reserved = 26;
inline constexpr std::size_t Latitude = 28;
inline constexpr std::size_t Longitude = 32;
inline constexpr std::size_t TimeZone = 36;
inline constexpr std::size_t Size = 40;
} // namespace weather
static_assert(weather::Location == weather::Magic + 4);
static_assert(weather::Version == weather::Location + 20);
static_assert(weather::Reserved == weather::Version + 2);
static_assert(weather::Latitude == weather::Reserved + 2);
static_assert(weather::Longitude == weather::Latitude + 4);
static_assert(weather::TimeZone == weather::Longitude + 4);
static_assert(weather::Size == weather::TimeZone + 4);

} // namespace resultsformat::layout
