/*
 * Provides the data window and the diagram drawing of every Panorix form view, both taken from the
 * screen definitions. CreateScreenControls builds the data window of the current module state at
 * the bottom of the view. ShowDataControls shows or hides it, DrawDataWindow paints it and
 * DestroyScreenControls tears it down. DrawDiagramWindow paints the diagram screen chosen by
 * SetDiagramScreen in the area above. Case walks pass one of two parallel pairs of watch arrays,
 * data or diagram, which WatchConditionKeyword fills and OnDataChanged checks. Layout, drawing and
 * invalidation all measure from m_nDataWindowHeight, which CreateScreenControls sets.
 */
#include "screens/panorixformview.h"

#include "base/drawing.h"
#include "base/waitcursor.h"
#include "screens/frameservices.h"
#include "screens/iconbtn.h"
#include "screens/kapcombo.h"
#include "screens/kapcontrols.h"
#include "screens/kapspread.h"
#include "screens/screencases.h"
#include "screens/screenpaint.h"
#include "screens/screenservices.h"
#include "screens/screenstate.h"
#include "screens/valuetext.h"

#include "panorix/panorix.h"
#include "panorix/pxconfig.h"

#include <algorithm>

// A reference bound at constant initialisation to the shared screens state, so every view reads
// and sets one flag.
constinit int16_t& DiagramDrawnFlag = TheScreensState.DiagramDrawnFlag;

IMPLEMENT_DYNAMIC(CPanorixFormView, CFormView)

BEGIN_MESSAGE_MAP(CPanorixFormView, CFormView)
ON_WM_CTLCOLOR()
ON_WM_SETFOCUS()
ON_MESSAGE(WM_GETNAVBARFLAGS, OnGetNavBarFlags)
ON_MESSAGE(WM_REFRESHALL, OnRefreshAllMessage)
ON_MESSAGE(WM_DATACHANGED, OnDataChanged)
ON_MESSAGE(WM_RELOADGRIDS, OnReloadGrids)
ON_MESSAGE(WM_QUERYSELCHANGE, OnQuerySelChange)
END_MESSAGE_MAP()

namespace {

// The record type that both the data-window paint and the diagram paint draw as a static value.
constexpr int16_t RecordStatic = 22;
// The plant schematic's controls take consecutive ids from 31650, and DestroyDiagramControls stops
// at the first id that has no window, or at 31700.
constexpr int16_t PlantSchematicScreen = 17;
constexpr UINT FirstPlantControlId = 31650;
constexpr UINT PlantControlIdEnd = 31700;
constexpr COLORREF NotApplicableGrey = RGB(128, 128, 128);

// The width of the data window's raised edge.
int DataWindowBevel()
{
    // Example: a screen factor of 2.5 gives 4 pixels; the result is truncated.
    return static_cast<int>(ScreenSizeFactorX * 1.6);
}

bool IsComboInStoreRange(UINT id)
{
    // Combo boxes with ids in this range have their selection changes turned into a posted store
    // message by OnCommand.
    return id >= 11500 && id <= 31999;
}

// A label's or line's design coordinate through the conversions its record
// asks for: the character ratios, the full-screen factor, the zoom.
double Converted(int16_t value, BOOL scale, BOOL stretch, BOOL zoom, double charRatio, double screenFactor,
                 double zoomFactor)
{
    // Each factor is applied only when its flag is set. Example: value 10 with scale and zoom set,
    // a character ratio of 1.5 and a zoom of 2 gives 30; the screen factor is left out.
    double v = value;
    if (scale)
        v *= charRatio;
    if (stretch)
        v *= screenFactor;
    if (zoom)
        v *= zoomFactor;
    return v;
}

double CharX()
{
    return ScreenCharWidth / static_cast<double>(DesignCharWidth);
}

double CharY()
{
    return ScreenCharHeight / static_cast<double>(DesignCharHeight);
}

// Whether a design point lies in one of the case's boxes (a negative right
// or bottom reaching to the edge).
bool InCaseBox(const CPXCase& screenCase, int x, int y)
{
    // The test is made in design coordinates, before any conversion. Example: a box with left 10
    // and right -1 contains x 500.
    for (int i = 0; i < screenCase.m_rects.GetSize(); ++i) {
        const CPXRect* box = screenCase.m_rects.GetAt(i);
        if (box && box->m_nLeft <= x && (x <= box->m_nRight || box->m_nRight < 0) && box->m_nTop <= y &&
            (y <= box->m_nBottom || box->m_nBottom < 0))
            return true;
    }
    return false;
}

} // namespace

