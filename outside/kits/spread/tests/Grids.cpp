// The spreadsheet kit as the programs reach it: loaded by its DOS names,
// called by number, set up as a data screen sets up its grid and read back;
// its notifications, keyboard and mouse, headless.
#include "harness/headless.h"
#include "spread/spread.h"

#include "win/controldefs.h"
#include "win/gdi.h"
#include "win/gdiinternal.h"
#include "win/kernel.h"
#include "win/user.h"
#include "win/userinput.h"
#include "win/userrecording.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace spread;
using namespace spread::entry;

namespace {

// The grid's child id; the grid passes notifications on with this id as wParam, so every expected
// Heard carries it.
constexpr int GridId = 100;

// One notification the parent received, flattened to plain numbers so whole logs compare with ==.
struct Heard {
    UINT message;
    WPARAM id;
    // For a button's WM_COMMAND, a holds the notification code and b, c and d are 0.
    std::int32_t a, b, c, d; // column, row, changed; or old column, old row, new column, new row
    bool operator==(const Heard&) const = default;
};

// A function-local static, so ParentProcedure, which has no state of its own, and the tests share
// one log; the fixture clears it before each test.
std::vector<Heard>& HeardByParent()
{
    static std::vector<Heard> heard;
    return heard;
}

// Copies the records behind lParam as they arrive and answers 0 to the three notifications it
// knows; everything else goes to DefWindowProc.
LRESULT ParentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == EditEndedMessage) {
        const auto* ended = reinterpret_cast<const EditEnded*>(lParam);
        HeardByParent().push_back({message, wParam, ended->column, ended->row, ended->changed, 0});
        return 0;
    }
    if (message == CellLeavingMessage) {
        const auto* leaving = reinterpret_cast<const CellLeaving*>(lParam);
        HeardByParent().push_back(
            {message, wParam, leaving->oldColumn, leaving->oldRow, leaving->newColumn, leaving->newRow});
        return 0;
    }
    // Only lParam's high word is compared with ButtonClickedCode, and it is that code, not a
    // column, that lands in a.
    if (message == WM_COMMAND && HIWORD(lParam) == ButtonClickedCode) {
        HeardByParent().push_back({message, wParam, HIWORD(lParam), 0, 0, 0});
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// A parent at the screen's corner with a grid at (10, 10), 400 by 200 pixels
// of cells (a border of 1 around them), loaded as the programs load it.
class Grids : public testing::Test {
protected:
    // The order matters: the kit must be started, putting its class in place, before CreateWindow
    // asks for ClassName, or the grid is never created.
    Grids()
    {
        HeardByParent().clear();
        start = LoadLibrary(StartModule);
        kit = LoadLibrary(GridModule);
        // As the editor starts the kit: each test has a window manager of its own.
        if (auto startKit = reinterpret_cast<StartProc>(GetProcAddress(start, MAKEINTRESOURCE(Start))))
            startKit(HINSTANCE());
        WNDCLASS wc{};
        wc.lpfnWndProc = ParentProcedure;
        wc.lpszClassName = "GridParent";
        RegisterClass(&wc);
        parent = CreateWindow("GridParent", "P", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, HWND(), HMENU(),
                              HINSTANCE(), nullptr);
        // 402 by 202 is the 400 by 200 of cells plus the border of 1 on each side; HMENU carries
        // GridId as the child id.
        grid = CreateWindow(ClassName, "", 0x44810000 | WS_VISIBLE, 10, 10, 402, 202, parent,
                            HMENU(static_cast<WORD>(GridId)), HINSTANCE(), nullptr);
        // Lets the creation messages settle before a test starts calling entries.
        program.PumpUntilIdle();
    }

    // Looks the entry up by number on every call; a missing number fails the test and reports the
    // number.
    template <typename Procedure> Procedure Call(WORD number) const
    {
        auto procedure = reinterpret_cast<Procedure>(GetProcAddress(kit, MAKEINTRESOURCE(number)));
        EXPECT_TRUE(procedure) << number;
        return procedure;
    }

    // A grid as a data screen loads it: headers, widths and heights in
    // pixels, one frozen column, a text, a number and a choice column and a
    // locked one.
    void LoadDataScreen(std::int32_t rows = 12)
    {
        // Painting is held back for the whole load and let go at its end, after the last cell is
        // written.
        Call<SetSettingProc>(SetSetting)(grid, RedrawSetting, FALSE);
        Call<SetCountProc>(SetColumnCount)(grid, 4);
        Call<SetCountProc>(SetRowCount)(grid, rows);
        // One frozen column (column 1) and no frozen rows.
        Call<SetFrozenProc>(SetFrozen)(grid, 1, 0);
        Call<ShowHeaderProc>(ShowColumn)(grid, HeaderIndex, TRUE);
        Call<ShowHeaderProc>(ShowRow)(grid, HeaderIndex, TRUE);
        // Header column 40 pixels, every column 100, every row 20, header row 24: column 2 of row
        // 1 thus spans x 140 to 240 and y 24 to 44, as the layout test expects.
        Call<SetPixelsProc>(SetColumnPixels)(grid, HeaderIndex, 40);
        Call<SetPixelsProc>(SetColumnPixels)(grid, AllIndex, 100);
        Call<SetPixelsProc>(SetRowPixels)(grid, AllIndex, 20);
        Call<SetPixelsProc>(SetRowPixels)(grid, HeaderIndex, 24);
        // Reserved only; the Fill entries below write them.
        BYTE text[CellTypeSize], number[CellTypeSize], choice[CellTypeSize];
        // The maximum length of 8 is why typing "ABCDEFGHIJK" later keeps "ABCDEFGH".
        Call<FillEditTypeProc>(FillEditType)(text, 0x80, 8, 0, 1);
        // Two decimals and limits of -100 to 1000: 103 reads "103.00", and a typed 1,234.5, beyond
        // the maximum, is kept as typed.
        Call<FillNumberTypeProc>(FillNumberType)(number, 0x2002, 11, 2, -100.0, 1000.0);
        // Four items, so the indices run 0 to 3 with 0 being "- undefined -".
        Call<FillChoiceTypeProc>(FillChoiceType)(choice, 0, "- undefined -\tLight\tMedium\tHeavy");
        Call<SetCellTypeProc>(SetCellType)(grid, 1, AllIndex, text);
        Call<SetCellTypeProc>(SetCellType)(grid, 2, AllIndex, number);
        Call<SetCellTypeProc>(SetCellType)(grid, 3, AllIndex, choice);
        Call<SetCellTypeProc>(SetCellType)(grid, 4, AllIndex, text);
        // Column 4 shares the text type but is locked, so typing into it changes nothing.
        Call<SetLockProc>(SetLock)(grid, 4, AllIndex, TRUE);
        Call<SetTextProc>(SetText)(grid, 1, HeaderIndex, "Name");
        Call<SetTextProc>(SetText)(grid, 2, HeaderIndex, "Area (ft2)");
        for (std::int32_t r = 1; r <= rows; ++r) {
            Call<SetTextProc>(SetText)(grid, 1, r, ("Space " + std::to_string(r)).c_str());
            Call<SetNumberProc>(SetNumber)(grid, 2, r, 100.0 + r);
            // r % 4 picks the item: row 1 gets "1" (Light), row 2 "2" (Medium), row 4 "0" (-
            // undefined -).
            Call<SetTextProc>(SetChoice)(grid, 3, r, std::to_string(r % 4).c_str());
            Call<SetTextProc>(SetText)(grid, 4, r, "fixed");
        }
        Call<SetSettingProc>(SetSetting)(grid, RedrawSetting, TRUE);
        program.PumpUntilIdle();
    }

    // Asks for the length first and sizes the buffer one larger for the terminator; c_str() cuts
    // the returned string at the first NUL.
    std::string Text(std::int32_t column, std::int32_t row) const
    {
        auto length = Call<GetTextLengthProc>(GetTextLength)(grid, column, row);
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        Call<GetTextProc>(GetText)(grid, column, row, text.data());
        return text.c_str();
    }

    std::string Value(std::int32_t column, std::int32_t row) const
    {
        // Preset so a read that writes nothing shows as "unread" rather than as an empty value.
        char buffer[256] = "unread";
        Call<GetValueProc>(GetValue)(grid, column, row, buffer);
        return buffer;
    }

    std::pair<std::int32_t, std::int32_t> Active() const
    {
        // -5 is no cell, so an entry that leaves the outputs alone is visible in the result.
        std::int32_t column = -5, row = -5;
        Call<GetCellProc>(GetActiveCell)(grid, &column, &row);
        return {column, row};
    }

    // The screen point of a cell's centre.
    POINT CentreOf(std::int32_t column, std::int32_t row) const
    {
        // GetCellRect gives grid client coordinates; they are turned into screen points because
        // Click takes screen points.
        RECT rect{};
        EXPECT_TRUE(Call<GetCellRectProc>(GetCellRect)(grid, column, row, &rect));
        POINT centre{static_cast<std::int16_t>((rect.left + rect.right) / 2),
                     static_cast<std::int16_t>((rect.top + rect.bottom) / 2)};
        ClientToScreen(grid, &centre);
        return centre;
    }

    // The headless program the fixture pumps and sends keys and clicks through.
    harness::HeadlessProgram program;
    HINSTANCE start;
    HINSTANCE kit;
    HWND parent;
    HWND grid;
};

TEST_F(Grids, TheKitLoadsByItsDosNamesAndAnswersByNumberOnly)
{
    // Module handles below HINSTANCE_ERROR mean the load failed.
    ASSERT_GE(start.value(), HINSTANCE_ERROR);
    ASSERT_GE(kit.value(), HINSTANCE_ERROR);
    auto startKit = reinterpret_cast<StartProc>(GetProcAddress(start, MAKEINTRESOURCE(Start)));
    auto level = reinterpret_cast<LevelProc>(GetProcAddress(start, MAKEINTRESOURCE(Level)));
    ASSERT_TRUE(startKit && level);
    // The fixture has already started the kit, so this second start must also succeed.
    EXPECT_TRUE(startKit(HINSTANCE()));
    EXPECT_TRUE(level(3));
    EXPECT_FALSE(level(4));
    WNDCLASS found{};
    EXPECT_TRUE(GetClassInfo(HINSTANCE(), ClassName, &found)) << "there once the module started";
    EXPECT_TRUE(grid);
    // 52 lies between Level and Release, 3512 between SetSetting and SetBlockText; neither is an
    // entry.
    for (WORD missing : {WORD(1), WORD(52), WORD(3512), WORD(9999)})
        EXPECT_EQ(GetProcAddress(kit, MAKEINTRESOURCE(missing)), nullptr) << missing;
    EXPECT_EQ(GetProcAddress(start, MAKEINTRESOURCE(SetText)), nullptr) << "each module has its own numbers";
    // The parent is a real window but no grid, so the entry refuses it.
    EXPECT_FALSE(Call<SetCountProc>(SetRowCount)(HWND(parent), 3)) << "a window that is no grid";
}

TEST_F(Grids, ReleaseTakesTheClassAwayOnceNoGridIsOpenAndStartBringsItBack)
{
    auto release = reinterpret_cast<ReleaseProc>(GetProcAddress(start, MAKEINTRESOURCE(Release)));
    auto startKit = reinterpret_cast<StartProc>(GetProcAddress(start, MAKEINTRESOURCE(Start)));
    ASSERT_TRUE(release && startKit);
    WNDCLASS found{};
    // The fixture's grid is still open, so release must fail and the class stay.
    EXPECT_FALSE(release()) << "a grid is still open";
    EXPECT_TRUE(GetClassInfo(HINSTANCE(), ClassName, &found));
    DestroyWindow(grid);
    EXPECT_TRUE(release());
    EXPECT_FALSE(GetClassInfo(HINSTANCE(), ClassName, &found));
    EXPECT_TRUE(startKit(HINSTANCE()));
    EXPECT_TRUE(GetClassInfo(HINSTANCE(), ClassName, &found));
}

TEST_F(Grids, CellsReadBackAsTheDataScreensSetThem)
{
    LoadDataScreen();
    struct Case {
        std::int32_t column, row;
        std::string text, value;
    } cases[] = {
        {1, 1, "Space 1", "Space 1"}, {2, 3, "103.00", "103.00"},       // the number type's two decimals
        {3, 2, "Medium", "2"},                                          // a choice reads as its index
        {3, 4, "- undefined -", "0"}, {1, HeaderIndex, "Name", "Name"}, // header texts
        {4, 12, "fixed", "fixed"},    {1, 13, "", ""},                  // beyond the rows
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(c.column, c.row), c.text) << c.column << "," << c.row;
        EXPECT_EQ(Value(c.column, c.row), c.value) << c.column << "," << c.row;
    }

    // After these two calls, column 2 of row 3 is empty and the choice of 9, beyond the four
    // items, leaves column 3 of row 2 with no value.
    Call<CellProc>(ClearCell)(grid, 2, 3);
    Call<SetTextProc>(SetChoice)(grid, 3, 2, "9");
    EXPECT_EQ(Text(2, 3), "");
    EXPECT_EQ(Value(3, 2), "") << "an index beyond the items chooses nothing";
    // Shrinking to 2 rows and growing back to 12 leaves rows 3 to 12 empty.
    Call<SetCountProc>(SetRowCount)(grid, 2);
    Call<SetCountProc>(SetRowCount)(grid, 12);
    EXPECT_EQ(Text(1, 5), "") << "rows taken away take their cells along";

    // Headers, cells separated by tabs and rows by CR LF, from the corner.
    Call<SetBlockTextProc>(SetBlockText)(grid, HeaderIndex, HeaderIndex, 4, HeaderIndex, " \tA\tB\tC\tD", 10);
    // Three rows of the row-header column, one text per CR LF-separated line; 15 is the exact
    // count of characters.
    Call<SetBlockTextProc>(SetBlockText)(grid, HeaderIndex, 1, HeaderIndex, 3, "one\r\ntwo\r\nthree", 15);
    // The corner cell gets the first tab-separated field, the single space.
    EXPECT_EQ(Text(HeaderIndex, HeaderIndex), " ");
    EXPECT_EQ(Text(4, HeaderIndex), "D");
    EXPECT_EQ(Text(HeaderIndex, 3), "three");
}

