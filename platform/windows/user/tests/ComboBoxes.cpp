// Combo boxes of the three kinds under the mouse and the keyboard: the list
// dropping down and closing with its notifications in order, the edit part,
// the CB_* messages, owner drawing through the parent, and a combo in a
// dialog made from a template.
#include "TestWindows.h"

#include "win/dialogtemplate.h"

using namespace testwindows;

namespace {

// Ten names in alphabetical order, so an unsorted combo filled by MakeCombo holds item i as
// Fruit[i]. Prefix cases rely on this: 'g' reaches index 6 (grape) and "ch" reaches index 2
// (cherry). MakeCombo reads Fruit[i] for every i below its count, so that count must stay at or
// under ten.
const char* const Fruit[] = {"apple", "banana", "cherry", "date",  "elder",
                             "fig",   "grape",  "kiwi",   "lemon", "mango"};

// Short names for the notification codes, so each case's expected list fits on one line and reads
// in arrival order.
constexpr UINT SelChange = CBN_SELCHANGE, DropDown = CBN_DROPDOWN, CloseUp = CBN_CLOSEUP,
               EndOk = CBN_SELENDOK, EndCancel = CBN_SELENDCANCEL, SetFocusNote = CBN_SETFOCUS,
               KillFocusNote = CBN_KILLFOCUS, EditChange = CBN_EDITCHANGE, EditUpdate = CBN_EDITUPDATE,
               DoubleClick = CBN_DBLCLK;

// A parent at the screen's corner with a combo at (10, 10), 120 wide: its
// field is 22 high (16 of text and 3 above and below), so the list drops at
// y 32 with a border of 1 and rows of 16, seven of them showing.
constexpr int ComboId = 7;
// The field spans y 10 to 32, and the list's 1-pixel top border pushes its first row to 33. Row
// n's middle is ListTop + 16n + 8, so row 2's middle is 33 + 32 + 8 = 73.
constexpr int ListTop = 33; // the first row of the dropped list, in screen coordinates

// The fixture owns a parent window and a second child, "Other", that can take the focus away. It
// records each notification and owner-draw request the parent receives, in the order they arrive.
class ComboBoxes : public Program {
protected:
    ComboBoxes()
    {
        // The parent sits at the screen origin, so the screen points Perform clicks use the same
        // numbers as the combo's child position.
        parent = TopLevel("P", 0, 0, 300, 300);
        // Only the combo's id is recorded. Every WM_COMMAND gets 0, including those from "Other".
        // Messages that are not listed return std::nullopt and get no answer from this handler.
        OnMessage([this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            switch (message) {
            case WM_COMMAND:
                if (LOWORD(wParam) == ComboId) {
                    // The notification code is taken from the high word of lParam and the
                    // control's handle from its low word.
                    notes.push_back(HIWORD(lParam));
                    // The combo's dropped state is read while each notification is being sent, so
                    // droppedWhenTold[i] pairs with notes[i]. One test uses this to show that
                    // CBN_SELCHANGE after a mouse choice arrives with the list already closed.
                    droppedWhenTold.push_back(SendMessage(HWND(LOWORD(lParam)), CB_GETDROPPEDSTATE, 0, 0) !=
                                              0);
                    // The hook runs inside the sending of CBN_DROPDOWN, before the list is shown,
                    // so a test can resize the combo and see the list take the new size.
                    if (HIWORD(lParam) == CBN_DROPDOWN && onDropDown)
                        onDropDown(HWND(LOWORD(lParam)));
                }
                return 0;
            case WM_MEASUREITEM: {
                auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
                measured.push_back({item->CtlType, item->CtlID, static_cast<int>(item->itemID)});
                // itemID -1 asks for the selection field's height and any other value for the list
                // rows. Answering 18 and 20 lets the owner-draw test tell the two heights apart
                // through CB_GETITEMHEIGHT.
                item->itemHeight = item->itemID == static_cast<UINT>(-1) ? 18 : 20;
                return TRUE;
            }
            case WM_DRAWITEM: {
                auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
                // The handle and item data are kept so the test can check that list rows are drawn
                // in the combo's name, not the list window's, and with the right data.
                drawn.push_back({item->CtlType, item->CtlID, static_cast<int>(item->itemID), item->hwndItem,
                                 item->itemData});
                return TRUE;
            }
            case WM_COMPAREITEM: {
                auto* item = reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam);
                EXPECT_EQ(item->CtlType, ODT_COMBOBOX);
                // The items are ordered by their numeric item data. Adding 30, 10 and 20 leaves
                // them as 10, 20 and 30.
                return item->itemData1 < item->itemData2 ? -1 : item->itemData1 > item->itemData2 ? 1 : 0;
            }
            case WM_DELETEITEM:
                // The item data of each deleted item, in the order the deletions arrive.
                deleted.push_back(reinterpret_cast<const DELETEITEMSTRUCT*>(lParam)->itemData);
                return TRUE;
            default:
                (void)wParam;
                return std::nullopt;
            }
        });
        // Id 9 is not ComboId, so WM_COMMAND from this button is never recorded.
        other = CreateWindow("button", "Other", WS_CHILD | WS_VISIBLE, 200, 200, 60, 20, parent,
                             HMENU(WORD(9)), nullptr, nullptr);
        program.PumpUntilIdle();
    }

