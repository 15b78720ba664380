// List boxes under the mouse and the keyboard in each selection kind, their
// messages and answers, owner drawing and sorting by the parent, their own
// scroll bar, and directory listings.
#include "TestWindows.h"

#include <filesystem>
#include <fstream>

using namespace testwindows;

namespace {

const char* const Fruit[] = {"apple", "banana", "cherry", "date",  "elder",
                             "fig",   "grape",  "kiwi",   "lemon", "mango"};

// A parent at the screen's corner with a list at (10, 10): a border of 1,
// then rows of 16 pixels, five of them showing.
class ListBoxes : public Program {
protected:
    ListBoxes()
    {
        parent = TopLevel("P", 0, 0, 300, 300);
        OnMessage([this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            switch (message) {
            case WM_COMMAND:
                if (HIWORD(lParam) != 0 || LOWORD(lParam) != 0)
                    notifications.push_back(HIWORD(lParam));
                return 0;
            case WM_DRAWITEM: {
                auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
                drawn.push_back({item->itemID, item->itemAction, item->itemState, item->itemData,
                                 item->rcItem.top, item->rcItem.bottom});
                return TRUE;
            }
            case WM_MEASUREITEM: {
                auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
                measured.push_back({item->itemID, item->itemData});
                item->itemHeight = item->itemData ? static_cast<UINT>(item->itemData) : 20;
                return TRUE;
            }
            case WM_COMPAREITEM: {
                auto* item = reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam);
                ++comparisons;
                return item->itemData1 < item->itemData2 ? -1 : item->itemData1 > item->itemData2 ? 1 : 0;
            }
            case WM_DELETEITEM:
                deleted.push_back(reinterpret_cast<const DELETEITEMSTRUCT*>(lParam)->itemData);
                return TRUE;
            default:
                (void)wParam;
                return std::nullopt;
            }
        });
        program.PumpUntilIdle();
    }

    HWND MakeList(DWORD style, int count = 10, int height = 82)
    {
        HWND list = CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | WS_BORDER | style, 10, 10, 100,
                                 height, parent, HMENU(WORD(5)), nullptr, nullptr);
        for (int i = 0; i < count; ++i)
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Fruit[i]));
        program.PumpUntilIdle();
        return list;
    }

    static std::vector<int> Selected(HWND list)
    {
        std::vector<int> selected;
        int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            if (SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0)
                selected.push_back(i);
        }
        return selected;
    }

    struct Drawn {
        UINT id, action, state;
        DWORD data;
        int top, bottom;
        bool operator==(const Drawn&) const = default;
    };
    struct Measured {
        UINT id;
        DWORD data;
        bool operator==(const Measured&) const = default;
    };

    HWND parent;
    std::vector<UINT> notifications;
    std::vector<Drawn> drawn;
    std::vector<Measured> measured;
    std::vector<DWORD> deleted;
    int comparisons = 0;
};

// What a user does to the list: rows count from its first shown row.
struct Act {
    enum Kind { Click, ShiftClick, ControlClick, DoubleClick, Key, ShiftKey, Char, DragFromTop } kind;
    int value;
};

void Perform(harness::HeadlessProgram& program, const Act& act)
{
    int y = 11 + act.value * 16 + 8;
    switch (act.kind) {
    case Act::Click:
        program.Click(50, y);
        break;
    case Act::ShiftClick:
    case Act::ControlClick: {
        int modifier = act.kind == Act::ShiftClick ? VK_SHIFT : VK_CONTROL;
        program.KeyDown(modifier);
        program.Click(50, y);
        program.KeyUp(modifier);
        break;
    }
    case Act::DoubleClick:
        program.Click(50, y);
        program.Click(50, y);
        break;
    case Act::Key:
        program.Key(act.value);
        break;
    case Act::ShiftKey:
        program.KeyDown(VK_SHIFT);
        program.Key(act.value);
        program.KeyUp(VK_SHIFT);
        break;
    case Act::Char:
        program.TypeText(std::string(1, static_cast<char>(act.value)));
        break;
    case Act::DragFromTop: // from the first row down to row `value` (below the list for 5)
        program.MouseDown(50, 19);
        program.MouseMove(50, 19 + 16);
        program.MouseMove(50, y);
        program.MouseUp(50, y);
        break;
    }
    program.PumpUntilIdle();
    program.AdvanceClock(1000); // no double click across acts
}

