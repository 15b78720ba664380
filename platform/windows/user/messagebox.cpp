#include "win/messagebox.h"

#include <cstdio>
#include <mutex>

namespace messagebox {

namespace {

struct State {
    std::mutex mutex;
    Handler handler;
    int beeps = 0;
};

State& TheState()
{
    static State* state = new State;
    return *state;
}

} // namespace

int DefaultButton(UINT type)
{
    // The buttons of each type in the order they stand in the box.
    static constexpr int Buttons[][3] = {
        {IDOK, IDOK, IDOK},            // MB_OK
        {IDOK, IDCANCEL, IDCANCEL},    // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},  // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},       // MB_YESNOCANCEL
        {IDYES, IDNO, IDNO},           // MB_YESNO
        {IDRETRY, IDCANCEL, IDCANCEL}, // MB_RETRYCANCEL
    };
    UINT kind = type & MB_TYPEMASK;
    if (kind > MB_RETRYCANCEL)
        kind = MB_OK;
    UINT which = (type & MB_DEFMASK) >> 8;
    if (which > 2)
        which = 0;
    return Buttons[kind][which];
}

Handler SetHandler(Handler handler)
{
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    Handler previous = std::move(state.handler);
    state.handler = std::move(handler);
    return previous;
}

int BeepCount()
{
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    return state.beeps;
}

} // namespace messagebox

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    messagebox::Request request{owner, text ? text : "", caption ? caption : "Error", type};
    messagebox::Handler handler;
    {
        messagebox::State& state = messagebox::TheState();
        std::lock_guard lock(state.mutex);
        handler = state.handler;
    }
    if (handler)
        return handler(request);
    std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
    std::fflush(stderr);
    return messagebox::DefaultButton(type);
}

void MessageBeep(UINT)
{
    messagebox::State& state = messagebox::TheState();
    std::lock_guard lock(state.mutex);
    ++state.beeps;
}
