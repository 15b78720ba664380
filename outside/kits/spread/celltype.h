// The kit's cell types, and the 45-byte records that carry them between the
// filling entries and the entries that apply them. A record holds no
// pointer: texts it needs (choice items, button captions) are kept by the
// kit and named in the record by number, so the record may die right after
// it was applied.
#pragma once

#include "win/types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spread {

enum class CellKind : BYTE {
    Edit = 1,    // text typed in an edit control, up to a length
    Display = 2, // text shown, never edited
    Number = 3,  // a number with decimals between limits
    Choice = 4,  // one item of a list
    Button = 5,  // a push button that tells the parent when clicked
};

struct CellType {
    CellKind kind = CellKind::Edit;
    LONG style = 0;
    int maxLength = 0; // 0: no limit
    int decimals = 0;
    double minimum = 0;
    double maximum = 0;
    std::vector<std::string> items; // choice items
    std::string caption;            // button caption

    bool Editable() const
    {
        return kind == CellKind::Edit || kind == CellKind::Number || kind == CellKind::Choice;
    }
};

// The record's layout (little-endian):
//   0 kind (BYTE, 0 when never filled)   1 style (LONG)   5 maximum length (int16)
//   7 decimals (int16)   9 minimum (double)   17 maximum (double)
//   25 text number (int32: the kept items or caption, -1 none)   29-44 zero
namespace record {
inline constexpr std::size_t Size = 45;
inline constexpr std::size_t KindOffset = 0;
inline constexpr std::size_t StyleOffset = 1;
inline constexpr std::size_t MaxLengthOffset = 5;
inline constexpr std::size_t DecimalsOffset = 7;
inline constexpr std::size_t MinimumOffset = 9;
inline constexpr std::size_t MaximumOffset = 17;
inline constexpr std::size_t TextOffset = 25;
static_assert(MaxLengthOffset == StyleOffset + sizeof(LONG));
static_assert(MinimumOffset == DecimalsOffset + sizeof(std::int16_t));
static_assert(MaximumOffset == MinimumOffset + sizeof(double));
static_assert(TextOffset == MaximumOffset + sizeof(double));
static_assert(TextOffset + sizeof(std::int32_t) <= Size);
} // namespace record

// Writes a type into a record; its texts are kept by the kit (the same texts
// are kept once).
void WriteCellType(BYTE* bytes, const CellType& type);
// The type a record holds; nothing when it was never filled or names texts
// the kit does not keep.
std::optional<CellType> ReadCellType(const BYTE* bytes);

// Items of a choice list given as one text, separated by tabs.
std::vector<std::string> SplitItems(std::string_view text);

} // namespace spread
