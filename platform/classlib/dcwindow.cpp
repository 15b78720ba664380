#include "classlib/dc.h"
#include "classlib/exceptions.h"
#include "classlib/wnd.h"

IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

namespace {

HWND HandleOf(const CWnd* window)
{
    return window ? window->m_hWnd : HWND();
}

void Got(CDC& dc, HDC handle)
{
    if (!dc.Attach(handle))
        AfxThrowResourceException();
}

} // namespace

CWnd* CDC::GetWindow() const
{
    return CWnd::FromHandle(::WindowFromDC(m_hDC));
}

CPaintDC::CPaintDC(CWnd* window) : m_ps{}, m_hWnd(HandleOf(window))
{
    Got(*this, ::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC()
{
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(CWnd* window) : m_hWnd(HandleOf(window))
{
    Got(*this, ::GetDC(m_hWnd));
}

CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* window) : m_hWnd(HandleOf(window))
{
    Got(*this, ::GetWindowDC(m_hWnd));
}

CWindowDC::~CWindowDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}
