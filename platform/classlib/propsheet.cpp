// Property sheets and their pages.
#include "classlib/propsheet.h"

#include "classlib/app.h"
#include "classlib/dc.h"
#include "classlib/ddx.h"
#include "classlib/frameworkids.h"

#include "win/dialogtemplate.h"
#include "win/resources.h"
#include "win/text.h"
#include "win/usermodal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CPropertyPage, CDialog)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_CLOSE()
ON_WM_ACTIVATE()
ON_WM_SETFOCUS()
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_COMMAND(ID_APPLY_NOW, OnApplyNow)
ON_CONTROL(TCN_SELCHANGE, AFX_IDC_TAB_CONTROL, OnTabChanged)
END_MESSAGE_MAP()

namespace {

// The sheet's buttons, left to right, with the framework strings that give
// their captions and widths.
struct SheetButton {
    UINT id;
    UINT nIDString;
    DWORD style;
};
constexpr SheetButton SheetButtons[] = {
    {IDOK, AFX_IDS_PS_OK, BS_DEFPUSHBUTTON},
    {IDCANCEL, AFX_IDS_PS_CANCEL, BS_PUSHBUTTON},
    {ID_APPLY_NOW, AFX_IDS_PS_APPLY_NOW, BS_PUSHBUTTON | WS_DISABLED},
};

// The layout's sizes in dialog units of the current page.
constexpr int ButtonWidthUnits = 50;
constexpr int ButtonHeightUnits = 14;
constexpr int ButtonGapUnits = 4;
constexpr int TabMarginUnits = 4;

// "OK\n50": the caption before the newline and the width after it (0 when
// there is none).
CString CaptionOf(const CString& text)
{
    int newline = text.Find('\n');
    return newline < 0 ? text : text.Left(newline);
}

int WidthUnitsOf(const CString& text)
{
    int newline = text.Find('\n');
    return newline < 0 ? 0 : std::atoi(static_cast<LPCSTR>(text) + newline + 1);
}

CString FrameworkString(UINT nIDString)
{
    CString text;
    AfxFormatString1(text, nIDString, nullptr);
    return text;
}

// A dialog template of the module, read from its resources.
std::optional<dialogtemplate::Template> ReadTemplate(HINSTANCE module, LPCSTR name)
{
    HRSRC found = ::FindResource(module, name, RT_DIALOG);
    if (!found)
        return std::nullopt;
    HGLOBAL block = ::LoadResource(module, found);
    const auto* bytes = static_cast<const BYTE*>(::LockResource(block));
    std::optional<dialogtemplate::Template> form;
    if (bytes)
        form = dialogtemplate::Decode(std::span<const BYTE>(bytes, ::SizeofResource(module, found)));
    ::UnlockResource(block);
    ::FreeResource(block);
    return form;
}

bool WantsKey(HWND control, MSG* pMsg, UINT code)
{
    return control && (::SendMessage(control, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(pMsg)) & code);
}

bool IsPushButton(HWND control)
{
    return WantsKey(control, nullptr, DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
}

char UpperCase(char c)
{
    char text[2] = {c, '\0'};
    ::AnsiUpperBuff(text, 1);
    return text[0];
}

bool CanTakeFocus(HWND window)
{
    DWORD style = static_cast<DWORD>(::GetWindowLong(window, GWL_STYLE));
    return (style & WS_TABSTOP) && ::IsWindowVisible(window) && ::IsWindowEnabled(window);
}

// Enables a window a modal sheet disabled, once.
void EnableAgain(HWND& window)
{
    if (window && ::IsWindow(window))
        ::EnableWindow(window, TRUE);
    window = HWND();
}

// Retrieves and dispatches one message as the program's loop does; false at
// WM_QUIT, whose code is then `quitCode`.
bool PumpOne(CWnd& sheet, WPARAM& quitCode)
{
    if (CWinApp* app = AfxGetProgramApp()) {
        if (app->PumpMessage())
            return true;
        quitCode = app->m_msgCur.wParam;
        return false;
    }
    MSG message;
    if (!::GetMessage(&message, HWND(), 0, 0)) {
        quitCode = message.wParam;
        return false;
    }
    if (!sheet.PreTranslateMessage(&message)) {
        ::TranslateMessage(&message);
        ::DispatchMessage(&message);
    }
    return true;
}

} // namespace

// Pages

BOOL CPropertyPage::OnSetActive()
{
    return m_hWnd || CreatePage();
}

BOOL CPropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

void CPropertyPage::SetModified(BOOL bChanged)
{
    m_bChanged = bChanged;
    if (m_pSheet)
        m_pSheet->SetModified(bChanged);
}

BOOL CPropertyPage::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL CPropertyPage::CreatePage()
{
    std::optional<dialogtemplate::Template> form = ReadTemplate(GetResourceModule(), m_lpszTemplateName);
    if (!form || !m_pSheet || !m_pSheet->m_hWnd)
        return FALSE;
    // A page is a child of its sheet, hidden until the sheet shows it.
    form->style &= ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
                     WS_VISIBLE | WS_DISABLED | DS_MODALFRAME | DS_SYSMODAL);
    form->style |= WS_CHILD;
    std::vector<BYTE> bytes = dialogtemplate::Encode(*form);
    return CreateIndirect(bytes.data(), m_pSheet);
}

