/*
 * Shows and edits the active POLYGON in a dialog: a vertex grid and polygon and action lists, four
 * mode radios that swap the controls of the mode panel, and a polygon diagram or, in Select Shape,
 * a picture of the shape. KeepModeControl records each panel control, and SetupModeControls
 * destroys and rebuilds them when the mode changes. Values entered in bound controls arrive as
 * WM_STOREVALUE and are routed by control id ranges. WM_QUERYSELCHANGE checks the active POLYGON
 * before it changes, and WM_REBUILDSCREEN evaluates the polygon being left and reloads the dialog.
 */
#include "geometry/polyshapedlg.h"

#include "base/drawing.h"
#include "base/editorstate.h"
#include "base/utilities.h"
#include "base/waitcursor.h"
#include "geometry/polydiag.h"
#include "geometry/polyrecord.h"
#include "geometry/polyshapes.h"
#include "plan/floorplanindex.h"
#include "plan/geometrysettings.h"
#include "screens/controlservices.h"
#include "screens/frameservices.h"
#include "screens/kapbuttons.h"
#include "screens/kapcombo.h"
#include "screens/kapedit.h"
#include "screens/kappicture.h"
#include "screens/kapspread.h"
#include "screens/screenpaint.h"
#include "screens/screenservices.h"
#include "screens/valuetext.h"

#include "panorix/panorix.h"
#include "qenvyn/records.h"
#include "tessaro/tessaro.h"

#include <algorithm>
#include <cmath>
#include <new>

IMPLEMENT_DYNAMIC(CPolyShapeDlg, CKAPDlg)

BEGIN_MESSAGE_MAP(CPolyShapeDlg, CKAPDlg)
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_STOREVALUE, OnStoreValue)
ON_MESSAGE(WM_CTRLFOCUS, OnCtrlFocus)
ON_MESSAGE(WM_REBUILDSCREEN, OnRebuildScreenNotice)
ON_MESSAGE(WM_QUERYSELCHANGE, OnQuerySelChangeNotice)
END_MESSAGE_MAP()

int16_t CPolyShapeDlg::LastMode = PolyModeSelectShape;
// Decimal places of the coordinate readouts.
int16_t CPolyShapeDlg::CoordinatePrecision = 2;
// A polygon the user kept despite a failed check; OnRebuildScreenNotice then evaluates it without
// asking again. The constructor and every check reset it to 0.
int32_t CPolyShapeDlg::AcceptedPolygon = 0;
// The active POLYGON as of initialisation or the last rebuild, which is the one the next rebuild
// evaluates.
int32_t CPolyShapeDlg::LastActivePolygon = 0;
// The component drawn behind the polygon in the diagram; 0 for none.
int32_t CPolyShapeDlg::BackgroundReference = 0;

namespace {

constexpr int16_t ComboItemHeight = 21;
constexpr COLORREF Black = RGB(0, 0, 0);

// The settings the dialog's own controls show.
constexpr int16_t WidthSetting = 2024;
// Holds 0 for no background, 1 for a FLOOR, 2 for a SPACE and 3 for a POLYGON, matching the
// background radios' values and the table in DiagramBackground.
constexpr int16_t BackgroundKindSetting = 2025;
// When nonzero, a FLOOR background also draws its children.
constexpr int16_t ShowChildrenSetting = 2026;

// The places of the parts, in design units: the vertex grid on the left,
// the mode radios, the mode's panel and the diagram on the right.
constexpr int Margin = 10;
constexpr int TopRow = 10;
constexpr int GridRight = 235;
constexpr int RightLeft = 250;
constexpr int RadioTop = 42;
constexpr int PanelTop = 68;
constexpr int PanelBottom = 242;
constexpr int EditHeight = 20;
// Panel rows are RowStep apart, and row r starts 5 + r * RowStep units below the panel's top.
constexpr int RowStep = 25;

int16_t PolygonCommand()
{
    return FloorPlanIndexTable[FloorPlanPolygon];
}

int16_t VertexKeyword(int n)
{
    return FloorPlanIndexTable[FloorPlanPolygonVertex1 + n];
}

// The float in the setting's storage; 0 when the setting is unknown.
float FloatSetting(int16_t id)
{
    const float* value = GeometryFloatSetting(id);
    return value ? *value : 0.0f;
}

int16_t ShortSetting(int16_t id)
{
    const int16_t* value = GeometryShortSetting(id);
    return value ? *value : int16_t{0};
}

// The units text for lengths, or an empty string when the library gives none.
CString LengthUnits()
{
    const CString* units = PXGETUNITSSTRING(15, TESSAROINPUTMETRIC());
    return units ? *units : CString();
}

CString AngleUnits()
{
    const CString* units = PXGETUNITSSTRING(7, TESSAROINPUTMETRIC());
    return units ? *units : CString();
}

// The edits followed by the length units label, and the one by the angle's.
bool HasLengthUnits(UINT id)
{
    return (id >= 31043 && id <= 31050) || (id >= 31055 && id <= 31058) || id == 31067 || id == 31068 ||
           id == 31077 || id == 31078 || id == 31080 || (id >= 31087 && id <= 31089);
}

// Destroys the window only if it still exists, and in every case clears the caller's pointer.
void DestroyChild(CWnd*& window)
{
    if (window && ::IsWindow(window->m_hWnd))
        window->DestroyWindow();
    window = nullptr;
}

// The typed pointer is copied to a CWnd* so that the overload above does the work; that clears
// only the copy, so the caller's pointer is cleared here too.
template <class Control> void DestroyChild(Control*& control)
{
    CWnd* window = control;
    DestroyChild(window);
    control = nullptr;
}

} // namespace

// Starts in the mode the last dialog closed in; with createdFlag set, it starts in Add/Delete
// Vertex while a polygon is being assigned, and in Select Shape otherwise.
CPolyShapeDlg::CPolyShapeDlg(int16_t createdFlag, CWnd* parent)
    : CKAPDlg(31030, 31030, parent), m_nCreated(createdFlag), m_nMode(LastMode)
{
    if (createdFlag)
        m_nMode = PolygonAssignMode ? PolyModeAddDeleteVertex : PolyModeSelectShape;
    // No polygon counts as accepted from an earlier dialog.
    AcceptedPolygon = 0;
}

CPolyShapeDlg::CPolyShapeDlg(ModelessTag, int16_t createdFlag, CWnd* parent)
    : CPolyShapeDlg(createdFlag, parent)
{
    m_nModal = 0;
    // Builds the window at once, after the delegated constructor has set the mode.
    Create(KapDialogTemplate, parent);
}

CPolyShapeDlg::~CPolyShapeDlg()
{
    // The mode is kept for the next dialog; the pointers are only cleared, and no control is
    // deleted here.
    LastMode = m_nMode;
    m_pPolygonCombo = m_pActionCombo = nullptr;
    m_pVertexGrid = nullptr;
    std::fill(std::begin(m_pModeRadios), std::end(m_pModeRadios), nullptr);
    m_pDiagram = nullptr;
    m_pDone = nullptr;
    std::fill(std::begin(m_pModeControls), std::end(m_pModeControls), nullptr);
    m_pShapePicture = nullptr;
    std::fill(std::begin(m_pDimensionEdits), std::end(m_pDimensionEdits), nullptr);
}

