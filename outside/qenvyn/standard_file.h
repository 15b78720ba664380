// The engine's standard input file: the whole model with the values in
// effect, written beside the input file under one fixed name. Its shape is
// described in standard-file.txt beside this file.
#pragma once

#include "model.h"

#include <string>

namespace qenvyn {

// The file's name in the input file's directory.
inline constexpr const char* StandardFileName = "VYNSTD.INP";

// The text of the standard file of the model as it stands.
std::string StandardFileText(const Model& model);

// Function 6: writes the file into the input file's directory (+144 of
// the block). 0 when written; -1 when it could not be, the old file then
// left as it was.
std::int32_t WriteStandardFile(const Model& model);

} // namespace qenvyn
