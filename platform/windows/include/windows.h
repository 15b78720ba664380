// The system's interface as the suite's programs include it. Each part of
// the system layer has its own umbrella header; parts not yet present are
// skipped.
#pragma once

#include "win/exports.h"
#include "win/types.h"
#include "win/handles.h"

#if __has_include("win/kernel.h")
#include "win/kernel.h"
#endif
#if __has_include("win/gdi.h")
#include "win/gdi.h"
#endif
#if __has_include("win/user.h")
#include "win/user.h"
#endif
