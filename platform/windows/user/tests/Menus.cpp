// Menus: the records and their calls, templates, the bar in a frame, the
// menu loop driven by Alt, mnemonics, arrows and the mouse, tracked pop-ups
// with their alignments, the system menu, cancelling, scripted choices.
#include "TestWindows.h"

#include "win/userinternal.h"
#include "win/usermodal.h"

#include <gtest/gtest-spi.h>

using namespace testwindows;

namespace {

// A menu template's item, with the items of its pop-up.
struct TemplateItem {
    UINT flags;
    WORD id;
    std::string text;
    std::vector<TemplateItem> items;
};

void AppendItems(std::vector<BYTE>& out, const std::vector<TemplateItem>& items)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TemplateItem& item = items[i];
        UINT flags = item.flags | (i + 1 == items.size() ? MF_END : 0);
        out.push_back(static_cast<BYTE>(flags));
        out.push_back(static_cast<BYTE>(flags >> 8));
        if (!(flags & MF_POPUP)) {
            out.push_back(static_cast<BYTE>(item.id));
            out.push_back(static_cast<BYTE>(item.id >> 8));
        }
        out.insert(out.end(), item.text.begin(), item.text.end());
        out.push_back(0);
        if (flags & MF_POPUP)
            AppendItems(out, item.items);
    }
}

std::vector<BYTE> MenuTemplate(const std::vector<TemplateItem>& items)
{
    std::vector<BYTE> out{0, 0, 0, 0};
    AppendItems(out, items);
    return out;
}

// File: Open, a separator, Exit; Edit: Copy (grayed), Paste, Format: Bold,
// Italic; Help, a command on the bar at its right end.
const std::vector<TemplateItem> FrameMenu = {
    {MF_POPUP, 0, "&File", {{0, 101, "&Open\tCtrl+O", {}}, {0, 0, "", {}}, {0, 102, "E&xit", {}}}},
    {MF_POPUP,
     0,
     "&Edit",
     {{MF_GRAYED, 201, "&Copy", {}},
      {0, 202, "&Paste", {}},
      {MF_POPUP, 0, "&Format", {{0, 301, "&Bold", {}}, {0, 302, "&Italic", {}}}}}},
    {MF_HELP, 900, "&Help", {}},
};

struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen)
{
    return out << MessageName(seen.message) << "(" << seen.wParam << ", 0x" << std::hex << seen.lParam
               << std::dec << ")";
}

class Menus : public Program {
protected:
    HWND MakeFrame(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE)
    {
        HWND frame = TopLevel("Frame", 100, 100, 400, 300, style);
        std::vector<BYTE> bytes = MenuTemplate(FrameMenu);
        menu = LoadMenuIndirect(bytes.data());
        SetMenu(frame, menu);
        NoteMenuMessages();
        program.PumpUntilIdle();
        return frame;
    }

    void NoteMenuMessages()
    {
        OnMessage([this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            switch (message) {
            case WM_ENTERIDLE:
                if (wParam == MSGF_MENU && lParam)
                    GetWindowRect(HWND(static_cast<WORD>(lParam)), &shownPopup);
                break;
            case WM_SYSCOMMAND:
                if ((wParam & 0xFFF0) == SC_KEYMENU || (wParam & 0xFFF0) == SC_MOUSEMENU)
                    break; // what opens the menu
                [[fallthrough]];
            case WM_INITMENU:
            case WM_INITMENUPOPUP:
            case WM_MENUSELECT:
            case WM_COMMAND:
            case WM_MENUCHAR:
                seen.push_back(Seen{message, wParam, lParam});
                if (message == WM_MENUCHAR && menuCharAnswer)
                    return *menuCharAnswer;
                break;
            default:
                break;
            }
            return std::nullopt;
        });
    }

    std::vector<UINT> Commands() const
    {
        std::vector<UINT> commands;
        for (const Seen& s : seen)
            if (s.message == WM_COMMAND)
                commands.push_back(static_cast<UINT>(s.wParam));
        return commands;
    }

    // The pop-ups opened, in order.
    std::vector<HMENU> Opened() const
    {
        std::vector<HMENU> opened;
        for (const Seen& s : seen)
            if (s.message == WM_INITMENUPOPUP)
                opened.push_back(HMENU(static_cast<WORD>(s.wParam)));
        return opened;
    }

    // Where the nth item of the menu bar is, as the bar lays it out: each
    // label with an average character's width on both sides.
    POINT BarItem(HWND frame, int index)
    {
        RECT window, client;
        GetWindowRect(frame, &window);
        GetClientRect(frame, &client);
        POINT origin{0, 0};
        ClientToScreen(frame, &origin);
        HDC dc = GetDC(nullptr);
        TEXTMETRIC metrics{};
        GetTextMetrics(dc, &metrics);
        int x = origin.x;
        for (int i = 0; i <= index; ++i) {
            char label[32] = {}, shown[32] = {};
            GetMenuString(menu, static_cast<UINT>(i), label, sizeof label, MF_BYPOSITION);
            for (char *from = label, *to = shown; *from; ++from)
                if (*from != '&')
                    *to++ = *from;
            int width = LOWORD(GetTextExtent(dc, shown, static_cast<int>(strlen(shown)))) +
                        2 * metrics.tmAveCharWidth;
            if (i == index)
                x += width / 2;
            else
                x += width;
        }
        ReleaseDC(nullptr, dc);
        return POINT{static_cast<std::int16_t>(x),
                     static_cast<std::int16_t>(origin.y - GetSystemMetrics(SM_CYMENU) / 2)};
    }

    // The middle of a pop-up's nth item, its items being of the bar's height
    // and its separators half of it.
    static POINT PopupItem(HWND popup, int index, int separatorsAbove = 0)
    {
        RECT box;
        GetWindowRect(popup, &box);
        int height = GetSystemMetrics(SM_CYMENU);
        int y =
            box.top + 1 + (index - separatorsAbove) * height + separatorsAbove * (height / 2) + height / 2;
        return POINT{static_cast<std::int16_t>((box.left + box.right) / 2), static_cast<std::int16_t>(y)};
    }