TEST_F(ListBoxes, EachSelectionKindAnswersClicksAndKeys)
{
    const UINT change = LBN_SELCHANGE, dbl = LBN_DBLCLK;
    const DWORD single = LBS_NOTIFY, multiple = LBS_NOTIFY | LBS_MULTIPLESEL,
                extended = LBS_NOTIFY | LBS_EXTENDEDSEL;
    struct Case {
        const char* name;
        DWORD style;
        std::vector<Act> acts;
        std::vector<int> selected;
        int caret;
        int top;
        std::vector<UINT> notes;
    };
    const Case cases[] = {
        {"single click", single, {{Act::Click, 2}}, {2}, 2, 0, {change}},
        {"single click twice on one", single, {{Act::Click, 2}, {Act::Click, 2}}, {2}, 2, 0, {change}},
        {"single without notify", 0, {{Act::Click, 2}}, {2}, 2, 0, {}},
        {"single double click", single, {{Act::DoubleClick, 1}}, {1}, 1, 0, {change, dbl}},
        {"single down twice",
         single,
         {{Act::Key, VK_DOWN}, {Act::Key, VK_DOWN}},
         {2},
         2,
         0,
         {change, change}},
        {"single end scrolls", single, {{Act::Key, VK_END}}, {9}, 9, 5, {change}},
        {"single page down", single, {{Act::Key, VK_NEXT}}, {4}, 4, 0, {change}},
        {"single end then home",
         single,
         {{Act::Key, VK_END}, {Act::Key, VK_HOME}},
         {0},
         0,
         0,
         {change, change}},
        {"single letter", single, {{Act::Char, 'g'}}, {6}, 6, 2, {change}},
        {"single letter again", single, {{Act::Char, 'd'}, {Act::Char, 'd'}}, {3}, 3, 0, {change}},
        {"multiple clicks toggle",
         multiple,
         {{Act::Click, 1}, {Act::Click, 3}, {Act::Click, 1}},
         {3},
         1,
         0,
         {change, change, change}},
        {"multiple keys move the caret only", multiple, {{Act::Key, VK_DOWN}}, {}, 1, 0, {}},
        {"multiple space toggles",
         multiple,
         {{Act::Key, VK_DOWN}, {Act::Key, VK_SPACE}},
         {1},
         1,
         0,
         {change}},
        {"extended shift click",
         extended,
         {{Act::Click, 1}, {Act::ShiftClick, 3}},
         {1, 2, 3},
         3,
         0,
         {change, change}},
        {"extended control click",
         extended,
         {{Act::Click, 1}, {Act::ShiftClick, 3}, {Act::ControlClick, 2}},
         {1, 3},
         2,
         0,
         {change, change, change}},
        {"extended click alone",
         extended,
         {{Act::Click, 1}, {Act::ShiftClick, 3}, {Act::Click, 4}},
         {4},
         4,
         0,
         {change, change, change}},
        {"extended shift down",
         extended,
         {{Act::Click, 0}, {Act::ShiftKey, VK_DOWN}, {Act::ShiftKey, VK_DOWN}},
         {0, 1, 2},
         2,
         0,
         {change, change, change}},
        {"extended down", extended, {{Act::Click, 2}, {Act::Key, VK_DOWN}}, {3}, 3, 0, {change, change}},
        {"single drag past the bottom scrolls", single, {{Act::DragFromTop, 5}}, {5}, 5, 1, {change}},
        {"extended drag takes a range", extended, {{Act::DragFromTop, 2}}, {0, 1, 2}, 2, 0, {change}},
        {"multiple drag leaves the selection", multiple, {{Act::DragFromTop, 2}}, {0}, 0, 0, {change}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND list = MakeList(c.style);
        SetFocus(list);
        program.PumpUntilIdle();
        notifications.clear();
        for (const Act& act : c.acts)
            Perform(program, act);
        EXPECT_EQ(Selected(list), c.selected);
        EXPECT_EQ(SendMessage(list, LB_GETCARETINDEX, 0, 0), c.caret);
        EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), c.top);
        EXPECT_EQ(notifications, c.notes);
        EXPECT_EQ(GetCapture(), HWND());
        DestroyWindow(list);
    }
}

