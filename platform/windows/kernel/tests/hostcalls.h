// Counts of the host calls this test program makes, whoever makes them (the
// kernel's code included): each counter goes up by one per call.
#pragma once

namespace hostcalls {

// Status checks of a path (stat and lstat).
int StatusChecks();
// Paths resolved to their canonical form (realpath).
int CanonicalPaths();

} // namespace hostcalls