CString CPropertyPage::LoadCaption() const
{
    if (m_nIDCaption) {
        char text[256] = "";
        if (::LoadString(GetResourceModule(), m_nIDCaption, text, sizeof text))
            return text;
    }
    std::optional<dialogtemplate::Template> form = ReadTemplate(GetResourceModule(), m_lpszTemplateName);
    return form ? CString(form->caption.c_str()) : CString();
}

CSize CPropertyPage::GetTemplateSize() const
{
    std::optional<dialogtemplate::Template> form = ReadTemplate(GetResourceModule(), m_lpszTemplateName);
    return form ? CSize(form->cx, form->cy) : CSize();
}

// The sheet: its pages

CPropertySheet::~CPropertySheet()
{
    // The pages may be gone already (members of a derived sheet): they are
    // not touched here.
    if (m_hWnd)
        DestroyWindow();
    if (m_hFont)
        ::DeleteObject(m_hFont);
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    m_pages.push_back(pPage);
    pPage->m_pSheet = this;
    if (pPage->m_strCaption.IsEmpty())
        pPage->m_strCaption = pPage->LoadCaption();
    m_tabRow.AddTab(pPage->m_strCaption);
}

void CPropertySheet::RemovePage(CPropertyPage* pPage)
{
    auto at = std::find(m_pages.begin(), m_pages.end(), pPage);
    if (at != m_pages.end())
        RemovePage(static_cast<int>(at - m_pages.begin()));
}

void CPropertySheet::RemovePage(int nPage)
{
    CPropertyPage* page = GetPage(nPage);
    if (!page)
        return;
    bool wasCurrent = nPage == m_nCurPage;
    if (page->m_hWnd)
        page->DestroyWindow();
    page->m_pSheet = nullptr;
    m_pages.erase(m_pages.begin() + nPage);
    m_tabRow.RemoveTab(nPage);
    if (m_nCurPage > nPage || m_nCurPage >= GetPageCount())
        m_nCurPage = std::max(m_nCurPage - 1, 0);
    if (wasCurrent && m_hWnd && GetActivePage())
        ShowPage(m_nCurPage);
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[static_cast<size_t>(nPage)] : nullptr;
}

void CPropertySheet::SetTitle(LPCSTR lpszText)
{
    m_strCaption = lpszText;
    if (m_hWnd)
        SetWindowText(lpszText);
}

void CPropertySheet::SetModified(BOOL bChanged)
{
    bool changed = bChanged || std::any_of(m_pages.begin(), m_pages.end(),
                                           [](CPropertyPage* page) { return page->m_bChanged; });
    if (m_hWnd) {
        if (HWND apply = ::GetDlgItem(m_hWnd, static_cast<int>(ID_APPLY_NOW)))
            ::EnableWindow(apply, changed);
    }
}

// The sheet: creating and laying out

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle)
{
    CWnd* parent = pParentWnd ? pParentWnd : m_pParentWnd;
    LPCSTR className =
        AfxRegisterWndClass(m_pModuleAnchor->instance, CS_DBLCLKS, ::LoadCursor(HINSTANCE(), IDC_ARROW),
                            HBRUSH(static_cast<WORD>(COLOR_BTNFACE + 1)), HICON());
    return CreateEx(dwExStyle, className, m_strCaption, dwStyle, 0, 0, 0, 0, parent ? parent->m_hWnd : HWND(),
                    HMENU(), nullptr);
}

