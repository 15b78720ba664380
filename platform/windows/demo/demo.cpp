// A small program on the system layer alone, for looking at the real
// window: a framed window that draws lines, shapes, text in each mapped
// face, a pattern brush, a bitmap and a metafile, and rubber-bands a
// rectangle with R2_NOT while the mouse drags; beside it an inactive window
// and an icon show the other frames and the desktop, a dialog shows every
// kind of control, and a message box asks a question. "DEMO.EXE combo"
// shows the dialog's combo box dropped down in place of the question,
// "DEMO.EXE open" the Open dialog, "DEMO.EXE menu" a menu bar with a menu
// of a bitmap item and two columns dropped down.
#include "win/commdlg.h"
#include "win/dialogtemplate.h"
#include "win/display.h"
#include "win/gdi.h"
#include "win/user.h"
#include "win/userinput.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

constexpr const char* DemoClass = "DemoWindow";

struct RubberBand {
    bool dragging = false;
    POINT anchor{};
    POINT corner{};
};
RubberBand band;

// Draws the band's rectangle by inverting the screen: drawn twice, it is gone.
void InvertBand(HWND window)
{
    // Called from mouse messages outside WM_PAINT, so it takes its own DC; R2_NOT with the null
    // brush inverts only the outline, and the old mode and brush are put back before the DC is
    // released.
    HDC dc = GetDC(window);
    int oldMode = SetROP2(dc, R2_NOT);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, band.anchor.x, band.anchor.y, band.corner.x, band.corner.y);
    SelectObject(dc, oldBrush);
    SetROP2(dc, oldMode);
    ReleaseDC(window, dc);
}

// Leaves the background mode transparent for later drawing on the same DC, but resets the text
// colour to black.
void Heading(HDC dc, int x, int y, const char* text)
{
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 128));
    TextOut(dc, x, y, text, static_cast<int>(std::strlen(text)));
    SetTextColor(dc, RGB(0, 0, 0));
}

// A horizontal line in a pen of its own.
void PenLine(HDC dc, int style, int width, COLORREF colour, int x, int y, int right)
{
    // The pen is deselected before it is deleted, since a pen still selected into a DC must not be
    // deleted.
    HPEN pen = CreatePen(style, width, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveTo(dc, x, y);
    LineTo(dc, right, y);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// Style rows run from y+26 to y+66, ten pixels apart; width rows follow at y+88, y+96, y+104 and
// y+112. The fan uses whatever pen the DC already has.
void DrawLines(HDC dc, int x, int y)
{
    Heading(dc, x, y, "Lines and pens");
    const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
    const COLORREF colours[] = {RGB(0, 0, 0), RGB(192, 0, 0), RGB(0, 128, 0), RGB(0, 0, 192),
                                RGB(128, 0, 128)};
    for (int i = 0; i < 5; ++i)
        PenLine(dc, styles[i], 1, colours[i], x, y + 26 + i * 10, x + 180);
    for (int width = 1; width <= 4; ++width)
        PenLine(dc, PS_SOLID, width, RGB(0, 0, 0), x, y + 80 + width * 8, x + 180);
    // A fan: every slope, no last pixel.
    for (int i = 0; i <= 12; ++i) {
        // Each line starts at (x+200, y+130) and ends on row y+24, from x+200 (vertical) out to
        // x+320 when i is 12.
        MoveTo(dc, x + 200, y + 130);
        LineTo(dc, x + 200 + i * 10, y + 24);
    }
}

// Three brushes are made once and selected in turn; the DC's first brush is restored before all
// three are deleted.
void DrawShapes(HDC dc, int x, int y)
{
    Heading(dc, x, y, "Shapes");
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 160));
    HGDIOBJ oldBrush = SelectObject(dc, red);
    Rectangle(dc, x, y + 24, x + 60, y + 74);
    SelectObject(dc, yellow);
    Ellipse(dc, x + 70, y + 24, x + 150, y + 74);
    SelectObject(dc, hatch);
    RoundRect(dc, x + 160, y + 24, x + 240, y + 74, 20, 20);
    SelectObject(dc, yellow);
    // The centre is (x+30, y+114); going counterclockwise from the right-middle point to the
    // top-middle point gives the upper-right quarter.
    Pie(dc, x, y + 84, x + 60, y + 144, x + 60, y + 114, x + 30, y + 84);
    SelectObject(dc, red);
    // Counterclockwise from right-middle to left-middle is the upper half, closed by a horizontal
    // chord.
    Chord(dc, x + 70, y + 84, x + 150, y + 144, x + 150, y + 114, x + 70, y + 114);
    // The rays through the two top corners bound the top quarter of the ellipse, drawn as an
    // unfilled outline.
    Arc(dc, x + 160, y + 84, x + 240, y + 144, x + 240, y + 84, x + 160, y + 84);
    // A star, filled alternately and by winding.
    const POINT star[] = {{25, 0}, {40, 48}, {0, 17}, {50, 17}, {10, 48}};
    // The same pentagram is drawn twice: yellow in ALTERNATE at y+26, where the inner pentagon
    // stays unfilled, then red in WINDING 62 pixels lower, where it fills.
    for (int mode = 0; mode < 2; ++mode) {
        // The coordinates are narrowed to 16 bits to build each POINT.
        POINT points[5];
        for (int i = 0; i < 5; ++i)
            points[i] = POINT{static_cast<std::int16_t>(x + 250 + star[i].x),
                              static_cast<std::int16_t>(y + 26 + mode * 62 + star[i].y)};
        SetPolyFillMode(dc, mode == 0 ? ALTERNATE : WINDING);
        SelectObject(dc, mode == 0 ? yellow : red);
        Polygon(dc, points, 5);
    }
    SelectObject(dc, oldBrush);
    DeleteObject(red);
    DeleteObject(yellow);
    DeleteObject(hatch);
}

