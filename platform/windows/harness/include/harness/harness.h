// What a test of the suite includes to run programs and libraries under
// control: for now, the test's own drives.
#pragma once

#include "harness/drives.h"