int CPropertySheet::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1 || m_pages.empty())
        return -1;
    m_nCurPage = std::clamp(m_nCurPage, 0, GetPageCount() - 1);
    CPropertyPage* page = GetActivePage();
    if (!page->OnSetActive())
        return -1;

    // The sheet's font is a copy of the page's, so it outlives the page.
    if (m_hFont)
        ::DeleteObject(m_hFont);
    m_hFont = HFONT();
    if (HFONT pageFont = page->GetFont()) {
        LOGFONT font{};
        ::GetObject(pageFont, sizeof font, &font);
        m_hFont = ::CreateFontIndirect(&font);
    }
    CRect button(0, 0, ButtonWidthUnits, ButtonHeightUnits);
    page->MapDialogRect(&button);
    m_sizeButton = CSize(button.Width(), button.Height());
    CRect spacing(0, 0, ButtonGapUnits, 0);
    page->MapDialogRect(&spacing);
    m_cxButtonGap = spacing.Width();
    CRect margins(0, 0, TabMarginUnits, TabMarginUnits);
    page->MapDialogRect(&margins);
    m_sizeTabMargin = CSize(margins.Width(), margins.Height());

    if (!CreateStandardControls())
        return -1;
    SetModified(FALSE);
    RecalcLayout();
    ShowPage(m_nCurPage);
    m_tabRow.SetFocus();
    return 0;
}

BOOL CPropertySheet::CreateStandardControls()
{
    DWORD tabStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | (m_bSheetTabs ? TCS_SHEET : 0);
    if (!m_tabRow.Create(tabStyle, CRect(0, 0, 100, 10), this, AFX_IDC_TAB_CONTROL))
        return FALSE;
    m_tabRow.SendMessage(WM_SETFONT, m_hFont.value(), FALSE);
    m_tabRow.SetCurSel(m_nCurPage);
    for (const SheetButton& each : SheetButtons) {
        CString caption = CaptionOf(FrameworkString(each.nIDString));
        HWND button = ::CreateWindow(
            "button", caption, WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | each.style, 0, 0, 0, 0, m_hWnd,
            HMENU(static_cast<WORD>(each.id)), m_pModuleAnchor->instance, nullptr);
        if (!button)
            return FALSE;
        ::SendMessage(button, WM_SETFONT, m_hFont.value(), FALSE);
    }
    return TRUE;
}

int CPropertySheet::ButtonWidth(UINT nIDString) const
{
    int units = WidthUnitsOf(FrameworkString(nIDString));
    CPropertyPage* page = GetActivePage();
    if (units <= 0 || !page || !page->m_hWnd)
        return m_sizeButton.cx;
    CRect width(0, 0, units, 0);
    page->MapDialogRect(&width);
    return width.Width();
}