    bool PopupShown() const { return program.FindByClass("#32768") != HWND(); }

    HMENU menu;
    std::vector<Seen> seen;
    std::optional<LRESULT> menuCharAnswer;
    RECT shownPopup{}; // the deepest pop-up when the menu loop last had nothing to do
};

TEST_F(Menus, RecordsAreMadeChangedAndAskedAbout)
{
    HMENU bar = CreateMenu();
    HMENU popup = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(popup, MF_STRING, 10, "&One"));
    ASSERT_TRUE(AppendMenu(popup, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenu(popup, MF_STRING | MF_CHECKED, 30, "&Three\tF3"));
    ASSERT_TRUE(InsertMenu(popup, 30, MF_BYCOMMAND | MF_STRING, 20, "&Two")); // before Three
    ASSERT_TRUE(AppendMenu(bar, MF_POPUP, popup.value(), "&Numbers"));
    ASSERT_TRUE(AppendMenu(bar, MF_STRING, 40, "&Four"));
    EXPECT_FALSE(AppendMenu(bar, MF_POPUP, 0xFFF0, "&Bad")) << "a pop-up that is not a menu";

    EXPECT_EQ(GetMenuItemCount(bar), 2);
    EXPECT_EQ(GetMenuItemCount(popup), 4);
    EXPECT_EQ(GetSubMenu(bar, 0), popup);
    EXPECT_EQ(GetSubMenu(bar, 1), HMENU());
    EXPECT_EQ(GetMenuItemID(bar, 0), 0xFFFFu);
    EXPECT_EQ(GetMenuItemID(popup, 2), 20u);
    EXPECT_EQ(GetMenuItemID(popup, 9), 0xFFFFu);
    char text[32];
    EXPECT_EQ(GetMenuString(bar, 30, text, sizeof text, MF_BYCOMMAND), 9) << "found in the pop-up";
    EXPECT_STREQ(text, "&Three\tF3");
    EXPECT_EQ(GetMenuString(popup, 0, text, 4, MF_BYPOSITION), 3);
    EXPECT_STREQ(text, "&On");
    EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION), MF_POPUP | (4u << 8));
    EXPECT_EQ(GetMenuState(popup, 1, MF_BYPOSITION), MF_SEPARATOR);
    EXPECT_EQ(GetMenuState(bar, 99, MF_BYCOMMAND), 0xFFFFFFFFu);

    // The previous states come back; an item that is not there gives -1.
    EXPECT_EQ(EnableMenuItem(bar, 20, MF_BYCOMMAND | MF_GRAYED), static_cast<int>(MF_ENABLED));
    EXPECT_EQ(EnableMenuItem(bar, 20, MF_BYCOMMAND | MF_ENABLED), static_cast<int>(MF_GRAYED));
    EXPECT_EQ(CheckMenuItem(popup, 3, MF_BYPOSITION | MF_UNCHECKED), static_cast<int>(MF_CHECKED));
    EXPECT_EQ(GetMenuState(popup, 30, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(EnableMenuItem(bar, 99, MF_BYCOMMAND | MF_GRAYED), -1);
    EXPECT_EQ(CheckMenuItem(bar, 5, MF_BYPOSITION | MF_CHECKED), -1);

    ASSERT_TRUE(ModifyMenu(bar, 40, MF_BYCOMMAND | MF_STRING, 41, "F&ive"));
    EXPECT_EQ(GetMenuItemID(bar, 1), 41u);

    // RemoveMenu keeps an item's pop-up, DeleteMenu destroys it.
    ASSERT_TRUE(RemoveMenu(bar, 0, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(popup));
    ASSERT_TRUE(InsertMenu(bar, 0, MF_BYPOSITION | MF_POPUP, popup.value(), "&Numbers"));
    ASSERT_TRUE(DeleteMenu(bar, 0, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(popup));
    EXPECT_FALSE(DeleteMenu(bar, 41, MF_BYPOSITION)) << "no such position";

    HMENU again = CreatePopupMenu();
    AppendMenu(bar, MF_POPUP, again.value(), "&Again");
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(again)) << "a menu's pop-ups go with it";
    EXPECT_FALSE(DestroyMenu(bar));
    EXPECT_EQ(GetMenuItemCount(bar), -1);
}

TEST_F(Menus, ATemplateBuildsTheMenuAndABadOneNothing)
{
    std::vector<BYTE> bytes = MenuTemplate(FrameMenu);
    HMENU loaded = LoadMenuIndirect(bytes.data());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(GetMenuItemCount(loaded), 3);
    HMENU file = GetSubMenu(loaded, 0), edit = GetSubMenu(loaded, 1);
    EXPECT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), MF_SEPARATOR) << "an item of no text or command";
    EXPECT_EQ(GetMenuState(loaded, 201, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(edit, 2), 1), 302u);
    EXPECT_EQ(GetMenuState(loaded, 2, MF_BYPOSITION), MF_HELP);
    DestroyMenu(loaded);

    std::vector<BYTE> badVersion = bytes;
    badVersion[0] = 1;
    EXPECT_FALSE(LoadMenuIndirect(badVersion.data()));
    EXPECT_FALSE(LoadMenuIndirect(nullptr));
}

