// Edit controls under injected keys and clicks: the text, the selection and
// the notifications their parent hears, undo and the clipboard, the local
// heap their text lives in, the EM_ messages, their place in dialogs, and a
// field that checks its value when it loses the focus.
#include "TestWindows.h"

#include "harness/debugchannels.h"

#include "win/clipboard.h"
#include "win/dialogtemplate.h"
#include "win/memory.h"
#include "win/messagebox.h"

#include <cstring>

using namespace testwindows;

namespace {

// One thing a user does: type text, or press a key with modifiers held.
struct Act {
    // When this is not empty the act types it whole, and Queue ignores the key and the modifier
    // flags.
    std::string text;
    int key = 0;
    bool shift = false, control = false, alt = false;
};

Act Type(std::string text)
{
    return Act{std::move(text)};
}
Act K(int key)
{
    return Act{"", key};
}
// The one-letter builders fill the flags in declaration order (shift, control, alt). S sets shift,
// C sets control, CS sets both, and A sets alt; K sets none.
Act S(int key)
{
    return Act{"", key, true};
}
Act C(int key)
{
    return Act{"", key, false, true};
}
Act CS(int key)
{
    return Act{"", key, true, true};
}
Act A(int key)
{
    return Act{"", key, false, false, true};
}

// Queues the input of the acts for whichever loop retrieves it.
void Queue(harness::HeadlessProgram& program, const std::vector<Act>& acts)
{
    // Each text act goes in as typing. Each key act presses its held modifiers in the order shift,
    // control, alt, then the key, then releases the modifiers in that same order.
    for (const Act& act : acts) {
        if (!act.text.empty()) {
            program.TypeText(act.text);
            continue;
        }
        // A zero entry marks a modifier that is not held. Keeping all three slots lets the press
        // loop and the release loop walk the same array.
        const int modifiers[] = {act.shift ? VK_SHIFT : 0, act.control ? VK_CONTROL : 0,
                                 act.alt ? VK_MENU : 0};
        // The modifiers go down before the key so that the window with the focus sees them held
        // when the key arrives.
        for (int modifier : modifiers)
            if (modifier)
                program.KeyDown(modifier);
        program.Key(act.key);
        for (int modifier : modifiers)
            if (modifier)
                program.KeyUp(modifier);
    }
}

// Nothing is read back until the pump is idle, so a check after Perform sees the state left by
// every act.
void Perform(harness::HeadlessProgram& program, const std::vector<Act>& acts)
{
    Queue(program, acts);
    program.PumpUntilIdle();
}

std::string Text(HWND edit)
{
    // A text longer than 511 characters would come back cut to the buffer.
    char text[512] = "";
    GetWindowText(edit, text, sizeof text);
    return text;
}

std::pair<int, int> Selection(HWND edit)
{
    // EM_GETSEL packs the start into the low word and the end into the high word. The pair keeps
    // that order.
    auto packed = static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0));
    return {LOWORD(packed), HIWORD(packed)};
}

void SetSelection(HWND edit, int start, int end)
{
    // The positions travel packed in lParam with wParam zero. Each is narrowed to a WORD, so -1
    // becomes 0xFFFF: SetSelection(edit, 0, -1) packs 0xFFFF0000.
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end)));
}

// The width of text in the system font, as the edit measures it.
int TextWidth(const char* text)
{
    // The extent is measured on a screen DC with SYSTEM_FONT selected. GetTextExtent packs the
    // width into its low word. The previous font goes back into the DC before the DC is released.
    HDC screen = GetDC(HWND());
    HGDIOBJ previous = SelectObject(screen, GetStockObject(SYSTEM_FONT));
    int width = LOWORD(GetTextExtent(screen, text, static_cast<int>(std::strlen(text))));
    SelectObject(screen, previous);
    ReleaseDC(HWND(), screen);
    return width;
}

class Edits : public Program {
protected:
    // Builds a 400 by 300 parent at the origin. The handler records every WM_COMMAND as the
    // sender's id from wParam and the notification code from HIWORD(lParam), then returns nullopt
    // so the message still goes on to its usual handling.
    Edits()
    {
        parent = TopLevel("P", 0, 0, 400, 300);
        OnMessage([this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            if (message == WM_COMMAND)
                heard.push_back({static_cast<int>(wParam), HIWORD(lParam)});
            return std::nullopt;
        });
        // Handles the parent's creation messages before any test begins.
        program.PumpUntilIdle();
    }

    // An edit at (10,10) of the parent, which stands at the screen's corner.
    HWND Make(DWORD style, const char* text, int id = 1, int width = 200, int height = 24,
              HINSTANCE instance = HINSTANCE())
    {
        // The child's id travels in the HMENU, narrowed to a WORD. The instance is null unless a
        // caller passes one; the heap test passes a segment there.
        HWND edit = CreateWindow("edit", text, WS_CHILD | WS_VISIBLE | WS_BORDER | style, 10, 10, width,
                                 height, parent, HMENU(static_cast<WORD>(id)), instance, nullptr);
        // Lets the creation messages finish, so they do not show up in the first Codes() of a
        // test.
        program.PumpUntilIdle();
        return edit;
    }

    // Returns, in the order heard, the codes sent by the given id and removes them. Codes from
    // other ids stay for later calls. A call whose result is dropped therefore clears the pending
    // codes of id 1.
    std::vector<UINT> Codes(int id = 1)
    {
        std::vector<UINT> codes;
        std::vector<Heard> others;
        for (const Heard& h : heard) {
            if (h.id == id)
                codes.push_back(h.code);
            else
                others.push_back(h);
        }
        heard = std::move(others);
        return codes;
    }

    // One WM_COMMAND the parent heard: the sender's id and the notification code.
    struct Heard {
        int id;
        UINT code;
    };
    HWND parent;
    std::vector<Heard> heard;
};

struct KeyCase {
    const char* name;
    DWORD style;
    const char* text;
    int selectionStart, selectionEnd;
    std::vector<Act> acts;
    const char* expected;
    int expectedStart, expectedEnd; // the selection, in EM_GETSEL's order
    int limit = 0;                  // EM_LIMITTEXT's, when above 0
};

void RunKeyCases(Edits& test, harness::HeadlessProgram& program, HWND parent,
                 const std::vector<KeyCase>& cases)
{
    // Each case gets a fresh id starting at 101. Codes() reads id 1 by default, so the
    // notifications of these edits are never checked.
    int id = 100;
    for (const KeyCase& c : cases) {
        // A height of 100 gives the multi-line cases room for several lines. In a single-line edit
        // the extra height changes nothing that the cases check.
        HWND edit = CreateWindow("edit", c.text, WS_CHILD | WS_VISIBLE | WS_BORDER | c.style, 10, 10, 200,
                                 100, parent, HMENU(static_cast<WORD>(++id)), nullptr, nullptr);
        // The limit is set before any input arrives, so it applies to the typing of the case.
        if (c.limit > 0)
            SendMessage(edit, EM_LIMITTEXT, static_cast<WPARAM>(c.limit), 0);
        // The focus comes first because the queued keys go to the window that has the focus. The
        // selection is set after the focus so that it is the selection the keys start from.
        SetFocus(edit);
        SetSelection(edit, c.selectionStart, c.selectionEnd);
        Perform(program, c.acts);
        EXPECT_EQ(Text(edit), c.expected) << c.name;
        EXPECT_EQ(Selection(edit), std::make_pair(c.expectedStart, c.expectedEnd)) << c.name;
        // Each edit is destroyed before the next is made at the same place, so only one is ever
        // under the keys.
        DestroyWindow(edit);
    }
    (void)test;
}