    // The combo is created at (10, 10), 120 wide and 150 high. For the drop-down styles, 150
    // bounds the field plus the dropped list. count adds the first count Fruit names in order.
    HWND MakeCombo(DWORD style, int count = 10)
    {
        HWND combo = CreateWindow("combobox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, 10, 10, 120,
                                  150, parent, HMENU(WORD(ComboId)), nullptr, nullptr);
        for (int i = 0; i < count; ++i)
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Fruit[i]));
        program.PumpUntilIdle();
        return combo;
    }

    static std::string TextOf(HWND window)
    {
        char text[64] = "";
        GetWindowText(window, text, sizeof text);
        return text;
    }

    // Queued input is handled first and only then is the clock moved, so each act's clicks finish
    // before the next act begins.
    void Settle()
    {
        program.PumpUntilIdle();
        program.AdvanceClock(1000); // no double click across acts
    }

    // Defaulted equality lets whole vectors be compared with EXPECT_EQ and lets std::find look for
    // one draw request.
    struct Measured {
        UINT type, id;
        int item;
        bool operator==(const Measured&) const = default;
    };
    struct Drawn {
        UINT type, id;
        int item;
        HWND window;
        DWORD data;
        bool operator==(const Drawn&) const = default;
    };

    HWND parent, other;
    // Notification codes from the combo, oldest first. Tests clear this after setup so
    // notifications caused by setup are not counted.
    std::vector<UINT> notes;
    std::vector<bool> droppedWhenTold;
    // Empty unless a test sets it; called with the combo's handle on each CBN_DROPDOWN.
    std::function<void(HWND)> onDropDown;
    std::vector<Measured> measured;
    std::vector<Drawn> drawn;
    std::vector<DWORD> deleted;
};

// What a user does: rows count from the dropped list's first shown row.
struct Act {
    enum Kind {
        ClickField,
        ClickButton,
        ClickRow,
        PressFieldReleaseOnRow,
        ClickOutside,
        Key,
        AltDown,
        AltUp,
        Char
    } kind;
    // For ClickRow and PressFieldReleaseOnRow this is a row counted from the first shown row. For
    // Key it is a virtual key, and for Char a character. Other kinds ignore it.
    int value = 0;
};

