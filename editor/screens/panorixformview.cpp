#include "screens/panorixformview.h"

#include "screens/screenservices.h"
#include "screens/screenstate.h"

#include "win/exports.h"

constinit int16_t& ViewPaintedFlag = TheScreensState.ViewPaintedFlag;

IMPLEMENT_DYNAMIC(CPanorixFormView, CFormView)

BEGIN_MESSAGE_MAP(CPanorixFormView, CFormView)
ON_MESSAGE(WM_GETNAVBARFLAGS, OnGetNavBarFlags)
ON_MESSAGE(WM_REFRESHALL, OnRefreshAllMessage)
END_MESSAGE_MAP()

void CPanorixFormView::InvalidateDiagramArea()
{
    CRect client;
    GetClientRect(&client);
    client.bottom -= m_nDataWindowHeight;
    InvalidateRect(&client, FALSE);
}

void CPanorixFormView::InvalidateDataArea()
{
    CRect client;
    GetClientRect(&client);
    client.top = client.bottom - m_nDataWindowHeight;
    InvalidateRect(&client, FALSE);
}

void CPanorixFormView::ShowDataControls(const void*)
{
    win::SayUnfinished("VELORA", "CPanorixFormView::ShowDataControls", "the data window's controls");
}

void CPanorixFormView::OnRefreshAll()
{
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        ::SendMessage(child, WM_REFRESHVALUE, 0, 0);
}

LRESULT CPanorixFormView::OnGetNavBarFlags(WPARAM, LPARAM)
{
    return m_nNavBarFlags;
}

LRESULT CPanorixFormView::OnRefreshAllMessage(WPARAM, LPARAM)
{
    OnRefreshAll();
    return 0;
}