TEST_F(Edits, KeysEditAndSelectTheTextOfASingleLineEdit)
{
    // ES_AUTOHSCROLL keeps these texts from being limited by the edit's width; a later test shows
    // an edit without it refusing what it cannot show.
    const DWORD plain = ES_AUTOHSCROLL;
    // Case "ctrl right to the next word": from 0 in "one two  three" the caret stops at 4, then at
    // 9, each the start of the next word after its blanks. Case "a selection makes room at the
    // limit": with a limit of 4, "abcd" with 1..3 selected keeps 2 characters, so only "XY" of
    // "XYZ" fits, giving "aXYd".
    RunKeyCases(
        *this, program, parent,
        {
            {"typed at the caret", plain, "abc", 1, 1, {Type("XY")}, "aXYbc", 3, 3},
            {"typing replaces the selection", plain, "abcdef", 1, 4, {Type("Z")}, "aZef", 2, 2},
            {"backspace", plain, "abc", 3, 3, {K(VK_BACK), K(VK_BACK)}, "a", 1, 1},
            {"backspace at the start", plain, "abc", 0, 0, {K(VK_BACK)}, "abc", 0, 0},
            {"delete", plain, "abc", 0, 0, {K(VK_DELETE)}, "bc", 0, 0},
            {"delete removes the selection", plain, "abcdef", 4, 1, {K(VK_DELETE)}, "aef", 1, 1},
            {"left and right",
             plain,
             "abc",
             1,
             1,
             {K(VK_RIGHT), K(VK_RIGHT), K(VK_RIGHT), K(VK_LEFT)},
             "abc",
             2,
             2},
            {"shift extends from the anchor",
             plain,
             "abcdef",
             2,
             2,
             {S(VK_RIGHT), S(VK_RIGHT)},
             "abcdef",
             2,
             4},
            {"shift back past the anchor",
             plain,
             "abcdef",
             2,
             2,
             {S(VK_RIGHT), S(VK_LEFT), S(VK_LEFT)},
             "abcdef",
             1,
             2},
            {"home and shift end", plain, "abcdef", 3, 3, {K(VK_HOME), S(VK_END)}, "abcdef", 0, 6},
            {"ctrl right to the next word",
             plain,
             "one two  three",
             0,
             0,
             {C(VK_RIGHT), C(VK_RIGHT)},
             "one two  three",
             9,
             9},
            {"ctrl left to the word's start",
             plain,
             "one two  three",
             12,
             12,
             {C(VK_LEFT), C(VK_LEFT)},
             "one two  three",
             4,
             4},
            {"ctrl shift left selects a word", plain, "one two", 7, 7, {CS(VK_LEFT)}, "one two", 4, 7},
            {"up and down move as left and right",
             plain,
             "abc",
             1,
             1,
             {K(VK_DOWN), K(VK_DOWN), K(VK_UP)},
             "abc",
             2,
             2},
            {"upper case", plain | ES_UPPERCASE, "", 0, 0, {Type("aB1")}, "AB1", 3, 3},
            {"lower case", plain | ES_LOWERCASE, "", 0, 0, {Type("aB")}, "ab", 2, 2},
            {"read-only moves but keeps its text",
             plain | ES_READONLY,
             "abc",
             0,
             0,
             {Type("x"), K(VK_DELETE), K(VK_BACK), S(VK_END)},
             "abc",
             0,
             3},
            {"enter and tab are no text", plain, "ab", 2, 2, {K(VK_RETURN), K(VK_TAB)}, "ab", 2, 2},
            // The limit counts the selection as gone: what the typing leaves
            // is what must fit.
            {"a full text selected is typed over", plain, "abcd", 0, 4, {Type("XY")}, "XY", 2, 2, 4},
            {"a selection makes room at the limit", plain, "abcd", 1, 3, {Type("XYZ")}, "aXYd", 3, 3, 4},
            {"nothing past the limit", plain, "abcd", 4, 4, {Type("X")}, "abcd", 4, 4, 4},
        });
}

TEST_F(Edits, KeysWalkTheLinesOfAMultiLineEdit)
{
    // ES_AUTOHSCROLL here keeps lines from wrapping, so each "\r\n" is the only line break.
    const DWORD multi = ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL;
    // A line break counts as two positions. In "ab\r\ncd" the second line starts at 4. In
    // "abcdef\r\nab", down from column 5 lands at 8 + 2 = 10, the end of the shorter line.
    RunKeyCases(
        *this, program, parent,
        {
            {"enter starts a line", multi, "abcd", 2, 2, {K(VK_RETURN)}, "ab\r\ncd", 4, 4},
            {"down keeps the column", multi, "abc\r\nabc", 1, 1, {K(VK_DOWN)}, "abc\r\nabc", 6, 6},
            {"up keeps the column", multi, "abc\r\nabc", 7, 7, {K(VK_UP)}, "abc\r\nabc", 2, 2},
            {"down to a shorter line stops at its end",
             multi,
             "abcdef\r\nab",
             5,
             5,
             {K(VK_DOWN)},
             "abcdef\r\nab",
             10,
             10},
            {"right steps over a line break", multi, "ab\r\ncd", 2, 2, {K(VK_RIGHT)}, "ab\r\ncd", 4, 4},
            {"backspace joins lines", multi, "ab\r\ncd", 4, 4, {K(VK_BACK)}, "abcd", 2, 2},
            {"delete joins lines", multi, "ab\r\ncd", 2, 2, {K(VK_DELETE)}, "abcd", 2, 2},
            {"home and end of a line",
             multi,
             "ab\r\ncdef",
             5,
             5,
             {K(VK_END), S(VK_HOME)},
             "ab\r\ncdef",
             4,
             8},
            {"ctrl end and ctrl shift home",
             multi,
             "ab\r\ncd",
             1,
             1,
             {C(VK_END), CS(VK_HOME)},
             "ab\r\ncd",
             0,
             6},
            {"tab is text", multi, "ab", 1, 1, {K(VK_TAB)}, "a\tb", 2, 2},
        });
}

