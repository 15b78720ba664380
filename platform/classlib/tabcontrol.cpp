// The tab strip of property sheets: a row of tabs in the 3-D look, the
// selected one standing out and open towards the page below it.
#include "classlib/propsheet.h"

#include "classlib/dc.h"
#include "screentext.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CTabControl, CWnd)

BEGIN_MESSAGE_MAP(CTabControl, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_KEYDOWN()
ON_WM_GETDLGCODE()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_MESSAGE(WM_SETFONT, OnSetFont)
ON_MESSAGE(WM_GETFONT, OnGetFont)
END_MESSAGE_MAP()

namespace {

// The pixels a tab's edges and padding take.
constexpr int FirstTabLeft = 2; // room for the selected tab to stand out
constexpr int SelectedRise = 2; // the selected tab is this much taller and wider on each side
constexpr int TextPadding = 6;  // either side of a caption

void Fill(HDC dc, int x, int y, int cx, int cy, int colourIndex)
{
    CRect rect(x, y, x + cx, y + cy);
    ::FillRect(dc, &rect, ::GetSysColorBrush(colourIndex));
}

} // namespace

LPCSTR CTabControl::ClassName(HINSTANCE module)
{
    static const char name[] = "TabStrip";
    WNDCLASS existing;
    if (!::GetClassInfo(module, name, &existing)) {
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ::DefWindowProc;
        wc.hInstance = module;
        wc.hCursor = ::LoadCursor(HINSTANCE(), IDC_ARROW);
        wc.lpszClassName = name;
        ::RegisterClass(&wc);
    }
    return name;
}

BOOL CTabControl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CWnd::Create(ClassName(m_pModuleAnchor->instance), "", dwStyle, rect, pParentWnd, nID))
        return FALSE;
    SetWindowPos(nullptr, 0, 0, rect.right - rect.left, GetIdealHeight(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

int CTabControl::AddTab(LPCSTR lpszCaption)
{
    m_tabs.emplace_back(lpszCaption);
    if (m_nCurTab < 0)
        m_nCurTab = 0;
    if (m_hWnd)
        Invalidate();
    return GetTabCount() - 1;
}

void CTabControl::RemoveTab(int nTab)
{
    if (nTab < 0 || nTab >= GetTabCount())
        return;
    m_tabs.erase(m_tabs.begin() + nTab);
    if (m_nCurTab > nTab || m_nCurTab >= GetTabCount())
        --m_nCurTab;
    if (m_hWnd)
        Invalidate();
}

CString CTabControl::GetTabCaption(int nTab) const
{
    return nTab >= 0 && nTab < GetTabCount() ? m_tabs[static_cast<size_t>(nTab)] : CString();
}

void CTabControl::SetCurSel(int nTab)
{
    if (nTab < -1 || nTab >= GetTabCount() || nTab == m_nCurTab)
        return;
    m_nCurTab = nTab;
    if (m_hWnd)
        Invalidate();
}

int CTabControl::GetIdealHeight() const
{
    // The selected tab's rise, its top edge, padding above and below the
    // line, and the bottom edge the tabs stand on.
    return SelectedRise + 1 + 2 + classlib::ScreenText(m_hFont).Metrics().tmHeight + 2 + 1;
}

std::vector<CRect> CTabControl::TabRects() const
{
    int height = 0;
    if (m_hWnd) {
        CRect client;
        GetClientRect(&client);
        height = client.Height();
    } else {
        height = GetIdealHeight();
    }
    classlib::ScreenText measure(m_hFont);
    std::vector<CRect> rects;
    int left = FirstTabLeft;
    for (const CString& caption : m_tabs) {
        CRect tab(left, SelectedRise, left + measure.LineWidth(caption) + 2 * TextPadding, height);
        left = tab.right;
        if (static_cast<int>(rects.size()) == m_nCurTab) {
            tab.left -= SelectedRise;
            tab.right += SelectedRise;
            tab.top = 0;
        }
        rects.push_back(tab);
    }
    return rects;
}

CRect CTabControl::GetTabRect(int nTab) const
{
    if (nTab < 0 || nTab >= GetTabCount())
        return CRect();
    return TabRects()[static_cast<size_t>(nTab)];
}

int CTabControl::HitTest(CPoint point) const
{
    // The selected tab lies over its neighbours.
    std::vector<CRect> rects = TabRects();
    if (m_nCurTab >= 0 && m_nCurTab < GetTabCount() && rects[static_cast<size_t>(m_nCurTab)].PtInRect(point))
        return m_nCurTab;
    for (size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].PtInRect(point))
            return static_cast<int>(i);
    }
    return -1;
}

void CTabControl::ChooseTab(int nTab)
{
    if (nTab < 0 || nTab >= GetTabCount() || nTab == m_nCurTab)
        return;
    SetCurSel(nTab);
    UpdateWindow();
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()),
                            MAKELPARAM(m_hWnd.value(), static_cast<WORD>(TCN_SELCHANGE)));
}

