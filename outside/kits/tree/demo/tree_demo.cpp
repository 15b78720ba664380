// A small program that fills a tree through the kit's numbered entries as
// the component tree does: a picture for each kind of node, the two-state
// marker on nodes with children to open, a look set up as the editor sets
// it, and nodes opened and closed from the notification callback.
#include "tree/tree.h"

#include "win/display.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/user.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace tree;
using namespace tree::entry;

// The loaded tree kit; every Entry call looks its numbered entry up in this module again, with
// nothing cached.
HINSTANCE kit;

// Looks a numbered entry up by its ordinal and casts it to the caller's procedure type, which must
// match the entry's real signature; a number the module does not export gives a null pointer.
template <typename Procedure> Procedure Entry(WORD number)
{
    return reinterpret_cast<Procedure>(GetProcAddress(kit, MAKEINTRESOURCE(number)));
}

// One node of the sample tree: `picture` indexes `pictures` (0 to 4 here), and `children` are
// added to the tree only when the node is opened.
struct Component {
    const char* name;
    int picture;
    std::vector<Component> children;
};

// Floors use picture 0, rooms 1, walls and slabs 2, doors 3 and windows 4, so every index stays
// below the five pictures `main` adds.
const std::vector<Component> Building = {
    {"Ground Floor",
     0,
     {{"Lobby",
       1,
       {{"South Wall", 2, {{"Entrance Door", 3, {}}, {"Shop Window", 4, {}}}}, {"Floor Slab", 2, {}}}},
      {"Office North", 1, {{"North Wall", 2, {{"Window N1", 4, {}}}}}},
      {"Office South", 1, {}}}},
    {"First Floor", 0, {{"Open Plan", 1, {}}, {"Meeting Room", 1, {}}}},
    {"Roof Level", 0, {{"Plant Room", 1, {}}}},
};

HWND treeWindow;
std::vector<int16> pictures;
int16 marker = 0;
// Maps each node handle to the Component it shows, so Toggle can later add that component's
// children.
std::map<NodeHandle, const Component*> components;

// Builds a node list, fills each position with text, data, picture and marker, inserts the list
// under `parent`, frees it, then records each new node in `components`. The node count taken
// before the insert is used as the number of the first new node: with 3 nodes already there, two
// children are looked up as numbers 3 and 4.
void Add(NodeHandle parent, const std::vector<Component>& children)
{
    int16 first = Entry<OfTreeProc>(NodeCount)(treeWindow);
    ListHandle list = Entry<AllocListProc>(AllocList)(treeWindow, static_cast<int16>(children.size()));
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Component& c = children[i];
        auto position = static_cast<int16>(i);
        // The node's data is the bytes of this pointer into the static tree, not the component
        // itself.
        const Component* record = &c;
        Entry<SetListTextProc>(SetListText)(treeWindow, list, position,
                                            static_cast<int16>(std::strlen(c.name)), c.name, 0, 0);
        Entry<SetListDataProc>(SetListData)(treeWindow, list, position, sizeof record, &record);
        Entry<SetListPictureProc>(SetListPicture)(treeWindow, list, position, 0, pictures[c.picture], 0, 0);
        // Only components with children get the two-state marker, so leaves show no box.
        if (!c.children.empty())
            Entry<SetListMarkerProc>(SetListMarker)(treeWindow, list, position, marker, 0, 0);
    }
    Entry<InsertProc>(Insert)(treeWindow, parent, static_cast<int16>(children.size()), list);
    // The list is freed right after the insert, once its contents are in the tree.
    Entry<FreeListProc>(FreeList)(treeWindow, list);
    for (std::size_t i = 0; i < children.size(); ++i)
        components[Entry<NodeOfNumberProc>(NodeOfNumber)(treeWindow, static_cast<int16>(first + i))] =
            &children[i];
}

// Closes an open node by removing its children and repainting it; a closed node is opened by
// adding its component's children. A node with no component children gains nothing.
void Toggle(NodeHandle node)
{
    if (Entry<NodeOfNodeProc>(FirstChild)(treeWindow, node)) {
        Entry<OfNodeProc>(RemoveChildren)(treeWindow, node);
        Entry<RefreshNodeProc>(RefreshNode)(treeWindow, node, 0, 0, 0);
    } else if (components.contains(node)) {
        Add(node, components[node]->children);
    }
}

// A click on the marker toggles the node. The plus key toggles only when the node has no children
// shown (it opens), and the minus key only when it has (it closes): minus on an open node gives
// (false) == (false), so it toggles. Any other action key toggles either way.
std::int32_t Notified(HWND, UINT code, int16 key, std::int32_t node, void*)
{
    auto handle = static_cast<NodeHandle>(node);
    if (code == NodeChosen && Entry<OfTreeProc>(MarkerHit)(treeWindow))
        Toggle(handle);
    else if (code == NodeAction && (key == PlusKey) == !Entry<NodeOfNodeProc>(FirstChild)(treeWindow, handle))
        Toggle(handle);
    else if (code == NodeAction && key != MinusKey && key != PlusKey)
        Toggle(handle);
    return 0;
}

