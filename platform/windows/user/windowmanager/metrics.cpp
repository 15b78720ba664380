// System metrics and colours of the run, and the brushes of the colours.
#include "windowmanager/window.h"

#include "win/gdiinternal.h"
#include "win/userinternal.h"

#include <array>

using namespace user;

namespace {

constexpr int ColourCount = COLOR_ENDCOLORS + 1;

// Metrics of the run: `values` is indexed by SM_ constant and holds zero for any metric not set
// below, `colours` is indexed by COLOR_ constant, and `brushes` holds one cached brush per colour,
// null until first asked for.
struct Metrics {
    std::array<int, SM_CMETRICS> values{};
    std::array<COLORREF, ColourCount> colours{};
    std::array<HBRUSH, ColourCount> brushes{};
};

Metrics& TheMetrics()
{
    // The table is built on the first call and never deleted, so it stays usable for calls made
    // while static objects are being destroyed.
    static Metrics* metrics = [] {
        auto* m = new Metrics;
        auto& v = m->values;
        v[SM_CXVSCROLL] = v[SM_CYHSCROLL] = v[SM_CYVSCROLL] = v[SM_CXHSCROLL] = 17;
        v[SM_CYVTHUMB] = v[SM_CXHTHUMB] = 17;
        v[SM_CYCAPTION] = 20;
        v[SM_CXBORDER] = v[SM_CYBORDER] = 1;
        v[SM_CXDLGFRAME] = v[SM_CYDLGFRAME] = 4;
        v[SM_CXFRAME] = v[SM_CYFRAME] = 4;
        v[SM_CXICON] = v[SM_CYICON] = 32;
        v[SM_CXCURSOR] = v[SM_CYCURSOR] = 32;
        v[SM_CYMENU] = 18;
        v[SM_MOUSEPRESENT] = 1;
        v[SM_CXMIN] = v[SM_CXMINTRACK] = 100;
        v[SM_CYMIN] = v[SM_CYMINTRACK] = 27;
        v[SM_CXSIZE] = v[SM_CYSIZE] = 18;
        v[SM_CXDOUBLECLK] = v[SM_CYDOUBLECLK] = 4;
        v[SM_CXICONSPACING] = v[SM_CYICONSPACING] = 64;
        // The list is in COLOR_ index order. Any array entries past the list stay zero, which is
        // black.
        m->colours = {
            RGB(192, 192, 192), // COLOR_SCROLLBAR
            RGB(0, 128, 128),   // COLOR_BACKGROUND
            RGB(0, 0, 128),     // COLOR_ACTIVECAPTION
            RGB(255, 255, 255), // COLOR_INACTIVECAPTION
            RGB(255, 255, 255), // COLOR_MENU
            RGB(255, 255, 255), // COLOR_WINDOW
            RGB(0, 0, 0),       // COLOR_WINDOWFRAME
            RGB(0, 0, 0),       // COLOR_MENUTEXT
            RGB(0, 0, 0),       // COLOR_WINDOWTEXT
            RGB(255, 255, 255), // COLOR_CAPTIONTEXT
            RGB(192, 192, 192), // COLOR_ACTIVEBORDER
            RGB(192, 192, 192), // COLOR_INACTIVEBORDER
            RGB(255, 255, 232), // COLOR_APPWORKSPACE
            RGB(0, 0, 128),     // COLOR_HIGHLIGHT
            RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
            RGB(192, 192, 192), // COLOR_BTNFACE
            RGB(128, 128, 128), // COLOR_BTNSHADOW
            RGB(128, 128, 128), // COLOR_GRAYTEXT
            RGB(0, 0, 0),       // COLOR_BTNTEXT
            RGB(0, 0, 0),       // COLOR_INACTIVECAPTIONTEXT
            RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
        };
        return m;
    }();
    return *metrics;
}

} // namespace

namespace user {

// Hands out a brush of the colour's current value. The brush is created on first request and
// cached, so the same handle comes back until SetSysColors deletes it. An index out of range gives
// null.
HBRUSH SystemColourBrush(int index)
{
    if (index < 0 || index >= ColourCount)
        return nullptr;
    Metrics& metrics = TheMetrics();
    HBRUSH& brush = metrics.brushes[static_cast<std::size_t>(index)];
    if (!brush)
        brush = CreateSolidBrush(metrics.colours[static_cast<std::size_t>(index)]);
    return brush;
}

} // namespace user

namespace {
// Filling calls take a colour's index + 1 for the brush of that colour.
const bool systemColourBrushesInstalled = (gdi::internal::SetSystemColourBrushes(&SystemColourBrush), true);
} // namespace

HBRUSH GetSysColorBrush(int index)
{
    return SystemColourBrush(index);
}

int GetSystemMetrics(int index)
{
    const gdi::internal::Surface& screen = gdi::internal::Screen();
    // Screen sizes come from the live screen surface, not the table, so the table's SM_CXSCREEN
    // and SM_CYSCREEN entries are never read.
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
        return screen.Width();
    case SM_CYSCREEN:
        return screen.Height();
    case SM_CYFULLSCREEN:
        // The full-screen height leaves room for one caption: on a 480-pixel-high screen with the
        // default caption of 20, this gives 460.
        return screen.Height() - TheMetrics().values[SM_CYCAPTION];
    default:
        // Any other index reads the table. An index out of range, or a metric never set, gives 0.
        if (index < 0 || index >= SM_CMETRICS)
            return 0;
        return TheMetrics().values[static_cast<std::size_t>(index)];
    }
}

COLORREF GetSysColor(int index)
{
    if (index < 0 || index >= ColourCount)
        return 0;
    return TheMetrics().colours[static_cast<std::size_t>(index)];
}

void SetSysColors(int count, const int* indexes, const COLORREF* colours)
{
    if (count <= 0 || !indexes || !colours)
        return;
    Metrics& metrics = TheMetrics();
    for (int i = 0; i < count; ++i) {
        int index = indexes[i];
        if (index < 0 || index >= ColourCount)
            continue;
        // Only the low three bytes are kept, so a stored colour is plain RGB: 0x01FF0000 is stored
        // as 0x00FF0000.
        metrics.colours[static_cast<std::size_t>(index)] = colours[i] & 0x00FFFFFF;
        HBRUSH& brush = metrics.brushes[static_cast<std::size_t>(index)];
        // The cached brush still has the old colour. Deleting and clearing it makes the next
        // SystemColourBrush call build one from the new value.
        if (brush) {
            DeleteObject(brush);
            brush = nullptr;
        }
    }
    // This runs once, after all colours are stored, even when no index was valid. Every window
    // hears of the change and the whole screen is invalidated, so it is repainted with the new
    // colours.
    SendMessage(HWND_BROADCAST, WM_SYSCOLORCHANGE, 0, 0);
    InvalidateRect(nullptr, nullptr, TRUE);
}

namespace user::internal {

void SetSystemMetric(int index, int value)
{
    // Indexes out of range are ignored, as are the two screen sizes, which GetSystemMetrics takes
    // from the screen surface.
    if (index >= 0 && index < SM_CMETRICS && index != SM_CXSCREEN && index != SM_CYSCREEN)
        TheMetrics().values[static_cast<std::size_t>(index)] = value;
}

} // namespace user::internal