TEST_F(Menus, TheBarTakesItsRowAndGoesWithTheWindow)
{
    HWND frame = TopLevel("Frame", 100, 100, 400, 300, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    program.PumpUntilIdle();
    int without = program.State(frame).client.bottom;
    std::vector<BYTE> bytes = MenuTemplate(FrameMenu);
    menu = LoadMenuIndirect(bytes.data());
    ASSERT_TRUE(SetMenu(frame, menu));
    program.PumpUntilIdle();
    EXPECT_EQ(GetMenu(frame), menu);
    EXPECT_EQ(program.State(frame).client.bottom, without - GetSystemMetrics(SM_CYMENU));
    // The bar is drawn: menu colour behind its labels, text in them.
    POINT file = BarItem(frame, 0);
    COLORREF background = GetSysColor(COLOR_MENU), text = GetSysColor(COLOR_MENUTEXT);
    bool labelShows = false;
    for (int x = file.x - 10; x < file.x + 10; ++x)
        labelShows |= program.PixelAt(x, file.y) == text;
    EXPECT_TRUE(labelShows);
    EXPECT_EQ(program.PixelAt(program.State(frame).window.right - 10, file.y), background);

    ASSERT_TRUE(SetMenu(frame, HMENU()));
    program.PumpUntilIdle();
    EXPECT_EQ(program.State(frame).client.bottom, without);
    EXPECT_TRUE(IsMenu(menu)) << "a menu taken off a window stays";
    SetMenu(frame, menu);
    DestroyWindow(frame);
    EXPECT_FALSE(IsMenu(menu)) << "a window's menu goes with it";
}

// A bar's item as a case builds it.
struct BarItemCase {
    UINT flags;
    UINT id;
    const char* text;
};

// A frame holding a bar of those items, `width` pixels wide.
struct RowCase {
    const char* name;
    std::vector<BarItemCase> items;
    int width;    // 0: as wide as one and a half of the widest item needs
    int rows;     // the bar's rows
    UINT lastRow; // the command of the last row's first item
};

// The width a bar gives an item: its label and an average character on
// either side.
int BarWidthOf(const char* text)
{
    std::string shown;
    for (const char* c = text; *c; ++c)
        if (*c != '&')
            shown += *c;
    HDC dc = GetDC(nullptr);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    int width =
        LOWORD(GetTextExtent(dc, shown.c_str(), static_cast<int>(shown.size()))) + 2 * metrics.tmAveCharWidth;
    ReleaseDC(nullptr, dc);
    return width;
}

// The client area's top left corner on the screen.
POINT ClientOrigin(HWND frame)
{
    POINT origin{0, 0};
    ClientToScreen(frame, &origin);
    return origin;
}

// A break in a bar starts a new row, and so does an item the bar is too
// narrow for; the client area gives up a bar's height for every row, and
// every row is drawn, hit by the mouse and reached by the arrows.
TEST_F(Menus, ABreakInTheBarStartsASecondRow)
{
    const std::vector<BarItemCase> three = {
        {MF_STRING, 1, "&Weather"}, {MF_STRING, 2, "&Schedule"}, {MF_STRING, 3, "&Material"}};
    const std::vector<RowCase> cases = {
        {"a break", {{MF_STRING, 1, "&One"}, {MF_STRING | MF_MENUBREAK, 2, "&Two"}}, 400, 2, 2},
        {"a bar break", {{MF_STRING, 1, "&One"}, {MF_STRING | MF_MENUBARBREAK, 2, "&Two"}}, 400, 2, 2},
        {"a break on the first item starts no empty row",
         {{MF_STRING | MF_MENUBREAK, 1, "&One"}, {MF_STRING, 2, "&Two"}},
         400,
         1,
         1},
        {"items that fit keep to one row", three, 400, 1, 1},
        {"too narrow for two items: one a row", three, 0, 3, 3},
        {"a break, then wrapping at the bar's end",
         {{MF_STRING, 1, "&Weather"},
          {MF_STRING | MF_MENUBREAK, 2, "&Schedule"},
          {MF_STRING, 3, "&Material"}},
         0,
         3,
         3},
    };
    const int rowHeight = GetSystemMetrics(SM_CYMENU), frameWidth = GetSystemMetrics(SM_CXFRAME);
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        int width = c.width;
        if (!width) {
            int widest = 0;
            for (const BarItemCase& item : c.items)
                widest = std::max(widest, BarWidthOf(item.text));
            width = widest * 3 / 2 + 2 * frameWidth;
        }
        HWND frame = TopLevel("Frame", 100, 100, width, 300, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        program.PumpUntilIdle();
        int without = program.State(frame).client.bottom;
        menu = CreateMenu();
        for (const BarItemCase& item : c.items)
            AppendMenu(menu, item.flags, item.id, item.text);
        ASSERT_TRUE(SetMenu(frame, menu));
        NoteMenuMessages();
        program.PumpUntilIdle();
        EXPECT_EQ(program.State(frame).client.bottom, without - c.rows * rowHeight);

        // The last row: drawn above the bar's line, and hit by a click.
        POINT origin = ClientOrigin(frame);
        POINT last{static_cast<std::int16_t>(program.State(frame).window.left + frameWidth + 4),
                   static_cast<std::int16_t>(origin.y - rowHeight / 2)};
        bool labelShows = false;
        for (int x = last.x; x < last.x + 20; ++x)
            for (int y = last.y - 4; y <= last.y + 4; ++y)
                labelShows |= program.PixelAt(x, y) == GetSysColor(COLOR_MENUTEXT);
        EXPECT_TRUE(labelShows);
        EXPECT_EQ(program.PixelAt(last.x, origin.y - 1), GetSysColor(COLOR_WINDOWFRAME)) << "the bar's line";
        seen.clear();
        program.Click(last.x, last.y);
        program.PumpUntilIdle();
        EXPECT_EQ(Commands(), std::vector<UINT>{c.lastRow});

        // The arrows walk the items row after row.
        seen.clear();
        program.Key(VK_F10);
        for (std::size_t i = 1; i < c.items.size(); ++i)
            program.Key(VK_RIGHT);
        program.Key(VK_RETURN);
        program.PumpUntilIdle();
        EXPECT_EQ(Commands(), std::vector<UINT>{c.items.back().id});
        DestroyWindow(frame);
        program.PumpUntilIdle();
    }
}

// The rows are laid again when the window is sized, and when the menu
// changes and the bar is drawn again.
TEST_F(Menus, TheBarsRowsFollowTheWindowsWidthAndTheMenusItems)
{
    HWND frame = TopLevel("Frame", 100, 100, 400, 300, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    program.PumpUntilIdle();
    int without = program.State(frame).client.bottom;
    menu = CreateMenu();
    for (const char* text : {"&Weather", "&Schedule", "&Material"})
        AppendMenu(menu, MF_STRING, 1, text);
    SetMenu(frame, menu);
    program.PumpUntilIdle();
    const int rowHeight = GetSystemMetrics(SM_CYMENU);
    auto rows = [&] { return (without - program.State(frame).client.bottom) / rowHeight; };
    ASSERT_EQ(rows(), 1);

    int narrow = BarWidthOf("&Schedule") * 3 / 2 + 2 * GetSystemMetrics(SM_CXFRAME);
    SetWindowPos(frame, nullptr, 0, 0, narrow, 300, SWP_NOMOVE | SWP_NOZORDER);
    program.PumpUntilIdle();
    EXPECT_EQ(rows(), 3) << "narrowed";
    SetWindowPos(frame, nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
    program.PumpUntilIdle();
    EXPECT_EQ(rows(), 1) << "widened again";

    AppendMenu(menu, MF_STRING | MF_MENUBARBREAK, 4, "&Help");
    DrawMenuBar(frame);
    program.PumpUntilIdle();
    EXPECT_EQ(rows(), 2) << "an item after a break";
    DeleteMenu(menu, 3, MF_BYPOSITION);
    DrawMenuBar(frame);
    program.PumpUntilIdle();
    EXPECT_EQ(rows(), 1) << "the break taken away";
}

// A pop-up of the first row drops just below that row, over the next.
TEST_F(Menus, APopupOfTheFirstRowOpensJustBelowIt)
{
    HWND frame = TopLevel("Frame", 100, 100, 400, 300, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    menu = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 101, "E&xit");
    AppendMenu(menu, MF_POPUP, file.value(), "&File");
    AppendMenu(menu, MF_STRING | MF_MENUBREAK, 2, "&Two");
    SetMenu(frame, menu);
    NoteMenuMessages();
    program.PumpUntilIdle();
    POINT origin = ClientOrigin(frame);
    int rowHeight = GetSystemMetrics(SM_CYMENU);
    program.Click(program.State(frame).window.left + GetSystemMetrics(SM_CXFRAME) + 4,
                  origin.y - 2 * rowHeight + rowHeight / 2);
    program.WhenWindowAppears("#32768", [&](HWND popup) {
        RECT box;
        GetWindowRect(popup, &box);
        EXPECT_EQ(box.top, origin.y - rowHeight);
        POINT exit = PopupItem(popup, 0);
        program.Click(exit.x, exit.y);
    });
    program.PumpUntilIdle();
    EXPECT_EQ(Commands(), std::vector<UINT>{101});
}

// Keys given to a frame with the menu bar, and the command they choose.
struct KeyCase {
    const char* name;
    std::function<void(harness::HeadlessProgram&)> keys;
    std::optional<UINT> command;
};

TEST_F(Menus, AltMnemonicsAndArrowsChooseCommandsOncePopupsAreInitialised)
{
    using P = harness::HeadlessProgram;
    const std::vector<KeyCase> cases = {
        {"Alt, F, X", [](P& p) { p.Key(VK_MENU), p.TypeText("fx"); }, 102},
        {"Alt+E, F, B (a cascade)",
         [](P& p) { p.KeyDown(VK_MENU), p.Key('E'), p.KeyUp(VK_MENU), p.TypeText("fb"); }, 301},
        {"F10, Right, Enter, Down, Enter (Copy is grayed: skipped by nothing, refused)",
         [](P& p) {
             p.Key(VK_F10), p.Key(VK_RIGHT), p.Key(VK_RETURN), p.Key(VK_RETURN), p.Key(VK_DOWN),
                 p.Key(VK_RETURN);
         },
         202},
        {"Alt, Down, Up (round to Exit, over the separator), Enter",
         [](P& p) { p.Key(VK_MENU), p.Key(VK_DOWN), p.Key(VK_UP), p.Key(VK_RETURN); }, 102},
        {"Alt, E, Up, Right (the cascade), Down, Enter",
         [](P& p) {
             p.Key(VK_MENU), p.Key('E'), p.Key(VK_UP), p.Key(VK_RIGHT), p.Key(VK_DOWN), p.Key(VK_RETURN);
         },
         302},
        {"Alt, F, Right (to Edit, dropped), Left (back to File), O",
         [](P& p) { p.Key(VK_MENU), p.Key('F'), p.Key(VK_RIGHT), p.Key(VK_LEFT), p.Key('O'); }, 101},
        {"Alt, H (a command on the bar)", [](P& p) { p.Key(VK_MENU), p.Key('H'); }, 900},
        {"Alt, F, Esc, Esc", [](P& p) { p.Key(VK_MENU), p.Key('F'), p.Key(VK_ESCAPE), p.Key(VK_ESCAPE); },
         std::nullopt},
        {"Alt, F, Alt", [](P& p) { p.Key(VK_MENU), p.Key('F'), p.Key(VK_MENU); }, std::nullopt},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        HWND frame = MakeFrame();
        seen.clear();
        c.keys(program);
        program.PumpUntilIdle();
        EXPECT_EQ(Commands(), c.command ? std::vector<UINT>{*c.command} : std::vector<UINT>{});
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front(), (Seen{WM_INITMENU, menu.value(), 0}));
        EXPECT_FALSE(PopupShown());
        // The loop's last word before the command: nothing selected any more.
        auto command =
            std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.message == WM_COMMAND; });
        ASSERT_NE(command, seen.begin());
        EXPECT_EQ(*(command - 1), (Seen{WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0)}));
        if (c.command && *c.command != 900) {
            // Every pop-up on the way to the command was initialised first.
            HMENU owning = GetSubMenu(menu, *c.command / 100 == 1 ? 0 : 1);
            if (*c.command / 100 == 3)
                owning = GetSubMenu(owning, 2);
            std::vector<HMENU> opened = Opened();
            EXPECT_NE(std::find(opened.begin(), opened.end(), owning), opened.end());
        }
        DestroyWindow(frame);
    }
}

