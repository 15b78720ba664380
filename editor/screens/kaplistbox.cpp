/*
 * Implements the data-bound multiple-selection list box and the pop-up component list. The bound
 * list fills its entries from the shared symbol list, with each entry's item data holding the
 * symbol's value. It then selects the entries whose values appear among the keyword's stored
 * elements. A toggled entry is written back through a ListEdit that appends or removes one element
 * and changes the list's count in the same edit; edit tracking and, for coded dialog ids, a posted
 * WM_STOREVALUE follow a stored change. The pop-up list only keeps its creation flags and closes
 * itself on losing the focus unless told to stay open.
 */
#include "screens/kaplistbox.h"

#include "base/drawing.h"
#include "base/waitcursor.h"
#include "plan/geometrysettings.h"
#include "screens/controlservices.h"
#include "screens/listedit.h"
#include "screens/screenservices.h"
#include "screens/valuetext.h"

#include "panorix/panorix.h"
#include "tessaro/tessaro.h"
#include "win/usercalls.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace {

bool IsCodedDialogId(UINT id)
{
    // The coded dialogs' control ids are this closed range, which Create and StoreValue treat
    // apart.
    return id >= 31000 && id <= 31999;
}

} // namespace

// CKAPListBox

IMPLEMENT_DYNAMIC(CKAPListBox, CListBox)

BEGIN_MESSAGE_MAP(CKAPListBox, CListBox)
ON_MESSAGE(WM_STOREVALUE, OnStoreValue)
ON_MESSAGE(WM_REFRESHVALUE, OnRefreshValue)
ON_MESSAGE(WM_GETVALUESTATUS, OnGetValueStatus)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_SYSKEYDOWN()
ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

BOOL CKAPListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, int32_t fontFlags,
                         int16_t fontStretch, const char* prompt, int16_t command, int16_t keyword,
                         int16_t elementCount, int32_t typeAndSymbol, int16_t deleteFlag, int16_t scaleFlag,
                         int16_t stretchFlag, int16_t element, int16_t helpId, int16_t statusId)
{
    // The packed word splits into low and high halves, e.g. 0x00050003 gives data type 3 and
    // symbol type 5.
    BindingRecord binding =
        ValueBinding(command, keyword, static_cast<int16_t>(LOWORD(typeAndSymbol)),
                     static_cast<int16_t>(HIWORD(typeAndSymbol)), elementCount, element, fontFlags, prompt,
                     helpId, statusId, deleteFlag, scaleFlag, stretchFlag);
    return Create(style, rect, parent, id, binding, fontStretch);
}

BOOL CKAPListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, const BindingRecord& binding,
                         int16_t fontStretch)
{
    m_binding = binding;
    if (!m_binding.helpId)
        m_binding.helpId = static_cast<int16_t>(id);
    // A list bound to no command starts with status 100, others with 0; OnRefreshValue replaces it
    // with what the retrieval returns.
    m_binding.valueStatus = binding.command == 0 ? 100 : 0;
    DefaultPrompt(m_binding);
    // The rectangle is converted from design units by the binding's scale and stretch flags before
    // the window is made.
    if (!CListBox::Create(style, PlacedRect(rect, binding.scaleFlag, binding.stretchFlag), parent, id))
        return FALSE;
    if (CFont* font = GetStyleFont(static_cast<int16_t>(binding.fontFlags), 0, fontStretch))
        SetFont(*font, FALSE);
    // Only visible lists are filled here, and inside the coded range only 31907 is; the rest of
    // that range stay empty until filled elsewhere.
    if ((style & WS_VISIBLE) && (!IsCodedDialogId(id) || id == 31907)) {
        FillList();
        OnRefreshValue();
    }
    return TRUE;
}

void CKAPListBox::PostNcDestroy()
{
    CListBox::PostNcDestroy();
    // The delete comes after the base class has finished with the object.
    if (m_binding.deleteFlag)
        delete this;
}

BOOL CKAPListBox::IsNumeric() const
{
    return IsNumericDataType(m_binding.dataType, TRUE);
}

