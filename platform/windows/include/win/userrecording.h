// The recording tee: attached to a window, a recorder hears every call made
// on the window's device contexts (GetDC, GetWindowDC, BeginPaint, and memory
// contexts made compatible with them), so a test sees what a handler drew
// without comparing whole screens.
#pragma once

#include "win/exports.h"
#include "win/gdiinternal.h"
#include "win/handles.h"

#include <memory>

namespace user::internal {

// A null recorder detaches. FALSE for a window that does not exist.
INTERNAL_API BOOL AttachWindowRecorder(HWND window, std::shared_ptr<gdi::internal::DcRecorder> recorder);

} // namespace user::internal
