// CPolyShapeDlg (31030): the editor of the active POLYGON: as a shape with
// dimensions, vertex by vertex, or by splitting segments, over the polygon
// diagram. It opens after a POLYGON was created (flag 1) or from its screen
// button (flag 0), and guards the polygon's validity when the user leaves it
// or switches to another polygon. Its controls are made in code, by mode.
#pragma once

#include "geometry/polydiag.h"
#include "geometry/polyvertexedit.h"
#include "screens/kapdlg.h"

#include <cstdint>

class CKAPButton;
class CKAPComboBox;
class CKAPEdit;
class CKAPPicture;
class CKAPSpread;

// The dialog's control ids.
enum PolyShapeControl : UINT {
    PolygonComboId = 31031,
    PolygonActionComboId = 31032,
    VertexGridId = 31033,
    DisplayOptionsRadioId = 31036,
    SelectShapeRadioId = 31037,
    AddDeleteRadioId = 31038,
    SplitSegmentRadioId = 31039,
    ShapeComboId = 31041,
    ShapePictureId = 31042,
    FirstDimensionEditId = 31043, // to 31048
    ApplyButtonId = 31051,
    GridResolutionEditId = 31055,
    LowerLeftXEditId = 31056,
    LowerLeftYEditId = 31057,
    OverallWidthEditId = 31058,
    NoBackgroundRadioId = 31059,
    FloorBackgroundRadioId = 31060,
    SpaceBackgroundRadioId = 31061,
    PolygonBackgroundRadioId = 31062,
    DefaultDiagramButtonId = 31063,
    BackgroundFloorComboId = 31064,
    BackgroundSpaceComboId = 31065,
    BackgroundPolygonComboId = 31066,
    OriginXEditId = 31067,
    OriginYEditId = 31068,
    OriginAzimuthEditId = 31069,
    DisplayChildrenCheckId = 31070,
    AddCounterClockwiseRadioId = 31075,
    AddClockwiseRadioId = 31076,
    NewVertexXEditId = 31077,
    NewVertexYEditId = 31078,
    NewVertexAngleEditId = 31079,
    NewVertexDistanceEditId = 31080,
    AddButtonId = 31081,
    DeleteButtonId = 31082,
    SnapToGridCheckId = 31083,
    SplitCounterClockwiseRadioId = 31085,
    SplitClockwiseRadioId = 31086,
    SplitXEditId = 31087,
    SplitYEditId = 31088,
    SplitDistanceEditId = 31089,
    SplitButtonId = 31090,
};

class CPolyShapeDlg : public CKAPDlg, public PolyDiagramOwner {
    DECLARE_DYNAMIC(CPolyShapeDlg)
public:
    // Modal: nothing is made until the dialog runs.
    CPolyShapeDlg(int16_t createdFlag, CWnd* parent);
    // Modeless: the window is made at once and deletes itself when destroyed.
    CPolyShapeDlg(ModelessTag tag, int16_t createdFlag, CWnd* parent);
    ~CPolyShapeDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // After a POLYGON was created with this dialog as parent: Select Shape
    // mode on the new polygon.
    void RefreshPolygon();

    // Counts the defined vertices of the active POLYGON (V1, V2, ... while
    // both elements are read and neither is reserved); Split Segment is
    // offered with 2 or more.
    void CountPolygonVertices() override;
    // Fits the mode to the vertices and the shape, checks its radio button
    // and, when the mode changed (or is Select Shape), makes its controls
    // anew; 1 when it rebuilt.
    int16_t SetupModeControls();
    // Whether the polygon (0: the active one) may be left: 1 when it is
    // valid or the user keeps it as it is (OK), 0 to return to it (Cancel).
    int16_t CheckActivePolygon(int32_t reference);
    // The diagram's fit (CKAPPolyDiag::FitPolygonDiagram); 0 without one.
    int16_t FitPolygonDiagram(int16_t onlyWhenNeeded, int16_t redraw, int16_t keepGrid);

    // The vertex entry fields of the modes back to 0.0: all of them, or
    // the current mode's.
    void ClearVertexEntry(int16_t all, int16_t refresh) override;
    // Add/Delete Vertex: the angle and distance from X and Y
    // (`fromPosition` 1), or X and Y from the angle and distance (0).
    void SyncAddPosition(int16_t fromPosition);
    // Split Segment: the segment next to the current vertex on the chosen
    // side, in polygon coordinates; FALSE with fewer than 2 vertices or
    // without the diagram.
    BOOL GetSplitSegment(SplitSegment& segment);
    // The split point's other values from the one given by the control.
    void SyncSplitPoint(UINT changed);
    // The ranges of the split values, under the split entries.
    void DrawSplitRanges() override;

