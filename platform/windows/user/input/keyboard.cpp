// The keyboard layout (US): which character a key makes with Shift, Control
// and Caps Lock, and which key types a character.
#include "input/input.h"

#include "win/userinput.h"
#include "win/userinternal.h"

namespace {

// One layout entry: a virtual key and the characters it makes without and with Shift.
struct KeyCharacters {
    int key;
    char plain;
    char shifted;
};

// The keys other than letters that make characters.
constexpr KeyCharacters Layout[] = {
    {'0', '0', ')'},       {'1', '1', '!'},         {'2', '2', '@'},        {'3', '3', '#'},
    {'4', '4', '$'},       {'5', '5', '%'},         {'6', '6', '^'},        {'7', '7', '&'},
    {'8', '8', '*'},       {'9', '9', '('},         {VK_SPACE, ' ', ' '},   {VK_RETURN, '\r', '\r'},
    {VK_BACK, '\b', '\b'}, {VK_TAB, '\t', '\t'},    {VK_ESCAPE, 27, 27},    {VK_MULTIPLY, '*', '*'},
    {VK_ADD, '+', '+'},    {VK_SUBTRACT, '-', '-'}, {VK_DECIMAL, '.', '.'}, {VK_DIVIDE, '/', '/'},
    {0xBA, ';', ':'},      {0xBB, '=', '+'},        {0xBC, ',', '<'},       {0xBD, '-', '_'},
    {0xBE, '.', '>'},      {0xBF, '/', '?'},        {0xC0, '`', '~'},       {0xDB, '[', '{'},
    {0xDC, '\\', '|'},     {0xDD, ']', '}'},        {0xDE, '\'', '"'},
};

} // namespace

namespace user {

BYTE CharacterOfKey(int key, bool shift, bool control, bool capsLock)
{
    if (key >= 'A' && key <= 'Z') {
        // Control wins over Shift and Caps Lock for letters: Ctrl+A..Z gives 1..26, so Ctrl+C
        // gives 3.
        if (control)
            return static_cast<BYTE>(key - 'A' + 1);
        // Shift and Caps Lock cancel each other: either alone gives upper case, both or neither
        // lower case; Shift with Caps Lock on 'Q' gives 'q'.
        return static_cast<BYTE>(shift != capsLock ? key : key - 'A' + 'a');
    }
    // Outside the letters, Control makes no character.
    if (control)
        return 0;
    // Keypad digits make the same digit whether or not Shift is down.
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        return static_cast<BYTE>('0' + key - VK_NUMPAD0);
    for (const KeyCharacters& entry : Layout) {
        if (entry.key == key)
            return static_cast<BYTE>(shift ? entry.shifted : entry.plain);
    }
    // Keys absent from the table, such as the arrows, make no character.
    return 0;
}

} // namespace user

namespace user::internal {

bool KeyOfCharacter(char character, BYTE* key, bool* shift)
{
    // Returns false on a null pointer and, below, for any character no key types.
    if (!key || !shift)
        return false;
    // A newline is typed with Return, whose entry makes '\r'.
    if (character == '\n')
        character = '\r';
    if (character >= 'a' && character <= 'z') {
        *key = static_cast<BYTE>(character - 'a' + 'A');
        *shift = false;
        return true;
    }
    if (character >= 'A' && character <= 'Z') {
        *key = static_cast<BYTE>(character);
        *shift = true;
        return true;
    }
    for (const KeyCharacters& entry : Layout) {
        // The keypad entries come first in the table; without this skip '-' would map to
        // VK_SUBTRACT rather than 0xBD.
        if (entry.key >= VK_MULTIPLY && entry.key <= VK_DIVIDE)
            continue; // the keypad's keys type what the main keys type
        // The first match wins: '*' resolves to the '8' key with Shift.
        if (character == entry.plain || character == entry.shifted) {
            *key = static_cast<BYTE>(entry.key);
            *shift = character != entry.plain;
            return true;
        }
    }
    return false;
}

} // namespace user::internal