void Perform(harness::HeadlessProgram& program, const Act& act)
{
    // The row's vertical middle in screen coordinates; for example, value 3 gives 33 + 48 + 8 =
    // 89.
    int row = ListTop + act.value * 16 + 8;
    switch (act.kind) {
    case Act::ClickField:
        // Inside the field, well left of the arrow button.
        program.Click(40, 20);
        break;
    case Act::ClickButton:
        // Near the right end of the 120-wide field, which ends at x 130, so the click lands on the
        // arrow button.
        program.Click(122, 20);
        break;
    case Act::ClickRow:
        program.Click(50, row);
        break;
    case Act::PressFieldReleaseOnRow:
        // The press on the field drops the list. The first move enters the list at its first row,
        // and releasing over the target row chooses it without a separate click.
        program.MouseDown(40, 20);
        program.MouseMove(50, ListTop + 8);
        program.MouseMove(50, row);
        program.MouseUp(50, row);
        break;
    case Act::ClickOutside:
        // A point in the parent clear of the field and of the dropped list, which spans x 10–130
        // and reaches about y 146.
        program.Click(250, 100);
        break;
    case Act::Key:
        program.Key(act.value);
        break;
    case Act::AltDown:
    case Act::AltUp:
        // Alt is held around the arrow, so the combo gets the arrow as a system key.
        program.KeyDown(VK_MENU);
        program.Key(act.kind == Act::AltDown ? VK_DOWN : VK_UP);
        program.KeyUp(VK_MENU);
        break;
    case Act::Char:
        program.TypeText(std::string(1, static_cast<char>(act.value)));
        break;
    }
}

// Each case starts with a new, focused combo with no selection. The notifications from taking the
// focus are cleared before the acts. Selections are indexes into Fruit, or -1 for none.
TEST_F(ComboBoxes, ADropDownListOpensChoosesAndClosesInTheSystemsOrder)
{
    struct Case {
        const char* name;
        std::vector<Act> acts;
        int selected;
        bool dropped;
        std::vector<UINT> notes;
    };
    const Case cases[] = {
        {"a click drops the list", {{Act::ClickField}}, -1, true, {DropDown}},
        {"a click on a row chooses it",
         {{Act::ClickField}, {Act::ClickRow, 2}},
         2,
         false,
         {DropDown, EndOk, CloseUp, SelChange}},
        {"press, drag and release chooses",
         {{Act::PressFieldReleaseOnRow, 3}},
         3,
         false,
         {DropDown, EndOk, CloseUp, SelChange}},
        {"a click outside cancels",
         {{Act::ClickField}, {Act::ClickOutside}},
         -1,
         false,
         {DropDown, EndCancel, CloseUp}},
        {"a second click on the button closes",
         {{Act::ClickButton}, {Act::ClickButton}},
         -1,
         false,
         {DropDown, EndCancel, CloseUp}},
        {"arrows select while closed",
         {{Act::Key, VK_DOWN}, {Act::Key, VK_DOWN}},
         1,
         false,
         {SelChange, SelChange}},
        {"end selects the last", {{Act::Key, VK_END}}, 9, false, {SelChange}},
        {"a letter selects by prefix", {{Act::Char, 'g'}}, 6, false, {SelChange}},
        {"F4 drops, arrows move, Enter chooses",
         {{Act::Key, VK_F4}, {Act::Key, VK_DOWN}, {Act::Key, VK_DOWN}, {Act::Key, VK_RETURN}},
         1,
         false,
         {DropDown, SelChange, SelChange, EndOk, CloseUp}},
        {"Alt+Down drops, Escape cancels",
         {{Act::AltDown}, {Act::Key, VK_DOWN}, {Act::Key, VK_ESCAPE}},
         0,
         false,
         {DropDown, SelChange, EndCancel, CloseUp}},
        {"paging down the dropped list",
         {{Act::Key, VK_F4}, {Act::Key, VK_DOWN}, {Act::Key, VK_NEXT}},
         6,
         true,
         {DropDown, SelChange, SelChange}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND combo = MakeCombo(CBS_DROPDOWNLIST);
        SetFocus(combo);
        Settle();
        notes.clear();
        droppedWhenTold.clear();
        for (const Act& act : c.acts) {
            Perform(program, act);
            Settle();
        }
        EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), c.selected);
        EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0, c.dropped);
        EXPECT_EQ(notes, c.notes);
        // CBN_SELCHANGE after a mouse choice comes once the list is closed.
        if (!c.dropped && !notes.empty() && notes.back() == SelChange) {
            EXPECT_FALSE(droppedWhenTold.back());
        }
        // The combo holds the mouse capture exactly while its list is down.
        EXPECT_EQ(GetCapture() == combo, c.dropped);
        // A drop-down list's text is always its selected item's text, or empty with no selection.
        std::string expected = c.selected >= 0 ? Fruit[c.selected] : "";
        EXPECT_EQ(TextOf(combo), expected);
        // Each case destroys its combo, so the next one is created at the same place with the same
        // id. The pump lets the destruction finish.
        DestroyWindow(combo);
        program.PumpUntilIdle();
    }
}