// Alt pressed and released opens the menu bar only when nothing else
// happened between: a window that lost the keyboard meanwhile (the host's
// switch key, pressed with Alt, went to the host's desktop) opens no menu
// on the release, and the next Alt alone opens the bar again.
TEST_F(Menus, AnAltReleasedAfterAnythingElseHappenedOpensNoMenu)
{
    struct Case {
        const char* name;
        std::function<void(HWND field)> between;
        bool opens;
    };
    const Case cases[] = {
        {"nothing", [](HWND) {}, true},
        {"the host lets Alt go as its keyboard leaves", [](HWND) { user::internal::QueueKeyLetGo(VK_MENU); },
         false},
        {"the host's keyboard leaves and comes back",
         [](HWND) {
             user::internal::SetHostActive(false);
             user::internal::SetHostActive(true);
         },
         false},
        {"the host's keyboard is taken for a moment", [](HWND) { user::internal::QueueKeyboardTaken(); },
         false},
        {"the focus moves to a field", [](HWND field) { SetFocus(field); }, false},
        {"another window is made active",
         [this](HWND) { SetActiveWindow(TopLevel("Other", 0, 0, 90, 90, WS_OVERLAPPEDWINDOW | WS_VISIBLE)); },
         false},
        {"a click in the window", [this](HWND) { program.Click(300, 300); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND frame = MakeFrame();
        HWND field = Child(frame, "Field", 1, 0, 0, 20, 20);
        seen.clear();
        program.KeyDown(VK_MENU);
        program.PumpUntilIdle();
        c.between(field);
        program.KeyUp(VK_MENU);
        if (c.opens)
            program.ChooseMenuItem(""); // closes it
        program.PumpUntilIdle();
        EXPECT_EQ(!seen.empty() && seen.front().message == WM_INITMENU, c.opens);
        EXPECT_GE(GetKeyState(VK_MENU), 0) << "Alt is up";
        if (!c.opens) {
            // The next Alt alone opens the bar.
            SetActiveWindow(frame);
            seen.clear();
            program.Key(VK_MENU);
            program.TypeText("fx");
            program.PumpUntilIdle();
            EXPECT_EQ(Commands(), std::vector<UINT>{102});
        }
        if (HWND other = FindWindow(nullptr, "Other"))
            DestroyWindow(other);
        DestroyWindow(frame);
    }
}

TEST_F(Menus, TheSequenceOfAKeyboardChoice)
{
    HWND frame = MakeFrame();
    seen.clear();
    program.Key(VK_MENU);
    program.TypeText("fx");
    program.PumpUntilIdle();
    HMENU file = GetSubMenu(menu, 0);
    EXPECT_EQ(seen, (std::vector<Seen>{
                        {WM_INITMENU, menu.value(), 0},
                        {WM_MENUSELECT, file.value(), MAKELPARAM(MF_POPUP | MF_HILITE, menu.value())},
                        {WM_INITMENUPOPUP, file.value(), MAKELPARAM(0, 0)},
                        {WM_MENUSELECT, 101, MAKELPARAM(MF_HILITE, file.value())},
                        {WM_MENUSELECT, 102, MAKELPARAM(MF_HILITE, file.value())},
                        {WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0)},
                        {WM_COMMAND, 102, 0},
                    }));
    (void)frame;
}

TEST_F(Menus, TheMouseOpensThePopupFromTheBarAndChoosesAnItem)
{
    HWND frame = MakeFrame();
    POINT edit = BarItem(frame, 1);
    program.Click(edit.x, edit.y);
    program.WhenWindowAppears("#32768", [&](HWND popup) {
        EXPECT_EQ(Opened(), std::vector<HMENU>{GetSubMenu(menu, 1)});
        RECT box;
        GetWindowRect(popup, &box);
        EXPECT_EQ(box.top, program.State(frame).window.top + GetSystemMetrics(SM_CYFRAME) +
                               GetSystemMetrics(SM_CYCAPTION) - 1 + GetSystemMetrics(SM_CYMENU))
            << "just below the bar";
        POINT copy = PopupItem(popup, 0), paste = PopupItem(popup, 1);
        program.Click(copy.x, copy.y); // grayed: nothing
        program.Click(paste.x, paste.y);
    });
    program.PumpUntilIdle();
    EXPECT_EQ(Commands(), std::vector<UINT>{202});
    EXPECT_FALSE(PopupShown());

    // A press outside every menu ends the loop with nothing chosen.
    seen.clear();
    POINT file = BarItem(frame, 0);
    program.Click(file.x, file.y);
    program.WhenWindowAppears("#32768", [&](HWND) { program.Click(5, 470); });
    program.PumpUntilIdle();
    EXPECT_EQ(Commands(), std::vector<UINT>{});
    EXPECT_EQ(Opened(), std::vector<HMENU>{GetSubMenu(menu, 0)});
    EXPECT_FALSE(PopupShown());
}

TEST_F(Menus, APopupMenuIsPlacedByItsAlignmentAndItsChoiceGoesToTheOwner)
{
    HWND owner = TopLevel("Owner", 10, 10, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    NoteMenuMessages();
    program.PumpUntilIdle();
    HMENU quick = CreatePopupMenu();
    AppendMenu(quick, MF_STRING, 32771, "&Item Help");
    AppendMenu(quick, MF_STRING, 32772, "&Topic Help");
    struct Case {
        UINT flags;
        int x;
        int expectedLeft; // in widths of the pop-up left of x
    };
    // Each is chosen by script, the last near the screen's right edge,
    // where the pop-up opens left of the point.
    for (Case c : {Case{TPM_LEFTALIGN | TPM_LEFTBUTTON, 300, 0}, Case{TPM_CENTERALIGN, 300, 1},
                   Case{TPM_RIGHTALIGN | TPM_RIGHTBUTTON, 300, 2}, Case{TPM_LEFTALIGN, 635, 2}}) {
        SCOPED_TRACE(c.x);
        seen.clear();
        program.ChooseMenuItem(c.x == 635 ? "topic help" : "Item Help");
        EXPECT_TRUE(TrackPopupMenu(quick, c.flags, c.x, 120, 0, owner, nullptr));
        int width = shownPopup.right - shownPopup.left;
        EXPECT_EQ(shownPopup.left, c.x - c.expectedLeft * width / 2);
        EXPECT_EQ(shownPopup.top, 120);
        EXPECT_FALSE(PopupShown());
        program.PumpUntilIdle();
        EXPECT_EQ(Commands(), std::vector<UINT>{c.x == 635 ? 32772u : 32771u});
        EXPECT_EQ(Opened(), std::vector<HMENU>{quick});
    }

    // Keys work the tracked menu as well.
    seen.clear();
    program.WhenWindowAppears("#32768", [&](HWND) {
        program.Key(VK_UP);
        program.Key(VK_RETURN);
    });
    TrackPopupMenu(quick, TPM_LEFTALIGN, 100, 100, 0, owner, nullptr);
    program.PumpUntilIdle();
    EXPECT_EQ(Commands(), std::vector<UINT>{32772});
    EXPECT_TRUE(IsMenu(quick)) << "the caller keeps its menu";
    DestroyMenu(quick);
}

TEST_F(Menus, TheSystemMenuHasTheStandardItemsAndCallersTakeSomeAway)
{
    HWND frame = MakeFrame();
    HMENU system = GetSystemMenu(frame, FALSE);
    ASSERT_TRUE(system);
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(system); ++i)
        ids.push_back(GetMenuItemID(system, i));
    EXPECT_EQ(ids, (std::vector<UINT>{SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE, 0,
                                      SC_TASKLIST}));

    // Opened, the items follow what the window is: a maximised window
    // cannot be maximised, moved or sized.
    ShowWindow(frame, SW_SHOWMAXIMIZED);
    program.PumpUntilIdle();
    seen.clear();
    program.KeyDown(VK_MENU);
    program.Key(VK_SPACE);
    program.KeyUp(VK_MENU);
    program.Key(VK_ESCAPE);
    program.Key(VK_ESCAPE);
    program.PumpUntilIdle();
    EXPECT_EQ(Opened(), std::vector<HMENU>{system});
    auto opened =
        std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.message == WM_INITMENUPOPUP; });
    ASSERT_NE(opened, seen.end());
    EXPECT_EQ(HIWORD(opened->lParam), 1) << "the system menu says so";
    for (UINT grayed : {SC_MAXIMIZE, SC_MOVE, SC_SIZE})
        EXPECT_EQ(GetMenuState(system, grayed, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED) << grayed;
    EXPECT_EQ(GetMenuState(system, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED, 0u);
    ShowWindow(frame, SW_RESTORE);
    program.PumpUntilIdle();

    // A caller keeps Move and Close only; the system commands reach the window.
    for (int i = GetMenuItemCount(system) - 1; i >= 0; --i) {
        UINT id = GetMenuItemID(system, i);
        if (id != SC_MOVE && id != SC_CLOSE)
            DeleteMenu(system, static_cast<UINT>(i), MF_BYPOSITION);
    }
    EXPECT_EQ(GetMenuItemCount(system), 2);
    // GetSystemMenu(TRUE) would give back the standard one; here the press on
    // the box opens the changed one.
    seen.clear();
    RECT window;
    GetWindowRect(frame, &window);
    int boxX = window.left + GetSystemMetrics(SM_CXFRAME) + 5,
        boxY = window.top + GetSystemMetrics(SM_CYFRAME) + 5;
    program.Click(boxX, boxY);
    program.WhenWindowAppears("#32768", [&](HWND popup) {
        POINT close = PopupItem(popup, 1);
        program.Click(close.x, close.y);
    });
    program.PumpUntilIdle();
    EXPECT_EQ(Opened(), std::vector<HMENU>{system});
    EXPECT_NE(std::find(seen.begin(), seen.end(), Seen{WM_SYSCOMMAND, SC_CLOSE, 0}), seen.end());
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_FALSE(IsMenu(system)) << "the system menu goes with its window";
}

// Two presses on the system-menu box close the window when they are a
// double click of the left button: soon after each other and near.
TEST_F(Menus, OnlyALeftDoubleClickOnTheSystemBoxClosesTheWindow)
{
    struct Press {
        int button;
        DWORD after; // since the press before
        int dx;      // from the first press
    };
    struct Case {
        const char* what;
        std::vector<Press> presses;
        bool closes;
    };
    const Case cases[] = {
        {"left, left", {{VK_LBUTTON, 0, 0}, {VK_LBUTTON, 100, 0}}, true},
        {"left, then right", {{VK_LBUTTON, 0, 0}, {VK_RBUTTON, 100, 0}}, false},
        {"left, right, right", {{VK_LBUTTON, 0, 0}, {VK_RBUTTON, 100, 0}, {VK_RBUTTON, 100, 0}}, false},
        {"left, left too far", {{VK_LBUTTON, 0, 0}, {VK_LBUTTON, 100, 3}}, false},
        {"left, left too late", {{VK_LBUTTON, 0, 0}, {VK_LBUTTON, 600, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND frame = MakeFrame();
        RECT window;
        GetWindowRect(frame, &window);
        int boxX = window.left + GetSystemMetrics(SM_CXFRAME) + 5,
            boxY = window.top + GetSystemMetrics(SM_CYFRAME) + 5;
        for (const Press& press : c.presses) {
            program.AdvanceClock(press.after);
            program.Click(boxX + press.dx, boxY, press.button);
        }
        program.Key(VK_ESCAPE);
        program.Key(VK_ESCAPE);
        program.PumpUntilIdle();
        EXPECT_EQ(!IsWindow(frame), c.closes);
        if (IsWindow(frame))
            DestroyWindow(frame);
        program.AdvanceClock(1000);
    }
}

TEST_F(Menus, RevertingTheSystemMenuGivesBackTheStandardOne)
{
    HWND frame = MakeFrame();
    HMENU system = GetSystemMenu(frame, FALSE);
    DeleteMenu(system, SC_SIZE, MF_BYCOMMAND);
    EXPECT_EQ(GetSystemMenu(frame, TRUE), HMENU());
    EXPECT_FALSE(IsMenu(system));
    EXPECT_EQ(GetMenuState(GetSystemMenu(frame, FALSE), SC_SIZE, MF_BYCOMMAND) & MF_SEPARATOR, 0u);
    HWND dialogLike = TopLevel("Dialog", 0, 0, 100, 100, WS_POPUP | WS_CAPTION | WS_SYSMENU);
    EXPECT_EQ(GetMenuItemCount(GetSystemMenu(dialogLike, FALSE)), 5)
        << "Move, Close, Switch To and separators";
    HWND plain = TopLevel("Plain", 0, 0, 100, 100, WS_POPUP);
    EXPECT_FALSE(GetSystemMenu(plain, FALSE));
}

TEST_F(Menus, CancelModeEndsTheLoopWithNothingChosen)
{
    HWND frame = MakeFrame();
    seen.clear();
    program.Key(VK_MENU);
    program.Key('F');
    program.WhenWindowAppears("#32768", [&](HWND) { SendMessage(frame, WM_CANCELMODE, 0, 0); });
    program.PumpUntilIdle();
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(Commands(), std::vector<UINT>{});
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), (Seen{WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0)}));
    EXPECT_EQ(GetCapture(), HWND());
}

// A close request (posted, as another program or the host's close button
// asks) or WM_CANCELMODE ends a menu mode at once: the bar's selection goes
// and the loop ends before the close is handled, so that a close that waits
// for the modal loops (the main window's) is not held back until a key is
// next pressed.
TEST_F(Menus, ACloseRequestOrCancelModeEndsTheMenuModeAtOnce)
{
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        bool closes;
    };
    const Case cases[] = {
        {"WM_CANCELMODE", WM_CANCELMODE, 0, false},
        {"a posted WM_CLOSE", WM_CLOSE, 0, true},
        {"a posted SC_CLOSE", WM_SYSCOMMAND, SC_CLOSE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND frame = MakeFrame();
        std::vector<int> loopsAtClose;
        bool menuStarted = false;
        OnMessage([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_INITMENU)
                menuStarted = true;
            if (message == WM_CLOSE)
                loopsAtClose.push_back(user::ModalLoopDepth());
            return std::nullopt;
        });
        program.Key(VK_MENU); // the bar, its first item selected, nothing dropped
        program.WhenIdle([&] {
            EXPECT_TRUE(GetMenuState(menu, 0, MF_BYPOSITION) & MF_HILITE);
            if (c.message == WM_CANCELMODE)
                SendMessage(frame, WM_CANCELMODE, 0, 0);
            else
                PostMessage(frame, c.message, c.wParam, 0);
        });
        program.PumpUntilIdle();
        EXPECT_TRUE(menuStarted);
        EXPECT_EQ(user::ModalLoopDepth(), 0);
        EXPECT_EQ(GetCapture(), HWND());
        if (c.closes) {
            EXPECT_EQ(loopsAtClose, std::vector<int>{0}) << "the close came after the menus' loop";
            EXPECT_FALSE(IsWindow(frame));
        } else {
            EXPECT_FALSE(GetMenuState(menu, 0, MF_BYPOSITION) & MF_HILITE);
            DestroyWindow(frame);
        }
    }
}

