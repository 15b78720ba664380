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
// symbol's 32-bit index. Answers the status of the stored value, 0 when it
// was refused (the error list says why). Every value changed is recorded
// for rollback and in the modification list.
MODULE_EXPORT LONG VYNEXPSETDATA(LONG command, LONG keyword, LONG element, LONG reference, void* value,
                                 SHORT lengthHigh, SHORT lengthLow, SHORT kindHigh, SHORT kindLow,
                                 SHORT valueIsFloat, SHORT a14, SHORT evaluatorFlag, SHORT trackingFlag,
                                 SHORT a1, SHORT a2, SHORT a11, SHORT a12, void* block, LONG finalFlag);
// Evaluates every expression of a component; 0 when there were no errors.
MODULE_EXPORT LONG VYNEXPEVALUATEENTIRECOMMAND(LONG command, LONG reference, LONG tracking, LONG tracking2,
                                               SHORT p, SHORT q, SHORT zero, void* block);
// Writes the text of expression `handle` (at most ExpressionTextCapacity
// bytes with the NUL); 0 when there is no such expression.
MODULE_EXPORT LONG VYNEXPGETEXPRESSIONTEXT(LONG handle, LPSTR out, void* block);

// The modification list (expriva::modlist) of the current edit.
MODULE_EXPORT void* VYNEXPGETVYNMODS();
// Empties the modification list and starts a new edit: the values changed
// so far are kept.
MODULE_EXPORT void VYNEXPRESETMODSTRUCT();
// Appends one record; 0 when the list is full.
MODULE_EXPORT LONG VYNEXPADDVYNMOD(LONG command, LONG keyword, LONG element, LONG reference, LONG a, LONG b,
                                   void* block);
// 1 keeps every value changed since the modification list was reset; 0
// restores them, last change first.
MODULE_EXPORT LONG VYNEXPINSTALLVALUES(SHORT flag);

// The error records (expriva::errorlist) of the last store or evaluation.
MODULE_EXPORT LONG VYNEXPGETNUMVYNERRORS();
MODULE_EXPORT void* VYNEXPGETVYNERRORSTRUCT();

// Dependency lists: cleared before every read and at clean-up, which also
// ends the current edit (the model's memory may go).
MODULE_EXPORT void VYNEXPCLEARDEPLISTDATA(void* block, SHORT a, SHORT b);
MODULE_EXPORT LONG VYNEXPEVALALLDEPENDENCIES(SHORT a1, SHORT a2, SHORT a3, SHORT a4, SHORT a5, SHORT a6,
                                             SHORT a7, SHORT a8);
MODULE_EXPORT LONG VYNEXPEVALALLCOMPONENTS(LONG value, void* block);
MODULE_EXPORT LONG VYNEXPDUMPEXPDEPLIST();
MODULE_EXPORT LONG VYNEXPTAGCOMPFORREEVAL(LONG command, LONG reference, SHORT a, SHORT b, void* block);
MODULE_EXPORT void VYNEXPSETERRFILEFLAGS(LONG evaluationListing, LONG errorListing);
// Copies a component's values to another of the same command (the block of
// the last call that passed one); 0 on success.
MODULE_EXPORT LONG VYNEXPCOPYCOMPONENT(LONG command, LONG sourceReference, LONG newReference);
MODULE_EXPORT LONG VYNEXPEVALTAGGEDDEPENDENCIES(SHORT a, SHORT b, LONG symbol);
MODULE_EXPORT LONG VYNEXPREMOVEDEPLISTBYSYMBOL(LONG symbol);