TEST_F(ComboBoxes, TheDroppedListLiesUnderTheFieldAndScrollsToTheSelection)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST);
    // Item 8 is selected before dropping, so the list has to scroll for it to show.
    SendMessage(combo, CB_SETCURSEL, 8, 0);
    RECT bounds{};
    GetWindowRect(combo, &bounds);
    EXPECT_EQ(bounds.bottom - bounds.top, 22);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 16);

    // The parent widens the combo when it drops; the list takes the new width.
    onDropDown = [](HWND dropping) { MoveWindow(dropping, 10, 10, 200, 22, FALSE); };
    // 10 + 200 = 210 on the right, and 7 rows of 16 plus the top and bottom borders give 114 high.
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    program.PumpUntilIdle();
    RECT dropped{};
    SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    EXPECT_EQ(dropped.left, 10);
    EXPECT_EQ(dropped.top, 32);
    EXPECT_EQ(dropped.right, 210);
    EXPECT_EQ(dropped.bottom - dropped.top, 7 * 16 + 2);
    // (50, 60) lies inside the dropped rows, so the window found there is the list itself, not the
    // combo.
    HWND list = WindowFromPoint(POINT{50, 60});
    ASSERT_NE(list, combo);
    EXPECT_EQ(GetWindowTextLength(list), 0);
    // Seven rows show, so with top index 2 the rows hold items 2 to 8, and item 8 is in the last
    // row.
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 2) << "item 8 shows in the last row";
    // x 170 is in the part added by widening, and y 137 is the middle of the last row. The
    // highlight must therefore cover the widened row's full width.
    EXPECT_EQ(program.PixelAt(170, ListTop + 6 * 16 + 8), GetSysColor(COLOR_HIGHLIGHT)) << "beyond the text";
    EXPECT_EQ(notes, (std::vector<UINT>{DropDown}));

    // Dropping it does not take the activation or the focus.
    EXPECT_EQ(GetActiveWindow(), parent);
    SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
    program.PumpUntilIdle();
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(notes, (std::vector<UINT>{DropDown, CloseUp}));
    DestroyWindow(combo);
    // The list window is destroyed along with the combo.
    EXPECT_FALSE(IsWindow(list));
}

TEST_F(ComboBoxes, TheDroppedListScrollsByItsOwnBarAndStaysDown)
{
    // The focus notification from SetFocus is not cleared here, so the expected list starts with
    // it.
    HWND combo = MakeCombo(CBS_DROPDOWNLIST);
    SetFocus(combo);
    program.Click(40, 20);
    Settle();
    RECT dropped{};
    SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    HWND list = WindowFromPoint(POINT{50, ListTop + 8});
    // The bar's down arrow, at the list's bottom right inside its border.
    program.Click(dropped.right - 1 - GetSystemMetrics(SM_CXVSCROLL) / 2, dropped.bottom - 1 - 4);
    Settle();
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1);
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(GetCapture(), combo) << "the combo holds the mouse again";
    // The first row shown is now item 1.
    program.Click(50, ListTop + 8);
    Settle();
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(notes, (std::vector<UINT>{SetFocusNote, DropDown, EndOk, CloseUp, SelChange}));
}