template <class Visit> bool CPanorixFormView::ForEachDataCase(Visit visit)
{
    // Returns false and visits nothing when the current state has no data window; otherwise the
    // data pair of watch arrays goes along with the walk.
    CPXDataWin* definition = PXGETDATAWINDOW(CurrentModuleState, -1);
    if (!definition)
        return false;
    VisitScreenCases(GetDocument(), definition->m_rootCase, m_aDataWatchCommands, m_aDataWatchKeywords,
                     visit);
    return true;
}

template <class Visit>
bool CPanorixFormView::ForEachDiagramCase(int16_t screen, int16_t subScreen, Visit visit)
{
    CPXDiagWin* definition = PXGETDIAGWINDOW(screen, subScreen);
    if (!definition)
        return false;
    VisitScreenCases(GetDocument(), definition->m_rootCase, m_aDiagramWatchCommands, m_aDiagramWatchKeywords,
                     visit);
    return true;
}

template <class ForEach> void CPanorixFormView::DestroyCaseControls(ForEach forEach)
{
    // Destroys the window of each record with a nonzero id in the visited cases; a record whose
    // window does not exist is passed over.
    forEach([this](CPXCase& screenCase) {
        for (int i = 0; i < screenCase.m_controls.GetSize(); ++i) {
            const CPXControl* record = screenCase.m_controls.GetAt(i);
            if (!record || !record->m_nID)
                continue;
            if (HWND window = ::GetDlgItem(m_hWnd, record->m_nID))
                ::DestroyWindow(window);
        }
    });
}

int16_t DataWindowPixels(const CPXDataWin& definition, int available, BOOL scaled)
{
    // A negative height means the window takes all the available height except the scaled size.
    // Example: available 600, height -200 and ScaleY(200) of 250 leave 350. The result is never
    // below 0. A positive height is scaled only when asked.
    int height = definition.m_nHeight;
    if (height < 0)
        return static_cast<int16_t>(std::max(0, available - ScaleY(-height)));
    return static_cast<int16_t>(scaled ? ScaleY(height) : height);
}

int CPanorixFormView::BarsHeight()
{
    return MainFrameBarsHeight(MainFrameNavBarFlags());
}

void CPanorixFormView::InvalidateDiagramArea(BOOL erase)
{
    CRect window;
    GetWindowRect(&window);
    // The diagram area is the band from the top of the view down to the data window's top, which
    // is measured from the window's height.
    CRect area(0, 0, FullScreenWidth, window.Height() - m_nDataWindowHeight);
    InvalidateRect(&area, erase);
}

void CPanorixFormView::InvalidateDataArea(BOOL erase)
{
    CRect window;
    GetWindowRect(&window);
    CRect area(0, window.Height() - m_nDataWindowHeight, FullScreenWidth, window.Height());
    InvalidateRect(&area, erase);
}

void CPanorixFormView::ShowDataControls(CPXDataWin* dataWindow)
{
    // A null argument uses the current state's definition. The walk follows SelectScreenCase from
    // the root, so only the controls of the selected cases are shown or hidden.
    CPXDataWin* definition = dataWindow ? dataWindow : PXGETDATAWINDOW(CurrentModuleState, -1);
    if (!definition)
        return;
    int show = MainFrameDataWindowShown() ? SW_SHOW : SW_HIDE;
    for (CPXCase* each = &definition->m_rootCase; each;
         each = SelectScreenCase(GetDocument(), each, m_aDataWatchCommands, m_aDataWatchKeywords))
        for (int i = 0; i < each->m_controls.GetSize(); ++i)
            if (const CPXControl* record = each->m_controls.GetAt(i); record && record->m_nID)
                if (HWND window = ::GetDlgItem(m_hWnd, record->m_nID))
                    ::ShowWindow(window, show);
}

