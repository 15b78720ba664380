// What a test of the suite includes to run programs and libraries under
// control: the test's own drives, temporary directories, message boxes,
// programs run to their end and a headless program.
#pragma once

#include "harness/drives.h"
#include "harness/headless.h"
#include "harness/hostprograms.h"
#include "harness/messageboxes.h"
#include "harness/scratch.h"
