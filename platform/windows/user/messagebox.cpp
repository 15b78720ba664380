// Message boxes. Where a handler answers them (the test harness, a display)
// a box is a real pop-up owned by the caller's top-level window: it disables
// its owner, takes the activation and the focus and runs a modal loop until
// it is answered, then gives the focus back. Without a handler the box is
// written to standard error and takes its default button at once.
#include "win/messagebox.h"

#include "window.h"

#include "win/user.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>

namespace messagebox {

namespace {

// What a box being shown knows.
struct Box {
    UINT type = 0;
    int answer = 0;
    WNDPROC classProcedure; // what the box's class does with everything else
};

struct State {
    std::mutex mutex;
    Handler handler;
    int beeps = 0;
    std::map<WORD, Box*> shown; // by the box's window
};

State& TheState()
{
    static State* state = new State;
    return *state;
}

constexpr const char* BoxClass = "#32770"; // the class of the system's dialog windows

// The buttons of each type in the order they stand in the box.
constexpr int Buttons[][3] = {
    {IDOK, IDOK, IDOK},            // MB_OK
    {IDOK, IDCANCEL, IDCANCEL},    // MB_OKCANCEL
    {IDABORT, IDRETRY, IDIGNORE},  // MB_ABORTRETRYIGNORE
    {IDYES, IDNO, IDCANCEL},       // MB_YESNOCANCEL
    {IDYES, IDNO, IDNO},           // MB_YESNO
    {IDRETRY, IDCANCEL, IDCANCEL}, // MB_RETRYCANCEL
};

UINT KindOf(UINT type)
{
    UINT kind = type & MB_TYPEMASK;
    return kind > MB_RETRYCANCEL ? MB_OK : kind;
}

bool HasButton(UINT type, int button)
{
    const int* buttons = Buttons[KindOf(type)];
    return std::find(buttons, buttons + 3, button) != buttons + 3;
}

LRESULT BoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto found = TheState().shown.find(window.value());
    Box* box = found != TheState().shown.end() ? found->second : nullptr;
    switch (message) {
    case WM_COMMAND:
        // A button ends the box with its id.
        if (box && HasButton(box->type, LOWORD(wParam)))
            box->answer = LOWORD(wParam);
        return 0;
    case WM_CLOSE:
        // Closing is Cancel, where the box has one; a box of one button closes with it.
        if (box && HasButton(box->type, IDCANCEL))
            box->answer = IDCANCEL;
        else if (box && KindOf(box->type) == MB_OK)
            box->answer = IDOK;
        return 0;
    default:
        if (box && box->classProcedure)
            return CallWindowProc(box->classProcedure, window, message, wParam, lParam);
        return DefWindowProc(window, message, wParam, lParam);
    }
}

void RegisterBoxClass()
{
    WNDCLASS known{};
    if (GetClassInfo(HINSTANCE(), BoxClass, &known))
        return;
    WNDCLASS wc{};
    wc.lpfnWndProc = BoxProcedure;
    wc.hbrBackground = HBRUSH(static_cast<WORD>(COLOR_WINDOW + 1));
    wc.lpszClassName = BoxClass;
    wc.style = CS_SAVEBITS;
    RegisterClass(&wc);
}

int ShowBox(const Request& request, const Handler& handler)
{
    RegisterBoxClass();
    HWND owner = request.owner;
    if (!IsWindow(owner))
        owner = HWND();
    while (owner && (GetWindowLong(owner, GWL_STYLE) & WS_CHILD))
        owner = GetParent(owner);
    HWND focus = GetFocus();
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);

    int width = std::min(GetSystemMetrics(SM_CXSCREEN), 400);
    int height = std::min(GetSystemMetrics(SM_CYSCREEN), 140);
    int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    Box box{request.type, 0, WNDPROC()};
    HWND window = CreateWindowEx(WS_EX_DLGMODALFRAME, BoxClass, request.caption.c_str(),
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU, x, y, width, height, owner, nullptr,
                                 nullptr, nullptr);
    int answer = DefaultButton(request.type);
    if (window) {
        // The box answers its buttons itself, whoever registered the dialog class.
        TheState().shown[window.value()] = &box;
        WNDPROC own = BoxProcedure;
        auto previous = WNDPROC(SetWindowLong(window, GWL_WNDPROC, own.value()));
        if (previous != own)
            box.classProcedure = previous;
        ShowWindow(window, SW_SHOWNORMAL);
        Request shown = request;
        shown.box = window;
        bool asked = false;
        user::RunModalLoop(user::ModalLoop{
            .window = window,
            .done = [&] { return box.answer != 0; },
            .idle =
                [&] {
                    // The handler has the box once, when its loop first has nothing to do.
                    if (!asked) {
                        asked = true;
                        if (int button = handler(shown))
                            box.answer = button;
                    }
                },
        });
        if (box.answer)
            answer = box.answer;
        TheState().shown.erase(window.value());
    }
    // The owner is enabled before the box goes, so the activation can return to it.
    if (ownerWasEnabled && IsWindow(owner))
        EnableWindow(owner, TRUE);
    if (IsWindow(window))
        DestroyWindow(window);
    if (focus && IsWindow(focus))
        SetFocus(focus);
    return answer;
}

} // namespace

int DefaultButton(UINT type)
{
    UINT which = (type & MB_DEFMASK) >> 8;
    if (which > 2)
        which = 0;
    return Buttons[KindOf(type)][which];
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
    messagebox::Request request{owner, text ? text : "", caption ? caption : "Error", type, HWND()};
    messagebox::Handler handler;
    {
        messagebox::State& state = messagebox::TheState();
        std::lock_guard lock(state.mutex);
        handler = state.handler;
    }
    if (handler)
        return messagebox::ShowBox(request, handler);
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
