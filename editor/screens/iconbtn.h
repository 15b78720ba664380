// The owner-drawn component buttons of the building view's diagrams: each
// stands for a kind of equipment or a component, shows its icon while it
// is installed and a plain face otherwise.
#pragma once

#include "classlib.h"
#include "controlbinding.h"

#include <cstdint>

class CKAPIconBtn : public CBitmapButton {
    DECLARE_DYNAMIC(CKAPIconBtn)
public:
    // Creation in code (the plant schematic): the rectangle is in pixels and
    // grows by the border on every side; such a button is always installed.
    // The record gives the target, the component, the help ids, the status
    // text and whether the button is enabled; the creator sets the stack,
    // label and setting members before. Nonzero when the window was made.
    BOOL Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                const BindingRecord& binding);
    // Adapts the positional creation words: sets the members the record
    // leaves out, then creates from the record (the topic help id stays).
    BOOL Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, const char* statusText,
                int16_t flags, UINT id, int16_t target, int16_t activationTarget, int16_t selectSettingValue,
                int16_t activateSettingValue, int32_t reference, int16_t group, int16_t listRows,
                int16_t itemHelpId, int16_t labelPosition, const char* label1, const char* label2,
                const char* label3, int16_t labelOffsetX, int16_t enabled, int16_t selectSettingId,
                int16_t activateSettingId);
    // Takes the installed state and repaints at once, when it differs and the
    // button has an install definition.
    void SetHighlight(int16_t state);
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    int16_t m_bAutoDelete = 1;
    BindingRecord m_binding{.reference = 0};
    int16_t m_nActivationTarget = 0;
    int16_t m_nGroup = 0;
    int16_t m_nListRows = 0;
    int16_t m_nSelectSettingId = 10000;
    int16_t m_nSelectSettingValue = 0;
    int16_t m_nActivateSettingId = 10000;
    int16_t m_nActivateSettingValue = 0;
    int16_t m_nFlags = 1;
    int16_t m_nBorder = 0;
    double m_dXFactor = 1.0;
    double m_dYFactor = 1.0;
    CString m_strBitmapName;
    int16_t m_nLabelPosition = 0;
    CString m_strLabelLines[3];
    CString m_strFaceLines[3];
    int16_t m_nLabelOffsetX = 0;
    int16_t m_nLabelOffsetY = 0;
    int16_t m_nInstalled = 1;
    int16_t m_nInstallInfoId = 0; // 0: no install definition, always installed

protected:
    void PostNcDestroy() override;
};