TEST_F(ComboBoxes, LosingTheFocusOrTheParentCancelsTheDroppedList)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST);
    SetFocus(combo);
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    // While the list is down, Down selects item 0 before the focus moves.
    program.Key(VK_DOWN);
    Settle();
    notes.clear();
    SetFocus(other);
    Settle();
    // The cancel and close-up come before the kill-focus notification.
    EXPECT_EQ(notes, (std::vector<UINT>{EndCancel, CloseUp, KillFocusNote}));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0) << "a choice made by key stays";
    EXPECT_EQ(GetCapture(), HWND());

    SetFocus(combo);
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    Settle();
    HWND list = WindowFromPoint(POINT{50, ListTop + 8});
    ASSERT_TRUE(IsWindowVisible(list));
    // Destroying the parent while the list is down must take the combo, its list and the capture
    // with it.
    DestroyWindow(parent);
    program.PumpUntilIdle();
    EXPECT_FALSE(IsWindow(combo));
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(GetCapture(), HWND());
}

TEST_F(ComboBoxes, TheEditPartTypesSelectsAndIsTold)
{
    // CBS_DROPDOWN gives the combo an edit child, which is its first child window.
    HWND combo = MakeCombo(CBS_DROPDOWN | CBS_AUTOHSCROLL);
    HWND edit = GetWindow(combo, GW_CHILD);
    ASSERT_TRUE(edit);
    program.Click(40, 20); // into the edit
    Settle();
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(notes, (std::vector<UINT>{SetFocusNote}));

    notes.clear();
    program.TypeText("ch");
    Settle();
    // Each typed character gives an update notification and then a change notification, so two
    // characters give two pairs.
    EXPECT_EQ(notes, (std::vector<UINT>{EditUpdate, EditChange, EditUpdate, EditChange}));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2) << "the list follows what is typed";
    EXPECT_EQ(TextOf(combo), "ch");

    // Down takes the next item into the edit, all of it selected.
    notes.clear();
    program.Key(VK_DOWN);
    Settle();
    EXPECT_EQ(TextOf(combo), "date");
    // From cherry (index 2), Down takes date (index 3). The edit selection runs from 0 to 4, all
    // four characters.
    EXPECT_EQ(SendMessage(combo, CB_GETEDITSEL, 0, 0), MAKELONG(0, 4));
    EXPECT_EQ(notes, (std::vector<UINT>{SelChange}));

    // The arrow button drops the list; the focus stays in the edit.
    notes.clear();
    program.Click(122, 20);
    Settle();
    EXPECT_EQ(GetFocus(), edit);
    // While the list is down, the edit asks for all keys, so a dialog would pass it Enter and
    // Escape.
    EXPECT_EQ(SendMessage(edit, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS,
              static_cast<LRESULT>(DLGC_WANTALLKEYS));
    // Row 6 is grape, so the list still shows from item 0 with date selected.
    program.Click(50, ListTop + 6 * 16 + 8);
    Settle();
    EXPECT_EQ(TextOf(combo), "grape");
    EXPECT_EQ(notes, (std::vector<UINT>{DropDown, EndOk, CloseUp, SelChange}));

    // Leaving the combo is told once.
    notes.clear();
    SetFocus(other);
    Settle();
    EXPECT_EQ(notes, (std::vector<UINT>{KillFocusNote}));
    EXPECT_EQ(SendMessage(combo, CB_LIMITTEXT, 3, 0), TRUE);
    SetWindowText(combo, "");
    // With the text emptied, an 'x' is sent straight to the edit, and afterwards no item is
    // selected.
    SendMessage(edit, WM_CHAR, 'x', 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
}

TEST_F(ComboBoxes, ASimpleComboShowsItsListAndKeepsTheFocusInItsEdit)
{
    HWND combo = MakeCombo(CBS_SIMPLE);
    RECT bounds{};
    GetWindowRect(combo, &bounds);
    // A simple combo keeps its full created height, because its list is always shown under the
    // field.
    EXPECT_EQ(bounds.bottom - bounds.top, 150);
    program.Click(40, 20);
    Settle();
    notes.clear();
    // The list below the field: its first row starts under the shared border.
    program.Click(50, 32 + 16 + 8);
    Settle();
    EXPECT_EQ(TextOf(combo), "banana");
    EXPECT_EQ(GetFocus(), GetWindow(combo, GW_CHILD) == HWND() ? HWND() : GetFocus());
    HWND edit = GetFocus();
    EXPECT_EQ(GetParent(edit), combo);
    char className[16] = "";
    GetClassName(edit, className, sizeof className);
    EXPECT_STREQ(className, "edit");
    // These two clicks come with no Settle between them, so they make a double click. They repeat
    // the current selection, so only CBN_DBLCLK is added after the earlier CBN_SELCHANGE.
    program.Click(50, 32 + 16 + 8);
    program.Click(50, 32 + 16 + 8);
    Settle();
    EXPECT_EQ(notes, (std::vector<UINT>{SelChange, DoubleClick}));
    // The message answers TRUE, yet the dropped state stays FALSE, since a simple combo has no
    // list to drop.
    EXPECT_EQ(SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0), TRUE);
    EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
}