void CPanorixFormView::WatchConditionKeyword(int16_t command, int16_t keyword, int16_t diagram)
{
    // A nonzero diagram argument chooses the diagram pair. The two arrays stay parallel, index for
    // index, and a pair that is already present is not added again.
    CIntArray& commands = diagram ? m_aDiagramWatchCommands : m_aDataWatchCommands;
    CIntArray& keywords = diagram ? m_aDiagramWatchKeywords : m_aDataWatchKeywords;
    for (int i = 0; i < commands.GetSize(); ++i)
        if (commands[i] == command && keywords[i] == keyword)
            return;
    commands.Add(command);
    keywords.Add(keyword);
}

BOOL CPanorixFormView::OnCommand(WPARAM wParam, LPARAM lParam)
{
    constexpr UINT SelectionChange = 1; // CBN_SELCHANGE
    // A selection change from a combo box in the store range is answered by posting that box
    // WM_STOREVALUE, and it is not passed on to the form view.
    if (HIWORD(lParam) == SelectionChange && IsComboInStoreRange(LOWORD(wParam))) {
        CWnd* child = CWnd::FromHandlePermanent(HWND(LOWORD(lParam)));
        if (dynamic_cast<CKAPComboBox*>(child)) {
            child->PostMessage(WM_STOREVALUE, 0, 0);
            return TRUE;
        }
    }
    return CFormView::OnCommand(wParam, lParam);
}

void CPanorixFormView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    // The scroll size is the full screen width by the usable height less the bars.
    SetScrollSizes(MM_TEXT, CSize(FullScreenWidth, UsableScreenHeight - BarsHeight()));
    ReevaluateModuleComponent(this, CurrentModuleState);
}

void CPanorixFormView::CreateScreenControls(CWnd* parent)
{
    // The available height is the full-screen client height less the menu and the bars. The data
    // window sits at its bottom, and the controls' design y of 0 falls at its top.
    int available = GetSystemMetrics(SM_CYFULLSCREEN) - GetSystemMetrics(SM_CYMENU) - BarsHeight();
    CPXDataWin* definition = PXGETDATAWINDOW(CurrentModuleState, -1);
    // The help topic is cleared to 0 when the state has no data window.
    m_lDataWindowHelpTopic = definition ? definition->m_nValue1 : 0;
    if (!definition)
        return;
    m_nDataWindowHeight = DataWindowPixels(*definition, available, TRUE);
    int top = available - m_nDataWindowHeight;
    RecordPlacement placement{.yOffset = static_cast<int16_t>(top),
                              .controlWidth = FullScreenWidth,
                              .grids = TRUE,
                              .gridWidth = FullScreenWidth,
                              .gridHeight = UsableScreenHeight - BarsHeight()};
    ForEachDataCase([&](CPXCase& screenCase) {
        for (int i = 0; i < screenCase.m_controls.GetSize(); ++i) {
            const CPXControl* record = screenCase.m_controls.GetAt(i);
            if (!record)
                continue;
            CWnd* made = CreateRecordControl(parent, *record, placement);
            // Only a map combo that was actually made copies its configuration's extent and id
            // into the view. If there are several, the last one made wins.
            if (!made || record->m_nType != ControlTypeMapCombo)
                continue;
            if (const CPXVLMapCombo* map = PXGETVLMAPCOMBO(record->m_nKeyword)) {
                m_lMapLeft = map->m_lLeft;
                m_lMapRight = map->m_lRight;
                m_lMapTop = map->m_lTop;
                m_lMapBottom = map->m_lBottom;
                m_lMapWidth = map->m_lWidth;
                m_lMapHeight = map->m_lHeight;
                m_lMapComboId = record->m_nID;
            }
        }
    });
    // While the data window is hidden, the new controls are hidden at once.
    if (!MainFrameDataWindowShown())
        ShowDataControls(nullptr);
}

// Makes nothing: the base view has no diagram controls of its own.
void CPanorixFormView::CreateDiagramControls(CWnd*) {}

void CPanorixFormView::SetDiagramScreen(int16_t screen)
{
    m_nDiagramScreen = screen;
    const CPXDiagWin* definition = PXGETDIAGWINDOW(screen, -1);
    // The help topic is 0 when the screen has no diagram definition.
    m_lScreenHelpTopic = definition ? definition->m_nValue1 : 0;
}

