// VELORA.EXE: the editor's application object.
#include "veloraapp.h"

CVeloraApp theApp;
