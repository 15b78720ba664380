// The editor's own controls.
#pragma once

#include "screens/kapbuttons.h"
#include "screens/kapcontrolbase.h"
#include "screens/kapedit.h"