// Each face is asked for at height -16, a character height rather than a cell height. Lines
// advance by the mapped font's own tmHeight plus 2, so faces with taller cells don't overlap.
void DrawFaces(HDC dc, int x, int y)
{
    Heading(dc, x, y, "Text in each face");
    const char* faces[] = {"System",          "MS Sans Serif", "Arial",
                           "Times New Roman", "Courier New",   "Arial Bold Italic"};
    int line = y + 24;
    for (const char* face : faces) {
        HFONT font = CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
        HGDIOBJ old = SelectObject(dc, font);
        char text[80];
        // The literal is split after the hex escape so the following C is not read as another hex
        // digit. snprintf truncates rather than overruns the 80 bytes.
        std::snprintf(text, sizeof text,
                      "%s: Energy 1,234 kWh, 21\xB0"
                      "C, \x80 5",
                      face);
        TextOut(dc, x, line, text, static_cast<int>(std::strlen(text)));
        TEXTMETRIC metrics{};
        // Measured while the face is still selected, before the old font comes back.
        GetTextMetrics(dc, &metrics);
        line += metrics.tmHeight + 2;
        SelectObject(dc, old);
        DeleteObject(font);
    }
}

void DrawPatternAndBitmap(HDC dc, int x, int y)
{
    Heading(dc, x, y, "Pattern brush, bitmap");
    // An 8 x 8 monochrome brick pattern, a word per row.
    const WORD bricks[8] = {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08};
    // A one-plane, one-bit bitmap pads each row to 16 bits, hence a WORD per row.
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, bricks);
    HBRUSH brush = CreatePatternBrush(pattern);
    RECT area{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y + 24),
              static_cast<std::int16_t>(x + 120), static_cast<std::int16_t>(y + 104)};
    // For a monochrome pattern, the DC's text colour paints the 0 bits and its background colour
    // the 1 bits. Both are set before FillRect and restored to black on white after it.
    SetTextColor(dc, RGB(128, 0, 0));
    SetBkColor(dc, RGB(255, 255, 192));
    FillRect(dc, &area, brush);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    // The brush is deleted before the bitmap it was made from.
    DeleteObject(brush);
    DeleteObject(pattern);

    // A bitmap drawn in memory, copied and stretched.
    HDC memory = CreateCompatibleDC(dc);
    // Made compatible with dc, not memory: a new memory DC holds a one-pixel monochrome bitmap, so
    // a bitmap made from it would be monochrome.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 32, 32);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // One line per row: row 0 is RGB(0,255,128) and row 31 is RGB(248,7,128).
    for (int i = 0; i < 32; ++i)
        PenLine(memory, PS_SOLID, 1, RGB(i * 8, 255 - i * 8, 128), 0, i, 32);
    // With the null brush the ellipse is only an outline over the gradient, in the memory DC's
    // default pen.
    SelectObject(memory, GetStockObject(NULL_BRUSH));
    Ellipse(memory, 4, 4, 28, 28);
    // A 1:1 copy at x+130, then the same 32×32 stretched to 80×80 (2.5 times) at x+170.
    BitBlt(dc, x + 130, y + 24, 32, 32, memory, 0, 0, SRCCOPY);
    StretchBlt(dc, x + 170, y + 24, 80, 80, memory, 0, 0, 32, 32, SRCCOPY);
    // The bitmap is deselected before it and the DC are deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

