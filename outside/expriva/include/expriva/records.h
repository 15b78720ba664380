// The evaluator's two lists, read in place by its callers: the modifications
// of the current edit and the errors of the last evaluation. Both are byte
// images, little-endian, owned by EXPRIVA.
#pragma once

#include <cstddef>
#include <cstdint>

namespace expriva {

// VynModStruct: int32 count, 4 unused bytes, then 28-byte records.
namespace modlist {
constexpr std::size_t Count = 0;
constexpr std::size_t FirstRecord = 8;
constexpr std::size_t Command = 0; // 0: a setting of the editor's project data
constexpr std::size_t Keyword = 4; // or the project-data id
constexpr std::size_t Element = 8;
constexpr std::size_t Reference = 12;
// Not read by the callers: what was stored.
constexpr std::size_t ValueKind = 16;
constexpr std::size_t Status = 20;
constexpr std::size_t Extra = 24; // a and b of an added record, packed as two int16
constexpr std::size_t RecordSize = 28;
// The editor warns at 2,200 records; records beyond the capacity are not kept.
constexpr std::size_t Capacity = 2400;
constexpr std::size_t Size = FirstRecord + RecordSize * Capacity;
static_assert(Extra + 4 == RecordSize);
} // namespace modlist

// VynErrorStruct: records of 140 bytes, record i at byte 140 * i.
namespace errorlist {
constexpr std::size_t Keyword = 0;   // global keyword index; expression text: first faulty character
constexpr std::size_t Element = 4;   // 1-based; expression text: last faulty character
constexpr std::size_t Reference = 8; // a value of 1000 or less marks an error inside an expression text
constexpr std::size_t Message = 12;
constexpr std::size_t MessageWidth = 128; // NUL-terminated
constexpr std::size_t RecordSize = 140;
constexpr std::size_t Capacity = 100;
static_assert(Message + MessageWidth == RecordSize);
} // namespace errorlist

} // namespace expriva
