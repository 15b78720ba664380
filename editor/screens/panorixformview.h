// The base of the module views built from screen definitions: a diagram
// area above a data window, a band of data controls (ids from 800) at the
// bottom of the view.
#pragma once

#include "classlib.h"

#include <cstdint>

class CPanorixFormView : public CFormView {
    DECLARE_DYNAMIC(CPanorixFormView)
public:
    void InvalidateDiagramArea();
    void InvalidateDataArea();
    // Shows or hides the controls of the data window (0: the current
    // module's) as the main frame's Data Window option says.
    void ShowDataControls(const void* dataWindow);
    virtual void OnRefreshAll();

    int16_t m_nDataWindowHeight = 0;
    int32_t m_lScreenHelpTopic = 0;
    int32_t m_lDataWindowHelpTopic = 0;
    int16_t m_nNavBarFlags = 0;

protected:
    explicit CPanorixFormView(UINT templateId) : CFormView(templateId) {}

    afx_msg LRESULT OnGetNavBarFlags(WPARAM, LPARAM);
    afx_msg LRESULT OnRefreshAllMessage(WPARAM, LPARAM);

public:
    DECLARE_MESSAGE_MAP()
};
