#include "kapcombo.h"

#include "drawing.h"
#include "screenservices.h"

#include "win/exports.h"

IMPLEMENT_DYNAMIC(CKAPComboBox, CComboBox)

BOOL CKAPComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, int16_t controlType,
                          int16_t dataType, int32_t fontFlags, int16_t itemHeight, const char* prompt,
                          int16_t command, int16_t keyword, int16_t elementCount, int16_t symbolType,
                          int16_t deleteFlag, int16_t scaleFlag, int16_t stretchFlag, int16_t parentWidth,
                          int16_t element, int16_t helpId, int16_t statusId, int16_t fillFlag,
                          int16_t requiredEntry)
{
    BindingRecord binding{.command = command,
                          .keyword = keyword,
                          .dataType = dataType,
                          .symbolType = symbolType,
                          .elementCount = elementCount,
                          .controlType = controlType,
                          .fontFlags = fontFlags,
                          .helpId = helpId,
                          .statusId = statusId,
                          .prompt = prompt ? prompt : "",
                          .deleteFlag = deleteFlag,
                          .scaleFlag = scaleFlag,
                          .stretchFlag = stretchFlag};
    SetBindingElement(binding, element);
    return Create(style, rect, parent, id, binding, itemHeight, parentWidth, fillFlag, requiredEntry);
}

BOOL CKAPComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, const BindingRecord& binding,
                          int16_t itemHeight, int16_t parentWidth, int16_t fillFlag, int16_t requiredEntry)
{
    if (!RegisterKapComboBoxClass())
        return FALSE;
    m_binding = binding;
    if (!m_binding.helpId)
        m_binding.helpId = static_cast<int16_t>(id);
    m_nItemHeight = itemHeight;
    m_nParentWidth = parentWidth;
    m_bRequiredEntry = requiredEntry;
    int16_t command = binding.command;
    if (m_binding.prompt.IsEmpty() && command != 0 && command != UnboundCommand)
        win::SayUnfinished("VELORA", "CKAPComboBox::Create", "the keyword's description as the prompt");
    DWORD windowStyle =
        style | WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL;
    int16_t stretchFlag = binding.stretchFlag;
    if (!CWnd::Create("kapcombobox", "", windowStyle, PlacedRect(rect, binding.scaleFlag, stretchFlag),
                      parent, id))
        return FALSE;
    InitControl(stretchFlag, stretchFlag ? ScreenSizeFactorY : 1.0f, windowStyle, id, fillFlag);
    return TRUE;
}

void CKAPComboBox::InitControl(int16_t stretchFlag, float verticalFactor, DWORD style, UINT id,
                               int16_t fillFlag)
{
    m_binding.valueStatus = m_binding.command == 0 ? 100 : 0;
    if (CFont* font = GetStyleFont(static_cast<int16_t>(m_binding.fontFlags), 0, stretchFlag))
        SetFont(*font, FALSE);
    if (!m_binding.enabled)
        EnableWindow(FALSE);
    m_nItemPixelHeight = static_cast<int16_t>(ScaleY(static_cast<int>(m_nItemHeight * verticalFactor)));
    SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), m_nItemPixelHeight);
    m_bWideningOn = 1;
    m_bWidened = 0;
    m_bUndefinedAllowed = 0;
    m_lCreateCommand = 0;
    m_lLibraryCommand = 0;
    m_bLinkable = 0;
    m_bLibrarySaveAllowed = 0;
    if (fillFlag && m_binding.command != 0)
        win::SayUnfinished("VELORA", "CKAPComboBox::InitControl",
                           "the undefined, create, library, link and save entries the binding offers");
    bool codedDialogId = id >= 31000 && id <= 31999 && id != 31515 && id != 31941;
    if ((style & WS_VISIBLE) && !codedDialogId) {
        FillList();
        OnRefreshValue();
    }
}

void CKAPComboBox::FillList()
{
    ResetContent();
    if (m_binding.command == UnboundCommand || m_binding.keyword == UnboundCommand)
        return;
    win::SayUnfinished("VELORA", "CKAPComboBox::FillList", "the symbols, components, settings and actions");
}

LRESULT CKAPComboBox::OnRefreshValue(WPARAM, LPARAM)
{
    if (m_binding.command == UnboundCommand || m_binding.keyword == UnboundCommand)
        return 1;
    win::SayUnfinished("VELORA", "CKAPComboBox::OnRefreshValue", "selecting the bound value");
    return 1;
}

LRESULT CKAPComboBox::ApplySelection(WPARAM, LPARAM)
{
    if (m_binding.command == UnboundCommand || m_binding.keyword == UnboundCommand)
        return 1;
    win::SayUnfinished("VELORA", "CKAPComboBox::ApplySelection", "storing the chosen entry");
    return 1;
}

void CKAPComboBox::PostNcDestroy()
{
    CComboBox::PostNcDestroy();
    if (m_binding.deleteFlag || m_nTemplateDeleteFlag)
        delete this;
}

LRESULT CKAPComboBox::OnStoreValue(WPARAM, LPARAM)
{
    return ApplySelection();
}

LRESULT CKAPComboBox::OnGetValueStatus(WPARAM, LPARAM)
{
    return ControlValueStatus(m_binding);
}
