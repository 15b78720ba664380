// Dialogs from templates: the keyboard rules of the dialog manager under
// injected keys, the default button following the focus, templates that
// cannot be made, dialog units, modal loops nested three deep, and the
// focus a modeless dialog gets back after a modal window it owns.
#include "TestWindows.h"

#include "win/dialogtemplate.h"
#include "win/kernel.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <sstream>

using namespace testwindows;

namespace {

// Control ids used by Form; the two push buttons OK and Cancel use the platform's own IDOK and
// IDCANCEL.
constexpr int NameLabel = 100, Alpha = 101, Red = 102, Green = 103, Blue = 104, Help = 105, Choice = 106;

using dialogtemplate::Control;

// A label, a check box, a group of three radio buttons and three push buttons.
dialogtemplate::Template Form(const char* caption)
{
    // Tab order is template order. WS_GROUP starts groups at Alpha, Red and OK, so Red, Green and
    // Blue form one group that arrow keys move within and Tab enters once. That gives five tab
    // stops: Alpha, the group, OK, Cancel and Help. The label has no tab stop; its mnemonic N
    // moves the focus to the control after it, Alpha, without clicking it.
    dialogtemplate::Template form;
    form.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    form.x = 10;
    form.y = 10;
    form.cx = 160;
    form.cy = 80;
    form.caption = caption;
    form.items = {
        Control("static", "&Name:", NameLabel, SS_LEFT, 4, 4, 40, 8),
        Control("button", "&Alpha", Alpha, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 4, 14, 60, 10),
        Control("button", "&Red", Red, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 4, 26, 40, 10),
        Control("button", "&Green", Green, BS_AUTORADIOBUTTON, 4, 38, 40, 10),
        Control("button", "Bl&ue", Blue, BS_AUTORADIOBUTTON, 4, 50, 40, 10),
        Control("button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 100, 4, 40, 14),
        Control("button", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 100, 22, 40, 14),
        Control("button", "&Help", Help, BS_PUSHBUTTON | WS_TABSTOP, 100, 40, 40, 14),
    };
    return form;
}

// A movable block holding a template, as a loaded resource is.
class TemplateBlock {
public:
    // The bytes are copied into a movable block and left unlocked, so the dialog calls are handed
    // an HGLOBAL as from a loaded resource.
    explicit TemplateBlock(const std::vector<BYTE>& bytes) : m_block(GlobalAlloc(GMEM_MOVEABLE, bytes.size()))
    {
        std::memcpy(GlobalLock(m_block), bytes.data(), bytes.size());
        GlobalUnlock(m_block);
    }
    explicit TemplateBlock(const dialogtemplate::Template& form) : TemplateBlock(dialogtemplate::Encode(form))
    {
    }
    ~TemplateBlock() { GlobalFree(m_block); }
    // Copying is deleted so two objects never free the same block.
    TemplateBlock(const TemplateBlock&) = delete;
    TemplateBlock& operator=(const TemplateBlock&) = delete;
    HGLOBAL get() const { return m_block; }

private:
    HGLOBAL m_block;
};

// What the dialog procedure saw.
struct Seen {
    // Set by WM_INITDIALOG, so it names the newest dialog a recording procedure set up.
    HWND dialog;
    // Every WM_COMMAND id, in the order the commands came.
    std::vector<int> commands;
    std::function<void(HWND, int)> onCommand; // beyond ending on OK and Cancel
};
// Global because dialog procedures are plain functions that cannot capture; the fixture resets it
// before and after every test, and looping tests reset it per case.
Seen seen;

// Checks Red at set-up and answers TRUE, so the dialog manager focuses the first tab stop, Alpha.
// onCommand runs before OK or Cancel ends the dialog, so a handler may open nested modal windows
// while this one is still up. Every other message is answered FALSE and left to the dialog
// manager.
BOOL RecordingDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        seen.dialog = dialog;
        CheckRadioButton(dialog, Red, Blue, Red);
        return TRUE;
    }
    if (message == WM_COMMAND) {
        int id = static_cast<int>(wParam);
        seen.commands.push_back(id);
        if (seen.onCommand)
            seen.onCommand(dialog, id);
        if (id == IDOK || id == IDCANCEL)
            EndDialog(dialog, id);
        return TRUE;
    }
    return FALSE;
}

