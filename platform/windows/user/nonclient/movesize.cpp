// The move and size loops: the window keeps the mouse while an outline,
// drawn by inverting the screen, follows the mouse or the arrow keys; the
// window takes the outline's place when the loop ends, or stays where it
// was when the loop is cancelled.
#include "nonclient/nonclient.h"
#include "windowmanager/window.h"

#include "win/userinput.h"

#include <algorithm>
#include <optional>

namespace user {

namespace {

constexpr int KeyboardStep = 8; // pixels an arrow key moves the outline

// Which edges a sizing hit code takes along.
struct Edges {
    bool left = false, top = false, right = false, bottom = false;
};

Edges EdgesOf(int hitCode)
{
    switch (hitCode) {
    case HTLEFT:
        return {.left = true};
    case HTRIGHT:
        return {.right = true};
    case HTTOP:
        return {.top = true};
    case HTBOTTOM:
        return {.bottom = true};
    case HTTOPLEFT:
        return {.left = true, .top = true};
    case HTTOPRIGHT:
        return {.top = true, .right = true};
    case HTBOTTOMLEFT:
        return {.left = true, .bottom = true};
    case HTBOTTOMRIGHT:
    case HTSIZE:
        return {.right = true, .bottom = true};
    default:
        return {};
    }
}

// The hit code of a set of edges (0 for none).
int HitCodeOf(const Edges& edges)
{
    if (edges.top)
        return edges.left ? HTTOPLEFT : edges.right ? HTTOPRIGHT : HTTOP;
    if (edges.bottom)
        return edges.left ? HTBOTTOMLEFT : edges.right ? HTBOTTOMRIGHT : HTBOTTOM;
    return edges.left ? HTLEFT : edges.right ? HTRIGHT : 0;
}

// The outline, drawn on the whole screen by inversion: drawing it twice in
// the same place leaves the screen as it was.
class DragOutline {
public:
    DragOutline() : m_thickX(GetSystemMetrics(SM_CXFRAME)), m_thickY(GetSystemMetrics(SM_CYFRAME)) {}
    ~DragOutline() { Hide(); }
    DragOutline(const DragOutline&) = delete;
    DragOutline& operator=(const DragOutline&) = delete;

    void MoveTo(const Box& box)
    {
        if (m_shown && *m_shown == box)
            return;
        Hide();
        Invert(box);
        m_shown = box;
    }
    void Hide()
    {
        if (m_shown)
            Invert(*m_shown);
        m_shown.reset();
    }
    // Out of the way while others draw, and back afterwards.
    std::optional<Box> Lift()
    {
        std::optional<Box> shown = m_shown;
        Hide();
        return shown;
    }

private:
    void Invert(const Box& box)
    {
        HDC dc = GetDC(nullptr);
        if (!dc)
            return;
        int tx = std::min(m_thickX, box.Width() / 2), ty = std::min(m_thickY, box.Height() / 2);
        PatBlt(dc, box.left, box.top, box.Width(), ty, DSTINVERT);
        PatBlt(dc, box.left, box.bottom - ty, box.Width(), ty, DSTINVERT);
        PatBlt(dc, box.left, box.top + ty, tx, box.Height() - 2 * ty, DSTINVERT);
        PatBlt(dc, box.right - tx, box.top + ty, tx, box.Height() - 2 * ty, DSTINVERT);
        ReleaseDC(nullptr, dc);
    }

    int m_thickX, m_thickY;
    std::optional<Box> m_shown;
};

class MoveSizeLoop {
public:
    MoveSizeLoop(Window& window, bool size, int hitCode, POINT start)
        : m_handle(window.handle), m_size(size), m_keyboard(hitCode == 0), m_edges(EdgesOf(hitCode)),
          m_start(start), m_original(ScreenWindowBox(window)), m_rect(m_original)
    {
        if (size) {
            MINMAXINFO info = QueryMinMaxInfo(window);
            m_minimum = info.ptMinTrackSize;
            m_maximum = info.ptMaxTrackSize;
        }
    }