// A text longer than 0x7FFF characters reads back as its first 0x7FFF, by
// text and by value alike: a buffer sized by the reported length holds it.
TEST_F(Grids, ALongTextReadsBackCutToTheLengthTheKitReports)
{
    Call<SetCountProc>(SetColumnCount)(grid, 1);
    Call<SetCountProc>(SetRowCount)(grid, 1);
    // 100 characters more than 0x7FFF (32767), the reported length's cap.
    const std::string text(0x7FFF + 100, 'a');
    ASSERT_TRUE(Call<SetTextProc>(SetText)(grid, 1, 1, text.c_str()));
    EXPECT_EQ(Call<GetTextLengthProc>(GetTextLength)(grid, 1, 1), 0x7FFF);
    for (WORD entry : {GetText, GetValue}) {
        // Filled with 'x' and one larger than the text, so writes past the cut stay detectable.
        std::string buffer(text.size() + 1, 'x');
        if (entry == GetText)
            EXPECT_EQ(Call<GetTextProc>(GetText)(grid, 1, 1, buffer.data()), 0x7FFF);
        else
            EXPECT_TRUE(Call<GetValueProc>(GetValue)(grid, 1, 1, buffer.data()));
        // The first NUL at 0x7FFF and an 'x' still at 0x8000 mean exactly 0x7FFF characters and
        // one terminator were written.
        EXPECT_EQ(buffer.find('\0'), std::size_t(0x7FFF)) << entry;
        EXPECT_EQ(buffer[0x8000], 'x') << entry << ": nothing written past the end";
    }
}