// Draws a bitmap the caller owns: a 16 by 14 filled rectangle for a node picture, or a 9 by 9 box
// for a marker. The old objects are selected back before the brush and DC are deleted, so the
// bitmap is free to be selected elsewhere.
HBITMAP Picture(COLORREF fill, bool box)
{
    HDC screen = GetDC(HWND());
    HBITMAP bitmap = CreateCompatibleBitmap(screen, box ? 9 : 16, box ? 9 : 14);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, static_cast<int16>(box ? 9 : 16), static_cast<int16>(box ? 9 : 14)};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    HBRUSH brush = CreateSolidBrush(fill);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    if (box) {
        Rectangle(dc, 0, 0, 9, 9);
    } else {
        Rectangle(dc, 1, 2, 15, 13);
    }
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(HWND(), screen);
    return bitmap;
}

// A white box with a horizontal bar, plus a vertical bar when closed, giving the minus and plus
// signs.
HBITMAP MarkerBitmap(bool open)
{
    HBITMAP bitmap = Picture(RGB(0xFF, 0xFF, 0xFF), true);
    HDC screen = GetDC(HWND());
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    MoveTo(dc, 2, 4);
    LineTo(dc, 7, 4);
    if (!open) {
        MoveTo(dc, 4, 2);
        LineTo(dc, 4, 7);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(HWND(), screen);
    return bitmap;
}

// Destroying the frame ends the message loop in `main`.
LRESULT FrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

} // namespace

// The kit is loaded and the tree is set up before any node goes in, because Add needs `pictures`
// and `marker` to be filled.
int main()
{
    display::Start("Tree kit demo");
    kit = LoadLibrary(ModuleName);
    // Stops when the module did not load or has no Create entry, before any window is made.
    if (kit.value() < HINSTANCE_ERROR || !Entry<CreateProc>(Create)) {
        std::fprintf(stderr, "the tree kit did not load\n");
        return 1;
    }
    WNDCLASS wc{};
    wc.lpfnWndProc = FrameProcedure;
    // The colour index plus one is the usual way to give a class a system colour as its background
    // brush.
    wc.hbrBackground = HBRUSH(static_cast<WORD>(COLOR_BTNFACE + 1));
    wc.lpszClassName = "TreeDemo";
    RegisterClass(&wc);
    HWND frame = CreateWindow("TreeDemo", "Components", WS_OVERLAPPEDWINDOW, 40, 40, 360, 380, HWND(),
                              HMENU(), HINSTANCE(), nullptr);
    treeWindow = Entry<CreateProc>(Create)(
        HINSTANCE(), frame, 10, 10, 320, 320,
        WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | 0x0408, 0, 0, 1);
    Entry<SetNotifyProc>(SetNotify)(treeWindow, &Notified, nullptr);
    Entry<Look4Proc>(SetPictureCell)(treeWindow, 0, 21, 14, 1);
    Entry<Look0Proc>(UseSystemColours)(treeWindow);
    Entry<Look1Proc>(SetIndent)(treeWindow, 24);
    HFONT font = CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
    Entry<SetFontProc>(SetFont)(treeWindow, font);
    Entry<Look1Proc>(SetTextGap)(treeWindow, 4);
    Entry<Look1Proc>(SetRowSpacing)(treeWindow, 4);
    // Both bounds get the measured height, so every row keeps that one height.
    int16 height = Entry<Look0Proc>(RowHeight)(treeWindow);
    Entry<Look2Proc>(SetRowHeights)(treeWindow, height, height);
    Entry<Look2Proc>(SetScrollWidth)(treeWindow, 0, 500);
    const COLORREF colours[] = {RGB(0xC0, 0xC0, 0xC0), RGB(0xFF, 0xFF, 0x80), RGB(0x80, 0x40, 0),
                                RGB(0x80, 0, 0x80), RGB(0x80, 0xC0, 0xFF)};
    // Each AddPicture answer is kept in order, so a component's picture index i selects the i-th
    // colour's picture.
    for (COLORREF colour : colours)
        pictures.push_back(Entry<AddPictureProc>(AddPicture)(
            treeWindow, -1, static_cast<int16>(pictures.size()), Picture(colour, false), 0, 0, 1));
    marker = Entry<AddMarkerPictureProc>(AddMarkerPicture)(treeWindow, -1, 0, MarkerBitmap(false), 0,
                                                           MarkerBitmap(true), 0, 0, 1);
    // Empties the tree before the top level is added.
    Entry<Look0Proc>(RemoveAll)(treeWindow);
    Add(0, Building);
    // Open the way to a window, as the Tree List does for the active component.
    NodeHandle ground = Entry<NodeOfNumberProc>(NodeOfNumber)(treeWindow, 0);
    Toggle(ground);
    NodeHandle lobby = Entry<NodeOfNodeProc>(FirstChild)(treeWindow, ground);
    Toggle(lobby);
    NodeHandle wall = Entry<NodeOfNodeProc>(FirstChild)(treeWindow, lobby);
    Toggle(wall);
    NodeHandle door = Entry<NodeOfNodeProc>(FirstChild)(treeWindow, wall);
    // The door is made current, then ShowNode scrolls it into view.
    Entry<MakeCurrentProc>(MakeCurrent)(treeWindow, door, 1);
    Entry<OfNodeProc>(ShowNode)(treeWindow, door);
    ShowWindow(frame, SW_SHOWNORMAL);
    UpdateWindow(frame);
    SetFocus(treeWindow);

    MSG message;
    while (GetMessage(&message, HWND(), 0, 0)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    // The font is deleted only once the message loop has ended.
    DeleteObject(font);
    display::Stop();
    return 0;
}
