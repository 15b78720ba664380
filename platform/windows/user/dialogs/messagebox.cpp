// Message boxes. Where a handler answers them (the test harness, a display)
// a box is a modal dialog of the system's dialog class owned by the caller's
// top-level window: its icon, its text wrapped to the box's width and the
// buttons of its type, the default one first in line for Enter. It takes
// the keys of a dialog (Enter, Esc where it has Cancel, Tab and the
// buttons' letters) and gives the focus back when it is answered. Without
// a handler the box is written to standard error and takes its default
// button at once.
#include "win/messagebox.h"
#include "win/gdiinternal.h"

#include "dialogs/modaldialog.h"
#include "windowmanager/window.h"

#include "win/user.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace messagebox {

namespace {

// What a box being shown knows.
struct Box {
    UINT type = 0;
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

// The buttons of each type in the order they stand in the box.
constexpr int Buttons[][3] = {
    {IDOK, 0, 0},                 // MB_OK
    {IDOK, IDCANCEL, 0},          // MB_OKCANCEL
    {IDABORT, IDRETRY, IDIGNORE}, // MB_ABORTRETRYIGNORE
    {IDYES, IDNO, IDCANCEL},      // MB_YESNOCANCEL
    {IDYES, IDNO, 0},             // MB_YESNO
    {IDRETRY, IDCANCEL, 0},       // MB_RETRYCANCEL
};

UINT KindOf(UINT type)
{
    UINT kind = type & MB_TYPEMASK;
    return kind > MB_RETRYCANCEL ? MB_OK : kind;
}

int ButtonCount(UINT type)
{
    const int* buttons = Buttons[KindOf(type)];
    return static_cast<int>(std::count_if(buttons, buttons + 3, [](int id) { return id != 0; }));
}

bool HasButton(UINT type, int button)
{
    const int* buttons = Buttons[KindOf(type)];
    return button != 0 && std::find(buttons, buttons + 3, button) != buttons + 3;
}

const char* ButtonText(int id)
{
    switch (id) {
    case IDOK:
        return "OK";
    case IDCANCEL:
        return "Cancel";
    case IDABORT:
        return "&Abort";
    case IDRETRY:
        return "&Retry";
    case IDIGNORE:
        return "&Ignore";
    case IDYES:
        return "&Yes";
    default:
        return "&No";
    }
}

LPCSTR IconOf(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return IDI_HAND;
    case MB_ICONQUESTION:
        return IDI_QUESTION;
    case MB_ICONEXCLAMATION:
        return IDI_EXCLAMATION;
    case MB_ICONASTERISK:
        return IDI_ASTERISK;
    default:
        return nullptr;
    }
}

constexpr WORD IconId = 20;
constexpr WORD TextId = 0xFFFF;

// The box's controls, placed by LayOut once the text is measured.
dialogtemplate::Template BoxTemplate(const Request& request)
{
    dialogtemplate::Template form;
    form.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    form.caption = request.caption;
    auto add = [&](const char* className, const std::string& text, WORD id, DWORD style) {
        form.items.push_back(dialogtemplate::Control(className, text, id, style));
    };
    if (IconOf(request.type))
        add("static", "", IconId, SS_ICON);
    add("static", request.text, TextId, SS_LEFT | SS_NOPREFIX);
    int defaultButton = DefaultButton(request.type);
    for (int i = 0; i < ButtonCount(request.type); ++i) {
        int id = Buttons[KindOf(request.type)][i];
        add("button", ButtonText(id), static_cast<WORD>(id),
            (id == defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | (i == 0 ? WS_GROUP : 0));
    }
    return form;
}

// Places the icon, the text and the buttons in the system font's measures,
// sizes the box around them and centres it on the screen.
void LayOut(HWND box, const Request& request)
{
    HDC screen = GetDC(HWND());
    HGDIOBJ previous = SelectObject(screen, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC metrics{};
    gdi::internal::GetTextMetricsExceptWidest(screen, &metrics);
    int charWidth = std::max<int>(metrics.tmAveCharWidth, 1), charHeight = std::max<int>(metrics.tmHeight, 1);
    int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);

    // The text wraps at five eighths of the screen's width.
    RECT text{0, 0, static_cast<std::int16_t>(screenWidth * 5 / 8), 0};
    DrawText(screen, request.text.c_str(), static_cast<int>(request.text.size()), &text,
             DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    int widestLabel = 0;
    for (int i = 0; i < ButtonCount(request.type); ++i) {
        const char* label = ButtonText(Buttons[KindOf(request.type)][i]);
        widestLabel = std::max<int>(
            widestLabel, LOWORD(GetTextExtent(screen, label, static_cast<int>(std::strlen(label)))));
    }
    int captionWidth =
        LOWORD(GetTextExtent(screen, request.caption.c_str(), static_cast<int>(request.caption.size())));
    SelectObject(screen, previous);
    ReleaseDC(HWND(), screen);

    int margin = charWidth * 2, top = charHeight;
    bool hasIcon = IconOf(request.type) != nullptr;
    int iconSize = GetSystemMetrics(SM_CXICON);
    int textWidth = text.right - text.left, textHeight = std::max<int>(text.bottom - text.top, charHeight);
    int textLeft = margin + (hasIcon ? iconSize + margin : 0);
    int textTop = top + (hasIcon && textHeight < iconSize ? (iconSize - textHeight) / 2 : 0);
    int buttonWidth = std::max(charWidth * 9, widestLabel + charWidth * 2);
    int buttonHeight = charHeight * 3 / 2, buttonGap = charWidth * 2;
    int buttons = ButtonCount(request.type);
    int rowWidth = buttons * buttonWidth + (buttons - 1) * buttonGap;
    int rowTop = std::max(textTop + textHeight, hasIcon ? top + iconSize : 0) + top;

    int clientWidth = std::max({textLeft + textWidth + margin, rowWidth + 2 * margin,
                                captionWidth + 2 * GetSystemMetrics(SM_CXSIZE) + margin});
    int clientHeight = rowTop + buttonHeight + top * 3 / 4;
    auto place = [&](HWND control, int x, int y, int width, int height) {
        if (control)
            SetWindowPos(control, HWND(), x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    place(GetDlgItem(box, IconId), margin, top, iconSize, iconSize);
    place(GetDlgItem(box, TextId), textLeft, textTop, textWidth, textHeight);
    int x = (clientWidth - rowWidth) / 2;
    for (int i = 0; i < buttons; ++i, x += buttonWidth + buttonGap)
        place(GetDlgItem(box, Buttons[KindOf(request.type)][i]), x, rowTop, buttonWidth, buttonHeight);

    RECT frame{0, 0, static_cast<std::int16_t>(clientWidth), static_cast<std::int16_t>(clientHeight)};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLong(box, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLong(box, GWL_EXSTYLE)));
    int width = std::min<int>(frame.right - frame.left, screenWidth);
    int height = std::min<int>(frame.bottom - frame.top, screenHeight);
    SetWindowPos(box, HWND(), (screenWidth - width) / 2, (screenHeight - height) / 2, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// The box answers its buttons itself, whoever registered the dialog class.
LRESULT BoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto found = TheState().shown.find(window.value());
    Box* box = found != TheState().shown.end() ? found->second : nullptr;
    if (!box)
        return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_COMMAND: {
        // A button ends the box with its id; Esc (Cancel) ends a box of OK alone with OK.
        int id = LOWORD(wParam);
        if (HasButton(box->type, id))
            EndDialog(window, id);
        else if (id == IDCANCEL && KindOf(box->type) == MB_OK)
            EndDialog(window, IDOK);
        return 0;
    }
    case WM_CLOSE:
        // Closing is Cancel, where the box has one; a box of one button closes with it.
        if (HasButton(box->type, IDCANCEL))
            EndDialog(window, IDCANCEL);
        else if (KindOf(box->type) == MB_OK)
            EndDialog(window, IDOK);
        return 0;
    default:
        return CallWindowProc(box->classProcedure, window, message, wParam, lParam);
    }
}

int ShowBox(const Request& request, const Handler& handler)
{
    HWND owner = request.owner;
    if (!IsWindow(owner))
        owner = HWND();
    HWND focus = GetFocus();
    Box box{request.type, WNDPROC()};
    Request shown = request;
    bool asked = false;
    user::ModalDialogHooks hooks;
    hooks.made = [&](HWND window) {
        shown.box = window;
        TheState().shown[window.value()] = &box;
        box.classProcedure = WNDPROC(SetWindowLong(window, GWL_WNDPROC, WNDPROC(BoxProcedure).value()));
        if (HWND icon = GetDlgItem(window, IconId))
            SendMessage(icon, STM_SETICON, LoadIcon(HINSTANCE(), IconOf(request.type)).value(), 0);
        LayOut(window, request);
        return GetDlgItem(window, DefaultButton(request.type));
    };
    hooks.idle = [&] {
        // The handler has the box once, when its loop first has nothing to do.
        if (asked || !IsWindow(shown.box))
            return;
        asked = true;
        if (int button = handler(shown); button && IsWindow(shown.box))
            EndDialog(shown.box, button);
    };
    int answer = user::RunModalDialog(HINSTANCE(), BoxTemplate(request), owner, DLGPROC(), 0, hooks);
    if (shown.box)
        TheState().shown.erase(shown.box.value());
    if (focus && IsWindow(focus))
        SetFocus(focus);
    return answer > 0 ? answer : DefaultButton(request.type);
}

} // namespace

int DefaultButton(UINT type)
{
    // A default beyond the box's buttons is its first.
    auto which = static_cast<int>((type & MB_DEFMASK) >> 8);
    return Buttons[KindOf(type)][which < ButtonCount(type) ? which : 0];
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
