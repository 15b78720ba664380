/*
 * Shows a property sheet of pages described by PANORIX tab-dialog records, with each defined page
 * building its data controls from its screen cases. CKAPTabDlg adds one page for each page record
 * and marks the page whose id equals the sheet's id to build first. It makes its own tab row and
 * three buttons and lays them out around the active page. Changing tab goes through SetActivePage,
 * which may first ask the main frame for consent, destroys the old page's data controls and builds
 * the new page's. The sheet passes data-change, refresh and grid-reload messages on to its pages;
 * a page rebuilds itself when a keyword its conditions depend on has changed, and otherwise
 * refreshes its controls.
 */
#include "screens/kaptabdlg.h"

#include "base/drawing.h"
#include "base/waitcursor.h"
#include "screens/activecomponents.h"
#include "screens/frameservices.h"
#include "screens/kapcombo.h"
#include "screens/kapcontrols.h"
#include "screens/kapedit.h"
#include "screens/screencases.h"
#include "screens/screenpaint.h"
#include "screens/screenservices.h"

#include "panorix/panorix.h"

#include <algorithm>
#include <cstring>
#include <iterator>

IMPLEMENT_DYNAMIC(CKAPTabDlgPage, CPropertyPage)
IMPLEMENT_DYNAMIC(CKAPTabDlg, CPropertySheet)

BEGIN_MESSAGE_MAP(CKAPTabDlgPage, CPropertyPage)
ON_WM_CTLCOLOR()
ON_WM_CREATE()
ON_WM_PAINT()
ON_MESSAGE(WM_DRAWCTRLFRAME, OnDrawCtrlFrame)
ON_MESSAGE(WM_REDRAWLABEL, OnRedrawLabel)
ON_MESSAGE(WM_DATACHANGED, OnDataChanged)
ON_MESSAGE(WM_REFRESHALL, OnRefreshAll)
ON_MESSAGE(WM_RELOADGRIDS, OnReloadGrids)
ON_MESSAGE(WM_REBUILDSCREEN, OnRebuildScreen)
ON_MESSAGE(WM_QUERYSELCHANGE, OnQuerySelChange)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CKAPTabDlg, CPropertySheet)
ON_MESSAGE(WM_CREATE, OnCreateWindow)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_MESSAGE(WM_DATACHANGED, OnDataChanged)
ON_MESSAGE(WM_REFRESHALL, OnRefreshAll)
ON_MESSAGE(WM_RELOADGRIDS, OnReloadGrids)
ON_CONTROL(TCN_SELCHANGE, AFX_IDC_TAB_CONTROL, OnTabChanged)
END_MESSAGE_MAP()

namespace {

// The label colour for controls that are not applicable; all other labels are drawn in black.
constexpr COLORREF NotApplicableGrey = RGB(128, 128, 128);

// Only pages in this id range are built and painted from records; any other page skips both.
bool IsDefinedPage(int16_t pageId)
{
    return pageId >= 3000 && pageId <= 3999;
}

// The classes of the data controls a page makes from its records and in
// code. They are recognised by their runtime class names, so that the
// pages need not know every control's header.
constexpr const char* DataControlClasses[] = {
    "CKAPEdit",    "CKAPButton",  "CKAPComboBox", "CKAPBmpButton", "CKAPSpread",
    "CKAPIconBtn", "CKAPPicture", "CKAPGraph",    "CKAPHourWnd",   "CKAPElemListBox",
};

// Walks the whole runtime-class chain, so a class derived from any of the listed classes also
// counts; the names must match exactly.
bool IsDataControl(const CWnd* window)
{
    for (const CRuntimeClass* each = window->GetRuntimeClass(); each; each = each->m_pBaseClass)
        for (const char* name : DataControlClasses)
            if (std::strcmp(each->m_lpszClassName, name) == 0)
                return true;
    return false;
}

// The sheet's buttons, left to right: their ids, their captions' PANORIX
// strings, whether they start disabled, and the framework strings whose
// widths they take.
struct TabButton {
    UINT id;
    // The PANORIX string number of the button's caption; only the text before the first newline is
    // used.
    int16_t caption;
    // A window style bit that is ORed into the button's style when it is created.
    DWORD disabled;
    // Passed to ButtonWidth by RecalcLayout to size the button at the same table position.
    UINT widthString;
};
constexpr TabButton TabButtons[] = {
    {KapTabFirstButton, 100, WS_DISABLED, AFX_IDS_PS_OK},
    {IDOK, 101, 0, AFX_IDS_PS_CANCEL},
    {IDCANCEL, 102, WS_DISABLED, AFX_IDS_PS_APPLY_NOW},
};

// The layout's sizes in dialog units of the current page.
constexpr int ButtonWidthUnits = 50;
// OnCreate turns these into pixels with the active page's MapDialogRect, so they follow that
// page's font.
constexpr int ButtonHeightUnits = 14;
constexpr int ButtonGapUnits = 4;
constexpr int TabMarginUnits = 4;

} // namespace

