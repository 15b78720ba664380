// The tree kit through its numbered entries: a tree set up and built as the
// component tree builds it, node numbers and user data, opening and closing
// from the callback, the mouse and the keyboard with their notifications,
// and what the window draws.
#include "tree/tree.h"

#include "harness/harness.h"
#include "win/gdi.h"
#include "win/kernel.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace tree;
using namespace tree::entry;

namespace {

template <typename Procedure> Procedure Entry(WORD number)
{
    auto procedure =
        reinterpret_cast<Procedure>(GetProcAddress(GetModuleHandle(ModuleName), MAKEINTRESOURCE(number)));
    EXPECT_TRUE(procedure) << "entry " << number;
    return procedure;
}

LRESULT ParentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}

// A node's user data as a program keeps it: larger than the kit's usual 34
// bytes, with a pointer inside that must come back as it went in.
struct Record {
    std::int16_t choosable;
    const void* object;
    char component[24];
    char name[24]; // past the 34 bytes
};

// A point on the screen.
struct Spot {
    int x;
    int y;
};

struct Notification {
    UINT code;
    int16 key;
    NodeHandle node;
    NodeHandle notified; // entry 60 during the callback
    int16 markerHit;     // entry 163 during the callback
};

constexpr COLORREF PictureColour = RGB(0, 0x80, 0);
constexpr COLORREF ClosedColour = RGB(0xFF, 0, 0);
constexpr COLORREF OpenColour = RGB(0, 0, 0xFF);

// A parent filling the screen's corner and a tree at (0, 0) in it, set up as
// the component tree sets itself up: picture cells 21 by 14, a step of 32
// pixels a level, a font of 16 pixels, rows of 20.
class Trees : public ::testing::Test {
protected:
    Trees()
    {
        WNDCLASS wc{};
        wc.lpfnWndProc = ParentProcedure;
        wc.hbrBackground = HBRUSH(static_cast<WORD>(COLOR_BTNFACE + 1));
        wc.lpszClassName = "TreeParent";
        RegisterClass(&wc);
        parent = CreateWindow("TreeParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, HWND(), HMENU(),
                              HINSTANCE(), nullptr);
        window = Entry<CreateProc>(Create)(
            HINSTANCE(), parent, 0, 0, 300, 200,
            WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | 0x0408, 0, 0, 103);
        EXPECT_TRUE(window);
        Entry<SetNotifyProc>(SetNotify)(window, &Trees::Callback, this);
        SetUp_();
        program.PumpUntilIdle();
    }

    ~Trees() override
    {
        DestroyWindow(parent);
        for (HBITMAP bitmap : bitmaps)
            DeleteObject(bitmap);
        if (font)
            DeleteObject(font);
        UnregisterClass("TreeParent", HINSTANCE());
    }

    void SetUp_()
    {
        Entry<Look4Proc>(SetPictureCell)(window, 0, 21, 14, 1);
        Entry<Look0Proc>(UseSystemColours)(window);
        Entry<Look1Proc>(SetIndent)(window, 32);
        for (int16 level = 0; level < 32; ++level)
            Entry<Look3Proc>(SetLevelLook)(window, level, 0, 0);
        font = CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
        Entry<SetFontProc>(SetFont)(window, font);
        Entry<Look1Proc>(SetTextGap)(window, 4);
        Entry<Look1Proc>(SetRowSpacing)(window, 4);
        rowHeight = Entry<Look0Proc>(RowHeight)(window);
        Entry<Look2Proc>(SetRowHeights)(window, rowHeight, rowHeight);
        Entry<Look2Proc>(SetScrollWidth)(window, 0, 500);
        picture = Entry<AddPictureProc>(AddPicture)(window, -1, 0, Bitmap(PictureColour), 0, 0, 1);
        marker = Entry<AddMarkerPictureProc>(AddMarkerPicture)(window, -1, 0, Bitmap(ClosedColour), 0,
                                                               Bitmap(OpenColour), 0, 0, 1);
    }