TEST_F(Grids, AChoiceCellsItemsAnswerTheComboBoxMessages)
{
    LoadDataScreen();
    auto message = Call<ChoiceMessageProc>(ChoiceMessage);
    constexpr WORD AddString = CB_ADDSTRING, GetCurSel = CB_GETCURSEL, InsertString = CB_INSERTSTRING,
                   ResetContent = CB_RESETCONTENT, SetCurSel = CB_SETCURSEL;
    // Empties the items of this cell only; the column's items stay with the other rows.
    EXPECT_EQ(message(grid, 3, 1, ResetContent, 0, 0), 0);
    std::string red = "Red", blue = "Blue", green = "Green";
    auto pointer = [](const std::string& s) { return reinterpret_cast<LPARAM>(s.c_str()); };
    // AddString returns the new index: Green 0, then Red 1; InsertString at 0 puts Blue first,
    // leaving Blue, Green, Red.
    EXPECT_EQ(message(grid, 3, 1, AddString, 0, pointer(green)), 0);
    EXPECT_EQ(message(grid, 3, 1, AddString, 0, pointer(red)), 1);
    EXPECT_EQ(message(grid, 3, 1, InsertString, 0, pointer(blue)), 0);
    // After the insert, index 1 is Green and index 2 is Red.
    EXPECT_EQ(message(grid, 3, 1, SetCurSel, 1, 0), 1);
    EXPECT_EQ(Text(3, 1), "Green");
    EXPECT_EQ(message(grid, 3, 1, SetCurSel, 2, 0), 2);
    EXPECT_EQ(Text(3, 1), "Red");
    EXPECT_EQ(message(grid, 3, 1, GetCurSel, 0, 0), 2);
    EXPECT_EQ(Value(3, 2), "2") << "the cell's own items leave the column's alone";
}