class Dialogs : public Program {
protected:
    Dialogs()
    {
        seen = Seen{};
        // The owner is shown and the pump drained, so every test starts with it fully created and
        // visible.
        owner = TopLevel("Owner", 0, 0, 600, 400, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE);
        program.PumpUntilIdle();
    }
    // Resetting here drops any onCommand that captured a finished test's locals.
    ~Dialogs() override { seen = Seen{}; }

    // Keys by name: "Tab", "S-Tab" (with Shift), "Up", "Down", "Left",
    // "Right", "Enter", "Esc", "Space", or a letter typed.
    void Keys(const std::string& sequence)
    {
        // Words are split on whitespace. The tests call this before the dialog is made, so the
        // keys reach the dialog only once its modal loop reads them.
        std::istringstream words(sequence);
        std::string word;
        static const std::map<std::string, int> named = {
            {"Tab", VK_TAB},     {"Up", VK_UP},        {"Down", VK_DOWN},  {"Left", VK_LEFT},
            {"Right", VK_RIGHT}, {"Enter", VK_RETURN}, {"Esc", VK_ESCAPE}, {"Space", VK_SPACE},
        };
        while (words >> word) {
            if (word == "S-Tab") {
                program.KeyDown(VK_SHIFT);
                program.Key(VK_TAB);
                program.KeyUp(VK_SHIFT);
            } else if (auto key = named.find(word); key != named.end()) {
                program.Key(key->second);
            } else {
                // Any other word is typed as text, so "h" or "g" reach the dialog as mnemonics.
                program.TypeText(word);
            }
        }
    }

    HWND owner;
};

