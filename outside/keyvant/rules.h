// The rules a loaded vocabulary keeps, whichever way it was read: the text's
// reader applies them as it reads each record, the cache's reader to the
// tables it loads, since later code walks the tables by their counts,
// indexes and cell positions. Each check returns what is wrong, empty when
// nothing is.
#pragma once

#include "keyvant/vocabulary.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace keyvant::internal {

// Limits of the files generated from the vocabulary: quoted fields hold at
// most 130 characters.
constexpr std::size_t MaxQuotedText = 130;
constexpr std::size_t MaxCommandName = 16;
constexpr std::size_t MaxShortName = 8;
constexpr std::size_t MaxKeywordName = 16;
constexpr std::size_t MaxSymbolName = 32;
constexpr std::size_t MaxExpression = 4095;
constexpr int MaxTextLength = 256;
constexpr int MaxSymbolIndex = 32767; // symbol indexes travel as 16-bit values
constexpr int MaxCount = 32767;       // element counts, keyword sets, series counts
constexpr int MaxUnits = 100;
constexpr int MaxLinkCode = 1000000;
constexpr int MaxInstanceLimit = 1000000;
constexpr int MaxValuePosition = 1000000;
constexpr int MaxSubtype = 1023;
constexpr int FirstPseudoKeywordIndex = 20000; // besides 0, the component's name

// A command, keyword, symbol or symbol-type name: upper-case letters, digits
// and - / _ . only, never first a digit or "-", at most `maxLength`
// characters; a leading '*' only where `allowHidden`.
std::string NameFault(std::string_view name, std::size_t maxLength, bool allowHidden, std::string_view what);
// A long name, label or prompt: it becomes a quoted field of the generated files.
std::string QuotedTextFault(std::string_view text, std::string_view what);
// A keyword's data type: one the screens and the processor both treat.
std::string DataTypeFault(int type);
// A keyword's symbol type against its data type and the declared lists and component types.
std::string SymbolUseFault(const Vocabulary& vocabulary, const Keyword& keyword);
// The TYPE values of a command with several keyword sets select exactly its sets 1..n.
std::string TypeValuesFault(const Vocabulary& vocabulary, const Command& command);
// Whether a range check applies a keyword's limits: only when one of them
// rounds up to something other than 0.
bool LimitsApply(const Keyword& keyword);
// A number default against the keyword's limits; `written` is the number as
// the message shows it.
std::string DefaultNumberFault(const Keyword& keyword, float number, std::string_view written);
// A list of predefined symbols of that type; null when none is declared.
const SymbolType* ListType(const Vocabulary& vocabulary, int type);
// Whether a command that is not an alias names its components with that type.
bool ComponentTypeExists(const Vocabulary& vocabulary, int type);

} // namespace keyvant::internal