TEST_F(Grids, CellsLieWhereTheHeadersWidthsAndFrozenColumnsPutThem)
{
    LoadDataScreen(30);
    RECT cell{};
    // 40 for the header column plus 100 for column 1 puts column 2 at 140; the 24-pixel header row
    // puts row 1 at 24.
    ASSERT_TRUE(Call<GetCellRectProc>(GetCellRect)(grid, 2, 1, &cell));
    EXPECT_EQ(cell.left, 140);
    EXPECT_EQ(cell.top, 24);
    EXPECT_EQ(cell.right, 240);
    EXPECT_EQ(cell.bottom, 44);
    RECT area{};
    ASSERT_TRUE(Call<GetCellAreaProc>(GetCellArea)(grid, &area));
    // Thirty rows of 20 pixels outgrow the 200 pixels of cells, so a vertical scroll bar shows.
    EXPECT_LE(area.right, 400) << "the vertical scroll bar takes its room";
    EXPECT_FALSE(Call<GetCellRectProc>(GetCellRect)(grid, 2, 30, &cell)) << "not in view";

    struct Point {
        std::int16_t x, y;
        std::int32_t column, row;
    } points[] = {{150, 30, 2, 1}, {10, 30, 0, 1}, {150, 5, 2, 0}, {39, 23, 0, 0}, {50, 25, 1, 1}};
    for (const Point& p : points) {
        std::int32_t column = -5, row = -5;
        Call<CellAtPointProc>(CellAtPoint)(grid, &column, &row, p.x, p.y);
        EXPECT_EQ(column, p.column) << p.x << "," << p.y;
        EXPECT_EQ(row, p.row) << p.x << "," << p.y;
    }

    // Scrolled: the frozen column stays, the others move under it.
    Call<ShowCellProc>(ShowCell)(grid, 3, 10, CellAtTopLeft);
    ASSERT_TRUE(Call<GetCellRectProc>(GetCellRect)(grid, 1, 10, &cell));
    EXPECT_EQ(cell.left, 40);
    EXPECT_EQ(cell.top, 24);
    ASSERT_TRUE(Call<GetCellRectProc>(GetCellRect)(grid, 3, 10, &cell));
    EXPECT_EQ(cell.left, 140);
    EXPECT_FALSE(Call<GetCellRectProc>(GetCellRect)(grid, 2, 10, &cell))
        << "scrolled away behind the frozen one";
}

