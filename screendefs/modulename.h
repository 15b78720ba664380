// The library's name on the debug channels, for the adapter at its exports:
//   return win::CallExport(panorix::ModuleName, __func__, BOOL{FALSE}, [&] { ... });
#pragma once

#include "win/exports.h"

namespace panorix {

inline constexpr std::string_view ModuleName = "PANORIX";

} // namespace panorix