TEST_F(Dialogs, KeysMoveTheFocusAndPressButtonsAsTheDialogManagerRules)
{
    struct Case {
        const char* keys;
        int focus;                // the control with the focus at the end (when the dialog is still up)
        std::vector<int> checked; // the buttons checked then
        std::vector<int> commands;
        int result; // 0: still up, then ended by the test
    };
    // Traced from Form: five Tabs go Alpha, the group, OK, Cancel, Help and wrap back to Alpha.
    // Down Down Down from Red checks Green, Blue, then wraps to Red, each arrow clicking the auto
    // radio button it reaches. Tabbing back into the group lands on the checked Green. Enter
    // presses a focused Cancel or Help instead of OK, and z matches no mnemonic.
    const Case cases[] = {
        {"", Alpha, {Red}, {}, 0},
        {"Enter", 0, {}, {IDOK}, IDOK},
        {"Esc", 0, {}, {IDCANCEL}, IDCANCEL},
        {"Tab", Red, {Red}, {}, 0},
        {"Tab Tab", IDOK, {Red}, {}, 0},
        {"Tab Tab Tab Tab Tab", Alpha, {Red}, {}, 0},
        {"S-Tab", Help, {Red}, {}, 0},
        {"Tab Down", Green, {Green}, {Green}, 0},
        {"Tab Down Down Down", Red, {Red}, {Green, Blue, Red}, 0},
        {"Tab Up", Blue, {Blue}, {Blue}, 0},
        {"Tab Down Tab S-Tab", Green, {Green}, {Green}, 0},
        {"Space", Alpha, {Alpha, Red}, {Alpha}, 0},
        {"Tab Tab Tab", IDCANCEL, {Red}, {}, 0},
        {"Tab Tab Tab Enter", 0, {}, {IDCANCEL}, IDCANCEL},
        {"Tab Tab Tab Tab Enter", Help, {Red}, {Help}, 0},
        {"h", Alpha, {Red}, {Help}, 0},
        {"g", Green, {Green}, {Green}, 0},
        {"a", Alpha, {Alpha, Red}, {Alpha}, 0},
        {"Tab n", Alpha, {Red}, {}, 0},
        {"Tab Tab z", IDOK, {Red}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        seen = Seen{};
        TemplateBlock block(Form("Keys"));
        Keys(c.keys);
        int focus = 0;
        std::vector<int> checked;
        // Only a dialog expected to stay up is read and ended from WhenIdle, after the loop has
        // used up the keys; ending it with 0 makes result 0.
        if (c.result == 0)
            program.WhenIdle([&] {
                focus = GetDlgCtrlID(GetFocus());
                for (int id : {Alpha, Red, Green, Blue}) {
                    if (IsDlgButtonChecked(seen.dialog, id))
                        checked.push_back(id);
                }
                EndDialog(seen.dialog, 0);
            });
        int result = DialogBoxIndirectParam(nullptr, block.get(), owner, RecordingDialog, 0);
        program.PumpUntilIdle();
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(focus, c.focus);
        EXPECT_EQ(checked, c.checked);
        EXPECT_EQ(seen.commands, c.commands);
        EXPECT_FALSE(IsWindow(seen.dialog));
        EXPECT_TRUE(IsWindowEnabled(owner));
    }
}

TEST_F(Dialogs, TheDefaultButtonLookFollowsTheFocus)
{
    TemplateBlock block(Form("Default"));
    Keys("Tab Tab Tab");
    // Each flag starts opposite to its expected value, so the checks fail if the idle callback
    // never ran.
    bool okDefault = true, cancelDefault = false, okDefaultAfter = false;
    program.WhenIdle([&] {
        // Three Tabs focus Cancel, which then wears BS_DEFPUSHBUTTON instead of OK. WM_NEXTDLGCTL
        // with TRUE in lParam moves the focus to the handle in wParam, the check box Alpha, and
        // the look returns to OK.
        okDefault = GetWindowLong(GetDlgItem(seen.dialog, IDOK), GWL_STYLE) & BS_DEFPUSHBUTTON;
        cancelDefault = GetWindowLong(GetDlgItem(seen.dialog, IDCANCEL), GWL_STYLE) & BS_DEFPUSHBUTTON;
        SendMessage(seen.dialog, WM_NEXTDLGCTL, GetDlgItem(seen.dialog, Alpha).value(), TRUE);
        okDefaultAfter = GetWindowLong(GetDlgItem(seen.dialog, IDOK), GWL_STYLE) & BS_DEFPUSHBUTTON;
        EndDialog(seen.dialog, 3);
    });
    EXPECT_EQ(DialogBoxIndirect(nullptr, block.get(), owner, RecordingDialog), 3);
    EXPECT_FALSE(okDefault);
    EXPECT_TRUE(cancelDefault);
    EXPECT_TRUE(okDefaultAfter);
}

TEST_F(Dialogs, TheDefaultButtonLookFollowsAClickAsItFollowsTheFocus)
{
    TemplateBlock block(Form("Clicks"));
    // The screen centre of a control, narrowed to 16-bit values.
    auto centreOf = [](HWND control) {
        RECT r;
        GetWindowRect(control, &r);
        return POINT{static_cast<std::int16_t>((r.left + r.right) / 2),
                     static_cast<std::int16_t>((r.top + r.bottom) / 2)};
    };
    auto isDefault = [](int id) {
        return (GetWindowLong(GetDlgItem(seen.dialog, id), GWL_STYLE) & BS_DEFPUSHBUTTON) != 0;
    };
    std::vector<bool> helpDefault, okDefault;
    // Each WhenIdle is queued from inside the previous one, so every click is fully handled by the
    // modal loop before the looks are read and the next click is made.
    program.WhenIdle([&] {
        POINT help = centreOf(GetDlgItem(seen.dialog, Help));
        program.Click(help.x, help.y);
        program.WhenIdle([&] {
            helpDefault.push_back(isDefault(Help));
            okDefault.push_back(isDefault(IDOK));
            POINT alpha = centreOf(GetDlgItem(seen.dialog, Alpha));
            program.Click(alpha.x, alpha.y);
            program.WhenIdle([&] {
                helpDefault.push_back(isDefault(Help));
                okDefault.push_back(isDefault(IDOK));
                EndDialog(seen.dialog, 5);
            });
        });
    });
    EXPECT_EQ(DialogBoxIndirect(nullptr, block.get(), owner, RecordingDialog), 5);
    // Clicking the push button sends Help as a command and clicking the check box sends Alpha.
    EXPECT_EQ(seen.commands, (std::vector<int>{Help, Alpha}));
    EXPECT_EQ(helpDefault, (std::vector<bool>{true, false})) << "the clicked push button looks the default";
    EXPECT_EQ(okDefault, (std::vector<bool>{false, true})) << "and the default comes back with a check box";
}

// Every message OtherDialog receives, in order.
std::vector<UINT> seenByOther;

BOOL OtherDialog(HWND dialog, UINT message, WPARAM, LPARAM)
{
    seenByOther.push_back(message);
    if (message == WM_USER + 5) {
        // The answer goes through DWL_MSGRESULT: returning TRUE marks the message handled, and
        // SendMessage returns the 42 stored there.
        SetWindowLong(dialog, DWL_MSGRESULT, 42);
        return TRUE;
    }
    return FALSE;
}

TEST_F(Dialogs, TheDialogProcedureResultAndUserValueAreFieldsOfTheDialog)
{
    std::vector<BYTE> bytes = dialogtemplate::Encode(Form("Fields"));
    HWND dialog = CreateDialogIndirect(nullptr, bytes.data(), owner, RecordingDialog);
    ASSERT_TRUE(dialog);
    // DWL_DLGPROC holds the dialog procedure, and SetWindowLong on it returns the previous one,
    // which is checked against the original.
    LONG original = GetWindowLong(dialog, DWL_DLGPROC);
    EXPECT_EQ(DLGPROC(original), DLGPROC(RecordingDialog));
    EXPECT_NE(original, 0);

    seenByOther.clear();
    EXPECT_EQ(SetWindowLong(dialog, DWL_DLGPROC, DLGPROC(OtherDialog).value()), original);
    SendMessage(dialog, WM_COMMAND, Help, 0);
    EXPECT_EQ(seen.commands, std::vector<int>{}) << "the old procedure no longer hears the dialog";
    EXPECT_EQ(std::count(seenByOther.begin(), seenByOther.end(), WM_COMMAND), 1);
    EXPECT_EQ(SendMessage(dialog, WM_USER + 5, 0, 0), 42) << "answered through DWL_MSGRESULT";

    // DWL_USER starts at 0, which SetWindowLong returns as the old value.
    EXPECT_EQ(SetWindowLong(dialog, DWL_USER, 0x12345678), 0);
    EXPECT_EQ(GetWindowLong(dialog, DWL_USER), 0x12345678);

    // With the original back, RecordingDialog hears the second Help and records it.
    SetWindowLong(dialog, DWL_DLGPROC, original);
    SendMessage(dialog, WM_COMMAND, Help, 0);
    EXPECT_EQ(seen.commands, std::vector<int>{Help});
    DestroyWindow(dialog);
}

TEST_F(Dialogs, DialogUnitsFollowTheDialogFontAndControlsKeepTheirPlaces)
{
    dialogtemplate::Template form = Form("Units");
    form.style |= WS_VISIBLE;
    std::vector<BYTE> bytes = dialogtemplate::Encode(form);
    // Encoding then decoding must give back the same template before the dialog is built from the
    // bytes.
    ASSERT_EQ(dialogtemplate::Decode(bytes), form);
    HWND dialog = CreateDialogIndirect(nullptr, bytes.data(), owner, RecordingDialog);
    ASSERT_TRUE(dialog);
    program.PumpUntilIdle();
    EXPECT_TRUE(IsWindowVisible(dialog));
    // Without DS_SETFONT the base units are 8 by 16, so a template x maps to x*8/4 and y to
    // y*16/8. The 160 by 80 form becomes a 320 by 160 client area, and Help at 100,40 sits at
    // 200,80.
    LONG units = GetDialogBaseUnits();
    EXPECT_EQ(units, MAKELONG(8, 16)) << "the VGA system font's letters, not its 7-pixel 'x'";
    RECT client, expected;
    GetClientRect(dialog, &client);
    SetRect(&expected, 0, 0, 160, 80);
    MapDialogRect(dialog, &expected);
    EXPECT_TRUE(EqualRect(&client, &expected));
    EXPECT_EQ(expected.right, 160 * LOWORD(units) / 4);
    EXPECT_EQ(expected.bottom, 80 * HIWORD(units) / 8);
    RECT help;
    GetWindowRect(GetDlgItem(dialog, Help), &help);
    POINT corner{help.left, help.top};
    ScreenToClient(dialog, &corner);
    EXPECT_EQ(corner.x, 100 * LOWORD(units) / 4);
    EXPECT_EQ(corner.y, 40 * HIWORD(units) / 8);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, Alpha)) << "WM_INITDIALOG answered TRUE";
    DestroyWindow(dialog);
}