// Where each text goes, as the grid's device context writes it.
class TextPlaces : public gdi::internal::DcRecorder {
public:
    // Keeps only TextOut arguments; the test reads their leading number as the text's x.
    void Record(HDC, std::string_view call, std::string_view arguments) override
    {
        if (call == "TextOut")
            calls.emplace_back(arguments);
    }
    std::vector<std::string> calls;
};

// A column title wider than its column starts at the column's left edge and
// loses its end; a title that fits stays centred.
TEST_F(Grids, ATitleWiderThanItsColumnKeepsItsBeginning)
{
    LoadDataScreen();
    // Column 2's title becomes far wider than its 100 pixels; column 1 keeps "Name", which fits.
    Call<SetTextProc>(SetText)(grid, 2, HeaderIndex, "Replacement Names Of Spaces");
    RECT title{}, fits{};
    ASSERT_TRUE(Call<GetCellRectProc>(GetCellRect)(grid, 2, HeaderIndex, &title));
    ASSERT_TRUE(Call<GetCellRectProc>(GetCellRect)(grid, 1, HeaderIndex, &fits));
    // Attached only around this one repaint, so the load's painting is not logged; nullptr
    // detaches it.
    auto log = std::make_shared<TextPlaces>();
    ASSERT_TRUE(user::internal::AttachWindowRecorder(grid, log));
    InvalidateRect(grid, nullptr, TRUE);
    UpdateWindow(grid);
    user::internal::AttachWindowRecorder(grid, nullptr);
    std::optional<int> longX, shortX;
    for (const std::string& call : log->calls) {
        // std::stoi reads the x at the start of the argument text and ignores the rest.
        int x = std::stoi(call);
        // ", Name," matches the header text alone, not the "Space n" cells.
        if (call.find("Replacement") != std::string::npos)
            longX = x;
        else if (call.find(", Name,") != std::string::npos)
            shortX = x;
    }
    ASSERT_TRUE(longX && shortX);
    EXPECT_GE(*longX, title.left);
    // Within 4 pixels of the title cell's left edge: the start is kept and the end cut.
    EXPECT_LE(*longX, title.left + 4);
    // More than 20 pixels in: "Name" stands centred in its 100-pixel column.
    EXPECT_GT(*shortX, fits.left + 20) << "centred";
}

// The texts a grid draws, each with the rectangle it is drawn into.
class TextRooms : public gdi::internal::DcRecorder {
public:
    // Keeps DrawText calls with the rectangle and format read from their last brace; DT_CALCRECT
    // calls only measure, so they are dropped.
    void Record(HDC, std::string_view call, std::string_view arguments) override
    {
        if (call != "DrawText")
            return;
        const std::string line(arguments);
        const size_t brace = line.rfind('{');
        int left = 0, top = 0, right = 0, bottom = 0;
        unsigned format = 0;
        if (brace == std::string::npos ||
            std::sscanf(line.c_str() + brace, "{%d, %d, %d, %d}, %x", &left, &top, &right, &bottom,
                        &format) != 5 ||
            (format & DT_CALCRECT))
            return;
        // Keyed by the argument text up to the first ", "; a later draw of the same text replaces
        // the earlier one.
        rooms[line.substr(0, line.find(", "))] = {left, right, format};
    }
    struct Room {
        int left, right;
        unsigned format;
    };
    std::map<std::string, Room> rooms;
};

// Column and row titles stand where they show: the title of a column that
// runs past the grid's right edge is centred in the part of the column in
// sight, and a title wider than the margins of its cell takes the whole
// face between the cell's raised edges.
TEST_F(Grids, TitlesStandInTheShownPartOfTheirCellAndUseItsWholeFace)
{
    LoadDataScreen();
    Call<SetTextProc>(SetText)(grid, 4, HeaderIndex, "Key");
    Call<SetTextProc>(SetText)(grid, HeaderIndex, 2, "Wide");
    // The row titles' column two pixels wider than "Wide", less than the
    // six of its two margins.
    HDC dc = GetDC(grid);
    // Measures "Wide" in the grid's own font, from WM_GETFONT, so the width matches what the grid
    // draws; the old font goes back before the DC is released.
    HGDIOBJ old = SelectObject(dc, HFONT(static_cast<WORD>(SendMessage(grid, WM_GETFONT, 0, 0))));
    SIZE wide{};
    GetTextExtentPoint(dc, "Wide", 4, &wide);
    SelectObject(dc, old);
    ReleaseDC(grid, dc);
    Call<SetPixelsProc>(SetColumnPixels)(grid, HeaderIndex, static_cast<std::int16_t>(wide.cx + 3));

    RECT client{}, last{}, titles{};
    GetClientRect(grid, &client);
    ASSERT_TRUE(Call<GetCellRectProc>(GetCellRect)(grid, 4, HeaderIndex, &last));
    ASSERT_TRUE(Call<GetCellRectProc>(GetCellRect)(grid, HeaderIndex, 2, &titles));
    // Four 100-pixel columns after the header column reach past the client area.
    ASSERT_GT(last.right, client.right) << "the last column runs past the edge";
    auto log = std::make_shared<TextRooms>();
    ASSERT_TRUE(user::internal::AttachWindowRecorder(grid, log));
    InvalidateRect(grid, nullptr, TRUE);
    UpdateWindow(grid);
    user::internal::AttachWindowRecorder(grid, nullptr);

    ASSERT_EQ(log->rooms.count("Key"), 1u);
    const TextRooms::Room key = log->rooms["Key"];
    // The title lies wholly in the part of column 4 left of the client edge, and is centred there.
    EXPECT_GE(key.left, last.left);
    EXPECT_LE(key.right, client.right);
    EXPECT_TRUE(key.format & DT_CENTER);
    ASSERT_EQ(log->rooms.count("Wide"), 1u);
    const TextRooms::Room row = log->rooms["Wide"];
    // One pixel in from the cell's left edge, inside its raised edge.
    EXPECT_EQ(row.left, titles.left + 1);
    EXPECT_GE(row.right - row.left, wide.cx) << "room for the whole title";
    EXPECT_TRUE(row.format & DT_CENTER);
}

