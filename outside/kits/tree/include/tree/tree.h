// The tree kit: a tree control window and the numbered entries of
// PCTREE16.DLL that programs reach with GetProcAddress(kit, MAKEINTRESOURCE(n)).
//
// Every entry takes the tree's window first (the window-making entry takes
// the program's instance there). Nodes and node lists are 32-bit handles,
// 0 for none; pictures are numbers the kit gives for registered bitmaps.
// Nodes are also numbered 0, 1, 2 ... in the order they were inserted; the
// numbers close up when nodes are removed, and new nodes take the numbers
// from the node count on, so a caller can predict them.
//
// A node "shows its children" exactly when it has child nodes: a caller
// opens a node by inserting its children and closes it by removing them.
// The kit itself never opens or closes a node; it reports what the user
// did through the notification callback and leaves the answer to the caller.
#pragma once

#include "win/gdidefs.h"
#include "win/userdefs.h"

#include <cstdint>

namespace tree {

inline constexpr const char* ClassName = "PCTree";
inline constexpr const char* ModuleName = "PCTREE16.DLL";

using int16 = std::int16_t;
using NodeHandle = std::uint32_t;
using ListHandle = std::uint32_t;

// Notifications, through the callback registered with entry 88:
//   callback(tree, code, key, node, user value) -> 32-bit answer
// `key` is the virtual key that caused it (0 for the mouse) and `node` the
// node concerned; entries 59, 60 and 163 tell the same afterwards.
using NotifyProc = std::int32_t (*)(HWND tree, UINT code, int16 key, std::int32_t node, void* user);

// The left button went down on a node, which is now current (also when it
// already was), or the keyboard made another node current. After a click
// entry 163 tells whether the click hit the node's marker. The kit heeds
// the callback's answer to CurrentChanging only.
inline constexpr UINT NodeChosen = 1184;
// The user asked for the node's action: a double click, Enter, or the plus
// (key 107) or minus (key 109) key.
inline constexpr UINT NodeAction = 1194;
// The right button went down on a node; the current node does not change.
inline constexpr UINT NodeRightClicked = 1214;
// Asked before the user's input makes another node current: a nonzero
// answer keeps the current node.
inline constexpr UINT CurrentChanging = 1224;

// Keys reported for the plus and minus keys, from the keypad or the main keyboard.
inline constexpr int16 PlusKey = 107;
inline constexpr int16 MinusKey = 109;

// Style bits of the kit in the low word of the window style.
inline constexpr DWORD LinesStyle = 0x0400; // dotted lines join nodes to their parents

// The numbered entries, with the types to call them by. "Failure" answers
// are nonzero (a node, list or window entry: 0; a picture: negative).
namespace entry {
using int32 = std::int32_t;

// HWND (HINSTANCE program, HWND parent, x, y, width, height, DWORD style, 0, 0, id)
inline constexpr WORD Create = 36;
using CreateProc = HWND (*)(HINSTANCE, HWND, int16, int16, int16, int16, DWORD, int16, int16, int16);
// int16 (hwnd, NotifyProc, void* user value): 0
inline constexpr WORD SetNotify = 88;
using SetNotifyProc = int16 (*)(HWND, NotifyProc, void*);

// Look. Each answers 0, nonzero when the window is no tree or a value is out of range.
inline constexpr WORD SetPictureCell = 22; // (hwnd, 0, width, height, 1): the cell every picture is drawn in
inline constexpr WORD UseSystemColours = 48; // (hwnd)
inline constexpr WORD SetIndent = 80;        // (hwnd, pixels): the step from a level to the next
inline constexpr WORD SetLevelLook = 35;     // (hwnd, level 0-31, 0, 0): the default look of the level
inline constexpr WORD SetFont = 23;          // (hwnd, HFONT): the caller keeps the font
inline constexpr WORD SetTextGap = 16;       // (hwnd, pixels): between a picture and its text
inline constexpr WORD SetRowSpacing = 50;    // (hwnd, pixels): added to a row's height
inline constexpr WORD RowHeight = 58;        // int16 (hwnd): the row height the look gives
inline constexpr WORD SetRowHeights = 188;   // (hwnd, least, most): bounds of the row height
inline constexpr WORD SetScrollWidth = 189;  // (hwnd, 0, pixels): how far the rows scroll sideways
using Look0Proc = int16 (*)(HWND);
using Look1Proc = int16 (*)(HWND, int16);
using Look2Proc = int16 (*)(HWND, int16, int16);
using Look3Proc = int16 (*)(HWND, int16, int16, int16);
using Look4Proc = int16 (*)(HWND, int16, int16, int16, int16);
using SetFontProc = int16 (*)(HWND, HFONT);

// Pictures: the caller keeps the bitmaps until the tree is gone.
inline constexpr WORD AddPicture = 148; // int16 (hwnd, -1, slot, HBITMAP, 0, 0, 1): its number, -1 on failure
using AddPictureProc = int16 (*)(HWND, int16, int16, HBITMAP, int16, int16, int16);
// int16 (hwnd, -1, 0, HBITMAP closed, 0, HBITMAP open, 0, 0, 1): a marker
// picture of two states, the first drawn while the node's children are not
// shown, the second while they are.
inline constexpr WORD AddMarkerPicture = 129;
using AddMarkerPictureProc = int16 (*)(HWND, int16, int16, HBITMAP, int16, HBITMAP, int16, int16, int16);

// NodeHandle lists: a batch of nodes prepared, then inserted. Positions count from 0.
inline constexpr WORD AllocList = 133;      // ListHandle (hwnd, int16 count)
inline constexpr WORD FreeList = 134;       // int16 (hwnd, ListHandle)
inline constexpr WORD SetListText = 135;    // int16 (hwnd, ListHandle, position, length, LPCSTR, 0, 0)
inline constexpr WORD SetListData = 142;    // int16 (hwnd, ListHandle, position, size, const void*): copied
inline constexpr WORD SetListPicture = 143; // int16 (hwnd, ListHandle, position, 0, picture, 0, 0)
inline constexpr WORD SetListMarker = 144;  // int16 (hwnd, ListHandle, position, marker picture, 0, 0)
inline constexpr WORD Insert = 33;          // int16 (hwnd, NodeHandle parent or 0, int16 count, ListHandle)
using AllocListProc = ListHandle (*)(HWND, int16);
using FreeListProc = int16 (*)(HWND, ListHandle);
using SetListTextProc = int16 (*)(HWND, ListHandle, int16, int16, LPCSTR, int16, int16);
using SetListDataProc = int16 (*)(HWND, ListHandle, int16, int16, const void*);
using SetListPictureProc = int16 (*)(HWND, ListHandle, int16, int16, int16, int16, int16);
using SetListMarkerProc = int16 (*)(HWND, ListHandle, int16, int16, int16, int16);
using InsertProc = int16 (*)(HWND, NodeHandle, int16, ListHandle);

// Nodes.
inline constexpr WORD RemoveAll = 42;     // int16 (hwnd)
inline constexpr WORD RemoveChildren = 9; // int16 (hwnd, NodeHandle)
inline constexpr WORD RefreshNode = 108;  // int16 (hwnd, NodeHandle, 0, 0, 0): redraws it and what follows
inline constexpr WORD NodeCount = 57;     // int16 (hwnd)
inline constexpr WORD NodeOfNumber = 32;  // NodeHandle (hwnd, int16 number)
inline constexpr WORD NumberOfNode = 104; // int16 (hwnd, NodeHandle): -1 for none
inline constexpr WORD NodeData = 151;     // void* (hwnd, NodeHandle): the kit's copy, null when none
inline constexpr WORD NodeDataOfNumber = 152;   // void* (hwnd, int16 number)
inline constexpr WORD FirstChild = 21;          // NodeHandle (hwnd, NodeHandle): 0 when it shows no children
inline constexpr WORD ParentNode = 40;          // NodeHandle (hwnd, NodeHandle): 0 for a root
inline constexpr WORD HasChildren = 83;         // int16 (hwnd, NodeHandle): 1 when it has child nodes
inline constexpr WORD CurrentNode = 24;         // NodeHandle (hwnd)
inline constexpr WORD SelectedNode = 66;        // NodeHandle (hwnd): the current node
inline constexpr WORD NotifiedNode = 60;        // NodeHandle (hwnd): the node of the last notification
inline constexpr WORD NotifiedKey = 59;         // int16 (hwnd): the key of the last notification
inline constexpr WORD NotifiedHasChildren = 51; // int16 (hwnd): 1 when the notified node has child nodes
inline constexpr WORD MarkerHit = 163;          // int16 (hwnd): 1 when the last click hit a marker
inline constexpr WORD ClearCurrent = 162; // int16 (hwnd, 0): no node is current (other values: no change)
inline constexpr WORD MakeCurrent = 62;   // int16 (hwnd, NodeHandle, int16 redraw)
inline constexpr WORD ShowNode = 25;      // int16 (hwnd, NodeHandle): scrolls it into view
using OfTreeProc = int16 (*)(HWND);
using OfNodeProc = int16 (*)(HWND, NodeHandle);
using RefreshNodeProc = int16 (*)(HWND, NodeHandle, int16, int16, int16);
using NodeOfNumberProc = NodeHandle (*)(HWND, int16);
using DataProc = void* (*)(HWND, NodeHandle);
using DataOfNumberProc = void* (*)(HWND, int16);
using NodeOfNodeProc = NodeHandle (*)(HWND, NodeHandle);
using NodeOfTreeProc = NodeHandle (*)(HWND);
using MakeCurrentProc = int16 (*)(HWND, NodeHandle, int16);

// The whole family of entries, with the number of 16-bit words each takes
// after the window (a node, a list or a far pointer counts two). Only the
// entries above are served; the others are not called by the programs.
struct Arity {
    WORD number;
    std::uint8_t words;
};
inline constexpr Arity Family[] = {
    {8, 0},   {9, 2},   {10, 0},   {13, 2},  {14, 1},  {15, 2},  {16, 1},  {17, 2},  {18, 4},  {21, 2},
    {22, 4},  {23, 1},  {24, 0},   {25, 2},  {26, 1},  {31, 6},  {32, 1},  {33, 5},  {34, 2},  {35, 3},
    {36, 10}, {37, 0},  {38, 5},   {39, 4},  {40, 2},  {42, 0},  {46, 1},  {47, 1},  {48, 0},  {49, 0},
    {50, 1},  {51, 0},  {52, 0},   {53, 0},  {54, 0},  {55, 0},  {56, 1},  {57, 0},  {58, 0},  {59, 0},
    {60, 0},  {61, 2},  {62, 3},   {63, 0},  {64, 1},  {65, 0},  {66, 0},  {67, 2},  {68, 0},  {69, 1},
    {70, 1},  {71, 2},  {72, 0},   {73, 1},  {74, 0},  {75, 0},  {77, 2},  {78, 2},  {79, 2},  {80, 1},
    {81, 0},  {82, 0},  {83, 2},   {84, 1},  {86, 9},  {88, 4},  {90, 3},  {91, 2},  {92, 2},  {93, 1},
    {94, 3},  {95, 2},  {96, 4},   {97, 3},  {98, 1},  {99, 0},  {100, 0}, {101, 0}, {102, 4}, {103, 0},
    {104, 2}, {105, 1}, {106, 6},  {107, 5}, {108, 5}, {109, 5}, {110, 4}, {111, 4}, {112, 1}, {113, 4},
    {114, 3}, {115, 3}, {116, 2},  {117, 4}, {118, 3}, {119, 7}, {120, 6}, {121, 2}, {122, 2}, {123, 2},
    {124, 2}, {126, 6}, {127, 8},  {128, 7}, {129, 8}, {130, 7}, {131, 4}, {133, 1}, {134, 2}, {135, 8},
    {136, 4}, {137, 5}, {138, 10}, {139, 4}, {140, 6}, {141, 5}, {142, 6}, {143, 7}, {144, 6}, {145, 5},
    {146, 4}, {147, 3}, {148, 6},  {150, 6}, {151, 2}, {152, 1}, {153, 2}, {154, 1}, {155, 8}, {157, 2},
    {158, 1}, {159, 2}, {160, 3},  {161, 0}, {162, 1}, {163, 0}, {164, 0}, {165, 4}, {166, 2}, {167, 3},
    {168, 0}, {169, 0}, {170, 0},  {171, 0}, {172, 2}, {173, 2}, {174, 2}, {175, 3}, {176, 3}, {177, 3},
    {178, 2}, {179, 3}, {180, 2},  {181, 1}, {182, 2}, {184, 2}, {185, 0}, {186, 0}, {187, 0}, {188, 2},
    {189, 2}, {190, 1}, {191, 3},  {192, 0},
};
// Entry 33 takes 3 words for a root insert and 5 under a parent; entry 86
// takes 7 or 9; the table gives the larger.

} // namespace entry

} // namespace tree
