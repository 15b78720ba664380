// A control's notification reflected to the control itself: before a
// class-library window handles WM_COMMAND from a child control that is a
// class-library window too, it sends that child this message with
// WM_COMMAND's arguments, so that a control can follow its own drop-down,
// close-up and selection. The parent's handling follows as before.
#pragma once

#include "windows.h"

inline constexpr UINT WM_REFLECTCOMMAND = 0x2000 + WM_COMMAND;
