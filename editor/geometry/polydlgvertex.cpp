// The polygon dialog's Add/Delete Vertex and Split Segment modes: their
// controls, the entries kept in step with each other, the buttons that hand
// the edit to EditPolygonVertex, and the vertex grid's row choice.
#include "geometry/polyshapedlg.h"

#include "base/drawing.h"
#include "base/utilities.h"
#include "geometry/polydiag.h"
#include "geometry/polyvertexedit.h"
#include "plan/geometrysettings.h"
#include "screens/kapbuttons.h"
#include "screens/kapedit.h"
#include "screens/screenpaint.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// Reads a float setting through GeometryFloatSetting; an id without storage reads as 0 instead of
// failing.
float Setting(int16_t id)
{
    const float* value = GeometryFloatSetting(id);
    return value ? *value : 0.0f;
}

// Writes only when the id has storage, so an unknown id is ignored without any error.
void SetSetting(int16_t id, float value)
{
    if (float* setting = GeometryFloatSetting(id))
        *setting = value;
}

// Short settings read as 0 when missing, so an absent side setting acts like the first radio,
// counter clockwise.
int16_t ShortSetting(int16_t id)
{
    const int16_t* value = GeometryShortSetting(id);
    return value ? *value : int16_t{0};
}

} // namespace

// The controls of the two modes

void CPolyShapeDlg::CreateAddDeleteControls()
{
    // The add direction setting is 0 for counter clockwise and 1 for clockwise; SyncAddPosition
    // picks its reference neighbour from this value.
    CreateSideRadios(AddCounterClockwiseRadioId, AddDirectionSetting,
                     "Add the new vertex after the current vertex (counter clockwise).",
                     "Add the new vertex before the current vertex (clockwise).");
    // When checked, the check box stores 1 in the project's snap setting, which the diagram reads
    // when it places new vertices.
    KeepModeControl(MakeSettingButton(this, "Snap To Grid", SnapToGridCheckId, PanelPlace(200, 3, 170),
                                      PolygonSnapSetting, 1, ControlTypeCheckBox,
                                      "Check this box to snap new vertices to grid points."));
    // X, Y and distance entries use the dialog's coordinate precision; the angle entry always
    // shows one decimal.
    const int16_t decimals = CoordinatePrecision;
    KeepModeControl(MakeSettingEdit(this, NewVertexXEditId, PanelPlace(225, 1, 70), AddXSetting, decimals,
                                    "Enter the X coordinate of the new vertex."));
    KeepModeControl(MakeSettingEdit(this, NewVertexYEditId, PanelPlace(380, 1, 70), AddYSetting, decimals,
                                    "Enter the Y coordinate of the new vertex."));
    KeepModeControl(MakeSettingEdit(this, NewVertexAngleEditId, PanelPlace(285, 2, 60), AddAngleSetting, 1,
                                    "Enter the angle of the new segment relative to the previous segment."));
    KeepModeControl(MakeSettingEdit(this, NewVertexDistanceEditId, PanelPlace(455, 2, 60), AddDistanceSetting,
                                    decimals,
                                    "Enter the distance of the new vertex from the current vertex."));
    CreatePanelButton("Add", "Press Add to add the new vertex to the polygon.", AddButtonId, 580, 1, 70);
    CreatePanelButton("Delete", "Press Delete to delete the current vertex.", DeleteButtonId, 580, 2, 70);
}

void CPolyShapeDlg::CreateSplitSegmentControls()
{
    CreateSideRadios(SplitCounterClockwiseRadioId, SplitSideSetting,
                     "Split the segment counter clockwise from the current vertex.",
                     "Split the segment clockwise from the current vertex.");
    const int16_t decimals = CoordinatePrecision;
    KeepModeControl(MakeSettingEdit(this, SplitXEditId, PanelPlace(300, 1, 75), SplitXSetting, decimals,
                                    "Enter the X coordinate of the point splitting the segment."));
    KeepModeControl(MakeSettingEdit(this, SplitYEditId, PanelPlace(300, 2, 75), SplitYSetting, decimals,
                                    "Enter the Y coordinate of the point splitting the segment."));
    KeepModeControl(MakeSettingEdit(this, SplitDistanceEditId, PanelPlace(300, 3, 75), SplitDistanceSetting,
                                    decimals,
                                    "Enter the distance of the split point from the current vertex."));
    CreatePanelButton("Split", "Press Split to split the segment at the given point.", SplitButtonId, 450, 1,
                      70);
}