TEST_F(Edits, ChangesAreToldAsTheyAreShownAndRefusedOnesSaySo)
{
    HWND edit = Make(ES_AUTOHSCROLL, "abc");
    // SetWindowText during creation sends the parent nothing.
    EXPECT_EQ(Codes(), std::vector<UINT>{}) << "creation tells nothing";
    SetFocus(edit);
    program.PumpUntilIdle();
    EXPECT_EQ(Codes(), std::vector<UINT>{EN_SETFOCUS});

    Perform(program, {K(VK_END), Type("d")});
    // Typing tells EN_UPDATE first and then EN_CHANGE.
    EXPECT_EQ(Codes(), (std::vector<UINT>{EN_UPDATE, EN_CHANGE}));
    Perform(program, {K(VK_LEFT), S(VK_HOME)});
    EXPECT_EQ(Codes(), std::vector<UINT>{}) << "moving tells nothing";

    // The text is now "abcd" with a limit of 5. Typing "e" fits and tells its update and change;
    // "f" is refused and adds EN_MAXTEXT.
    SendMessage(edit, EM_LIMITTEXT, 5, 0);
    Perform(program, {K(VK_END), Type("ef")});
    EXPECT_EQ(Text(edit), "abcde");
    EXPECT_EQ(Codes(), (std::vector<UINT>{EN_UPDATE, EN_CHANGE, EN_MAXTEXT}));
    // Replacing one character of five with "XYZ" leaves room for one, so only "X" goes in. Here
    // EN_MAXTEXT comes before the update and change, unlike typing past the limit, where it comes
    // after them.
    SetSelection(edit, 1, 2);
    SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("XYZ"));
    EXPECT_EQ(Text(edit), "aXcde") << "what fits of a replacement goes in";
    EXPECT_EQ(Codes(), (std::vector<UINT>{EN_MAXTEXT, EN_UPDATE, EN_CHANGE}));
    EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));

    // Setting the text clears the modify flag and the undo, and puts the caret at 0, yet still
    // tells EN_UPDATE and EN_CHANGE.
    SetWindowText(edit, "new");
    EXPECT_EQ(Codes(), (std::vector<UINT>{EN_UPDATE, EN_CHANGE}));
    EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY, 0, 0)) << "a text set is no modification";
    EXPECT_FALSE(SendMessage(edit, EM_CANUNDO, 0, 0));
    EXPECT_EQ(Selection(edit), std::make_pair(0, 0));

    // Id 2 keeps this edit's codes apart from those of the single-line edit.
    HWND multi = Make(ES_MULTILINE, "", 2, 200, 60);
    SetWindowText(multi, "a\r\nb");
    EXPECT_EQ(Codes(2), std::vector<UINT>{EN_UPDATE})
        << "a multi-line edit tells no change of its whole text";

    SetFocus(multi);
    program.PumpUntilIdle();
    // Moving the focus tells the edit that loses it and the one that gains it, each under its own
    // id.
    EXPECT_EQ(Codes(1), std::vector<UINT>{EN_KILLFOCUS});
    EXPECT_EQ(Codes(2), std::vector<UINT>{EN_SETFOCUS});
}

TEST_F(Edits, WithoutAutomaticScrollAnEditHoldsWhatItShows)
{
    int width = TextWidth("mmmm") + 4; // the formatting rectangle leaves a pixel each side
    // There is no ES_AUTOHSCROLL, so four m's fill the rectangle. The fifth and sixth are refused,
    // and the last code heard is EN_MAXTEXT.
    HWND edit = Make(0, "", 1, width, 24);
    SetFocus(edit);
    Perform(program, {Type("mmmmmm")});
    EXPECT_EQ(Text(edit), "mmmm");
    std::vector<UINT> codes = Codes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back(), EN_MAXTEXT);

    // The height is for two lines. Without ES_AUTOVSCROLL the Enter that would start a third line
    // is refused, so "c" joins the second line and EN_MAXTEXT is heard once.
    HWND twoLines = Make(ES_MULTILINE | ES_AUTOHSCROLL, "", 2, 200, 2 * 16 + 4);
    SetFocus(twoLines);
    Perform(program, {Type("a\nb\nc")});
    EXPECT_EQ(Text(twoLines), "a\r\nbc") << "no third line";
    codes = Codes(2);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_MAXTEXT), 1);
}

TEST_F(Edits, UndoTakesBackTheLastChangeAndPutsItBackAgain)
{
    HWND edit = Make(ES_AUTOHSCROLL, "one two");
    SetFocus(edit);
    SetSelection(edit, 4, 7);
    // "six" replaces the selected "two". A backspace and then "x" leave "one six".
    Perform(program, {Type("six"), K(VK_BACK), Type("x")});
    EXPECT_EQ(Text(edit), "one six");
    EXPECT_TRUE(SendMessage(edit, EM_CANUNDO, 0, 0));
    // Alt+Backspace is the undo key.
    Perform(program, {A(VK_BACK)});
    EXPECT_EQ(Text(edit), "one two") << "typing, with its backspace, is one change";
    EXPECT_EQ(Selection(edit), std::make_pair(4, 7)) << "what came back is selected";
    EXPECT_TRUE(SendMessage(edit, EM_UNDO, 0, 0));
    EXPECT_EQ(Text(edit), "one six") << "undo undoes itself";

    // End and three backspaces remove "six".
    Perform(program, {K(VK_END), K(VK_BACK), K(VK_BACK), K(VK_BACK)});
    EXPECT_EQ(Text(edit), "one ");
    SendMessage(edit, WM_UNDO, 0, 0);
    EXPECT_EQ(Text(edit), "one six") << "backspaces in a row are one change";

    // After the buffer is emptied, EM_UNDO returns FALSE and leaves the text as it was.
    SendMessage(edit, EM_EMPTYUNDOBUFFER, 0, 0);
    EXPECT_FALSE(SendMessage(edit, EM_CANUNDO, 0, 0));
    EXPECT_FALSE(SendMessage(edit, EM_UNDO, 0, 0));
    EXPECT_EQ(Text(edit), "one six");
}