// Building the dialog

BOOL CPolyShapeDlg::OnInitDialog()
{
    // Builds the dialog once, in an order that matters: PlaceDialog sets the panel rectangles the
    // controls go into, the diagram needs BackgroundReference, the mode radios must exist before
    // CountPolygonVertices enables the split radio, and the vertex count decides which mode
    // SetupModeControls builds.
    if (m_nFirstTime) {
        PlaceDialog();
        BackgroundReference = DiagramBackground();
        UpdateCaption();
        CreateCommonControls();
        ClearVertexEntry(1, 0);
        LastActivePolygon = GETACTIVEVYNREFERENCE(PolygonCommand());
        CountPolygonVertices();
        SetupModeControls();
        m_nFirstTime = 0;
    }
    return CKAPDlg::OnInitDialog();
}

void CPolyShapeDlg::PlaceDialog()
{
    // 96% of the screen's width and 92% of its height, at least the scaled minimum but never
    // larger than the screen; e.g. 1920 by 1080 gives 1843 by 993 when the minimum is smaller. The
    // window is centred.
    int width = std::max(GetSystemMetrics(SM_CXSCREEN) * 96 / 100, ScaleX(630));
    int height = std::max(GetSystemMetrics(SM_CYSCREEN) * 92 / 100, ScaleY(450));
    width = std::min(width, static_cast<int>(GetSystemMetrics(SM_CXSCREEN)));
    height = std::min(height, static_cast<int>(GetSystemMetrics(SM_CYSCREEN)));
    SetWindowPos(nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    CRect client;
    GetClientRect(&client);
    // The panel sits right of the vertex grid, under the mode radios, and the diagram fills the
    // space below it down to the readout row.
    m_modePanel.SetRect(ScaleX(RightLeft), ScaleY(PanelTop), client.right - ScaleX(Margin),
                        ScaleY(PanelBottom));
    m_diagramRect.SetRect(ScaleX(RightLeft), ScaleY(PanelBottom + 8), client.right - ScaleX(Margin),
                          client.bottom - ScaleY(42));
    m_readoutPanel.SetRect(ScaleX(RightLeft), client.bottom - ScaleY(36), client.right - ScaleX(110),
                           client.bottom - ScaleY(16));
    m_currentVertexPanel.SetRect(ScaleX(Margin), client.bottom - ScaleY(36), ScaleX(RightLeft - 5),
                                 client.bottom - ScaleY(16));
    // The height readout is in panel row 2, after the 'Height:' label, and PaintLabels writes
    // DiagramHeightText there.
    m_heightReadout.SetRect(m_modePanel.left + ScaleX(282), m_modePanel.top + ScaleY(5 + 2 * RowStep),
                            m_modePanel.left + ScaleX(357),
                            m_modePanel.top + ScaleY(5 + 2 * RowStep + EditHeight));
    m_splitRangesPanel.SetRect(m_modePanel.left + ScaleX(450), m_modePanel.top + ScaleY(5 + 2 * RowStep),
                               m_modePanel.right, m_modePanel.top + ScaleY(5 + 2 * RowStep + 50));
}

void CPolyShapeDlg::UpdateCaption()
{
    // The active POLYGON's name in quotes, or empty quotes when it has none.
    CString caption = "'";
    if (const char* name = GetComponentName(PolygonCommand(), -1))
        caption += name;
    caption += "' ";
    caption += "Polygon Data";
    SetWindowText(caption);
}

namespace {

// A combo box of the dialog bound to the list of a command's components
// (ComponentListKeyword) or the active one's name and its actions
// (ComponentNameKeyword); null when not made.
CKAPComboBox* MakeComponentBox(CWnd* dialog, UINT id, const CRect& place, int16_t command, int16_t keyword,
                               const char* prompt)
{
    // If creation fails, the box is deleted; if it succeeds, its list is filled and then the bound
    // value is shown.
    auto* box = new (std::nothrow) CKAPComboBox;
    if (!box)
        return nullptr;
    BindingRecord binding{.command = command,
                          .keyword = keyword,
                          .controlType = ControlTypeCombo,
                          .fontFlags = FontNormal,
                          .prompt = prompt,
                          .deleteFlag = 1};
    if (!box->Create(CBS_DROPDOWNLIST | WS_VSCROLL, place, dialog, id, binding, ComboItemHeight, 0, 1)) {
        delete box;
        return nullptr;
    }
    box->FillList();
    box->OnRefreshValue();
    return box;
}

} // namespace

// Binds the button, with command 0, to the setting and the button's value, and only a bound button
// shows the setting's current value at once; SetupModeControls checks the mode radios (setting 0)
// itself.
CKAPButton* CPolyShapeDlg::MakeSettingButton(CWnd* dialog, const char* caption, UINT id, const CRect& place,
                                             int16_t setting, int32_t value, int16_t type, const char* prompt)
{
    // The dialog's own radio buttons (the modes) change only when it
    // switches; a setting's button checks itself.
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                  (type == ControlTypeCheckBox ? BS_AUTOCHECKBOX
                   : setting                   ? BS_AUTORADIOBUTTON
                                               : BS_RADIOBUTTON);
    BindingRecord binding{.command = 0,
                          .keyword = setting,
                          .value = value,
                          .controlType = type,
                          .fontFlags = FontNormal,
                          .prompt = prompt,
                          .deleteFlag = 1};
    auto* button = CreateBoundButton(dialog, caption, style, place, id, binding);
    if (button && setting)
        button->ShowValue();
    return button;
}

// The value with the given number of decimals, e.g. 1234.5 with 2 gives '1234.50' before
// InsertThousandsCommas works on the text.
CString CPolyShapeDlg::FormatCoordinate(float value, int16_t decimals)
{
    CString text;
    text.Format("%.*f", static_cast<int>(decimals), static_cast<double>(value));
    InsertThousandsCommas(text, value, decimals);
    return text;
}

// A control's place in the mode panel, with x and width in design units and row r at 5 + r *
// RowStep; e.g. x 105, row 2, width 70 spans 105 to 175 across and 55 to 75 down from the panel's
// corner.
CRect CPolyShapeDlg::PanelPlace(int x, int row, int width) const
{
    const CRect& p = m_modePanel;
    int top = p.top + ScaleY(5 + row * RowStep);
    return CRect(p.left + ScaleX(x), top, p.left + ScaleX(x + width), top + ScaleY(EditHeight));
}

// Buttons are three units taller than edits, and each is recorded so the next mode switch destroys
// it.
void CPolyShapeDlg::CreatePanelButton(const char* caption, const char* prompt, UINT id, int x, int row,
                                      int width)
{
    CRect place = PanelPlace(x, row, width);
    place.bottom += ScaleY(3);
    KeepModeControl(CreateDialogButton(this, caption, prompt, 0, place, id, FontNormal, FALSE, 0));
}

// The ids from first to last must be consecutive; the radio at offset value is checked and the
// others cleared, e.g. the four background radios with value 2 check the Space radio.
void CPolyShapeDlg::CheckRadios(UINT first, UINT last, int16_t value)
{
    for (UINT id = first; id <= last; ++id)
        if (auto* radio = dynamic_cast<CButton*>(GetDlgItem(static_cast<int>(id))))
            radio->SetCheck(id - first == static_cast<UINT>(value) ? 1 : 0);
}

// An edit bound to a setting (command 0) showing `decimals` places; it is deleted if creation
// fails, and otherwise it shows the setting's value.
CKAPEdit* CPolyShapeDlg::MakeSettingEdit(CWnd* dialog, UINT id, const CRect& place, int16_t setting,
                                         int16_t decimals, const char* prompt)
{
    auto* edit = new (std::nothrow) CKAPEdit;
    if (!edit)
        return nullptr;
    BindingRecord binding{.command = 0,
                          .keyword = setting,
                          .dataType = 3,
                          .elementCount = 1,
                          .controlType = ControlTypeEdit,
                          .fontFlags = FontNormal,
                          .precisionOrLimit = decimals,
                          .prompt = prompt,
                          .deleteFlag = 1};
    if (!edit->Create(WS_BORDER | ES_RIGHT | ES_MULTILINE | ES_AUTOHSCROLL, place, dialog, id, binding)) {
        delete edit;
        return nullptr;
    }
    edit->OnRefreshValue();
    return edit;
}

void CPolyShapeDlg::CreateCommonControls()
{
    CRect client;
    GetClientRect(&client);
    const int16_t polygon = PolygonCommand();
    m_pPolygonCombo =
        MakeComponentBox(this, PolygonComboId, ScaleRect(120, TopRow - 2, 360, TopRow + 200), polygon,
                         ComponentListKeyword, "Select the polygon to edit from the drop-down list.");
    if (m_pPolygonCombo) {
        // The list offers a new polygon only while more may be made, and
        // none while a polygon is being assigned.
        m_pPolygonCombo->m_lCreateCommand = VYNCANCREATEANOTHER(polygon);
        m_pPolygonCombo->FillList();
        m_pPolygonCombo->OnRefreshValue();
        if (PolygonAssignMode)
            m_pPolygonCombo->EnableWindow(FALSE);
    }
    m_pActionCombo = MakeComponentBox(
        this, PolygonActionComboId, ScaleRect(445, TopRow - 2, 680, TopRow + 200), polygon,
        ComponentNameKeyword, "Select from a variety of actions to be performed on the current polygon.");

    // If creation fails, the grid is deleted and m_pVertexGrid stays null.
    auto* grid = new (std::nothrow) CKAPSpread;
    CRect gridPlace(ScaleX(Margin), ScaleY(RadioTop), ScaleX(GridRight), client.bottom - ScaleY(44));
    if (grid && grid->Create(gridPlace, this, VertexGridId, 11516, 20,
                             {.fontFlags = FontNormal, .helpId = 11516, .deleteFlag = 1}))
        m_pVertexGrid = grid;
    else
        delete grid;

    static const char* const captions[4] = {"Display Options", "Select Shape", "Add/Delete Vertex",
                                            "Split Segment"};
    static const char* const prompts[4] = {
        "Select this mode to define diagram and non-vertex polygon characteristics.",
        "Select this mode to select from a pre-defined list of polygon shapes.",
        "Select this mode to add or delete vertices from the current polygon.",
        "Select this mode to split an existing polygon segment."};
    // Radio i has value i and id DisplayOptionsRadioId + i, which OnStoreValue turns back into
    // mode i; the radios stand 150 units apart.
    for (int i = 0; i < 4; ++i) {
        CRect place(ScaleX(RightLeft + 150 * i), ScaleY(RadioTop), ScaleX(RightLeft + 150 * i + 145),
                    ScaleY(RadioTop + 20));
        m_pModeRadios[i] =
            MakeSettingButton(this, captions[i], DisplayOptionsRadioId + i, place, 0, i,
                              i == 0 ? ControlTypeRadioFirst : ControlTypeRadioNext, prompts[i]);
    }
}

int32_t CPolyShapeDlg::DiagramBackground() const
{
    // Kinds 1 to 3 pick the active FLOOR, SPACE or POLYGON, so kind 2 gives the active SPACE; any
    // other kind, 0 included, gives no background.
    static const FloorPlanIndex commands[] = {FloorPlanFloor, FloorPlanSpace, FloorPlanPolygon};
    int16_t kind = ShortSetting(BackgroundKindSetting);
    if (kind < 1 || kind > 3)
        return 0;
    return GETACTIVEVYNREFERENCE(FloorPlanIndexTable[commands[kind - 1]]);
}

void CPolyShapeDlg::CountPolygonVertices()
{
    const int16_t command = PolygonCommand();
    int16_t count = 0;
    // Counts V1 on of the active POLYGON (reference -1) up to the first vertex whose x or y fails
    // to read or is reserved; without a POLYGON command the count is 0.
    for (int n = 0; n < 30 && command > 0; ++n) {
        float x = 0.0f, y = 0.0f;
        if (!VYNRETRIEVEDATA(command, VertexKeyword(n), &x, -1, 0, -1, 0, -1, -1, -1, -1, 0, 2) ||
            !VYNRETRIEVEDATA(command, VertexKeyword(n), &y, -1, 1, -1, 0, -1, -1, -1, -1, 0, 2) ||
            ISVYNRESERVEDVALUE(x) || ISVYNRESERVEDVALUE(y))
            break;
        ++count;
    }
    m_nVertexCount = count;
    // A split needs a segment, so the split radio is enabled only from two vertices on.
    if (CKAPButton* split = m_pModeRadios[PolyModeSplitSegment])
        split->EnableWindow(count >= 2);
}

int16_t CPolyShapeDlg::SetupModeControls()
{
    // Split Segment falls back to Display Options with fewer than two vertices, and Select Shape
    // falls back to Add/Delete Vertex while the custom shape is current.
    if (m_nMode == PolyModeSplitSegment && m_nVertexCount < 2)
        m_nMode = PolyModeDisplayOptions;
    else if (m_nMode == PolyModeSelectShape && PolygonShapeIndex == CustomPolygonShape)
        m_nMode = PolyModeAddDeleteVertex;
    for (int i = 0; i < 4; ++i)
        if (m_pModeRadios[i])
            m_pModeRadios[i]->SetCheck(i == m_nMode ? 1 : 0);
    // Returns 0 when the built controls already fit the mode. Select Shape is always rebuilt,
    // because its edits, labels and picture depend on the current shape.
    if (m_nMode == m_nBuiltMode && m_nMode != PolyModeSelectShape)
        return 0;
    DestroyModeControls();
    DestroyChild(m_pDone);
    // Only Select Shape drops the diagram, because its picture takes the diagram's place; the
    // other modes keep any diagram they find.
    if (m_nMode == PolyModeSelectShape)
        DestroyChild(m_pDiagram);
    CreateModeControls();
    CRect client;
    GetClientRect(&client);
    // The Done button is rebuilt with every panel.
    m_pDone = CreateDialogButton(this, GetPanorixString(103), "Press Done to exit the polygon dialog.", 1,
                                 CRect(client.right - ScaleX(95), client.bottom - ScaleY(36),
                                       client.right - ScaleX(Margin), client.bottom - ScaleY(11)),
                                 IDOK, FontNormal, TRUE, 0);
    m_nBuiltMode = m_nMode;
    return 1;
}

void CPolyShapeDlg::KeepModeControl(CWnd* control)
{
    // Records a mode control so that DestroyModeControls removes it; a null control is ignored,
    // and no more are recorded than the array holds.
    if (control && m_nModeControlCount < static_cast<int16_t>(std::size(m_pModeControls)))
        m_pModeControls[m_nModeControlCount++] = control;
}

void CPolyShapeDlg::DestroyModeControls()
{
    for (int16_t i = 0; i < m_nModeControlCount; ++i)
        DestroyChild(m_pModeControls[i]);
    m_nModeControlCount = 0;
    DestroyChild(m_pShapePicture);
    // The dimension edits are among the recorded mode controls, so here their pointers are only
    // cleared.
    std::fill(std::begin(m_pDimensionEdits), std::end(m_pDimensionEdits), nullptr);
    if (::IsWindow(m_hWnd))
        InvalidateRect(&m_modePanel);
}

void CPolyShapeDlg::CreateModeControls()
{
    switch (m_nMode) {
    case PolyModeDisplayOptions:
        CreateDiagram();
        CreateDisplayOptionsControls();
        break;
    case PolyModeSelectShape:
        CreateSelectShapeControls();
        break;
    case PolyModeAddDeleteVertex:
        CreateDiagram();
        CreateAddDeleteControls();
        break;
    case PolyModeSplitSegment:
        CreateDiagram();
        CreateSplitSegmentControls();
        break;
    default:
        break;
    }
    Invalidate();
}

void CPolyShapeDlg::CreateDiagram()
{
    if (m_pDiagram)
        return;
    // The remembered background takes precedence over the setting; children are drawn only for a
    // FLOOR background with the setting on.
    int32_t background = BackgroundReference > 0 ? BackgroundReference : DiagramBackground();
    int16_t children = ShortSetting(BackgroundKindSetting) == 1 && ShortSetting(ShowChildrenSetting) ? 1 : 0;
    auto* diagram = new (std::nothrow) CKAPPolyDiag;
    CRect inside = m_diagramRect;
    // Two pixels in from m_diagramRect, which leaves room for the sunken border that PaintLabels
    // draws around it.
    inside.InflateRect(-2, -2);
    if (diagram && diagram->Create(this, inside, PolygonDiagramId, background, children, 1, m_nNotifyDiagram))
        m_pDiagram = diagram;
    else
        delete diagram;
}

void CPolyShapeDlg::CreateDisplayOptionsControls()
{
    auto at = [this](int x, int row, int width) { return PanelPlace(x, row, width); };
    struct Field {
        UINT id;
        int x, row, width;
        int16_t setting, decimals;
        const char* prompt;
    };
    // Each edit is bound to its own setting number, with its place given as panel x, row and
    // width.
    const Field fields[] = {
        {GridResolutionEditId, 105, 0, 70, 2021, 2,
         "Enter the distance between grid points in the polygon diagram."},
        {LowerLeftXEditId, 105, 1, 70, 2022, 2,
         "Enter the X coordinate of the lower left corner of the polygon diagram."},
        {LowerLeftYEditId, 245, 1, 70, 2023, 2,
         "Enter the Y coordinate of the lower left corner of the polygon diagram."},
        {OverallWidthEditId, 105, 2, 70, 2024, 2, "Enter the overall width of the polygon diagram."},
        {OriginXEditId, 25, 5, 65, 2027, 2,
         "Enter the X displacement for drawing the polygon in the polygon diagram."},
        {OriginYEditId, 140, 5, 65, 2028, 2,
         "Enter the Y displacement for drawing the polygon in the polygon diagram."},
        {OriginAzimuthEditId, 255, 5, 55, 2029, 1,
         "Enter the relative azimuth for drawing the polygon in the polygon diagram."},
    };
    for (const Field& f : fields)
        KeepModeControl(
            MakeSettingEdit(this, f.id, at(f.x, f.row, f.width), f.setting, f.decimals, f.prompt));
    CreatePanelButton("Default Diagram Data", "Calculate and display default diagram characteristics.",
                      DefaultDiagramButtonId, 0, 3, 175);

    const int column = 350;
    struct Background {
        UINT radio, combo;
        const char* caption;
        FloorPlanIndex command;
        const char* radioPrompt;
        const char* comboPrompt;
    };
    // Radio i stores value i in BackgroundKindSetting; the None row has no list, so its command is
    // not used.
    const Background backgrounds[] = {
        {NoBackgroundRadioId, 0, "None", FloorPlanFloor,
         "Remove all background polygons and segments in polygon diagram.", nullptr},
        {FloorBackgroundRadioId, BackgroundFloorComboId, "Floor:", FloorPlanFloor,
         "Display selected floor boundaries in background of polygon diagram.",
         "Select the floor to be displayed in the background of the polygon diagram."},
        {SpaceBackgroundRadioId, BackgroundSpaceComboId, "Space:", FloorPlanSpace,
         "Display selected space boundaries in background of polygon diagram.",
         "Select the space to be displayed in the background of the polygon diagram."},
        {PolygonBackgroundRadioId, BackgroundPolygonComboId, "Polygon:", FloorPlanPolygon,
         "Display selected polygon boundaries in background of polygon diagram.",
         "Select the polygon to be displayed in the background of the polygon diagram."},
    };
    for (int i = 0; i < 4; ++i) {
        const Background& b = backgrounds[i];
        KeepModeControl(
            MakeSettingButton(this, b.caption, b.radio, at(column, i + 1, 75), BackgroundKindSetting, i,
                              i == 0 ? ControlTypeRadioFirst : ControlTypeRadioNext, b.radioPrompt));
        if (!b.combo)
            continue;
        CRect place = at(column + 80, i + 1, 160);
        // The rectangle's extra height is the dropped-down list.
        place.bottom += ScaleY(150);
        auto* box = MakeComponentBox(this, b.combo, place, FloorPlanIndexTable[b.command],
                                     ComponentListKeyword, b.comboPrompt);
        if (box) {
            // The list shows the component behind the diagram, and creates
            // nothing.
            box->m_lCreateCommand = 0;
            box->m_lLibraryCommand = 0;
            box->FillList();
            int16_t kind = ShortSetting(BackgroundKindSetting);
            // The row whose kind is active selects the remembered background; the other rows show
            // their bound value.
            if (kind == i && BackgroundReference > 0)
                box->SelectByItemData(BackgroundReference);
            else
                box->OnRefreshValue();
        }
        KeepModeControl(box);
    }
    KeepModeControl(MakeSettingButton(
        this, "Display Children", DisplayChildrenCheckId, at(column, 5, 170), ShowChildrenSetting, 1,
        ControlTypeCheckBox, "Check this box if you would like to display the floor's child spaces."));
    ShowDisplayChildren();
}

void CPolyShapeDlg::ShowDisplayChildren()
{
    CWnd* check = GetDlgItem(DisplayChildrenCheckId);
    if (!check)
        return;
    bool floorWithChildren = false;
    const int16_t floor = FloorPlanIndexTable[FloorPlanFloor];
    // The checkbox is shown only for a FLOOR background whose floor has at least one child or
    // assignment.
    if (ShortSetting(BackgroundKindSetting) == 1 && BackgroundReference > 0 &&
        GETVYNCOMMANDFROMREFERENCE(BackgroundReference) == floor)
        floorWithChildren = VYNGETNUMCHILDRENANDORASSIGNMENTS(floor, BackgroundReference, 0, 1, 0) > 0;
    check->ShowWindow(floorWithChildren ? SW_SHOW : SW_HIDE);
    check->EnableWindow(floorWithChildren);
}

void CPolyShapeDlg::CreateSelectShapeControls()
{
    const CRect& p = m_modePanel;
    auto* shapes = new (std::nothrow) CKAPComboBox;
    BindingRecord unbound{.command = UnboundCommand,
                          .keyword = UnboundCommand,
                          .controlType = ControlTypeCombo,
                          .fontFlags = FontNormal,
                          .prompt = "Select the shape of the polygon being created.",
                          .deleteFlag = 1};
    CRect place(p.left + ScaleX(55), p.top + ScaleY(3), p.left + ScaleX(225), p.top + ScaleY(200));
    // The shape list is bound to no data; its choice reaches PolygonShapeIndex through
    // OnStoreValue.
    if (shapes && shapes->Create(CBS_DROPDOWNLIST | WS_VSCROLL, place, this, ShapeComboId, unbound,
                                 ComboItemHeight, 0, 0)) {
        for (int16_t s = 0; s < PolygonShapeCount; ++s)
            shapes->AddString(PolygonShapes[s].name);
        shapes->SetCurSel(PolygonShapeIndex);
        KeepModeControl(shapes);
    } else {
        delete shapes;
    }

    const PolygonShape& shape = PolygonShapes[PolygonShapeIndex];
    for (int16_t k = 0; k < shape.dimensionCount; ++k) {
        // Three edits per column, with columns 200 units apart; e.g. dimension 4 goes to column 1,
        // row 1, spanning 295 to 365 across and 60 to 80 down.
        int column = k / 3, row = k % 3;
        CRect edit(p.left + ScaleX(95 + column * 200), p.top + ScaleY(35 + row * RowStep),
                   p.left + ScaleX(165 + column * 200), p.top + ScaleY(35 + row * RowStep + EditHeight));
        // Edit k is bound to setting FirstShapeDimensionSetting + k and shows two decimals.
        m_pDimensionEdits[k] = MakeSettingEdit(this, FirstDimensionEditId + k, edit,
                                               static_cast<int16_t>(FirstShapeDimensionSetting + k), 2,
                                               "Enter the value for this polygon dimension.");
        KeepModeControl(m_pDimensionEdits[k]);
    }
    CreatePanelButton("Apply", "Press Apply to set polygon vertices based on input shape information.",
                      ApplyButtonId, 470, 1, 90);

    auto* picture = new (std::nothrow) CKAPPicture;
    CRect client;
    GetClientRect(&client);
    CRect area = m_diagramRect;
    // The picture FirstShapePicture + PolygonShapeIndex fills the diagram's rectangle.
    if (picture && picture->Create(this, area.left, area.top, area.Width(), area.Height(), "", ShapePictureId,
                                   0, 0, UnboundCommand, UnboundCommand, 0, 0,
                                   static_cast<int16_t>(FirstShapePicture + PolygonShapeIndex), 1, 1,
                                   client.Height(), client.Width(), 1, 1, 0, 0))
        m_pShapePicture = picture;
    else
        delete picture;
}

// Switching modes and polygons

void CPolyShapeDlg::SwitchMode(int16_t mode)
{
    if (mode == m_nMode)
        return;
    m_nMode = mode;
    // Entering Select Shape while the custom shape is current starts at shape 0; otherwise
    // SetupModeControls would pass straight on to Add/Delete Vertex.
    if (mode == PolyModeSelectShape && PolygonShapeIndex == CustomPolygonShape)
        PolygonShapeIndex = 0;
    SetupModeControls();
    Invalidate();
}

void CPolyShapeDlg::RefreshPolygon()
{
    // The mode is set even without a window, so the window, once built, opens in Select Shape.
    m_nMode = PolyModeSelectShape;
    if (!m_hWnd)
        return;
    CountPolygonVertices();
    if (m_pActionCombo) {
        m_pActionCombo->FillList();
        m_pActionCombo->OnRefreshValue();
    }
    SetupModeControls();
    InvalidateRect(&m_modePanel);
    InvalidateRect(&m_currentVertexPanel);
    Invalidate();
}

int16_t CPolyShapeDlg::CheckActivePolygon(int32_t reference)
{
    AcceptedPolygon = 0;
    CPolyRecord record;
    // A reference of 0 checks the active POLYGON; the record is loaded without placement, and the
    // closed outline is tested.
    int32_t polygon = reference > 0 ? reference : GETACTIVEVYNREFERENCE(PolygonCommand());
    LoadPolygon(record, 0, polygon);
    const char* problem = nullptr;
    if (record.m_nVertexCount < 3)
        problem = "The currently active polygon has too few vertices (3 is the minimum).";
    else if (PolygonSelfIntersects(record, -1, 0.0f, 0.0f, 1))
        problem = "The currently active polygon intersects itself and is therefore invalid.";
    // Cancel returns 0 and accepts nothing; OK records the polygon so that the rebuild evaluates
    // it without asking again.
    if (!problem)
        return 1;
    CString text = problem;
    text += "  Select 'OK' to continue without fixing this problem, or 'Cancel' to return";
    text += " to the errant polygon.";
    if (MessageBox(text, "Polygon Error", MB_ICONSTOP | MB_OKCANCEL) != IDOK)
        return 0;
    AcceptedPolygon = polygon;
    return 1;
}

LRESULT CPolyShapeDlg::OnQuerySelChangeNotice(WPARAM, LPARAM)
{
    // Gives 0 only when the user chose Cancel.
    return CheckActivePolygon(0);
}

LRESULT CPolyShapeDlg::OnRebuildScreenNotice(WPARAM, LPARAM)
{
    // Guards against the dialog being destroyed during the message boxes and the evaluation below;
    // every Gone check returns 0 at once.
    CWndProtector held(this);
    const int16_t polygon = PolygonCommand();
    int32_t before = LastActivePolygon;
    // The polygon being left is evaluated only if it was accepted before or passes the check now;
    // an accepted one is not asked about again.
    bool passes = before > 0 && (before == AcceptedPolygon || CheckActivePolygon(before));
    if (held.Gone())
        return 0;
    if (passes) {
        AcceptedPolygon = 0;
        // Edit tracking is on only for the evaluation and is switched off again afterwards.
        TheCoreState.EditTrackingOn = 1;
        UpdateCaption();
        LONG errors;
        {
            // The wait cursor ends with this block, before any error box appears.
            WaitCursor wait;
            TESSAROEVALUATEENTIRECOMMAND(polygon, before, TheCoreState.EditTrackingOn, 0, 1);
            RecalculateFrameGeometry();
            errors = TESSAROGETNUMVYNERRORS();
        }
        if (held.Gone())
            return 0;
        if (errors > 0) {
            CString text = "VYN Errors:\n\n";
            FormatVynErrors(text);
            AfxMessageBox(text);
            // After errors the polygon just left becomes active again, as it also does below when
            // the check was cancelled.
            SETACTIVEVYNREFERENCE(before, 0, 1);
        }
        TheCoreState.EditTrackingOn = 0;
    } else if (before > 0) {
        SETACTIVEVYNREFERENCE(before, 0, 1);
    }
    if (held.Gone())
        return 0;
    // Everything is then reloaded from the now active polygon: vertex entry, count, the diagram
    // with no current vertex, the fit, the panel and the grids.
    ClearVertexEntry(1, 0);
    CountPolygonVertices();
    if (m_pDiagram) {
        m_pDiagram->m_nCurrentVertex = -1;
        m_pDiagram->LoadEditedPolygon(0);
    }
    FitPolygonDiagram(1, 1, 0);
    // SetupModeControls returns 0 when it rebuilt nothing, and then the diagram is repainted
    // directly.
    if (!SetupModeControls() && m_pDiagram)
        m_pDiagram->Invalidate();
    SendMessage(WM_REFRESHALL, 0, 0);
    SendMessage(WM_RELOADGRIDS, 0, 0);
    if (m_pPolygonCombo) {
        m_pPolygonCombo->FillList();
        m_pPolygonCombo->OnRefreshValue();
    }
    UpdateCaption();
    // The newly active polygon becomes the one the next rebuild evaluates.
    LastActivePolygon = GETACTIVEVYNREFERENCE(polygon);
    return 1;
}

void CPolyShapeDlg::OnOK()
{
    CWndProtector held(this);
    // Done closes the dialog only if the active polygon passes the check or the user accepts it.
    if (!CheckActivePolygon(0) || held.Gone())
        return;
    CKAPDlg::OnOK();
}

// Commands and stored values

BOOL CPolyShapeDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(lParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case ApplyButtonId:
            OnApply();
            return TRUE;
        case DefaultDiagramButtonId:
            OnDefaultDiagramData();
            return TRUE;
        case AddButtonId:
            OnAddVertex();
            return TRUE;
        case DeleteButtonId:
            OnDeleteVertex();
            return TRUE;
        case SplitButtonId:
            OnSplitSegment();
            return TRUE;
        default:
            break;
        }
    }
    return CKAPDlg::OnCommand(wParam, lParam);
}