// Whether the dialog was visible while WM_INITDIALOG set it up.
std::optional<bool> visibleDuringInit;

BOOL NotingVisibility(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    // Left empty until WM_INITDIALOG comes, so comparing it with false also fails if the procedure
    // never ran.
    visibleDuringInit = IsWindowVisible(dialog) != 0;
    return TRUE;
}

TEST_F(Dialogs, AModelessDialogWhoseTemplateIsVisibleIsShownOnlyOnceItIsSetUp)
{
    dialogtemplate::Template form = Form("Shown after");
    // WS_VISIBLE in the template, yet the dialog must be hidden while set up, then shown, active
    // and focused on Alpha once CreateDialogIndirect returns.
    form.style |= WS_VISIBLE;
    visibleDuringInit.reset();
    HWND dialog = CreateDialogIndirect(nullptr, dialogtemplate::Encode(form).data(), owner, NotingVisibility);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(visibleDuringInit, false);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, Alpha));
    DestroyWindow(dialog);
}

// The control WM_INITDIALOG was given to focus first: its id, -1 for none.
std::optional<int> offeredFocus;

BOOL NotingOfferedFocus(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    seen.dialog = dialog;
    // wParam carries the handle of the control offered for the focus, rebuilt from its low word;
    // anything that is not a control of this dialog becomes -1.
    HWND control(static_cast<WORD>(wParam));
    offeredFocus = IsChild(dialog, control) ? GetDlgCtrlID(control) : -1;
    return TRUE;
}