std::string ClipboardText()
{
    std::string text;
    // When the clipboard cannot be opened the result is empty. CloseClipboard is reached only
    // after a successful open.
    if (!OpenClipboard(HWND()))
        return text;
    // The CF_TEXT handle is rebuilt as an HGLOBAL from its 16-bit value so that it can be locked.
    // If the lock gives null, the text stays empty.
    HGLOBAL block(static_cast<WORD>(GetClipboardData(CF_TEXT).value()));
    if (const auto* bytes = static_cast<const char*>(GlobalLock(block))) {
        text = bytes;
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}


TEST_F(Edits, TheClipboardKeysCutCopyAndPaste)
{
    struct Case {
        const char* name;
        DWORD style;
        std::vector<Act> acts;
        const char* text;
        const char* clipboard;
        int limit = 0; // EM_LIMITTEXT's, when above 0
    };
    // Every case starts from "abcdef" with 1..4 ("bcd") selected and "PASTED" on the clipboard, so
    // a clipboard column of "PASTED" means nothing was copied. With a limit of 9, removing "bcd"
    // leaves 3, and 3 + 6 fits. With a limit of 6 there is room for 3, so "PAS" goes in.
    const Case cases[] = {
        {"ctrl c copies", ES_AUTOHSCROLL, {C('C')}, "abcdef", "bcd"},
        {"ctrl insert copies", ES_AUTOHSCROLL, {C(VK_INSERT)}, "abcdef", "bcd"},
        {"ctrl x cuts", ES_AUTOHSCROLL, {C('X')}, "aef", "bcd"},
        {"shift delete cuts", ES_AUTOHSCROLL, {S(VK_DELETE)}, "aef", "bcd"},
        {"ctrl v pastes over the selection", ES_AUTOHSCROLL, {C('V')}, "aPASTEDef", "PASTED"},
        {"shift insert pastes", ES_AUTOHSCROLL, {S(VK_INSERT)}, "aPASTEDef", "PASTED"},
        {"copy, then paste at the end", ES_AUTOHSCROLL, {C('C'), K(VK_END), C('V')}, "abcdefbcd", "bcd"},
        {"read-only copies", ES_AUTOHSCROLL | ES_READONLY, {C('C')}, "abcdef", "bcd"},
        {"read-only neither cuts nor pastes",
         ES_AUTOHSCROLL | ES_READONLY,
         {C('X'), C('V')},
         "abcdef",
         "PASTED"},
        // A paste replaces the selection when the result fits the limit;
        // past it, as much goes in as fits.
        {"a paste fits in place of the selection", ES_AUTOHSCROLL, {C('V')}, "aPASTEDef", "PASTED", 9},
        {"a paste past the limit goes in as far as it fits", ES_AUTOHSCROLL, {C('V')}, "aPASef", "PASTED", 6},
    };
    for (const Case& c : cases) {
        // The clipboard is put back each round so a cut or copy does not carry into the next case.
        program.PutOnClipboard("PASTED");
        HWND edit = Make(c.style, "abcdef");
        if (c.limit > 0)
            SendMessage(edit, EM_LIMITTEXT, static_cast<WPARAM>(c.limit), 0);
        SetFocus(edit);
        SetSelection(edit, 1, 4);
        Perform(program, c.acts);
        EXPECT_EQ(Text(edit), c.text) << c.name;
        EXPECT_EQ(ClipboardText(), c.clipboard) << c.name;
        DestroyWindow(edit);
    }

    HWND single = Make(ES_AUTOHSCROLL, "");
    HWND multi = Make(ES_MULTILINE, "", 2, 200, 60);
    // Only "\n" ends the line on the clipboard.
    program.PutOnClipboard("first\nsecond");
    SendMessage(single, WM_PASTE, 0, 0);
    SendMessage(multi, WM_PASTE, 0, 0);
    // The single-line edit keeps the clipboard text up to its first line break.
    EXPECT_EQ(Text(single), "first") << "a single line takes the first line";
    // The multi-line edit turns "\n" into its own "\r\n".
    EXPECT_EQ(Text(multi), "first\r\nsecond") << "lines pasted end as the edit's lines do";
    // Selects "first" (0..5) of the multi-line edit.
    SendMessage(multi, EM_SETSEL, 0, MAKELPARAM(0, 5));
    // WM_CLEAR deletes the selection without copying it.
    SendMessage(multi, WM_CLEAR, 0, 0);
    EXPECT_EQ(Text(multi), "\r\nsecond");
    EXPECT_EQ(ClipboardText(), "first\nsecond") << "clearing leaves the clipboard alone";
}

TEST_F(Edits, TheMouseSetsTheCaretAndSelects)
{
    HWND edit = Make(ES_AUTOHSCROLL, "alpha beta gamma");
    // The edit's client area starts at (11,11); its text a pixel further in.
    int textX = 12, y = 20;
    // Gives the x just after prefix, so a click there puts the caret after it. For example,
    // at("alph") gives position 4.
    auto at = [&](const char* prefix) { return textX + TextWidth(prefix); };

    program.Click(at("alph"), y);
    program.PumpUntilIdle();
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(Selection(edit), std::make_pair(4, 4)) << "a click focuses and sets the caret";
    EXPECT_EQ(Codes(), std::vector<UINT>{EN_SETFOCUS});

    // With shift held, the click extends from the caret at 4 to 9, after "alpha bet".
    program.KeyDown(VK_SHIFT);
    program.Click(at("alpha bet"), y);
    program.KeyUp(VK_SHIFT);
    program.PumpUntilIdle();
    EXPECT_EQ(Selection(edit), std::make_pair(4, 9)) << "shift and a click extend";

    // Moving the clock on keeps the next press from pairing with the last click into a double
    // click.
    program.AdvanceClock(1000);
    // The drag starts after "a" (1) and ends after "alpha bet" (9). The release drops the capture
    // that the drag held.
    program.MouseDown(at("a"), y);
    program.MouseMove(at("alpha be"), y);
    program.MouseMove(at("alpha bet"), y);
    program.MouseUp(at("alpha bet"), y);
    program.PumpUntilIdle();
    EXPECT_EQ(Selection(edit), std::make_pair(1, 9)) << "dragging selects";
    EXPECT_EQ(GetCapture(), HWND());

    program.AdvanceClock(1000);
    // Two clicks with no clock advance between them make a double click. It selects "beta", at
    // 6..10.
    program.Click(at("alpha be"), y);
    program.Click(at("alpha be"), y);
    program.PumpUntilIdle();
    EXPECT_EQ(Selection(edit), std::make_pair(6, 10)) << "a double click selects the word";

    program.AdvanceClock(1000);
    program.Click(390, y); // right of the edit, on the parent
    // "alpha beta gamma" has 16 characters, so a click beyond its end sets the caret at 16.
    program.Click(200, y); // beyond the text, inside the edit
    program.PumpUntilIdle();
    EXPECT_EQ(Selection(edit), std::make_pair(16, 16)) << "past the text is its end";
}

TEST_F(Edits, APressAtTheLeftAndAShiftedPressPastTheRightSelectAll)
{
    HWND edit = Make(ES_AUTOHSCROLL, "select all of this");
    SetFocus(edit);
    RECT format{};
    SendMessage(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    // Half the height of the formatting rectangle gives a y on the text line.
    int width = format.right - format.left, y = (format.bottom - format.top) / 2;
    // The presses are sent straight to the edit, with client coordinates in lParam and the key
    // state in wParam. x 0 puts the caret at the start, and a shifted press one pixel past the
    // rectangle's width extends to the end, 18 characters.
    SendMessage(edit, WM_LBUTTONDOWN, 0, MAKELPARAM(0, static_cast<WORD>(y)));
    SendMessage(edit, WM_LBUTTONDOWN, MK_SHIFT,
                MAKELPARAM(static_cast<WORD>(width + 1), static_cast<WORD>(y)));
    SendMessage(edit, WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(static_cast<WORD>(width + 1), static_cast<WORD>(y)));
    EXPECT_EQ(Selection(edit), std::make_pair(0, 18));
    EXPECT_EQ(GetCapture(), HWND());
}

TEST_F(Edits, TheParentsColoursFillTheEditAndTheSelectionShowsWhileItHasTheFocus)
{
    // Every WM_CTLCOLOR is answered with a yellow brush and its kind, HIWORD(lParam), is recorded.
    HBRUSH paper = CreateSolidBrush(RGB(255, 255, 0));
    std::vector<UINT> kinds;
    OnMessage([&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message != WM_CTLCOLOR)
            return std::nullopt;
        kinds.push_back(HIWORD(lParam));
        return paper.value();
    });
    HWND edit = Make(ES_AUTOHSCROLL | ES_READONLY, "selected");
    // "kept" has no border and stands at (10,50), so (11,51) lies on its first character.
    HWND kept = CreateWindow("edit", "kept", WS_CHILD | WS_VISIBLE | ES_NOHIDESEL, 10, 50, 100, 24, parent,
                             HMENU(2), nullptr, nullptr);
    program.PumpUntilIdle();
    ASSERT_FALSE(kinds.empty());
    // The size is cast to long to match the type of std::count's result. Every kind asked, for the
    // read-only edit too, is CTLCOLOR_EDIT.
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), CTLCOLOR_EDIT), static_cast<long>(kinds.size()))
        << "a read-only edit asks for the edit's colours too";
    // The first selected character's corner, inside the border and the margin.
    auto corner = [&] { return program.PixelAt(12, 12); };
    // With no focus yet, the corner shows the parent's brush and no selection.
    EXPECT_EQ(corner(), RGB(255, 255, 0));

    SetFocus(edit);
    SetSelection(edit, 0, 3);
    SetSelection(kept, 0, 2);
    program.PumpUntilIdle();
    EXPECT_EQ(corner(), GetSysColor(COLOR_HIGHLIGHT));
    // Once the focus goes to the parent, the edit hides its selection. The "kept" edit still shows
    // 0..2 in the highlight colour.
    SetFocus(parent);
    program.PumpUntilIdle();
    EXPECT_EQ(corner(), RGB(255, 255, 0)) << "hidden without the focus";
    EXPECT_EQ(program.PixelAt(11, 51), GetSysColor(COLOR_HIGHLIGHT)) << "kept by ES_NOHIDESEL";
    DestroyWindow(edit);
    DestroyWindow(kept);
    // The brush is deleted last, after the edits painted with it are gone.
    DeleteObject(paper);
}