// The clockwise radio takes the id right after `first` and the setting value 1, so each pair of
// radio ids must be consecutive.
void CPolyShapeDlg::CreateSideRadios(UINT first, int16_t setting, const char* counterClockwisePrompt,
                                     const char* clockwisePrompt)
{
    KeepModeControl(MakeSettingButton(this, "Counter Clockwise", first, PanelPlace(0, 2, 170), setting, 0,
                                      ControlTypeRadioFirst, counterClockwisePrompt));
    KeepModeControl(MakeSettingButton(this, "Clockwise", first + 1, PanelPlace(0, 3, 170), setting, 1,
                                      ControlTypeRadioNext, clockwisePrompt));
}

// The entries

void CPolyShapeDlg::ClearVertexEntry(int16_t all, int16_t refresh)
{
    // With `all` both modes' entries are cleared; otherwise only the active mode's. The loop
    // zeroes every setting id from AddXSetting through AddDistanceSetting, so those four settings
    // must stay consecutive.
    if (all || m_nMode == PolyModeAddDeleteVertex) {
        for (int16_t id = AddXSetting; id <= AddDistanceSetting; ++id)
            SetSetting(id, 0.0f);
        // The edits are refreshed only on request, over the consecutive id range from the X edit
        // to the distance edit.
        if (refresh)
            for (UINT edit = NewVertexXEditId; edit <= NewVertexDistanceEditId; ++edit)
                RefreshEdit(edit);
    }
    if (all || m_nMode == PolyModeSplitSegment) {
        for (int16_t id = SplitXSetting; id <= SplitDistanceSetting; ++id)
            SetSetting(id, 0.0f);
        if (refresh)
            for (UINT edit = SplitXEditId; edit <= SplitDistanceEditId; ++edit)
                RefreshEdit(edit);
    }
}

// Keeps the two ways of giving a new vertex in step. A nonzero `fromPosition` derives angle and
// distance from the typed X, Y; zero derives X, Y from angle and distance. Entries are in polygon
// coordinates, while the vertices are in world coordinates.
void CPolyShapeDlg::SyncAddPosition(int16_t fromPosition)
{
    CKAPPolyDiag* diagram = m_pDiagram;
    const CPolyRecord* edited = diagram ? &diagram->m_edited : nullptr;
    const int16_t count = edited ? edited->m_nVertexCount : int16_t{0};
    const int16_t current = diagram ? diagram->m_nCurrentVertex : int16_t{-1};
    // With fewer than two vertices or no valid current vertex there is no previous segment, so
    // angle and distance drop to 0 and X, Y are kept.
    if (count < 2 || current < 0 || current >= count) {
        SetSetting(AddAngleSetting, 0.0f);
        SetSetting(AddDistanceSetting, 0.0f);
        RefreshEdit(NewVertexAngleEditId);
        RefreshEdit(NewVertexDistanceEditId);
        return;
    }
    // The reference neighbour: the vertex the last segment arrives from, on
    // the side away from the one a new vertex goes to.
    int16_t neighbour = ShortSetting(AddDirectionSetting) == 0 ? (current == 0 ? count - 1 : current - 1)
                                                               : (current + 1) % count;
    const float nx = edited->m_vertices[neighbour].x, ny = edited->m_vertices[neighbour].y;
    const float cx = diagram->m_fCurrentX, cy = diagram->m_fCurrentY;
    if (fromPosition) {
        float px = Setting(AddXSetting), py = Setting(AddYSetting);
        // The typed point is turned into world coordinates before it is measured against the
        // world-coordinate neighbour and current vertex.
        diagram->LocalToWorld(px, py);
        AngleDistance placed = AngleDistanceOfVertex(nx, ny, cx, cy, px, py);
        SetSetting(AddDistanceSetting, placed.distance);
        SetSetting(AddAngleSetting, placed.angle);
        RefreshEdit(NewVertexDistanceEditId);
        RefreshEdit(NewVertexAngleEditId);
    } else {
        float px = 0.0f, py = 0.0f;
        // The point found from angle and distance is in world coordinates, so it is converted back
        // to polygon coordinates before it is shown.
        VertexAtAngleDistance(nx, ny, cx, cy, Setting(AddAngleSetting), Setting(AddDistanceSetting), px, py);
        diagram->WorldToLocal(px, py);
        SetSetting(AddXSetting, px);
        SetSetting(AddYSetting, py);
        RefreshEdit(NewVertexXEditId);
        RefreshEdit(NewVertexYEditId);
    }
}

