// KEYVANT: the reader of the VYN keyword-definition file.
//
// One vocabulary is loaded per process (LOADVYNKEYFILE); the other calls
// answer from it. Command and keyword indexes are 1-based. Name functions
// take 0-based positions (index - 1).
#pragma once

#include "win/exports.h"
#include "win/types.h"

// Indexes with a fixed meaning in every answer.
constexpr SHORT VYN_UNKNOWN_INDEX = 9999;          // a name the vocabulary does not know
constexpr SHORT VYN_NOT_IMPLEMENTED_INDEX = 10000; // "NOTIMP": bound to nothing

// The lookup record. The caller owns it and sets the two name pointers;
// KEYVANT fills the rest. The name pointers are the caller's own, so this is
// a plain struct, not a byte image.
struct VynInfo {
    const char* commandName = nullptr; // upper case
    const char* keywordName = nullptr; // null to look up the command alone
    SHORT command = 0;                 // 1-based command index
    SHORT keyword = 0;                 // 1-based keyword index; input of GETVYNINFOFROMKEYIDX
    SHORT dataType = 0;
    SHORT units = 0;      // units-label index
    SHORT elements = 0;   // element count (1 for a single value)
    SHORT symbolType = 0; // 0 when not symbol-valued
    SHORT reserved = 0;   // always set to 0
};

// Loads the keyword-definition file at `path` (a DOS or host path). `fileName`
// is the INI value naming it, `cachePath` (null or empty: none) the file where
// the loaded vocabulary is kept, stamped with that name and the file's size
// and time: a later load of the file unchanged reads the cache instead of the
// text. Nonzero when loaded. A file that fails to load leaves the vocabulary
// loaded before it in place.
MODULE_EXPORT SHORT LOADVYNKEYFILE(LPCSTR path, LPCSTR fileName, LPCSTR cachePath);

// Resolves the command (and keyword) names of `info`. The qualifier selects
// the keyword set of a command that has several: 1..n that set, 0 or less the
// first. Nonzero when found; the fields from `command` on are then filled.
MODULE_EXPORT SHORT GETVYNINFO(VynInfo* info, SHORT qualifier);
// Fills data type, units, element count and symbol type from `info->keyword`.
MODULE_EXPORT SHORT GETVYNINFOFROMKEYIDX(VynInfo* info);
MODULE_EXPORT SHORT GETVYNNUMKEYWORDSETS(SHORT command);
MODULE_EXPORT SHORT GETVYNSYMBOLTYPE(SHORT command, SHORT keyword);
// The predefined symbol index of `name` in symbol type `symbolType`, 0 when none.
MODULE_EXPORT SHORT GETVYNSYMBOLINDEX(SHORT symbolType, LPCSTR name);

MODULE_EXPORT SHORT KVTGETNUMCOMMANDS();
// form 1: the name; form 0: the long name (may be empty). Null outside the range.
MODULE_EXPORT LPCSTR KVTGETCOMMANDNAME(SHORT position, SHORT form);
// flag 0: keywords of one keyword set; flag 1: all keywords of every set.
MODULE_EXPORT SHORT KVTGETNUMKEYWORDS(SHORT commandPosition, SHORT flag);
// The global 1-based index of the command's first keyword.
MODULE_EXPORT LONG KVTGETFIRSTKEYWORDIDX(SHORT commandPosition, SHORT form);
MODULE_EXPORT LPCSTR KVTGETKEYWORDNAME(SHORT position, SHORT form);
MODULE_EXPORT SHORT KVTGETKEYWORDTYPE(SHORT keyword);
