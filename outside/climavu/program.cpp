// CLIMAVU's program: its application object.
#include "climavuapp.h"

climavu::CClimavuApp theApp;