HMETAFILE RecordHouse()
{
    // A null name records into memory rather than to a file.
    HDC recorder = CreateMetaFile(nullptr);
    HBRUSH wall = CreateSolidBrush(RGB(255, 224, 160));
    HBRUSH roof = CreateSolidBrush(RGB(160, 32, 32));
    SelectObject(recorder, wall);
    Rectangle(recorder, 0, 30, 60, 80);
    SelectObject(recorder, roof);
    // The gable runs from -5 to 65, so the roof overhangs the 0–60 wall by 5 on each side.
    const POINT gable[] = {{-5, 30}, {30, 0}, {65, 30}};
    Polygon(recorder, gable, 3);
    SelectObject(recorder, GetStockObject(WHITE_BRUSH));
    Rectangle(recorder, 22, 50, 38, 80);
    HMETAFILE metafile = CloseMetaFile(recorder);
    // The brushes are deleted only after the recording is closed, while no longer selected into a
    // live recorder.
    DeleteObject(wall);
    DeleteObject(roof);
    return metafile;
}

void DrawMetafile(HDC dc, int x, int y)
{
    Heading(dc, x, y, "A metafile, played twice");
    HMETAFILE house = RecordHouse();
    for (int i = 0; i < 2; ++i) {
        POINT previous{};
        // Moving the viewport origin puts the metafile's (0,0) at x+10, then at x+100. The old
        // origin comes back each time so later drawing is not shifted.
        SetViewportOrgEx(dc, x + 10 + i * 90, y + 28, &previous);
        PlayMetaFile(dc, house);
        SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
    }
    // The house is recorded and discarded on every paint.
    DeleteMetaFile(house);
}

// BeginPaint and EndPaint are paired so the update region is validated. Owned windows get one
// sentence each, and only the unowned main window draws the panels.
void Paint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    if (GetWindow(window, GW_OWNER)) {
        // The other windows say what they show.
        char caption[64];
        GetWindowText(window, caption, sizeof caption);
        // An exact caption match: "Inactive window" and "Icon" both get the second sentence.
        const char* what = std::strcmp(caption, "Dialog frame") == 0
                               ? "A modal dialog frame."
                               : "Its caption and frame show it inactive.";
        Heading(dc, 12, 12, what);
    } else {
        DrawLines(dc, 16, 12);
        DrawShapes(dc, 360, 12);
        DrawFaces(dc, 16, 180);
        DrawPatternAndBitmap(dc, 16, 360);
        DrawMetafile(dc, 300, 360);
        // Placed from the client rectangle, so with CS_VREDRAW the hint follows the window's
        // bottom edge.
        Heading(dc, 16, client.bottom - 24, "Drag with the mouse to rubber-band a rectangle.");
    }
    EndPaint(window, &paint);
}

// ControlsProc does not act on this ID, so pressing Help does nothing.
constexpr int HelpButton = 120;
// Posted rather than sent, so the message box opens only once the message loop runs, after the
// windows are up.
constexpr UINT Ask = WM_USER + 1;

using dialogtemplate::Control;