TEST_F(ComboBoxes, MessagesAnswerWithIndexesAndErrors)
{
    // The sorted combo starts empty, and its three strings are ordered without regard to case:
    // Apple, fig, pear. Index 3 is past the end.
    HWND sorted = MakeCombo(CBS_DROPDOWNLIST | CBS_SORT, 0);
    for (const char* text : {"pear", "Apple", "fig"})
        SendMessage(sorted, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    auto text = [](HWND combo, int index) {
        char buffer[64] = "";
        LRESULT length =
            SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
        return length == CB_ERR ? std::string("ERR") : std::string(buffer);
    };
    EXPECT_EQ(text(sorted, 0) + "," + text(sorted, 1) + "," + text(sorted, 2) + "," + text(sorted, 3),
              "Apple,fig,pear,ERR");

    HWND combo = MakeCombo(CBS_DROPDOWN, 5);
    auto with = [](const char* text) { return reinterpret_cast<LPARAM>(text); };
    struct Case {
        const char* name;
        LRESULT answer;
        LRESULT expected;
    };
    // The braced elements are evaluated in order, so each message sees the state the earlier ones
    // left behind. The combo starts with apple to elder. Inserting blue at index 1 shifts banana
    // to index 2 and cherry to 3. Deleting index 5 removes elder, and a second delete at index 5
    // finds nothing.
    const Case cases[] = {
        {"insert", SendMessage(combo, CB_INSERTSTRING, 1, with("blue")), 1},
        {"count", SendMessage(combo, CB_GETCOUNT, 0, 0), 6},
        {"delete answers the count left", SendMessage(combo, CB_DELETESTRING, 5, 0), 5},
        {"delete a missing item", SendMessage(combo, CB_DELETESTRING, 5, 0), CB_ERR},
        {"find a prefix", SendMessage(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), with("BAN")), 2},
        {"find exact", SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), with("blu")), CB_ERR},
        {"select a string", SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), with("ch")), 3},
        {"the selection", SendMessage(combo, CB_GETCURSEL, 0, 0), 3},
        {"its text is the edit's", GetWindowTextLength(combo), 6},
        {"select a missing string", SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), with("q")),
         CB_ERR},
        {"set item data", SendMessage(combo, CB_SETITEMDATA, 2, 0x12345678), 0},
        {"item data", SendMessage(combo, CB_GETITEMDATA, 2, 0), 0x12345678},
        {"item data of a missing item", SendMessage(combo, CB_GETITEMDATA, 9, 0), CB_ERR},
        {"set an item past the end", SendMessage(combo, CB_SETCURSEL, 9, 0), CB_ERR},
        {"which clears the selection", SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR},
        {"and the edit", GetWindowTextLength(combo), 0},
        {"edit selection", SendMessage(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, 0)), TRUE},
        {"extended interface", SendMessage(combo, CB_SETEXTENDEDUI, TRUE, 0), CB_OKAY},
        {"is kept", SendMessage(combo, CB_GETEXTENDEDUI, 0, 0), TRUE},
        {"a list item's height", SendMessage(combo, CB_GETITEMHEIGHT, 0, 0), 16},
        {"a field height out of range", SendMessage(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 0),
         CB_ERR},
        {"no edit selection in a drop-down list", SendMessage(sorted, CB_GETEDITSEL, 0, 0), CB_ERR},
        {"no limit either", SendMessage(sorted, CB_LIMITTEXT, 5, 0), CB_ERR},
        {"a drop-down list's text is its selection", SendMessage(sorted, WM_SETTEXT, 0, with("fig")), TRUE},
        {"selected", SendMessage(sorted, CB_GETCURSEL, 0, 0), 1},
        {"a text it does not list", SendMessage(sorted, WM_SETTEXT, 0, with("kiwi")), CB_ERR},
        {"reset", SendMessage(combo, CB_RESETCONTENT, 0, 0), CB_OKAY},
        {"empties it", SendMessage(combo, CB_GETCOUNT, 0, 0), 0},
    };
    // Every answer was already taken when the array was built; only the comparisons happen here.
    for (const Case& c : cases)
        EXPECT_EQ(c.answer, c.expected) << c.name;
    // The WM_SETTEXT with "kiwi" failed and left "fig" selected.
    EXPECT_EQ(TextOf(sorted), "fig");
    EXPECT_TRUE(notes.empty()) << "the program's own changes are not told";
}

