// The status bar's lock-key indicators (CAP, NUM, SCRL): which key each
// shows, and whether its lock is on, so that a bar shows the keys' state
// from the start as its idle update later keeps it.
#pragma once

#include "classlib/frameworkids.h"
#include "win/user.h"

namespace classlib {

// The lock key an indicator pane shows, or 0 for any other pane.
inline int IndicatorKey(UINT id)
{
    switch (id) {
    case ID_INDICATOR_CAPS:
        return VK_CAPITAL;
    case ID_INDICATOR_NUM:
        return VK_NUMLOCK;
    case ID_INDICATOR_SCRL:
        return VK_SCROLL;
    default:
        return 0;
    }
}

// Whether the lock of an indicator pane's key is on.
inline bool IndicatorOn(UINT id)
{
    int key = IndicatorKey(id);
    return key != 0 && (::GetKeyState(key) & 1) != 0;
}

} // namespace classlib
