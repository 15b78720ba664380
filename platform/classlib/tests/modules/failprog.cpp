// FAILPROG.EXE: TESTPROG.EXE's program linked against TESTFAIL.DLL, whose
// failed start keeps the program from running.
#include "classlib.h"

MODULE_EXPORT int TESTFAIL_PRESENT();
static int linked = TESTFAIL_PRESENT();
