// The dialog manager: dialogs made from templates in dialog units, their
// default procedure, modal dialogs with their own loop, and the keyboard
// rules of IsDialogMessage (Tab, the arrows within a group, Enter, Esc and
// mnemonics).
#include "controls/controls.h"
#include "dialogs/modaldialog.h"
#include "win/gdiinternal.h"
#include "windowmanager/window.h"

#include "win/dialogtemplate.h"
#include "win/exports.h"
#include "win/memory.h"
#include "win/menu.h"
#include "win/resources.h"
#include "win/text.h"
#include "win/usermodal.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// What the dialog manager keeps for each dialog besides its window.
struct Dialog {
    DLGPROC procedure = nullptr;
    HFONT font;
    bool ownsFont = false;
    int baseX = 0, baseY = 0; // dialog base units: 4 horizontal and 8 vertical dialog units
    int defaultId = IDOK;
    HWND savedFocus; // the control that had the focus when the dialog lost it
    bool ended = false;
    int result = 0;
};

std::unordered_map<WORD, Dialog>& Dialogs()
{
    static auto* dialogs = new std::unordered_map<WORD, Dialog>;
    return *dialogs;
}

// The state of a dialog being created, taken up by its first message.
Dialog* creating = nullptr;

Dialog* DialogOf(HWND window)
{
    auto found = Dialogs().find(window.value());
    return found != Dialogs().end() && IsWindow(window) ? &found->second : nullptr;
}

// The dialog procedure lives in the dialog's extra bytes (DWL_DLGPROC), where
// GetWindowLong reads it and SetWindowLong replaces it; a dialog of a class
// without room for it keeps the one it was made with.
bool HasProcedureField(HWND window)
{
    user::Window* record = user::WindowManager::Get().Find(window);
    return record && record->extra.size() >= DWL_DLGPROC + sizeof(LONG);
}

DLGPROC ProcedureOf(HWND window, const Dialog& dialog)
{
    return HasProcedureField(window) ? DLGPROC(GetWindowLong(window, DWL_DLGPROC)) : dialog.procedure;
}

// The dialog manager takes up a dialog being made.
void TakeUp(HWND window, const Dialog& state)
{
    Dialogs()[window.value()] = state;
    if (HasProcedureField(window))
        SetWindowLong(window, DWL_DLGPROC, state.procedure.value());
}

UINT CodeOf(HWND control, const MSG* message = nullptr)
{
    return control
               ? static_cast<UINT>(SendMessage(control, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(message)))
               : 0;
}

bool IsPushButton(UINT code)
{
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The dialog's own child that holds the focus (or holds the window that
// does). Only child windows are climbed: a window the dialog owns (a modal
// dialog of its own) is not one of its controls, though GetParent names the
// dialog as its owner.
HWND FocusedControl(HWND dialog)
{
    for (HWND focus = GetFocus(); focus && (GetWindowLong(focus, GWL_STYLE) & WS_CHILD);
         focus = GetParent(focus)) {
        if (GetParent(focus) == dialog)
            return focus;
    }
    return HWND();
}

int DefaultId(HWND dialog)
{
    LRESULT answer = SendMessage(dialog, DM_GETDEFID, 0, 0);
    return HIWORD(answer) == DC_HASDEFID ? LOWORD(answer) : IDOK;
}

// The default push button's look follows the focus: a push button with the
// focus looks like the default, else the dialog's default button does.
void UpdateDefaultLook(HWND dialog, HWND focus)
{
    bool focusIsPush = IsPushButton(CodeOf(focus));
    int defaultId = DefaultId(dialog);
    for (HWND control = GetWindow(dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        UINT code = CodeOf(control);
        if (!IsPushButton(code))
            continue;
        bool wanted = focusIsPush ? control == focus : GetDlgCtrlID(control) == defaultId;
        if (wanted != ((code & DLGC_DEFPUSHBUTTON) != 0))
            SendMessage(control, BM_SETSTYLE, wanted ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
}

// A control that keeps a selection (an edit) has all of it selected when
// the dialog gives it the focus. A focus that no key brought (the first one,
// or the one the dialog had when it lost it) leaves a radio button as it is.
enum class Reached { ByKey, Otherwise };

void FocusControl(HWND dialog, HWND control, Reached reached = Reached::ByKey)
{
    if (!control)
        return;
    UpdateDefaultLook(dialog, control);
    if (reached == Reached::ByKey)
        SetFocus(control);
    else
        user::controls::FocusWithoutClick(control);
    if (IsWindow(control) && GetFocus() == control && (CodeOf(control) & DLGC_HASSETSEL))
        SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
}

// A button pressed from the keyboard, as the space bar presses it.
void PressButton(HWND button)
{
    SendMessage(button, WM_KEYDOWN, VK_SPACE, 0);
    SendMessage(button, WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0000001u));
}

void Command(HWND dialog, int id, HWND control)
{
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(control.value(), BN_CLICKED));
}

// Enter: the push button with the focus, else the default button (IDOK when none).
void PressEnter(HWND dialog, HWND focus)
{
    int id = IsPushButton(CodeOf(focus)) && IsWindowEnabled(focus) ? GetDlgCtrlID(focus) : DefaultId(dialog);
    HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    Command(dialog, id, button);
}

void PressEscape(HWND dialog)
{
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return;
    }
    Command(dialog, IDCANCEL, cancel);
}

// The character a control's text underlines ("&x"), or 0.
char MnemonicOf(HWND control)
{
    char className[16] = "";
    GetClassName(control, className, sizeof className);
    if (text1252::EqualIgnoringCase(className, user::controls::StaticClass) &&
        (GetWindowLong(control, GWL_STYLE) & SS_NOPREFIX))
        return 0;
    std::string text = user::controls::TextOf(control);
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return text1252::Upper(text[i + 1]);
        ++i;
    }
    return 0;
}