void CPolyShapeDlg::OnApply()
{
    // Only predefined shapes apply; CustomPolygonShape and any later index are ignored.
    if (PolygonShapeIndex < 0 || PolygonShapeIndex >= CustomPolygonShape)
        return;
    // ValidateShapeDimensions gives the id of the first bad edit, which then takes the focus; 0
    // lets the shape apply.
    if (int16_t offending = ValidateShapeDimensions(this)) {
        if (CWnd* edit = GetDlgItem(static_cast<int>(offending)))
            edit->SetFocus();
        return;
    }
    CWndProtector held(this);
    // ApplyShapeToPolygon gets the current vertex count; afterwards the count and panel are redone
    // and the screen is rebuilt as after a change of polygon.
    if (!ApplyShapeToPolygon(m_nVertexCount) || held.Gone())
        return;
    CountPolygonVertices();
    SetupModeControls();
    OnRebuildScreenNotice(0, 0);
}

void CPolyShapeDlg::OnDefaultDiagramData()
{
    FitPolygonDiagram(0, 1, 0);
}

LRESULT CPolyShapeDlg::OnStoreValue(WPARAM wParam, LPARAM)
{
    UINT id = static_cast<UINT>(wParam);
    switch (id) {
    case ShapeComboId:
        // A new shape rebuilds the panel, since Select Shape is always rebuilt.
        if (auto* shapes = static_cast<CComboBox*>(GetDlgItem(ShapeComboId));
            shapes && shapes->GetCurSel() >= 0)
            PolygonShapeIndex = static_cast<int16_t>(shapes->GetCurSel());
        SetupModeControls();
        InvalidateRect(&m_modePanel);
        return 1;
    case PolygonActionComboId:
        // After an action the caption and the lists are refilled, and each background list
        // reselects the remembered background.
        UpdateCaption();
        if (m_pPolygonCombo) {
            m_pPolygonCombo->FillList();
            m_pPolygonCombo->OnRefreshValue();
        }
        for (UINT list : {BackgroundFloorComboId, BackgroundSpaceComboId, BackgroundPolygonComboId})
            if (auto* box = dynamic_cast<CKAPComboBox*>(GetDlgItem(static_cast<int>(list)))) {
                box->FillList();
                if (BackgroundReference > 0)
                    box->SelectByItemData(BackgroundReference);
            }
        return 1;
    case VertexGridId:
        // A grid edit reloads the diagram's polygon and clears the vertex entry; when the fit
        // returns 0 the diagram is repainted directly.
        if (m_pDiagram) {
            m_pDiagram->LoadEditedPolygon(1);
            ClearVertexEntry(1, 1);
            if (!FitPolygonDiagram(1, 1, 1))
                m_pDiagram->Invalidate();
        }
        CountPolygonVertices();
        ShowCurrentVertex();
        if (m_nMode == PolyModeSplitSegment)
            DrawSplitRanges();
        return 1;
    case DisplayOptionsRadioId:
    case SelectShapeRadioId:
    case AddDeleteRadioId:
    case SplitSegmentRadioId:
        // The radio ids follow the mode order, so the offset from the first is the mode.
        SwitchMode(static_cast<int16_t>(id - DisplayOptionsRadioId));
        return 1;
    default:
        break;
    }
    // The display option ids run from GridResolutionEditId to DisplayChildrenCheckId, and the
    // vertex and split entries form two more ranges.
    if (id >= GridResolutionEditId && id <= DisplayChildrenCheckId) {
        StoreDisplayOption(id);
        return 1;
    }
    if ((id >= AddCounterClockwiseRadioId && id <= NewVertexDistanceEditId) ||
        (id >= SplitCounterClockwiseRadioId && id <= SplitDistanceEditId)) {
        StoreVertexEntry(id);
        return 1;
    }
    return 0;
}