// What waits for the modal loops (the main window's close, held while a
// loop runs) waits for a menu's loop too, and comes after its command.
TEST_F(Menus, AStepWaitingForTheModalLoopsWaitsForTheMenusLoop)
{
    HWND frame = MakeFrame();
    std::vector<std::string> order;
    OnMessage([&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_COMMAND)
            order.push_back("command " + std::to_string(wParam));
        return std::nullopt;
    });
    program.Key(VK_MENU);
    program.Key('E');
    program.WhenWindowAppears("#32768", [&](HWND) {
        order.push_back("depth " + std::to_string(user::ModalLoopDepth()));
        user::WhenModalLoopsEnd([&] {
            order.push_back("after the loops");
            PostMessage(frame, WM_COMMAND, 1, 0);
        });
        program.Key('P');
    });
    program.PumpUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"depth 1", "after the loops", "command 202", "command 1"}));
    EXPECT_EQ(user::ModalLoopDepth(), 0);
}

TEST_F(Menus, AKeyNoItemNamesAsksTheOwner)
{
    HWND frame = MakeFrame();
    // The owner answers Q with the Edit pop-up.
    menuCharAnswer = MAKELONG(1, MNC_EXECUTE);
    program.Key(VK_MENU);
    program.TypeText("qp");
    program.PumpUntilIdle();
    auto asked =
        std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.message == WM_MENUCHAR; });
    ASSERT_NE(asked, seen.end());
    EXPECT_EQ(asked->wParam, static_cast<WPARAM>('q'));
    EXPECT_EQ(asked->lParam, MAKELPARAM(0, menu.value()));
    EXPECT_EQ(Commands(), std::vector<UINT>{202});

    // Unanswered, a beep; Alt with such a key ends the loop.
    menuCharAnswer.reset();
    seen.clear();
    int beeps = messagebox::BeepCount();
    program.KeyDown(VK_MENU);
    program.Key('Q');
    program.KeyUp(VK_MENU);
    program.PumpUntilIdle();
    EXPECT_EQ(messagebox::BeepCount(), beeps + 1);
    EXPECT_EQ(Commands(), std::vector<UINT>{});
    EXPECT_FALSE(PopupShown());
    (void)frame;
}

