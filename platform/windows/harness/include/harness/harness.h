// What a test of the suite includes to run programs and libraries under
// control: the test's own drives and a headless program.
#pragma once

#include "harness/drives.h"
#include "harness/headless.h"