    HBITMAP Bitmap(COLORREF colour)
    {
        HDC screen = GetDC(HWND());
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 12, 12);
        HDC memory = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(memory, bitmap);
        HBRUSH brush = CreateSolidBrush(colour);
        RECT all{0, 0, 12, 12};
        FillRect(memory, &all, brush);
        DeleteObject(brush);
        SelectObject(memory, old);
        DeleteDC(memory);
        ReleaseDC(HWND(), screen);
        bitmaps.push_back(bitmap);
        return bitmap;
    }

    static std::int32_t Callback(HWND tree, UINT code, int16 key, std::int32_t node, void* user)
    {
        auto* self = static_cast<Trees*>(user);
        EXPECT_EQ(tree, self->window);
        self->notifications.push_back({code, key, static_cast<NodeHandle>(node),
                                       Entry<NodeOfTreeProc>(NotifiedNode)(tree),
                                       Entry<OfTreeProc>(MarkerHit)(tree)});
        return self->onNotify ? self->onNotify(code, static_cast<NodeHandle>(node)) : 0;
    }

    // Inserts named nodes under `under` (0: the roots) the way the component
    // tree does: one list, text, a copy of the record, a picture and, when
    // asked, the marker; the numbers they take are those predicted.
    std::vector<NodeHandle> Add(NodeHandle under, const std::vector<std::string>& names,
                                bool withMarker = true)
    {
        int16 first = Entry<OfTreeProc>(NodeCount)(window);
        ListHandle list = Entry<AllocListProc>(AllocList)(window, static_cast<int16>(names.size()));
        EXPECT_NE(list, 0u);
        for (std::size_t i = 0; i < names.size(); ++i) {
            auto position = static_cast<int16>(i);
            Record record{1, this, {}, {}};
            std::strncpy(record.name, names[i].c_str(), sizeof record.name - 1);
            EXPECT_EQ(Entry<SetListTextProc>(SetListText)(window, list, position,
                                                          static_cast<int16>(names[i].size()),
                                                          names[i].c_str(), 0, 0),
                      0);
            EXPECT_EQ(Entry<SetListDataProc>(SetListData)(window, list, position, sizeof record, &record), 0);
            EXPECT_EQ(Entry<SetListPictureProc>(SetListPicture)(window, list, position, 0, picture, 0, 0), 0);
            if (withMarker) {
                EXPECT_EQ(Entry<SetListMarkerProc>(SetListMarker)(window, list, position, marker, 0, 0), 0);
            }
        }
        EXPECT_EQ(Entry<InsertProc>(Insert)(window, under, static_cast<int16>(names.size()), list), 0);
        EXPECT_EQ(Entry<FreeListProc>(FreeList)(window, list), 0);
        std::vector<NodeHandle> added;
        for (std::size_t i = 0; i < names.size(); ++i)
            added.push_back(Entry<NodeOfNumberProc>(NodeOfNumber)(window, static_cast<int16>(first + i)));
        return added;
    }

    std::string NameOf(NodeHandle node)
    {
        auto* record = static_cast<const Record*>(Entry<DataProc>(NodeData)(window, node));
        return record ? record->name : "";
    }

    // Screen points of a row: its marker cell and its text (the tree's
    // border is one pixel; each level steps 32 pixels; marker and picture
    // cells are 21 wide, then 4 pixels before the text).
    Spot MarkerPoint(int row, int level = 0) const
    {
        return {1 + 2 + level * 32 + 10, 1 + row * rowHeight + rowHeight / 2};
    }
    Spot TextPoint(int row, int level = 0) const
    {
        return {1 + 2 + level * 32 + 21 + 21 + 4 + 6, 1 + row * rowHeight + rowHeight / 2};
    }
    void Click(Spot at)
    {
        program.Click(at.x, at.y);
        program.PumpUntilIdle();
    }
    void DoubleClick(Spot at)
    {
        program.Click(at.x, at.y);
        program.Click(at.x, at.y);
        program.PumpUntilIdle();
    }
    void Key(int key)
    {
        program.Key(key);
        program.PumpUntilIdle();
    }
    std::vector<UINT> Codes() const
    {
        std::vector<UINT> codes;
        for (const Notification& n : notifications)
            codes.push_back(n.code);
        return codes;
    }
    NodeHandle Current() { return Entry<NodeOfTreeProc>(CurrentNode)(window); }

    harness::HeadlessProgram program{{.width = 640, .height = 480, .metrics = {}, .fixtures = {}}};
    HWND parent;
    HWND window;
    HFONT font;
    std::vector<HBITMAP> bitmaps;
    int rowHeight = 0;
    int16 picture = -1;
    int16 marker = -1;
    std::vector<Notification> notifications;
    std::function<std::int32_t(UINT, NodeHandle)> onNotify;
};