void CPropertySheet::RecalcLayout()
{
    CPropertyPage* current = GetActivePage();
    if (!m_hWnd || !current || !current->m_hWnd)
        return;
    // The page area fits the largest page: a page not made yet counts by
    // its template, in the current page's dialog units.
    CSize pageSize;
    for (CPropertyPage* page : m_pages) {
        CRect size;
        if (page->m_hWnd) {
            page->GetWindowRect(&size);
        } else {
            CSize units = page->GetTemplateSize();
            size.SetRect(0, 0, units.cx, units.cy);
            current->MapDialogRect(&size);
        }
        pageSize.cx = std::max<int>(pageSize.cx, size.Width());
        pageSize.cy = std::max<int>(pageSize.cy, size.Height());
    }
    int mx = m_sizeTabMargin.cx, my = m_sizeTabMargin.cy;
    int bh = m_sizeButton.cy;

    int width = pageSize.cx + 2 * mx + 3;
    int buttonWidths[std::size(SheetButtons)] = {};
    int sum = 0, gaps = 0;
    for (size_t i = 0; i < std::size(SheetButtons); ++i) {
        buttonWidths[i] = ButtonWidth(SheetButtons[i].nIDString);
        if (::GetDlgItem(m_hWnd, static_cast<int>(SheetButtons[i].id))) {
            sum += buttonWidths[i];
            gaps += m_cxButtonGap;
        }
    }
    if (gaps > 0)
        gaps -= m_cxButtonGap;
    width = std::max(width, 2 * mx + sum + gaps);

    CRect strip;
    m_tabRow.GetWindowRect(&strip);
    int tabHeight = strip.Height();
    m_tabRow.SetWindowPos(nullptr, mx, my, width - 2 * mx, tabHeight, SWP_NOZORDER | SWP_NOACTIVATE);

    int height = pageSize.cy + 3 * my + tabHeight + 4 + bh;
    CRect frame(0, 0, width, height);
    ::AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, 0, 0, frame.Width(), frame.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();

    m_rectPage.SetRect(mx + 1, my + tabHeight, width - mx - 2, my + tabHeight + pageSize.cy);
    for (CPropertyPage* page : m_pages) {
        if (page->m_hWnd)
            page->MoveWindow(&m_rectPage);
    }

    int x = width - mx - sum - gaps;
    for (size_t i = 0; i < std::size(SheetButtons); ++i) {
        HWND button = ::GetDlgItem(m_hWnd, static_cast<int>(SheetButtons[i].id));
        if (!button)
            continue;
        ::MoveWindow(button, x, height - my - bh, buttonWidths[i], bh, TRUE);
        x += buttonWidths[i] + m_cxButtonGap;
    }
    Invalidate();
}

CRect CPropertySheet::PageFrameRect() const
{
    CPropertyPage* page = GetActivePage();
    if (!page || !page->m_hWnd)
        return CRect();
    CRect frame;
    page->GetWindowRect(&frame);
    ScreenToClient(&frame);
    // One lit pixel left and above (the tab strip's edge), two of shadow
    // right and below.
    return CRect(frame.left - 1, frame.top - 1, frame.right + 2, frame.bottom + 2);
}

void CPropertySheet::OnPaint()
{
    CPaintDC dc(this);
    CRect frame = PageFrameRect();
    if (frame.IsRectEmpty())
        return;
    auto fill = [&](int x, int y, int cx, int cy, int colourIndex) {
        CRect rect(x, y, x + cx, y + cy);
        ::FillRect(dc.m_hDC, &rect, ::GetSysColorBrush(colourIndex));
    };
    fill(frame.left, frame.top, 1, frame.Height() - 1, COLOR_BTNHIGHLIGHT);
    fill(frame.right - 2, frame.top + 1, 1, frame.Height() - 2, COLOR_BTNSHADOW);
    fill(frame.left + 1, frame.bottom - 2, frame.Width() - 2, 1, COLOR_BTNSHADOW);
    fill(frame.right - 1, frame.top, 1, frame.Height(), COLOR_WINDOWFRAME);
    fill(frame.left, frame.bottom - 1, frame.Width(), 1, COLOR_WINDOWFRAME);
}

// The sheet: moving between pages

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return FALSE;
    if (!m_hWnd) {
        m_nCurPage = nPage;
        return TRUE;
    }
    CPropertyPage* current = GetActivePage();
    if (nPage == m_nCurPage && current && current->m_hWnd) {
        m_tabRow.SetCurSel(nPage);
        return TRUE;
    }
    if (current && current->m_hWnd && !current->OnKillActive()) {
        m_tabRow.SetCurSel(m_nCurPage);
        return FALSE;
    }
    return ShowPage(nPage);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage)
{
    auto at = std::find(m_pages.begin(), m_pages.end(), pPage);
    return at != m_pages.end() && SetActivePage(static_cast<int>(at - m_pages.begin()));
}

BOOL CPropertySheet::ShowPage(int nPage)
{
    CPropertyPage* page = GetPage(nPage);
    CPropertyPage* previous = GetActivePage();
    if (!page || !page->OnSetActive()) {
        m_tabRow.SetCurSel(m_nCurPage);
        return FALSE;
    }
    // The new page takes the old one's place, else the layout's.
    CRect place = m_rectPage;
    if (previous && previous != page && previous->m_hWnd) {
        previous->GetWindowRect(&place);
        ScreenToClient(&place);
    }
    if (!place.IsRectEmpty())
        page->SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
    bool focusOnTabs = ::GetFocus() == m_tabRow.m_hWnd;
    page->EnableWindow(TRUE);
    page->ShowWindow(SW_SHOWNA);
    if (previous && previous != page && previous->m_hWnd)
        previous->ShowWindow(SW_HIDE);
    m_nCurPage = nPage;
    m_tabRow.SetCurSel(nPage);
    // A page chosen on the tab strip leaves the focus there, for the next
    // arrow key.
    if (!focusOnTabs)
        page->SetFocus();
    return TRUE;
}

