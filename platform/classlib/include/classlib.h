// The class library, as the suite's programs and libraries include it.
#pragma once

#include "windows.h"

#include "classlib/app.h"
#include "classlib/archive.h"
#include "classlib/collections.h"
#include "classlib/cstring.h"
#include "classlib/dc.h"
#include "classlib/exceptions.h"
#include "classlib/file.h"
#include "classlib/gdi.h"
#include "classlib/geometry.h"
#include "classlib/object.h"
#include "classlib/time.h"
#include "classlib/cmdui.h"
#include "classlib/menu.h"
#include "classlib/msgmap.h"
#include "classlib/wnd.h"