TEST_F(Dialogs, InitDialogOffersTheFirstEnabledVisibleTabStopWhetherTheDialogIsShownOrNot)
{
    constexpr int Off = 110, Unseen = 111;
    dialogtemplate::Template form = Form("Offered");
    // Before the check box: a disabled tab stop and one without WS_VISIBLE.
    dialogtemplate::Item unseen =
        Control("button", "Unseen", Unseen, BS_PUSHBUTTON | WS_TABSTOP, 60, 4, 30, 10);
    // Clearing WS_VISIBLE leaves Unseen a tab stop that is not shown.
    unseen.style &= ~WS_VISIBLE;
    // Off and Unseen go after the label and ahead of Alpha, so both must be skipped for Alpha to
    // stay the one offered.
    form.items.insert(
        form.items.begin() + 1,
        {Control("button", "Off", Off, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, 60, 16, 30, 10), unseen});

    // Modal: the focus, once the dialog is up, is on the offered control.
    offeredFocus.reset();
    int focusWhileUp = 0;
    // Registered before the dialog exists; it runs once the modal loop is idle, reads the focus
    // and ends the dialog with 7.
    program.WhenIdle([&] {
        focusWhileUp = GetDlgCtrlID(GetFocus());
        EndDialog(seen.dialog, 7);
    });
    TemplateBlock block(form);
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, block.get(), owner, NotingOfferedFocus, 0), 7);
    EXPECT_EQ(offeredFocus, Alpha) << "modal";
    EXPECT_EQ(focusWhileUp, Alpha);

    // The same template made modeless, hidden and shown: Alpha is offered either way, and after
    // ShowWindow the hidden one's focus is on Alpha too.
    for (DWORD visible : {DWORD{0}, DWORD{WS_VISIBLE}}) {
        SCOPED_TRACE(visible ? "modeless, shown" : "modeless, hidden");
        dialogtemplate::Template modeless = form;
        modeless.style |= visible;
        offeredFocus.reset();
        HWND dialog =
            CreateDialogIndirect(nullptr, dialogtemplate::Encode(modeless).data(), owner, NotingOfferedFocus);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(offeredFocus, Alpha);
        if (!visible) {
            ShowWindow(dialog, SW_SHOWNORMAL);
            program.PumpUntilIdle();
        }
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, Alpha));
        DestroyWindow(dialog);
        program.PumpUntilIdle();
    }
}