void ForEachLoadedSymbol(const std::function<void(BYTE* list)>& load,
                         const std::function<void(const CString& name, int32_t value)>& add)
{
    BYTE* list = SymbolListBuffer;
    // With no buffer nothing is listed and `load` is not called.
    if (!list)
        return;
    // The count slot is zeroed first, so a loader that writes nothing yields no entries.
    std::memset(list + VynSymbolListCountOffset, 0, sizeof(int32_t));
    load(list);
    int32_t count = 0;
    std::memcpy(&count, list + VynSymbolListCountOffset, sizeof count);
    // A count read back outside 0 to capacity is held to that range, so the loop never reads past
    // the buffer's records.
    count = std::clamp(count, 0, VynSymbolListCapacity);
    for (int32_t i = 0; i < count; ++i) {
        const BYTE* record = list + i * VynSymbolListEntrySize;
        const char* name = reinterpret_cast<const char*>(record);
        if (*name == '*')
            continue;
        int32_t value = 0;
        std::memcpy(&value, record + VynSymbolListIndexOffset, sizeof value);
        // strnlen stops at the record's name length, so a name filling its field without a
        // terminator is still cut there.
        add(CString(name, static_cast<int>(strnlen(name, VynSymbolListNameLength))), value);
    }
}

void ForEachShownSymbol(int16_t symbolType, int32_t keyword, int32_t command, int32_t reference,
                        const std::function<void(const CString& name, int32_t value)>& add, int16_t listFlag)
{
    ForEachLoadedSymbol(
        [&](BYTE* list) {
            if (symbolType > 99)
                PXLOADSYMBOLLIST(list, symbolType);
            else
                VYNLOADSYMBOLLIST(list, symbolType, 1, keyword, command, reference, listFlag, 0, 1);
        },
        add);
}

void CKAPListBox::FillList()
{
    ResetContent();
    const BindingRecord& b = m_binding;
    // An unbound or commandless list stays empty, and OnRefreshValue then has nothing to select.
    if (b.command == UnboundCommand || b.keyword == UnboundCommand || b.command == 0)
        return;
    // Keyword, command and reference are all 0, so every symbol of the type is listed, unfiltered.
    ForEachShownSymbol(b.symbolType, 0, 0, 0, [this](const CString& name, int32_t value) {
        int index = AddString(name);
        // A failed AddString returns a negative index, and that symbol gets no item data.
        if (index >= 0)
            SetItemData(index, static_cast<DWORD>(value));
    });
}

namespace {

// Whether a stored element is the entry's value: numbers as floats, others
// as their 32-bit words.
bool ElementMatches(int32_t element, int32_t data, BOOL numeric)
{
    // A numeric element is a float's bits kept in an int32_t slot and is compared with the entry's
    // value as a float, e.g. entry 3 matches the element whose bits read 3.0f.
    if (numeric)
        return std::bit_cast<float>(element) == static_cast<float>(data);
    return element == data;
}

} // namespace

int CKAPListBox::FindElement(int32_t data, int32_t count)
{
    // With no elements there is nothing to retrieve or match.
    if (count <= 0)
        return -1;
    const BindingRecord& b = m_binding;
    std::vector<int32_t> elements(static_cast<std::size_t>(count), 0);
    VYNRETRIEVEDATA(b.command, b.keyword, elements.data(), -1, -1, -1, 0, -1, -1, -1, -1, 0, 2);
    // The first match wins, so a duplicated element reports its earliest position.
    for (int32_t i = 0; i < count; ++i)
        if (ElementMatches(elements[i], data, IsNumeric()))
            return i;
    return -1;
}

