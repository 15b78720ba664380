// The tree window: the class, its procedure, and the state of each tree
// window that the numbered entries reach through its handle.
#pragma once

#include "nodes.h"

#include "win/user.h"

#include <memory>

namespace tree {

// A registered picture: one bitmap, or a marker's two states.
struct Picture {
    HBITMAP closed;
    HBITMAP open; // the same as `closed` for a picture of one state
    bool marker = false;
};

struct TreeWindow {
    HWND window;
    DWORD style = 0;
    Nodes nodes;
    std::vector<Picture> pictures;
    HFONT font; // the caller's; the system font when none
    NotifyProc notify = nullptr;
    void* user = nullptr;

    // Look.
    int cellWidth = 16;
    int cellHeight = 16;
    int indent = 20;
    int textGap = 4;
    int rowSpacing = 0;
    int leastRowHeight = 0;
    int mostRowHeight = 0; // 0: no bound
    int scrollLeast = 0;
    int scrollMost = 0;

    NodeHandle current = 0;
    NodeHandle notified = 0;
    int16 notifiedKey = 0;
    bool markerHit = false;

    int top = 0;  // the first row shown
    int left = 0; // pixels scrolled sideways

    // The font's height, measured once per font.
    mutable HFONT measuredFont;
    mutable int measuredHeight = 0;

    int RowHeight() const;
    int RowsInView() const;
    Node* Current() const { return nodes.Find(current); }
};

// The state of a tree window; kept alive by the pointer while a
// notification runs, even if the callback destroys the window.
std::shared_ptr<TreeWindow> FindTree(HWND window);
// The same, not held: for work that sends no message.
TreeWindow* TreeOf(HWND window);

// Sets the scroll bars to the rows and repaints.
void Refresh(TreeWindow& tree);
// Scrolls so that the node's row is in view.
void BringIntoView(TreeWindow& tree, const Node& node);
// Makes the node current (or none), repainting the rows that change.
void SetCurrent(TreeWindow& tree, NodeHandle node);

bool RegisterTreeClass(HINSTANCE instance);
void UnregisterTreeClass(HINSTANCE instance);

} // namespace tree
