// TESSARO's side of the processor bridge: the loaded QENVYN, the block, the
// table pointers taken at each refresh, and the record look-ups every export
// goes through. Every look-up checks its index against the model and the
// arena, so a bad argument gives an empty record, never a stray address.
#pragma once

#include "qenvyn/records.h"
#include "win/handles.h"
#include "win/types.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tessaro {

// Keyword indexes above this are pseudo-keywords, never moved into a set.
constexpr LONG MaxKeywordIndex = 9998;

struct Processor {
    HINSTANCE library;
    qenvyn::ProcessorBlock block;
    qenvyn::ArenaView arena;
    bool valid = false;
    bool metric = false;
    LONG totalKeywordCount = 0;

    // Taken by RefreshProcessorPointers.
    LONG commandCount = 0;
    qenvyn::FarPointer workArray = 0;
    std::byte* commandTable = nullptr;
    std::byte* counts = nullptr;
    std::byte* unitFlags = nullptr;
    std::byte* reservedValues = nullptr;
    std::byte* parameterTable = nullptr;
    std::byte* listSpace = nullptr;
    std::byte* libraryLinks = nullptr;
    std::byte* libraryLinkCounts = nullptr;
    LONG firstKeywordRecord = 0; // f: the first keyword of command 1
    LONG referenceEnd = 0;       // no command's references reach it

    std::vector<LONG> referenceList;
    std::vector<LONG> activeReferences; // by command index; empty while there is no tree
    std::vector<LONG> previousActiveReferences;
    // The whole model's geometry is owed: recalculated when it is first
    // asked for (MakeGeometryCurrent), not when the model was loaded.
    bool geometryDue = false;
    // The model's content (ModelContentFingerprint) when its whole geometry
    // was last worked out; none while this model's geometry has not been.
    // Once the content moves from it, whichever export moved it, the
    // geometry is owed again.
    std::optional<std::uint64_t> geometryContent;
    // Geometry was written, or the model replaced, since the fingerprint of
    // what the geometry gives the views was last taken; that fingerprint,
    // and how often it moved.
    bool geometryWritten = false;
    std::uint64_t geometryShown = 0;
    std::uint64_t geometryChanges = 0;
};

Processor& TheProcessor();

// The model's change count. Every write of the model, whether TESSARO makes
// it, has the evaluator make it or has the processor make it, notes it here
// first; a result worked out from the model and kept (the geometry walks, a
// view's scene) is still good while the count stands where it stood.
std::uint64_t ModelChanges();
void NoteModelChanged();

// What the model's words TESSARO writes itself hold, as a fingerprint made
// as the evaluator makes its own (expriva::internal::ContentWordMark), for
// the content's fingerprint (tessaro::internal::TessaroContentFingerprint).
// Only what the input file holds counts: what is worked out from it
// (geometry, the tree, error flags, a list moved in the list space) does
// not.
std::uint64_t ContentFingerprint();
// Sets a word of the model's content (a parent, a linkage, a list's defined
// count, a component's library link) to `bits`.
void StoreContentWord(std::byte* at, std::int32_t bits);
// Many words of the content changed at once (a component, parameter or
// library link created or deleted, a library entry loaded, a model read,
// imported or released): the fingerprint takes a mark it never had.
void NoteContentChanged();
// Before such a change: each open checkpoint that has not yet has the model
// as it was when it began written to its file (checkpoint.cpp).
void BeforeManyWordsChange();
// Before another model is read in place of this one: the open checkpoints
// that have not written it keep nothing to give back (checkpoint.cpp).
void BeforeModelReplaced();
// The whole model's content: TESSARO's words with the evaluator's
// (tessaro::internal::TessaroContentFingerprint).
std::uint64_t ModelContentFingerprint();

// The library's name on the debug channels, for the adapter at its exports.
inline constexpr std::string_view ModuleName = "TESSARO";