// What the procedure does while WM_INITDIALOG sets the dialog up, and its answer.
struct InitSetUp {
    int check = 0;   // the radio button it checks
    int disable = 0; // a control it disables
    int focus = 0;   // the control it gives the focus itself
    BOOL answer = TRUE;
};
// Global like seen so SettingUpDialog can read it; its test resets it when done.
InitSetUp initSetUp;

BOOL SettingUpDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Every other message goes to RecordingDialog, so commands are still recorded and OK or Cancel
    // still end the dialog.
    if (message != WM_INITDIALOG)
        return RecordingDialog(dialog, message, wParam, lParam);
    seen.dialog = dialog;
    if (initSetUp.check)
        CheckRadioButton(dialog, Red, Blue, initSetUp.check);
    if (initSetUp.disable)
        EnableWindow(GetDlgItem(dialog, initSetUp.disable), FALSE);
    if (initSetUp.focus)
        SetFocus(GetDlgItem(dialog, initSetUp.focus));
    return initSetUp.answer;
}

// Answered TRUE, the control offered has the focus once the dialog is up
// (the first tab stop as the procedure left them when it disabled that one
// or checked another radio button of its group); answered FALSE, the focus stays where the procedure put it.
// The first focus clicks no radio button, and the default button keeps its look unless the focus is on
// another push button.
TEST_F(Dialogs, InitDialogsAnswerDecidesWhereTheFocusIsWhenTheDialogIsUp)
{
    struct Case {
        const char* name;
        InitSetUp setUp;
        // The control focused once the dialog is up.
        int focus;
        // The push button wearing BS_DEFPUSHBUTTON then.
        int defaultLook;
    };
    const Case cases[] = {
        {"TRUE: the radio button offered", {Red, 0, 0, TRUE}, Red, IDOK},
        {"TRUE: the tab stop moved with the check", {Green, 0, 0, TRUE}, Green, IDOK},
        {"TRUE: the one offered, not the procedure's", {Red, 0, Help, TRUE}, Red, IDOK},
        {"TRUE: the offered one disabled", {Red, Red, 0, TRUE}, Alpha, IDOK},
        {"FALSE: the procedure's check box", {Green, 0, Alpha, FALSE}, Alpha, IDOK},
        {"FALSE: the procedure's radio button", {Blue, 0, Blue, FALSE}, Blue, IDOK},
    };
    // The radio buttons come first, the check box after them.
    dialogtemplate::Template form = Form("First focus");
    // Rotating items 1 to 4 so item 2 comes first turns label, Alpha, Red, Green, Blue into label,
    // Red, Green, Blue, Alpha; OK, Cancel and Help keep their places.
    std::rotate(form.items.begin() + 1, form.items.begin() + 2, form.items.begin() + 5);
    TemplateBlock block(form);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen = Seen{};
        initSetUp = c.setUp;
        int focus = 0, defaultLook = 0;
        std::vector<int> checked;
        program.WhenIdle([&] {
            focus = GetDlgCtrlID(GetFocus());
            for (int id : {Red, Green, Blue})
                if (IsDlgButtonChecked(seen.dialog, id))
                    checked.push_back(id);
            for (int id : {IDOK, IDCANCEL, Help})
                if (GetWindowLong(GetDlgItem(seen.dialog, id), GWL_STYLE) & BS_DEFPUSHBUTTON)
                    defaultLook = id;
            EndDialog(seen.dialog, 9);
        });
        EXPECT_EQ(DialogBoxIndirectParam(nullptr, block.get(), owner, SettingUpDialog, 0), 9);
        EXPECT_EQ(focus, c.focus);
        EXPECT_EQ(checked, std::vector<int>{c.setUp.check}) << "no radio button was clicked";
        EXPECT_EQ(seen.commands, std::vector<int>{});
        EXPECT_EQ(defaultLook, c.defaultLook);
    }
    initSetUp = InitSetUp{};
}

