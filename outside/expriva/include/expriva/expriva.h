// EXPRIVA: the expression evaluator. It stores every value the user enters
// into the processor's tables (handed to it as the ProcessorBlock), records
// what changed and what went wrong, and keeps or rolls back the changes of
// the current edit. Expressions themselves are not evaluated yet: a value
// given as an expression is refused with an error record.
//
// No C++ exception leaves these functions; bad arguments give the empty
// result. The lists handed out belong to EXPRIVA and stay where they are
// until the next call that changes them.
#pragma once

#include "expriva/records.h"
#include "win/exports.h"
#include "win/types.h"

// The longest expression text written to a caller's buffer, with its NUL.
inline constexpr int ExpressionTextCapacity = 4096;

// Value kinds of VYNEXPSETDATA.
enum ExprivaValueKind : LONG {
    KindNumber = 0,      // a float32 (a reserved value, or null: undefined)
    KindOwnForm = 5,     // a text to parse, or a symbol's index (see VYNEXPSETDATA)
    KindExpression = 6,  // the text of an expression
    KindUserDefault = 7, // a user-defined default value
    KindUserDefaultExpression = 8,
};

// Stores one value. The int32 text length arrives as two int16 halves
// (high, low), as does the int32 value kind; the evaluator flag marks, with
// ValueRequired as a user default, the removal of that default. The value
// is read by its kind, the keyword's data type and the float flag: a
// float32 for kind 0 or with the flag set; the cell as it was read for a
// copy with its status (1, 3, 9); otherwise a text of the given length, or
// without one a NUL-terminated text, except that a symbol keyword takes the
// symbol's 32-bit index. With the record flag the store goes into the
// modification list. What depends on the value is evaluated at once when
// both the tracking flag and the final flag are set, otherwise at the next
// evaluation. The four reserved words are 0; a store with one set is
// refused. Answers the status of the stored value, 0 when it was refused
// (the error list says why). Every value changed is recorded for rollback.
MODULE_EXPORT LONG VYNEXPSETDATA(LONG command, LONG keyword, LONG element, LONG reference, void* value,
                                 SHORT lengthHigh, SHORT lengthLow, SHORT kindHigh, SHORT kindLow,
                                 SHORT valueIsFloat, SHORT recordModification, SHORT evaluatorFlag,
                                 SHORT trackingFlag, SHORT reserved1, SHORT reserved2, SHORT reserved3,
                                 SHORT reserved4, void* block, LONG finalFlag);
// Evaluates every expression of a component of `command`; the number of
// faults, 0 when there were none. The values it changes go into the
// modification list with the record flag; with the follow flag what depends
// on them (and what was put off) is evaluated after them; faults go into the
// error list with the report flag (otherwise they are only counted). The
// two reserved words are 0.
MODULE_EXPORT LONG VYNEXPEVALUATEENTIRECOMMAND(LONG command, LONG reference, LONG recordModifications,
                                               LONG followDependants, SHORT reserved, SHORT reportFaults,
                                               SHORT reservedKeyword, void* block);
// Writes the text of expression `handle` (at most ExpressionTextCapacity
// bytes with the NUL); 0 when there is no such expression.
MODULE_EXPORT LONG VYNEXPGETEXPRESSIONTEXT(LONG handle, LPSTR out, void* block);

// The modification list (expriva::modlist) of the current edit.
MODULE_EXPORT void* VYNEXPGETVYNMODS();
// Empties the modification list and starts a new edit: the values changed
// so far are kept.
MODULE_EXPORT void VYNEXPRESETMODSTRUCT();
// Appends one record; 0 when the list is full. A project setting's record
// (command 0) is a change of its own, whole when it is made: it begins the
// list afresh when the list holds an edit already installed or another
// setting's change, and whatever is recorded next begins afresh in turn.
MODULE_EXPORT LONG VYNEXPADDVYNMOD(LONG command, LONG keyword, LONG element, LONG reference, LONG a, LONG b,
                                   void* block);
