// The building view: the module view of the building's states 3 to 13 and
// 17 to 35. Besides its screen definition's data and diagram windows it
// shows the building in three dimensions (state 4), the active floor's plan
// with clickable elements or, with setting 511 on, the plan in three
// dimensions (states 5 to 12), the zone-loads plan (13), and the diagrams of
// the plant (17 to 32), the air-side equipment (33, 34) and the services
// (35). A click on a plan element, or a choice in the view's pop-up list,
// makes the component active and moves the program to its module.
#pragma once

#include "geometry/floorplan.h"
#include "screens/panorixformview.h"

#include <cstdint>

class CKAPElemListBox;

// The id of the view's pop-up element list.
inline constexpr UINT BuildingElementListId = 500;

// The Go To command of a plan element by its element and class codes
// (floor 261, space 262 or 269 while the zone-loads plan is shown, walls
// 263, 266, 268, windows 264, 267, door 265); 0 for none.
UINT PlanElementGoToCommand(int16_t elementCode, int16_t classCode, int16_t state);

class CBldgScrn : public CPanorixFormView, public CPlanDrawing {
    DECLARE_DYNCREATE(CBldgScrn)
public:
    CBldgScrn();
    ~CBldgScrn() override;

    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;
    // The diagram's controls by their record types, scaled by the diagram
    // factors; in screen 33 the buttons to the zone screen (34) are left out
    // while the active SYSTEM has no zones.
    void CreateDiagramControls(CWnd* parent) override;

    // The plan area, the 3-D plan area, the separators, the coordinate
    // boxes and the diagram factors for the current state and height.
    void LayoutView();
    // Draws the view's own content into the client area (into `dc`, else a
    // device context of its own); `skipControls` leaves the diagram's
    // controls unpainted.
    void RebuildScreen(BOOL skipControls, CDC* dc = nullptr);
    // The pointer's plan coordinates in the two boxes of the left panel,
    // blanks outside the plan area.
    void ShowPlanCoordinates(CPoint point);
    // Opens the pop-up list at the client point with the entries' labels
    // and references: left of the point when it lies right of `middle`,
    // above it when it lies below.
    void OpenElementList(CPoint at, const CStringArray& labels, const CLongArray& references, CPoint middle);
    // The open pop-up list, null when none.
    static CKAPElemListBox* ElementList();
    // Closes the open pop-up list; the area it covered is drawn again.
    static void CloseElementList();

    // The height below the menu and the bars that the view and the plant
    // schematic lay themselves out in.
    static int16_t AvailableHeight;

    int16_t m_bLeftDrag = 0;
    int16_t m_bRightDrag = 0;
    CPoint m_lastPoint;
    // The coordinate boxes: plan states' x and y, state 13's x and y.
    CRect m_coordinateBoxes[4];
    int16_t m_bCoordinatesShown = 0;
    // What the two boxes show now.
    CString m_coordinateTexts[2];

    // Whether the state draws the building or its plan through the 3-D
    // library (4, and 5 to 12 with setting 511 on), or draws a plan in two
    // dimensions (13, and 5 to 12 with it off).
    static bool ThreeDState(int16_t state);
    static bool FlatPlanState(int16_t state);

protected:
    CDocument* PlanDocument() const override;

    // The plant schematic of states 17 to 32 (PlantDiagramState 17): lays
    // out its controls, draws itself, and tells whether its layout must be
    // made again.
    void LayOutPlantSchematic();
    void DrawPlantSchematic(CDC* dc);
    bool PlantLayoutMustChange();
    // The rectangle the 3-D scene is drawn into in this state.
    CRect ThreeDTarget();
    // The client area less the data window while the frame shows it.
    CRect DiagramClientRect();
    // An int16 project setting of the view's document; 0 without one.
    int16_t Setting(int16_t id) const;

    void PickInThreeD(CPoint point);
    void HitTestPlan(CPoint point);
    // A Ctrl-drag of the button whose flag is given starts at the point (the
    // scene in outline) or ends (the scene drawn fully).
    void BeginDrag(int16_t& drag, CPoint point);
    void EndDrag(int16_t& drag);
    // The plan's or the building's camera changed by a drag step.
    void DragStep(CPoint point, UINT flags);
    // After a drag step or its end in state 4 with setting 451 at 3.
    void RefreshAfterDrag();
    // Makes the component active (storing the focused control's pending
    // value first); true when it was not the active one.
    bool ActivateComponent(int32_t reference);

    afx_msg LRESULT OnRebuildScreen(WPARAM, LPARAM);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT type);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnElementListSelect();
    // The plant schematic's element lists: filled for a stack, and a choice
    // in one (501 select, 502 activate).
    afx_msg LRESULT OnFillElemList(WPARAM stack, LPARAM list);
    afx_msg void OnPlantElementChoice();

public:
    DECLARE_MESSAGE_MAP()
};