LRESULT CKAPListBox::OnRefreshValue(WPARAM, LPARAM)
{
    // All selections are cleared first, so entries whose values are no longer stored show as
    // unselected.
    SetSel(-1, FALSE);
    BindingRecord& b = m_binding;
    if (b.command == 0 || b.command == UnboundCommand || b.keyword == UnboundCommand)
        return 1;
    int32_t count = VYNARRAYORLISTMAXORNUMDEFINED(b.command, b.keyword, -1, 0, 0, -1, 0);
    if (count <= 0)
        return 1;
    std::vector<int32_t> elements(static_cast<std::size_t>(count), 0);
    // The retrieval's status becomes the value status that OnGetValueStatus answers.
    b.valueStatus =
        VYNRETRIEVEDATA(b.command, b.keyword, elements.data(), -1, -1, -1, 0, -1, -1, -1, -1, 0, 2);
    for (int32_t element : elements) {
        int found = -1;
        for (int i = 0, n = GetCount(); i < n && found < 0; ++i)
            if (ElementMatches(element, static_cast<int32_t>(GetItemData(i)), IsNumeric()))
                found = i;
        // Selection stops at the first element with no matching entry, and later elements stay
        // unselected even when they match.
        if (found < 0)
            break;
        SetSel(found, TRUE);
    }
    return 1;
}

LRESULT CKAPListBox::StoreValue(WPARAM, LPARAM)
{
    BindingRecord& b = m_binding;
    if (!IsBoundToCommand(b) || b.keyword == UnboundCommand || !ISVALIDVYNCOMMAND(b.command))
        return 1;
    // The caret entry is the one just toggled, and its current selection state decides whether to
    // add or remove.
    int caret = static_cast<int>(SendMessage(LB_GETCARETINDEX));
    if (caret < 0)
        return 1;
    bool selected = GetSel(caret) > 0;
    auto data = static_cast<int32_t>(GetItemData(caret));
    BOOL numeric = IsNumeric();
    // Numbers are stored as floats, e.g. item data 7 goes in as 7.0f, while symbols keep the item
    // data as it is.
    float asFloat = static_cast<float>(data);
    ListEdit edit(b.command, {b.keyword});
    int32_t count = edit.Count();
    int position = FindElement(data, count);
    CWnd* parent = GetParent();
    // Commits and edit tracking below can destroy this window, so held.Gone() is checked after
    // each before members are touched.
    CWndProtector held(this);
    bool stored = false;
    if (selected && position < 0) {
        // Room is made before the edit begins, and when that fails nothing is changed.
        if (!edit.MakeRoom(3)) {
            AfxMessageBox("Failed to relocate and increase optional list size.");
            return 1;
        }
        // The element is appended: the count grows with it, or not at all.
        edit.Begin();
        // The new element goes at index count, one past the old last.
        edit.SetCount(count + 1);
        SHORT status =
            numeric ? edit.Store(b.keyword, count, asFloat) : edit.StoreSymbol(b.keyword, count, data);
        stored = edit.Commit(GetOwnerDialog(parent), status) != 0;
        if (held.Gone())
            return 1;
        // The status is read for the new element's index.
        if (stored)
            b.valueStatus = GETVYNDATATYPE(b.command, b.keyword, static_cast<int16_t>(count), -1, 0);
        else
            OnRefreshValue(); // the entry chosen is not stored: shown as not chosen
    } else if (!selected && position >= 0) {
        // The elements after the removed one move down one place, and the
        // count goes down with them, as one edit.
        edit.Begin();
        // Elements from position+1 on move down one place over the removed one, e.g. removing
        // index 1 of [a b c] leaves [a c] with count 2.
        if (!edit.Shift(position + 1, -1, count)) {
            // A failed shift undoes the edit, so the list keeps its old elements.
            edit.RollBack();
            AfxMessageBox("Failed to shift subsequent optional list elements.");
        } else {
            edit.SetCount(count - 1);
            stored = edit.Commit(GetOwnerDialog(parent)) != 0;
        }
        // After any failure the selections are rebuilt from the stored list, which undoes the
        // toggle shown on screen.
        if (!stored && !held.Gone())
            OnRefreshValue();
    }
    // When selection and storage already agree (selected and present, or unselected and absent),
    // stored stays false and nothing follows.
    if (held.Gone() || !stored)
        return 1;
    UINT id = GetDlgCtrlID();
    // The parent is read again after each call that can destroy windows rather than reused.
    parent = GetParent();
    if (parent && EditTrackingIsOn())
        ApplyControlModifications(this, parent);
    if (held.Gone())
        return 1;
    parent = GetParent();
    // Coded dialogs learn of the change through a posted WM_STOREVALUE that carries the control
    // id.
    if (IsCodedDialogId(id) && parent)
        parent->PostMessage(WM_STOREVALUE, id, 0);
    return 1;
}

