// The caret. It is drawn by inverting its rectangle in its window, so
// drawing it twice takes it away; it is on right after it is shown or moved
// and changes every blink time on the clock, when the queue has nothing else.
#include "input/input.h"
#include "windowmanager/window.h"

#include "win/gdi.h"
#include "win/userinput.h"

using namespace user;

namespace {

struct Caret {
    HWND window;
    int width = 0;
    int height = 0;
    POINT position{};
    int hidden = 1; // ShowCaret calls still needed before it shows
    bool on = false;
    DWORD nextBlink = 0;
};

struct CaretState {
    std::optional<Caret> caret;
    UINT blinkTime = 530;
};

CaretState& State()
{
    static CaretState* state = new CaretState;
    return *state;
}

void Invert(Caret& caret)
{
    if (!IsWindow(caret.window))
        return;
    HDC dc = GetDC(caret.window);
    if (!dc)
        return;
    PatBlt(dc, caret.position.x, caret.position.y, caret.width, caret.height, DSTINVERT);
    ReleaseDC(caret.window, dc);
    caret.on = !caret.on;
    // Where a window covers the caret and keeps the screen under it, that
    // screen no longer has the caret as it now is.
    if (Window* window = WindowManager::Get().Find(caret.window)) {
        POINT origin = ClientOrigin(*window);
        Box box{origin.x + caret.position.x, origin.y + caret.position.y,
                origin.x + caret.position.x + caret.width, origin.y + caret.position.y + caret.height};
        DiscardBitsUnder(*window, box);
    }
}

void TurnOff(Caret& caret)
{
    if (caret.on)
        Invert(caret);
}

// On at once, and the next change a whole blink time later.
void TurnOn(Caret& caret)
{
    if (!caret.on && caret.hidden == 0)
        Invert(caret);
    caret.nextBlink = GetTickCount() + State().blinkTime;
}

Caret* CaretOf(HWND window)
{
    std::optional<Caret>& caret = State().caret;
    if (!caret || (window && caret->window != window))
        return nullptr;
    return &*caret;
}

// The caret when it is shown in a visible window: the one that blinks.
Caret* BlinkingCaret()
{
    Caret* caret = CaretOf(HWND());
    if (!caret || caret->hidden != 0 || !IsWindowVisible(caret->window))
        return nullptr;
    return caret;
}

} // namespace

namespace user {

void BlinkCaretIfDue()
{
    Caret* caret = BlinkingCaret();
    if (!caret)
        return;
    DWORD now = GetTickCount();
    if (static_cast<std::int32_t>(now - caret->nextBlink) < 0)
        return;
    Invert(*caret);
    caret->nextBlink = now + State().blinkTime;
}

std::optional<DWORD> NextCaretBlink()
{
    Caret* caret = BlinkingCaret();
    if (!caret)
        return std::nullopt;
    return caret->nextBlink;
}

void CaretLeaves(HWND window)
{
    std::optional<Caret>& caret = State().caret;
    if (caret && caret->window == window)
        caret.reset(); // its window is gone, and what it drew with it
}

void ResetCaret()
{
    State() = CaretState{};
}

HWND CaretWindow()
{
    Caret* caret = CaretOf(HWND());
    return caret ? caret->window : HWND();
}

} // namespace user

void CreateCaret(HWND window, HBITMAP, int width, int height)
{
    if (!IsWindow(window))
        return;
    DestroyCaret();
    Caret caret;
    caret.window = window;
    caret.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
    caret.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
    State().caret = caret;
}

void DestroyCaret()
{
    if (Caret* caret = CaretOf(HWND()))
        TurnOff(*caret);
    State().caret.reset();
}

void ShowCaret(HWND window)
{
    Caret* caret = CaretOf(window);
    if (!caret || caret->hidden == 0)
        return;
    if (--caret->hidden == 0)
        TurnOn(*caret);
}

void HideCaret(HWND window)
{
    Caret* caret = CaretOf(window);
    if (!caret)
        return;
    if (caret->hidden++ == 0)
        TurnOff(*caret);
}

void SetCaretPos(int x, int y)
{
    Caret* caret = CaretOf(HWND());
    if (!caret)
        return;
    TurnOff(*caret);
    caret->position = POINT{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    if (caret->hidden == 0)
        TurnOn(*caret);
}

void GetCaretPos(POINT* point)
{
    if (!point)
        return;
    Caret* caret = CaretOf(HWND());
    *point = caret ? caret->position : POINT{};
}

UINT GetCaretBlinkTime()
{
    return State().blinkTime;
}

void SetCaretBlinkTime(UINT milliseconds)
{
    if (milliseconds)
        State().blinkTime = milliseconds;
}
