// A small program that loads the spreadsheet kit by its DOS names, starts it
// and fills a grid through its numbered entries, as a data screen does: a
// header row and row-header column, a frozen first column, a locked
// column, text, number and choice cells, colours by value status.
#include "spread/spread.h"

#include "win/display.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/user.h"

#include <cstdio>

namespace {

using namespace spread;

// The grid module's instance handle, set in main before Fill runs. Entry looks every numbered
// entry up in it.
HINSTANCE grid;

// Looks an entry up by its number. Procedure must match the entry's real signature, because the
// address is cast to it without any check.
template <typename Procedure> Procedure Entry(WORD number)
{
    return reinterpret_cast<Procedure>(GetProcAddress(grid, MAKEINTRESOURCE(number)));
}

LRESULT FrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Closing the frame ends the message loop in main.
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

void Fill(HWND sheet)
{
    using namespace entry;
    // Redrawing is switched off for the whole fill and switched back on by the last line of Fill.
    Entry<SetSettingProc>(SetSetting)(sheet, RedrawSetting, FALSE);
    Entry<SetCountProc>(SetColumnCount)(sheet, 5);
    Entry<SetCountProc>(SetRowCount)(sheet, 14);
    // Freezes one column and no rows: the space names stay in view while the other columns scroll.
    Entry<SetFrozenProc>(SetFrozen)(sheet, 1, 0);
    Entry<SetPixelsProc>(SetColumnPixels)(sheet, HeaderIndex, 36);
    Entry<SetPixelsProc>(SetColumnPixels)(sheet, AllIndex, 110);
    Entry<SetPixelsProc>(SetColumnPixels)(sheet, 1, 140);
    Entry<SetPixelsProc>(SetRowPixels)(sheet, AllIndex, 20);
    Entry<SetGridColoursProc>(SetGridColours)(sheet, GetSysColor(COLOR_WINDOW), RGB(0x80, 0x80, 0x80));
    // Edge bit 16 with width 1 draws a one-pixel line to the right of the frozen column 1.
    Entry<SetColumnEdgeProc>(SetColumnEdge)(sheet, 1, AllIndex, 16, 1, 0, 0);

    // Each record is filled once and then applied to whole columns. The buffers can stay on the
    // stack because records name their texts by number instead of holding pointers to them.
    BYTE text[CellTypeSize], number[CellTypeSize], choice[CellTypeSize];
    // A maximum length of 32. The last two arguments are not used by the edit fill.
    Entry<FillEditTypeProc>(FillEditType)(text, 0x80, 32, 0, 1);
    // Two decimals, with limits from -99999999.9 to 999999999.9. The 11 is ignored by the number
    // fill.
    Entry<FillNumberTypeProc>(FillNumberType)(number, 0x2002, 11, 2, -99999999.9, 999999999.9);
    // The tab-separated text gives four items, the first being the "- undefined -" item.
    Entry<FillChoiceTypeProc>(FillChoiceType)(choice, 0, "- undefined -\tLightweight\tMedium\tHeavy");
    Entry<SetCellTypeProc>(SetCellType)(sheet, 1, AllIndex, text);
    Entry<SetCellTypeProc>(SetCellType)(sheet, 2, AllIndex, number);
    Entry<SetCellTypeProc>(SetCellType)(sheet, 3, AllIndex, number);
    Entry<SetCellTypeProc>(SetCellType)(sheet, 4, AllIndex, choice);
    Entry<SetCellTypeProc>(SetCellType)(sheet, 5, AllIndex, text);
    // Column 5, the zone, is locked against editing.
    Entry<SetLockProc>(SetLock)(sheet, 5, AllIndex, TRUE);

    auto setText = Entry<SetTextProc>(SetText);
    const char* titles[] = {"Space", "Area (ft2)", "Height (ft)", "Mass", "Zone"};
    for (int c = 0; c < 5; ++c)
        setText(sheet, c + 1, HeaderIndex, titles[c]);
    const char* spaces[] = {"Lobby",      "Office North", "Office South", "Office East", "Office West",
                            "Conference", "Corridor",     "Storage",      "Kitchen",     "Restroom",
                            "Stair",      "Plant Room",   "Open Plan",    "Reception"};
    for (int r = 1; r <= 14; ++r) {
        setText(sheet, 1, r, spaces[r - 1]);
        // Areas rise by 37.5 per row: row 1 gets 437.5 and row 14 gets 925.0.
        Entry<SetNumberProc>(SetNumber)(sheet, 2, r, 400.0 + 37.5 * r);
        // Every third row (3, 6, 9 and 12) leaves its height empty.
        if (r % 3 != 0)
            Entry<SetNumberProc>(SetNumber)(sheet, 3, r, r < 8 ? 10.0 : 12.5);
        char index[4];
        // The choice is given as an item number in text, cycling 1, 2, 3, 0. Row 5, for example,
        // gives "1". Four bytes hold up to three digits and the NUL.
        std::snprintf(index, sizeof index, "%d", r % 4);
        Entry<SetTextProc>(SetChoice)(sheet, 4, r, index);
        setText(sheet, 5, r, r < 8 ? "Ground Floor" : "First Floor");
        // Values entered by the user in one colour, defaults in another.
        COLORREF status = r % 3 == 0 ? RGB(0, 0, 0xC0) : RGB(0, 0, 0);
        // Rows where r % 3 == 0 get blue text in the area column; the other rows get black.
        Entry<SetColoursProc>(SetColours)(sheet, 2, r, GetSysColor(COLOR_WINDOW), status);
    }
    // A single cell, column 3 of row 2, is picked out in red.
    Entry<SetColoursProc>(SetColours)(sheet, 3, 2, GetSysColor(COLOR_WINDOW), RGB(0xC0, 0, 0));
    // The active cell is column 2 of row 3.
    Entry<CellProc>(SetActiveCell)(sheet, 2, 3);
    Entry<SetSettingProc>(SetSetting)(sheet, RedrawSetting, TRUE);
}

} // namespace

