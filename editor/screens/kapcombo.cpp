#include "screens/kapcombo.h"

#include "base/drawing.h"
#include "screens/screenservices.h"

#include "win/exports.h"

IMPLEMENT_DYNAMIC(CKAPComboBox, CComboBox)

BEGIN_MESSAGE_MAP(CKAPComboBox, CComboBox)
ON_MESSAGE(WM_REFRESHVALUE, OnRefreshValueMessage)
ON_MESSAGE(WM_STOREVALUE, OnStoreValue)
ON_MESSAGE(WM_GETVALUESTATUS, OnGetValueStatus)
END_MESSAGE_MAP()

BOOL CKAPComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, int16_t controlType,
                          int16_t dataType, int32_t fontFlags, int16_t itemHeight, const char* prompt,
                          int16_t command, int16_t keyword, int16_t elementCount, int16_t symbolType,
                          int16_t deleteFlag, int16_t scaleFlag, int16_t stretchFlag, int16_t parentWidth,
                          int16_t element, int16_t helpId, int16_t statusId, int16_t fillFlag,
                          int16_t requiredEntry)
{
    if (!RegisterKapComboBoxClass())
        return FALSE;
    TakeBinding(*this, id, dataType, prompt, command, keyword, elementCount, symbolType, element, helpId,
                statusId);
    m_nControlType = controlType;
    m_lFontFlags = fontFlags;
    m_nItemHeight = itemHeight;
    m_nDeleteFlag = deleteFlag;
    m_nParentWidth = parentWidth;
    m_bRequiredEntry = requiredEntry;
    if (m_strPrompt.IsEmpty() && command != 0 && command != UnboundCommand)
        win::SayUnfinished("VELORA", "CKAPComboBox::Create", "the keyword's description as the prompt");
    DWORD windowStyle =
        style | WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL;
    if (!CWnd::Create("kapcombobox", "", windowStyle, PlacedRect(rect, scaleFlag, stretchFlag), parent, id))
        return FALSE;
    InitControl(stretchFlag, stretchFlag ? ScreenSizeFactorY : 1.0f, windowStyle, id, fillFlag);
    return TRUE;
}

void CKAPComboBox::InitControl(int16_t stretchFlag, float verticalFactor, DWORD style, UINT id,
                               int16_t fillFlag)
{
    m_lValueStatus = m_nCommand == 0 ? 100 : 0;
    if (CFont* font = GetStyleFont(static_cast<int16_t>(m_lFontFlags), 0, stretchFlag))
        SetFont(*font, FALSE);
    if (!m_nEnabled)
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
    if (fillFlag && m_nCommand != 0)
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
    if (m_nCommand == UnboundCommand || m_nKeyword == UnboundCommand)
        return;
    win::SayUnfinished("VELORA", "CKAPComboBox::FillList", "the symbols, components, settings and actions");
}

LRESULT CKAPComboBox::OnRefreshValue(WPARAM, LPARAM)
{
    if (m_nCommand == UnboundCommand || m_nKeyword == UnboundCommand)
        return 1;
    win::SayUnfinished("VELORA", "CKAPComboBox::OnRefreshValue", "selecting the bound value");
    return 1;
}

LRESULT CKAPComboBox::ApplySelection(WPARAM, LPARAM)
{
    if (m_nCommand == UnboundCommand || m_nKeyword == UnboundCommand)
        return 1;
    win::SayUnfinished("VELORA", "CKAPComboBox::ApplySelection", "storing the chosen entry");
    return 1;
}

void CKAPComboBox::PostNcDestroy()
{
    CComboBox::PostNcDestroy();
    if (m_nDeleteFlag || m_nTemplateDeleteFlag)
        delete this;
}

LRESULT CKAPComboBox::OnRefreshValueMessage(WPARAM, LPARAM)
{
    return OnRefreshValue();
}

LRESULT CKAPComboBox::OnStoreValue(WPARAM, LPARAM)
{
    return ApplySelection();
}

LRESULT CKAPComboBox::OnGetValueStatus(WPARAM, LPARAM)
{
    return ControlValueStatus(m_nEnabled, m_bNotApplicable, m_nKeyword, m_lValueStatus);
}