TEST_F(Trees, SetUpAsTheComponentTreeGivesPicturesInOrderAndARowHeight)
{
    EXPECT_EQ(picture, 0);
    EXPECT_EQ(marker, 1);
    EXPECT_GE(rowHeight, 18) << "the font's 16 pixels and 4 of spacing, at least the 14 of a picture";
    EXPECT_EQ(Entry<Look0Proc>(RowHeight)(window), rowHeight);
    EXPECT_LT(Entry<AddPictureProc>(AddPicture)(window, -1, 2, HBITMAP(), 0, 0, 1), 0);
    EXPECT_EQ(Entry<Look3Proc>(SetLevelLook)(window, 32, 0, 0), 1);
    EXPECT_EQ(Entry<Look0Proc>(UseSystemColours)(HWND(parent)), 1) << "a window that is no tree";
}

// The font's height is measured once per font: a larger font set later, and
// the first one set again, each give their own rows.
TEST_F(Trees, TheRowHeightFollowsTheFontSet)
{
    ASSERT_EQ(Entry<Look2Proc>(SetRowHeights)(window, 0, 0), 0);
    const int16 small = Entry<Look0Proc>(RowHeight)(window);
    HFONT large = CreateFont(30, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
    Entry<SetFontProc>(SetFont)(window, large);
    EXPECT_GE(Entry<Look0Proc>(RowHeight)(window), 30 + 4);
    Entry<SetFontProc>(SetFont)(window, font);
    EXPECT_EQ(Entry<Look0Proc>(RowHeight)(window), small);
    DeleteObject(large);
}

TEST_F(Trees, NodesTakeThePredictedNumbersAndKeepACopyOfTheirData)
{
    std::vector<NodeHandle> roots = Add(0, {"Ground Floor", "First Floor"});
    std::vector<NodeHandle> spaces = Add(roots[0], {"Lobby", "Office", "Store"});
    EXPECT_EQ(Entry<OfTreeProc>(NodeCount)(window), 5);
    EXPECT_EQ(Entry<OfNodeProc>(NumberOfNode)(window, spaces[2]), 4);
    EXPECT_EQ(NameOf(spaces[1]), "Office");
    EXPECT_EQ(Entry<NodeOfNodeProc>(ParentNode)(window, spaces[1]), roots[0]);
    EXPECT_EQ(Entry<NodeOfNodeProc>(ParentNode)(window, roots[0]), 0u);
    EXPECT_EQ(Entry<NodeOfNodeProc>(FirstChild)(window, roots[0]), spaces[0]);
    EXPECT_EQ(Entry<NodeOfNodeProc>(FirstChild)(window, roots[1]), 0u);
    EXPECT_EQ(Entry<OfNodeProc>(HasChildren)(window, roots[0]), 1);
    EXPECT_EQ(Entry<OfNodeProc>(HasChildren)(window, roots[1]), 0);

    // The data is the caller's bytes, whole, in the kit's own copy.
    auto* copy = static_cast<const Record*>(Entry<DataOfNumberProc>(NodeDataOfNumber)(window, 3));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->object, this);
    EXPECT_STREQ(copy->name, "Office");
    EXPECT_EQ(Entry<DataProc>(NodeData)(window, spaces[1]), copy);

    // Closing a node removes its children, and the numbers close up.
    std::vector<NodeHandle> upper = Add(roots[1], {"Landing"});
    EXPECT_EQ(Entry<OfNodeProc>(NumberOfNode)(window, upper[0]), 5);
    EXPECT_EQ(Entry<MakeCurrentProc>(MakeCurrent)(window, spaces[1], 1), 0);
    EXPECT_EQ(Entry<OfNodeProc>(RemoveChildren)(window, roots[0]), 0);
    EXPECT_EQ(Current(), roots[0]) << "the current node went with the children; their parent took its place";
    EXPECT_EQ(Entry<OfTreeProc>(NodeCount)(window), 3);
    EXPECT_EQ(Entry<OfNodeProc>(NumberOfNode)(window, upper[0]), 2);
    EXPECT_EQ(Entry<OfNodeProc>(NumberOfNode)(window, spaces[0]), -1) << "gone";
    EXPECT_EQ(Entry<DataProc>(NodeData)(window, spaces[1]), nullptr);

    EXPECT_EQ(Entry<Look0Proc>(RemoveAll)(window), 0);
    EXPECT_EQ(Entry<OfTreeProc>(NodeCount)(window), 0);
    EXPECT_EQ(Entry<NodeOfNumberProc>(NodeOfNumber)(window, 0), 0u);
}