// Fills in the segment that Split would divide: from the current vertex to its neighbour on the
// chosen side, in polygon coordinates, with its length. FALSE when there is no diagram or no valid
// current vertex.
BOOL CPolyShapeDlg::GetSplitSegment(SplitSegment& segment)
{
    CKAPPolyDiag* diagram = m_pDiagram;
    if (!diagram)
        return FALSE;
    const CPolyRecord& edited = diagram->m_edited;
    const int16_t count = edited.m_nVertexCount;
    const int16_t current = diagram->m_nCurrentVertex;
    if (count < 2 || current < 0 || current >= count)
        return FALSE;
    // Side 0 takes the next vertex, the reverse of the add direction's mapping. Example with 4
    // vertices and current vertex 3: side 0 gives vertex 0, and side 1 gives vertex 2.
    int16_t other = ShortSetting(SplitSideSetting) == 0 ? (current + 1) % count
                                                        : (current == 0 ? count - 1 : current - 1);
    segment.x1 = edited.m_vertices[current].x;
    segment.y1 = edited.m_vertices[current].y;
    segment.x2 = edited.m_vertices[other].x;
    segment.y2 = edited.m_vertices[other].y;
    diagram->WorldToLocal(segment.x1, segment.y1);
    diagram->WorldToLocal(segment.x2, segment.y2);
    // The length is measured between the converted endpoints, so it matches the X, Y entries the
    // user sees.
    segment.length = static_cast<float>(std::hypot(segment.x2 - segment.x1, segment.y2 - segment.y1));
    return TRUE;
}

// The edit that changed sets which value is given; SplitPointFromEntry derives the point from it,
// and only the other two entries are overwritten, so the typed value stays as entered.
void CPolyShapeDlg::SyncSplitPoint(UINT changed)
{
    SplitSegment segment;
    GetSplitSegment(segment);
    // Any id other than the X or Y edit is taken as the distance entry.
    const int16_t given = changed == SplitXEditId   ? SplitXSetting
                          : changed == SplitYEditId ? SplitYSetting
                                                    : SplitDistanceSetting;
    SplitPoint point = SplitPointFromEntry(segment, static_cast<int>(changed), Setting(given));
    if (changed != SplitXEditId) {
        SetSetting(SplitXSetting, point.x);
        RefreshEdit(SplitXEditId);
    }
    if (changed != SplitYEditId) {
        SetSetting(SplitYSetting, point.y);
        RefreshEdit(SplitYEditId);
    }
    if (changed != SplitDistanceEditId) {
        SetSetting(SplitDistanceSetting, point.distance);
        RefreshEdit(SplitDistanceEditId);
    }
}

// Only marks the ranges panel for repainting; PaintSplitRanges draws it. Before the window exists,
// nothing happens.
void CPolyShapeDlg::DrawSplitRanges()
{
    if (::IsWindow(m_hWnd))
        InvalidateRect(&m_splitRangesPanel);
}

// Draws three lines: the X range, the Y range and the distance range from 0 to the segment length.
// Each range is ordered low to high, so x1 5 and x2 2 give a line with 2 first and 5 last. Without
// a segment, nothing is drawn.
void CPolyShapeDlg::PaintSplitRanges(CDC* dc)
{
    SplitSegment segment;
    if (!GetSplitSegment(segment))
        return;
    const int16_t d = CoordinatePrecision;
    auto range = [d](float a, float b, const char* name) {
        return "( " + FormatCoordinate(std::min(a, b), d) + " < " + name + " > " +
               FormatCoordinate(std::max(a, b), d) + " )";
    };
    const CString lines[3] = {range(segment.x1, segment.x2, "X"), range(segment.y1, segment.y2, "Y"),
                              "( " + FormatCoordinate(0.0f, d) + " < " + "Dist" + " > " +
                                  FormatCoordinate(segment.length, d) + " )"};
    CFont* font = GetStyleFont(FontNormal, 0, 0);
    int y = m_splitRangesPanel.top;
    for (const CString& line : lines) {
        DrawScreenText(dc, font, TA_LEFT, RGB(0, 0, 0), m_splitRangesPanel.left, y, line);
        // Lines are a scaled 16 units apart, starting at the panel's top.
        y += ScaleY(16);
    }
}

// Runs after a control has stored its setting. A side change re-checks the radios from the setting
// and clears that mode's entries, because they referred to the old neighbour or segment. Ids not
// listed here return without repainting the diagram.
void CPolyShapeDlg::StoreVertexEntry(UINT id)
{
    switch (id) {
    case AddCounterClockwiseRadioId:
    case AddClockwiseRadioId:
        CheckRadios(AddCounterClockwiseRadioId, AddClockwiseRadioId, ShortSetting(AddDirectionSetting));
        ClearVertexEntry(0, 1);
        break;
    case NewVertexXEditId:
    case NewVertexYEditId:
        SyncAddPosition(1);
        break;
    case NewVertexAngleEditId:
    case NewVertexDistanceEditId:
        SyncAddPosition(0);
        break;
    case SplitCounterClockwiseRadioId:
    case SplitClockwiseRadioId:
        CheckRadios(SplitCounterClockwiseRadioId, SplitClockwiseRadioId, ShortSetting(SplitSideSetting));
        ClearVertexEntry(0, 1);
        DrawSplitRanges();
        break;
    case SplitXEditId:
    case SplitYEditId:
    case SplitDistanceEditId:
        SyncSplitPoint(id);
        break;
    default:
        return;
    }
    // The diagram is repainted so that its preview follows the new entries.
    if (m_pDiagram)
        m_pDiagram->Invalidate();
}

