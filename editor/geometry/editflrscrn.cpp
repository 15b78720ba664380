/*
 * Lays out and runs the floor editing screen. LayoutFloorScreen turns the height left above the
 * data window into pixel places, and OnInitialUpdate uses them once to create the bay window, the
 * four bay-type buttons and the floor diagram; DrawLabels paints the labels around them. The
 * diagram reports the pointer through four WM_DIAGMOUSEX/Y messages per move: exact x and y with
 * wParam 10, then the grid point with its precision, and only the last of them repaints the
 * read-out from the values kept in TheFloorEditState. A type button opens a CBayListBox beside it.
 * The list sends its choice back as WM_STOREVALUE and, on losing the focus, re-enables the diagram
 * through WM_CTRLFOCUS and closes itself.
 */
#include "geometry/editflrscrn.h"

#include "base/drawing.h"
#include "base/messages.h"
#include "base/utilities.h"
#include "geometry/bays.h"
#include "geometry/floordiag.h"
#include "geometry/flooreditstate.h"
#include "plan/floorplanindex.h"
#include "plan/geometrysettings.h"
#include "screens/frameservices.h"
#include "screens/kapbuttons.h"
#include "screens/screenservices.h"

#include "panorix/panorix.h"
#include "panorix/pxconfig.h"
#include "tessaro/tessaro.h"

#include <algorithm>
#include <cstdio>

IMPLEMENT_DYNCREATE(CEditFlrScrn, CPanorixFormView)
IMPLEMENT_DYNAMIC(CBayListBox, CListBox)

BEGIN_MESSAGE_MAP(CEditFlrScrn, CPanorixFormView)
ON_MESSAGE(WM_REBUILDSCREEN, OnRebuildScreen)
ON_MESSAGE(WM_CTRLFOCUS, OnCtrlFocus)
ON_MESSAGE(WM_STOREVALUE, OnStoreValue)
ON_MESSAGE(WM_DIAGMOUSEX, OnDiagMouseX)
ON_MESSAGE(WM_DIAGMOUSEY, OnDiagMouseY)
ON_WM_CTLCOLOR()
ON_WM_MOUSEMOVE()
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
ON_MESSAGE(WM_DRAWCTRLFRAME, OnDrawCtrlFrame)
ON_MESSAGE(WM_REDRAWLABEL, OnRedrawLabel)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CBayListBox, CListBox)
ON_WM_GETDLGCODE()
ON_WM_KEYDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

