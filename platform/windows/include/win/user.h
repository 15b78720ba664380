// The window manager's side of the system layer.
#pragma once

#include "win/messagebox.h"
