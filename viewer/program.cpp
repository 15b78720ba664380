// LUMIRA's program: its application object.
#include "lumiraapp.h"

CLumiraApp theApp;