// A data screen reads the two visible positions before it reloads and puts
// them back after: the first lowered by one, shown at the top left, then
// the second shown with the least scrolling.
TEST_F(Grids, AReloadPutsTheScrolledPositionBack)
{
    LoadDataScreen(30);
    // The first call puts row 12 at the top; the second finds the cell already in view and scrolls
    // nothing.
    Call<ShowCellProc>(ShowCell)(grid, 2, 12, CellAtTopLeft);
    Call<ShowCellProc>(ShowCell)(grid, 2, 12, AnyPosition);
    std::int32_t startColumn = 0, startRow = 0, endColumn = 0, endRow = 0;
    Call<GetCellProc>(GetVisibleStart)(grid, &startColumn, &startRow);
    Call<GetCellProc>(GetVisibleEnd)(grid, &endColumn, &endRow);
    EXPECT_EQ(startRow, 12);
    EXPECT_GT(endRow, startRow);

    LoadDataScreen(30);
    // Clamped to 1 so the first cell shown is never column or row 0.
    Call<ShowCellProc>(ShowCell)(grid, std::max(startColumn - 1, 1), std::max(startRow - 1, 1),
                                 CellAtTopLeft);
    // Row startRow-1 at the top leaves endRow just below the whole rows in view, so the least
    // scrolling moves down one row and the start comes back to startRow.
    Call<ShowCellProc>(ShowCell)(grid, endColumn, endRow, AnyPosition);
    std::int32_t column = 0, row = 0;
    Call<GetCellProc>(GetVisibleStart)(grid, &column, &row);
    EXPECT_EQ(row, startRow);
    Call<GetCellProc>(GetVisibleEnd)(grid, &column, &row);
    EXPECT_EQ(row, endRow);
}

TEST_F(Grids, MovingTheActiveCellTellsTheGridThenItsParent)
{
    LoadDataScreen();
    SetFocus(grid);
    program.PumpUntilIdle();
    // From the starting active cell (1, 1): Down goes to (1, 2), then Right to (2, 2).
    program.Key(VK_DOWN);
    program.Key(VK_RIGHT);
    program.PumpUntilIdle();
    EXPECT_EQ(Active(), std::make_pair(2, 2));
    Call<CellProc>(SetActiveCell)(grid, 3, 5);
    Call<CellProc>(SetActiveCell)(grid, 3, 5); // staying put says nothing
    // SetActiveCell is told like a keyboard move; the second call to (3, 5) adds nothing, so there
    // are three records.
    std::vector<Heard> expected = {
        {CellLeavingMessage, GridId, 1, 1, 1, 2},
        {CellLeavingMessage, GridId, 1, 2, 2, 2},
        {CellLeavingMessage, GridId, 2, 2, 3, 5},
    };
    EXPECT_EQ(HeardByParent(), expected);
    // The data screen has 4 columns, so column 5 is refused.
    EXPECT_FALSE(Call<CellProc>(SetActiveCell)(grid, 5, 1)) << "no such column";
}

TEST_F(Grids, TypingReplacesTheCellAndTheEditEndsBeforeTheCellChanges)
{
    LoadDataScreen();
    SetFocus(grid);
    Call<CellProc>(SetActiveCell)(grid, 1, 2);
    program.PumpUntilIdle();
    HeardByParent().clear();
    // Typing replaces the text; Enter ends the edit, with changed 1, before the cell is left for
    // row 3.
    program.TypeText("Lobby\n");
    program.PumpUntilIdle();
    EXPECT_EQ(Text(1, 2), "Lobby");
    EXPECT_EQ(Active(), std::make_pair(1, 3)) << "Enter moves down";
    std::vector<Heard> expected = {
        {EditEndedMessage, GridId, 1, 2, 1, 0},
        {CellLeavingMessage, GridId, 1, 2, 1, 3},
    };
    EXPECT_EQ(HeardByParent(), expected);

    // F2 keeps the text; Escape drops what was typed, and says nothing changed.
    HeardByParent().clear();
    // Only EditEnded, with changed 0: the active cell stays on row 3, so it is not left.
    program.Key(VK_F2);
    program.TypeText("XYZ");
    program.Key(VK_ESCAPE);
    program.PumpUntilIdle();
    EXPECT_EQ(Text(1, 3), "Space 3");
    expected = {{EditEndedMessage, GridId, 1, 3, 0, 0}};
    EXPECT_EQ(HeardByParent(), expected);

    // Longer than the type allows: cut at its length.
    program.TypeText("ABCDEFGHIJK\t");
    program.PumpUntilIdle();
    EXPECT_EQ(Text(1, 3), "ABCDEFGH");
    EXPECT_EQ(Active(), std::make_pair(2, 3)) << "Tab moves right";
}