void CPanorixFormView::ForEachDiagramRecord(int16_t screen,
                                            const std::function<void(const CPXControl&)>& visit)
{
    ForEachDiagramCase(screen, -1, [&](CPXCase& screenCase) {
        for (int i = 0; i < screenCase.m_controls.GetSize(); ++i)
            if (const CPXControl* record = screenCase.m_controls.GetAt(i))
                visit(*record);
    });
}

int CPanorixFormView::CreateDiagramIconButtons(CWnd* parent, int16_t screen, double xFactor, double yFactor)
{
    int made = 0;
    // Only the icon buttons that CreateForItem reports as made are counted; other records of the
    // diagram are passed over.
    ForEachDiagramRecord(screen, [&](const CPXControl& record) {
        if (record.m_nType == ControlTypeIconButton &&
            CKAPIconBtn::CreateForItem(parent, record, xFactor, yFactor))
            ++made;
    });
    return made;
}

void CPanorixFormView::DestroyScreenControls()
{
    DestroyCaseControls([this](auto visit) { ForEachDataCase(visit); });
    // The watch arrays are cleared only after the walk, which is handed them.
    m_aDataWatchCommands.RemoveAll();
    m_aDataWatchKeywords.RemoveAll();
}

void CPanorixFormView::DestroyDiagramControls()
{
    // States 33 and 34 destroy every icon-button child. The plant schematic destroys ids from
    // 31650 up to the first gap. Any other screen destroys the windows named by its diagram cases.
    if (CurrentModuleState == 33 || CurrentModuleState == 34) {
        for (HWND each : ChildWindows(this))
            if (dynamic_cast<CKAPIconBtn*>(CWnd::FromHandlePermanent(each)))
                ::DestroyWindow(each);
    } else if (m_nDiagramScreen == PlantSchematicScreen) {
        for (UINT id = FirstPlantControlId; id < PlantControlIdEnd; ++id) {
            HWND window = ::GetDlgItem(m_hWnd, static_cast<int>(id));
            if (!window)
                break;
            ::DestroyWindow(window);
        }
    } else {
        DestroyCaseControls([this](auto visit) { ForEachDiagramCase(m_nDiagramScreen, -1, visit); });
    }
    // These shared flags are reset the same way OnSetFocus resets them.
    SkipLocateRebuild = 0;
    DiagramDrawnFlag = 1;
    m_aDiagramWatchCommands.RemoveAll();
    m_aDiagramWatchKeywords.RemoveAll();
}

void CPanorixFormView::RedrawScreenControls()
{
    ForEachDataCase([this](CPXCase& screenCase) {
        for (int i = 0; i < screenCase.m_controls.GetSize(); ++i)
            if (const CPXControl* record = screenCase.m_controls.GetAt(i); record && record->m_nID)
                if (HWND window = ::GetDlgItem(m_hWnd, record->m_nID))
                    ::RedrawWindow(window, nullptr, HRGN{}, RDW_INVALIDATE | RDW_UPDATENOW);
    });
}

void CPanorixFormView::DrawControlFrame(int16_t id, int16_t flagA, int16_t flagB)
{
    CWnd* child = GetDlgItem(id);
    if (!child)
        return;
    // The box is drawn in the client area, so it is placed from the client
    // area's origin, inside the view's border.
    CPoint origin(0, 0);
    ClientToScreen(&origin);
    CRect control;
    child->GetWindowRect(&control);
    // The box lies left of the control: it is 8 scaled design units wide, ends 2 pixels before the
    // control and starts 1 pixel above it. An edit box moves the top up 2 and the right edge 3
    // left; a nav edit moves both edges 2 further left.
    int top = control.top - origin.y - 1;
    int bottom = control.bottom - origin.y;
    int right = control.left - origin.x - 2;
    int left = right - ScaleX(8);
    if (auto* edit = dynamic_cast<CKAPEdit*>(child)) {
        top -= 2;
        right -= 3;
        if (edit->m_binding.controlType == ControlTypeNavEdit) {
            left -= 2;
            right -= 2;
        }
    }
    CClientDC dc(this);
    // The area is cleared with the button face only when both flags are 0. The value-source
    // letters are drawn in every case.
    if (!flagA && !flagB) {
        CRect box(left - 2, top, right, bottom);
        // The box of a control at the top of the data window reaches over
        // the window's raised edge, which only a paint of the data window
        // draws again: the box is cleared inside the edge.
        if (MainFrameDataWindowShown() && PXGETDATAWINDOW(CurrentModuleState, -1) &&
            control.top - origin.y >= DataWindowBand().top)
            box &= DataWindowInside();
        dc.FillRect(&box, &SharedDrawing->buttonFaceBrush);
    }
    DrawValueSourceLetters(&dc, child, right, top, ScaleY(12));
}