// 1 keeps every value changed since the modification list was reset; 0
// restores them, last change first.
MODULE_EXPORT LONG VYNEXPINSTALLVALUES(SHORT flag);

// The error records (expriva::errorlist) of the last store or evaluation.
MODULE_EXPORT LONG VYNEXPGETNUMVYNERRORS();
MODULE_EXPORT void* VYNEXPGETVYNERRORSTRUCT();

// Dependency lists: cleared before every read and at clean-up, which also
// ends the current edit (the model's memory may go). The int32 in two
// halves is the most values one expression may read (0 or less: no limit);
// an expression that reads more is a fault.
MODULE_EXPORT void VYNEXPCLEARDEPLISTDATA(void* block, SHORT dependencyLimitHigh, SHORT dependencyLimitLow);
// Evaluates every expression of the model. With the record flag (after a
// deletion) the values it changes go into the modification list and belong
// to the edit; without it (after a read) they are the model's own, and the
// edit begins afresh. The seven reserved words are 0.
MODULE_EXPORT LONG VYNEXPEVALALLDEPENDENCIES(SHORT reserved1, SHORT reserved2, SHORT reserved3,
                                             SHORT reserved4, SHORT reserved5, SHORT reserved6,
                                             SHORT reserved7, SHORT recordModifications);
// Evaluates every expression of the model under a new dependency limit.
MODULE_EXPORT LONG VYNEXPEVALALLCOMPONENTS(LONG dependencyLimit, void* block);
// Writes the dependency listing: every expression where it stands and what
// it reads, replacing the file whole. It and the evaluation listing lie
// beside the input file the block names, under its name with the
// extensions .DEP and .EVL (OFFICE.INP: OFFICE.DEP, OFFICE.EVL); before an
// input file is named, EXPDEP.LST and EXPEVAL.LST in the current directory.
// 0 when written, -1 when not.
MODULE_EXPORT LONG VYNEXPDUMPEXPDEPLIST();
// Tags a component for VYNEXPEVALTAGGEDDEPENDENCIES: what reads its values,
// and with the flag its own expressions (a new component's defaults). 0
// for a command outside the model or a reference that is none of its
// components; the reserved word is 0.
MODULE_EXPORT LONG VYNEXPTAGCOMPFORREEVAL(LONG command, LONG reference, SHORT reserved, SHORT ownExpressions,
                                          void* block);
// Switches the evaluation listing (a line for every value an evaluation
// gives; its file above) on or off, and whether it is
// flushed after each line. A listing that cannot be opened stays off, with
// an error record that says so.
MODULE_EXPORT void VYNEXPSETERRFILEFLAGS(LONG evaluationListing, LONG flushEachWrite);
// Copies a component's values to another of the same command (the block of
// the last call that passed one); 0 on success.
MODULE_EXPORT LONG VYNEXPCOPYCOMPONENT(LONG command, LONG sourceReference, LONG newReference);
// Evaluates what the tagged components ask for, what was put off, and the
// component whose U-name is `symbol` (0: none) in full; the number of
// faults. The two reserved words are 0.
MODULE_EXPORT LONG VYNEXPEVALTAGGEDDEPENDENCIES(SHORT reserved1, SHORT reserved2, LONG symbol);
MODULE_EXPORT LONG VYNEXPREMOVEDEPLISTBYSYMBOL(LONG symbol);

