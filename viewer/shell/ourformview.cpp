#include "shell/ourformview.h"

#include "shell/lumiraapp.h"

#include <vector>

IMPLEMENT_DYNAMIC(COurFormView, CFormView)

int16_t COurFormView::GetMenuId()
{
    return LumiraApp()->TemplateId;
}

void COurFormView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    // The form is scaled from its design size once. A later initial update
    // (File New sends one to the view Return has just shown) would scale
    // the children again, and with them the controls the view has placed
    // in text units since.
    if (FormWidth)
        return;
    FormWidth = static_cast<int16_t>(GetSystemMetrics(SM_CXFULLSCREEN));
    FormHeight = static_cast<int16_t>(GetSystemMetrics(SM_CYFULLSCREEN) - GetSystemMetrics(SM_CYMENU));
    FormScaleX = static_cast<float>(FormWidth) / 640.0f;
    FormScaleY = static_cast<float>(FormHeight) / 442.0f;
    SetScrollSizes(MM_TEXT, CSize(FormWidth, FormHeight - static_cast<int>(FormScaleY * 22.0f)));

    CRect view;
    GetWindowRect(&view);
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    for (HWND child : children) {
        CRect r;
        ::GetWindowRect(child, &r);
        char className[16] = {};
        ::GetClassName(child, className, sizeof className);
        if (lstrcmpi(className, "combobox") == 0) {
            CRect dropped;
            ::SendMessage(child, CB_GETDROPPEDCONTROLRECT, 0,
                          reinterpret_cast<LPARAM>(static_cast<RECT*>(&dropped)));
            r.UnionRect(&r, &dropped);
        }
        ::SetWindowPos(child, HWND(), static_cast<int>(FormScaleX * static_cast<float>(r.left - view.left)),
                       static_cast<int>(FormScaleY * static_cast<float>(r.top - view.top)),
                       static_cast<int>(static_cast<float>(r.Width()) * FormScaleX),
                       static_cast<int>(static_cast<float>(r.Height()) * FormScaleY), SWP_NOZORDER);
    }
}
