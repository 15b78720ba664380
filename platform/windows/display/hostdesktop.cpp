// What the host window needs to know of the desktop it stands on, apart
// from the rest so that the X11 names stay out of the window's code.
#include "hostwindow.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace display {

namespace {

// The window's X11 display and window, or false on another host.
bool X11WindowOf(SDL_Window* window, ::Display** display, ::Window* x11Window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    *display = info.info.x11.display;
    *x11Window = info.info.x11.window;
    return true;
}

// The state the window manager gives the window when it is next mapped.
void SetInitialState(::Display* display, ::Window window, int state)
{
    XWMHints* hints = XGetWMHints(display, window);
    XWMHints fresh{};
    XWMHints* kept = hints ? hints : &fresh; // SDL's own hints (input, group) stay
    kept->flags |= StateHint;
    kept->initial_state = state;
    XSetWMHints(display, window, kept);
    if (hints)
        XFree(hints);
}

} // namespace

bool HasWindowManager(SDL_Window* window)
{
    ::Display* display = nullptr;
    ::Window x11Window = 0;
    if (!X11WindowOf(window, &display, &x11Window))
        return true; // a compositor (Wayland) manages its windows itself
    // A window manager names the window it checks itself by on the root
    // window: a bare X server (a virtual display alone) has none.
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool named = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                    &format, &count, &after, &data) == Success &&
                 type == XA_WINDOW && count == 1;
    if (data)
        XFree(data);
    return named;
}

bool ShowAsIcon(SDL_Window* window)
{
    ::Display* display = nullptr;
    ::Window x11Window = 0;
    if (!X11WindowOf(window, &display, &x11Window))
        return false;
    // The manager keeps a window mapped in the iconic state as its icon and
    // never maps it on the desktop: SDL's own show would wait for that.
    SetInitialState(display, x11Window, IconicState);
    XMapWindow(display, x11Window);
    XFlush(display);
    return true;
}

void ShowNormally(SDL_Window* window)
{
    ::Display* display = nullptr;
    ::Window x11Window = 0;
    if (X11WindowOf(window, &display, &x11Window))
        SetInitialState(display, x11Window, NormalState);
}

HostKeyboardNews KeyboardNewsOf(const SDL_SysWMmsg& message)
{
    if (message.subsystem != SDL_SYSWM_X11)
        return HostKeyboardNews::Unrelated;
    const XEvent& event = message.msg.x11.event;
    // Another client grabbing the keyboard (the manager's switch key): the
    // window keeps the keyboard in name, and SDL says nothing of it.
    if (event.type == FocusOut && event.xfocus.mode == NotifyGrab && event.xfocus.detail != NotifyPointer &&
        event.xfocus.detail != NotifyInferior)
        return HostKeyboardNews::Taken;
    // The keyboard coming, going or back from a grab.
    if (event.type == FocusIn || event.type == FocusOut || event.type == KeymapNotify)
        return HostKeyboardNews::StateFollows;
    return HostKeyboardNews::Unrelated;
}

} // namespace display