TEST_F(Trees, ABadListPositionCountOrNodeIsRefusedAndInsertsNothing)
{
    NodeHandle root = Add(0, {"Building"})[0];
    ListHandle list = Entry<AllocListProc>(AllocList)(window, 2);
    char text[] = "Wall";
    struct Case {
        const char* what;
        std::function<int16()> call;
    };
    const Case cases[] = {
        {"position past the list",
         [&] { return Entry<SetListTextProc>(SetListText)(window, list, 2, 4, text, 0, 0); }},
        {"negative position",
         [&] { return Entry<SetListPictureProc>(SetListPicture)(window, list, -1, 0, 0, 0, 0); }},
        {"data without bytes",
         [&] { return Entry<SetListDataProc>(SetListData)(window, list, 0, 34, nullptr); }},
        {"unknown list",
         [&] { return Entry<SetListMarkerProc>(SetListMarker)(window, list + 1000, 0, 1, 0, 0); }},
        {"more nodes than the list", [&] { return Entry<InsertProc>(Insert)(window, 0, 3, list); }},
        {"parent not in the tree", [&] { return Entry<InsertProc>(Insert)(window, root + 1000, 2, list); }},
        {"no tree", [&] { return Entry<InsertProc>(Insert)(parent, 0, 2, list); }},
        {"removing under an unknown node",
         [&] { return Entry<OfNodeProc>(RemoveChildren)(window, root + 1000); }},
        {"current node not in the tree",
         [&] { return Entry<MakeCurrentProc>(MakeCurrent)(window, root + 1000, 1); }},
    };
    for (const Case& c : cases)
        EXPECT_NE(c.call(), 0) << c.what;
    EXPECT_EQ(Entry<OfTreeProc>(NodeCount)(window), 1);
    EXPECT_EQ(Entry<FreeListProc>(FreeList)(window, list), 0);
    EXPECT_NE(Entry<FreeListProc>(FreeList)(window, list), 0) << "a list is freed once";
    EXPECT_EQ(Entry<AllocListProc>(AllocList)(window, 0), 0u);
    EXPECT_EQ(Entry<NodeOfNodeProc>(ParentNode)(window, 0), 0u);
}

TEST_F(Trees, AClickMakesTheNodeCurrentAndTellsWhetherItsMarkerWasHit)
{
    std::vector<NodeHandle> roots = Add(0, {"Ground Floor", "First Floor", "Roof"});
    Click(TextPoint(1));
    EXPECT_EQ(Current(), roots[1]);
    ASSERT_EQ(Codes(), (std::vector<UINT>{CurrentChanging, NodeChosen}));
    EXPECT_EQ(notifications[1].node, roots[1]);
    EXPECT_EQ(notifications[1].notified, roots[1]);
    EXPECT_EQ(notifications[1].key, 0);
    EXPECT_EQ(notifications[1].markerHit, 0);

    notifications.clear();
    Click(MarkerPoint(2));
    EXPECT_EQ(Current(), roots[2]);
    ASSERT_EQ(notifications.size(), 2u);
    EXPECT_EQ(notifications[1].markerHit, 1);
    EXPECT_EQ(Entry<OfTreeProc>(MarkerHit)(window), 1);

    // A refused change keeps the current node and chooses nothing.
    notifications.clear();
    onNotify = [](UINT code, NodeHandle) { return code == CurrentChanging ? 1 : 0; };
    Click(TextPoint(0));
    EXPECT_EQ(Current(), roots[2]);
    EXPECT_EQ(Codes(), (std::vector<UINT>{CurrentChanging}));

    // Below the last row nothing is hit.
    notifications.clear();
    Click(TextPoint(5));
    EXPECT_TRUE(notifications.empty());
}

TEST_F(Trees, ADoubleClickAsksForTheNodesActionAndTheRightButtonOnlyReports)
{
    std::vector<NodeHandle> roots = Add(0, {"Ground Floor", "First Floor"});
    DoubleClick(TextPoint(1));
    EXPECT_EQ(Codes(), (std::vector<UINT>{CurrentChanging, NodeChosen, NodeAction}));
    EXPECT_EQ(notifications.back().node, roots[1]);
    EXPECT_EQ(notifications.back().markerHit, 0);

    notifications.clear();
    Spot at = TextPoint(0);
    program.Click(at.x, at.y, VK_RBUTTON);
    program.PumpUntilIdle();
    EXPECT_EQ(Codes(), (std::vector<UINT>{NodeRightClicked}));
    EXPECT_EQ(notifications[0].notified, roots[0]);
    EXPECT_EQ(Current(), roots[1]);
}

