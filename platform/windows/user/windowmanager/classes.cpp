// Window classes and the atoms that name classes and shared messages.
#include "windowmanager/window.h"

#include "win/text.h"
#include "win/userinternal.h"

#include <cstring>

namespace user {

namespace {

// Names registered by RegisterClass and RegisterWindowMessage share one table
// of string atoms, numbered from 0xC000.
class AtomTable {
public:
    // Linear search with case-insensitive comparison: a name already present gets its existing
    // atom back, so "Edit" then "EDIT" both return the same value. Position i maps to 0xC000 + i,
    // so the third distinct name gets 0xC002.
    ATOM Add(std::string_view name)
    {
        for (std::size_t i = 0; i < m_names.size(); ++i) {
            if (text1252::EqualIgnoringCase(m_names[i], name))
                return static_cast<ATOM>(First + i);
        }
        // At most 0x10000 - 0xC000 = 0x4000 names fit, so the last atom is 0xFFFF and still fits
        // an ATOM. Beyond that Add returns 0, which every caller here treats as failure.
        if (m_names.size() >= 0x10000 - First)
            return 0;
        m_names.emplace_back(name);
        return static_cast<ATOM>(First + m_names.size() - 1);
    }

private:
    static constexpr unsigned First = 0xC000;
    std::vector<std::string> m_names;
};

AtomTable& Atoms()
{
    // Created on first use and never deleted, so the table stays valid even for calls made during
    // static destruction.
    static AtomTable* atoms = new AtomTable;
    return *atoms;
}

bool IsAtomName(LPCSTR name)
{
    // A pointer value of 0xFFFF or less is an integer atom, not a string, and must not be read as
    // characters.
    return reinterpret_cast<std::uintptr_t>(name) <= 0xFFFF;
}

// Reads or writes `size` bytes of extra space at `index`; false when out of range.
bool ExtraBytes(std::vector<BYTE>& extra, int index, int size, void* read, const void* write)
{
    // The start is checked for being negative before the cast, and the sum is taken in size_t.
    // With 4 extra bytes, index 2 and size 2 passes (2 + 2 <= 4), while index 3 and size 2 fails.
    if (index < 0 || static_cast<std::size_t>(index) + size > extra.size())
        return false;
    // Read comes before write, so a caller passing both would get the old bytes back before the
    // new ones are stored.
    if (read)
        std::memcpy(read, extra.data() + index, size);
    if (write)
        std::memcpy(extra.data() + index, write, size);
    return true;
}

// The pointer is owned by the window's shared_ptr. It is null for a handle that Find does not
// know.
WindowClass* ClassOf(HWND handle)
{
    Window* window = WindowManager::Get().Find(handle);
    return window ? window->windowClass.get() : nullptr;
}

} // namespace

bool ReadExtraBytes(std::vector<BYTE>& extra, int index, int size, void* value)
{
    return ExtraBytes(extra, index, size, value, nullptr);
}

bool WriteExtraBytes(std::vector<BYTE>& extra, int index, int size, const void* value)
{
    return ExtraBytes(extra, index, size, nullptr, value);
}

} // namespace user

using namespace user;

// Goes through the same checks and table as AddClass, against the one manager that
// WindowManager::Get returns.
ATOM RegisterClass(const WNDCLASS* wc)
{
    return user::AddClass(WindowManager::Get(), wc);
}

ATOM user::AddClass(WindowManager& manager, const WNDCLASS* wc)
{
    // Refuses a null or empty class name, an integer-atom name, a missing procedure and negative
    // extra sizes.
    if (!wc || !wc->lpszClassName || IsAtomName(wc->lpszClassName) || !*wc->lpszClassName ||
        !wc->lpfnWndProc || wc->cbClsExtra < 0 || wc->cbWndExtra < 0)
        return 0;
    // A second class with an existing name is refused before any atom is taken.
    if (manager.FindClass(wc->lpszClassName))
        return 0;
    auto windowClass = std::make_shared<WindowClass>();
    // Class names share the atom table with RegisterWindowMessage, so a class named like a
    // registered message gets that message's number.
    windowClass->atom = Atoms().Add(wc->lpszClassName);
    if (!windowClass->atom)
        return 0;
    windowClass->name = wc->lpszClassName;
    windowClass->style = wc->style;
    windowClass->procedure = wc->lpfnWndProc;
    windowClass->classExtra = wc->cbClsExtra;
    windowClass->windowExtra = wc->cbWndExtra;
    windowClass->instance = wc->hInstance;
    windowClass->icon = wc->hIcon;
    windowClass->cursor = wc->hCursor;
    windowClass->background = wc->hbrBackground;
    if (wc->lpszMenuName) {
        windowClass->hasMenuName = true;
        if (IsAtomName(wc->lpszMenuName))
            windowClass->menuName = "#" + std::to_string(reinterpret_cast<std::uintptr_t>(wc->lpszMenuName));
        else
            windowClass->menuName = wc->lpszMenuName;
    }
    // Class extra bytes start as zeros. Window extra bytes are allocated per window at creation.
    windowClass->extra.assign(static_cast<std::size_t>(wc->cbClsExtra), 0);
    manager.classes.push_back(windowClass);
    return windowClass->atom;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE)
{
    WindowManager& manager = WindowManager::Get();
    std::shared_ptr<WindowClass> windowClass = manager.FindClass(className);
    if (!windowClass)
        return FALSE;
    // The class stays registered while any window still uses it.
    for (HWND handle : internal::AllWindows()) {
        Window* window = manager.Find(handle);
        if (window && window->windowClass == windowClass)
            return FALSE;
    }
    ForgetClassDC(*windowClass);
    // The atom stays in the table, so registering the same name again returns the same atom.
    std::erase(manager.classes, windowClass);
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* wc)
{
    std::shared_ptr<WindowClass> windowClass = WindowManager::Get().FindClass(className);
    if (!windowClass || !wc)
        return FALSE;
    wc->style = windowClass->style;
    wc->lpfnWndProc = windowClass->procedure;
    wc->cbClsExtra = windowClass->classExtra;
    wc->cbWndExtra = windowClass->windowExtra;
    wc->hInstance = windowClass->instance;
    wc->hIcon = windowClass->icon;
    wc->hCursor = windowClass->cursor;
    wc->hbrBackground = windowClass->background;
    // Points into the class's own strings, which stay valid only while the class exists and those
    // strings are unchanged.
    wc->lpszMenuName = windowClass->hasMenuName ? windowClass->menuName.c_str() : nullptr;
    wc->lpszClassName = windowClass->name.c_str();
    return TRUE;
}

