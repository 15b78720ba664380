// QENVYN: the building-description processor. It holds the model's tables
// in its own memory and is driven through one numbered entry over the
// ProcessorBlock (qenvyn/records.h).
#pragma once

#include "qenvyn/records.h"
#include "win/exports.h"

#include <cstdint>

// Runs processor function `function` (ProcessorFunction). Function 1 answers
// the handle of the ProcessorBlock; the others answer as the block's users
// document them. Never throws.
MODULE_EXPORT std::int32_t Win386LibEntry(std::int16_t function) noexcept;

namespace qenvyn::internal {

// The names under which the internal entries are looked up in a loaded
// QENVYN (GetProcAddress): modules that reach it only through the block
// (TESSARO, the evaluator) find it so, and link nothing of it.
inline constexpr const char* ArenaViewEntry = "QenvynArenaView";
inline constexpr const char* NamesChangedEntry = "QenvynNamesChanged";
inline constexpr const char* GeometryErrorsEntry = "QenvynGeometryErrors";
inline constexpr const char* UseExpressionKeeperEntry = "QenvynUseExpressionKeeper";
inline constexpr const char* RefusedLinesEntry = "QenvynRefusedLines";

// Where the processor's arena lies, so that a module that loaded QENVYN can
// resolve the handles in its records; a null base before function 1 and
// after function 9.
extern "C" INTERNAL_API void QenvynArenaView(ArenaView* out) noexcept;

// Tells the processor that symbol names changed behind its back (a rename,
// or one rolled back), so that it reads its index of U-names again before
// it next checks a new name.
extern "C" INTERNAL_API void QenvynNamesChanged() noexcept;

// The components the last geometry recalculation (sub-command 1) left
// without polygons or response: *records (may be null) receives the first
// of that many records (geometryerror), valid until the next
// recalculation, reset or release.
extern "C" INTERNAL_API std::int32_t QenvynGeometryErrors(const std::byte** records) noexcept;

// The lines of the input file that the last read or import (functions 5
// and 2) left out of the model for the errors it listed, each counted once:
// every line of a statement refused whole (an unknown command, say), the
// line of a value refused. The notices among the errors listed, of lines
// read all the same (a component kept without the parent it would have
// had), are not counted.
extern "C" INTERNAL_API std::int32_t QenvynRefusedLines() noexcept;

// The evaluator's entry that keeps an expression the processor read from a
// file (command, keyword, element, reference, status, text, length, message
// buffer, its capacity): the expression's handle, or 0 with the reason in
// the buffer. TESSARO, which loads the processor and links the evaluator,
// hands it over after function 1; until then expressions cannot be read.
using ExpressionKeeper = std::int32_t (*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                          std::int32_t, const char*, std::int32_t, char*,
                                          std::int32_t) noexcept;
extern "C" INTERNAL_API void QenvynUseExpressionKeeper(ExpressionKeeper keeper) noexcept;

} // namespace qenvyn::internal
