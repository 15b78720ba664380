// What the screens ask of the main frame; defined with the frame.
#pragma once

#include <cstdint>

// The navigation-bar flags of the current module (0 without a main frame).
int16_t MainFrameNavBarFlags();
// Whether the View menu's Data Window option is on.
int16_t MainFrameDataWindowShown();
