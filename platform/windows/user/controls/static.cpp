// Static controls: text in its alignment (prefixes shown as underlines
// unless SS_NOPREFIX), filled rectangles and frames in the system's
// colours, and icons.
#include "controls/controls.h"

namespace user::controls {

namespace {

// Extra bytes: the font at 0, the icon at 2.
constexpr int FontOffset = 0;
constexpr int IconOffset = 2;

DWORD KindOf(HWND window)
{
    // The kind of static is the low five style bits.
    return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & 0x1F;
}

bool IsTextKind(DWORD kind)
{
    return kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT || kind == SS_SIMPLE ||
           kind == SS_LEFTNOWORDWRAP;
}

// The colour of a rectangle or frame.
int ColourOfShape(DWORD kind)
{
    switch (kind) {
    case SS_BLACKRECT:
    case SS_BLACKFRAME:
        return COLOR_WINDOWFRAME;
    case SS_GRAYRECT:
    case SS_GRAYFRAME:
        // Gray shapes use COLOR_BACKGROUND; white ones and any other kind fall to COLOR_WINDOW.
        return COLOR_BACKGROUND;
    default:
        return COLOR_WINDOW;
    }
}

// Every format expands tabs. The left, centre and right kinds wrap words, SS_SIMPLE stays on one
// line, and SS_LEFTNOWORDWRAP does neither.
UINT TextFormat(HWND window, DWORD kind)
{
    UINT format = DT_EXPANDTABS;
    if (GetWindowLong(window, GWL_STYLE) & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    switch (kind) {
    case SS_CENTER:
        return format | DT_CENTER | DT_WORDBREAK;
    case SS_RIGHT:
        return format | DT_RIGHT | DT_WORDBREAK;
    case SS_LEFT:
        return format | DT_LEFT | DT_WORDBREAK;
    case SS_SIMPLE:
        return format | DT_LEFT | DT_SINGLELINE;
    default: // SS_LEFTNOWORDWRAP
        return format | DT_LEFT;
    }
}

void Paint(HWND window, HDC dc)
{
    RECT client;
    GetClientRect(window, &client);
    DWORD kind = KindOf(window);
    if (IsTextKind(kind)) {
        // The parent picks the colours through CTLCOLOR_STATIC; the background is filled only if
        // it returns a brush.
        HBRUSH background = AskColours(window, dc, CTLCOLOR_STATIC);
        if (background)
            FillRect(dc, &client, background);
        // A disabled control's gray text overrides any text colour the parent set.
        if (!IsWindowEnabled(window))
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        // Transparent, so the text does not paint its own background over the fill.
        SetBkMode(dc, TRANSPARENT);
        SelectedFont font(dc, HFONT(GetWindowWord(window, FontOffset)));
        std::string text = TextOf(window);
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &client, TextFormat(window, kind));
        return;
    }
    switch (kind) {
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT:
        // A colour index plus one serves as a system brush.
        FillRect(dc, &client, HBRUSH(static_cast<WORD>(ColourOfShape(kind) + 1)));
        break;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
        FrameRect(dc, &client, HBRUSH(static_cast<WORD>(ColourOfShape(kind) + 1)));
        break;
    case SS_ICON:
        if (HBRUSH background = AskColours(window, dc, CTLCOLOR_STATIC))
            FillRect(dc, &client, background);
        if (HICON icon = HICON(GetWindowWord(window, IconOffset)))
            DrawIcon(dc, 0, 0, icon);
        break;
    // Any other kind is also left undrawn here.
    default: // SS_USERITEM: the program draws it
        break;
    }
}

// An icon control's text names its icon among the module's resources ("#n"
// for a number); the control takes the icon's size, whatever size it was
// made with.
void LoadNamedIcon(HWND window)
{
    // The resize happens before the name is read, so an icon control with no text still takes the
    // icon size.
    SetWindowPos(window, HWND(), 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    std::string name = TextOf(window);
    if (name.empty())
        return;
    // The icon is loaded from the module whose instance is stored with the window. If loading
    // fails, the icon word keeps whatever it held.
    HICON icon = LoadIcon(HINSTANCE(GetWindowWord(window, GWW_HINSTANCE)), name.c_str());
    if (icon)
        SetWindowWord(window, IconOffset, icon.value());
}

} // namespace

LRESULT StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        if (KindOf(window) == SS_ICON)
            LoadNamedIcon(window);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        Paint(window, dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // painted with the rest
    case WM_SETTEXT: {
        // The default procedure stores the text, and the control is then repainted with it.
        LRESULT result = DefWindowProc(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, TRUE);
        return result;
    }
    case WM_ENABLE:
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
        // The font handle is kept for Paint, and LOWORD(lParam) says whether to redraw now.
        SetWindowWord(window, FontOffset, static_cast<WORD>(wParam));
        if (LOWORD(lParam))
            InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return GetWindowWord(window, FontOffset);
    case STM_SETICON: {
        // The previous icon handle is returned, and the control repaints with the new one.
        WORD previous = SetWindowWord(window, IconOffset, static_cast<WORD>(wParam));
        InvalidateRect(window, nullptr, TRUE);
        return previous;
    }
    case STM_GETICON:
        return GetWindowWord(window, IconOffset);
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_NCHITTEST:
        // HTTRANSPARENT sends mouse input through to the window underneath.
        return HTTRANSPARENT;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

} // namespace user::controls