int main()
{
    display::Start("Spreadsheet kit demo");
    // The start module must load as well as the grid module: Start, Level and Release are looked
    // up in it.
    HINSTANCE start = LoadLibrary(StartModule);
    grid = LoadLibrary(GridModule);
    // Values below HINSTANCE_ERROR are LoadLibrary's failure codes, not handles.
    if (start.value() < HINSTANCE_ERROR || grid.value() < HINSTANCE_ERROR) {
        std::fprintf(stderr, "the spreadsheet kit did not load\n");
        return 1;
    }
    auto startKit = reinterpret_cast<entry::StartProc>(GetProcAddress(start, MAKEINTRESOURCE(entry::Start)));
    auto level = reinterpret_cast<entry::LevelProc>(GetProcAddress(start, MAKEINTRESOURCE(entry::Level)));
    // The checks short-circuit, so the kit is started before level 3 is asked for, and neither is
    // called when a lookup failed.
    if (!startKit || !level || !startKit(HINSTANCE()) || !level(3)) {
        std::fprintf(stderr, "Could not load Spreadsheet Control Library\n");
        return 1;
    }

    WNDCLASS wc{};
    wc.lpfnWndProc = FrameProcedure;
    // A system colour index plus one is accepted in place of a brush handle.
    wc.hbrBackground = HBRUSH(static_cast<WORD>(COLOR_BTNFACE + 1));
    wc.lpszClassName = "SpreadDemo";
    RegisterClass(&wc);
    HWND frame = CreateWindow("SpreadDemo", "Spaces", WS_OVERLAPPEDWINDOW, 40, 40, 620, 360, HWND(), HMENU(),
                              HINSTANCE(), nullptr);
    // The sheet is a child of the frame, with control id 100.
    HWND sheet = CreateWindow(ClassName, "", 0x44810000, 10, 10, 590, 300, frame,
                              HMENU(static_cast<WORD>(100)), HINSTANCE(), nullptr);
    Fill(sheet);
    ShowWindow(sheet, SW_SHOW);
    ShowWindow(frame, SW_SHOWNORMAL);
    UpdateWindow(frame);
    SetFocus(sheet);

    MSG message;
    // The loop ends when WM_QUIT arrives, which FrameProcedure posts on WM_DESTROY.
    while (GetMessage(&message, HWND(), 0, 0)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    // The kit is released only after the loop, once no window can send it messages anymore.
    reinterpret_cast<entry::ReleaseProc>(GetProcAddress(start, MAKEINTRESOURCE(entry::Release)))();
    display::Stop();
    return 0;
}