// A mnemonic typed: the next control after the focus that underlines it
// takes the focus; a button is pressed, a label hands the focus on.
bool Mnemonic(HWND dialog, HWND focus, char typed)
{
    char wanted = text1252::Upper(typed);
    std::vector<HWND> controls;
    for (HWND control = GetWindow(dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT))
        controls.push_back(control);
    std::size_t start = 0;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i] == focus)
            start = i + 1;
    }
    for (std::size_t step = 0; step < controls.size(); ++step) {
        HWND control = controls[(start + step) % controls.size()];
        if (!IsWindowVisible(control) || !IsWindowEnabled(control) || MnemonicOf(control) != wanted)
            continue;
        UINT code = CodeOf(control);
        if (code & DLGC_STATIC) {
            FocusControl(dialog, GetNextDlgTabItem(dialog, control, FALSE));
        } else if (IsPushButton(code)) {
            PressButton(control);
        } else if (code & DLGC_BUTTON) {
            bool radioChecked = (code & DLGC_RADIOBUTTON) && SendMessage(control, BM_GETCHECK, 0, 0);
            FocusControl(dialog, control);
            // An unchecked radio button clicks itself as it takes the focus.
            if (!(code & DLGC_RADIOBUTTON) || radioChecked)
                PressButton(control);
        } else {
            FocusControl(dialog, control);
        }
        return true;
    }
    return false;
}

// The keys the dialog takes for itself; false leaves the message to the control.
bool DialogKey(HWND dialog, const MSG& message, UINT code)
{
    HWND focus = FocusedControl(dialog);
    if (message.message == WM_KEYDOWN) {
        switch (message.wParam) {
        case VK_TAB:
            if (code & DLGC_WANTTAB)
                return false;
            FocusControl(dialog, GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0));
            return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if ((code & DLGC_WANTARROWS) || !focus)
                return false;
            if (HWND next =
                    GetNextDlgGroupItem(dialog, focus, message.wParam == VK_LEFT || message.wParam == VK_UP);
                next && next != focus)
                FocusControl(dialog, next);
            return true;
        case VK_RETURN:
        case VK_EXECUTE:
            PressEnter(dialog, focus);
            return true;
        case VK_ESCAPE:
        case VK_CANCEL:
            PressEscape(dialog);
            return true;
        default:
            return false;
        }
    }
    if (message.message == WM_CHAR && (code & DLGC_WANTCHARS))
        return false;
    return Mnemonic(dialog, focus, static_cast<char>(message.wParam));
}

// Pixels of dialog units.
RECT ToPixels(const Dialog& dialog, int x, int y, int cx, int cy)
{
    RECT rect;
    SetRect(&rect, MulDiv(x, dialog.baseX, 4), MulDiv(y, dialog.baseY, 8), MulDiv(x + cx, dialog.baseX, 4),
            MulDiv(y + cy, dialog.baseY, 8));
    return rect;
}

