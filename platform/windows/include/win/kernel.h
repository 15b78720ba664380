// The kernel of the system layer: the DOS file namespace and its file calls,
// profile files, memory, strings and the code page.
#pragma once

#include "win/atomicfile.h"
#include "win/codepage.h"
#include "win/dos.h"
#include "win/filesystem.h"
#include "win/lfile.h"
#include "win/memory.h"
#include "win/modules.h"
#include "win/profile.h"
#include "win/resources.h"
#include "win/programs.h"
#include "win/text.h"
