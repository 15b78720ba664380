#include "nodectrl.h"

#include "kitentry.h"

#include <type_traits>

namespace {

// The 16-bit words an argument takes on the kit's stack: a handle or a
// 16-bit value one, a 32-bit value or a (far) pointer two.
template <class T> constexpr int WordsOf()
{
    if constexpr (std::is_pointer_v<T>)
        return 2;
    else
        return sizeof(T) <= 2 ? 1 : 2;
}

constexpr int FamilyWords(WORD number)
{
    for (const tree::entry::Arity& each : tree::entry::Family)
        if (each.number == number)
            return each.words;
    return -1;
}

// Calls the kit's entry `Number` with `first` (the window, or the program's
// instance for the window-making entry) and the arguments, whose words must
// be those of the kit's list; `missing` when the kit lacks the entry.
template <WORD Number, class Result, class First, class... Args>
Result CallKit(Result missing, First first, Args... args)
{
    static_assert((0 + ... + WordsOf<Args>()) == FamilyWords(Number),
                  "the arguments differ from the kit's entry in number of words");
    auto entry = RememberedKitEntry<Result (*)(First, Args...), Number>(tree::ModuleName);
    return entry ? entry(first, args...) : missing;
}

// Status answers: 0 done, nonzero failed (also when the kit lacks the entry).
constexpr int16_t Failed = 1;

} // namespace

IMPLEMENT_DYNAMIC(CNodeCtrl, CWnd)

BEGIN_MESSAGE_MAP(CNodeCtrl, CWnd)
ON_WM_SIZE()
ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

CNodeCtrl::~CNodeCtrl() = default;

