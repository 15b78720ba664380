// The window manager's side of the system layer.
#pragma once

#include "win/clipboard.h"
#include "win/controldefs.h"
#include "win/dialogcalls.h"
#include "win/help.h"
#include "win/hooks.h"
#include "win/icons.h"
#include "win/menu.h"
#include "win/messagebox.h"
#include "win/scrollcalls.h"
#include "win/usercalls.h"
#include "win/userdefs.h"
#include "win/userinput.h"
#include "win/userresources.h"
#include "win/usermodal.h"
