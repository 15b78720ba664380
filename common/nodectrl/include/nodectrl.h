// The tree kit's window as an object of the class library: the kit's
// window is made and attached to the object, its notifications reach the
// object's members, and each of the kit's numbered entries that the
// programs call has one thin member that passes the window first. It holds
// no program-wide state and includes nothing of either program, so that
// both build it from this one source.
#pragma once

#include "classlib.h"

#include "tree/tree.h"

#include <cstdint>

class CNodeCtrl : public CWnd {
    DECLARE_DYNAMIC(CNodeCtrl)
public:
    using NodeHandle = tree::NodeHandle;
    using ListHandle = tree::ListHandle;

    CNodeCtrl() = default;
    ~CNodeCtrl() override;

    using CWnd::Create;
    // Makes the kit's tree window with the program's instance and these
    // values, and routes its messages through this object. 1 when made; 0
    // when the kit made no window or it could not be attached (the window
    // is destroyed again).
    int16_t Create(HWND parent, int16_t x, int16_t y, int16_t width, int16_t height, WORD styleHigh,
                   WORD styleLow, int16_t word1, int16_t word2, int16_t id);
    // Registers the notification callback with the kit, once; 1.
    virtual int16_t InstallNotifyCallback();
    // Inserts a prepared node list at the root; 0 when done.
    virtual int16_t InsertTopNodes(int16_t count, ListHandle list);
    // Entries 18, 14 and 159 of the kit, which it does not serve: each
    // answers 1 (failed) while the kit lacks them.
    virtual int16_t KitEntry18(int16_t a, int16_t b, int16_t c, int16_t d);
    virtual int16_t KitEntry14(int16_t a);
    virtual int16_t KitEntry159(int32_t a);
    // Sets the word that the callback's installation clears.
    virtual void SetWord(int16_t word);

    // The kit's notifications; each answers 0 here.
    virtual int32_t OnNotify1194(int16_t key, int32_t node);
    virtual int32_t OnNotify1184(int16_t key, int32_t node);
    virtual int32_t OnNotify1214(int16_t key, int32_t node);
    virtual int32_t OnNotify1224(int16_t key, int32_t node);

    // The look (each 0 when done).
    int16_t SetPictureCell(int16_t zero, int16_t width, int16_t height, int16_t one);
    int16_t UseSystemColours();
    int16_t SetIndent(int16_t pixels);
    int16_t SetLevelLook(int16_t level, int16_t a, int16_t b);
    int16_t SetTreeFont(HFONT font);
    int16_t SetTextGap(int16_t pixels);
    int16_t SetRowSpacing(int16_t pixels);
    int16_t GetRowHeight();
    int16_t SetRowHeights(int16_t least, int16_t most);
    int16_t SetScrollWidth(int16_t least, int16_t most);

    // Pictures: their numbers, negative when refused.
    int16_t AddPicture(int16_t minusOne, int16_t slot, HBITMAP bitmap, int16_t a, int16_t b, int16_t one);
    int16_t AddMarkerPicture(int16_t minusOne, int16_t zero, HBITMAP closed, int16_t a, HBITMAP open, int16_t b,
                             int16_t c, int16_t one);

    // Node lists (each setter 0 when done).
    ListHandle AllocNodeList(int16_t count);
    int16_t FreeNodeList(ListHandle list);
    int16_t SetListNodeText(ListHandle list, int16_t position, int16_t length, LPCSTR text, int16_t a = 0,
                            int16_t b = 0);
    int16_t SetListNodeData(ListHandle list, int16_t position, int16_t size, const void* data);
    int16_t SetListNodeImages(ListHandle list, int16_t position, int16_t zero, int16_t picture, int16_t a = 0,
                              int16_t b = 0);
    int16_t SetListNodeMarker(ListHandle list, int16_t position, int16_t picture, int16_t a = 0, int16_t b = 0);
    int16_t InsertNodes(NodeHandle parent, int16_t count, ListHandle list);

    // Nodes.
    int16_t RemoveAllNodes();
    int16_t RemoveChildren(NodeHandle node);
    int16_t RefreshNode(NodeHandle node, int16_t a = 0, int16_t b = 0, int16_t c = 0);
    int16_t GetNodeCount();
    NodeHandle GetNodeOfNumber(int16_t number);
    int16_t GetNumberOfNode(NodeHandle node);
    void* GetNodeData(NodeHandle node);
    void* GetNodeDataOfNumber(int16_t number);
    NodeHandle GetFirstChild(NodeHandle node);
    NodeHandle GetParentNode(NodeHandle node);
    int16_t NodeHasChildren(NodeHandle node);
    // The current node (entry 24), the selected one (66), the node of the
    // last notification (60) and whether it has children (51).
    NodeHandle GetFocusNode();
    NodeHandle GetSelectedNode();
    NodeHandle GetCurrentNode();
    int16_t CurrentNodeHasChildren();
    int16_t GetNotifiedKey();
    int16_t MarkerWasHit();
    int16_t ClearCurrent(int16_t zero);
    int16_t MakeCurrent(NodeHandle node, int16_t redraw);
    int16_t ShowNode(NodeHandle node);

    int16_t m_nWord = 0;
    int16_t m_bCallbackInstalled = 0;

protected:
    static std::int32_t NotifyCallback(HWND tree, UINT code, tree::int16 key, std::int32_t node, void* user);

    afx_msg void OnSize(UINT type, int width, int height);
    afx_msg void OnSysColorChange();
    DECLARE_MESSAGE_MAP()
};