void MeasureBaseUnits(Dialog& dialog)
{
    HDC screen = GetDC(HWND());
    HGDIOBJ previous = SelectObject(screen, dialog.font ? HGDIOBJ(dialog.font) : GetStockObject(SYSTEM_FONT));
    TEXTMETRIC metrics{};
    gdi::internal::GetTextMetricsExceptWidest(screen, &metrics);
    int width = metrics.tmAveCharWidth;
    if (!dialog.font) {
        // The system font's average width is that of its 'x'; its letters
        // run wider, and they are what its dialog units are measured by.
        static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        SIZE extent{};
        GetTextExtentPoint(screen, Letters, 52, &extent);
        width = (extent.cx / 26 + 1) / 2;
    }
    SelectObject(screen, previous);
    ReleaseDC(HWND(), screen);
    dialog.baseX = std::max<int>(width, 1);
    dialog.baseY = std::max<int>(metrics.tmHeight, 1);
}

HFONT TemplateFont(const dialogtemplate::Template& form)
{
    if (!(form.style & DS_SETFONT))
        return HFONT();
    HDC screen = GetDC(HWND());
    int height = -MulDiv(form.pointSize, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(HWND(), screen);
    return CreateFont(height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, form.faceName.c_str());
}

// The menu bar a template names, from the dialog's module (searched as
// FindResource searches); none when it names none or it is not there.
HMENU TemplateMenu(HINSTANCE instance, const dialogtemplate::Template& form)
{
    if (!form.menu.ordinal && form.menu.name.empty())
        return HMENU();
    return LoadMenu(instance,
                    form.menu.ordinal ? MAKEINTRESOURCE(*form.menu.ordinal) : form.menu.name.c_str());
}

bool IsTabStop(DWORD style)
{
    return (style & (WS_TABSTOP | WS_VISIBLE | WS_DISABLED)) == (WS_TABSTOP | WS_VISIBLE);
}

// The first control with WS_TABSTOP that has WS_VISIBLE and is not disabled,
// by its own styles: the dialog is not shown yet while it is set up.
HWND FirstTabStop(HWND dialog)
{
    for (HWND control = GetWindow(dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        if (IsTabStop(static_cast<DWORD>(GetWindowLong(control, GWL_STYLE))))
            return control;
    }
    return HWND();
}

// WM_INITDIALOG answered TRUE: the control offered takes the focus, or the
// first tab stop as the procedure left them when it disabled or hid that
// one. (Answered FALSE, the focus stays where the procedure put it.) A
// dialog about to be shown takes it now; a hidden one and a child dialog
// keep it for when they get the focus.
void GiveFirstFocus(HWND dialog, HWND offered, bool shownNext)
{
    bool stillOffered = offered && IsWindow(offered) && IsChild(dialog, offered) &&
                        IsTabStop(static_cast<DWORD>(GetWindowLong(offered, GWL_STYLE)));
    HWND target = stillOffered ? offered : FirstTabStop(dialog);
    Dialog* made = DialogOf(dialog);
    if (!target || !made)
        return;
    made->savedFocus = target;
    if (shownNext && !(GetWindowLong(dialog, GWL_STYLE) & WS_CHILD))
        FocusControl(dialog, target, Reached::Otherwise);
}

HWND CreateFromTemplate(HINSTANCE instance, const dialogtemplate::Template& form, HWND owner,
                        DLGPROC procedure, LPARAM param, bool modal)
{
    Dialog state;
    state.procedure = procedure;
    state.font = TemplateFont(form);
    state.ownsFont = static_cast<bool>(state.font);
    MeasureBaseUnits(state);
    HFONT font = state.font;

    // Every dialog is made hidden: a visible one is shown once WM_INITDIALOG
    // has set it up, a modal one by its loop.
    DWORD style = form.style & ~WS_VISIBLE;
    DWORD exStyle = (style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
    RECT rect = ToPixels(state, form.x, form.y, form.cx, form.cy);
    HMENU menu = (style & WS_CHILD) ? HMENU() : TemplateMenu(instance, form);
    AdjustWindowRectEx(&rect, style & 0xFFFF0000, menu ? TRUE : FALSE, exStyle);
    POINT origin{0, 0};
    if (owner && !(style & DS_ABSALIGN) && !(style & WS_CHILD))
        ClientToScreen(owner, &origin);
    const char* className = form.className.empty() ? user::controls::DialogClass : form.className.c_str();

    creating = &state;
    HWND dialog = CreateWindowEx(exStyle, className, form.caption.c_str(), style & 0xFFFF0000,
                                 rect.left + origin.x, rect.top + origin.y, rect.right - rect.left,
                                 rect.bottom - rect.top, owner, menu, instance, nullptr);
    if (creating == &state) { // the class's procedure never reached the dialog manager
        creating = nullptr;
        if (dialog)
            TakeUp(dialog, state);
    }
    if (!dialog) {
        if (font)
            DeleteObject(font);
        if (menu)
            DestroyMenu(menu);
        return HWND();
    }
    if (font)
        SendMessage(dialog, WM_SETFONT, font.value(), FALSE);

    for (const dialogtemplate::Item& item : form.items) {
        RECT place = ToPixels(state, item.x, item.y, item.cx, item.cy);
        std::string text = item.text.ordinal ? "#" + std::to_string(*item.text.ordinal) : item.text.name;
        HWND control = CreateWindowEx(
            WS_EX_NOPARENTNOTIFY, item.className.c_str(), text.c_str(), (item.style | WS_CHILD) & ~WS_POPUP,
            place.left, place.top, place.right - place.left, place.bottom - place.top, dialog, HMENU(item.id),
            instance, item.data.empty() ? nullptr : const_cast<BYTE*>(item.data.data()));
        if (!control) {
            DestroyWindow(dialog);
            return HWND();
        }
        if (font)
            SendMessage(control, WM_SETFONT, font.value(), FALSE);
        if (Dialog* dialogState = DialogOf(dialog);
            dialogState && dialogState->defaultId == IDOK && (CodeOf(control) & DLGC_DEFPUSHBUTTON))
            dialogState->defaultId = item.id;
    }

    // The control offered is found as it will be once the dialog is shown.
    HWND first = FirstTabStop(dialog);
    if (SendMessage(dialog, WM_INITDIALOG, first.value(), param) && IsWindow(dialog))
        GiveFirstFocus(dialog, first, modal || (form.style & WS_VISIBLE));
    if (IsWindow(dialog) && (form.style & WS_VISIBLE) && !modal) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        UpdateWindow(dialog);
    }
    return IsWindow(dialog) ? dialog : HWND();
}

std::optional<dialogtemplate::Template> DecodeBlock(HGLOBAL block)
{
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
    if (!bytes)
        return std::nullopt;
    std::optional<dialogtemplate::Template> form = dialogtemplate::Decode({bytes, GlobalSize(block)});
    GlobalUnlock(block);
    return form;
}

// The template of the pointer forms lies in one segment: at most 64 KB, and
// no further than the end of the global block that holds it (a loaded
// resource).
std::optional<dialogtemplate::Template> DecodeMemory(const void* bytes)
{
    if (!bytes)
        return std::nullopt;
    std::size_t size = 0xFFFF;
    if (HGLOBAL block = GlobalHandle(bytes)) {
        const auto* start = static_cast<const BYTE*>(GlobalLock(block));
        std::size_t offset = static_cast<std::size_t>(static_cast<const BYTE*>(bytes) - start);
        size = std::min<std::size_t>(size, GlobalSize(block) - offset);
        GlobalUnlock(block);
    }
    return dialogtemplate::Decode({static_cast<const BYTE*>(bytes), size});
}

// A modal dialog without an owner holds off every other shown window of
// the program while it runs, as a task-modal box does: otherwise a click
// beside it would run the program's commands under the loop that waits for
// its answer. The windows it disabled, to be enabled again.
std::vector<HWND> HoldOffOtherWindows(HWND dialog)
{
    std::vector<HWND> held;
    for (HWND each = GetWindow(GetDesktopWindow(), GW_CHILD); each; each = GetWindow(each, GW_HWNDNEXT)) {
        if (each != dialog && GetWindow(each, GW_OWNER) != dialog && IsWindowVisible(each) &&
            IsWindowEnabled(each))
            held.push_back(each);
    }
    for (HWND window : held)
        EnableWindow(window, FALSE);
    return held;
}

} // namespace

int user::RunModalDialog(HINSTANCE instance, const dialogtemplate::Template& form, HWND owner,
                         DLGPROC procedure, LPARAM param, const ModalDialogHooks& hooks)
{
    while (owner && (GetWindowLong(owner, GWL_STYLE) & WS_CHILD))
        owner = GetParent(owner);
    HWND dialog = CreateFromTemplate(instance, form, owner, procedure, param, true);
    if (!dialog)
        return -1;
    if (user::Window* record = user::WindowManager::Get().Find(dialog))
        record->modalBox = true;
    if (hooks.made) {
        HWND focus = hooks.made(dialog);
        if (Dialog* made = DialogOf(dialog); made && focus && IsChild(dialog, focus))
            made->savedFocus = focus;
    }
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    std::vector<HWND> heldOff = owner ? std::vector<HWND>() : HoldOffOtherWindows(dialog);
    user::ModalWindow modal(dialog, user::ModalLoopDepth() + 1);
    Dialog* state = DialogOf(dialog);
    if (state && !state->ended) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        UpdateWindow(dialog);
    }
    user::ModalLoop loop;
    loop.window = dialog;
    loop.done = [dialog] {
        Dialog* running = DialogOf(dialog);
        return !running || running->ended;
    };
    loop.filter = [dialog](MSG& message) { return IsDialogMessage(dialog, &message) != 0; };
    loop.enterIdle = !(form.style & DS_NOIDLEMSG);
    loop.idle = hooks.idle;
    user::RunModalLoop(loop);
    state = DialogOf(dialog);
    int result = state && state->ended ? state->result : 0;
    // The owner is enabled before the dialog goes, so the activation can return to it.
    if (ownerWasEnabled && IsWindow(owner))
        EnableWindow(owner, TRUE);
    for (HWND window : heldOff)
        if (IsWindow(window))
            EnableWindow(window, TRUE);
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    return result;
}