void CPanorixFormView::RedrawControlLabel(int16_t id, int16_t state)
{
    const CPXControl* found = nullptr;
    // The first matching record in the visited data cases is kept.
    ForEachDataCase([&](CPXCase& screenCase) {
        if (!found)
            found = FindCaseControl(screenCase, id);
    });
    if (!found)
        return;
    // On the client area, where the paint draws it.
    CClientDC dc(this);
    dc.SetBkMode(TRANSPARENT);
    CRect view;
    GetWindowRect(&view);
    // The state argument is passed on as DrawItemLabel's not-applicable flag.
    DrawItemLabel(&dc, found, IsCtrlLocked(this, id), state, view);
}

void CPanorixFormView::DrawItemLabel(CDC* dc, const CPXControl* record, BOOL locked, BOOL notApplicable,
                                     const CRect& view)
{
    // Label positions are scaled design units measured from the data window's top.
    int top = view.Height() - m_nDataWindowHeight;
    COLORREF before = dc->GetTextColor();
    COLORREF colour = notApplicable ? NotApplicableGrey : before;
    if (!record->m_strText1.IsEmpty())
        DrawScreenText(dc, GetStyleFont(FontNormal, 0, 0), static_cast<UINT>(record->m_nJustification),
                       colour, ScaleX(record->m_nLabelX), top + ScaleY(record->m_nLabelY),
                       record->m_strText1);
    if (ShowsUnitsLabel(*record)) {
        CString units = UnitsLabel(record->m_nUnits);
        if (!units.IsEmpty())
            DrawScreenText(dc, GetStyleFont(FontDialog, 0, 0),
                           static_cast<UINT>(record->m_nUnitsJustification), colour,
                           ScaleX(record->m_nUnitsX), top + ScaleY(record->m_nUnitsY), units);
    }
    // The caller's text colour is restored before the edit frames are drawn, so the frames do not
    // take on the grey.
    dc->SetTextColor(before);
    // Only the two edit kinds get a frame; an edit with no window gets none.
    if (record->m_nType != ControlTypeEdit && record->m_nType != ControlTypeNavEdit)
        return;
    CWnd* edit = GetDlgItem(record->m_nID);
    if (!edit)
        return;
    if (record->m_nType == ControlTypeEdit)
        DrawEditFrame(dc, edit, locked, TRUE);
    else
        DrawNavEditFrame(dc, edit);
}

CRect CPanorixFormView::DataWindowBand()
{
    CRect view;
    GetWindowRect(&view);
    // Example: a 700-pixel view with a 200-pixel data window gives a band from 500 down to 697,
    // one pixel short of the full width.
    return CRect(0, view.Height() - m_nDataWindowHeight, FullScreenWidth - 1, view.Height() - 3);
}

CRect CPanorixFormView::DataWindowInside()
{
    CRect inside = DataWindowBand();
    // The black outline drawn on a white background, then the bevel.
    int edge = DataWindowBevel() + (BlackDiagramBackground ? 0 : 1);
    inside.InflateRect(-edge, -edge);
    return inside;
}

