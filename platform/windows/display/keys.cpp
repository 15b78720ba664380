// Host keys as the system's virtual keys: letters and the keys that type
// characters by what the host layout says they type, the other keys by
// what they are.
#include "win/displayinternal.h"
#include "win/userinput.h"
#include "win/userinternal.h"

#include <SDL2/SDL_keycode.h>

namespace display::internal {

namespace {

struct KeyPair {
    SDL_Keycode keycode;
    int key;
    bool extended;
};

constexpr KeyPair Named[] = {
    {SDLK_RETURN, VK_RETURN, false},
    {SDLK_ESCAPE, VK_ESCAPE, false},
    {SDLK_BACKSPACE, VK_BACK, false},
    {SDLK_TAB, VK_TAB, false},
    {SDLK_SPACE, VK_SPACE, false},
    {SDLK_CAPSLOCK, VK_CAPITAL, false},
    {SDLK_PRINTSCREEN, VK_SNAPSHOT, true},
    {SDLK_SCROLLLOCK, VK_SCROLL, false},
    {SDLK_PAUSE, VK_PAUSE, false},
    {SDLK_INSERT, VK_INSERT, true},
    {SDLK_HOME, VK_HOME, true},
    {SDLK_PAGEUP, VK_PRIOR, true},
    {SDLK_DELETE, VK_DELETE, true},
    {SDLK_END, VK_END, true},
    {SDLK_PAGEDOWN, VK_NEXT, true},
    {SDLK_RIGHT, VK_RIGHT, true},
    {SDLK_LEFT, VK_LEFT, true},
    {SDLK_DOWN, VK_DOWN, true},
    {SDLK_UP, VK_UP, true},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK, true},
    {SDLK_KP_DIVIDE, VK_DIVIDE, true},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY, false},
    {SDLK_KP_MINUS, VK_SUBTRACT, false},
    {SDLK_KP_PLUS, VK_ADD, false},
    {SDLK_KP_ENTER, VK_RETURN, true},
    {SDLK_KP_PERIOD, VK_DECIMAL, false},
    {SDLK_LCTRL, VK_CONTROL, false},
    {SDLK_RCTRL, VK_CONTROL, true},
    {SDLK_LSHIFT, VK_SHIFT, false},
    {SDLK_RSHIFT, VK_SHIFT, false},
    {SDLK_LALT, VK_MENU, false},
    {SDLK_RALT, VK_MENU, true},
    {SDLK_HELP, VK_HELP, false},
};

} // namespace

BYTE VirtualKeyOf(std::int32_t keycode, bool* extended)
{
    if (extended)
        *extended = false;
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return static_cast<BYTE>(keycode - SDLK_a + 'A');
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12)
        return static_cast<BYTE>(VK_F1 + (keycode - SDLK_F1));
    if (keycode >= SDLK_KP_1 && keycode <= SDLK_KP_9)
        return static_cast<BYTE>(VK_NUMPAD0 + 1 + (keycode - SDLK_KP_1));
    if (keycode == SDLK_KP_0)
        return static_cast<BYTE>(VK_NUMPAD0);
    for (const KeyPair& pair : Named) {
        if (pair.keycode == keycode) {
            if (extended)
                *extended = pair.extended;
            return static_cast<BYTE>(pair.key);
        }
    }
    // Digits and punctuation: the key that types the same character here.
    if (keycode > ' ' && keycode < 0x7F) {
        BYTE key = 0;
        bool shift = false;
        if (user::internal::KeyOfCharacter(static_cast<char>(keycode), &key, &shift))
            return key;
    }
    // Keys that type what this layout has no key for come as text alone.
    return 0;
}

} // namespace display::internal
