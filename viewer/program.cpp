// LUMIRA's program: its application object.
#include "shell/lumiraapp.h"

CLumiraApp theApp;