int GetClassName(HWND window, LPSTR className, int size)
{
    WindowClass* windowClass = ClassOf(window);
    // The desktop may not be found by ClassOf, so its class is taken from the desktop record
    // directly.
    if (!windowClass && window == GetDesktopWindow())
        windowClass = WindowManager::Get().Desktop().windowClass.get();
    if (!windowClass || !className || size <= 0)
        return 0;
    // lstrcpyn keeps at most size - 1 characters plus the terminator. The count returned is the
    // length actually copied.
    lstrcpyn(className, windowClass->name.c_str(), size);
    return lstrlen(className);
}

WORD GetClassWord(HWND window, int index)
{
    WindowClass* c = ClassOf(window);
    if (!c)
        return 0;
    switch (index) {
    case GCW_HBRBACKGROUND:
        return c->background.value();
    case GCW_HCURSOR:
        return c->cursor.value();
    case GCW_HICON:
        return c->icon.value();
    case GCW_HMODULE:
        return c->instance.value();
    case GCW_CBWNDEXTRA:
        return static_cast<WORD>(c->windowExtra);
    case GCW_CBCLSEXTRA:
        return static_cast<WORD>(c->classExtra);
    case GCW_STYLE:
        return static_cast<WORD>(c->style);
    case GCW_ATOM:
        return c->atom;
    // Any other index is a byte offset into the class extra bytes. An offset out of range leaves
    // value at 0.
    default: {
        WORD value = 0;
        ReadExtraBytes(c->extra, index, sizeof value, &value);
        return value;
    }
    }
}

WORD SetClassWord(HWND window, int index, WORD value)
{
    WindowClass* c = ClassOf(window);
    if (!c)
        return 0;
    // The old value is read before any change, so each change returns what was there before.
    WORD previous = GetClassWord(window, index);
    switch (index) {
    case GCW_HBRBACKGROUND:
        c->background = HBRUSH(value);
        break;
    case GCW_HCURSOR:
        c->cursor = HCURSOR(value);
        break;
    case GCW_HICON:
        c->icon = HICON(value);
        break;
    case GCW_STYLE:
        c->style = value;
        break;
    case GCW_HMODULE:
    case GCW_CBWNDEXTRA:
    case GCW_CBCLSEXTRA:
    case GCW_ATOM:
        // These fields are fixed once the class is registered, so setting them changes nothing and
        // returns 0.
        return 0;
    default:
        // An offset out of range writes nothing and returns 0.
        if (!WriteExtraBytes(c->extra, index, sizeof value, &value))
            return 0;
    }
    return previous;
}

LONG GetClassLong(HWND window, int index)
{
    WindowClass* c = ClassOf(window);
    if (!c)
        return 0;
    if (index == GCL_WNDPROC)
        return c->procedure.value();
    if (index == GCL_MENUNAME)
        return 0; // a far pointer has no 32-bit form here
    LONG value = 0;
    ReadExtraBytes(c->extra, index, sizeof value, &value);
    return value;
}

LONG SetClassLong(HWND window, int index, LONG value)
{
    WindowClass* c = ClassOf(window);
    if (!c)
        return 0;
    if (index == GCL_WNDPROC) {
        LONG previous = c->procedure.value();
        c->procedure = WNDPROC(value);
        return previous;
    }
    LONG previous = 0;
    // The read doubles as the range check: an offset out of range returns 0 with nothing written,
    // so the write that follows cannot fail.
    if (!ReadExtraBytes(c->extra, index, sizeof previous, &previous))
        return 0;
    WriteExtraBytes(c->extra, index, sizeof value, &value);
    return previous;
}

UINT RegisterWindowMessage(LPCSTR name)
{
    // Equal names, compared without case, get one number in 0xC000–0xFFFF, and 0 means failure.
    if (!name || IsAtomName(name) || !*name)
        return 0;
    return Atoms().Add(name);
}