void CPropertySheet::OnTabChanged()
{
    SetActivePage(m_tabRow.GetCurSel());
}

// The sheet: ending

void CPropertySheet::OnOK()
{
    CPropertyPage* current = GetActivePage();
    if (current && current->m_hWnd && !current->OnKillActive())
        return;
    for (CPropertyPage* page : m_pages) {
        if (page->m_hWnd)
            page->OnOK();
    }
    EndDialog(IDOK);
}

void CPropertySheet::OnCancel()
{
    for (CPropertyPage* page : m_pages) {
        if (page->m_hWnd)
            page->OnCancel();
    }
    EndDialog(IDCANCEL);
}

void CPropertySheet::OnApplyNow()
{
    CPropertyPage* current = GetActivePage();
    if (current && current->m_hWnd && !current->OnKillActive())
        return;
    for (CPropertyPage* page : m_pages) {
        if (page->m_hWnd) {
            page->OnOK();
            page->m_bChanged = FALSE;
        }
    }
    SetModified(FALSE);
}

void CPropertySheet::OnActivate(UINT nState, CWnd*, BOOL)
{
    // The focus comes back to the control that had it, at first the tab
    // strip.
    if (nState == WA_INACTIVE) {
        HWND focus = ::GetFocus();
        if (focus && ::IsChild(m_hWnd, focus))
            m_hFocusWnd = focus;
        return;
    }
    HWND focus = ::GetFocus();
    if (!focus || focus == m_hWnd || !::IsChild(m_hWnd, focus))
        OnSetFocus(nullptr);
}

void CPropertySheet::OnSetFocus(CWnd*)
{
    HWND focus = m_hFocusWnd;
    if (!focus || !::IsWindow(focus) || !::IsChild(m_hWnd, focus) || !::IsWindowVisible(focus))
        focus = m_tabRow.m_hWnd;
    if (focus)
        ::SetFocus(focus);
}

void CPropertySheet::OnClose()
{
    // The system menu's Close is Cancel, even with the Cancel button disabled.
    SendMessage(WM_COMMAND, IDCANCEL, 0);
}

void CPropertySheet::EndDialog(int nEndID)
{
    m_nModalResult = nEndID;
    DestroyWindow();
}

BOOL CPropertySheet::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // The windows a modal sheet disabled are enabled before it goes, so that
    // its owner is the window activated in its place. The parent disabled
    // may be a child window (a view); the window the sheet belongs to is its
    // top-level window, disabled with it when that is the main window.
    HWND owner = ::GetParent(m_hWnd);
    HWND parent = m_pParentWnd && m_pParentWnd->m_hWnd ? m_pParentWnd->m_hWnd : owner;
    if (m_bParentDisabled && parent) {
        ::EnableWindow(parent, TRUE);
        m_bParentDisabled = FALSE;
    }
    EnableAgain(m_hMainDisabled);
    if (IsWindowVisible())
        ShowWindow(SW_HIDE);
    if (owner && ::IsWindowEnabled(owner) && ::IsWindowVisible(owner))
        ::SetActiveWindow(owner);
    return CWnd::DestroyWindow();
}

// The sheet: modal

HWND CPropertySheet::FindOwner() const
{
    if (m_pParentWnd && m_pParentWnd->m_hWnd)
        return m_pParentWnd->m_hWnd;
    CWnd* main = AfxGetMainWnd();
    return main && main->m_hWnd ? ::GetLastActivePopup(main->m_hWnd) : HWND();
}