void CPolyShapeDlg::StoreDisplayOption(UINT id)
{
    // The reference in the item data of a list's selection, or 0 when there is no list or no
    // selection.
    auto selected = [this](UINT list) -> int32_t {
        auto* box = dynamic_cast<CComboBox*>(GetDlgItem(static_cast<int>(list)));
        int at = box ? box->GetCurSel() : -1;
        return at >= 0 ? static_cast<int32_t>(box->GetItemData(at)) : 0;
    };
    bool backgroundChanged = true;
    int16_t kind = ShortSetting(BackgroundKindSetting);
    switch (id) {
    case NoBackgroundRadioId:
        BackgroundReference = 0;
        break;
    case FloorBackgroundRadioId:
    case BackgroundFloorComboId:
        BackgroundReference = selected(BackgroundFloorComboId);
        kind = 1;
        break;
    case SpaceBackgroundRadioId:
    case BackgroundSpaceComboId:
        BackgroundReference = selected(BackgroundSpaceComboId);
        kind = 2;
        break;
    case PolygonBackgroundRadioId:
    case BackgroundPolygonComboId:
        BackgroundReference = selected(BackgroundPolygonComboId);
        kind = 3;
        break;
    default:
        backgroundChanged = false;
        break;
    }
    // A radio is bound to BackgroundKindSetting, so only a list writes the kind here.
    if (id >= BackgroundFloorComboId && id <= BackgroundPolygonComboId &&
        ShortSetting(BackgroundKindSetting) != kind)
        SetCurrentProjectSetting(&kind, BackgroundKindSetting);
    // After any background change the radios are checked again from the stored kind.
    if (backgroundChanged)
        CheckRadios(NoBackgroundRadioId, PolygonBackgroundRadioId, ShortSetting(BackgroundKindSetting));
    ShowDisplayChildren();
    if (!m_pDiagram)
        return;
    CWnd* check = GetDlgItem(DisplayChildrenCheckId);
    // Children are drawn only while the checkbox is enabled, which ShowDisplayChildren has just
    // decided.
    int16_t children = ShortSetting(ShowChildrenSetting) && check && check->IsWindowEnabled() ? 1 : 0;
    m_pDiagram->LoadEditedPolygon(1);
    m_pDiagram->LoadBackground(BackgroundReference, children, 1);
    // A new background refits the diagram; other options keep the fit, and only the height readout
    // is redrawn.
    if (backgroundChanged)
        FitPolygonDiagram(0, 1, 0);
    else
        RedrawHeightReadout();
    m_pDiagram->ComputeTransform();
    m_pDiagram->Invalidate();
}