void CPanorixFormView::DrawDataWindow(CDC* dc)
{
    if (!PXGETDATAWINDOW(CurrentModuleState, -1))
        return;
    CRect view;
    GetWindowRect(&view);
    int height = view.Height();
    int top = height - m_nDataWindowHeight;
    CRect band = DataWindowBand();
    // The raised edge is drawn first; the labels, frames, statics, texts and lines then go inside
    // it.
    Draw3DRect(dc, band.top, band.bottom, band.left, band.right, DataWindowBevel(), FALSE,
               !BlackDiagramBackground);
    dc->SetBkMode(TRANSPARENT);
    ForEachDataCase([&](CPXCase& screenCase) {
        for (int i = 0; i < screenCase.m_controls.GetSize(); ++i) {
            const CPXControl* record = screenCase.m_controls.GetAt(i);
            if (!record)
                continue;
            switch (record->m_nType) {
            case ControlTypeEdit:
            case ControlTypeNavEdit:
            case ControlTypeCombo:
            case ControlTypeMapCombo:
                DrawItemLabel(dc, record, IsCtrlLocked(this, record->m_nID),
                              IsCtrlNotApplicable(this, record->m_nID), view);
                // Only bound controls get the frame. Flag B set to 1 keeps the paint from clearing
                // the box.
                if (record->m_nCommand != UnboundCommand)
                    DrawControlFrame(record->m_nID, 0, 1);
                break;
            case RecordStatic: {
                int x = ScaleX(record->m_nX);
                int y = ScaleY(record->m_nY);
                // A negative design x counts back from the window rectangle's right, and a
                // negative y counts back from the data window's bottom.
                if (record->m_nX < 0)
                    x += view.right;
                if (record->m_nY < 0)
                    y += m_nDataWindowHeight;
                DrawStaticValue(dc, *record, x, top + y, TRUE);
                break;
            }
            default:
                break;
            }
        }
        for (int i = 0; i < screenCase.m_labels.GetSize(); ++i) {
            const CPXLabel* label = screenCase.m_labels.GetAt(i);
            if (label && !label->m_strText.IsEmpty())
                DrawScreenText(dc, GetStyleFont(static_cast<int16_t>(label->m_dwFont), 0, 0),
                               static_cast<UINT>(label->m_nJustification), dc->GetTextColor(),
                               ScaleX(label->m_nX), top + ScaleY(label->m_nY), label->m_strText);
        }
        for (int i = 0; i < screenCase.m_lines.GetSize(); ++i) {
            const CPXLine* line = screenCase.m_lines.GetAt(i);
            if (!line)
                continue;
            CPen pen(line->m_nStyle < 0 ? PS_SOLID : line->m_nStyle, line->m_nWidth,
                     RGB(line->m_nRed, line->m_nGreen, line->m_nBlue));
            // An end point of -1 reaches the full width, or 3 pixels above the bottom, which is
            // the band's bottom.
            int x2 = line->m_nX2 == -1 ? FullScreenWidth : ScaleX(line->m_nX2);
            int y2 = line->m_nY2 == -1 ? height - 3 : top + ScaleY(line->m_nY2);
            DrawLine(dc, &pen, ScaleX(line->m_nX1), top + ScaleY(line->m_nY1), x2, y2);
            // The shared black pen is selected again after each line, so the local pen is no
            // longer selected when it goes out of scope.
            dc->SelectObject(&SharedDrawing->blackPen);
        }
    });
}