// The IDs used here match the items in ShowControls. Returning TRUE from WM_INITDIALOG lets the
// dialog manager set the first focus.
BOOL ControlsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        SendDlgItemMessage(dialog, 30, STM_SETICON, LoadIcon(nullptr, IDI_ASTERISK).value(), 0);
        // Checks South (12) in the group 11–13.
        CheckRadioButton(dialog, 11, 13, 12);
        CheckDlgButton(dialog, 14, 1);
        // State 2 is the indeterminate state of the three-state box 15.
        CheckDlgButton(dialog, 15, 2);
        for (const char* room : {"Office", "Corridor", "Meeting room", "Kitchen", "Store", "Stairs", "Lobby",
                                 "Plant room", "Toilets", "Reception"})
            SendDlgItemMessage(dialog, 50, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(room));
        // The list box has no LBS_SORT, so strings keep their order and index 2 is "Meeting room".
        SendDlgItemMessage(dialog, 50, LB_SETCURSEL, 2, 0);
        // Range 0–100 with the thumb at 30. FALSE skips the redraw, because the dialog is not
        // shown yet.
        SetScrollRange(GetDlgItem(dialog, 51), SB_CTL, 0, 100, FALSE);
        SetScrollPos(GetDlgItem(dialog, 51), SB_CTL, 30, FALSE);
        for (const char* city : {"Atlanta", "Boston", "Chicago", "Denver", "El Paso", "Fresno", "Houston",
                                 "Miami", "Phoenix", "Seattle"})
            SendDlgItemMessage(dialog, 53, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(city));
        // Index 1 is "Boston", since the combo box does not sort either.
        SendDlgItemMessage(dialog, 53, CB_SETCURSEL, 1, 0);
        return TRUE;
    // Only control 16 is BS_OWNERDRAW, so that button is the item drawn. Its outline uses the DC's
    // current pen, and the length 5 is strlen("Owner").
    case WM_DRAWITEM: {
        // The owner-drawn button: a green outline, filled while pressed.
        auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        HBRUSH face =
            CreateSolidBrush((item->itemState & ODS_SELECTED) ? RGB(0, 160, 0) : RGB(255, 255, 255));
        HGDIOBJ old = SelectObject(item->hDC, face);
        RoundRect(item->hDC, item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom, 12,
                  12);
        SelectObject(item->hDC, old);
        DeleteObject(face);
        SetBkMode(item->hDC, TRANSPARENT);
        RECT text = item->rcItem;
        DrawText(item->hDC, "Owner", 5, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        return TRUE;
    }
    case WM_COMMAND:
        // A modeless dialog is closed with DestroyWindow. Every other command, Help included, is
        // taken and ignored.
        if (wParam == IDOK || wParam == IDCANCEL)
            DestroyWindow(dialog);
        return TRUE;
    default:
        return FALSE;
    }
}