TEST_F(Dialogs, TheEightPointSansSerifMakesUnitsOfSixByThirteen)
{
    dialogtemplate::Template form = Form("Font");
    // With DS_SETFONT and 8-point MS Sans Serif the base units are 6 by 13. So 4,8 maps to 4*6/4 =
    // 6 and 8*13/8 = 13, and 160,80 maps to 240 and 130, the client height.
    form.style |= DS_SETFONT;
    form.pointSize = 8;
    form.faceName = "MS Sans Serif";
    HWND dialog = CreateDialogIndirect(nullptr, dialogtemplate::Encode(form).data(), owner, RecordingDialog);
    ASSERT_TRUE(dialog);
    RECT rect;
    SetRect(&rect, 4, 8, 160, 80);
    MapDialogRect(dialog, &rect);
    EXPECT_EQ(rect.left, 6);
    EXPECT_EQ(rect.top, 13);
    EXPECT_EQ(rect.right, 240);
    EXPECT_EQ(rect.bottom, 130);
    RECT client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.bottom, 130);
    HDC dc = GetDC(dialog);
    // WM_GETFONT answers the dialog's font handle, rebuilt from the low word of the result; its
    // height of 13 is ascent 11 plus descent 2.
    SelectObject(dc, HFONT(static_cast<WORD>(SendMessage(dialog, WM_GETFONT, 0, 0))));
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    ReleaseDC(dialog, dc);
    EXPECT_EQ(metrics.tmHeight, 13);
    EXPECT_EQ(metrics.tmAscent, 11);
    EXPECT_EQ(metrics.tmDescent, 2);
    EXPECT_EQ(metrics.tmInternalLeading, 2);
    DestroyWindow(dialog);
}

TEST_F(Dialogs, ATemplateThatCannotBeMadeFailsAndLeavesTheOwnerEnabled)
{
    std::vector<BYTE> bytes = dialogtemplate::Encode(Form("Broken"));
    std::string error;
    // The first 40 bytes end partway through the encoding, and Decode reports a text with no end;
    // made from the same cut bytes, the dialog box fails with -1.
    std::vector<BYTE> truncated(bytes.begin(), bytes.begin() + 40);
    EXPECT_FALSE(dialogtemplate::Decode(truncated, &error));
    EXPECT_EQ(error, "a text in the template has no end");
    TemplateBlock shortBlock(truncated);
    EXPECT_EQ(DialogBoxIndirect(nullptr, shortBlock.get(), owner, RecordingDialog), -1);

    dialogtemplate::Template unknown = Form("Unknown");
    // A control of a class that does not exist makes the whole dialog fail; afterwards the owner
    // is enabled and no window of the dialog class #32770 remains.
    unknown.items.push_back(Control("nosuchclass", "", 9, 0, 0, 0, 10, 10));
    TemplateBlock unknownBlock(unknown);
    EXPECT_EQ(DialogBoxIndirect(nullptr, unknownBlock.get(), owner, RecordingDialog), -1);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(program.FindByClass("#32770"), HWND());
}

TEST_F(Dialogs, AMessageBoxOverTwoModalDialogsUnwinds)
{
    std::vector<std::string> order;
    TemplateBlock second(Form("Second"));
    // First appears and gets Help posted, and its handler opens Second modally over it. Second
    // gets Help posted and opens a message box answered IDYES, which is 6. Second then ends with
    // 40, so First ends with 41.
    seen.onCommand = [&](HWND dialog, int id) {
        if (id != Help)
            return;
        char caption[16];
        GetWindowText(dialog, caption, sizeof caption);
        if (std::string(caption) == "First") {
            int result = DialogBoxIndirect(nullptr, second.get(), dialog, RecordingDialog);
            order.push_back("second ended " + std::to_string(result));
            // The owner stays disabled while Second runs over First.
            EXPECT_FALSE(IsWindowEnabled(owner));
            EndDialog(dialog, result + 1);
        } else {
            EXPECT_FALSE(IsWindowEnabled(GetParent(dialog)));
            order.push_back("box " + std::to_string(MessageBox(dialog, "Nested?", "Box", MB_YESNO)));
            EndDialog(dialog, 40);
        }
    };
    // seen.dialog names the newest dialog, set by its WM_INITDIALOG, so each post reaches the
    // dialog that just appeared.
    program.WhenWindowAppears("First", [](HWND) { PostMessage(seen.dialog, WM_COMMAND, Help, 0); });
    program.WhenWindowAppears("Second", [](HWND) { PostMessage(seen.dialog, WM_COMMAND, Help, 0); });
    program.AnswerMessageBox("Nested", IDYES);
    TemplateBlock first(Form("First"));
    EXPECT_EQ(DialogBoxIndirect(nullptr, first.get(), owner, RecordingDialog), 41);
    EXPECT_EQ(order, (std::vector<std::string>{"box 6", "second ended 40"}));
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(program.FindByClass("#32770"), HWND());
}

