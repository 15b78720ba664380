// The shell's program-wide state (base/viewerstate.h says how the records
// are kept).
#pragma once

#include <cstdint>

struct ShellState {
    // A report list's selection to be made when it is next drawn
    // (mainview.h).
    int16_t ReportSelectionPending = 0;
};

extern ShellState TheShellState;