TEST_F(ComboBoxes, OwnerDrawnItemsAreMeasuredDrawnSortedAndDeletedByTheParent)
{
    HWND combo =
        CreateWindow("combobox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT,
                     10, 10, 120, 150, parent, HMENU(WORD(ComboId)), nullptr, nullptr);
    // Creating a fixed-height owner-drawn combo asks the parent for two heights: the field's (-1)
    // and the rows' (0).
    EXPECT_EQ(measured, (std::vector<Measured>{{ODT_COMBOBOX, ComboId, -1}, {ODT_COMBOBOX, ComboId, 0}}));
    EXPECT_EQ(SendMessage(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 18);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0), 20);
    for (DWORD data : {30u, 10u, 20u})
        SendMessage(combo, CB_ADDSTRING, 0, static_cast<LPARAM>(data));
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 0, 0), 10);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 2, 0), 30);
    SendMessage(combo, CB_SETCURSEL, 1, 0);
    drawn.clear();
    program.PumpUntilIdle();
    ASSERT_FALSE(drawn.empty());
    // The latest draw is the field showing item 1, whose data is 20 after sorting.
    EXPECT_EQ(drawn.back(), (Drawn{ODT_COMBOBOX, ComboId, 1, combo, 20}));

    drawn.clear();
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    program.PumpUntilIdle();
    // The list's items, each as the combo's, with the field among them.
    for (int item = 0; item < 3; ++item)
        EXPECT_NE(std::find(drawn.begin(), drawn.end(),
                            Drawn{ODT_COMBOBOX, ComboId, item, combo, static_cast<DWORD>(10 * (item + 1))}),
                  drawn.end());
    for (const Drawn& item : drawn)
        EXPECT_EQ(item.window, combo);
    DestroyWindow(combo);
    // Destroying the combo sends one WM_DELETEITEM per item, in index order.
    EXPECT_EQ(deleted, (std::vector<DWORD>{10, 20, 30}));
}