int CPropertySheet::DoModal()
{
    m_bModeless = FALSE;
    int result = IDABORT;
    CWinApp* app = AfxGetProgramApp();
    if (app)
        app->EnableModeless(FALSE);
    user::ModalLoopCount counting; // the window manager's modal loops and this one are one count
    HWND owner = FindOwner();
    CWnd* main = AfxGetMainWnd();
    HWND frame = main ? main->m_hWnd : HWND();

    // The owner and the main window are disabled before the sheet is made:
    // the main window's modal state, begun as it is disabled, holds off the
    // windows there are, and the sheet is not one of them. A main window
    // disabled already (by a modal window the sheet was opened from) is
    // left to it.
    if (owner && ::IsWindowEnabled(owner)) {
        ::EnableWindow(owner, FALSE);
        if (frame && frame != owner && ::IsWindowEnabled(frame)) {
            ::EnableWindow(frame, FALSE);
            m_hMainDisabled = frame;
        }
        m_bParentDisabled = TRUE;
    }
    if (!Create(owner ? CWnd::FromHandle(owner) : nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                WS_EX_DLGMODALFRAME)) {
        if (m_bParentDisabled && ::IsWindow(owner))
            ::EnableWindow(owner, TRUE);
        m_bParentDisabled = FALSE;
        EnableAgain(m_hMainDisabled);
    } else {
        user::ModalWindow modal(m_hWnd, user::ModalLoopDepth());
        SetActiveWindow();

        m_nModalResult = -1;
        bool shown = false;
        bool tellOwner = owner && !(::GetWindowLong(owner, GWL_STYLE) & DS_NOIDLEMSG);
        while (m_nModalResult == -1 && m_hWnd) {
            MSG waiting;
            if (!::PeekMessage(&waiting, HWND(), 0, 0, PM_NOREMOVE)) {
                if (tellOwner)
                    ::SendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, MAKELPARAM(m_hWnd.value(), 0));
                if (!shown && m_hWnd) {
                    shown = true;
                    ShowWindow(SW_SHOWNORMAL);
                }
            }
            do {
                if (m_nModalResult != -1 || !m_hWnd)
                    break;
                WPARAM quitCode = 0;
                if (!PumpOne(*this, quitCode)) {
                    ::PostQuitMessage(static_cast<int>(quitCode));
                    m_nModalResult = IDCANCEL;
                    break;
                }
            } while (::PeekMessage(&waiting, HWND(), 0, 0, PM_NOREMOVE));
        }
        result = m_nModalResult;
        if (m_hWnd)
            EndDialog(result);
        EnableAgain(m_hMainDisabled); // the sheet went without DestroyWindow
    }
    if (app)
        app->EnableModeless(TRUE);
    return result;
}

// The sheet: keys and commands