// The component tree opens a node when its marker is clicked and closes it
// when it is clicked again, from inside the notification.
TEST_F(Trees, TheCallbackOpensAndClosesTheNodeWhoseMarkerWasClicked)
{
    std::vector<NodeHandle> roots = Add(0, {"Ground Floor", "First Floor"});
    onNotify = [&](UINT code, NodeHandle node) -> std::int32_t {
        if (code != NodeChosen || !Entry<OfTreeProc>(MarkerHit)(window))
            return 0;
        if (Entry<NodeOfNodeProc>(FirstChild)(window, node)) {
            Entry<OfNodeProc>(RemoveChildren)(window, node);
            Entry<RefreshNodeProc>(RefreshNode)(window, node, 0, 0, 0);
        } else {
            Add(node, {"Lobby", "Office"}, false);
        }
        return 0;
    };
    Click(MarkerPoint(0));
    NodeHandle lobby = Entry<NodeOfNodeProc>(FirstChild)(window, roots[0]);
    ASSERT_NE(lobby, 0u);
    EXPECT_EQ(NameOf(lobby), "Lobby");
    EXPECT_EQ(program.PixelAt(MarkerPoint(0).x, MarkerPoint(0).y), OpenColour);
    EXPECT_EQ(program.PixelAt(MarkerPoint(3).x, MarkerPoint(3).y), ClosedColour) << "First Floor moved down";

    // The children show a level in, with no marker of their own.
    Click(TextPoint(2, 1));
    EXPECT_EQ(NameOf(Current()), "Office");
    EXPECT_EQ(Entry<OfTreeProc>(MarkerHit)(window), 0);

    Click(MarkerPoint(0));
    EXPECT_EQ(Entry<NodeOfNodeProc>(FirstChild)(window, roots[0]), 0u);
    EXPECT_EQ(Current(), roots[0]);
    EXPECT_EQ(program.PixelAt(MarkerPoint(0).x, MarkerPoint(0).y), ClosedColour);
    EXPECT_EQ(program.PixelAt(MarkerPoint(1).x, MarkerPoint(1).y), ClosedColour);
}

TEST_F(Trees, KeysMoveTheCurrentNodeAndAskForActionsWithTheirKey)
{
    std::vector<NodeHandle> roots = Add(0, {"Ground Floor", "First Floor"});
    std::vector<NodeHandle> spaces = Add(roots[0], {"Lobby", "Office"});
    SetFocus(window);
    Entry<MakeCurrentProc>(MakeCurrent)(window, roots[0], 1);
    program.PumpUntilIdle();
    EXPECT_TRUE(notifications.empty()) << "a caller's change is not reported";

    struct Step {
        int key;
        NodeHandle current;
        UINT code;      // 0: nothing reported
        int16 reported; // entry 59 afterwards
    };
    const Step steps[] = {
        {VK_DOWN, spaces[0], NodeChosen, VK_DOWN}, {VK_DOWN, spaces[1], NodeChosen, VK_DOWN},
        {VK_LEFT, roots[0], NodeChosen, VK_LEFT},  {VK_RIGHT, spaces[0], NodeChosen, VK_RIGHT},
        {VK_END, roots[1], NodeChosen, VK_END},    {VK_RIGHT, roots[1], 0, VK_END},
        {VK_ADD, roots[1], NodeAction, PlusKey},   {VK_SUBTRACT, roots[1], NodeAction, MinusKey},
        {0xBB, roots[1], NodeAction, PlusKey},     {VK_RETURN, roots[1], NodeAction, VK_RETURN},
        {VK_HOME, roots[0], NodeChosen, VK_HOME},  {VK_UP, roots[0], 0, VK_HOME},
    };
    for (const Step& step : steps) {
        notifications.clear();
        Key(step.key);
        EXPECT_EQ(Current(), step.current) << "key " << step.key;
        EXPECT_EQ(notifications.empty() ? 0u : notifications.back().code, step.code) << "key " << step.key;
        EXPECT_EQ(Entry<OfTreeProc>(NotifiedKey)(window), step.reported) << "key " << step.key;
    }
    EXPECT_EQ(Entry<OfTreeProc>(NotifiedHasChildren)(window), 1);
}

