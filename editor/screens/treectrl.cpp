#include "screens/treectrl.h"

#include "screens/frameservices.h"
#include "kitentry.h"
#include "screens/screenservices.h"

#include "win/exports.h"

namespace {

template <class Procedure> Procedure TreeEntry(WORD number)
{
    return KitEntry<Procedure>(tree::ModuleName, number);
}

} // namespace

// CNodeCtrl

IMPLEMENT_DYNAMIC(CNodeCtrl, CWnd)

CNodeCtrl::~CNodeCtrl() = default;

int16_t CNodeCtrl::Create(HWND parent, int16_t x, int16_t y, int16_t width, int16_t height, WORD styleHigh,
                          WORD styleLow, int16_t word1, int16_t word2, int16_t id)
{
    auto create = TreeEntry<tree::entry::CreateProc>(tree::entry::Create);
    if (!create)
        return 0;
    HWND window = create(AfxGetInstanceHandle(), parent, x, y, width, height,
                         static_cast<DWORD>(MAKELONG(styleLow, styleHigh)), word1, word2, id);
    if (!window)
        return 0;
    if (!SubclassWindow(window)) {
        ::DestroyWindow(window);
        return 0;
    }
    return 1;
}

int16_t CNodeCtrl::InstallNotifyCallback()
{
    if (!m_bCallbackInstalled) {
        if (auto install = TreeEntry<tree::entry::SetNotifyProc>(tree::entry::SetNotify))
            install(m_hWnd, &CNodeCtrl::NotifyCallback, this);
        m_bCallbackInstalled = 1;
    }
    m_nWord = 0;
    return 1;
}

std::int32_t CNodeCtrl::NotifyCallback(HWND, UINT code, tree::int16 key, std::int32_t node, void* user)
{
    auto* control = static_cast<CNodeCtrl*>(user);
    switch (code) {
    case tree::NodeChosen:
        return control->OnNotify1184(key, node);
    case tree::NodeAction:
        return control->OnNotify1194(key, node);
    case tree::NodeRightClicked:
        return control->OnNotify1214(key, node);
    case tree::CurrentChanging:
        return control->OnNotify1224(key, node);
    default:
        return 0;
    }
}

int32_t CNodeCtrl::OnNotify1194(int16_t, int32_t)
{
    return 0;
}

int32_t CNodeCtrl::OnNotify1184(int16_t, int32_t)
{
    return 0;
}

int32_t CNodeCtrl::OnNotify1214(int16_t, int32_t)
{
    return 0;
}

int32_t CNodeCtrl::OnNotify1224(int16_t, int32_t)
{
    return 0;
}

// CComponentTreeCtrl

BEGIN_MESSAGE_MAP(CComponentTreeCtrl, CNodeCtrl)
ON_WM_GETDLGCODE()
ON_WM_KEYDOWN()
ON_WM_KILLFOCUS()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CComponentTreeCtrl::~CComponentTreeCtrl()
{
    for (HBITMAP& bitmap : m_bitmaps)
        if (bitmap)
            ::DeleteObject(bitmap);
}

int16_t CComponentTreeCtrl::Create(int16_t mode, int16_t autoDelete)
{
    InstallNotifyCallback();
    m_nMode = mode;
    m_bAutoDelete = autoDelete;
    if (mode == 1)
        Setup();
    return 1;
}

void CComponentTreeCtrl::Setup()
{
    if (CurrentModuleState == 36 || GetDlgCtrlID() == static_cast<int>(HourlyReportTreeId))
        m_nKind = HourlyReports;
    else if (CurrentModuleState >= 5 && CurrentModuleState <= 13)
        m_nKind = Building;
    else if (CurrentModuleState >= 33 && CurrentModuleState <= 34)
        m_nKind = Systems;
    else if (CurrentModuleState >= 17 && CurrentModuleState <= 32)
        m_nKind = Plant;
    else if (CurrentModuleState == 35)
        m_nKind = Services;
    else
        m_nKind = Other;
    win::SayUnfinished("VELORA", "CComponentTreeCtrl::Setup", "the tree's look and the pictures of its kind");
}

int16_t CComponentTreeCtrl::CreateNodes(int32_t, int32_t)
{
    auto removeAll = TreeEntry<tree::entry::OfTreeProc>(tree::entry::RemoveAll);
    if (!removeAll || removeAll(m_hWnd) != 0) {
        AfxMessageBox("Failed to Create Nodes.");
        return 0;
    }
    win::SayUnfinished("VELORA", "CComponentTreeCtrl::CreateNodes",
                       "the components' nodes and the current node");
    return 1;
}

void CComponentTreeCtrl::CloseTreeList()
{
    TreeWindowOpen = 0;
    SkipLocateRebuild = 0;
    PostMessage(WM_CLOSE);
}

UINT CComponentTreeCtrl::OnGetDlgCode()
{
    return DLGC_WANTALLKEYS;
}

void CComponentTreeCtrl::OnKeyDown(UINT key, UINT, UINT)
{
    if ((key == VK_ESCAPE || key == VK_TAB) && IsTreeList()) {
        CloseTreeList();
        return;
    }
    if (key == VK_TAB) {
        if (CWnd* parent = GetParent())
            if (HWND next = ::GetNextDlgTabItem(parent->GetSafeHwnd(), m_hWnd, GetKeyState(VK_SHIFT) < 0))
                ::SetFocus(next);
        return;
    }
    if (key == VK_LEFT || key == VK_RIGHT) {
        win::SayUnfinished("VELORA", "CComponentTreeCtrl::OnKeyDown", "opening and closing nodes");
        return;
    }
    Default();
}

void CComponentTreeCtrl::OnKillFocus(CWnd*)
{
    if (IsTreeList())
        CloseTreeList();
    Default();
}

void CComponentTreeCtrl::OnDestroy()
{
    if (IsTreeList())
        TreeWindowOpen = 0;
    Default();
}

void CComponentTreeCtrl::PostNcDestroy()
{
    CNodeCtrl::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}