// The fit of the diagram

int16_t CPolyShapeDlg::FitPolygonDiagram(int16_t onlyWhenNeeded, int16_t redraw, int16_t keepGrid)
{
    // 0 when there is no diagram.
    return m_pDiagram ? m_pDiagram->FitPolygonDiagram(onlyWhenNeeded, redraw, keepGrid) : int16_t{0};
}

void CPolyShapeDlg::OnDiagramViewChanged()
{
    // Refreshes the edits from GridResolutionEditId to OverallWidthEditId so they show the
    // settings after the view has changed.
    for (UINT id = GridResolutionEditId; id <= OverallWidthEditId; ++id)
        RefreshEdit(id);
    RedrawHeightReadout();
}

void CPolyShapeDlg::RefreshEdit(UINT id)
{
    if (auto* edit = dynamic_cast<CKAPEdit*>(GetDlgItem(static_cast<int>(id))))
        edit->OnRefreshValue();
}

// Readouts and painting

void CPolyShapeDlg::ShowMouseReadouts(CKAPPolyDiag* diagram)
{
    const int16_t decimals = CoordinatePrecision;
    // Each readout is stored as 'x|y' and split again by PaintReadouts; the second is filled only
    // while the diagram's origin is on.
    m_strMouseReadout[0] = FormatCoordinate(diagram->m_fMousePolyX, decimals) + "|" +
                           FormatCoordinate(diagram->m_fMousePolyY, decimals);
    m_strMouseReadout[1] = diagram->m_nOriginOn ? FormatCoordinate(diagram->m_fMouseWorldX, decimals) + "|" +
                                                      FormatCoordinate(diagram->m_fMouseWorldY, decimals)
                                                : CString();
    m_bReadoutShown = 1;
    InvalidateRect(&m_readoutPanel);
}