void CPanorixFormView::DrawDiagramWindow(CDC* dc, double zoomX, double zoomY, int16_t screen,
                                         int16_t subScreen)
{
    if (!PXGETDIAGWINDOW(screen, subScreen))
        return;
    CRect whole;
    GetWindowRect(&whole);
    CRect area = whole;
    ScreenToClient(&area);
    // The diagram fills the client area, less the data window while it is shown. Boxes are drawn
    // first, so labels and lines lie on top of them.
    if (MainFrameDataWindowShown())
        area.bottom -= m_nDataWindowHeight;
    dc->FillRect(&area, BlackDiagramBackground ? &SharedDrawing->blackBrush : &SharedDrawing->whiteBrush);
    dc->SetBkMode(TRANSPARENT);
    COLORREF text = BlackDiagramBackground ? RGB(255, 255, 255) : RGB(0, 0, 0);
    dc->SetTextColor(text);
    int depth = area.Height();
    ForEachDiagramCase(screen, subScreen, [&](CPXCase& screenCase) {
        for (int i = 0; i < screenCase.m_rects.GetSize(); ++i)
            if (const CPXRect* box = screenCase.m_rects.GetAt(i))
                DrawScreenBox(dc, box, area, zoomX, zoomY);
        for (int i = 0; i < screenCase.m_labels.GetSize(); ++i) {
            const CPXLabel* label = screenCase.m_labels.GetAt(i);
            if (!label)
                continue;
            auto y = static_cast<int>(Converted(label->m_nY, label->m_bScale, label->m_bStretch,
                                                label->m_bZoom, CharY(), ScreenSizeFactorY, zoomY));
            // A label whose converted y is at or below the area's depth is skipped; it would fall
            // in the data window.
            if (y >= depth)
                continue;
            auto x = static_cast<int>(Converted(label->m_nX, label->m_bScale, label->m_bStretch,
                                                label->m_bZoom, CharX(), ScreenSizeFactorX, zoomX));
            // A label in one of the case's boxes stands on the box's fill.
            COLORREF colour = InCaseBox(screenCase, label->m_nX, label->m_nY) ? RGB(0, 0, 0) : text;
            DrawScreenText(dc, GetStyleFont(static_cast<int16_t>(label->m_dwFont), 0, 0),
                           static_cast<UINT>(label->m_nJustification), colour, x, y, label->m_strText);
            dc->SetTextColor(text);
        }
        for (int i = 0; i < screenCase.m_lines.GetSize(); ++i) {
            const CPXLine* line = screenCase.m_lines.GetAt(i);
            if (!line)
                continue;
            auto convert = [&](int16_t value, bool vertical) {
                double v = vertical ? Converted(value, line->m_bScale, line->m_bStretch, line->m_bZoom,
                                                CharY(), ScreenSizeFactorY, zoomY)
                                    : Converted(value, line->m_bScale, line->m_bStretch, line->m_bZoom,
                                                CharX(), ScreenSizeFactorX, zoomX);
                int converted = static_cast<int>(v);
                // A negative coordinate counts back from the window's far edge. Example: width 800
                // and a converted -10 give 800 - 10 + 1 = 791.
                if (value < 0)
                    converted = (vertical ? whole.Height() : whole.Width()) + converted + 1;
                return converted;
            };
            auto y1Plain = static_cast<int>(Converted(line->m_nY1, line->m_bScale, line->m_bStretch,
                                                      line->m_bZoom, CharY(), ScreenSizeFactorY, zoomY));
            // The depth check uses the start y before that adjustment, so a line with a negative
            // start y is always drawn.
            if (y1Plain >= depth)
                continue;
            int x1 = convert(line->m_nX1, false), y1 = convert(line->m_nY1, true);
            int x2 = convert(line->m_nX2, false), y2 = convert(line->m_nY2, true);
            bool horizontal = y1 == y2;
            // A horizontal line's width is converted with the vertical factors; any other line's
            // width uses the horizontal ones.
            auto width = static_cast<int>(Converted(line->m_nWidth, line->m_bScale, line->m_bStretch,
                                                    line->m_bZoom, horizontal ? CharY() : CharX(),
                                                    horizontal ? ScreenSizeFactorY : ScreenSizeFactorX,
                                                    horizontal ? zoomY : zoomX));
            COLORREF colour = RGB(line->m_nRed, line->m_nGreen, line->m_nBlue);
            // White on white would not show.
            if (colour == RGB(255, 255, 255) && !BlackDiagramBackground)
                colour = RGB(0, 0, 0);
            CPen pen(line->m_nStyle < 0 ? PS_SOLID : line->m_nStyle, width, colour);
            DrawArrowLine(dc, &pen, colour, line->m_nArrow, x1, y1, x2, y2, zoomX, zoomY);
            dc->SelectObject(&SharedDrawing->blackPen);
        }
        for (int i = 0; i < screenCase.m_controls.GetSize(); ++i) {
            const CPXControl* record = screenCase.m_controls.GetAt(i);
            if (!record || record->m_nType != RecordStatic)
                continue;
            int x = ScaleX(record->m_nX);
            int y = ScaleY(record->m_nY);
            // A negative position of a static record counts back from the area's width or height.
            if (record->m_nX < 0)
                x += area.Width();
            if (record->m_nY < 0)
                y += area.Height();
            DrawStaticValue(dc, *record, x, y, TRUE);
            dc->SetTextColor(text);
        }
    });
    // The shared flag is set after every diagram paint that had a definition.
    DiagramDrawnFlag = 1;
}