TEST_F(Menus, ScriptedChoicesOpenThePopupsOnTheWay)
{
    HWND frame = MakeFrame();
    // An update handler grays Paste when its pop-up opens.
    OnMessage([this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_INITMENUPOPUP && HMENU(static_cast<WORD>(wParam)) == GetSubMenu(menu, 1))
            EnableMenuItem(menu, 202, MF_BYCOMMAND | MF_GRAYED);
        if (message == WM_COMMAND || message == WM_INITMENUPOPUP)
            seen.push_back(Seen{message, wParam, lParam});
        return std::nullopt;
    });
    program.ChooseMenuItem("Italic");
    program.Key(VK_MENU);
    program.PumpUntilIdle();
    EXPECT_EQ(Commands(), std::vector<UINT>{302});
    EXPECT_EQ(Opened(), (std::vector<HMENU>{GetSubMenu(menu, 1), GetSubMenu(GetSubMenu(menu, 1), 2)}));

    seen.clear();
    program.ChooseMenuItem("paste");
    program.Key(VK_MENU);
    EXPECT_NONFATAL_FAILURE(program.PumpUntilIdle(), "no enabled menu item \"paste\"");
    EXPECT_EQ(Commands(), std::vector<UINT>{});
    EXPECT_FALSE(PopupShown());
    (void)frame;
}

} // namespace

