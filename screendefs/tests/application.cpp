// The test program's application object carries the library's name, as the
// library's own object does in PANORIX.DLL, so the library's standard boxes
// are captioned here as they are there.
#include "classlib.h"

namespace {

CWinApp theApp("panorix.dll");

} // namespace
