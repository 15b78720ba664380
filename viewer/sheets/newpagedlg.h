// New Page Layout (template 126): everything a new report page is built
// from. One of twelve layouts, shown as pictures in an owner-drawn list;
// the type of each object the layout places (Graph, Table or None) in grid
// 714; two titles; whether the page has a legend and where; and whether the
// page is repeated once per building component of a chosen type. The
// report list's New Report and the report view's "+" run it and build the
// page from what it hands back.
#pragma once

#include "base/controls.h"
#include "base/spreadctrl.h"
#include "classlib.h"
#include "report/reportpage.h"
#include "sheets/reporttextedit.h"

#include <array>
#include <cstdint>
#include <vector>

// A component type a page can be repeated for: its name in combo box 756
// and the key-object code by which the key files list its components.
struct ComponentType {
    const char* name;
    int16_t key;
};

class CNewPageLayoutDlg : public CDialog {
public:
    enum ObjectType : int16_t { TypeGraph = 0, TypeTable = 1, TypeNone = 2 };
    static constexpr int16_t LayoutCount = 12;
    static constexpr int16_t PictureWidth = 144;
    static constexpr int16_t PictureHeight = 120;
    // Position 0, "undefined", stands for no component type.
    static const std::array<ComponentType, 26> ComponentTypes;

    explicit CNewPageLayoutDlg(CWnd* parent = nullptr);

    // The number of objects a layout places; 0 for an unknown one.
    static int16_t ObjectCount(int16_t layout);
    // What the page constructor takes from the dialog's results.
    PageLayout GetPageLayout() const;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    // The grid's rows for a layout of `count` objects, each a Graph, Table
    // (and None, unless it is the only object) cell showing "Graph".
    void SetUpTypes(int16_t count);

    // Results, after a result of 1.
    CString m_title1;
    CString m_title2;
    int m_nLegendPosition = -1; // -1 none, 0 left, 1 right, 2 top, 3 bottom
    int m_bIncludeLegend = 0;
    int m_bDuplicate = 0;
    int m_nComponentType = 0; // index into ComponentTypes
    int16_t m_nComponentKey = 0;
    int16_t m_nLayout = 0;
    std::vector<int16_t> m_objectTypes;

    CHelpListBox m_layoutList;
    CSpread m_typesGrid;
    CHelpComboBox m_componentBox;
    CReportTextEdit m_title1Edit;
    CReportTextEdit m_title2Edit;

protected:
    // The four legend position buttons enabled or not.
    void EnableLegendPositions(BOOL enable);

    CBitmap m_pictures[2];

    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnLayoutChosen();
    afx_msg void OnIncludeLegend();
    afx_msg void OnDuplicate();
    afx_msg LRESULT OnGridEditEnded(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTopicHelp();
    DECLARE_MESSAGE_MAP()
};