void CPolyShapeDlg::OnMouseMove(UINT, CPoint)
{
    // A mouse move that reaches the dialog itself clears a shown readout once, and then does
    // nothing until the diagram shows another.
    if (!m_bReadoutShown)
        return;
    m_bReadoutShown = 0;
    m_strMouseReadout[0].Empty();
    m_strMouseReadout[1].Empty();
    InvalidateRect(&m_readoutPanel);
}

void CPolyShapeDlg::RedrawHeightReadout()
{
    if (::IsWindow(m_hWnd))
        InvalidateRect(&m_heightReadout);
}

void CPolyShapeDlg::OnPaint()
{
    CPaintDC dc(this);
    // Fills with either the system button face or the project's own background.
    if (DefaultDialogBackground) {
        CBrush face(GetSysColor(COLOR_BTNFACE));
        CRect client;
        GetClientRect(&client);
        dc.FillRect(&client, &face);
    } else {
        FillBackground(&dc);
    }
    // The labels are drawn over the background.
    dc.SetBkMode(TRANSPARENT);
    PaintLabels(&dc);
    PaintReadouts(&dc);
}

namespace {

// Labels in the dialog's font (or another face) at client positions, in
// rows of the mode's panel, or as lines of text down the panel.
struct LabelPainter {
    CDC* dc;
    CFont* font;
    CRect panel;