namespace {

// The most rows a bay list shows; fewer when the screen bottom would cut it off.
constexpr int MaxBayListRows = 7;

// Layout units to pixels, horizontally (h) and vertically (v); every place in the layout goes
// through them.
int h(int n)
{
    return ScaleX(n);
}
int v(int n)
{
    return ScaleY(n);
}

// Label colours follow the diagram background: white text on black, or black text on white.
COLORREF LabelTextColour()
{
    return BlackDiagramBackground ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

COLORREF LabelBackColour()
{
    return BlackDiagramBackground ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

// printf formats by number of decimals, indexed by the precision; ShowCoordinates indexes it only
// for 0 to 7.
const char* const Formats[8] = {"%.0f", "%.1f", "%.2f", "%.3f", "%.4f", "%.5f", "%.6f", "%.7f"};

} // namespace

// Stacks the left panel from the top: the bay window at v(32), the buttons v(20) below it, then
// two heading rows, each followed by a row of value boxes, while the diagram takes the rest of the
// width. In unscaled units with a bay height of B, the rows fall at B+104, B+122, B+152 and B+170,
// so the exact boxes end at B+140 and the grid boxes at B+188. A shorter height clears exactFits
// or gridFits, and the drawing code then leaves those rows out.
FloorScreenLayout LayoutFloorScreen(int height)
{
    FloorScreenLayout l;
    l.bayLeft = h(10);
    // The bay window spans BayWidth plus h(120) from its h(10) left edge; the bay lists take their
    // width from this span.
    l.bayRight = h(10) + BayWidth + h(120);
    l.bayTop = v(32);
    // One bay row: the icon margin above and below the bay plus one pixel; the bay lists use it as
    // their item height.
    l.bayRowHeight = 2 * v(4) + BayHeight + 1;
    l.iconMargin = v(4);
    l.diagram = CRect(l.bayRight + 10, 5, FullScreenWidth - 5, height - 5);
    l.buttonTop = v(32) + BayHeight + v(20);
    l.buttonHeight = v(22);
    l.buttonWidth = h(25);
    // Buttons sit h(35) apart, starting at h(20); OpenBayList repeats this formula to place a list
    // at its button's right edge.
    for (int i = 0; i < 4; ++i)
        l.buttonLeft[i] = h(20) + i * h(35);
    l.rows[0] = l.buttonTop + v(22) + v(30);
    l.rows[1] = l.rows[0] + v(18);
    l.rows[2] = l.rows[1] + v(30);
    l.rows[3] = l.rows[2] + v(18);
    l.boxes[0] = CRect(h(25), l.rows[1], h(70), l.rows[1] + v(18));
    l.boxes[1] = CRect(h(95), l.rows[1], h(140), l.rows[1] + v(18));
    l.boxes[2] = CRect(h(25), l.rows[3], h(70), l.rows[3] + v(18));
    l.boxes[3] = CRect(h(95), l.rows[3], h(140), l.rows[3] + v(18));
    // A value row fits only when the bottom of its boxes lies within the height, so the exact row
    // can fit while the grid row does not.
    l.exactFits = height >= l.boxes[0].bottom;
    l.gridFits = height >= l.boxes[2].bottom;
    return l;
}

// The bars are the frame's for the module, as for every module view: the
// module bar and the building bar (10) in the usual layout, and what the
// frame shows in the other layout or with the bars hidden.
CEditFlrScrn::CEditFlrScrn() : CPanorixFormView(101)
{
    m_nNavBarFlags = MainFrameNavBarFlags();
    // The flag lives in the shared edit state; setting it here makes the next OnInitialUpdate
    // create the controls instead of refreshing them.
    TheFloorEditState.FirstInitialUpdate = 1;
}

void CEditFlrScrn::OnInitialUpdate()
{
    m_nNavBarFlags = MainFrameNavBarFlags();
    CPanorixFormView::OnInitialUpdate();
    m_nAvailableHeight = UsableScreenHeight - MainFrameBarsHeight(m_nNavBarFlags);
    const CPXDataWin* definition = PXGETDATAWINDOW(CurrentModuleState, -1);
    // The data window's height, scaled like the screen when scaling is on; 0 when the state has no
    // definition.
    m_nDataWindowHeight =
        static_cast<int16_t>(definition ? (ScreenScaleOn ? ScaleY(definition->m_nHeight) : definition->m_nHeight) : 0);
    // The layout must exist before the controls below are created, because CreateDiagramControls
    // reads m_layout.
    LayoutScreen();
    // On the first update after construction the controls are created; on later updates the
    // existing controls and grids are only refreshed.
    if (TheFloorEditState.FirstInitialUpdate) {
        LoadPlanDisplayColors();
        CreateScreenControls(this);
        SetDiagramScreen(CurrentModuleState);
        CreateDiagramControls(this);
        TheFloorEditState.FirstInitialUpdate = 0;
    } else {
        OnRefreshAll();
        OnReloadGrids(0, 0);
    }
    // Both shared flags start cleared, so OnDraw paints again and the view counts as not yet
    // drawn.
    ViewDrawnFlag = 0;
    PopupListOpen = 0;
}

void CEditFlrScrn::LayoutScreen()
{
    int height = m_nAvailableHeight;
    if (MainFrameDataWindowShown())
        height -= m_nDataWindowHeight;
    // The factors scale an 800 by 360 design to the screen width and to the height left above a
    // shown data window; a height of 720 gives a vertical factor of 2.
    m_dDiagramFactorX = FullScreenWidth / 800.0;
    m_dDiagramFactorY = height / 360.0;
    m_layout = LayoutFloorScreen(height);
}

void CEditFlrScrn::CreateDiagramControls(CWnd*)
{
    // A control is kept only when its Create succeeds; a failed one is deleted and its pointer
    // stays null, which later code checks before use.
    const FloorScreenLayout& l = m_layout;
    auto* bay = new CBayWnd;
    CRect bayRect(l.bayLeft, l.bayTop, l.bayRight, l.bayTop + l.bayRowHeight);
    if (bay->Create(1, static_cast<int16_t>(l.iconMargin), BayWindowId, bayRect, this))
        m_pBayWnd = bay;
    else
        delete bay;

    static const char* const Captions[4] = {"\xD8", "E", "I", "U"};
    static const char* const Prompts[4] = {"Reset button message", "Exterior button message",
                                           "Interior button message", "Underground button message"};
    // The buttons get the ids BayResetButton to BayUndergroundButton in that order, so
    // OnStoreValue can tell them apart by id alone.
    for (int i = 0; i < 4; ++i) {
        auto* button = new CKAPButton;
        const UINT id = BayResetButton + i;
        CRect place(l.buttonLeft[i], l.buttonTop, l.buttonLeft[i] + l.buttonWidth, l.buttonTop + l.buttonHeight);
        if (button->Create(Captions[i], WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, place, this, id,
                           static_cast<int16_t>(id), ControlTypeButton, FontDialog, 0, Prompts[i], 1, 0, 0, 0, 0,
                           0, 0, 0))
            m_pButtons[i] = button;
        else
            delete button;
    }

    auto* diagram = new CFloorDiag;
    // The diagram fills the layout's right-hand area and is given the active reference of the
    // floor command from the plan index table.
    if (diagram->Create(this, l.diagram, FloorDiagramId, FloorDiagramId, 0,
                        GETACTIVEVYNREFERENCE(FloorPlanIndexTable[FloorPlanFloor]), 0, 1))
        m_pDiagram = diagram;
    else
        delete diagram;
}

void CEditFlrScrn::OnDraw(CDC* dc)
{
    // Nothing is painted while a pop-up list is open or before the shared drawing objects exist.
    if (PopupListOpen || !SharedDrawing)
        return;
    if (MainFrameDataWindowShown())
        DrawDataWindow(dc);
    DrawLabels(dc);
}

void CEditFlrScrn::DrawLabels(CDC* given)
{
    if (!SharedDrawing)
        return;
    // The layout is recomputed first, so the labels follow any change in the height or in whether
    // the data window is shown.
    LayoutScreen();
    CClientDC own(this);
    CDC* dc = given ? given : &own;
    const FloorScreenLayout& l = m_layout;
    // SaveDC and RestoreDC return the font, alignment and modes to what the context had before.
    int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(LabelTextColour());
    dc->SelectObject(GetStyleFont(FontNormal, 0, 0));
    // The axis letters are right-aligned at h(22) and h(92), just left of the boxes that start at
    // h(25) and h(95).
    dc->SetTextAlign(TA_RIGHT | TA_TOP);
    if (l.exactFits) {
        dc->TextOut(h(22), l.rows[1], "X:");
        dc->TextOut(h(92), l.rows[1], "Y:");
        if (l.gridFits) {
            dc->TextOut(h(22), l.rows[3], "X:");
            dc->TextOut(h(92), l.rows[3], "Y:");
        }
    }
    dc->SelectObject(GetStyleFont(FontItalicUnderlined, 0, 0));
    dc->SetTextAlign(TA_LEFT | TA_TOP);
    // The exact heading is drawn even when its value row does not fit; the grid heading is drawn
    // only when the grid row fits.
    dc->TextOut(h(8), l.rows[0], "Building Coordinates:");
    if (l.gridFits)
        dc->TextOut(h(8), l.rows[2], "Closest Grid Point:");
    dc->RestoreDC(saved);
    // The type label is drawn without repainting the bay window.
    ViewDrawnFlag = 1;
    DrawBayTypeLabel(0);
}

void CEditFlrScrn::DrawBayTypeLabel(int16_t repaintBay)
{
    if (!SharedDrawing)
        return;
    CClientDC dc(this);
    int saved = dc.SaveDC();
    dc.SelectObject(GetStyleFont(FontNormal, 0, 0));
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(LabelBackColour());
    dc.SetTextColor(LabelTextColour());
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    const int f = GetStyleFontHeight(FontNormal, 0, 0);
    // An opaque, clipped band just above the bay window at v(32), one font height plus v(5) tall;
    // filling it clears any longer text drawn there before.
    CRect place(m_layout.bayLeft - h(5), v(32) - f - v(5), m_layout.bayRight, v(32) - 2);
    CString text = CString("Bay Type:  ") + BayTypeName(SelectedBayType);
    dc.ExtTextOut(place.left, place.top, ETO_OPAQUE | ETO_CLIPPED, &place, text, text.GetLength(), nullptr);
    dc.RestoreDC(saved);
    if (repaintBay && m_pBayWnd) {
        m_pBayWnd->Invalidate(TRUE);
        m_pBayWnd->UpdateWindow();
    }
}

void CEditFlrScrn::ShowCoordinates(float exactX, float exactY, float gridX, float gridY, int16_t precision)
{
    // Nothing is drawn when even the exact row does not fit.
    if (!m_layout.exactFits || !SharedDrawing)
        return;
    CClientDC dc(this);
    int saved = dc.SaveDC();
    dc.SelectObject(GetStyleFont(FontNormal, 0, 0));
    dc.SetTextColor(LabelTextColour());
    dc.SetBkColor(LabelBackColour());
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    const float values[4] = {exactX, exactY, gridX, gridY};
    // Only 0 to 7 can index Formats. Any other precision, such as the -1 from OnMouseMove, blanks
    // the boxes, empties m_shownValues and clears the shown flag.
    const bool valid = precision >= 0 && precision <= 7;
    for (int i = 0; i < 4; ++i) {
        if (i >= 2 && !m_layout.gridFits)
            break;
        CString text;
        if (valid) {
            char buffer[64];
            // With precision 2, a value of 1234.5 is first written as 1234.50 and then handed to
            // InsertThousandsCommas.
            std::snprintf(buffer, sizeof buffer, Formats[precision], static_cast<double>(values[i]));
            text = buffer;
            InsertThousandsCommas(text, values[i], precision);
        }
        const CRect& box = m_layout.boxes[i];
        // The blank text is drawn opaque, so the whole box is cleared to the background.
        CString written = valid ? text : CString("          ");
        dc.ExtTextOut(box.left + 1, box.top, ETO_OPAQUE, &box, written, written.GetLength(), nullptr);
        m_shownValues[i] = text;
    }
    dc.RestoreDC(saved);
    m_bCoordinatesShown = valid ? 1 : 0;
}

LRESULT CEditFlrScrn::OnRebuildScreen(WPARAM, LPARAM)
{
    DrawLabels();
    return 1;
}

LRESULT CEditFlrScrn::OnDiagMouseX(WPARAM wParam, LPARAM lParam)
{
    // The diagram sends hundredths, so an lParam of 12345 becomes 123.45. A wParam of 10 marks the
    // exact value; any other value is the grid value's precision.
    const float value = static_cast<int32_t>(lParam) / 100.0f;
    (wParam == 10 ? TheFloorEditState.ExactX : TheFloorEditState.GridX) = value;
    return 1;
}

LRESULT CEditFlrScrn::OnDiagMouseY(WPARAM wParam, LPARAM lParam)
{
    const float value = static_cast<int32_t>(lParam) / 100.0f;
    // The grid y comes last of the four messages per move, so only it repaints, with its wParam as
    // the precision; the exact y is only stored.
    if (wParam == 10)
        TheFloorEditState.ExactY = value;
    else
        ShowCoordinates(TheFloorEditState.ExactX, TheFloorEditState.ExactY, TheFloorEditState.GridX, value,
                        static_cast<int16_t>(wParam));
    return 1;
}

void CEditFlrScrn::OnMouseMove(UINT, CPoint)
{
    // Moves over the view outside the diagram blank the read-out once; the flag keeps later moves
    // from drawing it again.
    Default();
    if (m_bCoordinatesShown)
        ShowCoordinates(0, 0, 0, 0, -1);
}

LRESULT CEditFlrScrn::OnStoreValue(WPARAM wParam, LPARAM lParam)
{
    const auto id = static_cast<UINT>(wParam);
    // Reset clears the selected type to -1, redraws the label and the bay window, and keeps the
    // focus on the reset button.
    if (id == BayResetButton) {
        SelectedBayType = -1;
        DrawBayTypeLabel(1);
        if (CWnd* reset = GetDlgItem(BayResetButton))
            reset->SetFocus();
    } else if (id >= BayExteriorButton && id <= BayUndergroundButton) {
        OpenBayList(id);
    } else if (id >= BayListFirstId && id < BayListFirstId + BayTypeCount) {
        const auto type = static_cast<int16_t>(id - BayListFirstId);
        SelectedBayType = type;
        SetSelectedBay(type, static_cast<int32_t>(lParam));
        DrawBayTypeLabel(1);
        // The focus goes back to the type's button, which takes it from the list, so the list
        // closes.
        if (CWnd* button = GetDlgItem(static_cast<int>(BayExteriorButton + type)))
            button->SetFocus();
    }
    return 0;
}

void CEditFlrScrn::OpenBayList(UINT button)
{
    const FloorScreenLayout& l = m_layout;
    const auto type = static_cast<int16_t>(button - BayExteriorButton);
    // The list's left edge lies two pixels right of its button: h(20) plus the index times h(35)
    // is the button's left edge and h(25) its width, so the exterior button (index 1) gives
    // h(20)+h(35)+h(25)+2.
    const int left = h(20) + static_cast<int>(button - BayResetButton) * h(35) + h(25) + 2;
    const int top = l.buttonTop;
    const int row = l.bayRowHeight;
    // At most seven rows plus one pixel. A list that would pass the screen bottom is cut to the
    // whole rows that fit: rows of 40 with 200 pixels left give 5 rows and a height of 201.
    int rows = std::min<int>(BayCount(type), MaxBayListRows);
    int height = rows * row + 1;
    if (UsableScreenHeight - top < height) {
        rows = row ? (UsableScreenHeight - top) / row : 0;
        height = rows * row + 1;
    }
    const int width = (l.bayRight - l.bayLeft) + h(25);
    // The diagram stays disabled while the list is open. OnCtrlFocus enables it again when the
    // list loses the focus, and a failed Create enables it at once.
    if (m_pDiagram)
        m_pDiagram->EnableWindow(FALSE);
    auto* list = new CBayListBox;
    if (!list->Create(CRect(left, top, left + width, top + height), this, BayListFirstId + type, type,
                      static_cast<int16_t>(row), static_cast<int16_t>(v(4)), 1, static_cast<int16_t>(button))) {
        delete list;
        if (m_pDiagram)
            m_pDiagram->EnableWindow(TRUE);
        return;
    }
    // The list must get the focus, because losing the focus is what closes it.
    list->SetFocus();
}

LRESULT CEditFlrScrn::OnCtrlFocus(WPARAM wParam, LPARAM)
{
    const auto id = static_cast<UINT>(wParam);
    // Sent by a bay list as it loses the focus; the ids of other controls leave the diagram as it
    // is.
    if (id >= BayListFirstId && id < BayListFirstId + BayTypeCount && m_pDiagram && !m_pDiagram->IsWindowEnabled())
        m_pDiagram->EnableWindow(TRUE);
    return 0;
}

HBRUSH CEditFlrScrn::OnCtlColor(CDC* dc, CWnd* window, UINT type)
{
    // Dialog backgrounds follow the diagram background; KAP buttons get the button face or white,
    // and every other type gets the base class's colours.
    if (type == CTLCOLOR_DLG)
        return BlackDiagramBackground ? SharedDrawing->blackBrush : SharedDrawing->whiteBrush;
    if (type == CTLCOLOR_BTN && dynamic_cast<CKAPButton*>(window)) {
        if (DefaultDialogBackground) {
            dc->SetBkColor(::GetSysColor(COLOR_BTNFACE));
            return SharedDrawing->buttonFaceBrush;
        }
        dc->SetBkColor(RGB(255, 255, 255));
        return SharedDrawing->whiteBrush;
    }
    return CPanorixFormView::OnCtlColor(dc, window, type);
}

void CEditFlrScrn::OnDrawItem(int id, LPDRAWITEMSTRUCT item)
{
    // Owner-drawn items of a bay list go to that list, found through the map of permanent window
    // objects; every other item goes to the base class.
    if (auto* list = item ? dynamic_cast<CBayListBox*>(CWnd::FromHandlePermanent(item->hwndItem)) : nullptr)
        list->DrawItem(item);
    else
        CPanorixFormView::OnDrawItem(id, item);
}

void CEditFlrScrn::OnMeasureItem(int id, LPMEASUREITEMSTRUCT item)
{
    // Measuring is routed the same way, by control id; it runs while the list is still being
    // filled, so the list must already be findable then.
    CWnd* control = item ? GetDlgItem(static_cast<int>(item->CtlID)) : nullptr;
    if (auto* list = control ? dynamic_cast<CBayListBox*>(CWnd::FromHandlePermanent(control->m_hWnd)) : nullptr)
        list->MeasureItem(item);
    else
        CPanorixFormView::OnMeasureItem(id, item);
}

BOOL CBayListBox::Create(const RECT& rect, CWnd* parent, UINT id, int16_t bayType, int16_t itemHeight,
                         int16_t iconMargin, int16_t autoDelete, int16_t buttonId)
{
    // Every field is set before the window exists, because each InsertString into a
    // variable-height owner-drawn list sends WM_MEASUREITEM, which reads m_nItemHeight.
    m_nBayType = bayType;
    m_nAutoDelete = autoDelete;
    m_nButtonId = buttonId;
    m_nItemHeight = itemHeight;
    // Room for the drawn bay: the list's width less 20 pixels.
    m_nTextWidth = static_cast<int16_t>(rect.right - rect.left - 20);
    m_nIconMargin = iconMargin;
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_OWNERDRAWVARIABLE | LBS_NOTIFY;
    if (!CListBox::Create(style, rect, parent, id))
        return FALSE;
    // One empty entry per bay, with the bay's id as its item data; the entry that matches the
    // type's selected bay is preselected, otherwise the first one.
    int selected = 0;
    for (int16_t i = 0; i < BayCount(bayType); ++i) {
        const int32_t bay = GetBayId(bayType, i);
        int index = InsertString(-1, "");
        SetItemData(index, static_cast<DWORD>(bay));
        if (bay == GetSelectedBay(bayType))
            selected = index;
    }
    SetCurSel(selected);
    return TRUE;
}

void CBayListBox::MeasureItem(LPMEASUREITEMSTRUCT item)
{
    item->itemHeight = static_cast<UINT>(m_nItemHeight);
}

void CBayListBox::DrawItem(LPDRAWITEMSTRUCT item)
{
    // An itemID of -1 comes with an empty list; only draw, select and focus actions are handled.
    if (static_cast<int>(item->itemID) < 0 ||
        !(item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT | ODA_FOCUS)))
        return;
    CDC* dc = CDC::FromHandle(item->hDC);
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const COLORREF back = ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    const COLORREF text = ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    CBrush brush(back);
    CRect place(item->rcItem);
    dc->FillRect(&place, &brush);
    CPen pen(PS_SOLID, 1, text);
    // The bay is drawn inset by the icon margin, in the text colour for the item's state.
    if (!DrawBay(dc, static_cast<int16_t>(place.left + m_nIconMargin), static_cast<int16_t>(place.top + m_nIconMargin),
                 m_nTextWidth, &pen, text, m_nBayType, static_cast<int32_t>(item->itemData)))
        AfxMessageBox("DrawBay() Failed");
    if (item->itemState & ODS_FOCUS)
        dc->DrawFocusRect(&place);
}

UINT CBayListBox::OnGetDlgCode()
{
    // All keys reach OnKeyDown, so Tab, Escape and Enter act on the list instead of moving the
    // dialog focus.
    return DLGC_WANTALLKEYS;
}

void CBayListBox::Choose()
{
    CWnd* parent = GetParent();
    int selected = GetCurSel();
    // The list's id carries the bay type to the view; nothing is sent without a selection.
    if (parent && selected >= 0)
        parent->SendMessage(WM_STOREVALUE, static_cast<WPARAM>(GetDlgCtrlID()),
                            static_cast<LPARAM>(GetItemData(selected)));
}

void CBayListBox::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    switch (key) {
    case VK_TAB:
    // Tab and Escape give the focus back to the button that opened the list, or to the next tab
    // item (the previous one with Shift) when that button is gone; the list then closes on losing
    // the focus.
    case VK_ESCAPE: {
        CWnd* parent = GetParent();
        CWnd* button = parent ? parent->GetDlgItem(m_nButtonId) : nullptr;
        if (button) {
            button->SetFocus();
        } else if (parent) {
            HWND next = ::GetNextDlgTabItem(parent->m_hWnd, m_hWnd, (::GetKeyState(VK_SHIFT) & 0x8000) != 0);
            if (next)
                ::SetFocus(next);
        }
        return;
    }
    case VK_RETURN:
    case VK_SPACE:
        // Enter and Space choose the selected bay, as a double click does.
        Choose();
        return;
    default:
        CListBox::OnKeyDown(key, repeat, flags);
    }
}

void CBayListBox::OnLButtonDblClk(UINT, CPoint)
{
    Choose();
}

void CBayListBox::OnKillFocus(CWnd* next)
{
    CListBox::OnKillFocus(next);
    CWnd* parent = GetParent();
    // The view re-enables the diagram when it gets this message.
    if (parent)
        parent->SendMessage(WM_CTRLFOCUS, static_cast<WPARAM>(GetDlgCtrlID()), m_nBayType);
    // The close is posted, so the window goes away after this handler returns, not during the
    // focus change.
    PostMessage(WM_CLOSE);
    PopupListOpen = 0;
    if (parent)
        parent->UpdateWindow();
}

void CBayListBox::PostNcDestroy()
{
    CListBox::PostNcDestroy();
    // Lists opened by OpenBayList pass autoDelete 1, so they free themselves here.
    if (m_nAutoDelete)
        delete this;
}