namespace {

int RunModal(HINSTANCE instance, const dialogtemplate::Template& form, HWND owner, DLGPROC procedure,
             LPARAM param)
{
    return user::RunModalDialog(instance, form, owner, procedure, param, {});
}

// Messages whose answer is what the dialog procedure returns, not DWL_MSGRESULT.
bool AnswersDirectly(UINT message)
{
    return message == WM_CTLCOLOR || message == WM_COMPAREITEM || message == WM_VKEYTOITEM ||
           message == WM_CHARTOITEM || message == WM_QUERYDRAGICON || message == WM_INITDIALOG;
}

LRESULT DefaultHandling(HWND window, Dialog& dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: {
        HDC dc = HDC(static_cast<WORD>(wParam));
        auto brush = HBRUSH(static_cast<WORD>(
            SendMessage(window, WM_CTLCOLOR, wParam, MAKELPARAM(window.value(), CTLCOLOR_DLG))));
        if (!brush)
            return DefWindowProc(window, message, wParam, lParam);
        RECT clip;
        GetClipBox(dc, &clip);
        FillRect(dc, &clip, brush);
        return 1;
    }
    case WM_CLOSE:
        PressEscape(window);
        return 0;
    case WM_SETFOCUS: {
        HWND saved = dialog.savedFocus;
        if (!saved || !IsWindow(saved) || !IsChild(window, saved) || !IsWindowEnabled(saved)) {
            FocusControl(window, GetNextDlgTabItem(window, HWND(), FALSE));
            return 0;
        }
        FocusControl(window, saved, Reached::Otherwise);
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (HWND focus = FocusedControl(window))
                dialog.savedFocus = focus;
            return 0;
        }
        if (FocusedControl(window))
            return 0; // the focus stays where WM_INITDIALOG or the program put it
        return DefWindowProc(window, message, wParam, lParam);
    case WM_SHOWWINDOW:
        if (!wParam) {
            if (HWND focus = FocusedControl(window))
                dialog.savedFocus = focus;
        }
        return DefWindowProc(window, message, wParam, lParam);
    case WM_NEXTDLGCTL: {
        HWND next = LOWORD(lParam) ? HWND(static_cast<WORD>(wParam))
                                   : GetNextDlgTabItem(window, FocusedControl(window), wParam != 0);
        if (next && IsChild(window, next))
            FocusControl(window, next);
        return 0;
    }
    case DM_GETDEFID:
        return dialog.defaultId ? MAKELONG(static_cast<WORD>(dialog.defaultId), DC_HASDEFID) : 0;
    case DM_SETDEFID:
        dialog.defaultId = static_cast<int>(LOWORD(wParam));
        UpdateDefaultLook(window, FocusedControl(window));
        return TRUE;
    case WM_SETFONT:
        dialog.font = HFONT(static_cast<WORD>(wParam));
        return 0;
    case WM_GETFONT:
        return dialog.font.value();
    case WM_NCDESTROY: {
        HFONT font = dialog.ownsFont ? dialog.font : HFONT();
        Dialogs().erase(window.value());
        if (font)
            DeleteObject(font);
        return DefWindowProc(window, message, wParam, lParam);
    }
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

} // namespace

LRESULT DefDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (creating && (message == WM_NCCREATE || message == WM_GETMINMAXINFO)) {
        Dialog* state = std::exchange(creating, nullptr);
        TakeUp(window, *state);
    }
    Dialog* dialog = DialogOf(window);
    if (!dialog)
        return DefWindowProc(window, message, wParam, lParam);
    if (DLGPROC procedure = ProcedureOf(window, *dialog)) {
        SetWindowLong(window, DWL_MSGRESULT, 0);
        if (BOOL handled = procedure(window, message, wParam, lParam))
            return AnswersDirectly(message) ? static_cast<WORD>(handled)
                                            : GetWindowLong(window, DWL_MSGRESULT);
        dialog = DialogOf(window); // the procedure may have destroyed the dialog
        if (!dialog)
            return 0;
    }
    return DefaultHandling(window, *dialog, message, wParam, lParam);
}

