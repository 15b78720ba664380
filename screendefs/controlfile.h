// The control file: the named configurations that screen controls refer to,
// with the command lists, command/keyword lists, tree configurations,
// install buttons and icon-case sets. Every VYN name in it is resolved
// through KEYVANT while it is read.
#pragma once

#include "classlib.h"

class CPanorixData;

namespace panorix {

// Reads [files] controlfile into the library's root; TRUE when the file was
// read up to a record keyword that is not one of the control file's.
BOOL ReadControlFile(BOOL showErrors);
// The same from a path into a root; `fileName` is the name the parser's own
// errors give (the file name as PANORIX.INI writes it).
BOOL ReadControlFileFrom(const char* path, const char* fileName, CPanorixData& root, BOOL showErrors);

} // namespace panorix