void CPanorixFormView::OnRefreshAll()
{
    for (HWND each : ChildWindows(this)) {
        if (!::IsWindow(each))
            continue;
        ::SendMessage(each, WM_REFRESHVALUE, 0, 0);
        const BindingRecord* binding = DataBinding(CWnd::FromHandlePermanent(each));
        if (binding && binding->command != 0)
            DrawControlFrame(static_cast<int16_t>(::GetDlgCtrlID(each)), 0, 0);
    }
}

HBRUSH CPanorixFormView::OnCtlColor(CDC* dc, CWnd* window, UINT type)
{
    HBRUSH brush = CFormView::OnCtlColor(dc, window, type);
    // Icon buttons take the diagram's background colour; every other child goes to
    // ValueStatusCtlColor with the default brush.
    if ((type == CTLCOLOR_BTN || type == CTLCOLOR_MSGBOX) && dynamic_cast<CKAPIconBtn*>(window)) {
        dc->SetBkColor(BlackDiagramBackground ? RGB(0, 0, 0) : RGB(255, 255, 255));
        return BlackDiagramBackground ? SharedDrawing->blackBrush : SharedDrawing->whiteBrush;
    }
    return ValueStatusCtlColor(this, dc, window, type, brush, FALSE);
}

HBRUSH CPanorixFormView::DiagramBackgroundColor(CDC* dc, CWnd* window, UINT type, BOOL buttonFace)
{
    // Asked for while the program's drawing objects are gone at its end:
    // left to the default colours.
    if (!SharedDrawing)
        return HBRUSH();
    // The view itself and dialog backgrounds get the diagram background. Among children, only a
    // CKAPButton gets a colour, either the button face or white; any other child gets a null
    // brush.
    if (window == this || type == CTLCOLOR_DLG)
        return BlackDiagramBackground ? SharedDrawing->blackBrush : SharedDrawing->whiteBrush;
    if (!dynamic_cast<CKAPButton*>(window))
        return HBRUSH();
    if (buttonFace) {
        dc->SetBkColor(::GetSysColor(COLOR_BTNFACE));
        return SharedDrawing->buttonFaceBrush;
    }
    dc->SetBkColor(RGB(255, 255, 255));
    return SharedDrawing->whiteBrush;
}

void CPanorixFormView::OnSetFocus(CWnd* oldWindow)
{
    SkipLocateRebuild = 0;
    DiagramDrawnFlag = 1;
    CFormView::OnSetFocus(oldWindow);
}

LRESULT CPanorixFormView::OnGetNavBarFlags(WPARAM, LPARAM)
{
    return m_nNavBarFlags;
}

LRESULT CPanorixFormView::OnRefreshAllMessage(WPARAM, LPARAM)
{
    OnRefreshAll();
    return 1;
}

LRESULT CPanorixFormView::OnDataChanged(WPARAM, LPARAM)
{
    // A modified keyword in either watch pair navigates to the current state again; otherwise only
    // the modified controls are refreshed. Both ways return 1.
    if (AnyKeywordModified(m_aDataWatchCommands, m_aDataWatchKeywords) ||
        AnyKeywordModified(m_aDiagramWatchCommands, m_aDiagramWatchKeywords)) {
        // The whole screen is made again: this view goes with it.
        MainFrameNavigateTo(static_cast<unsigned>(CurrentModuleState));
        return 1;
    }
    RefreshModifiedControls(this, 1);
    return 1;
}

LRESULT CPanorixFormView::OnReloadGrids(WPARAM wParam, LPARAM)
{
    ReloadGrids(this, static_cast<int16_t>(wParam));
    return 0;
}

LRESULT CPanorixFormView::OnQuerySelChange(WPARAM, LPARAM)
{
    // Always answers 1 to a selection-change query.
    return 1;
}

LRESULT CPanorixFormView::OnDrawCtrlFrame(WPARAM wParam, LPARAM lParam)
{
    // lParam is passed as flag A, so a nonzero value leaves the box uncleared.
    DrawControlFrame(static_cast<int16_t>(wParam), static_cast<int16_t>(lParam), 0);
    return 0;
}

LRESULT CPanorixFormView::OnRedrawLabel(WPARAM wParam, LPARAM lParam)
{
    // Only the low word of lParam is used, as the label's not-applicable state.
    RedrawControlLabel(static_cast<int16_t>(wParam), static_cast<int16_t>(LOWORD(lParam)));
    return 0;
}
