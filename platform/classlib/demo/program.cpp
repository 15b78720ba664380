// The demo's program: its application object.
#include "demoapp.h"

demo::CDemoApp theApp;
