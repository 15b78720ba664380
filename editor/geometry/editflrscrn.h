// The floor editing screen (module states 14-16): the floor diagram at the
// right above the data window; at the left the selected bay with its type
// label, the four bay-type buttons that open the bay lists, and the
// building coordinates under the mouse, exact and on the nearest grid point.
#pragma once

#include "screens/panorixformview.h"

#include "classlib.h"

#include <cstdint>

class CBayWnd;
class CFloorDiag;
class CKAPButton;

inline constexpr UINT BayWindowId = 31150;
inline constexpr UINT BayResetButton = 31151;
inline constexpr UINT BayExteriorButton = 31152;
inline constexpr UINT BayInteriorButton = 31153;
inline constexpr UINT BayUndergroundButton = 31154;
// A bay list's id is this plus its bay type.
inline constexpr UINT BayListFirstId = 500;

// The places of the screen's parts in view pixels, by the layout units.
struct FloorScreenLayout {
    int bayLeft = 0, bayRight = 0, bayTop = 0, bayRowHeight = 0, iconMargin = 0;
    CRect diagram;
    int buttonTop = 0, buttonHeight = 0, buttonWidth = 0;
    int buttonLeft[4] = {};
    int rows[4] = {}; // "Building Coordinates:", exact values, "Closest Grid Point:", grid values
    CRect boxes[4];   // exact x, exact y, grid x, grid y
    bool exactFits = false;
    bool gridFits = false;
};
// `height`: the view's height above the data window.
FloorScreenLayout LayoutFloorScreen(int height);

class CEditFlrScrn : public CPanorixFormView {
    DECLARE_DYNCREATE(CEditFlrScrn)
public:
    CEditFlrScrn();

    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;
    void CreateDiagramControls(CWnd* parent) override;

    // Recomputes the layout; the read-out's labels and the bay-type label.
    void DrawLabels(CDC* dc = nullptr);
    // "Bay Type:  " and the type shown; with the flag, the bay window
    // repainted after.
    void DrawBayTypeLabel(int16_t repaintBay);
    // The four values at the precision (0-7); any other blanks them.
    void ShowCoordinates(float exactX, float exactY, float gridX, float gridY, int16_t precision);
    void LayoutScreen();

    double m_dDiagramFactorX = 1;
    double m_dDiagramFactorY = 1;
    FloorScreenLayout m_layout;
    int m_nAvailableHeight = 0;
    int16_t m_bCoordinatesShown = 0;
    // What the four boxes show, in the order exact x, exact y, grid x, grid y.
    CString m_shownValues[4];

    CBayWnd* m_pBayWnd = nullptr;
    CKAPButton* m_pButtons[4] = {};
    CFloorDiag* m_pDiagram = nullptr;

protected:
    afx_msg LRESULT OnGetNavBarFlagsOwn(WPARAM, LPARAM);
    afx_msg LRESULT OnRebuildScreen(WPARAM, LPARAM);
    afx_msg LRESULT OnCtrlFocus(WPARAM, LPARAM);
    afx_msg LRESULT OnStoreValue(WPARAM, LPARAM);
    afx_msg LRESULT OnDiagMouseX(WPARAM, LPARAM);
    afx_msg LRESULT OnDiagMouseY(WPARAM, LPARAM);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT type);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    afx_msg void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item);
    void OpenBayList(UINT button);
    DECLARE_MESSAGE_MAP()
};

// The pop-up list of one bay type's bays, owner-drawn with DrawBay; it
// gives its choice to the view and closes when it loses the focus.
class CBayListBox : public CListBox {
    DECLARE_DYNAMIC(CBayListBox)
public:
    BOOL Create(const RECT& rect, CWnd* parent, UINT id, int16_t bayType, int16_t itemHeight, int16_t iconMargin,
                int16_t autoDelete, int16_t buttonId);
    void DrawItem(LPDRAWITEMSTRUCT item);
    void MeasureItem(LPMEASUREITEMSTRUCT item);

    int16_t m_nBayType = 0;
    int16_t m_nAutoDelete = 0;
    int16_t m_nButtonId = 0;
    int16_t m_nItemHeight = 0;
    int16_t m_nTextWidth = 0;
    int16_t m_nIconMargin = 0;

protected:
    void PostNcDestroy() override;
    void Choose();
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnKillFocus(CWnd* next);
    DECLARE_MESSAGE_MAP()
};