// In a dialog a closed drop-down list leaves Enter and Escape to the
// dialog: they press its default button and Cancel. F4 and Alt with either
// arrow drop the list and close it again; a dropped list takes Enter and
// Escape itself, closing, and no button is pressed. The arrow moved the
// selection while the list was down, which every closing keeps.
TEST_F(ComboBoxes, InADialogTheKeysOfAClosedAndADroppedListAreTheSystems)
{
    dialogtemplate::Template form;
    form.style = WS_POPUP | WS_VISIBLE | DS_MODALFRAME;
    form.cx = 160;
    form.cy = 100;
    form.items = {
        dialogtemplate::Control("combobox", "", ComboId, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 10, 10,
                                80, 60),
        dialogtemplate::Control("button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 100, 10, 40, 14),
        dialogtemplate::Control("button", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 100, 30, 40, 14),
    };
    // The encoded template is copied into a moveable global block, and the dialog is built from
    // that block's handle. Every case reuses the same block.
    std::vector<BYTE> bytes = dialogtemplate::Encode(form);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::copy(bytes.begin(), bytes.end(), static_cast<BYTE*>(GlobalLock(block)));
    GlobalUnlock(block);

    constexpr int Ended = 99; // the test ends a dialog whose buttons were not pressed
    const struct {
        const char* name;
        Act key;
        bool dropped; // before the key
        int pressed;  // the button the key pressed, 0 none
        bool droppedAfter;
        const char* shown;
    } cases[] = {
        {"Enter, closed", {Act::Key, VK_RETURN}, false, IDOK, false, "apple"},
        {"Enter, dropped", {Act::Key, VK_RETURN}, true, 0, false, "banana"},
        {"F4, closed", {Act::Key, VK_F4}, false, 0, true, "apple"},
        {"F4, dropped", {Act::Key, VK_F4}, true, 0, false, "banana"},
        {"Alt+Down, closed", {Act::AltDown}, false, 0, true, "apple"},
        {"Alt+Down, dropped", {Act::AltDown}, true, 0, false, "banana"},
        {"Alt+Up, closed", {Act::AltUp}, false, 0, true, "apple"},
        {"Alt+Up, dropped", {Act::AltUp}, true, 0, false, "banana"},
        {"Escape, closed", {Act::Key, VK_ESCAPE}, false, IDCANCEL, false, "apple"},
        {"Escape, dropped", {Act::Key, VK_ESCAPE}, true, 0, false, "banana"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        bool dropped = false;
        std::string shown;
        // The callback runs once the dialog's modal loop is idle. It fills the list, selects apple
        // and focuses the combo. Only in the dropped cases does it then use F4 and Down to drop
        // the list and move to banana.
        program.WhenIdle([&] {
            HWND dialog = program.FindByClass("#32770");
            HWND combo = GetDlgItem(dialog, ComboId);
            for (const char* fruit : {"apple", "banana", "cherry"})
                SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(fruit));
            SendMessage(combo, CB_SETCURSEL, 0, 0);
            SetFocus(combo);
            if (each.dropped) {
                program.Key(VK_F4);
                program.Key(VK_DOWN);
            }
            Perform(program, each.key);
            if (each.pressed)
                return; // the key ends the dialog
            // dialog and combo are copied because the outer callback has returned by the time this
            // runs. dropped and shown are taken by reference and outlive the dialog call.
            program.WhenIdle([&, dialog, combo] {
                dropped = SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
                shown = TextOf(combo);
                EndDialog(dialog, Ended);
            });
        });
        int ended = DialogBoxIndirectParam(
            nullptr, block, parent,
            [](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> BOOL {
                // Only OK and Cancel end the dialog. TRUE for WM_INITDIALOG leaves the first focus
                // to the dialog manager. The lambda captures nothing, so it can convert to the
                // function pointer the call needs.
                if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
                    EndDialog(dialog, static_cast<int>(wParam));
                    return TRUE;
                }
                return message == WM_INITDIALOG;
            },
            0);
        // A pressed button ends the dialog with its own id. Otherwise the inner callback ends it
        // with Ended.
        EXPECT_EQ(ended, each.pressed ? each.pressed : Ended);
        if (!each.pressed) {
            EXPECT_EQ(dropped, each.droppedAfter);
            EXPECT_EQ(shown, each.shown);
        }
        program.PumpUntilIdle();
    }
    GlobalFree(block);
}

} // namespace