TEST_F(Grids, FocusLeavingTheGridEndsTheEditThenSaysTheCellsAreLeft)
{
    LoadDataScreen();
    HWND other = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE, 10, 300, 100, 20, parent, HMENU(),
                              HINSTANCE(), nullptr);
    SetFocus(grid);
    Call<CellProc>(SetActiveCell)(grid, 2, 4);
    program.PumpUntilIdle();
    HeardByParent().clear();
    // Typed into the number column, shown afterwards with its two decimals as "55.50".
    program.TypeText("55.5");
    program.PumpUntilIdle();
    SetFocus(other);
    program.PumpUntilIdle();
    EXPECT_EQ(Text(2, 4), "55.50");
    std::vector<Heard> expected = {
        {EditEndedMessage, GridId, 2, 4, 1, 0},
        {CellLeavingMessage, GridId, 2, 4, 0, 0},
    };
    EXPECT_EQ(HeardByParent(), expected);

    // Without an edit, leaving says so alone.
    HeardByParent().clear();
    // Focus coming back to the grid adds no record.
    SetFocus(grid);
    SetFocus(other);
    program.PumpUntilIdle();
    expected = {{CellLeavingMessage, GridId, 2, 4, 0, 0}};
    EXPECT_EQ(HeardByParent(), expected);
}

// A number cell writes the numbers within its limits with its decimals,
// and hands any other entry on as typed: its owner judges it.
TEST_F(Grids, NumberCellsWriteTheirNumbersAndHandOnAnyOtherEntryAsTyped)
{
    LoadDataScreen();
    SetFocus(grid);
    struct Case {
        const char* typed;
        const char* kept;
        std::int16_t changed;
    } cases[] = {
        {"1,234.5", "1,234.5", 1}, // beyond the type's maximum of 1000
        {"-12.345", "-12.35", 1},  {"12x", "12x", 1},    {"101.001.8", "101.001.8", 1},
        {"101", "101.00", 0},      {"999", "999.00", 1},
    };
    for (const Case& c : cases) {
        Call<SetNumberProc>(SetNumber)(grid, 2, 1, 101.0);
        Call<CellProc>(SetActiveCell)(grid, 2, 1);
        program.PumpUntilIdle();
        HeardByParent().clear();
        program.TypeText(c.typed);
        program.Key(VK_RETURN);
        program.PumpUntilIdle();
        EXPECT_EQ(Text(2, 1), c.kept) << c.typed;
        ASSERT_FALSE(HeardByParent().empty());
        // front() is the EditEnded record, as the edit ends before any move.
        EXPECT_EQ(HeardByParent().front().c, c.changed) << c.typed;
    }
}

TEST_F(Grids, LockedAndDisplayCellsRefuseEditing)
{
    LoadDataScreen();
    BYTE display[CellTypeSize];
    // The display type, given to row 5 of column 1 only.
    Call<FillDisplayTypeProc>(FillDisplayType)(display, 1);
    Call<SetCellTypeProc>(SetCellType)(grid, 1, 5, display);
    SetFocus(grid);
    for (auto [column, row] : {std::pair{4, 2}, std::pair{1, 5}}) {
        Call<CellProc>(SetActiveCell)(grid, column, row);
        program.PumpUntilIdle();
        HeardByParent().clear();
        // Both typing and F2 are tried; the cell keeps its text and the parent hears nothing.
        program.TypeText("new");
        program.Key(VK_F2);
        program.PumpUntilIdle();
        EXPECT_EQ(Text(column, row), column == 4 ? "fixed" : "Space 5");
        EXPECT_TRUE(HeardByParent().empty()) << column << "," << row;
    }
}