    void Text(int x, int y, const char* words, CFont* face = nullptr) const
    {
        DrawScreenText(dc, face ? face : font, TA_LEFT, Black, x, y, words);
    }
    void At(int x, int r, const char* words, CFont* face = nullptr) const
    {
        // Row text is 2 units lower than the edits of the same row (7 against 5).
        Text(panel.left + ScaleX(x), panel.top + ScaleY(7 + r * RowStep), words, face);
    }
    void Lines(int r, std::initializer_list<const char*> words) const
    {
        // Each line is 16 units below the one before.
        int y = panel.top + ScaleY(7 + r * RowStep);
        for (const char* each : words) {
            Text(panel.left, y, each);
            y += ScaleY(16);
        }
    }
};

void PaintDisplayOptionLabels(const LabelPainter& labels, CFont* bold)
{
    labels.At(0, 0, "Grid Resolution:");
    labels.At(0, 1, "Lower Left X:");
    labels.At(225, 1, "Y:");
    labels.At(0, 2, "Overall Width:");
    labels.At(225, 2, "Height:");
    labels.At(0, 4, "Polygon Origin", bold);
    labels.At(5, 5, "X:");
    labels.At(120, 5, "Y:");
    labels.At(230, 5, "Az:");
    labels.At(350, 0, "Background Polygons and Segments", bold);
}

void PaintShapeLabels(const LabelPainter& labels)
{
    const CRect& p = labels.panel;
    labels.At(0, 0, "Shape:");
    const PolygonShape& shape = PolygonShapes[PolygonShapeIndex];
    // Dimension names sit 2 units below their edits, in the same three-per-column layout.
    for (int16_t k = 0; k < shape.dimensionCount; ++k)
        labels.Text(p.left + ScaleX(k / 3 * 200), p.top + ScaleY(37 + k % 3 * RowStep),
                    shape.dimensionNames[k]);
    labels.Lines(4, {"Select the desired shape, enter values for each shape parameter, and",
                     "press the 'Apply' button to install these changes into the current polygon."});
}

void PaintVertexLabels(const LabelPainter& labels, CFont* bold)
{
    labels.At(0, 0, "Position In Relation To", bold);
    labels.Text(labels.panel.left, labels.panel.top + ScaleY(23), "Current Vertex", bold);
    labels.At(200, 0, "New Vertex Position", bold);
    labels.At(200, 1, "X:");
    labels.At(360, 1, "Y:");
    labels.At(200, 2, "(or)");
    labels.At(235, 2, "Angle:");
    labels.At(390, 2, "Distance:");
    labels.Lines(4, {"Press the 'Delete' button to delete the current vertex.",
                     "To add a vertex, select its position in relation to the current vertex,",
                     "then either point and click with the mouse in the polygon diagram,",
                     "or enter vertex position data and press the 'Add' button."});
}

void PaintSplitLabels(const LabelPainter& labels, CFont* bold)
{
    labels.At(0, 0, "Segment's Position In Relation", bold);
    labels.Text(labels.panel.left, labels.panel.top + ScaleY(23), "To Current Vertex", bold);
    labels.At(230, 0, "Split Segment At", bold);
    labels.At(230, 1, "X:");
    labels.At(230, 2, "Y:");
    labels.At(230, 3, "Distance:");
    labels.Lines(
        4, {"Select the position of the segment to split in relation to the current vertex,",
            "then enter the data to describe where to split the segment and press the 'Split' button."});
}

} // namespace