namespace expriva::internal {

// TESSARO closed the gap a deleted component left: the component at
// reference `removed` is gone and those after it, up to `last`, moved down
// one reference. The expressions they hold follow them.
extern "C" INTERNAL_API void ExprivaComponentRemoved(std::int32_t removed, std::int32_t last) noexcept;

// TESSARO set a component's linkage (LIKE): which components follow which
// is found again at the next store.
extern "C" INTERNAL_API void ExprivaLinkageChanged() noexcept;

// Whether the current edit changed the model: 1 when a word written since it
// began (by a store, an evaluation or a rename) now differs from what it was
// before, 0 when every word holds its old bits again.
extern "C" INTERNAL_API std::int32_t ExprivaEditChangedModel() noexcept;

// What the words the evaluator writes into the model hold, as a fingerprint
// (XOR of marks): every word written that then holds other bits than it
// held, by a store, an evaluation or a rollback, changes it by the marks of
// its old and its new bits, so that it depends on what the words hold and
// not on the road they took there: a value stored again leaves it as it
// was, and so does a rollback. TESSARO adds the words it writes itself in
// the same way (tessaro::internal::TessaroContentFingerprint).
extern "C" INTERNAL_API std::uint64_t ExprivaContentFingerprint() noexcept;

// Checkpoints around work that may be given back whole (a dialog's Cancel),
// nested: while one is open, every word of the model that takes other bits,
// by a store, an evaluation, a rollback, or a word TESSARO writes itself
// (ExprivaNoteWordChange), has its old bits logged. Begin gives the new
// checkpoint's depth (1 the outermost). End ends the innermost: `how` 0
// keeps what changed (for an outer checkpoint to give back), 1 puts every
// word logged since it began back, the fingerprint with them, 2 forgets its
// log (the model came back another way); 1 when a word was put back.
extern "C" INTERNAL_API std::int32_t ExprivaBeginCheckpoint() noexcept;
extern "C" INTERNAL_API std::int32_t ExprivaEndCheckpoint(std::int32_t how) noexcept;
// The number of checkpoints open.
extern "C" INTERNAL_API std::int32_t ExprivaCheckpointDepth() noexcept;
// TESSARO is about to put the word `offset` bytes from the arena's base from
// `old` to `bits`.
extern "C" INTERNAL_API void ExprivaNoteWordChange(std::uint32_t offset, std::int32_t old,
                                                   std::int32_t bits) noexcept;
// Rewind puts the model's words back, outside the fingerprint, to what they
// held when the checkpoint of depth `depth` began (going on from an earlier
// rewind); Replay gives them their bits again. For a picture of the model as
// it was, taken between the two.
extern "C" INTERNAL_API void ExprivaRewindCheckpoint(std::int32_t depth) noexcept;
extern "C" INTERNAL_API void ExprivaReplayCheckpoint() noexcept;

// The mark a word of the model, `offset` bytes from the arena's base, adds
// to a content fingerprint while it holds `bits`: a 64-bit mix of both.
constexpr std::uint64_t ContentWordMark(std::uint32_t offset, std::int32_t bits)
{
    std::uint64_t x = (std::uint64_t{offset} << 32) | static_cast<std::uint32_t>(bits);
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
    return x ^ (x >> 31);
}
// How a fingerprint moves when the word at `offset` goes from `old` to
// `bits`: the mark of the old bits out, that of the new in (nothing when
// they are the same).
constexpr std::uint64_t ContentWordChange(std::uint32_t offset, std::int32_t old, std::int32_t bits)
{
    return old == bits ? 0 : ContentWordMark(offset, old) ^ ContentWordMark(offset, bits);
}

// QENVYN read an expression from an input file or a library entry (TESSARO
// hands QENVYN this entry, qenvyn::internal::ExpressionKeeper): its text
// (`length` characters, without the braces) is kept under a fresh handle as
// the expression of status `status` (4, 6, 10 at a component's keyword
// element; 8 a user default of `command`, reference 0). It is not
// evaluated, and nothing is written into the cells: the processor stores
// the status and the handle itself, and the evaluation after the read
// (VYNEXPEVALALLDEPENDENCIES) gives the value. The handle, or 0 when the
// text is malformed or too long; `message` (capacity bytes, may be null)
// then says why.
extern "C" INTERNAL_API std::int32_t ExprivaKeepExpression(std::int32_t command, std::int32_t keyword,
                                                           std::int32_t element, std::int32_t reference,
                                                           std::int32_t status, const char* text,
                                                           std::int32_t length, char* message,
                                                           std::int32_t capacity) noexcept;

} // namespace expriva::internal
