#include "iconbtn.h"

#include "drawing.h"

#include "win/exports.h"

IMPLEMENT_DYNAMIC(CKAPIconBtn, CBitmapButton)

BOOL CKAPIconBtn::Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent,
                         const char* statusText, int16_t flags, UINT id, int16_t target,
                         int16_t activationTarget, int16_t selectSettingValue, int16_t activateSettingValue,
                         int32_t reference, int16_t group, int16_t listRows, int16_t itemHelpId,
                         int16_t labelPosition, const char* label1, const char* label2, const char* label3,
                         int16_t labelOffsetX, int16_t enabled, int16_t selectSettingId,
                         int16_t activateSettingId)
{
    m_nFlags = flags;
    m_nActivationTarget = activationTarget;
    m_nSelectSettingValue = selectSettingValue;
    m_nActivateSettingValue = activateSettingValue;
    m_nGroup = group;
    m_nListRows = listRows;
    m_nLabelPosition = labelPosition;
    const char* labels[] = {label1, label2, label3};
    for (int i = 0; i < 3; ++i)
        m_strLabelLines[i] = labels[i] ? labels[i] : "";
    m_nLabelOffsetX = labelOffsetX;
    m_nSelectSettingId = selectSettingId;
    m_nActivateSettingId = activateSettingId;
    return Create(caption, style, rect, parent, id,
                  {.reference = reference,
                   .target = target,
                   .helpId = itemHelpId,
                   .statusId = m_binding.statusId,
                   .prompt = statusText ? statusText : "",
                   .enabled = enabled});
}

BOOL CKAPIconBtn::Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                         const BindingRecord& binding)
{
    m_binding = binding;
    for (CString& line : m_strFaceLines)
        line = "";
    m_nLabelOffsetY = 0;
    m_dXFactor = m_dYFactor = 1.0;
    m_nInstallInfoId = 0;
    m_nInstalled = 1;
    m_strBitmapName = caption ? caption : "";
    m_nBorder = static_cast<int16_t>(2.5 * (ScreenSizeFactorX + ScreenSizeFactorY) / 2);
    CRect placed(rect);
    placed.InflateRect(m_nBorder, m_nBorder);
    if (!CWnd::Create("button", caption, style | BS_OWNERDRAW | WS_CHILD | WS_VISIBLE, placed, parent, id))
        return FALSE;
    if (!m_binding.enabled)
        EnableWindow(FALSE);
    return TRUE;
}

void CKAPIconBtn::SetHighlight(int16_t state)
{
    if (state == m_nInstalled || m_nInstallInfoId == 0)
        return;
    m_nInstalled = state;
    Invalidate(FALSE);
    UpdateWindow();
}

void CKAPIconBtn::DrawItem(LPDRAWITEMSTRUCT)
{
    win::SayUnfinished("VELORA", "CKAPIconBtn::DrawItem", "the face, the icon and the labels");
}

void CKAPIconBtn::PostNcDestroy()
{
    CBitmapButton::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}