TEST_F(Edits, TheLineMessagesCountAndCopyLines)
{
    // The lines start at 0, 5, 16 and 18. "two three" spans 5..13, then its break, then an empty
    // line at 16 and its break, and "four" runs from 18 to 22.
    HWND edit = Make(ES_MULTILINE | ES_AUTOHSCROLL, "one\r\ntwo three\r\n\r\nfour", 1, 200, 100);
    EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 4);
    struct Case {
        UINT message;
        int wParam;
        LRESULT expected;
    };
    const Case cases[] = {
        {EM_LINEINDEX, 0, 0},    {EM_LINEINDEX, 1, 5},     {EM_LINEINDEX, 3, 18},    {EM_LINEINDEX, 4, -1},
        {EM_LINELENGTH, 0, 3},   {EM_LINELENGTH, 7, 9},    {EM_LINELENGTH, 16, 0},   {EM_LINEFROMCHAR, 0, 0},
        {EM_LINEFROMCHAR, 5, 1}, {EM_LINEFROMCHAR, 16, 2}, {EM_LINEFROMCHAR, 22, 3}, {EM_LINEFROMCHAR, 99, 3},
    };
    // Subtracting WM_USER names the failing message by its offset.
    for (const Case& c : cases)
        EXPECT_EQ(SendMessage(edit, c.message, static_cast<WPARAM>(c.wParam), 0), c.expected)
            << c.message - WM_USER << " " << c.wParam;

    SetSelection(edit, 7, 20);
    EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, static_cast<WPARAM>(-1), 0), 18) << "the caret's line";
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 1)
        << "the selection's first line";
    EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, static_cast<WPARAM>(-1), 0), 2 + 2)
        << "what the selection leaves of its lines";

    char buffer[16];
    WORD size = 5;
    std::memcpy(buffer, &size, sizeof size);
    LRESULT copied = SendMessage(edit, EM_GETLINE, 1, reinterpret_cast<LPARAM>(buffer));
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(copied)), "two t")
        << "as much as the buffer holds";
    EXPECT_EQ(SendMessage(edit, EM_GETLINE, 9, reinterpret_cast<LPARAM>(buffer)), 0);
}

TEST_F(Edits, SetSelectionReadsTheWin16Packing)
{
    HWND edit = Make(ES_AUTOHSCROLL, "abcdef");
    struct Case {
        int start, end;
        std::pair<int, int> selection;
    };
    // A reversed pair comes back ordered. An end of -1 (0xFFFF once packed) selects to the end.
    // Ends of 0x7FFF and 99 are clamped to the length, 6.
    const Case cases[] = {
        {1, 3, {1, 3}}, {4, 2, {2, 4}}, {0, -1, {0, 6}}, {0, 0x7FFF, {0, 6}}, {2, 99, {2, 6}},
    };
    for (const Case& c : cases) {
        SetSelection(edit, c.start, c.end);
        EXPECT_EQ(Selection(edit), c.selection) << c.start << "," << c.end;
    }
    SetSelection(edit, 1, 5);
    // A start of -1 removes the selection and leaves the caret at the old end, 5.
    SetSelection(edit, -1, 0);
    EXPECT_EQ(Selection(edit), std::make_pair(5, 5)) << "-1 drops the selection, the caret stays";
    // Perform with no acts only pumps the queue.
    Perform(program, {});
    SetFocus(edit);
    // For 4,2 the anchor is 4 and the caret is at 2. Shift+Left moves the caret to 1, and
    // EM_GETSEL reports it in order as 1,4.
    SetSelection(edit, 4, 2);
    Perform(program, {S(VK_LEFT)});
    EXPECT_EQ(Selection(edit), std::make_pair(1, 4)) << "the caret is at the end given";
}

TEST_F(Edits, LongLinesWrapWithoutAutomaticHorizontalScroll)
{
    int width = TextWidth("alpha beta") + 4;
    HWND edit = Make(ES_MULTILINE, "alpha beta gamma delta", 1, width, 80);
    ASSERT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 1, 0), 11) << "the blank stays on the line it ends";
    EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 2, 0), 17);
    // With ES_AUTOHSCROLL the same text is one line, however wide.
    HWND scrolling = Make(ES_MULTILINE | ES_AUTOHSCROLL, "alpha beta gamma delta", 2, width, 80);
    EXPECT_EQ(SendMessage(scrolling, EM_GETLINECOUNT, 0, 0), 1);
}