TEST_F(ListBoxes, FocusIsToldAndDrawnAndTheSelectionIsHighlighted)
{
    HWND list = MakeList(LBS_NOTIFY);
    HWND other = MakeList(0, 0);
    MoveWindow(other, 150, 10, 100, 82, TRUE);
    notifications.clear();
    program.Click(50, 11 + 16 + 8);
    program.PumpUntilIdle();
    EXPECT_EQ(GetFocus(), list);
    EXPECT_EQ(notifications, (std::vector<UINT>{LBN_SETFOCUS, LBN_SELCHANGE}));
    EXPECT_EQ(program.PixelAt(60, 11 + 16 + 8), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(program.PixelAt(60, 11 + 8), GetSysColor(COLOR_WINDOW));
    notifications.clear();
    SetFocus(other);
    program.PumpUntilIdle();
    EXPECT_EQ(notifications, (std::vector<UINT>{LBN_KILLFOCUS, LBN_SETFOCUS}));
    EXPECT_EQ(SendMessage(list, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_WANTARROWS | DLGC_WANTCHARS));
}

TEST_F(ListBoxes, MessagesAnswerWithIndexesCountsAndErrors)
{
    HWND sorted = MakeList(LBS_SORT, 0);
    for (const char* text : {"pear", "Apple", "fig", "apricot"})
        SendMessage(sorted, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    auto text = [&](HWND list, int index) {
        char buffer[64] = "";
        LRESULT length =
            SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
        return length == LB_ERR ? std::string("ERR") : std::string(buffer);
    };
    EXPECT_EQ(text(sorted, 0) + "," + text(sorted, 1) + "," + text(sorted, 2) + "," + text(sorted, 3),
              "Apple,apricot,fig,pear");
    auto find = [](HWND list, UINT message, int start, const char* wanted) {
        return SendMessage(list, message, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(wanted));
    };

    HWND list = MakeList(0, 5);
    struct Case {
        const char* name;
        LRESULT answer;
        LRESULT expected;
    };
    const Case cases[] = {
        {"insert in place", SendMessage(list, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("blue")), 1},
        {"insert past the end", SendMessage(list, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("x")), LB_ERR},
        {"insert at the end",
         SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("zebra")), 6},
        {"count", SendMessage(list, LB_GETCOUNT, 0, 0), 7},
        {"delete answers the count left", SendMessage(list, LB_DELETESTRING, 6, 0), 6},
        {"delete a missing item", SendMessage(list, LB_DELETESTRING, 6, 0), LB_ERR},
        {"text length", SendMessage(list, LB_GETTEXTLEN, 2, 0), 6},
        {"text of a missing item", SendMessage(list, LB_GETTEXTLEN, 6, 0), LB_ERR},
        {"find a prefix, case ignored", find(list, LB_FINDSTRING, -1, "BAN"), 2},
        {"find wraps round", find(list, LB_FINDSTRING, 3, "b"), 1},
        {"find exact", find(list, LB_FINDSTRINGEXACT, -1, "blu"), LB_ERR},
        {"find exact whole", find(list, LB_FINDSTRINGEXACT, -1, "Blue"), 1},
        {"select a string", find(list, LB_SELECTSTRING, -1, "ch"), 3},
        {"the selection", SendMessage(list, LB_GETCURSEL, 0, 0), 3},
        {"set item data", SendMessage(list, LB_SETITEMDATA, 2, 0x12345678), 0},
        {"item data", SendMessage(list, LB_GETITEMDATA, 2, 0), 0x12345678},
        {"item data of a missing item", SendMessage(list, LB_GETITEMDATA, 9, 0), LB_ERR},
        {"no range selection in a single list", SendMessage(list, LB_SETSEL, 1, 2), LB_ERR},
        {"no selection count either", SendMessage(list, LB_GETSELCOUNT, 0, 0), LB_ERR},
        {"clearing the selection", SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR},
        {"nothing selected", SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR},
        {"item height", SendMessage(list, LB_GETITEMHEIGHT, 0, 0), 16},
        {"top index out of range", SendMessage(list, LB_SETTOPINDEX, 8, 0), LB_ERR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.answer, c.expected) << c.name;

    HWND multiple = MakeList(LBS_MULTIPLESEL, 6);
    EXPECT_EQ(SendMessage(multiple, LB_SETCURSEL, 1, 0), LB_ERR);
    SendMessage(multiple, LB_SELITEMRANGE, TRUE, MAKELPARAM(1, 3));
    SendMessage(multiple, LB_SETSEL, FALSE, 2);
    int items[8] = {};
    EXPECT_EQ(SendMessage(multiple, LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(items)), 2);
    EXPECT_EQ(std::vector<int>(items, items + 2), (std::vector<int>{1, 3}));
    EXPECT_EQ(SendMessage(multiple, LB_GETSELCOUNT, 0, 0), 2);
    SendMessage(multiple, LB_SETSEL, TRUE, -1);
    EXPECT_EQ(SendMessage(multiple, LB_GETSELCOUNT, 0, 0), 6);
    RECT r{};
    SendMessage(multiple, LB_SETTOPINDEX, 1, 0);
    EXPECT_EQ(SendMessage(multiple, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&r)), 1);
    EXPECT_EQ((std::vector<int>{r.top, r.bottom}), (std::vector<int>{32, 48}));
    SendMessage(multiple, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(multiple, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ListBoxes, TheOwnScrollBarShowsWhenItemsOverflowAndScrollsTheList)
{
    HWND list = MakeList(LBS_NOTIFY | WS_VSCROLL, 3);
    EXPECT_FALSE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL) << "three items fit";
    for (int i = 3; i < 10; ++i)
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Fruit[i]));
    program.PumpUntilIdle();
    EXPECT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
    int minimum = -1, maximum = -1;
    GetScrollRange(list, SB_VERT, &minimum, &maximum);
    EXPECT_EQ(maximum, 5);
    // The bar lies at x 93-109 within the list's border: its down arrow at the bottom.
    program.Click(101, 10 + 1 + 80 - 5);
    program.PumpUntilIdle();
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 1);
    SendMessage(list, LB_SETCURSEL, 9, 0);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 5) << "the selection is brought into view";
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 5);
    while (SendMessage(list, LB_GETCOUNT, 0, 0) > 4)
        SendMessage(list, LB_DELETESTRING, 0, 0);
    EXPECT_FALSE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);

    HWND wide = MakeList(WS_HSCROLL, 2);
    EXPECT_FALSE(GetWindowLong(wide, GWL_STYLE) & WS_HSCROLL);
    SendMessage(wide, LB_SETHORIZONTALEXTENT, 300, 0);
    EXPECT_TRUE(GetWindowLong(wide, GWL_STYLE) & WS_HSCROLL);
    EXPECT_EQ(SendMessage(wide, LB_GETHORIZONTALEXTENT, 0, 0), 300);
}