void CPolyShapeDlg::PaintLabels(CDC* dc)
{
    CFont* font = GetStyleFont(FontNormal, 0, 0);
    CFont* bold = GetStyleFont(FontSemiBold, 0, 0);
    const LabelPainter labels{dc, font, m_modePanel};
    PaintControlFrames(dc, font);
    // The top labels, the line under them and the line above the panel are drawn in every mode.
    labels.Text(ScaleX(Margin), ScaleY(TopRow + 2), "Current Polygon:");
    labels.Text(ScaleX(385), ScaleY(TopRow + 2), "Polygon:");
    CRect client;
    GetClientRect(&client);
    CPen line(PS_SOLID, 1, RGB(128, 128, 128));
    CPen* old = dc->SelectObject(&line);
    dc->MoveTo(ScaleX(Margin), ScaleY(TopRow + 24));
    dc->LineTo(client.right - ScaleX(Margin), ScaleY(TopRow + 24));
    dc->MoveTo(m_modePanel.left, m_modePanel.top - ScaleY(3));
    dc->LineTo(m_modePanel.right, m_modePanel.top - ScaleY(3));
    dc->SelectObject(old);

    switch (m_nMode) {
    case PolyModeDisplayOptions:
        PaintDisplayOptionLabels(labels, bold);
        // The diagram's height for its width is written in the height readout's place.
        labels.Text(m_heightReadout.left, m_heightReadout.top + 2, DiagramHeightText());
        break;
    case PolyModeSelectShape:
        PaintShapeLabels(labels);
        break;
    case PolyModeAddDeleteVertex:
        PaintVertexLabels(labels, bold);
        break;
    case PolyModeSplitSegment:
        PaintSplitLabels(labels, bold);
        // Split mode also draws the ranges panel.
        PaintSplitRanges(dc);
        break;
    default:
        break;
    }
    // The sunken frame surrounds whichever of the diagram and the picture exists.
    if (m_pDiagram || m_pShapePicture) {
        const CRect& frame = m_diagramRect;
        DrawSunkenBorder(dc, frame.left, frame.top, frame.right, frame.bottom);
    }
}

// Frames of the data controls (grey where locked) and their units.
void CPolyShapeDlg::PaintControlFrames(CDC* dc, CFont* font)
{
    CPen locked(PS_SOLID, 1, RGB(128, 128, 128));
    CPen open(PS_SOLID, 1, Black);
    // Each visible edit, list or grid gets a frame one pixel outside it, grey when locked and
    // black otherwise; a length edit or the angle edit also gets its units on the right.
    for (HWND each : ChildWindows(this)) {
        CWnd* child = CWnd::FromHandlePermanent(each);
        if (!child || !child->IsWindowVisible())
            continue;
        UINT id = child->GetDlgCtrlID();
        bool data = dynamic_cast<CKAPEdit*>(child) || dynamic_cast<CKAPComboBox*>(child) ||
                    dynamic_cast<CKAPSpread*>(child);
        if (!data)
            continue;
        CRect place;
        child->GetWindowRect(&place);
        ScreenToClient(&place);
        CPen* old = dc->SelectObject(IsCtrlLocked(this, static_cast<int16_t>(id)) ? &locked : &open);
        dc->SelectStockObject(NULL_BRUSH);
        dc->Rectangle(place.left - 1, place.top - 1, place.right + 1, place.bottom + 1);
        dc->SelectObject(old);
        if (HasLengthUnits(id))
            DrawScreenText(dc, font, TA_LEFT, Black, place.right + 4, place.top + 2, LengthUnits());
        else if (id == NewVertexAngleEditId)
            DrawScreenText(dc, font, TA_LEFT, Black, place.right + 4, place.top + 2, AngleUnits());
    }
}

// The height the diagram shows for its width.
CString CPolyShapeDlg::DiagramHeightText()
{
    CString height = "(unknown)";
    if (m_pDiagram) {
        CRect inside;
        m_pDiagram->GetClientRect(&inside);
        if (inside.Width() > 0) {
            // Width times the client's height over its width, so a width of 100 in a 400 by 300
            // client shows 75.0; a client with no width keeps '(unknown)'.
            float shown = FloatSetting(WidthSetting) * inside.Height() / inside.Width();
            height = FormatCoordinate(shown, 1) + " " + LengthUnits();
        }
    }
    return height;
}

void CPolyShapeDlg::PaintReadouts(CDC* dc)
{
    CFont* font = GetStyleFont(FontNormal, 0, 0);
    auto text = [&](int x, int y, const CString& words) {
        DrawScreenText(dc, font, TA_LEFT, Black, x, y, words);
    };
    // Splits 'x|y' at the bar; without a bar the whole text is x and y is empty.
    auto pair = [](const CString& both, int part) {
        int bar = both.Find('|');
        if (bar < 0)
            return part == 0 ? both : CString();
        return part == 0 ? both.Left(bar) : both.Mid(bar + 1);
    };
    if (m_pDiagram) {
        int x = m_readoutPanel.left, y = m_readoutPanel.top + 2;
        text(x, y, "Polygon  X:");
        text(x + ScaleX(150), y, "Y:");
        text(x + ScaleX(75), y, pair(m_strMouseReadout[0], 0));
        text(x + ScaleX(170), y, pair(m_strMouseReadout[0], 1));
        if (m_pDiagram->m_nOriginOn) {
            static const char* const names[4] = {
                "Background  X:", "Floor  X:", "Space  X:", "Background  X:"};
            int16_t kind = ShortSetting(BackgroundKindSetting);
            int wx = x + ScaleX(270);
            // Kinds 1 and 2 name Floor and Space; 0, 3 and any kind out of range show Background.
            text(wx, y, names[kind >= 0 && kind <= 3 ? kind : 0]);
            text(wx + ScaleX(190), y, "Y:");
            text(wx + ScaleX(105), y, pair(m_strMouseReadout[1], 0));
            text(wx + ScaleX(210), y, pair(m_strMouseReadout[1], 1));
        }
        int16_t current = m_pDiagram->m_nCurrentVertex;
        if (current >= 0) {
            float cx = m_pDiagram->m_fCurrentX, cy = m_pDiagram->m_fCurrentY;
            // The current vertex is converted from world to the diagram's local coordinates, and
            // its number is shown counting from 1.
            m_pDiagram->WorldToLocal(cx, cy);
            int vx = m_currentVertexPanel.left, vy = m_currentVertexPanel.top + 2;
            CString label;
            label.Format("Current Vertex (%d)  X:", current + 1);
            text(vx, vy, label);
            text(vx, vy + ScaleY(16), "Y:");
            text(vx + ScaleX(145), vy, FormatCoordinate(cx, CoordinatePrecision));
            text(vx + ScaleX(20), vy + ScaleY(16), FormatCoordinate(cy, CoordinatePrecision));
        }
    }
}
