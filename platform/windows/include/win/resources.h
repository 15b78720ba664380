// Resources: each module's compiled resources (dialog templates, menus,
// string tables, accelerators, bitmaps, icons and cursors, in the system's
// binary forms), found by the module's instance handle, and the calls that
// find, load and read them.
//
// FindResource looks in the module it is given, then in the class library's
// module, so a program finds the framework's resources through its own
// handle.
#pragma once

#include "win/exports.h"
#include "win/handles.h"
#include "win/memory.h"
#include "win/types.h"

#include <cstdint>

// A resource named by number, where a name is expected.
inline LPCSTR MAKEINTRESOURCE(WORD id)
{
    return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id));
}

// The system's resource types.
inline const LPCSTR RT_CURSOR = MAKEINTRESOURCE(1);
inline const LPCSTR RT_BITMAP = MAKEINTRESOURCE(2);
inline const LPCSTR RT_ICON = MAKEINTRESOURCE(3);
inline const LPCSTR RT_MENU = MAKEINTRESOURCE(4);
inline const LPCSTR RT_DIALOG = MAKEINTRESOURCE(5);
inline const LPCSTR RT_STRING = MAKEINTRESOURCE(6);
inline const LPCSTR RT_FONTDIR = MAKEINTRESOURCE(7);
inline const LPCSTR RT_FONT = MAKEINTRESOURCE(8);
inline const LPCSTR RT_ACCELERATOR = MAKEINTRESOURCE(9);
inline const LPCSTR RT_RCDATA = MAKEINTRESOURCE(10);
inline const LPCSTR RT_GROUP_CURSOR = MAKEINTRESOURCE(12);
inline const LPCSTR RT_GROUP_ICON = MAKEINTRESOURCE(14);

// A name or type is a number ("#123" names number 123 too) or a text
// compared without case. Null when the module (or the class library) has
// no such resource.
PLATFORM_API HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type);
// The resource's bytes in a global block. Loading a loaded resource gives
// the same block again, counted; FreeResource frees it when the count
// reaches 0.
PLATFORM_API HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
PLATFORM_API LPVOID LockResource(HGLOBAL resource);
inline BOOL UnlockResource(HGLOBAL resource)
{
    return GlobalUnlock(resource);
}
PLATFORM_API DWORD SizeofResource(HINSTANCE instance, HRSRC resource);
// FALSE when the block was a loaded resource and its count went down.
PLATFORM_API BOOL FreeResource(HGLOBAL resource);

namespace resources {

// Resource type numbers as the compiled tables hold them.
inline constexpr WORD CursorType = 1;
inline constexpr WORD BitmapType = 2;
inline constexpr WORD IconType = 3;
inline constexpr WORD MenuType = 4;
inline constexpr WORD DialogType = 5;
inline constexpr WORD StringType = 6;
inline constexpr WORD AcceleratorType = 9;
inline constexpr WORD GroupCursorType = 12;
inline constexpr WORD GroupIconType = 14;

// True when a resource name is a number rather than a text.
inline bool IsOrdinal(LPCSTR name)
{
    return reinterpret_cast<std::uintptr_t>(name) <= 0xFFFF;
}
inline WORD OrdinalOf(LPCSTR name)
{
    return static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
}

// One compiled resource, as the resource compiler writes its table: the type
// and name are numbers when their text is null (texts in upper case).
struct Entry {
    WORD typeOrdinal;
    const char* typeName;
    WORD nameOrdinal;
    const char* name;
    const BYTE* bytes;
    DWORD size;
};

// A module's table of resources, registered while the module is mapped (the
// compiled table of every module with resources holds one), with an address
// inside that module; the module's instance handle finds it.
class INTERNAL_API ModuleResources {
public:
    ModuleResources(const Entry* entries, std::size_t count, const void* addressInModule);
    ~ModuleResources();
    ModuleResources(const ModuleResources&) = delete;
    ModuleResources& operator=(const ModuleResources&) = delete;
};

// The module whose resources hold a found resource (the one FindResource was
// given, or the class library's), so that the resources a group lists (an
// icon's images) are looked for in the same module.
INTERNAL_API HINSTANCE ModuleOfResource(HRSRC resource);

// The module searched after a module's own resources: the class library
// (CLASSLIB.DLL) unless set; a null handle restores that. Returns the one
// set before.
INTERNAL_API HINSTANCE SetLibraryModule(HINSTANCE library);
// The module searched after a module's own resources (null when the class
// library is not loaded).
INTERNAL_API HINSTANCE LibraryModule();

} // namespace resources