// All of a line that fits selected, the caret after its last letter on the
// right edge (a right-aligned line, or one exactly as wide) shows the line
// from its first letter; one letter more scrolls it.
TEST_F(Edits, ACaretOnTheRightEdgeAfterALineThatFitsScrollsNothing)
{
    const int textWidth = TextWidth("sim. default");
    const struct {
        const char* name;
        DWORD style;
        const char* text;
        int room; // beside the text's width
        bool scrolls;
    } cases[] = {
        {"right-aligned", ES_MULTILINE | ES_RIGHT | ES_AUTOHSCROLL, "sim. default", 20, false},
        {"exactly as wide", ES_AUTOHSCROLL, "sim. default", 0, false},
        {"one letter wider", ES_AUTOHSCROLL, "sim. defaults", 0, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // The edit is made 200 wide first. The difference between 200 and the width of its
        // formatting rectangle is the part outside that rectangle, which the resize adds back.
        HWND edit = Make(each.style, each.text, 2, 200);
        RECT format{};
        SendMessage(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
        const int frame = 200 - (format.right - format.left);
        // After the move the rectangle is exactly the text's width plus the room of the case, as
        // the assertion checks.
        MoveWindow(edit, 10, 10, textWidth + each.room + frame, 24, TRUE);
        SendMessage(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
        ASSERT_EQ(format.right - format.left, textWidth + each.room);
        SetFocus(edit);
        // Selecting 0..0xFFFF takes the whole text and puts the caret after its last letter.
        SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
        POINT caret{};
        GetCaretPos(&caret);
        if (each.scrolls)
            EXPECT_LT(caret.x, format.right) << "the caret comes into view, a third of the width in";
        else
            EXPECT_EQ(caret.x, format.right) << "scrolled by " << format.right - caret.x;
        // The line's first letter is still in view only when the caret, less the text's width, is
        // at or right of the left edge. That holds exactly when nothing scrolled.
        EXPECT_EQ(caret.x - TextWidth(each.text) >= format.left, !each.scrolls);
        DestroyWindow(edit);
    }
}

TEST_F(Edits, AMultiLineEditScrollsByLinesAndToTheCaret)
{
    HWND edit =
        Make(ES_MULTILINE | ES_AUTOVSCROLL, "0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7", 1, 200, 2 + 3 * 16 + 2);
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    // The low word of lParam is the number of lines to scroll down, here 2.
    EXPECT_TRUE(SendMessage(edit, EM_LINESCROLL, 0, MAKELPARAM(2, 0)));
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 2);
    // EM_SCROLL's low word is the signed number of lines moved, so one line up reads as 0xFFFF.
    EXPECT_EQ(LOWORD(SendMessage(edit, EM_SCROLL, SB_LINEUP, 0)), static_cast<WORD>(-1));
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    SetFocus(edit);
    Perform(program, {C(VK_END)});
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 5) << "the caret's line comes into view";
    Perform(program, {K(VK_PRIOR)});
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 4);
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 2);
}

// Twenty-one lines in an edit that shows three.
std::string TwentyOneLines()
{
    // Lines "0" to "20", with each one after the first preceded by "\r\n".
    std::string text = "0";
    for (int line = 1; line <= 20; ++line)
        text += "\r\n" + std::to_string(line);
    return text;
}

TEST_F(Edits, AMultiLineEditScrollsWhereItsScrollBarSays)
{
    HWND edit =
        Make(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, TwentyOneLines().c_str(), 1, 200, 2 + 3 * 16 + 2);
    // Drops the codes of creation so that only the scrolling codes remain.
    Codes();
    SendMessage(edit, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(50, 0));
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 10) << "hundredths of the way";
    SendMessage(edit, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 11);
    SendMessage(edit, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 20);
    EXPECT_EQ(Codes(), (std::vector<UINT>{EN_VSCROLL, EN_VSCROLL, EN_VSCROLL}));
}

TEST_F(Edits, AMultiLineEditsScrollBarShowsWhereItIsAndScrollsIt)
{
    HWND edit =
        Make(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, TwentyOneLines().c_str(), 1, 200, 2 + 3 * 16 + 2);
    int low = -1, high = -1;
    GetScrollRange(edit, SB_VERT, &low, &high);
    EXPECT_EQ(std::make_pair(low, high), std::make_pair(0, 100)) << "hundredths of the way";
    EXPECT_EQ(GetScrollPos(edit, SB_VERT), 0);

    SetFocus(edit);
    Perform(program, {C(VK_END)});
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 18);
    EXPECT_EQ(GetScrollPos(edit, SB_VERT), 90);
    Codes();

    SendMessage(edit, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(50, 0));
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 10);
    EXPECT_EQ(GetScrollPos(edit, SB_VERT), 50);
    EXPECT_EQ(Codes(), std::vector<UINT>{EN_VSCROLL});

    // The bar's down arrow, at the bottom of the bar inside the edit's border.
    RECT frame;
    // The down arrow's centre lies half an arrow in from the bottom right corner, inside the
    // one-pixel border. One click there scrolls one line, from 10 to 11.
    GetWindowRect(edit, &frame);
    program.Click(frame.right - 1 - GetSystemMetrics(SM_CXVSCROLL) / 2,
                  frame.bottom - 1 - GetSystemMetrics(SM_CYVSCROLL) / 2);
    program.PumpUntilIdle();
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 11);
    std::vector<UINT> codes = Codes();
    EXPECT_GE(std::count(codes.begin(), codes.end(), EN_VSCROLL), 1);
}

TEST_F(Edits, TheTextLivesInTheLocalHeapOfTheBlockPassedAsInstance)
{
    // A zeroed 256-byte block. LocalInit is given 16 and 255 as the bounds of the local heap it
    // makes inside the block.
    HGLOBAL segment = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, 256);
    ASSERT_TRUE(LocalInit(segment.value(), 16, 255));
    // Passing the block as the instance puts the edit's text in its heap.
    HWND edit = Make(ES_AUTOHSCROLL, "in the heap", 1, 200, 24, HINSTANCE(segment.value()));
    ASSERT_TRUE(edit);
    EXPECT_GT(memory::LocalHeapUsed(segment), 0u);
    // EM_GETHANDLE returns a 16-bit local handle. LocalLock and LocalUnlock run inside a
    // LocalHeapScope for the segment, the heap the handle belongs to.
    auto text = HLOCAL(static_cast<WORD>(SendMessage(edit, EM_GETHANDLE, 0, 0)));
    ASSERT_TRUE(text);
    {
        memory::LocalHeapScope scope(segment);
        EXPECT_STREQ(LocalLock(text), "in the heap");
        LocalUnlock(text);
    }

    // A heap that is full refuses more text, and the edit says so.
    std::string large(300, 'x');
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(11, 11));
    Codes();
    SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(large.c_str()));
    EXPECT_EQ(Text(edit), "in the heap");
    EXPECT_EQ(Codes(), std::vector<UINT>{EN_ERRSPACE});
    EXPECT_FALSE(SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(large.c_str())));
    EXPECT_EQ(Text(edit), "in the heap");

    // A block the program filled takes the place of the edit's own.
    HLOCAL given;
    {
        memory::LocalHeapScope scope(segment);
        // Six bytes hold "given" and its terminator.
        given = LocalAlloc(LMEM_MOVEABLE, 6);
        std::strcpy(LocalLock(given), "given");
        LocalUnlock(given);
    }
    // The edit shows the block handed to it and returns that block from then on. The old block,
    // "text", is freed by the test.
    SendMessage(edit, EM_SETHANDLE, given.value(), 0);
    EXPECT_EQ(Text(edit), "given");
    EXPECT_EQ(SendMessage(edit, EM_GETHANDLE, 0, 0), given.value());
    LocalFree(text);

    DestroyWindow(edit);
    // The heap is empty only if the edit freed the given block when it was destroyed, the old one
    // having been freed above.
    EXPECT_EQ(memory::LocalHeapUsed(segment), 0u) << "the edit frees its text";
    // The segment is freed after the edit that used it is gone.
    GlobalFree(segment);

    HWND ordinary = Make(ES_AUTOHSCROLL, "program heap", 2);
    EXPECT_TRUE(SendMessage(ordinary, EM_GETHANDLE, 0, 0)) << "other instances use the program's heap";
    EXPECT_EQ(Text(ordinary), "program heap");
}

