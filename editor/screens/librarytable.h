// The processor's library name table, which the editor fills with the
// entries of the component dialogs' current library: read and written by
// byte offset from the base GETVYNLIBRARYTABLE hands out.
#pragma once

#include <cstddef>

namespace velora::librarytable {

constexpr std::size_t RowCount = 0; // int32: rows filled
constexpr std::size_t FirstRow = 4;
constexpr std::size_t Rows = 3000;
constexpr std::size_t RowSize = 40;
constexpr std::size_t RowName = 0; // the entry's name, blank-padded, no terminator
constexpr std::size_t NameLength = 32;
constexpr std::size_t RowLine = 32;       // int32: the line of the entry's header in its file
constexpr std::size_t RowSymbolType = 36; // int32: its command's symbol type
constexpr std::size_t AfterRows = 120004; // int32, cleared after each fill

static_assert(RowLine == RowName + NameLength && RowSymbolType + 4 == RowSize);
static_assert(AfterRows == FirstRow + Rows * RowSize);

} // namespace velora::librarytable