// A modeless dialog that owns a window run modally over it is active again
// once that window goes, with the keyboard on the control that had it, which
// shows its focus as it did: whether the modal window is a dialog or a
// message box, or a window the program holds the dialog off for itself,
// disabling the dialog before it makes the window.
TEST_F(Dialogs, AModelessDialogGetsTheKeyboardBackOnItsControlWhenAModalWindowItOwnsEnds)
{
    dialogtemplate::Template toolForm = Form("Tool");
    // Modeless and visible, without DS_MODALFRAME, and taller so the combo box at y 66 fits.
    toolForm.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
    toolForm.cy = 100;
    toolForm.items.push_back(
        Control("combobox", "", Choice, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 4, 66, 60, 40));
    const std::vector<BYTE> toolBytes = dialogtemplate::Encode(toolForm);
    TemplateBlock modal(Form("Modal"));
    HWND tool;
    const struct {
        const char* road;
        std::function<void()> run;
    } roads[] = {
        {"a dialog it owns",
         [&] {
             // The modal dialog cancels itself as soon as it appears.
             program.WhenWindowAppears("Modal",
                                       [](HWND dialog) { PostMessage(dialog, WM_COMMAND, IDCANCEL, 0); });
             EXPECT_EQ(DialogBoxIndirect(nullptr, modal.get(), tool, RecordingDialog), IDCANCEL);
         }},
        {"a message box it owns",
         [&] {
             program.AnswerMessageBox("Sure?", IDOK);
             EXPECT_EQ(MessageBox(tool, "Sure?", "Box", MB_OKCANCEL), IDOK);
         }},
        {"a window of the program's, the dialog disabled before it is made",
         [&] {
             // Disabling the tool before making the popup holds it off as a modal loop would; it
             // is enabled before the popup goes so activation can return to it.
             EnableWindow(tool, FALSE);
             HWND popup = TopLevel("Popup", 40, 40, 120, 60, WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, tool);
             program.PumpUntilIdle();
             EXPECT_EQ(GetActiveWindow(), popup);
             EnableWindow(tool, TRUE);
             DestroyWindow(popup);
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        // A dialog of its own for each road: what one remembered from an
        // earlier road cannot stand in for what this one should.
        tool = CreateDialogIndirect(nullptr, toolBytes.data(), owner, RecordingDialog);
        ASSERT_TRUE(tool);
        HWND choice = GetDlgItem(tool, Choice);
        // Two items with the second selected and the focus on the combo box, so a dialog that
        // merely refocused its first control would fail the focus check.
        for (const char* item : {"One", "Two"})
            SendMessage(choice, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        SendMessage(choice, CB_SETCURSEL, 1, 0);
        SetFocus(choice);
        program.PumpUntilIdle();
        ASSERT_NE(choice, GetNextDlgTabItem(tool, HWND(), FALSE)) << "not the control a dialog starts with";
        RECT place;
        GetWindowRect(tool, &place);
        // The dialog's pixels from before the modal window, so a focus drawn differently
        // afterwards shows up as differing pixels.
        const std::vector<COLORREF> drawn = program.PixelsIn(place);

        road.run();
        program.PumpUntilIdle();
        EXPECT_EQ(GetActiveWindow(), tool);
        EXPECT_EQ(GetFocus(), choice);
        const std::vector<COLORREF> after = program.PixelsIn(place);
        // Counts the positions where the pixels before and after differ.
        std::size_t differing = 0;
        for (std::size_t i = 0; i < drawn.size(); ++i)
            differing += drawn[i] != after[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u) << "pixels of the dialog that differ from before";
        DestroyWindow(tool);
        program.PumpUntilIdle();
    }
}

} // namespace