TEST_F(Edits, TabStopsGivenInDialogUnitsPlaceTheTabs)
{
    // The low word is the horizontal base unit. A dialog unit is a quarter of it, so a stop at n
    // is n * unit / 4 pixels.
    const int unit = LOWORD(GetDialogBaseUnits());
    struct Case {
        const char* name;
        std::vector<int> stops;
        std::size_t caretAt;
        int x; // the caret's x less the edit's margin
    };
    // The caret at 4 follows "a\tb\t". One stop at 40 repeats, so the second tab ends at 80 units.
    // Stops 10 and 50 send the two tabs to 10 and then to 50. With no stops, the tab after "a"
    // ends at the default 32 units.
    const Case cases[] = {
        {"one stop repeats", {40}, 4, 2 * 40 * unit / 4},
        {"each stop in turn", {10, 50}, 4, 50 * unit / 4},
        {"none: the default stops", {}, 2, 32 * unit / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND edit = Make(ES_MULTILINE, "a\tb\tc", 1, 300, 60);
        EXPECT_EQ(SendMessage(edit, EM_SETTABSTOPS, c.stops.size(), reinterpret_cast<LPARAM>(c.stops.data())),
                  TRUE);
        SetFocus(edit);
        SetSelection(edit, c.caretAt, c.caretAt);
        POINT caret{};
        GetCaretPos(&caret);
        // The 1 is the edit's margin, the pixel between the rectangle's edge and the text.
        EXPECT_EQ(caret.x, 1 + c.x);
        DestroyWindow(edit);
    }
    int stop = 40;
    // A single-line edit answers EM_SETTABSTOPS with FALSE.
    EXPECT_EQ(
        SendMessage(Make(ES_AUTOHSCROLL, "a\tb", 2), EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop)),
        FALSE)
        << "a single-line edit keeps no tab stops";
}

// A dialog with a single-line edit, a multi-line one (with or without
// ES_WANTRETURN) and OK.
class EditDialogs : public Edits {
protected:
    // The button's "&OK" gives the dialog the Alt+O mnemonic, and the edits start with "text".
    // Every control is a tab stop, 100 by 20 at x 4.
    static dialogtemplate::Item Control(const char* className, int id, DWORD style, int y)
    {
        return dialogtemplate::Control(className, className == std::string("button") ? "&OK" : "text", id,
                                       WS_TABSTOP | style, 4, y, 100, 20);
    }

    // Static because the dialog procedure is a lambda that captures nothing. It holds IDOK or
    // IDCANCEL once a button ends the dialog, and zero until then.
    static inline int ended = 0;

    // Runs the keys through the dialog manager of a modeless dialog; what
    // has the focus then with its selection, the multi-line edit's text, and
    // the button that ended the dialog.
    std::vector<std::string> Run(DWORD multiStyle, const std::vector<Act>& acts)
    {
        dialogtemplate::Template form;
        form.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE;
        form.cx = 160;
        form.cy = 100;
        form.caption = "Edits";
        form.items = {Control("edit", 10, ES_AUTOHSCROLL | WS_BORDER, 4),
                      Control("edit", 11, ES_MULTILINE | WS_BORDER | multiStyle, 28),
                      Control("button", IDOK, BS_DEFPUSHBUTTON, 60)};
        std::vector<BYTE> bytes = dialogtemplate::Encode(form);
        // Reset before each run so a result from the last run cannot end this one.
        ended = 0;
        HWND dialog = CreateDialogIndirect(
            HINSTANCE(), bytes.data(), parent, [](HWND, UINT message, WPARAM wParam, LPARAM) -> BOOL {
                // Returning TRUE lets the dialog manager put the focus on the first tab stop, edit
                // 10, with its four letters selected.
                if (message == WM_INITDIALOG)
                    return TRUE;
                // Only the button is recorded. The dialog is destroyed by Run, not ended here.
                if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
                    ended = static_cast<int>(wParam);
                    return TRUE;
                }
                return FALSE;
            });
        // Each act is queued alone and then drained through IsDialogMessage. Once a button has
        // ended the dialog, no further input is taken.
        for (const Act& act : acts) {
            Queue(program, {act});
            MSG message;
            while (!ended && PeekMessage(&message, HWND(), 0, 0, PM_REMOVE))
                IsDialogMessage(dialog, &message);
        }
        std::vector<std::string> seen;
        // An ended dialog reports only its button. Otherwise Run reports the focused control's id
        // and selection, and the text of edit 11.
        if (ended) {
            seen.push_back(ended == IDOK ? "OK" : "Cancel");
        } else {
            HWND focus = GetFocus();
            auto selection = Selection(focus);
            seen.push_back("focus " + std::to_string(GetDlgCtrlID(focus)) + " " +
                           std::to_string(selection.first) + "-" + std::to_string(selection.second));
            seen.push_back(Text(GetDlgItem(dialog, 11)));
        }
        DestroyWindow(dialog);
        program.PumpUntilIdle();
        return seen;
    }
};