    // Runs the loop; the outline's last place when it ends well.
    std::optional<Box> Run()
    {
        SetCapture(m_handle);
        std::optional<Box> result = Track();
        m_outline.Hide();
        if (GetCapture() == m_handle)
            ReleaseCapture();
        return result;
    }

private:
    std::optional<Box> Track()
    {
        for (;;) {
            if (GetCapture() != m_handle || !IsWindow(m_handle))
                return std::nullopt; // WM_CANCELMODE, or the window went
            MSG message;
            if (!GetMessage(&message, nullptr, 0, 0)) {
                PostQuitMessage(static_cast<int>(message.wParam));
                return std::nullopt;
            }
            switch (message.message) {
            case WM_MOUSEMOVE:
                if (!m_keyboard)
                    Follow(message.pt);
                break;
            case WM_LBUTTONUP:
                if (!m_keyboard)
                    Follow(message.pt);
                return m_rect;
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:
                switch (message.wParam) {
                case VK_ESCAPE:
                    return std::nullopt;
                case VK_RETURN:
                    return m_rect;
                case VK_LEFT:
                case VK_RIGHT:
                case VK_UP:
                case VK_DOWN:
                    Step(static_cast<int>(message.wParam));
                    break;
                default:
                    break;
                }
                break;
            case WM_KEYUP:
            case WM_SYSKEYUP:
            case WM_CHAR:
            case WM_SYSCHAR:
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
            case WM_RBUTTONDOWN:
            case WM_RBUTTONUP:
            case WM_RBUTTONDBLCLK:
            case WM_MBUTTONDOWN:
            case WM_MBUTTONUP:
            case WM_MBUTTONDBLCLK:
                break; // the loop's own input
            default: {
                std::optional<Box> lifted = m_outline.Lift();
                DispatchMessage(&message);
                if (lifted)
                    m_outline.MoveTo(*lifted);
                break;
            }
            }
        }
    }

    // The outline where the mouse's movement from the start puts it.
    void Follow(POINT point)
    {
        m_dx = point.x - m_start.x;
        m_dy = point.y - m_start.y;
        Place();
    }

    // An arrow key: a keyboard size first picks the edges it moves.
    void Step(int key)
    {
        int dx = key == VK_LEFT ? -KeyboardStep : key == VK_RIGHT ? KeyboardStep : 0;
        int dy = key == VK_UP ? -KeyboardStep : key == VK_DOWN ? KeyboardStep : 0;
        if (m_size && m_keyboard) {
            Edges picked = m_edges;
            bool horizontal = dx != 0;
            if (horizontal && !picked.left && !picked.right)
                (dx < 0 ? picked.left : picked.right) = true;
            else if (!horizontal && !picked.top && !picked.bottom)
                (dy < 0 ? picked.top : picked.bottom) = true;
            if (HitCodeOf(picked) != HitCodeOf(m_edges)) {
                m_edges = picked; // the key that picks an edge does not move it yet
                m_outline.MoveTo(m_rect);
                return;
            }
        }
        m_dx += dx;
        m_dy += dy;
        Place();
    }

    void Place()
    {
        Box rect = m_original;
        if (!m_size) {
            rect = rect.Offset(m_dx, m_dy);
        } else {
            auto clamp = [](int extent, int low, int high) {
                return std::clamp(extent, low, std::max(low, high));
            };
            if (m_edges.left)
                rect.left = rect.right - clamp(m_original.Width() - m_dx, m_minimum.x, m_maximum.x);
            if (m_edges.right)
                rect.right = rect.left + clamp(m_original.Width() + m_dx, m_minimum.x, m_maximum.x);
            if (m_edges.top)
                rect.top = rect.bottom - clamp(m_original.Height() - m_dy, m_minimum.y, m_maximum.y);
            if (m_edges.bottom)
                rect.bottom = rect.top + clamp(m_original.Height() + m_dy, m_minimum.y, m_maximum.y);
        }
        m_rect = rect;
        m_outline.MoveTo(rect);
    }

    HWND m_handle;
    bool m_size;
    bool m_keyboard;
    Edges m_edges;
    POINT m_start;
    Box m_original; // screen coordinates
    Box m_rect;
    int m_dx = 0, m_dy = 0;
    POINT m_minimum{}, m_maximum{};
    DragOutline m_outline;
};

} // namespace

void TrackMoveSize(Window& window, bool size, int hitCode, POINT screen)
{
    HWND handle = window.handle;
    if (window.style & WS_MAXIMIZE)
        return; // a maximised window stays where it is
    if (size && (!(window.style & WS_THICKFRAME) || (window.style & WS_MINIMIZE)))
        return;
    if (size && hitCode != 0 && HitCodeOf(EdgesOf(hitCode)) == 0 && hitCode != HTSIZE)
        return;
    std::optional<Box> result = MoveSizeLoop(window, size, hitCode, screen).Run();
    Window* moved = WindowManager::Get().Find(handle);
    if (!result || !moved || *result == ScreenWindowBox(*moved))
        return;
    // From the screen to the parent's client coordinates.
    POINT origin = ClientOrigin(*moved->parent);
    Box rect = result->Offset(-origin.x, -origin.y);
    if (moved->style & WS_MINIMIZE) {
        // An icon stays where it was put, and comes back there.
        moved->iconPosition =
            POINT{static_cast<std::int16_t>(rect.left), static_cast<std::int16_t>(rect.top)};
        SetWindowPos(handle, nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    SetWindowPos(handle, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace user