// Destroys only those children that have a permanent CWnd of one of the listed classes, leaving
// other children in place; it does nothing for a null window or one without its window.
void DestroyDataControls(CWnd* window)
{
    if (!window || !window->m_hWnd)
        return;
    for (HWND each : ChildWindows(window)) {
        CWnd* child = CWnd::FromHandlePermanent(each);
        if (child && ::IsWindow(each) && IsDataControl(child))
            ::DestroyWindow(each);
    }
}

// The page

CKAPTabDlgPage::CKAPTabDlgPage() : CPropertyPage(KapTabPageTemplate) {}

// An empty or null caption is not stored. A nonzero build value makes the page build its controls
// in OnInitDialog.
CKAPTabDlgPage::CKAPTabDlgPage(int16_t pageId, int16_t secondWord, const char* caption, CPropertySheet* sheet,
                               int16_t build)
    : CPropertyPage(KapTabPageTemplate), m_nPageId(pageId), m_nSecondWord(secondWord), m_nBuild(build)
{
    if (caption && *caption)
        m_strCaption = caption;
    m_pSheet = sheet;
}

// Sizes the page to its sheet record: a scalable record is multiplied by the screen factors (a
// width of 400 at a factor of 1.25 gives 500), and any other record goes through ScaleX and
// ScaleY. The window keeps its place either way.
int CKAPTabDlgPage::OnCreate(LPCREATESTRUCT createStruct)
{
    if (CPropertyPage::OnCreate(createStruct) == -1)
        return -1;
    if (CPXTabDlgSheet* sheet = PXGETTABDLGWINDOW(m_nPageId)) {
        int width, height;
        if (sheet->m_bScalable) {
            width = static_cast<int>(sheet->m_nWidth * ScreenSizeFactorX);
            height = static_cast<int>(sheet->m_nHeight * ScreenSizeFactorY);
        } else {
            width = ScaleX(sheet->m_nWidth);
            height = ScaleY(sheet->m_nHeight);
        }
        SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return 0;
}

// A defined page either builds its controls now or, when it is not marked to build, only refreshes
// the controls it already has. Both happen before the base class's initialisation.
BOOL CKAPTabDlgPage::OnInitDialog()
{
    if (IsDefinedPage(m_nPageId)) {
        if (m_nBuild)
            CreateScreenControls();
        else
            OnRefreshAll(0, 0);
    }
    return CPropertyPage::OnInitDialog();
}

BOOL CKAPTabDlgPage::OnSetActive()
{
    // Records whether activation succeeded; OnRebuildScreen forces a repaint only while this is
    // nonzero.
    m_nActive = static_cast<int16_t>(CPropertyPage::OnSetActive());
    return m_nActive;
}

BOOL CKAPTabDlgPage::OnKillActive()
{
    m_nActive = 0;
    return CPropertyPage::OnKillActive();
}

BOOL CKAPTabDlgPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    constexpr UINT SelectionChange = 1; // CBN_SELCHANGE
    UINT id = LOWORD(wParam);
    // A child with an id from 11500 to 31999 that is a CKAPComboBox gets WM_STOREVALUE posted, not
    // sent, so the value is stored after this handler returns; the command then counts as handled.
    if (HIWORD(lParam) == SelectionChange && id >= 11500 && id <= 31999) {
        CWnd* child = CWnd::FromHandlePermanent(HWND(LOWORD(lParam)));
        if (dynamic_cast<CKAPComboBox*>(child)) {
            child->PostMessage(WM_STOREVALUE, 0, 0);
            return TRUE;
        }
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

// Returns false, without visiting, for a page outside the defined range or one with no record.
// Otherwise it visits the record's cases from the root and passes along the page's condition
// arrays, which OnDataChanged later checks.
template <class Visit> bool CKAPTabDlgPage::ForEachScreenCase(Visit visit)
{
    if (!IsDefinedPage(m_nPageId))
        return false;
    CPXTabDlgPage* definition = PXGETTABDLGPAGE(m_nPageId);
    if (!definition)
        return false;
    VisitScreenCases(nullptr, definition->m_rootCase, m_aConditionCommands, m_aConditionKeywords, visit);
    return true;
}

BOOL CKAPTabDlgPage::CreateScreenControls()
{
    // A page without its window yet builds when its window is made.
    if (!m_nBuild || !IsDefinedPage(m_nPageId) || !m_hWnd)
        return FALSE;
    WaitCursor wait;
    CRect page;
    GetWindowRect(&page);
    // Every limit, for edits, controls and grids, is the page's own window size.
    RecordPlacement placement{.editWidth = page.Width(),
                              .editHeight = page.Height(),
                              .controlWidth = page.Width(),
                              .controlHeight = page.Height(),
                              .grids = TRUE,
                              .gridWidth = page.Width(),
                              .gridHeight = page.Height()};
    if (CPXTabDlgSheet* sheet = PXGETTABDLGWINDOW(m_nPageId))
        ActivateFirstComponent(sheet->m_binding1.m_nCommand);
    if (CPXTabDlgPage* definition = PXGETTABDLGPAGE(m_nPageId))
        ActivateCaseComponents(definition->m_rootCase);
    int16_t focusId = 0;
    bool focusChosen = false;
    // CreateCaseControls fills focusId and focusChosen; a control takes the focus only if one was
    // chosen and exists.
    ForEachScreenCase(
        [&](CPXCase& screenCase) { CreateCaseControls(this, screenCase, placement, focusId, focusChosen); });
    if (focusChosen)
        if (CWnd* focus = GetDlgItem(focusId))
            focus->SetFocus();
    // Cleared so that another call builds nothing until OnRebuildScreen or SetActivePage sets the
    // flag again.
    m_nBuild = 0;
    // Built again for another component, the sheet's caption names that one.
    if (auto* sheet = dynamic_cast<CKAPTabDlg*>(m_pSheet); sheet && sheet->m_hWnd)
        sheet->SetSheetCaption();
    return TRUE;
}

LRESULT CKAPTabDlgPage::OnRebuildScreen(WPARAM, LPARAM)
{
    WaitCursor wait;
    // Drawing stays off while the old data controls are destroyed and the new ones are built. A
    // full repaint follows only when the page is active and the focus is on the page or one of its
    // direct children.
    SendMessage(WM_SETREDRAW, FALSE, 0);
    DestroyDataControls(this);
    m_nBuild = 1;
    CreateScreenControls();
    SendMessage(WM_SETREDRAW, TRUE, 0);
    HWND focus = ::GetFocus();
    if (m_nActive && focus && (focus == m_hWnd || ::GetParent(focus) == m_hWnd))
        ::RedrawWindow(m_hWnd, nullptr, HRGN{}, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return 1;
}

LRESULT CKAPTabDlgPage::OnDataChanged(WPARAM, LPARAM)
{
    // A change to any keyword the page's cases depend on can alter which controls exist, so the
    // page is rebuilt instead of refreshed.
    if (AnyKeywordModified(m_aConditionCommands, m_aConditionKeywords))
        return OnRebuildScreen(0, 0);
    RefreshModifiedControls(this, 0);
    HWND focus = ::GetFocus();
    if (auto* edit = dynamic_cast<CKAPEdit*>(focus ? CWnd::FromHandlePermanent(focus) : nullptr)) {
        int id = edit->GetDlgCtrlID();
        // An edit from 31570 to 31593 that holds the focus gets its text selected again after the
        // refresh.
        if (id >= 31570 && id <= 31593)
            edit->SetFocusSelectAll();
    }
    return 1;
}

LRESULT CKAPTabDlgPage::OnRefreshAll(WPARAM, LPARAM)
{
    // Sends WM_REFRESHVALUE to every child that is still a window, whether or not it is a data
    // control.
    for (HWND each : ChildWindows(this))
        if (::IsWindow(each))
            ::SendMessage(each, WM_REFRESHVALUE, 0, 0);
    return 1;
}

LRESULT CKAPTabDlgPage::OnReloadGrids(WPARAM wParam, LPARAM)
{
    ReloadGrids(this, static_cast<int16_t>(wParam));
    return 0;
}

HBRUSH CKAPTabDlgPage::OnCtlColor(CDC* dc, CWnd* window, UINT type)
{
    // Starts from the brush the base class chose and lets ValueStatusCtlColor override it.
    return ValueStatusCtlColor(this, dc, window, type, CPropertyPage::OnCtlColor(dc, window, type), FALSE);
}

void CKAPTabDlgPage::OnPaint()
{
    CPaintDC dc(this);
    // The client area is filled white unless DefaultDialogBackground is set; undefined pages stop
    // after that fill.
    if (!DefaultDialogBackground) {
        CRect client;
        GetClientRect(&client);
        dc.FillRect(&client, &SharedDrawing->whiteBrush);
    }
    if (!IsDefinedPage(m_nPageId))
        return;
    CRect page;
    GetWindowRect(&page);
    // Cases are painted against a rectangle with its origin at 0, 0 and the page's window size.
    CRect reference(0, 0, page.Width(), page.Height());
    dc.SetBkMode(TRANSPARENT);
    ForEachScreenCase([&](CPXCase& screenCase) {
        PaintScreenCase(&dc, screenCase, reference, [&](const CPXControl& record) {
            DrawItemLabel(&dc, &record, IsCtrlLocked(this, record.m_nID),
                          IsCtrlNotApplicable(this, record.m_nID));
            // Only controls bound to a command get a value-source box beside them.
            if (record.m_nCommand != UnboundCommand)
                DrawControlFrame(record.m_nID, 0, 0);
        });
    });
}

LRESULT CKAPTabDlgPage::OnDrawCtrlFrame(WPARAM wParam, LPARAM lParam)
{
    // wParam carries the control id and lParam the first flag; the second flag is always 0 here.
    DrawControlFrame(static_cast<int16_t>(wParam), static_cast<int16_t>(lParam), 0);
    return 0;
}

LRESULT CKAPTabDlgPage::OnRedrawLabel(WPARAM wParam, LPARAM lParam)
{
    // Only the low word of lParam is used as the not-applicable state.
    RedrawControlLabel(static_cast<int16_t>(wParam), static_cast<int16_t>(LOWORD(lParam)));
    return 0;
}

void CKAPTabDlgPage::RedrawControlLabel(int16_t id, int16_t state)
{
    // The first case that holds the id supplies the record; nothing is drawn if no case holds it.
    const CPXControl* found = nullptr;
    ForEachScreenCase([&](CPXCase& screenCase) {
        if (!found)
            found = FindCaseControl(screenCase, id);
    });
    if (!found)
        return;
    CClientDC dc(this);
    dc.SetBkMode(TRANSPARENT);
    DrawItemLabel(&dc, found, IsCtrlLocked(this, id), state);
}

// Draws the record's label unless the control paints its own, then the units label where one
// applies. Edit and navigation-edit controls also get a black frame, and plain edits additionally
// get inner lines whose pen depends on whether the control is locked.
void CKAPTabDlgPage::DrawItemLabel(CDC* dc, const CPXControl* record, BOOL locked, BOOL notApplicable)
{
    COLORREF colour = notApplicable ? NotApplicableGrey : RGB(0, 0, 0);
    if (!PaintsOwnLabel(record->m_nType) && !record->m_strText1.IsEmpty())
        DrawScreenText(dc, GetStyleFont(FontNormal, 0, 0), static_cast<UINT>(record->m_nJustification),
                       colour, ScaleX(record->m_nLabelX), ScaleY(record->m_nLabelY), record->m_strText1);
    if (ShowsUnitsLabel(*record)) {
        CString units = UnitsLabel(record->m_nUnits);
        if (!units.IsEmpty())
            DrawScreenText(dc, GetStyleFont(FontDialog, 0, 0),
                           static_cast<UINT>(record->m_nUnitsJustification), colour,
                           ScaleX(record->m_nUnitsX), ScaleY(record->m_nUnitsY), units);
    }
    if (record->m_nType != ControlTypeEdit && record->m_nType != ControlTypeNavEdit)
        return;
    int x = ScaleX(record->m_nX), y = ScaleY(record->m_nY);
    int right = ScaleX(record->m_nX + record->m_nWidth), bottom = ScaleY(record->m_nY + record->m_nHeight);
    CRect frame(x, y, right, bottom);
    dc->FrameRect(&frame, &SharedDrawing->blackBrush);
    if (record->m_nType != ControlTypeEdit)
        return;
    CPen* pen = locked ? &SharedDrawing->buttonFacePen : &SharedDrawing->windowPen;
    int width = ScaleX(record->m_nWidth), height = ScaleY(record->m_nHeight);
    // A top line and two left lines, one and two pixels inside the frame, give the edit a sunken
    // look.
    DrawLine(dc, pen, x + 1, y + 1, x + width - 1, y + 1);
    DrawLine(dc, pen, x + 1, y + 1, x + 1, y + height - 1);
    DrawLine(dc, pen, x + 2, y + 1, x + 2, y + height - 1);
}

void CKAPTabDlgPage::DrawControlFrame(int16_t id, int16_t flagA, int16_t flagB)
{
    // Nothing is drawn for an id with no child window.
    CWnd* child = GetDlgItem(id);
    if (!child)
        return;
    // The box is drawn in the client area, so it is placed from the client
    // area's origin, inside the page's border, and its right edge two
    // pixels clear of the control, as on the screens.
    CPoint origin(0, 0);
    ClientToScreen(&origin);
    CRect control;
    child->GetWindowRect(&control);
    // Screen coordinates minus the client origin give client coordinates; for example, a control
    // top of 240 with the origin at 200 becomes 40.
    int top = control.top - origin.y;
    int bottom = control.bottom - origin.y + 1;
    int right = control.left - origin.x - 2;
    if (auto* edit = dynamic_cast<CKAPEdit*>(child)) {
        top -= 2;
        right -= edit->m_binding.controlType == ControlTypeNavEdit ? 5 : 3;
    }
    // The box is 8/7 of a character width wide; with ScreenCharWidth at 7 it is 8 pixels.
    int left = right - 8 * ScreenCharWidth / 7;
    CClientDC dc(this);
    // The face-colour fill is drawn only when both flags are zero; the value-source letters are
    // drawn in every case.
    if (!flagA && !flagB) {
        CRect box(left, top, right, bottom);
        dc.FillRect(&box, &SharedDrawing->buttonFaceBrush);
    }
    DrawValueSourceLetters(&dc, child, right, top, ScaleY(12));
}

// The sheet

CKAPTabDlg::CKAPTabDlg(const char* title, int16_t modal, int16_t tabDlgId, CWnd* parent)
    : CPropertySheet(title, parent, static_cast<UINT>(std::max<int16_t>(PXGETTABDLGPAGEINDEX(tabDlgId), 0))),
      m_nModal(modal), m_nTabDlgId(tabDlgId), m_nHelpTopic(tabDlgId)
{
    // The help topic starts as the sheet's id and becomes the record's m_nValue1 when the record
    // exists. The starting page is the record's page index, raised to 0 if that index is negative.
    if (CPXTabDlgSheet* sheet = PXGETTABDLGWINDOW(tabDlgId)) {
        m_nHelpTopic = sheet->m_nValue1;
        for (int i = 0; i < sheet->m_pages.GetSize(); ++i) {
            CPXTabDlgPage* definition = PXGETTABDLGINDEXPAGE(tabDlgId, static_cast<int16_t>(i));
            if (!definition)
                continue;
            // Pages are allocated here and owned by the sheet, whose destructor deletes them; only
            // the page whose id equals the sheet's id is marked to build.
            AddPage(new CKAPTabDlgPage(definition->m_nID, definition->m_nValue1, definition->m_strCaption,
                                       this, definition->m_nID == tabDlgId ? 1 : 0));
            m_aPageIds.Add(definition->m_nID);
        }
    }
    // A modeless sheet is created at once; a modal one waits for DoModal.
    if (!m_nModal)
        Create(parent, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, WS_EX_DLGMODALFRAME);
}

CKAPTabDlg::~CKAPTabDlg()
{
    // The pages are the sheet's: their windows went with the sheet's.
    for (CPropertyPage* page : m_pages)
        delete page;
    m_pages.clear();
}

LRESULT CKAPTabDlg::OnCreateWindow(WPARAM, LPARAM createStruct)
{
    if (CWnd::OnCreate(reinterpret_cast<LPCREATESTRUCT>(createStruct)) == -1)
        return -1;
    if (CMenu* menu = GetSystemMenu(FALSE)) {
        // Runs from the last item down so that deleting by position does not shift items still to
        // be checked; only Move and Close remain.
        for (int i = static_cast<int>(menu->GetMenuItemCount()) - 1; i >= 0; --i) {
            UINT id = menu->GetMenuItemID(i);
            if (id != SC_MOVE && id != SC_CLOSE)
                menu->DeleteMenu(static_cast<UINT>(i), MF_BYPOSITION);
        }
    }
    // The layout sizes the sheet once its pages are made.
    SetWindowPos(nullptr, 0, 0, 5, 5, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

BOOL CKAPTabDlg::Create(CWnd* parent, DWORD style, DWORD extendedStyle)
{
    // The sheet stays hidden while OnCreate lays it out and the caption is set, and it is shown
    // after the wait cursor ends.
    BOOL made = CPropertySheet::Create(parent, style, extendedStyle);
    if (!made)
        return made;
    {
        WaitCursor wait;
        ShowWindow(SW_HIDE);
        OnCreate();
        SetSheetCaption();
    }
    ShowWindow(SW_SHOW);
    return made;
}

// Returns -1 when there are no pages or a page, the tab row or a button cannot be made. Otherwise
// it shows the current page, copies that page's font for the tab row, measures the layout in the
// page's dialog units, creates the buttons and lays everything out.
int CKAPTabDlg::OnCreate()
{
    if (m_pages.empty())
        return -1;
    // Keeps the index within the pages: with 3 pages, 5 becomes 2 and -1 becomes 0.
    m_nCurPage = std::clamp(m_nCurPage, 0, GetPageCount() - 1);
    CPropertyPage* page = GetActivePage();
    if (!ShowPage(m_nCurPage))
        return -1;

    // Any earlier copy is deleted before it is replaced, and the handle is left empty when the
    // page has no font.
    if (m_hFont)
        ::DeleteObject(m_hFont);
    m_hFont = HFONT();
    if (HFONT pageFont = page->GetFont()) {
        LOGFONT font{};
        ::GetObject(pageFont, sizeof font, &font);
        m_hFont = ::CreateFontIndirect(&font);
    }

    DWORD tabStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | (m_bSheetTabs ? TCS_SHEET : 0);
    if (!m_tabRow.Create(tabStyle, CRect(0, 0, 100, 10), this, AFX_IDC_TAB_CONTROL))
        return -1;
    m_tabRow.SendMessage(WM_SETFONT, m_hFont.value(), FALSE);
    ShowPage(m_nCurPage);

    CRect button(0, 0, ButtonWidthUnits, ButtonHeightUnits);
    page->MapDialogRect(&button);
    m_sizeButton = CSize(button.Width(), button.Height());
    CRect spacing(0, 0, ButtonGapUnits, 0);
    page->MapDialogRect(&spacing);
    m_cxButtonGap = spacing.Width();
    CRect margins(0, 0, TabMarginUnits, TabMarginUnits);
    page->MapDialogRect(&margins);
    m_sizeTabMargin = CSize(margins.Width(), margins.Height());

    if (!CreateButtons())
        return -1;
    RecalcLayout();
    m_tabRow.SetFocus();
    m_tabRow.SetCurSel(m_nCurPage);
    return 0;
}

// Returns FALSE at the first button that fails, leaving the earlier buttons in place. Each button
// is placed at 0, 0 with no size, since RecalcLayout moves and sizes it.
BOOL CKAPTabDlg::CreateButtons()
{
    CFont* font = GetStyleFont(FontNormal, 0, 0);
    for (const TabButton& each : TabButtons) {
        CString caption = GetPanorixString(each.caption);
        if (int newline = caption.Find('\n'); newline >= 0)
            caption = caption.Left(newline);
        HWND button = ::CreateWindow(
            "button", caption, WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | each.disabled, 0, 0, 0, 0,
            m_hWnd, HMENU(static_cast<WORD>(each.id)), AfxGetInstanceHandle(), nullptr);
        if (!button)
            return FALSE;
        if (font)
            ::SendMessage(button, WM_SETFONT, HFONT(*font).value(), FALSE);
    }
    return TRUE;
}

namespace {

// The main frame's menu bar on the screen: the band between its caption and
// its client area.
CRect MenuBarRect(CWnd& frame)
{
    CRect window, client;
    frame.GetWindowRect(&window);
    frame.GetClientRect(&client);
    frame.ClientToScreen(&client);
    CRect aboveMenu(0, 0, 0, 0);
    ::AdjustWindowRectEx(&aboveMenu, frame.GetStyle(), FALSE, frame.GetExStyle());
    // Adjusting an empty rectangle gives a negative top equal to the caption and border height, so
    // a window top of 100 and an adjusted top of -30 put the bar's top at 130; the bar ends where
    // the client area begins.
    return CRect(window.left, window.top - aboveMenu.top, window.right, client.top);
}

// Where the sheet may end below the menu bar without covering part of the
// frame's status bar: the bar's top, else the screen's bottom.
int LowestClearBottom(CWnd& frame)
{
    HWND status = ::GetDlgItem(frame.m_hWnd, AFX_IDW_STATUS_BAR);
    if (status && ::IsWindowVisible(status)) {
        CRect bar;
        ::GetWindowRect(status, &bar);
        return bar.top;
    }
    return GetSystemMetrics(SM_CYSCREEN);
}

// A sheet centred over its owner whose top edge would cut through the main
// frame's menu bar, leaving the top of its texts showing, goes below the
// bar where it then ends above the status bar, else up to cover the menu
// bar whole (which leaves the status bar clear of a sheet as tall as the
// space between them) from its left end, where the titles begin, so that
// its edge cuts through none of them.
void KeepClearOfMenuBar(CWnd& sheet)
{
    CWnd* main = AfxGetMainWnd();
    // Nothing moves unless a main frame other than the sheet exists, has a menu and is not
    // minimised.
    if (!main || main == &sheet || !::GetMenu(main->m_hWnd) || main->IsIconic())
        return;
    const CRect bar = MenuBarRect(*main);
    CRect place;
    sheet.GetWindowRect(&place);
    // Acts only when the sheet's top lies strictly inside the bar's height and the two overlap
    // across.
    if (place.top <= bar.top || place.top >= bar.bottom || place.right <= bar.left || place.left >= bar.right)
        return;
    // With the bar running from 130 to 150, a sheet 400 tall and a clear bottom of 600, 150 + 400
    // ≤ 600, so the sheet moves to top 150 and keeps its left edge. Otherwise it moves to 130,
    // with its left at the smaller of its own left and the bar's left, never below 0.
    const bool below = bar.bottom + place.Height() <= LowestClearBottom(*main);
    const int left = below ? place.left : std::max(0, std::min<int>(place.left, bar.left));
    sheet.SetWindowPos(nullptr, left, below ? bar.bottom : bar.top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

// Sizes the sheet around the active page, its tab row and the buttons, then centres it and places
// the page and the buttons. It does nothing until the sheet and the active page both have windows.
// For a page 300 × 200 with margins of 6, a button height of 23 and a tab row 20 high, the client
// height is 200 + 18 + 20 + 4 + 23 = 265.
void CKAPTabDlg::RecalcLayout()
{
    CPropertyPage* current = GetActivePage();
    if (!m_hWnd || !current || !current->m_hWnd)
        return;
    CRect page;
    current->GetWindowRect(&page);
    int mx = m_sizeTabMargin.cx, my = m_sizeTabMargin.cy;
    int bh = m_sizeButton.cy;

    int width = page.Width() + 2 * mx + 3;
    int buttonWidths[std::size(TabButtons)] = {};
    int sum = 0, gaps = 0;
    for (size_t i = 0; i < std::size(TabButtons); ++i) {
        buttonWidths[i] = ButtonWidth(TabButtons[i].widthString);
        // Only buttons that exist add to the width and the gaps.
        if (::GetDlgItem(m_hWnd, static_cast<int>(TabButtons[i].id))) {
            sum += buttonWidths[i];
            gaps += m_cxButtonGap;
        }
    }
    // Removes the gap counted after the last button, so three buttons have two gaps.
    if (gaps > 0)
        gaps -= m_cxButtonGap;
    width = std::max(width, 2 * mx + sum + gaps);

    CRect strip;
    m_tabRow.GetWindowRect(&strip);
    int tabHeight = strip.Height();
    m_tabRow.SetWindowPos(nullptr, mx, my, width - 2 * mx, tabHeight, SWP_NOZORDER | SWP_NOACTIVATE);

    int height = page.Height() + 3 * my + tabHeight + 4 + bh;
    CRect frame(0, 0, width, height);
    ::AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, 0, 0, frame.Width(), frame.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
    KeepClearOfMenuBar(*this);

    m_rectPage.SetRect(mx + 1, my + tabHeight, width - mx - 2, my + tabHeight + page.Height());
    current->MoveWindow(&m_rectPage);

    // Right-aligns the row: the last button ends one margin from the right edge.
    int x = width - mx - sum - gaps;
    for (size_t i = 0; i < std::size(TabButtons); ++i) {
        HWND button = ::GetDlgItem(m_hWnd, static_cast<int>(TabButtons[i].id));
        if (!button)
            continue;
        ::MoveWindow(button, x, height - my - bh, buttonWidths[i], bh, TRUE);
        x += buttonWidths[i] + m_cxButtonGap;
    }
    Invalidate();
}

void CKAPTabDlg::SetSheetCaption()
{
    // The title and the record's two bindings make the caption; nothing changes if the record is
    // missing.
    if (CPXTabDlgSheet* sheet = PXGETTABDLGWINDOW(m_nTabDlgId))
        SetWindowText(ScreenCaption(sheet->m_strTitle, sheet->m_binding1, sheet->m_binding2));
}

int CKAPTabDlg::DoModal()
{
    // Marks the sheet modal, so EndSheet ends the dialog and PostNcDestroy leaves the object
    // alone.
    m_nModal = 1;
    return CPropertySheet::DoModal();
}

// Before the sheet has a window, this only passes the page on. Afterwards it always returns TRUE:
// it selects the tab if asked, may ask the main frame for consent, destroys the old page's data
// controls, builds the new page and switches to it.
BOOL CKAPTabDlg::SetActivePage(int page, BOOL selectTab)
{
    if (!m_hWnd)
        return CPropertySheet::SetActivePage(page);
    if (selectTab && m_tabRow.m_hWnd)
        m_tabRow.SetCurSel(page);
    CPropertyPage* old = GetActivePage();
    auto* next = dynamic_cast<CKAPTabDlgPage*>(GetPage(page));
    CWnd* frame = GetParentFrame();
    if (frame && frame == AfxGetMainWnd() && next) {
        CWndProtector held(this);
        BOOL allowed = MainFrameEnsureModuleComponents(static_cast<uint16_t>(next->m_nPageId), this);
        // The consent call can destroy the sheet; if it has, no member is touched again.
        if (held.Gone())
            return TRUE;
        if (!allowed) {
            // On refusal the tab and the page go back to the current page and nothing is rebuilt.
            if (m_tabRow.m_hWnd)
                m_tabRow.SetCurSel(m_nCurPage);
            CPropertySheet::SetActivePage(m_nCurPage);
            return TRUE;
        }
    }
    DestroyDataControls(old);
    if (next) {
        next->m_nBuild = 1;
        next->CreateScreenControls();
    }
    CPropertySheet::SetActivePage(page);
    return TRUE;
}

void CKAPTabDlg::OnTabChanged()
{
    // The user has already moved the tab, so it is not selected again.
    SetActivePage(m_tabRow.GetCurSel(), FALSE);
}

void CKAPTabDlg::OnOK()
{
    CPropertyPage* page = GetActivePage();
    if (page && page->m_hWnd) {
        // A page that refuses to give up activation keeps the sheet open.
        if (!page->OnKillActive())
            return;
        page->OnOK();
    }
    EndSheet(IDOK);
}

void CKAPTabDlg::OnCancel()
{
    if (CPropertyPage* page = GetActivePage(); page && page->m_hWnd)
        page->OnCancel();
    EndSheet(IDCANCEL);
}

void CKAPTabDlg::EndSheet(int result)
{
    // The parent frame refreshes before the sheet closes; if that refresh destroyed the sheet,
    // nothing more is done.
    CWndProtector held(this);
    if (CWnd* frame = GetParentFrame(); frame && frame->m_hWnd)
        frame->SendMessage(WM_REFRESHALL, 0, 0);
    if (held.Gone())
        return;
    if (m_nModal)
        EndDialog(result);
    else
        DestroyWindow();
}

void CKAPTabDlg::PostNcDestroy()
{
    // Set on every destruction, modal or not, before the base class runs.
    DiagramDrawnFlag = 1;
    CPropertySheet::PostNcDestroy();
    // Only a modeless sheet deletes itself; a modal one belongs to the code that called DoModal.
    if (!m_nModal)
        delete this;
}

void CKAPTabDlg::SendToPages(UINT message, WPARAM wParam)
{
    // Pages that have never had a window are skipped.
    for (CPropertyPage* page : m_pages)
        if (page->m_hWnd)
            page->SendMessage(message, wParam, 0);
}

LRESULT CKAPTabDlg::OnDataChanged(WPARAM, LPARAM)
{
    WaitCursor wait;
    // Goes only to the active page and is posted, so this returns before the page handles it.
    if (CPropertyPage* page = GetActivePage(); page && page->m_hWnd)
        page->PostMessage(WM_DATACHANGED, 0, 0);
    return 1;
}

LRESULT CKAPTabDlg::OnRefreshAll(WPARAM, LPARAM)
{
    // Unlike data changes, refreshes and grid reloads reach every page that has a window.
    SendToPages(WM_REFRESHALL, 0);
    return 1;
}

LRESULT CKAPTabDlg::OnReloadGrids(WPARAM wParam, LPARAM)
{
    SendToPages(WM_RELOADGRIDS, wParam);
    return 1;
}
