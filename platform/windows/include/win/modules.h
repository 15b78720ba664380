// The module table: every library and program of the suite, with its 16-bit
// instance handle, its DOS file name and its start and exit hooks, kept in
// the order the loader mapped them, which puts a library after the
// libraries it depends on.
#pragma once

#include "win/exports.h"
#include "win/handles.h"
#include "win/types.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

using FARPROC = void (*)();

namespace modules {

struct Hooks {
    BOOL (*start)(void* context) = nullptr; // nonzero when the module started
    void (*exit)(void* context) = nullptr;
    void* context = nullptr;
};

// A module announces itself while the loader maps it, with any address
// inside it; the table finds its file from that address.
PLATFORM_API HINSTANCE Register(const char* fileName, const void* addressInModule);
PLATFORM_API void Unregister(HINSTANCE instance);
PLATFORM_API void SetHooks(HINSTANCE instance, const Hooks& hooks);

// Runs the start hooks of the modules not started yet, in table order. A
// module whose start fails stays unstarted; its handle is returned (0 when
// every start succeeded).
PLATFORM_API HINSTANCE StartPending();
// Runs the exit hooks of the started modules in reverse order of starting.
PLATFORM_API void ExitAll();

// A library called by number: GetProcAddress with MAKEINTRESOURCE(number)
// finds the entry in the module's own table; a number the table lacks
// answers NULL.
struct NumberedEntry {
    WORD number;
    FARPROC procedure;
};
PLATFORM_API void SetNumberedEntries(HINSTANCE instance, std::span<const NumberedEntry> entries);

// A number that changes whenever a module comes or goes or its numbered
// entries change: a lookup remembered with it stands while it is the same.
PLATFORM_API unsigned Generation();

// A library without the class library's anchor joins the table while it is
// mapped by holding one of these at namespace scope, with its table of
// numbered entries and its start and exit hooks.
class NumberedLibrary {
public:
    NumberedLibrary(const char* fileName, std::span<const NumberedEntry> entries, const Hooks& hooks = {})
        : m_instance(Register(fileName, entries.data()))
    {
        SetNumberedEntries(m_instance, entries);
        SetHooks(m_instance, hooks);
    }
    ~NumberedLibrary() { Unregister(m_instance); }
    NumberedLibrary(const NumberedLibrary&) = delete;
    NumberedLibrary& operator=(const NumberedLibrary&) = delete;
    HINSTANCE Instance() const { return m_instance; }

private:
    HINSTANCE m_instance;
};

PLATFORM_API std::string HostPathOf(HINSTANCE instance);
PLATFORM_API std::string FileNameOf(HINSTANCE instance);

} // namespace modules

// The error values of LoadLibrary and WinExec are all below this.
inline constexpr UINT HINSTANCE_ERROR = 32;

// "C:\VELORA\" followed by the module's file name; the length copied.
PLATFORM_API int GetModuleFileName(HINSTANCE instance, LPSTR fileName, int size);
// A loaded module by file name, with or without directory and extension (".DLL" assumed).
PLATFORM_API HINSTANCE GetModuleHandle(LPCSTR moduleName);
// Loads a library by DOS path, or by name from the caller's directory, and
// starts it. On failure the handle's value is an error below 32: 2 file not
// found, 3 path not found, 11 not a library, 20 its start failed.
PLATFORM_API HINSTANCE LoadLibrary(LPCSTR fileName);
PLATFORM_API void FreeLibrary(HINSTANCE instance);
// An entry by name, or by number (MAKEINTRESOURCE: the number in the low
// word, 0 above it) from the module's table of numbered entries.
PLATFORM_API FARPROC GetProcAddress(HINSTANCE instance, LPCSTR procName);

namespace modules {

// A module's numbered entry as the procedure type it is called by; null when
// the module has no entry of that number.
template <class Procedure> Procedure GetNumberedProc(HINSTANCE instance, WORD number)
{
    return reinterpret_cast<Procedure>(
        GetProcAddress(instance, reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(number))));
}

} // namespace modules