// A modeless dialog with every kind of control.
HWND ShowControls(HWND owner)
{
    // Sizes are in dialog units, scaled by the font that DS_SETFONT makes the template carry.
    dialogtemplate::Template form;
    form.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    form.cx = 290;
    form.cy = 128;
    form.caption = "Controls";
    form.pointSize = 8;
    form.faceName = "MS Sans Serif";
    // Arguments are class, text, ID, style, x, y, width and height. WS_GROUP on North starts the
    // radio group and on Daylighting ends it, so the group is exactly 11–13. The combo box's
    // height of 60 includes its dropped list.
    form.items = {
        Control("static", "&Building:", 20, SS_LEFT, 6, 6, 40, 8),
        Control("edit", "Office", 23, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 46, 4, 50, 12),
        Control("static", "Centred", 21, SS_CENTER, 98, 6, 36, 8),
        Control("static", "Right", 22, SS_RIGHT, 134, 6, 30, 8),
        Control("static", "", 30, SS_ICON, 172, 4, 0, 0),
        Control("button", "Orientation", 10, BS_GROUPBOX, 6, 18, 90, 52),
        Control("button", "&North", 11, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 12, 28, 70, 10),
        Control("button", "&South", 12, BS_AUTORADIOBUTTON, 12, 40, 70, 10),
        Control("button", "&East", 13, BS_AUTORADIOBUTTON, 12, 52, 70, 10),
        Control("button", "&Daylighting", 14, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 104, 24, 80, 10),
        Control("button", "S&hading", 15, BS_AUTO3STATE | WS_TABSTOP, 104, 38, 80, 10),
        Control("button", "Owner", 16, BS_OWNERDRAW | WS_TABSTOP, 104, 52, 50, 16),
        Control("static", "", 40, SS_BLACKFRAME, 6, 76, 40, 20),
        Control("static", "", 41, SS_GRAYRECT, 52, 76, 40, 20),
        Control("static", "", 42, SS_BLACKRECT, 98, 76, 40, 20),
        Control("static", "", 43, SS_GRAYFRAME, 144, 76, 40, 20),
        Control("listbox", "", 50, WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 200, 6, 80, 52),
        Control("scrollbar", "", 51, SBS_HORZ | WS_TABSTOP, 200, 62, 80, 10),
        Control("edit",
                "A multi-line edit\r\nwith its own\r\nvertical scroll bar\r\nand more lines\r\nthan it shows",
                52, WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL, 200, 76, 80, 30),
        Control("combobox", "", 53, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 200, 110, 80, 60),
        Control("button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 20, 108, 44, 14),
        Control("button", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 78, 108, 44, 14),
        Control("button", "&Help", HelpButton, BS_PUSHBUTTON | WS_TABSTOP, 136, 108, 44, 14),
    };
    std::vector<BYTE> bytes = dialogtemplate::Encode(form);
    // ControlsProc receives WM_INITDIALOG before this call returns.
    HWND dialog = CreateDialogIndirect(nullptr, bytes.data(), owner, ControlsProc);
    if (dialog) {
        // Moves the dialog to screen position (570, 450), keeping its size and Z order.
        SetWindowPos(dialog, HWND(), 570, 450, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ShowWindow(dialog, SW_SHOWNORMAL);
    }
    return dialog;
}

// Shared by all four windows of DemoClass.
LRESULT DemoProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint(window);
        return 0;
    case Ask:
        MessageBox(window, "Save the changes to the building before the loads simulation runs?",
                   "Drawing demo", MB_YESNOCANCEL | MB_ICONQUESTION);
        return 0;
    case WM_LBUTTONDOWN:
        band.dragging = true;
        // The position comes from lParam as client coordinates. Anchor and corner start equal, so
        // the first band is a point.
        band.anchor = band.corner = MAKEPOINT(static_cast<std::uintptr_t>(lParam));
        // The capture keeps moves and the button-up coming even when the mouse leaves the client
        // area.
        SetCapture(window);
        InvertBand(window);
        return 0;
    case WM_MOUSEMOVE:
        if (band.dragging) {
            InvertBand(window); // off where it was
            // Erasing at the old corner before drawing at the new one keeps exactly one inverted
            // outline on screen.
            band.corner = MAKEPOINT(static_cast<std::uintptr_t>(lParam));
            InvertBand(window);
        }
        return 0;
    case WM_LBUTTONUP:
        if (band.dragging) {
            // The last inversion removes the band, and nothing of it is kept.
            InvertBand(window);
            band.dragging = false;
            ReleaseCapture();
        }
        return 0;
    case WM_DESTROY:
        // Only the unowned main window ends the loop, so closing the owned windows leaves the
        // program running.
        if (GetWindow(window, GW_OWNER) == HWND())
            PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

// A menu bar of two rows (a break starts the second) whose "Draw" menu
// shows a bitmap item (pen samples drawn here) and, after a bar break, a
// second column.
HMENU DemoMenu(HBITMAP& sample)
{
    // The caller owns sample and deletes it after the message loop. The bitmap is made compatible
    // with the screen, since a fresh memory DC is monochrome.
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    sample = CreateCompatibleBitmap(screen, 72, 20);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = SelectObject(memory, sample);
    // A newly made bitmap's contents are undefined, so it is filled white first.
    PatBlt(memory, 0, 0, 72, 20, WHITENESS);
    HPEN dashed = CreatePen(PS_DASH, 1, RGB(0, 0, 160));
    HPEN dotted = CreatePen(PS_DOT, 1, RGB(192, 0, 0));
    HGDIOBJ oldPen = SelectObject(memory, dashed);
    SelectObject(memory, GetStockObject(NULL_BRUSH));
    MoveTo(memory, 2, 10);
    LineTo(memory, 36, 10);
    SelectObject(memory, dotted);
    Ellipse(memory, 40, 2, 70, 18);
    SelectObject(memory, oldPen);
    // Pens and bitmap are deselected before the pens and DC are deleted, and the bitmap lives on
    // in the menu.
    SelectObject(memory, oldBitmap);
    DeleteObject(dashed);
    DeleteObject(dotted);
    DeleteDC(memory);

    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 101, "E&xit");
    HMENU draw = CreatePopupMenu();
    // With MF_BITMAP the string argument carries the bitmap handle's value.
    AppendMenu(draw, MF_BITMAP, 201, reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(sample.value())));
    AppendMenu(draw, MF_STRING, 202, "&Lines");
    AppendMenu(draw, MF_STRING | MF_CHECKED, 203, "&Shapes");
    // MF_MENUBARBREAK starts a second column with a dividing bar, and the tab sets the accelerator
    // text apart.
    AppendMenu(draw, MF_STRING | MF_MENUBARBREAK, 204, "&Text\tCtrl+T");
    AppendMenu(draw, MF_STRING, 205, "&Bitmaps");
    HMENU bar = CreateMenu();
    // With MF_POPUP the ID argument carries the submenu's handle.
    AppendMenu(bar, MF_POPUP, file.value(), "&File");
    AppendMenu(bar, MF_POPUP, draw.value(), "&Draw");
    // MF_MENUBREAK puts View, Options and Help on a second row of the bar, and MF_HELP sets Help
    // to the right.
    AppendMenu(bar, MF_STRING | MF_MENUBREAK, 301, "&View");
    AppendMenu(bar, MF_STRING, 302, "&Options");
    AppendMenu(bar, MF_STRING | MF_HELP, 303, "&Help");
    return bar;
}

} // namespace