void CPropertySheet::TabFocus(BOOL bPrevious)
{
    // The tab strip, then the page's controls, then the sheet's other
    // controls (its buttons).
    std::vector<HWND> order;
    CPropertyPage* page = GetActivePage();
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        CWnd* object = CWnd::FromHandlePermanent(child);
        if (object && object->IsKindOf(RUNTIME_CLASS(CPropertyPage)))
            continue;
        if (CanTakeFocus(child))
            order.push_back(child);
        if (child == m_tabRow.m_hWnd && page && page->m_hWnd) {
            for (HWND control = ::GetWindow(page->m_hWnd, GW_CHILD); control;
                 control = ::GetWindow(control, GW_HWNDNEXT)) {
                if (CanTakeFocus(control))
                    order.push_back(control);
            }
        }
    }
    if (order.empty())
        return;
    HWND focus = ::GetFocus();
    auto at = std::find_if(order.begin(), order.end(),
                           [&](HWND each) { return each == focus || ::IsChild(each, focus); });
    size_t index = at == order.end() ? 0 : static_cast<size_t>(at - order.begin());
    size_t next = bPrevious ? (index + order.size() - 1) % order.size() : (index + 1) % order.size();
    if (at == order.end())
        next = bPrevious ? order.size() - 1 : 0;
    HWND target = order[next];
    if (page && page->m_hWnd && ::GetParent(target) == page->m_hWnd)
        ::SendMessage(page->m_hWnd, WM_NEXTDLGCTL, target.value(), TRUE); // an edit's text selected
    else
        ::SetFocus(target);
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST || !m_hWnd)
        return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return FALSE;
    CPropertyPage* page = GetActivePage();
    if (pMsg->message == WM_KEYDOWN) {
        bool control = ::GetKeyState(VK_CONTROL) < 0;
        bool shift = ::GetKeyState(VK_SHIFT) < 0;
        WPARAM key = pMsg->wParam;
        // Ctrl+Tab and Ctrl+PgDn go to the next page, with Shift or PgUp to
        // the one before, round the ends: as if its tab were clicked, so the
        // sheet's handling of the strip (a derived sheet's too) decides.
        if (control && (key == VK_TAB || key == VK_NEXT || key == VK_PRIOR)) {
            int count = GetPageCount();
            if (count > 1) {
                bool back = key == VK_PRIOR || (key == VK_TAB && shift);
                m_tabRow.ChooseTab((m_nCurPage + (back ? count - 1 : 1)) % count);
            }
            return TRUE;
        }
        switch (key) {
        case VK_TAB:
            if (WantsKey(pMsg->hwnd, pMsg, DLGC_WANTTAB | DLGC_WANTALLKEYS))
                return FALSE;
            TabFocus(shift);
            return TRUE;
        case VK_RETURN:
        case VK_ESCAPE: {
            if (WantsKey(pMsg->hwnd, pMsg, DLGC_WANTALLKEYS))
                return FALSE;
            // Enter presses the push button with the focus, else OK; Esc
            // presses Cancel.
            HWND focus = ::GetFocus();
            HWND button = key == VK_RETURN && IsPushButton(focus)
                              ? focus
                              : ::GetDlgItem(m_hWnd, key == VK_RETURN ? IDOK : IDCANCEL);
            if (button && !::IsWindowEnabled(button)) {
                ::MessageBeep(0);
                return TRUE;
            }
            HWND parent = button ? ::GetParent(button) : m_hWnd;
            int id = button ? ::GetDlgCtrlID(button) : (key == VK_RETURN ? IDOK : IDCANCEL);
            ::SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(id),
                          MAKELPARAM(button.value(), BN_CLICKED));
            return TRUE;
        }
        default:
            break;
        }
    }
    bool inPage = page && page->m_hWnd && (pMsg->hwnd == page->m_hWnd || ::IsChild(page->m_hWnd, pMsg->hwnd));
    // A mnemonic (Alt+letter, or a letter where the focus takes no
    // characters) presses the sheet's button of that letter, else goes to
    // the page's controls wherever the focus is.
    bool mnemonic = pMsg->message == WM_SYSCHAR ||
                    (pMsg->message == WM_CHAR && !WantsKey(pMsg->hwnd, pMsg, DLGC_WANTCHARS));
    if (mnemonic && PressMnemonic(static_cast<char>(pMsg->wParam)))
        return TRUE;
    if (mnemonic && page && page->m_hWnd && !inPage) {
        MSG forPage = *pMsg;
        forPage.hwnd = page->m_hWnd;
        return ::IsDialogMessage(page->m_hWnd, &forPage);
    }
    // The page's own keys as a dialog's: arrows within a group, mnemonics.
    return inPage ? ::IsDialogMessage(page->m_hWnd, pMsg) : FALSE;
}

BOOL CPropertySheet::PressMnemonic(char typed)
{
    char wanted = UpperCase(typed);
    for (const SheetButton& each : SheetButtons) {
        HWND button = ::GetDlgItem(m_hWnd, static_cast<int>(each.id));
        if (!button || !::IsWindowVisible(button) || !::IsWindowEnabled(button))
            continue;
        char text[64] = "";
        ::GetWindowText(button, text, sizeof text);
        const char* amp = std::strchr(text, '&');
        if (!amp || !amp[1])
            continue;
        if (UpperCase(amp[1]) != wanted)
            continue;
        ::SendMessage(m_hWnd, WM_COMMAND, each.id, MAKELPARAM(button.value(), BN_CLICKED));
        return TRUE;
    }
    return FALSE;
}

BOOL CPropertySheet::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The sheet's buttons and tab strip are its own; other commands reach
    // the current page first.
    bool own = nID == IDOK || nID == IDCANCEL || nID == ID_APPLY_NOW || nID == AFX_IDC_TAB_CONTROL;
    CPropertyPage* page = GetActivePage();
    if (!own && page && page->m_hWnd && page->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