void CTabControl::DrawTab(CDC& dc, int nTab, const CRect& tab) const
{
    bool selected = nTab == m_nCurTab;
    bool sheet = (GetStyle() & TCS_SHEET) != 0;
    // A tab of the sheet's frame stands on the frame's top edge; the selected
    // one covers that edge and opens into the page.
    int bottom = sheet && !selected ? tab.bottom - 1 : tab.bottom;
    Fill(dc, tab.left, tab.top, tab.Width(), bottom - tab.top, COLOR_BTNFACE);
    // Left and top edges lit, the corner cut; right edge in shadow.
    Fill(dc, tab.left, tab.top + 2, 1, bottom - tab.top - 2, COLOR_BTNHIGHLIGHT);
    Fill(dc, tab.left + 1, tab.top + 1, 1, 1, COLOR_BTNHIGHLIGHT);
    Fill(dc, tab.left + 2, tab.top, tab.Width() - 4, 1, COLOR_BTNHIGHLIGHT);
    Fill(dc, tab.right - 2, tab.top + 1, 1, bottom - tab.top - 1, COLOR_BTNSHADOW);
    Fill(dc, tab.right - 1, tab.top + 2, 1, bottom - tab.top - 2, COLOR_WINDOWFRAME);
    Fill(dc, tab.right - 2, tab.top + 1, 1, 1, COLOR_WINDOWFRAME);

    CRect text(tab.left + 2, tab.top + 1, tab.right - 2, bottom);
    const CString& caption = m_tabs[static_cast<size_t>(nTab)];
    ::DrawText(dc.m_hDC, caption, caption.GetLength(), &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    if (selected && ::GetFocus() == m_hWnd) {
        classlib::ScreenText measure(m_hFont);
        int width = measure.LineWidth(caption), height = measure.Metrics().tmHeight;
        CRect focus(text.CenterPoint().x - width / 2 - 2, text.CenterPoint().y - height / 2 - 1, 0, 0);
        focus.right = focus.left + width + 4;
        focus.bottom = focus.top + height + 2;
        ::DrawFocusRect(dc.m_hDC, &focus);
    }
}

void CTabControl::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    Fill(dc.m_hDC, 0, 0, client.Width(), client.Height(), COLOR_BTNFACE);
    HGDIOBJ previousFont =
        ::SelectObject(dc.m_hDC, m_hFont ? HGDIOBJ(m_hFont) : ::GetStockObject(SYSTEM_FONT));
    ::SetBkMode(dc.m_hDC, TRANSPARENT);
    ::SetTextColor(dc.m_hDC, ::GetSysColor(COLOR_BTNTEXT));
    if (GetStyle() & TCS_SHEET)
        Fill(dc.m_hDC, 0, client.Height() - 1, client.Width(), 1, COLOR_BTNHIGHLIGHT);
    // The selected tab last, over its neighbours.
    std::vector<CRect> rects = TabRects();
    for (int i = 0; i < GetTabCount(); ++i) {
        if (i != m_nCurTab)
            DrawTab(dc, i, rects[static_cast<size_t>(i)]);
    }
    if (m_nCurTab >= 0)
        DrawTab(dc, m_nCurTab, rects[static_cast<size_t>(m_nCurTab)]);
    ::SelectObject(dc.m_hDC, previousFont);
}

void CTabControl::OnLButtonDown(UINT, CPoint point)
{
    int tab = HitTest(point);
    if (tab < 0)
        return;
    if (::GetFocus() != m_hWnd)
        SetFocus();
    ChooseTab(tab);
}

void CTabControl::OnKeyDown(UINT nChar, UINT, UINT)
{
    int count = GetTabCount();
    if (count == 0)
        return;
    switch (nChar) {
    case VK_LEFT:
    case VK_UP:
        ChooseTab(std::max(m_nCurTab - 1, 0));
        break;
    case VK_RIGHT:
    case VK_DOWN:
        ChooseTab(std::min(m_nCurTab + 1, count - 1));
        break;
    case VK_HOME:
        ChooseTab(0);
        break;
    case VK_END:
        ChooseTab(count - 1);
        break;
    default:
        Default();
        break;
    }
}

UINT CTabControl::OnGetDlgCode()
{
    return DLGC_WANTARROWS;
}

void CTabControl::OnSetFocus(CWnd*)
{
    Invalidate(FALSE);
}

void CTabControl::OnKillFocus(CWnd*)
{
    Invalidate(FALSE);
}

LRESULT CTabControl::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    m_hFont = HFONT(static_cast<WORD>(wParam));
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width(), GetIdealHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (LOWORD(lParam))
        Invalidate();
    return 0;
}

LRESULT CTabControl::OnGetFont(WPARAM, LPARAM)
{
    return m_hFont.value();
}