TEST_F(Grids, AChoiceCellChoosesByLetterAndFromItsList)
{
    LoadDataScreen();
    SetFocus(grid);
    Call<CellProc>(SetActiveCell)(grid, 3, 1); // "Light"
    program.PumpUntilIdle();
    HeardByParent().clear();
    // From Light (1), "m" chooses Medium, index 2, by its first letter.
    program.TypeText("m");
    program.PumpUntilIdle();
    EXPECT_EQ(Value(3, 1), "2");

    // Alt+Down drops the list of the cell's combo box down.
    program.KeyDown(VK_MENU);
    program.Key(VK_DOWN);
    program.KeyUp(VK_MENU);
    program.PumpUntilIdle();
    HWND list = program.FindByClass("combobox", grid);
    ASSERT_TRUE(list) << "the cell's combo box drops its list down";
    EXPECT_TRUE(SendMessage(list, CB_GETDROPPEDSTATE, 0, 0));
    // Down moves from Medium to Heavy and Return takes it and closes the list, whose window is
    // gone after it.
    program.Key(VK_DOWN);
    program.Key(VK_RETURN);
    program.PumpUntilIdle();
    EXPECT_EQ(Text(3, 1), "Heavy");
    EXPECT_FALSE(IsWindow(list));
    // One EditEnded for the letter and one for the list; the cell never changes, so nothing says
    // it was left.
    std::vector<Heard> expected = {
        {EditEndedMessage, GridId, 3, 1, 1, 0},
        {EditEndedMessage, GridId, 3, 1, 1, 0},
    };
    EXPECT_EQ(HeardByParent(), expected);
}

TEST_F(Grids, AButtonCellTellsTheParentWhenClicked)
{
    LoadDataScreen();
    BYTE button[CellTypeSize];
    // A button titled "Edit", all its other numbers 0.
    Call<FillButtonTypeProc>(FillButtonType)(button, 0, 0, "Edit", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    Call<SetCellTypeProc>(SetCellType)(grid, 2, 6, button);
    program.PumpUntilIdle();
    POINT centre = CentreOf(2, 6);
    HeardByParent().clear();
    program.Click(centre.x, centre.y);
    program.PumpUntilIdle();
    ASSERT_FALSE(HeardByParent().empty());
    // back() rather than front(): the click may first make (2, 6) the active cell, adding a
    // CellLeaving before the button's WM_COMMAND.
    EXPECT_EQ(HeardByParent().back(), (Heard{WM_COMMAND, GridId, ButtonClickedCode, 0, 0, 0}));
    std::int32_t column = 0, row = 0;
    EXPECT_TRUE(Call<GetCellProc>(GetPressedCell)(grid, &column, &row));
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(2, 6));
}

// A data screen holds redraw back for its load and never lets it go.
TEST_F(Grids, CellsChangedWhileRedrawIsHeldBackShowOnceTheBatchIsOver)
{
    LoadDataScreen();
    // Redraw is held back again after the load and stays held for the rest of the test.
    Call<SetSettingProc>(SetSetting)(grid, RedrawSetting, FALSE);
    Call<SetColoursProc>(SetColours)(grid, 2, 2, RGB(255, 0, 0), RGB(0, 0, 0));
    RECT rect{};
    ASSERT_TRUE(Call<GetCellRectProc>(GetCellRect)(grid, 2, 2, &rect));
    // Three pixels inside the cell's corner, clear of its grid lines.
    POINT inside{static_cast<std::int16_t>(rect.left + 3), static_cast<std::int16_t>(rect.top + 3)};
    ClientToScreen(grid, &inside);
    // Right after the change the cell is still unpainted; pumping paints it even with redraw still
    // held.
    EXPECT_NE(program.PixelAt(inside.x, inside.y), RGB(255, 0, 0)) << "not while the batch runs";
    program.PumpUntilIdle();
    EXPECT_EQ(program.PixelAt(inside.x, inside.y), RGB(255, 0, 0));
}

// A procedure put in front of the kit's hears its notifications first; what
// it answers goes no further.
LRESULT Answering(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The grid's procedure before Answering replaced it; everything Answering does not answer goes on
// to it.
WNDPROC kitProcedure;
int answered = 0;
LRESULT Answering(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Answered here with 0, so the grid never passes the notification to its parent.
    if (message == CellLeavingMessage) {
        ++answered;
        return 0;
    }
    return CallWindowProc(kitProcedure, window, message, wParam, lParam);
}

TEST_F(Grids, AReplacedProcedureAnswersTheNotificationsInsteadOfTheParent)
{
    LoadDataScreen();
    // SetWindowLong returns the previous procedure, kept for Answering to pass messages on to.
    kitProcedure = WNDPROC(SetWindowLong(grid, GWL_WNDPROC, WNDPROC(Answering).value()));
    answered = 0;
    // Moving from (1, 1) to (2, 2) is one CellLeaving, answered once, and the parent's log stays
    // empty.
    Call<CellProc>(SetActiveCell)(grid, 2, 2);
    EXPECT_EQ(answered, 1);
    EXPECT_TRUE(HeardByParent().empty());
}

TEST_F(Grids, ClickingACellMakesItActiveAndADoubleClickEditsIt)
{
    LoadDataScreen();
    POINT centre = CentreOf(1, 3);
    program.Click(centre.x, centre.y);
    program.PumpUntilIdle();
    EXPECT_EQ(Active(), std::make_pair(1, 3));
    EXPECT_EQ(GetFocus(), grid);
    // A second click on the same cell counts as the double click that opens the cell's edit.
    program.Click(centre.x, centre.y);
    program.PumpUntilIdle();
    HWND editor = GetFocus();
    EXPECT_NE(editor, grid) << "the cell's edit took the focus";
    // The editor that took the focus is a child window of the grid.
    EXPECT_TRUE(IsChild(grid, editor));
}

} // namespace
