// The help topics of the editor's windows: what Item Help, Topic Help, F1
// and the help pointer show for a control or a window.
#pragma once

#include "classlib/wnd.h"

#include <cstdint>

// The first id of the data window's controls.
inline constexpr UINT FirstDataWindowControlId = 800;

// Whether VELORA's help file has a topic of its own for the context.
bool HasHelpTopic(int32_t context);

// The topic of a window itself: a screen's (or its data window's, for a
// control of the data window when that is shown), a menu's, a navigation
// bar's, a screen dialog's, a tab page's or sheet's; for any other window
// its dialog id. `control` is the control in the window the topic is for,
// or null for the window as a whole.
int32_t WindowHelpTopic(CWnd* window, CWnd* control, bool dataWindowShown);

// Topic Help of a control: its own topic where the help file has it, else
// the topic of the window that owns it.
int32_t TopicHelpContext(CWnd* control, bool dataWindowShown);

// Item Help of a control: its item topic where the help file has it, else
// its Topic Help.
int32_t ItemHelpContext(CWnd* control, bool dataWindowShown);

// F1 and the help pointer: a control's Item Help, or a window's own topic
// (the active view's for the main frame). 0 when there is none.
int32_t HelpContextOf(CWnd* window, CWnd* mainFrame, bool dataWindowShown);