int16_t CNodeCtrl::Create(HWND parent, int16_t x, int16_t y, int16_t width, int16_t height, WORD styleHigh,
                          WORD styleLow, int16_t word1, int16_t word2, int16_t id)
{
    HWND window = CallKit<tree::entry::Create>(HWND(), AfxGetInstanceHandle(), parent, x, y, width, height,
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
        CallKit<tree::entry::SetNotify>(Failed, m_hWnd, &CNodeCtrl::NotifyCallback, static_cast<void*>(this));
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

int16_t CNodeCtrl::InsertTopNodes(int16_t count, ListHandle list)
{
    return InsertNodes(0, count, list);
}

int16_t CNodeCtrl::KitEntry18(int16_t a, int16_t b, int16_t c, int16_t d)
{
    return CallKit<18>(Failed, m_hWnd, a, b, c, d);
}

int16_t CNodeCtrl::KitEntry14(int16_t a)
{
    return CallKit<14>(Failed, m_hWnd, a);
}

int16_t CNodeCtrl::KitEntry159(int32_t a)
{
    return CallKit<159>(Failed, m_hWnd, a);
}

void CNodeCtrl::SetWord(int16_t word)
{
    m_nWord = word;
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

// The kit lays its rows out and draws its colours itself.
void CNodeCtrl::OnSize(UINT, int, int)
{
    Default();
}

void CNodeCtrl::OnSysColorChange()
{
    Default();
}

// --- The look --------------------------------------------------------------

int16_t CNodeCtrl::SetPictureCell(int16_t zero, int16_t width, int16_t height, int16_t one)
{
    return CallKit<tree::entry::SetPictureCell>(Failed, m_hWnd, zero, width, height, one);
}

int16_t CNodeCtrl::UseSystemColours()
{
    return CallKit<tree::entry::UseSystemColours>(Failed, m_hWnd);
}

int16_t CNodeCtrl::SetIndent(int16_t pixels)
{
    return CallKit<tree::entry::SetIndent>(Failed, m_hWnd, pixels);
}

int16_t CNodeCtrl::SetLevelLook(int16_t level, int16_t a, int16_t b)
{
    return CallKit<tree::entry::SetLevelLook>(Failed, m_hWnd, level, a, b);
}

int16_t CNodeCtrl::SetTreeFont(HFONT font)
{
    return CallKit<tree::entry::SetFont>(Failed, m_hWnd, font);
}

int16_t CNodeCtrl::SetTextGap(int16_t pixels)
{
    return CallKit<tree::entry::SetTextGap>(Failed, m_hWnd, pixels);
}

int16_t CNodeCtrl::SetRowSpacing(int16_t pixels)
{
    return CallKit<tree::entry::SetRowSpacing>(Failed, m_hWnd, pixels);
}

int16_t CNodeCtrl::GetRowHeight()
{
    return CallKit<tree::entry::RowHeight>(int16_t{0}, m_hWnd);
}

int16_t CNodeCtrl::SetRowHeights(int16_t least, int16_t most)
{
    return CallKit<tree::entry::SetRowHeights>(Failed, m_hWnd, least, most);
}

int16_t CNodeCtrl::SetScrollWidth(int16_t least, int16_t most)
{
    return CallKit<tree::entry::SetScrollWidth>(Failed, m_hWnd, least, most);
}

// --- Pictures ----------------------------------------------------------------

int16_t CNodeCtrl::AddPicture(int16_t minusOne, int16_t slot, HBITMAP bitmap, int16_t a, int16_t b, int16_t one)
{
    return CallKit<tree::entry::AddPicture>(int16_t{-1}, m_hWnd, minusOne, slot, bitmap, a, b, one);
}

int16_t CNodeCtrl::AddMarkerPicture(int16_t minusOne, int16_t zero, HBITMAP closed, int16_t a, HBITMAP open,
                                    int16_t b, int16_t c, int16_t one)
{
    return CallKit<tree::entry::AddMarkerPicture>(int16_t{-1}, m_hWnd, minusOne, zero, closed, a, open, b, c, one);
}

// --- Node lists ----------------------------------------------------------------

CNodeCtrl::ListHandle CNodeCtrl::AllocNodeList(int16_t count)
{
    return CallKit<tree::entry::AllocList>(ListHandle{0}, m_hWnd, count);
}

int16_t CNodeCtrl::FreeNodeList(ListHandle list)
{
    return CallKit<tree::entry::FreeList>(Failed, m_hWnd, list);
}

int16_t CNodeCtrl::SetListNodeText(ListHandle list, int16_t position, int16_t length, LPCSTR text, int16_t a,
                                   int16_t b)
{
    return CallKit<tree::entry::SetListText>(Failed, m_hWnd, list, position, length, text, a, b);
}

int16_t CNodeCtrl::SetListNodeData(ListHandle list, int16_t position, int16_t size, const void* data)
{
    return CallKit<tree::entry::SetListData>(Failed, m_hWnd, list, position, size, data);
}

int16_t CNodeCtrl::SetListNodeImages(ListHandle list, int16_t position, int16_t zero, int16_t picture, int16_t a,
                                     int16_t b)
{
    return CallKit<tree::entry::SetListPicture>(Failed, m_hWnd, list, position, zero, picture, a, b);
}

int16_t CNodeCtrl::SetListNodeMarker(ListHandle list, int16_t position, int16_t picture, int16_t a, int16_t b)
{
    return CallKit<tree::entry::SetListMarker>(Failed, m_hWnd, list, position, picture, a, b);
}

int16_t CNodeCtrl::InsertNodes(NodeHandle parent, int16_t count, ListHandle list)
{
    return CallKit<tree::entry::Insert>(Failed, m_hWnd, parent, count, list);
}

// --- Nodes -----------------------------------------------------------------------

int16_t CNodeCtrl::RemoveAllNodes()
{
    return CallKit<tree::entry::RemoveAll>(Failed, m_hWnd);
}

int16_t CNodeCtrl::RemoveChildren(NodeHandle node)
{
    return CallKit<tree::entry::RemoveChildren>(Failed, m_hWnd, node);
}

int16_t CNodeCtrl::RefreshNode(NodeHandle node, int16_t a, int16_t b, int16_t c)
{
    return CallKit<tree::entry::RefreshNode>(Failed, m_hWnd, node, a, b, c);
}

int16_t CNodeCtrl::GetNodeCount()
{
    return CallKit<tree::entry::NodeCount>(int16_t{0}, m_hWnd);
}

CNodeCtrl::NodeHandle CNodeCtrl::GetNodeOfNumber(int16_t number)
{
    return CallKit<tree::entry::NodeOfNumber>(NodeHandle{0}, m_hWnd, number);
}

int16_t CNodeCtrl::GetNumberOfNode(NodeHandle node)
{
    return CallKit<tree::entry::NumberOfNode>(int16_t{-1}, m_hWnd, node);
}

void* CNodeCtrl::GetNodeData(NodeHandle node)
{
    return CallKit<tree::entry::NodeData>(static_cast<void*>(nullptr), m_hWnd, node);
}

void* CNodeCtrl::GetNodeDataOfNumber(int16_t number)
{
    return CallKit<tree::entry::NodeDataOfNumber>(static_cast<void*>(nullptr), m_hWnd, number);
}

CNodeCtrl::NodeHandle CNodeCtrl::GetFirstChild(NodeHandle node)
{
    return CallKit<tree::entry::FirstChild>(NodeHandle{0}, m_hWnd, node);
}

CNodeCtrl::NodeHandle CNodeCtrl::GetParentNode(NodeHandle node)
{
    return CallKit<tree::entry::ParentNode>(NodeHandle{0}, m_hWnd, node);
}

int16_t CNodeCtrl::NodeHasChildren(NodeHandle node)
{
    return CallKit<tree::entry::HasChildren>(int16_t{0}, m_hWnd, node);
}

CNodeCtrl::NodeHandle CNodeCtrl::GetFocusNode()
{
    return CallKit<tree::entry::CurrentNode>(NodeHandle{0}, m_hWnd);
}

CNodeCtrl::NodeHandle CNodeCtrl::GetSelectedNode()
{
    return CallKit<tree::entry::SelectedNode>(NodeHandle{0}, m_hWnd);
}

CNodeCtrl::NodeHandle CNodeCtrl::GetCurrentNode()
{
    return CallKit<tree::entry::NotifiedNode>(NodeHandle{0}, m_hWnd);
}

int16_t CNodeCtrl::CurrentNodeHasChildren()
{
    return CallKit<tree::entry::NotifiedHasChildren>(int16_t{0}, m_hWnd);
}

int16_t CNodeCtrl::GetNotifiedKey()
{
    return CallKit<tree::entry::NotifiedKey>(int16_t{0}, m_hWnd);
}

int16_t CNodeCtrl::MarkerWasHit()
{
    return CallKit<tree::entry::MarkerHit>(int16_t{0}, m_hWnd);
}

int16_t CNodeCtrl::ClearCurrent(int16_t zero)
{
    return CallKit<tree::entry::ClearCurrent>(Failed, m_hWnd, zero);
}

int16_t CNodeCtrl::MakeCurrent(NodeHandle node, int16_t redraw)
{
    return CallKit<tree::entry::MakeCurrent>(Failed, m_hWnd, node, redraw);
}

int16_t CNodeCtrl::ShowNode(NodeHandle node)
{
    return CallKit<tree::entry::ShowNode>(Failed, m_hWnd, node);
}