    // What the diagram asks of its dialog.
    int16_t PolygonEditMode() const override { return m_nMode; }
    void SetCoordinatePrecision(int16_t decimals) override { CoordinatePrecision = decimals; }
    void OnDiagramViewChanged() override;
    void ShowMouseReadouts(CKAPPolyDiag* diagram) override;
    void ShowCurrentVertex() override;
    void RedrawHeightReadout();
    // A coordinate with the decimals and thousands commas.
    static CString FormatCoordinate(float value, int16_t decimals);

    int16_t m_nCreated;
    int16_t m_nMode;
    int16_t m_nVertexCount = 0;
    int16_t m_nNotifyDiagram = 1;
    // The mode whose controls exist; -1 for none.
    int16_t m_nBuiltMode = -1;

    // Program-wide, kept between openings.
    static int16_t LastMode;
    static int16_t CoordinatePrecision;
    static int32_t AcceptedPolygon;
    static int32_t LastActivePolygon;
    static int32_t BackgroundReference;

    // The controls of every mode.
    CKAPComboBox* m_pPolygonCombo = nullptr;
    CKAPComboBox* m_pActionCombo = nullptr;
    CKAPSpread* m_pVertexGrid = nullptr;
    CKAPButton* m_pModeRadios[4] = {};
    CKAPPolyDiag* m_pDiagram = nullptr;
    CKAPButton* m_pDone = nullptr;
    // The current mode's controls: made and destroyed with the mode.
    CWnd* m_pModeControls[24] = {};
    int16_t m_nModeControlCount = 0;
    // Select Shape: the picture and the dimension edits.
    CKAPPicture* m_pShapePicture = nullptr;
    CKAPEdit* m_pDimensionEdits[6] = {};

    // The panels, in client pixels.
    CRect m_modePanel;
    CRect m_diagramRect;
    CRect m_readoutPanel;
    CRect m_currentVertexPanel;
    CRect m_splitRangesPanel;
    CRect m_heightReadout;
    // The mouse readout shows a position.
    int16_t m_bReadoutShown = 0;
    CString m_strMouseReadout[2];

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The steps of building the dialog.
    void PlaceDialog();
    void UpdateCaption();
    void CreateCommonControls();
    void DestroyModeControls();
    void CreateModeControls();
    void CreateDiagram();
    void CreateDisplayOptionsControls();
    void CreateSelectShapeControls();
    void CreateAddDeleteControls();
    void CreateSplitSegmentControls();
    // Keeps a control of the current mode; it is destroyed with the mode.
    void KeepModeControl(CWnd* control);
    // The background reference by setting 2025: the active FLOOR, SPACE or
    // POLYGON, or the one chosen in Display Options.
    int32_t DiagramBackground() const;
    // The Display Children check box shown only for a floor with children.
    void ShowDisplayChildren();
    // A mode's radio button was chosen.
    void SwitchMode(int16_t mode);
    // The display options' stored values.
    void StoreDisplayOption(UINT id);
    void RefreshEdit(UINT id);
    // The Add/Delete Vertex and Split Segment entries' stored values.
    void StoreVertexEntry(UINT id);
    // A number edit bound to a setting, and a radio button or check box of
    // a setting (0: of the dialog itself, which checks it); places in
    // pixels. Null when not made.
    static CKAPEdit* MakeSettingEdit(CWnd* dialog, UINT id, const CRect& place, int16_t setting,
                                     int16_t decimals, const char* prompt);
    // A place in the mode's panel: `x` and `width` design units across,
    // row `row` down; the height of an edit.
    CRect PanelPlace(int x, int row, int width) const;
    // A push button of the mode, pressing only the dialog.
    void CreatePanelButton(const char* caption, const char* prompt, UINT id, int x, int row, int width);
    // The Counter Clockwise and Clockwise radio buttons (ids first and
    // first + 1) of the setting.
    void CreateSideRadios(UINT first, int16_t setting, const char* counterClockwisePrompt,
                          const char* clockwisePrompt);
    // Checks the radio button first + value of the group, unchecks the others.
    void CheckRadios(UINT first, UINT last, int16_t value);
    static CKAPButton* MakeSettingButton(CWnd* dialog, const char* caption, UINT id, const CRect& place,
                                         int16_t setting, int32_t value, int16_t type, const char* prompt);
    void PaintSplitRanges(CDC* dc);

    void OnApply();
    void OnDefaultDiagramData();
    void OnAddVertex();
    void OnDeleteVertex();
    void OnSplitSegment();

    void PaintLabels(CDC* dc);
    void PaintControlFrames(CDC* dc, CFont* font);
    CString DiagramHeightText();
    void PaintReadouts(CDC* dc);

    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg LRESULT OnStoreValue(WPARAM, LPARAM);
    afx_msg LRESULT OnCtrlFocus(WPARAM, LPARAM);
    afx_msg LRESULT OnRebuildScreenNotice(WPARAM, LPARAM);
    afx_msg LRESULT OnQuerySelChangeNotice(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};