// The buttons

void CPolyShapeDlg::OnAddVertex()
{
    if (!m_pDiagram) {
        AfxMessageBox("Invalid polygon diagram.");
        return;
    }
    // Only checks that the X and Y edits exist; their values may still be 0.
    if (!GetDlgItem(NewVertexXEditId) || !GetDlgItem(NewVertexYEditId)) {
        AfxMessageBox("Both X, Y or Angle, Width parameters must be entered before selecting 'Add'.");
        return;
    }
    // Read before EditPolygonVertex runs, which may change the current vertex and the entries.
    const float x = Setting(AddXSetting), y = Setting(AddYSetting);
    // The preview goes with the distance.
    SetSetting(AddDistanceSetting, 0.0f);
    RefreshEdit(NewVertexDistanceEditId);
    // EditPolygonVertex can destroy the dialog. The angle and distance are derived again from X, Y
    // only when the add failed and the dialog is still alive.
    CWndProtector held(this);
    int16_t done =
        EditPolygonVertex({.diagram = m_pDiagram, .world = 0, .y = y, .x = x, .operation = VertexAdd});
    if (!done && !held.Gone())
        SyncAddPosition(1);
}

// Delete acts on the diagram's current vertex and needs no entries.
void CPolyShapeDlg::OnDeleteVertex()
{
    if (!m_pDiagram) {
        AfxMessageBox("Polygon Diagram Unavailable");
        return;
    }
    EditPolygonVertex({.diagram = m_pDiagram, .operation = VertexDelete});
}

void CPolyShapeDlg::OnSplitSegment()
{
    if (!m_pDiagram) {
        AfxMessageBox("Invalid polygon diagram.");
        return;
    }
    if (!GetDlgItem(SplitXEditId) || !GetDlgItem(SplitYEditId)) {
        AfxMessageBox("Invalid X and/or Y interface controls.");
        return;
    }
    // The checks run in order: diagram, X and Y edits, a valid segment, then the point's range.
    // The first failure shows its own message.
    SplitSegment segment;
    if (!GetSplitSegment(segment)) {
        AfxMessageBox("Invalid diagram or too few polygon points.");
        return;
    }
    const float x = Setting(SplitXSetting), y = Setting(SplitYSetting);
    // SplitRangeError returns a message when the point does not fit the segment, or null when it
    // fits.
    if (const char* problem = SplitRangeError(segment, x, y)) {
        AfxMessageBox(problem);
        return;
    }
    SetSetting(SplitDistanceSetting, 0.0f);
    RefreshEdit(SplitDistanceEditId);
    CWndProtector held(this);
    int16_t done =
        EditPolygonVertex({.diagram = m_pDiagram, .world = 0, .y = y, .x = x, .operation = VertexSplit});
    // If the dialog was destroyed during the edit, none of its members may be touched.
    if (held.Gone())
        return;
    // After a split the current segment differs, so its ranges are repainted. After a failed split
    // the Y and distance entries are derived again from X.
    if (done)
        DrawSplitRanges();
    else
        SyncSplitPoint(SplitXEditId);
}

// The vertex grid's row became current: its vertex becomes the current one.
LRESULT CPolyShapeDlg::OnCtrlFocus(WPARAM wParam, LPARAM lParam)
{
    // Only rows of the vertex grid matter, and only while a diagram exists; other controls return
    // 0.
    if (wParam != VertexGridId || !m_pDiagram)
        return 0;
    // Grid rows start at 1 and vertices at 0: row 3 selects vertex 2. The current vertex's own row
    // and rows past the last vertex are ignored.
    auto row = static_cast<int16_t>(lParam);
    if (row < 1 || row == m_pDiagram->m_nCurrentVertex + 1 || row > m_pDiagram->m_edited.m_nVertexCount)
        return 0;
    EditPolygonVertex(
        {.diagram = m_pDiagram, .index = static_cast<int16_t>(row - 1), .operation = VertexSwitch});
    // 1 tells the caller the row change was handed to EditPolygonVertex.
    return 1;
}

// Only marks the current-vertex panel for repainting, and only while the window exists.
void CPolyShapeDlg::ShowCurrentVertex()
{
    if (::IsWindow(m_hWnd))
        InvalidateRect(&m_currentVertexPanel);
}
