// Reading VYN input files and library entries into the model (the language
// is described in vyn_syntax.h).
//
// A file is read whole before anything is stored: parameters first, then
// every component is created in the order of the file, each under the
// component of its parent type that stands open above it (a space under
// the floor before it, a wall under its space, a window under its wall;
// a statement of an unknown command closes them all, and the components
// after it that would have stood under one are kept alone, and listed);
// then the SET-DEFAULT blocks, and last the values of each component:
// those of its library entry (status 3), those of the component it is LIKE
// (status 9, the LIKE component's own values read first), and its own
// (status 5; an expression 6). So a component may name another that stands
// further down. A name that the file does not define is looked up in the
// default library: an unchanged entry of it is left out of the files the
// editor writes. Whatever cannot be read is listed with its line in
// QENVYN.OUT beside the input file, and the rest is read; a component kept
// without the parent it would have had is listed too, as a notice.
#pragma once

#include "model.h"
#include "qenvyn/qenvyn.h"

#include <cstdint>

namespace qenvyn {

// The listing of input errors, written beside the input file.
inline constexpr const char* ErrorListingName = "QENVYN.OUT";

// Functions 2 (into the model as it stands) and 5 (as a new model): the
// input file the block names. The number of errors listed, or -1 when the
// file cannot be read (the model is then as it was).
std::int32_t ReadInputFile(Model& model, bool asNewModel);

// The evaluator's entry through which expressions read are kept (null:
// none, and an expression read is an error of its line).
void UseExpressionKeeper(internal::ExpressionKeeper keeper);

// Sub-command 4: the entry (+444, 1-based row of the library table) of the
// current library file (+492) loaded into component +452 of command +448.
// +452 is 0 afterwards when nothing was loaded.
std::int32_t LoadLibraryEntry(Model& model);

} // namespace qenvyn