TEST_F(Trees, TheCurrentNodeIsHighlightedAndScrolledIntoView)
{
    std::vector<std::string> names;
    for (int i = 0; i < 30; ++i)
        names.push_back("Space " + std::to_string(i));
    std::vector<NodeHandle> nodes = Add(0, names);
    EXPECT_EQ(GetScrollPos(window, SB_VERT), 0);

    Entry<MakeCurrentProc>(MakeCurrent)(window, nodes[1], 1);
    program.PumpUntilIdle();
    Spot text = TextPoint(1);
    EXPECT_EQ(program.PixelAt(text.x - 4, text.y), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(program.PixelAt(TextPoint(2).x - 4, TextPoint(2).y), GetSysColor(COLOR_WINDOW));
    Spot pictureCell{TextPoint(1).x - 4 - 6 - 10, text.y};
    EXPECT_EQ(program.PixelAt(pictureCell.x, pictureCell.y), PictureColour);

    EXPECT_EQ(Entry<OfNodeProc>(ShowNode)(window, nodes[29]), 0);
    program.PumpUntilIdle();
    int top = GetScrollPos(window, SB_VERT);
    EXPECT_GT(top, 0);
    EXPECT_EQ(top + (200 - 2 - GetSystemMetrics(SM_CYHSCROLL)) / rowHeight - 1, 29)
        << "the last row at the bottom";

    // Up from the first row in view scrolls one row back.
    Entry<MakeCurrentProc>(MakeCurrent)(window, nodes[static_cast<std::size_t>(top)], 1);
    SetFocus(window);
    Key(VK_UP);
    EXPECT_EQ(GetScrollPos(window, SB_VERT), top - 1);
}

TEST_F(Trees, TheRowsScrollSidewaysAStepAtATimeWithinTheGivenWidth)
{
    NodeHandle root = Add(0, {"Ground Floor"})[0];
    Entry<MakeCurrentProc>(MakeCurrent)(window, root, 1);
    program.Send(window, WM_HSCROLL, SB_LINEDOWN);
    program.PumpUntilIdle();
    EXPECT_EQ(GetScrollPos(window, SB_HORZ), 32);
    Spot text = TextPoint(0);
    EXPECT_EQ(program.PixelAt(text.x - 32, text.y), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(program.PixelAt(text.x + 60, text.y), GetSysColor(COLOR_WINDOW)) << "the text's end moved left";

    program.Send(window, WM_HSCROLL, SB_BOTTOM);
    EXPECT_EQ(GetScrollPos(window, SB_HORZ), 500);
    program.Send(window, WM_HSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(GetScrollPos(window, SB_HORZ), 500);
}

// The dotted line from a node up to its previous sibling crosses the rows
// between them in view, whether the sibling or the node lies outside it.
TEST_F(Trees, ALineToASiblingOutsideTheViewStillCrossesIt)
{
    NodeHandle floor = Add(0, {"Floor"})[0];
    std::vector<NodeHandle> spaces = Add(floor, {"Space A", "Space B"});
    std::vector<std::string> walls;
    for (int i = 0; i < 30; ++i)
        walls.push_back("Wall " + std::to_string(i));
    Add(spaces[0], walls);
    program.PumpUntilIdle();
    // The spaces' line runs through the middle of their marker cells; the
    // walls' rows have nothing else in that column.
    const int x = MarkerPoint(0, 1).x;
    auto dots = [&](int fromRow, int toRow) {
        int found = 0;
        for (int y = MarkerPoint(fromRow).y; y < MarkerPoint(toRow).y; ++y)
            found += program.PixelAt(x, y) == GetSysColor(COLOR_BTNSHADOW) ? 1 : 0;
        return found;
    };
    // Space B (row 32) is below the view: the line from Space A goes down
    // through the walls in view.
    EXPECT_GT(dots(4, 7), 10);

    // Space B at the bottom, Space A above the view: the line comes down
    // from the top.
    EXPECT_EQ(Entry<OfNodeProc>(ShowNode)(window, spaces[1]), 0);
    program.PumpUntilIdle();
    ASSERT_GT(GetScrollPos(window, SB_VERT), 2);
    EXPECT_GT(dots(0, 3), 10);
}

// The Tree List closes itself when a choice has no module to go to.
TEST_F(Trees, ACallbackMayDestroyTheTree)
{
    Add(0, {"Ground Floor", "First Floor"});
    onNotify = [&](UINT code, NodeHandle) -> std::int32_t {
        if (code == NodeAction)
            DestroyWindow(window);
        return 0;
    };
    DoubleClick(TextPoint(1));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(Codes().back(), NodeAction);
}

} // namespace
