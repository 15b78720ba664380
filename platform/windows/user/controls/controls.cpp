// What the system's controls share, and the classes the system registers
// for every program.
#include "controls/controls.h"
#include "win/gdiinternal.h"

#include "windowmanager/window.h"

namespace user::controls {

// SendMessage runs the parent's handler before this returns, so a caller must expect the control
// to be gone afterwards; the edit checks Alive after each notification for this reason.
void NotifyParent(HWND control, UINT code)
{
    HWND parent = GetParent(control);
    // A control without a parent notifies nobody and the call returns silently.
    if (!parent)
        return;
    SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)),
                MAKELPARAM(control.value(), static_cast<WORD>(code)));
}

HBRUSH AskColours(HWND control, HDC dc, UINT kind)
{
    // The parent and the default procedure get the same lParam: the control's handle in the low
    // word and the kind in the high word.
    LPARAM which = MAKELPARAM(control.value(), static_cast<WORD>(kind));
    // A pop-up control (a combo box's dropped list) asks its owner.
    HWND parent =
        (GetWindowLong(control, GWL_STYLE) & WS_CHILD) ? GetParent(control) : GetWindow(control, GW_OWNER);
    // With neither a parent nor an owner, the control's own default procedure answers WM_CTLCOLOR.
    LRESULT answer = parent ? SendMessage(parent, WM_CTLCOLOR, dc.value(), which)
                            : DefWindowProc(control, WM_CTLCOLOR, dc.value(), which);
    // The brush is the low word of the answer, and any high word is dropped.
    return HBRUSH(static_cast<WORD>(answer));
}

std::string TextOf(HWND window)
{
    // The buffer has room for the text plus the terminator that GetWindowText writes; a length of
    // 5 gives a 6-byte buffer.
    std::string text(static_cast<std::size_t>(GetWindowTextLength(window)) + 1, '\0');
    // The string then shrinks to the count GetWindowText reports as copied. This drops the
    // terminator, and a failed call (0) leaves the string empty.
    text.resize(static_cast<std::size_t>(GetWindowText(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

int FontHeight(HWND window, HFONT font)
{
    HDC dc = GetDC(window);
    // Without a device context, the height falls back to 16 instead of failing.
    if (!dc)
        return 16;
    TEXTMETRIC metrics{};
    {
        // The font is scoped here so the previous font is selected back before the context is
        // released.
        SelectedFont selected(dc, font);
        gdi::internal::GetTextMetricsExceptWidest(dc, &metrics);
    }
    ReleaseDC(window, dc);
    // A tmHeight of zero or less, as when the metrics stay zeroed, also falls back to 16.
    return metrics.tmHeight > 0 ? metrics.tmHeight : 16;
}

// With no font given, the stock system font is selected. The object it replaces is kept so the
// destructor can put it back.
SelectedFont::SelectedFont(HDC dc, HFONT font)
    : m_dc(dc), m_previous(SelectObject(dc, font ? HGDIOBJ(font) : GetStockObject(SYSTEM_FONT)))
{
}

SelectedFont::~SelectedFont()
{
    // A failed SelectObject leaves m_previous null, and then nothing is restored.
    if (m_previous)
        SelectObject(m_dc, m_previous);
}

} // namespace user::controls

// Registers the seven built-in classes with the window manager. Each class sets only the style,
// procedure, extra bytes, background and cursor, so instance, icon and menu stay zero from the
// value-initialised WNDCLASS.
void user::AddSystemClasses(WindowManager& manager)
{
    using namespace controls;
    struct SystemClass {
        const char* name;
        WindowProcedure procedure;
        UINT style;
        int windowExtra;
        HBRUSH background;
        // Every class keeps the arrow cursor except the edit class, which overrides it with the
        // I-beam.
        LPCSTR cursor = IDC_ARROW;
    };
    const SystemClass systemClasses[] = {
        {ButtonClass, ButtonProcedure, CS_DBLCLKS | CS_PARENTDC | CS_GLOBALCLASS, ButtonExtraBytes, HBRUSH()},
        {StaticClass, StaticProcedure, CS_PARENTDC | CS_GLOBALCLASS, StaticExtraBytes, HBRUSH()},
        {EditClass, EditProcedure, CS_DBLCLKS | CS_GLOBALCLASS, EditExtraBytes, HBRUSH(), IDC_IBEAM},
        {ListBoxClass, ListBoxProcedure, CS_DBLCLKS | CS_PARENTDC | CS_GLOBALCLASS, ListBoxExtraBytes,
         HBRUSH()},
        {ComboBoxClass, ComboBoxProcedure, CS_DBLCLKS | CS_PARENTDC | CS_GLOBALCLASS, ComboBoxExtraBytes,
         HBRUSH()},
        {ScrollBarClass, ScrollBarProcedure, CS_DBLCLKS | CS_PARENTDC | CS_GLOBALCLASS, ScrollBarExtraBytes,
         HBRUSH()},
        // A dialog erases with the colours it asks itself for; a window of the
        // class that is no dialog (a message box) with the window colour.
        {DialogClass, DefDlgProc, CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS, DLGWINDOWEXTRA,
         HBRUSH(static_cast<WORD>(COLOR_WINDOW + 1))},
    };
    for (const SystemClass& systemClass : systemClasses) {
        WNDCLASS wc{};
        wc.style = systemClass.style;
        wc.lpfnWndProc = systemClass.procedure;
        wc.cbWndExtra = systemClass.windowExtra;
        wc.hbrBackground = systemClass.background;
        // With a null instance, LoadCursor takes the cursor from the system's own predefined
        // cursors.
        wc.hCursor = LoadCursor(HINSTANCE(), systemClass.cursor);
        wc.lpszClassName = systemClass.name;
        AddClass(manager, &wc);
    }
}