BOOL IsDialogMessage(HWND dialog, MSG* message)
{
    if (!message || !IsWindow(dialog) || !message->hwnd ||
        (message->hwnd != dialog && !IsChild(dialog, message->hwnd)))
        return FALSE;
    if (message->message == WM_KEYDOWN || message->message == WM_CHAR || message->message == WM_SYSCHAR) {
        UINT code = CodeOf(message->hwnd, message);
        if (!(code & DLGC_WANTMESSAGE) && DialogKey(dialog, *message, code))
            return TRUE;
    }
    // The default button's look follows the focus however it moved (a click).
    HWND focus = FocusedControl(dialog);
    TranslateMessage(message);
    DispatchMessage(message);
    if (IsWindow(dialog)) {
        if (HWND now = FocusedControl(dialog); now != focus)
            UpdateDefaultLook(dialog, now);
    }
    return TRUE;
}

HWND CreateDialogIndirect(HINSTANCE instance, const void* dialogTemplate, HWND owner, DLGPROC procedure)
{
    return CreateDialogIndirectParam(instance, dialogTemplate, owner, procedure, 0);
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const void* dialogTemplate, HWND owner, DLGPROC procedure,
                               LPARAM param)
{
    std::optional<dialogtemplate::Template> form = DecodeMemory(dialogTemplate);
    return form ? CreateFromTemplate(instance, *form, owner, procedure, param, false) : HWND();
}

int DialogBoxIndirect(HINSTANCE instance, HGLOBAL dialogTemplate, HWND owner, DLGPROC procedure)
{
    return DialogBoxIndirectParam(instance, dialogTemplate, owner, procedure, 0);
}

int DialogBoxIndirectParam(HINSTANCE instance, HGLOBAL dialogTemplate, HWND owner, DLGPROC procedure,
                           LPARAM param)
{
    std::optional<dialogtemplate::Template> form = DecodeBlock(dialogTemplate);
    return form ? RunModal(instance, *form, owner, procedure, param) : -1;
}

void EndDialog(HWND window, int result)
{
    if (Dialog* dialog = DialogOf(window)) {
        dialog->ended = true;
        dialog->result = result;
    }
}

void MapDialogRect(HWND window, RECT* rect)
{
    Dialog* dialog = DialogOf(window);
    if (!dialog || !rect)
        return;
    *rect = ToPixels(*dialog, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
}

LONG GetDialogBaseUnits()
{
    Dialog system;
    MeasureBaseUnits(system);
    return MAKELONG(static_cast<WORD>(system.baseX), static_cast<WORD>(system.baseY));
}
