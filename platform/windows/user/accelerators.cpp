// Accelerator tables: a module's table loaded as a resource, and the keys
// that match its entries turned into commands.
#include "win/userresources.h"

#include "win/memory.h"
#include "win/usercalls.h"
#include "win/userinput.h"

#include <cstring>

namespace {

// One entry of a compiled table: its flags, then the key and the command, as
// words.
constexpr std::size_t EntrySize = 5;
constexpr BYTE LastEntry = 0x80;

// The system menu's commands (SC_SIZE and after) arrive as WM_SYSCOMMAND.
constexpr WORD FirstSystemCommand = 0xF000;

bool IsDown(int key)
{
    return GetKeyState(key) < 0;
}

bool Matches(BYTE flags, WORD key, const MSG& message)
{
    bool keyMessage = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    bool charMessage = message.message == WM_CHAR || message.message == WM_SYSCHAR;
    if (LOWORD(message.wParam) != key)
        return false;
    bool altDown = IsDown(VK_MENU) || (message.lParam & 0x20000000); // the context bit
    if (flags & FVIRTKEY) {
        return keyMessage && IsDown(VK_SHIFT) == bool(flags & FSHIFT) &&
               IsDown(VK_CONTROL) == bool(flags & FCONTROL) && altDown == bool(flags & FALT);
    }
    return charMessage && altDown == bool(flags & FALT);
}

} // namespace

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name)
{
    HRSRC resource = FindResource(instance, name, RT_ACCELERATOR);
    if (!resource)
        return HACCEL();
    return HACCEL(LoadResource(instance, resource).value());
}

int TranslateAccelerator(HWND window, HACCEL table, MSG* message)
{
    if (!window || !table || !message)
        return FALSE;
    UINT kind = message->message;
    if (kind != WM_KEYDOWN && kind != WM_SYSKEYDOWN && kind != WM_CHAR && kind != WM_SYSCHAR)
        return FALSE;
    HGLOBAL block(table.value());
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
    if (!bytes)
        return FALSE;
    DWORD size = GlobalSize(block);
    bool found = false;
    WORD command = 0;
    for (std::size_t at = 0; at + EntrySize <= size; at += EntrySize) {
        BYTE flags = bytes[at];
        WORD key = static_cast<WORD>(bytes[at + 1] | (bytes[at + 2] << 8));
        if (Matches(flags, key, *message)) {
            found = true;
            command = static_cast<WORD>(bytes[at + 3] | (bytes[at + 4] << 8));
            break;
        }
        if (flags & LastEntry)
            break;
    }
    GlobalUnlock(block);
    if (!found)
        return FALSE;
    win::SayUnfinished("USER", "TranslateAccelerator",
                       "menus are not consulted: no WM_INITMENU, and commands of disabled items are sent");
    UINT sent = command >= FirstSystemCommand ? WM_SYSCOMMAND : WM_COMMAND;
    SendMessage(window, sent, command, MAKELPARAM(0, 1));
    return TRUE;
}
