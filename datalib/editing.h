// Storing a value again with the status it had, shared by the list edits
// and the deletion.
#pragma once

#include "win/types.h"

#include <cstdint>

namespace tessaro {

// Stores the 32 bits of one element (an array element, or a list element of
// a list keyword) through the evaluator with `status` kept: entered,
// library and linked values as they are, an expression again from the text
// at `sourceKeyword`/`sourceElement`, a default's value as a default.
// Through VYNSETDATA when `viaExport`, otherwise straight to the evaluator
// (no component becomes active). The status stored, 0 when refused.
SHORT StoreWithStatus(LONG c, LONG k, LONG r, SHORT element, std::int32_t bits, LONG status, bool viaExport,
                      SHORT finalFlag, LONG sourceKeyword, SHORT sourceElement);

// Copies list element `from` to `to` with its status; 1 when stored, 0 when
// the element cannot be read, either element is negative, the keyword is no
// list or the store is refused.
SHORT CopyListElement(LONG c, LONG k, SHORT from, SHORT to, LONG r, SHORT flag, bool viaExport);

} // namespace tessaro