TEST_F(ListBoxes, AParentWantingKeysDecidesWhereTheyGo)
{
    HWND list = MakeList(LBS_NOTIFY | LBS_WANTKEYBOARDINPUT);
    std::vector<std::pair<WPARAM, int>> asked;
    LRESULT answer = -1;
    OnMessage([&](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (message != WM_VKEYTOITEM)
            return std::nullopt;
        asked.push_back({wParam, static_cast<int>(HIWORD(lParam))});
        EXPECT_EQ(LOWORD(lParam), list.value());
        return answer;
    });
    SetFocus(list);
    struct Case {
        LRESULT answer;
        int caret;
    };
    const Case cases[] = {{-1, 1}, {-2, 1}, {7, 7}};
    for (const Case& c : cases) {
        answer = c.answer;
        program.Key(VK_DOWN);
        program.PumpUntilIdle();
        EXPECT_EQ(SendMessage(list, LB_GETCARETINDEX, 0, 0), c.caret) << c.answer;
    }
    EXPECT_EQ(asked, (std::vector<std::pair<WPARAM, int>>{{VK_DOWN, 0}, {VK_DOWN, 1}, {VK_DOWN, 1}}));
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 7);
}

TEST_F(ListBoxes, TabStopsPlaceTheColumnsOfAnItem)
{
    // One stop at 20 dialog units: 35 pixels of the 7-pixel system font.
    auto inkBetween = [&](int from, int to) {
        for (int x = from; x < to; ++x) {
            for (int y = 11; y < 27; ++y) {
                if (program.PixelAt(x, y) == GetSysColor(COLOR_WINDOWTEXT))
                    return true;
            }
        }
        return false;
    };
    const int stops[] = {20};
    HWND tabbed = MakeList(LBS_USETABSTOPS, 0);
    SendMessage(tabbed, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops));
    SendMessage(tabbed, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a\tb"));
    program.PumpUntilIdle();
    EXPECT_FALSE(inkBetween(11 + 2 + 8, 11 + 2 + 35));
    EXPECT_TRUE(inkBetween(11 + 2 + 35, 11 + 2 + 42));
}