// Calls processor function `function`; false (and *result untouched) when
// QENVYN or its entry is missing.
bool CallProcessor(std::int16_t function, LONG* result);
void RefreshProcessorPointers();
// Forgets the block and every table pointer.
void ForgetProcessorTables();
// Whether the whole model's geometry is owed: since the model was loaded,
// or since the content moved from what it was last worked out from.
bool GeometryOwed();
// Recalculates the whole model's geometry when it is owed; its result then
// (the components without geometry), 0 when nothing was owed.
LONG MakeGeometryCurrent();
// A fingerprint of what the geometry gives the views: every kind's walk,
// with each component's parent and the points of its polygon.
std::uint64_t GeometryFingerprint();

// Stores `text` as a ProcessorString: padded with blanks to whole 4-character
// words (in front for directories, behind for file names), NUL-terminated in
// the 128-byte `field`, its length in words in `words`. A text longer than
// 124 characters is refused: the field is left empty and the result is false.
bool PackProcessorString(std::string_view text, bool padInFront, std::byte* field, std::byte* words);

// Records of the model; empty views for an index outside the model.
bool HasModel();
// A command index of the loaded model.
bool ValidCommand(LONG c);
qenvyn::CommandRecord CommandAt(LONG c);
qenvyn::KeywordRecord KeywordAt(LONG k);
qenvyn::SymbolRecord SymbolAt(LONG s);
qenvyn::ReferenceRecord ReferenceAt(LONG r);
// The symbol table's records, symbol 1 first, SymbolCount() of them: for a
// walk over every symbol, which need not find the table again at each one.
// Null when there is none.
std::byte* SymbolTable();
std::byte* CellAt(std::int64_t cell);
LONG SymbolCount();
// The first symbol, in table order, for which `test(index, record)` holds;
// 0 when none does.
template <typename Test> LONG FirstSymbolWhere(Test test)
{
    LONG count = SymbolCount();
    std::byte* table = SymbolTable();
    for (LONG s = 1; s <= count && table; ++s) {
        qenvyn::SymbolRecord record(table + std::size_t(s - 1) * qenvyn::symbol::Size);
        if (test(s, record))
            return s;
    }
    return 0;
}
// Parameter i (1-based) of the parameter table, within the table's capacity;
// an empty view outside it.
qenvyn::ParameterRecord ParameterAt(LONG i);
LONG ParameterCount();
LONG PredefinedSymbolCount();
// The global index of the command's first keyword.
LONG GlobalFirstKeyword(const qenvyn::CommandRecord& command);
// The command whose limit and components `c` uses, following negative limits
// at most once per command; 0 when the chain does not end.
LONG GoverningCommand(LONG c);

// The active component of command `c`, 0 when it has none.
LONG ActiveReference(LONG c);

// The reference argument of the value queries: a list position with the list
// flag, 0 the first component, -1 the active one; 0 when none results.
LONG ResolveReference(LONG c, LONG r, bool listFlag);

// One cell of a keyword's value, read in place: the status of the value and
// the 32 bits of block `block` at element `element` (a list: element
// `listElement` of the list, -1 its first).
struct CellValue {
    LONG status = 0; // 1..10 when a value is there
    std::int32_t bits = 0;
};
CellValue ReadKeywordCell(LONG c, LONG k, LONG reference, int element, int listElement, int block);

// The status of element `e` of a component's value of keyword `k` (the
// list flag `f` as the queries take it), 0 when there is none: what
// GETVYNDATATYPE answers, for callers inside the library.
SHORT StatusOfValue(LONG c, LONG k, SHORT e, LONG r, SHORT f);
// The same in two steps, for a caller that asks of many values of one
// component: where component `r` of command `c` keeps its values (0 when
// nowhere), and the status found there.
LONG ValueStorageBase(LONG c, LONG r);
SHORT StatusAt(const qenvyn::CommandRecord& command, LONG base, const qenvyn::KeywordRecord& keyword,
               SHORT e);

// True for the bits of one of the four reserved values.
bool IsReservedBits(std::int32_t bits);

// Computes again the response of every construction that component `r` of
// command `c` goes into: the construction itself, the layers it names, or a
// material of those layers. Components of other types change nothing.
void RecalculateResponsesOf(LONG c, LONG r);

} // namespace tessaro
