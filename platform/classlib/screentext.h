// Text measured on the screen in a window's font, for laying out what a
// window will draw before it draws it.
#pragma once

#include "classlib/cstring.h"
#include "win/gdiinternal.h"
#include "win/gdi.h"
#include "win/user.h"

namespace classlib {

// The screen's context with a font selected (the system font when none is
// given) for as long as the measure lives.
class ScreenText {
public:
    explicit ScreenText(HFONT font) : m_dc(::GetDC(HWND()))
    {
        m_previous = ::SelectObject(m_dc, font ? HGDIOBJ(font) : ::GetStockObject(SYSTEM_FONT));
    }
    ~ScreenText()
    {
        ::SelectObject(m_dc, m_previous);
        ::ReleaseDC(HWND(), m_dc);
    }
    ScreenText(const ScreenText&) = delete;
    ScreenText& operator=(const ScreenText&) = delete;

    TEXTMETRIC Metrics() const
    {
        TEXTMETRIC metrics{};
        gdi::internal::GetTextMetricsExceptWidest(m_dc, &metrics);
        return metrics;
    }
    // The width TextOut gives the text.
    int Extent(const CString& text) const { return LOWORD(::GetTextExtent(m_dc, text, text.GetLength())); }
    // The width DrawText gives the text on one line, its prefix marks hidden.
    int LineWidth(const CString& text) const
    {
        RECT box{0, 0, 0, 0};
        ::DrawText(m_dc, text, text.GetLength(), &box, DT_SINGLELINE | DT_CALCRECT);
        return box.right - box.left;
    }

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

} // namespace classlib
