// The editor's push buttons, check boxes, radio buttons and bitmap buttons.
#pragma once

#include "screens/kapcontrolbase.h"

// A push button, check box or radio button of the "kapbutton" class. A push
// button presses its target; ids 1 and 2 close the CKAPDlg they are on.
class CKAPButton : public KapButtonMessages<CButton> {
    DECLARE_DYNAMIC(CKAPButton)
public:
    // The rectangle is in design units: converted by the stretch factors
    // when the record's `stretchFlag` is set, then by the character ratios
    // when its `scaleFlag` is set. A low word of 1 in `style` makes a default
    // push button; a help id of 0 means the control id. Nonzero when the
    // window was made.
    BOOL Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                const BindingRecord& binding, int16_t layoutWord = 0);
    // Adapts the positional creation words to the record.
    BOOL Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id, int16_t target,
                int16_t controlType, int32_t fontFlags, int16_t layoutWord, const char* statusText,
                int16_t deleteFlag, int16_t scaleFlag, int16_t stretchFlag, int16_t keyword, int32_t value,
                int16_t command, int16_t statusId, int16_t helpId);

    BindingRecord m_binding{.controlType = ControlTypeButton};
    int16_t m_nLayoutWord = 0;
    int16_t m_nShownPressed = 0;
    int16_t m_nTemplateDeleteFlag = 0;

protected:
    void PostNcDestroy() override;
    BOOL IsPushButton() const { return m_binding.controlType == ControlTypeButton; }

    UINT OnGetDlgCode() override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnSetFocus(CWnd* previous) override;
    void OnKillFocus(CWnd* next) override;
};

// An owner-drawn push button of the "kapbitmapbutton" class showing the
// bitmaps name + "U", "D" and "F" with an optional caption.
class CKAPBmpButton : public KapButtonMessages<CBitmapButton> {
    DECLARE_DYNAMIC(CKAPBmpButton)
public:
    // The rectangle is in design units, converted as CKAPButton's. The
    // caption is centred at `captionPosition` percent of the width.
    BOOL Create(const char* bitmapName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                const BindingRecord& binding, const char* caption = nullptr, int16_t captionPosition = 50);
    // Adapts the positional creation words to the record.
    BOOL Create(const char* bitmapName, DWORD style, const RECT& rect, CWnd* parent, UINT id, int16_t helpId,
                int16_t target, int32_t fontFlags, int16_t captionPosition, const char* caption,
                const char* statusText, int16_t deleteFlag, int16_t scaleFlag, int16_t stretchFlag,
                int16_t statusId);
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    BindingRecord m_binding;
    int16_t m_nCaptionPosition = 50; // the caption's centre, percent of the width
    CString m_strCaption;
    int16_t m_nTemplateDeleteFlag = 0;

protected:
    void PostNcDestroy() override;

    UINT OnGetDlgCode() override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnSetFocus(CWnd* previous) override;
    void OnKillFocus(CWnd* next) override;
};