TEST_F(ListBoxes, APopUpListTellsItsOwner)
{
    // As a drop-down list: a pop-up window with a border and its own bar.
    HWND popup = CreateWindow("listbox", "", WS_POPUP | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 150,
                              150, 100, 50, parent, nullptr, nullptr, nullptr);
    for (const char* text : Fruit)
        SendMessage(popup, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    program.PumpUntilIdle();
    EXPECT_TRUE(GetWindowLong(popup, GWL_STYLE) & WS_VSCROLL);
    notifications.clear();
    program.Click(170, 151 + 16 + 8);
    program.PumpUntilIdle();
    EXPECT_EQ(notifications, (std::vector<UINT>{LBN_SELCHANGE}));
    EXPECT_EQ(SendMessage(popup, LB_GETCURSEL, 0, 0), 1);
    notifications.clear();
    SetFocus(parent);
    EXPECT_EQ(notifications, (std::vector<UINT>{LBN_KILLFOCUS}));
}

TEST_F(ListBoxes, IntegralHeightDropsAPartialRow)
{
    HWND list = MakeList(0, 0, 90);
    EXPECT_EQ(program.State(list).client.bottom, 80);
    HWND exact = MakeList(LBS_NOINTEGRALHEIGHT, 0, 90);
    EXPECT_EQ(program.State(exact).client.bottom, 88);

    // A dialog's font comes after creation and changes the rows' height.
    HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    SendMessage(list, WM_SETFONT, font.value(), 0);
    program.PumpUntilIdle();
    int row = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    ASSERT_NE(row, 16);
    EXPECT_EQ(program.State(list).client.bottom % row, 0) << "rows of " << row;
    SendMessage(exact, WM_SETFONT, font.value(), 0);
    EXPECT_EQ(program.State(exact).client.bottom, 88);
    DestroyWindow(list);
    DestroyWindow(exact);
    DeleteObject(font);
}

TEST_F(ListBoxes, OwnerDrawnListsAskTheirParentToMeasureDrawSortAndForget)
{
    // Fixed: measured once at creation; each item drawn with its data and state.
    HWND fixed = MakeList(LBS_OWNERDRAWFIXED | LBS_NOTIFY, 0);
    EXPECT_EQ(measured, (std::vector<Measured>{{0, 0}}));
    for (DWORD data : {7u, 8u})
        SendMessage(fixed, LB_ADDSTRING, 0, static_cast<LPARAM>(data));
    drawn.clear();
    program.PumpUntilIdle();
    EXPECT_EQ(drawn,
              (std::vector<Drawn>{{0, ODA_DRAWENTIRE, 0, 7, 0, 20}, {1, ODA_DRAWENTIRE, 0, 8, 20, 40}}));
    drawn.clear();
    SetFocus(fixed);
    program.Click(50, 11 + 20 + 5);
    program.PumpUntilIdle();
    EXPECT_EQ(drawn, (std::vector<Drawn>{{0, ODA_FOCUS, ODS_FOCUS, 7, 0, 20},
                                         {0, ODA_FOCUS, 0, 7, 0, 20},
                                         {1, ODA_FOCUS, ODS_FOCUS, 8, 20, 40},
                                         {1, ODA_SELECT, ODS_SELECTED | ODS_FOCUS, 8, 20, 40}}));
    char data[4] = {};
    EXPECT_EQ(SendMessage(fixed, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(data)), 4);
    EXPECT_EQ(SendMessage(fixed, LB_FINDSTRING, static_cast<WPARAM>(-1), 8), 1) << "found by its data";

    // Variable and sorted, without strings: measured per item with its data,
    // placed by the parent's comparisons.
    measured.clear();
    HWND variable = MakeList(LBS_OWNERDRAWVARIABLE | LBS_SORT | LBS_NOINTEGRALHEIGHT | WS_VSCROLL, 0, 82);
    for (DWORD height : {30u, 10u, 25u, 20u})
        SendMessage(variable, LB_ADDSTRING, 0, static_cast<LPARAM>(height));
    EXPECT_GT(comparisons, 0);
    EXPECT_EQ(measured, (std::vector<Measured>{{0, 30}, {0, 10}, {1, 25}, {1, 20}}));
    std::vector<LRESULT> order;
    for (int i = 0; i < 4; ++i)
        order.push_back(SendMessage(variable, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
    EXPECT_EQ(order, (std::vector<LRESULT>{10, 20, 25, 30}));
    EXPECT_EQ(SendMessage(variable, LB_GETITEMHEIGHT, 3, 0), 30);
    RECT r{};
    SendMessage(variable, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.top, 55);
    // 85 pixels of items in 80: the list scrolls by one.
    int minimum = 0, maximum = 0;
    GetScrollRange(variable, SB_VERT, &minimum, &maximum);
    EXPECT_EQ(maximum, 1);

    deleted.clear();
    SendMessage(variable, LB_DELETESTRING, 1, 0);
    EXPECT_EQ(deleted, (std::vector<DWORD>{20}));
    DestroyWindow(variable);
    EXPECT_EQ(deleted, (std::vector<DWORD>{20, 10, 25, 30}));
}

TEST_F(ListBoxes, DirectoriesAreListedAndChosen)
{
    namespace fs = std::filesystem;
    fs::path root = fs::path(program.Drives().DriveC()) / "lbdir";
    fs::create_directories(root / "sub");
    for (const char* name : {"a.txt", "b.txt", "c.dat"})
        std::ofstream(root / name) << "x";
    HWND list = MakeList(LBS_SORT, 0);
    HWND label = CreateWindow("static", "", WS_CHILD | WS_VISIBLE, 150, 10, 140, 20, parent, HMENU(WORD(6)),
                              nullptr, nullptr);
    char path[128] = "C:\\LBDIR\\*.TXT";
    EXPECT_TRUE(DlgDirList(parent, path, 5, 6, DDL_DIRECTORY | DDL_DRIVES));
    EXPECT_STREQ(path, "*.TXT");
    char shown[64] = "";
    GetWindowText(label, shown, sizeof shown);
    EXPECT_STREQ(shown, "C:\\LBDIR");
    std::vector<std::string> entries;
    for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
        char text[32] = "";
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        entries.push_back(text);
    }
    auto has = [&](const char* entry) {
        return std::find(entries.begin(), entries.end(), entry) != entries.end();
    };
    EXPECT_TRUE(has("A.TXT") && has("B.TXT") && has("[..]") && has("[SUB]") && has("[-c-]"));
    EXPECT_FALSE(has("C.DAT") || has("[.]"));

    struct Case {
        const char* entry;
        const char* chosen;
        BOOL place;
    };
    const Case cases[] = {{"A.TXT", "A.TXT", FALSE}, {"[SUB]", "SUB\\", TRUE}, {"[-c-]", "c:", TRUE}};
    for (const Case& c : cases) {
        SendMessage(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(c.entry));
        char chosen[32] = "";
        EXPECT_EQ(DlgDirSelect(parent, chosen, 5), c.place) << c.entry;
        EXPECT_STREQ(chosen, c.chosen);
    }

    char missing[128] = "C:\\NOWHERE\\*.*";
    EXPECT_FALSE(DlgDirList(parent, missing, 5, 0, 0));
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(list, LB_DIR, DDL_EXCLUSIVE | DDL_DIRECTORY, reinterpret_cast<LPARAM>("*.*")), 1)
        << "the last of [..] and [SUB]";
}

} // namespace