LRESULT CKAPListBox::OnStoreValue(WPARAM, LPARAM)
{
    return StoreValue();
}

LRESULT CKAPListBox::OnGetValueStatus(WPARAM, LPARAM)
{
    return m_binding.valueStatus;
}

void CKAPListBox::OnSetFocus(CWnd*)
{
    AnnounceFocus(this, m_binding);
    Default();
}

void CKAPListBox::OnKillFocus(CWnd*)
{
    ClearControlStatus();
    Default();
}

void CKAPListBox::OnSysKeyDown(UINT key, UINT, UINT)
{
    // F1 opens the same quick menu as a right click, and other system keys get default handling.
    if (key == VK_F1)
        ShowControlQuickMenu(this, 0xB0, 0);
    else
        Default();
}

void CKAPListBox::OnRButtonDown(UINT, CPoint)
{
    // Focus moves to the list first, so the menu acts on it.
    SetFocus();
    ShowControlQuickMenu(this, 0xB0, 0);
}

// CKAPElemListBox

IMPLEMENT_DYNAMIC(CKAPElemListBox, CListBox)

BEGIN_MESSAGE_MAP(CKAPElemListBox, CListBox)
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BOOL CKAPElemListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, int16_t stayOpen, int16_t,
                             int16_t fontFlags, int16_t, int16_t autoDelete, int16_t ownerId)
{
    // Unlike CKAPListBox, the rectangle is used as given, unscaled.
    if (!CListBox::Create(style, rect, parent, id))
        return FALSE;
    m_nStayOpen = stayOpen;
    m_nAutoDelete = autoDelete;
    m_nOwnerId = ownerId;
    if (CFont* font = GetStyleFont(fontFlags, 0, 0))
        SetFont(*font, FALSE);
    return TRUE;
}

CSize CKAPElemListBox::SizeForRows(int rows)
{
    // Width and row height follow the screen factors, e.g. 30 rows at factor 1.0 want 480 pixels,
    // capped at 364 on a 768-pixel screen.
    int width = static_cast<int>(200 * ScreenSizeFactorX);
    int height = static_cast<int>(rows * 16 * ScreenSizeFactorY);
    return CSize(width, std::min(height, GetSystemMetrics(SM_CYSCREEN) / 2 - 20));
}

CKAPElemListBox* CKAPElemListBox::Live(HWND handle)
{
    if (!handle || !::IsWindow(handle))
        return nullptr;
    // FromHandlePermanent finds only windows with an attached CWnd, and dynamic_cast gives null
    // for any other class.
    return dynamic_cast<CKAPElemListBox*>(CWnd::FromHandlePermanent(handle));
}

void CKAPElemListBox::Close(HWND& handle)
{
    CKAPElemListBox* open = Live(handle);
    // The handle is cleared whether or not its list was still live.
    handle = HWND();
    if (open)
        open->DestroyWindow();
}

void CKAPElemListBox::PostNcDestroy()
{
    CListBox::PostNcDestroy();
    if (m_nAutoDelete)
        delete this;
}

void CKAPElemListBox::OnKillFocus(CWnd*)
{
    if (!m_nStayOpen) {
        // Closing is posted rather than done inside this focus message, while the flag is cleared
        // and the parent is invalidated, erased and repainted at once.
        PostMessage(WM_CLOSE);
        ElementListOpenFlag = 0;
        if (CWnd* parent = GetParent())
            ::RedrawWindow(parent->GetSafeHwnd(), nullptr, HRGN(),
                           RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    Default();
}
