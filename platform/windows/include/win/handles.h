// Handles: 16-bit values in one value space shared by every kind of object
// (windows, device contexts, GDI objects, modules, global memory, ...), each
// kind a distinct type so that one cannot be passed for another by mistake.
#pragma once

#include "win/exports.h"
#include "win/types.h"

#include <cstddef>

template <class Tag> class Handle {
public:
    constexpr Handle() = default;
    constexpr Handle(std::nullptr_t) {}
    constexpr explicit Handle(WORD value) : m_value(value) {}
    // Handles of a general kind (HGDIOBJ, HANDLE) convert to a specific kind
    // only by an explicit cast, as `(HPEN)SelectObject(...)` is written.
    template <class Other> constexpr explicit Handle(Handle<Other> other) : m_value(other.value()) {}

    constexpr WORD value() const { return m_value; }
    constexpr explicit operator bool() const { return m_value != 0; }
    constexpr bool operator!() const { return m_value == 0; }
    friend constexpr bool operator==(Handle, Handle) = default;

private:
    WORD m_value = 0;
};

// A general handle kind that every handle of the listed kinds converts to.
template <class Tag> class GeneralHandle : public Handle<Tag> {
public:
    using Handle<Tag>::Handle;
    template <class Other> constexpr GeneralHandle(Handle<Other> other) : Handle<Tag>(other.value()) {}
};

using HANDLE = GeneralHandle<struct HANDLE_tag>;
using HGDIOBJ = GeneralHandle<struct HGDIOBJ_tag>;
using HWND = Handle<struct HWND_tag>;
using HDC = Handle<struct HDC_tag>;
using HMENU = Handle<struct HMENU_tag>;
using HFONT = Handle<struct HFONT_tag>;
using HPEN = Handle<struct HPEN_tag>;
using HBRUSH = Handle<struct HBRUSH_tag>;
using HBITMAP = Handle<struct HBITMAP_tag>;
using HRGN = Handle<struct HRGN_tag>;
using HPALETTE = Handle<struct HPALETTE_tag>;
using HICON = Handle<struct HICON_tag>;
using HCURSOR = Handle<struct HCURSOR_tag>;
using HMETAFILE = Handle<struct HMETAFILE_tag>;
using HINSTANCE = Handle<struct HINSTANCE_tag>;
using HMODULE = HINSTANCE;
using HGLOBAL = Handle<struct HGLOBAL_tag>;
using HLOCAL = Handle<struct HLOCAL_tag>;
using HRSRC = Handle<struct HRSRC_tag>;
using HACCEL = Handle<struct HACCEL_tag>;
using HTASK = Handle<struct HTASK_tag>;

namespace handles {

// What a handle value stands for; the table keeps one kind per value.
enum class Kind : BYTE {
    Free = 0,
    Window,
    DC,
    Menu,
    Font,
    Pen,
    Brush,
    Bitmap,
    Region,
    Palette,
    Icon,
    Cursor,
    Metafile,
    Module,
    Global,
    Local,
    Resource,
    Accelerator,
    Task,
    PeerWindow, // a window of another program, reached through the link
    Hook,
};

// Values never handed out: 0 to 31, 0xFFFE and 0xFFFF.
constexpr WORD FirstValue = 32;
constexpr WORD LastValue = 0xFFFD;

// A new value for an object of a kind. Values freed are reused as late as
// possible, so a stale handle rarely names a new object. Returns 0 when the
// value space is exhausted.
PLATFORM_API WORD Allocate(Kind kind, void* object);
PLATFORM_API void Free(WORD value);
// The object of a value when it is of that kind, else null.
PLATFORM_API void* Lookup(WORD value, Kind kind);
PLATFORM_API Kind KindOf(WORD value);
// How many values are in use (for tests and leak checks).
PLATFORM_API std::size_t CountInUse();

} // namespace handles
