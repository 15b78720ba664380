// Which display a program gets, and the window manager's hooks that the host
// window takes while it is open.
#include "win/display.h"

#include "hostscreen.h"

#include "win/besidesystem.h"
#include "win/cursors.h"
#include "win/displayinternal.h"
#include "win/user.h"
#include "win/userinternal.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <memory>

namespace display {

namespace {

// Decides at start-up whether the program runs headless or in a host window, printing any note
// from the choice. A host window comes from a separately loaded library. While it is open, it
// takes over the window manager's poll, wait, present and cursor hooks, the clipboard and the
// message-box handler. The hooks it replaces are kept in one shared state so that Stop can put
// them back. Start acts only on its first call; Current reports whether a host window is open.
struct Started {
    std::unique_ptr<internal::HostScreen> window;
    bool tried = false;
    user::internal::PollHandler previousPoll;
    user::internal::WaitHandler previousWait;
    user::internal::PresentHandler previousPresent;
    user::internal::CursorHandler previousCursor;
    messagebox::Handler previousBoxes;
};

Started& State()
{
    // The state is allocated once and never deleted.
    static auto* state = new Started; // lives as long as the program
    return *state;
}

// Opens a host window through the library that holds it, loaded now and
// kept to the program's end (the host's libraries it brings may keep
// threads of their own).
std::unique_ptr<internal::HostScreen> OpenHostScreen(std::string_view title, std::string* error)
{
    // RTLD_NOW resolves every symbol while loading, so a missing dependency fails here and not
    // later. The library is never unloaded.
    void* library = ::dlopen(BesideSystem(internal::HostScreenLibrary).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror can answer null; the library's name then stands as the error.
        const char* cause = ::dlerror();
        *error = cause ? cause : internal::HostScreenLibrary;
        return nullptr;
    }
    auto open =
        reinterpret_cast<internal::OpenHostScreenFunction>(::dlsym(library, internal::OpenHostScreenEntry));
    if (!open) {
        *error = std::string(internal::HostScreenLibrary) + " has no " + internal::OpenHostScreenEntry;
        return nullptr;
    }
    // The title is copied into a std::string because a string_view need not end in a null
    // character.
    return std::unique_ptr<internal::HostScreen>(open(std::string(title).c_str(), error));
}

} // namespace

Kind Start(std::string_view title)
{
    Started& state = State();
    // A later call opens nothing. It answers HostWindow only while the window from the first call
    // is still open.
    if (state.tried)
        return Current();
    state.tried = true;
    std::string note;
    internal::Choice choice = internal::ChooseDisplay(std::getenv("VELORA_DISPLAY"), std::getenv("DISPLAY"),
                                                      std::getenv("WAYLAND_DISPLAY"), &note);
    if (!note.empty())
        std::fprintf(stderr, "%s\n", note.c_str());
    if (choice == internal::Choice::Headless)
        return Kind::Headless;
    std::string error;
    state.window = OpenHostScreen(title, &error);
    if (!state.window) {
        std::fprintf(stderr, "No display could be opened (%s): the program runs without a window.\n",
                     error.c_str());
        return Kind::Headless;
    }
    internal::HostScreen* window = state.window.get();
    // Each hook captures the raw window pointer, which stays valid only while state.window owns
    // it.
    state.previousPoll = user::internal::SetPollHandler([window] { window->Poll(); });
    state.previousWait = user::internal::SetWaitHandler([window] { window->Wait(); });
    state.previousPresent = user::internal::SetPresentHandler([window] { window->Present(); });
    state.previousCursor = user::internal::SetCursorHandler([window] { window->FollowCursor(); });
    user::internal::SetHostClipboardText(
        user::internal::HostClipboardText{[window](const std::string& text) { window->PublishText(text); },
                                          [window] { return window->FetchText(); }});
    // The user answers message boxes on the screen.
    state.previousBoxes = messagebox::SetHandler([](const messagebox::Request&) { return 0; });
    InvalidateRect(nullptr, nullptr, TRUE); // the desktop, before the first window
    window->Present();
    return Kind::HostWindow;
}

void Stop()
{
    Started& state = State();
    if (!state.window)
        return;
    // Every hook is restored before the window is destroyed, so no hook is left calling a deleted
    // window.
    user::internal::SetHostClipboardText({});
    user::internal::SetPollHandler(std::move(state.previousPoll));
    user::internal::SetWaitHandler(std::move(state.previousWait));
    user::internal::SetPresentHandler(std::move(state.previousPresent));
    user::internal::SetCursorHandler(std::move(state.previousCursor));
    messagebox::SetHandler(std::move(state.previousBoxes));
    // The window is destroyed last; after this Current answers Headless, and Start still will not
    // try again.
    state.window.reset();
}

Kind Current()
{
    return State().window ? Kind::HostWindow : Kind::Headless;
}

} // namespace display