// A pop-up of a bitmap item and an owner-drawn item in its first column and
// a text item after a bar break in the second: the bitmap is shown as it
// is, the owner measures its item once and draws it whole and then on each
// change of selection, and every column is hit where it shows.
TEST_F(Menus, BitmapAndOwnerDrawnItemsAndColumnsShowAndAreChosen)
{
    constexpr COLORREF Red = RGB(255, 0, 0), Green = RGB(0, 255, 0);
    HWND owner = TopLevel("Owner", 10, 10, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    struct Drawn {
        UINT action, state, id;
        DWORD data;
        HWND item;
        RECT box;
    };
    std::vector<Drawn> drawn;
    std::vector<UINT> commands;
    int measured = 0;
    OnMessage([&](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_COMMAND)
            commands.push_back(static_cast<UINT>(wParam));
        if (message == WM_MEASUREITEM) {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            EXPECT_EQ(measure->CtlType, ODT_MENU);
            EXPECT_EQ(measure->itemData, 0xBEEFu);
            measure->itemWidth = 60;
            measure->itemHeight = 25;
            ++measured;
            return TRUE;
        }
        if (message == WM_DRAWITEM) {
            auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            drawn.push_back(Drawn{draw->itemAction, draw->itemState, draw->itemID, draw->itemData,
                                  draw->hwndItem, draw->rcItem});
            HBRUSH brush = CreateSolidBrush((draw->itemState & ODS_SELECTED) ? Red : Green);
            FillRect(draw->hDC, &draw->rcItem, brush);
            DeleteObject(brush);
            return TRUE;
        }
        return std::nullopt;
    });
    program.PumpUntilIdle();

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP picture = CreateCompatibleBitmap(screen, 40, 20);
    HGDIOBJ old = SelectObject(memory, picture);
    PatBlt(memory, 0, 0, 40, 20, BLACKNESS);
    SetPixel(memory, 0, 0, Red);
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    HMENU quick = CreatePopupMenu();
    AppendMenu(quick, MF_BITMAP, 501, reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(picture.value())));
    AppendMenu(quick, MF_OWNERDRAW, 502, reinterpret_cast<LPCSTR>(std::uintptr_t{0xBEEF}));
    AppendMenu(quick, MF_STRING | MF_MENUBARBREAK, 503, "&Third");
    EXPECT_EQ(GetMenuState(quick, 0, MF_BYPOSITION) & (MF_BITMAP | MF_OWNERDRAW), MF_BITMAP);
    EXPECT_EQ(GetMenuState(quick, 1, MF_BYPOSITION) & (MF_BITMAP | MF_OWNERDRAW), MF_OWNERDRAW);
    EXPECT_EQ(GetMenuItemID(quick, 0), 501u);

    // The first column: the check marks' margin, the widest picture, the
    // arrows' margin; the second after a line.
    int margin = 2 * 7; // the system font's average width is 7
    int first = margin + 60 + margin;
    auto center = [](const RECT& box, int x, int y) {
        return POINT{static_cast<std::int16_t>(box.left + 1 + x), static_cast<std::int16_t>(box.top + 1 + y)};
    };
    program.WhenWindowAppears("#32768", [&](HWND popup) {
        RECT box;
        GetWindowRect(popup, &box);
        EXPECT_EQ(box.bottom - box.top, 2 + 20 + 25);
        EXPECT_EQ(program.PixelAt(box.left + 1 + margin, box.top + 1), Red) << "the bitmap's corner";
        EXPECT_EQ(program.PixelAt(box.left + 1 + margin + 1, box.top + 2), RGB(0, 0, 0));
        EXPECT_EQ(program.PixelAt(box.left + 1 + first / 2, box.top + 1 + 20 + 12), Green);
        EXPECT_EQ(program.PixelAt(box.left + 1 + first, box.top + 30), GetSysColor(COLOR_MENUTEXT))
            << "the bar break's line";
        POINT owned = center(box, first / 2, 20 + 12);
        program.Click(owned.x, owned.y);
    });
    EXPECT_TRUE(TrackPopupMenu(quick, TPM_LEFTALIGN, 100, 100, 0, owner, nullptr));
    program.PumpUntilIdle();
    EXPECT_EQ(commands, std::vector<UINT>{502});
    EXPECT_EQ(measured, 1);
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].action, UINT(ODA_DRAWENTIRE));
    EXPECT_EQ(drawn[0].state, 0u);
    EXPECT_EQ(drawn[0].id, 502u);
    EXPECT_EQ(drawn[0].data, 0xBEEFu);
    EXPECT_EQ(drawn[0].item.value(), quick.value()) << "a menu's item names its menu";
    EXPECT_EQ(drawn[0].box.bottom - drawn[0].box.top, 25);
    EXPECT_EQ(drawn[0].box.right - drawn[0].box.left, first);
    EXPECT_EQ(drawn[1].action, UINT(ODA_SELECT));
    EXPECT_EQ(drawn[1].state, UINT(ODS_SELECTED));

    // The second column is chosen where it shows; the bitmap by keys.
    program.WhenWindowAppears("#32768", [&](HWND popup) {
        RECT box;
        GetWindowRect(popup, &box);
        POINT third = center(box, first + 10, 5);
        program.Click(third.x, third.y);
    });
    TrackPopupMenu(quick, TPM_LEFTALIGN, 100, 100, 0, owner, nullptr);
    program.WhenWindowAppears("#32768", [&](HWND) {
        program.Key(VK_DOWN);
        program.Key(VK_RETURN);
    });
    TrackPopupMenu(quick, TPM_LEFTALIGN, 100, 100, 0, owner, nullptr);
    program.PumpUntilIdle();
    EXPECT_EQ(commands, (std::vector<UINT>{502, 503, 501}));
    EXPECT_EQ(measured, 1) << "asked once";
    DestroyMenu(quick);
    DeleteObject(picture);
}
