// VELORA.EXE: the editor's application object.
#include "app/veloraapp.h"

CVeloraApp theApp;
