// The component tree window on the tree kit (CComponentTreeCtrl): the Tree
// List over the module view, and the tree of the hourly report selection.
#pragma once

#include "nodectrl.h"

#include <cstdint>
#include <vector>

class CVYNTreeNode;

// The control id that makes a tree of the hourly reports.
inline constexpr UINT HourlyReportTreeId = 31902;

class CComponentTreeCtrl : public CNodeCtrl {
public:
    CComponentTreeCtrl() = default;
    ~CComponentTreeCtrl() override;

    using CNodeCtrl::Create;
    // Installs the notification callback and keeps the mode and the
    // auto-delete flag; mode 1 sets the window up. 1 when done.
    virtual int16_t Create(int16_t mode, int16_t autoDelete);
    // Removes every node and builds them anew, opening the way to
    // `openTo` and making `select` current (0, 0: the active component of
    // the module state's command, none when the state has no command). 1
    // when done; a failing kit call shows "Failed to Create Nodes." and
    // answers 0, keeping the nodes inserted before it.
    int16_t CreateNodes(int32_t select = 0, int32_t openTo = 0);

    // The kinds of tree.
    enum Kind : int16_t { Building = 0, Systems = 1, Plant = 2, Services = 3, HourlyReports = 4, Other = 5 };
    // The kind for the module state shown and the window's control id.
    static int16_t KindFor(int16_t moduleState, UINT controlId);

    // The component command each module state (0-36) edits, 0 for none;
    // filled by InitTreeTables.
    static int32_t ModuleStateCommand[37];
    // Looks the tree's commands up by name, once per program run.
    static void InitTreeTables();
    // The Go To command that shows a component of the command: the current
    // module state's when that edits the command, else the first state
    // (0-34) that does; 0 when that state has none.
    static UINT GoToCommandFor(int32_t command);

    // The picture of a plant (or systems) node: its component's command and
    // reference, and the component of its parent node (0 at the root).
    int16_t PlantNodePicture(int32_t command, int32_t reference, int32_t parentReference) const;

    // The component of a node, from the tree node record kept as its data;
    // 0 for none.
    int32_t NodeReference(NodeHandle node);
    int32_t NodeCommand(NodeHandle node);

    int16_t m_nMarkerPicture = 0;
    int16_t m_nMode = 0;
    int16_t m_nKind = Other;
    int16_t m_bAutoDelete = 0;
    HBITMAP m_bitmaps[22] = {};
    int16_t m_nPictures[20] = {};
    HFONT m_font = {};

protected:
    void PostNcDestroy() override;
    // The Tree List: mode 1 in any kind but the hourly reports'.
    bool IsTreeList() const { return m_nMode == 1 && m_nKind != HourlyReports; }
    void Setup();
    // The Tree List closes: the flags that say it is open and that the view
    // is painted are cleared and the window closes.
    void CloseTreeList();

    // A component that becomes a node; `record` is its node in the
    // component tree when the walk that found it already holds it.
    struct Child {
        int32_t command = 0;
        int32_t reference = 0;
        int16_t picture = 0;
        const CVYNTreeNode* record = nullptr;
    };
    // A node whose children are still to be built: its number (-1: the
    // root), whether its component is in the component tree, and whether
    // it has children to show.
    struct Pending {
        int16_t number = -1;
        bool inTree = false;
        bool hasChildren = true;
    };
    // Builds the children of a node and appends the nodes made to `queue`;
    // `openToInTree` says whether `openTo` is in the component tree. Throws
    // BuildFailure when a kit call fails.
    void BuildNodes(const Pending& node, int32_t openTo, bool openToInTree, std::vector<Pending>& queue);
    // The components that become the children of a node's component (0:
    // the root's), by the kind's rule.
    std::vector<Child> ChildrenOf(int32_t reference, int32_t command, NodeHandle node);
    bool HasChildrenOf(int32_t reference, int32_t command);
    // The components attached to a piece of plant: the pumps its keywords
    // name and, for a loop, what names the loop; each once.
    static std::vector<int32_t> PlantChildren(int32_t reference, int32_t command);
    // The report blocks an hourly report lists, in order; those that no
    // hourly report lists, in the order of the components.
    static std::vector<int32_t> ListedReportBlocks(int32_t report);
    static std::vector<int32_t> UnlistedReportBlocks();
    // Opens a node (builds its children) or closes it (removes them); a
    // failure shows "Failed to Create Nodes".
    void ExpandNode(NodeHandle node);
    void CollapseNode(NodeHandle node);
    void MakeNodeCurrent(NodeHandle node);
    // The chosen node's component made active, and its module shown.
    void SelectComponent();
    // Tells the parent which component the current node shows.
    void ReportSelection();

    int32_t OnNotify1184(int16_t key, int32_t node) override;
    int32_t OnNotify1194(int16_t key, int32_t node) override;

    // Captures the mouse and takes the window's messages until the button
    // comes up, then lets the kit have the double click.
    void TakeDoubleClick(UINT doubleClick, UINT flags, CPoint point);

    afx_msg UINT OnGetDlgCode();
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnKillFocus(CWnd* next);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnMButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
