// The screen file: the windows of the program (menus, navigation bars, data
// and diagram windows, dialogs, tab dialogs and their pages), each with its
// tree of cases holding labels, lines, rectangles and controls. Bindings are
// resolved through KEYVANT, or against the control configurations for
// values of the program's own data, while the file is read.
#pragma once

#include "classlib.h"

#include <cstdint>

class CPanorixData;

namespace panorix {

// Reads [files] screenfile into the library's root; TRUE when the whole file
// was read. Every failure is reported here and gives FALSE; what was built
// before it stays in the root.
BOOL ReadScreenFile(int16_t showErrors);
// The same from a path into a root; `fileName` is the name the parser's own
// errors give, and checkUniqueness refuses an id in use (error 1).
BOOL ReadScreenFileFrom(const char* path, const char* fileName, CPanorixData& root, BOOL checkUniqueness,
                        int16_t showErrors);

// No case that the parser holds open uses the id as a control id.
BOOL IsIdFreeInOpenCases(int16_t id);

} // namespace panorix