int main(int argc, char** argv)
{
    // Only argv[1] counts. Any other word falls through to the dialog and the question.
    const bool dropCombo = argc > 1 && std::strcmp(argv[1], "combo") == 0;
    const bool openFile = argc > 1 && std::strcmp(argv[1], "open") == 0;
    const bool dropMenu = argc > 1 && std::strcmp(argv[1], "menu") == 0;
    display::Start("Drawing demo");
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DemoProc;
    wc.hCursor = LoadCursor(nullptr, IDC_CROSS);
    wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    // A system colour index plus one stands in for a brush.
    wc.hbrBackground = HBRUSH(static_cast<WORD>(COLOR_WINDOW + 1));
    wc.lpszClassName = DemoClass;
    if (!RegisterClass(&wc)) {
        std::fprintf(stderr, "demo: the window class could not be registered\n");
        return 1;
    }
    HWND main = CreateWindow(DemoClass, "Drawing demo", WS_OVERLAPPEDWINDOW, 24, 20, 680, 560, nullptr,
                             nullptr, nullptr, nullptr);
    if (!main) {
        std::fprintf(stderr, "demo: the window could not be made\n");
        return 1;
    }
    // Other frames: an owned window left inactive, a dialog frame and an icon.
    HWND other = CreateWindow(DemoClass, "Inactive window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 716, 60, 290,
                              200, main, nullptr, nullptr, nullptr);
    // Owned by main, so it stays above the main window and its WM_DESTROY does not end the
    // program.
    HWND dialog = CreateWindowEx(WS_EX_DLGMODALFRAME, DemoClass, "Dialog frame",
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 730, 300, 260, 140, main,
                                 nullptr, nullptr, nullptr);
    HWND icon = CreateWindow(DemoClass, "Icon", WS_OVERLAPPEDWINDOW, 100, 100, 200, 150, main, nullptr,
                             nullptr, nullptr);
    // Made without WS_VISIBLE and then shown minimised without activation, so it appears only as
    // an icon.
    ShowWindow(icon, SW_SHOWMINNOACTIVE);
    (void)other;
    (void)dialog;
    // Set only by DemoMenu, and tested after the loop before it is deleted.
    HBITMAP sample;
    if (dropMenu)
        SetMenu(main, DemoMenu(sample));
    // The menu is set before the first show, so the frame is laid out with the bar in place.
    ShowWindow(main, SW_SHOWNORMAL);
    UpdateWindow(main);
    // The menu mode shows no controls dialog.
    HWND controls = dropMenu ? HWND() : ShowControls(main);
    if (dropMenu) {
        // Alt+D drops the menu; Down moves the selection off the bitmap.
        PostMessage(main, WM_SYSCOMMAND, SC_KEYMENU, 'd');
        PostMessage(main, WM_KEYDOWN, VK_DOWN, 0);
    } else if (dropCombo && controls) {
        // The combo box gets the focus before it is dropped, so the list opens in the active
        // control.
        SetFocus(GetDlgItem(controls, 53));
        SendDlgItemMessage(controls, 53, CB_SHOWDROPDOWN, TRUE, 0);
    } else if (openFile) {
        // An empty buffer means no initial file name, and nMaxFile gives its full 144 bytes.
        char file[144] = "";
        OPENFILENAME ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = main;
        // Pairs of description and pattern end with a double null. Index 1 picks the first pair.
        ofn.lpstrFilter = "All Files (*.*)\0*.*\0Profiles (*.ini)\0*.ini\0";
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrInitialDir = "C:\\VELORA";
        ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
        // The Open dialog is modal and returns before the main loop starts. The path is printed
        // only when a file was chosen.
        if (GetOpenFileName(&ofn))
            std::printf("demo: chose %s\n", file);
    } else {
        PostMessage(main, Ask, 0, 0);
    }

    MSG message;
    // GetMessage returns 0 on the WM_QUIT that main's WM_DESTROY posts.
    while (GetMessage(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    display::Stop();
    if (sample)
        DeleteObject(sample);
    // The quit message's wParam is the 0 passed to PostQuitMessage.
    return static_cast<int>(message.wParam);
}