TEST_F(EditDialogs, TabSelectsAllAndEnterBelongsToTheDialogUnlessTheEditWantsIt)
{
    using Seen = std::vector<std::string>;
    // After two tabs the focus is on the OK button, whose id IDOK is 1, and EM_GETSEL sent to it
    // reads 0-0.
    EXPECT_EQ(Run(0, {}), (Seen{"focus 10 0-4", "text"})) << "the first edit, all selected";
    EXPECT_EQ(Run(0, {K(VK_TAB)}), (Seen{"focus 11 0-4", "text"}));
    EXPECT_EQ(Run(0, {K(VK_RETURN)}), (Seen{"OK"})) << "Enter in a single line is the default button";
    EXPECT_EQ(Run(0, {K(VK_TAB), K(VK_RETURN)}), (Seen{"OK"})) << "and in a multi-line edit";
    // Ctrl+End puts the caret at 4, Ctrl+Enter inserts "\r\n", and "x" follows it, leaving the
    // caret at 7.
    EXPECT_EQ(Run(0, {K(VK_TAB), C(VK_END), C(VK_RETURN), Type("x")}), (Seen{"focus 11 7-7", "text\r\nx"}))
        << "Ctrl+Enter starts a line";
    // ES_WANTRETURN gives plain Enter to the edit, so the caret ends at 6 after the new line
    // break.
    EXPECT_EQ(Run(ES_WANTRETURN, {K(VK_TAB), C(VK_END), K(VK_RETURN)}), (Seen{"focus 11 6-6", "text\r\n"}));
    EXPECT_EQ(Run(0, {K(VK_TAB), K(VK_TAB)}), (Seen{"focus 1 0-0", "text"}))
        << "Tab leaves a multi-line edit";
    // Ctrl+Home and then Ctrl+Tab put a tab at 0, and the caret follows it to 1.
    EXPECT_EQ(Run(0, {K(VK_TAB), C(VK_HOME), C(VK_TAB)}), (Seen{"focus 11 1-1", "\ttext"}))
        << "Ctrl+Tab is a tab in it";
    EXPECT_EQ(Run(0, {K(VK_TAB), K(VK_ESCAPE)}), (Seen{"Cancel"}));
    EXPECT_EQ(Run(0, {K(VK_TAB), A('O')}), (Seen{"OK"})) << "mnemonics reach past a multi-line edit";
}

// A field that checks and stores its value when it loses the focus, as a
// program's own class built on the system's edit does: a refused value is
// told in a message box while the focus is on its way elsewhere, and the
// stored value is shown again.
struct CheckedField {
    // The system edit's procedure, read from its class in Register. Procedure passes every message
    // on to it.
    static inline WNDPROC editProcedure;
    // Values accepted so far. The last one is shown again when a value is refused.
    static inline std::vector<std::string> stored;
    // Chooses whether Store runs before or after the edit handles WM_KILLFOCUS.
    static inline bool storeFirst = true;

    static void Store(HWND window)
    {
        // An unmodified field stores nothing. The flag is cleared before the check, so a refused
        // value and an accepted one both leave the field unmodified until it is typed in again.
        if (!SendMessage(window, EM_GETMODIFY, 0, 0))
            return;
        SendMessage(window, EM_SETMODIFY, FALSE, 0);
        std::string typed = Text(window);
        // Any character that is not a digit refuses the value. An empty text passes the check and
        // is stored as "".
        if (typed.find_first_not_of("0123456789") != std::string::npos) {
            MessageBox(window, "The value is out of range.", "Field", MB_OK);
            // Puts back the last stored value, or "" when none was stored.
            SetWindowText(window, stored.empty() ? "" : stored.back().c_str());
            return;
        }
        stored.push_back(typed);
    }

    // In both orders the edit's own procedure handles the message, and its result is what the
    // window returns.
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_KILLFOCUS && storeFirst) {
            Store(window);
            return CallWindowProc(editProcedure, window, message, wParam, lParam);
        }
        LRESULT result = CallWindowProc(editProcedure, window, message, wParam, lParam);
        if (message == WM_KILLFOCUS)
            Store(window);
        return result;
    }

    static void Register()
    {
        // The edit's class is copied with its procedure swapped and a new name. CS_GLOBALCLASS is
        // removed so that the class is registered as the program's own.
        WNDCLASS wc{};
        GetClassInfo(HINSTANCE(), "edit", &wc);
        editProcedure = wc.lpfnWndProc;
        wc.lpfnWndProc = Procedure;
        wc.lpszClassName = "checkedfield";
        wc.style &= ~CS_GLOBALCLASS;
        RegisterClass(&wc);
        stored = {"42"};
    }
};

TEST_F(Edits, AFieldBuiltOnTheEditStoresWhenItLosesTheFocusWhileAMessageBoxRuns)
{
    CheckedField::Register();
    for (bool storeFirst : {true, false}) {
        SCOPED_TRACE(storeFirst ? "stored before the edit hears" : "stored after the edit heard");
        CheckedField::storeFirst = storeFirst;
        CheckedField::stored = {"42"};
        // Counting the boxes first makes the check below count only those of this round.
        std::size_t boxesBefore = program.MessageBoxesShown().size();
        HWND first = CreateWindow("checkedfield", "42", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                                  10, 10, 100, 24, parent, HMENU(1), nullptr, nullptr);
        HWND second = CreateWindow("checkedfield", "7", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                                   10, 50, 100, 24, parent, HMENU(2), nullptr, nullptr);
        program.PumpUntilIdle();
        SetFocus(first);
        // "42x" is modified and fails the digit check when the focus leaves.
        Perform(program, {K(VK_END), Type("x")});
        // Drops the typing codes so that only what follows the click is checked.
        heard.clear();
        // Arranges for the box whose text has "out of range" to be answered with IDOK.
        program.AnswerMessageBox("out of range", IDOK);
        // Keeps this click from pairing with a click of the last round into a double click.
        program.AdvanceClock(1000);
        // (60,62) lies inside the second field, which spans y 50 to 74.
        program.Click(60, 62);   // into the second field
        program.PumpUntilIdle(); // the box's loop would take keys typed ahead
        Perform(program, {K(VK_END), Type("5")});

        ASSERT_EQ(program.MessageBoxesShown().size(), boxesBefore + 1);
        EXPECT_EQ(Text(first), "42") << "the stored value shown again";
        EXPECT_EQ(Text(second), "75") << "typing reaches the field that was clicked";
        EXPECT_EQ(GetFocus(), second);
        EXPECT_EQ(GetCapture(), HWND()) << "the release went to the box: nothing is dragged";
        std::vector<UINT> firstCodes = Codes(1);
        // The first field tells its loss of the focus once, even with the message box shown during
        // it.
        EXPECT_EQ(std::count(firstCodes.begin(), firstCodes.end(), EN_KILLFOCUS), 1);
        std::vector<UINT> secondCodes = Codes(2);
        ASSERT_FALSE(secondCodes.empty());
        EXPECT_EQ(secondCodes.back(), EN_CHANGE);
        // "42x" was refused, so nothing more was stored.
        EXPECT_EQ(CheckedField::stored, std::vector<std::string>{"42"});

        // (60,22) lies in the first field. The second loses the focus with "75", all digits, so it
        // is stored.
        program.Click(60, 22); // back to the first: the second stores its value
        program.PumpUntilIdle();
        EXPECT_EQ(CheckedField::stored, (std::vector<std::string>{"42", "75"}));
        EXPECT_EQ(GetFocus(), first);
        DestroyWindow(first);
        DestroyWindow(second);
        program.PumpUntilIdle();
        // Moves the clock on so that the next round's first click is not taken as a double click.
        program.AdvanceClock(1000);
    }
}

} // namespace
