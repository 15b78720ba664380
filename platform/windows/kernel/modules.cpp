#include "win/modules.h"

#include "win/dos.h"
#include "win/filesystem.h"
#include "win/text.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <sys/stat.h>
#include <vector>

namespace modules {

namespace {

struct Module {
    HINSTANCE instance;
    std::string fileName; // upper case, as "PANORIX.DLL"
    std::string hostPath;
    Hooks hooks;
    enum class State { Registered, Starting, Started, Failed } state = State::Registered;
    void* library = nullptr; // dlopen handle when loaded by LoadLibrary
    int loadCount = 0;
    bool anchorless = false; // registered by LoadLibrary, as nothing of its own registers it
    std::span<const NumberedEntry> numberedEntries;
};

struct Table {
    std::recursive_mutex mutex;
    std::vector<Module> modules;       // registration order
    std::vector<HINSTANCE> startOrder; // modules in the order they started
    // The last name GetModuleHandle was asked for, as given, and its answer;
    // it stands while no module comes or goes (programs ask for their kits
    // by name on every call).
    struct {
        bool valid = false;
        std::string name;
        HINSTANCE instance;
    } lastAsked;

    Module* Find(HINSTANCE instance)
    {
        for (Module& m : modules) {
            if (m.instance == instance)
                return &m;
        }
        return nullptr;
    }
};

// Counts the changes to the table that can change what a lookup answers.
std::atomic<unsigned> changes{0};

std::string HostDirectoryOf(const std::string& hostPath)
{
    auto slash = hostPath.rfind('/');
    return slash == std::string::npos ? "." : hostPath.substr(0, slash);
}

// The system's own modules are there before any other: this library, and
// the window manager and GDI beside it.
void AddSystemModules(Table& table)
{
    Dl_info info{};
    std::string directory;
    if (::dladdr(reinterpret_cast<void*>(&AddSystemModules), &info) && info.dli_fname)
        directory = HostDirectoryOf(info.dli_fname);
    for (const char* name : {"KERNEL.DLL", "USER.DLL", "GDI.DLL"}) {
        Module module;
        module.fileName = name;
        module.hostPath = directory.empty() ? std::string() : directory + "/" + name;
        module.instance = HINSTANCE(handles::Allocate(handles::Kind::Module, nullptr));
        module.state = Module::State::Started; // nothing to start, nor to end
        table.modules.push_back(module);
    }
}

Table& TheTable()
{
    static Table* table = [] {
        auto* made = new Table; // outlives every module's static destructors
        AddSystemModules(*made);
        return made;
    }();
    return *table;
}

// Module names compare as file names do: Windows-1252 letters without case.
std::string UpperCase(std::string text)
{
    for (char& ch : text)
        ch = text1252::Upper(ch);
    return text;
}

// The last component of a DOS or host path.
std::string BaseName(std::string_view path)
{
    auto cut = path.find_last_of("\\/:");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

#if defined(__SANITIZE_ADDRESS__)
constexpr int OpenFlags = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;
#else
constexpr int OpenFlags = RTLD_NOW | RTLD_LOCAL;
#endif

HINSTANCE Error(WORD code)
{
    return HINSTANCE(code);
}

} // namespace

HINSTANCE Register(const char* fileName, const void* addressInModule)
{
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    Module module;
    table.lastAsked.valid = false;
    ++changes;
    module.fileName = UpperCase(fileName ? fileName : "");
    Dl_info info{};
    if (addressInModule && ::dladdr(addressInModule, &info) && info.dli_fname)
        module.hostPath = info.dli_fname;
    module.instance = HINSTANCE(handles::Allocate(handles::Kind::Module, nullptr));
    table.modules.push_back(module);
    return module.instance;
}

void Unregister(HINSTANCE instance)
{
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    table.lastAsked.valid = false;
    ++changes;
    std::erase_if(table.modules, [&](const Module& m) { return m.instance == instance; });
    std::erase(table.startOrder, instance);
    handles::Free(instance.value());
}

void SetHooks(HINSTANCE instance, const Hooks& hooks)
{
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    if (Module* m = table.Find(instance))
        m->hooks = hooks;
}

void SetNumberedEntries(HINSTANCE instance, std::span<const NumberedEntry> entries)
{
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    if (Module* m = table.Find(instance))
        m->numberedEntries = entries;
    ++changes;
}

unsigned Generation()
{
    return changes.load(std::memory_order_acquire);
}

FARPROC NumberedEntryOf(HINSTANCE instance, WORD number)
{
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    Module* m = table.Find(instance);
    if (!m)
        return nullptr;
    for (const NumberedEntry& entry : m->numberedEntries) {
        if (entry.number == number)
            return entry.procedure;
    }
    return nullptr;
}

HINSTANCE StartPending()
{
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    // A start hook may load further libraries, which join the table as it runs.
    for (size_t i = 0; i < table.modules.size(); ++i) {
        if (table.modules[i].state != Module::State::Registered)
            continue;
        table.modules[i].state = Module::State::Starting;
        HINSTANCE instance = table.modules[i].instance;
        Hooks hooks = table.modules[i].hooks;
        BOOL started = hooks.start ? hooks.start(hooks.context) : TRUE;
        Module* m = table.Find(instance);
        if (!m)
            continue;
        if (!started) {
            m->state = Module::State::Failed;
            return instance;
        }
        m->state = Module::State::Started;
        table.startOrder.push_back(instance);
    }
    return HINSTANCE();
}

namespace {
void ExitModule(Table& table, HINSTANCE instance)
{
    Module* m = table.Find(instance);
    if (!m || m->state != Module::State::Started)
        return;
    m->state = Module::State::Registered;
    std::erase(table.startOrder, instance);
    Hooks hooks = m->hooks;
    if (hooks.exit)
        hooks.exit(hooks.context);
}
} // namespace

void ExitAll()
{
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    while (!table.startOrder.empty())
        ExitModule(table, table.startOrder.back());
}

std::string HostPathOf(HINSTANCE instance)
{
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    Module* m = table.Find(instance);
    return m ? m->hostPath : std::string();
}

std::string FileNameOf(HINSTANCE instance)
{
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    Module* m = table.Find(instance);
    return m ? m->fileName : std::string();
}

} // namespace modules

using modules::TheTable;

int GetModuleFileName(HINSTANCE instance, LPSTR fileName, int size)
{
    if (!fileName || size <= 0)
        return 0;
    std::string name = modules::FileNameOf(instance);
    if (name.empty()) {
        fileName[0] = '\0';
        return 0;
    }
    std::string path = "C:\\VELORA\\" + name;
    int length = std::min(static_cast<int>(path.size()), size - 1);
    std::memcpy(fileName, path.data(), static_cast<size_t>(length));
    fileName[length] = '\0';
    return length;
}

HINSTANCE GetModuleHandle(LPCSTR moduleName)
{
    if (!moduleName)
        return HINSTANCE();
    auto& table = TheTable();
    std::lock_guard lock(table.mutex);
    if (table.lastAsked.valid && table.lastAsked.name == moduleName)
        return table.lastAsked.instance;
    const std::string wanted = modules::UpperCase(modules::BaseName(moduleName));
    const bool withExtension = wanted.find('.') != std::string::npos;
    HINSTANCE found;
    for (auto& m : table.modules) {
        std::string_view name = m.fileName;
        if (!withExtension)
            name = name.substr(0, name.rfind('.'));
        if (name == wanted) {
            found = m.instance;
            break;
        }
    }
    table.lastAsked = {true, moduleName, found};
    return found;
}

HINSTANCE LoadLibrary(LPCSTR fileName)
{
    using namespace modules;
    if (!fileName || !*fileName)
        return Error(2);
    if (HINSTANCE loaded = GetModuleHandle(fileName)) {
        auto& table = TheTable();
        std::lock_guard lock(table.mutex);
        if (Module* m = table.Find(loaded)) {
            ++m->loadCount;
            return loaded;
        }
    }

    // A bare name is looked for beside the module that asks for it.
    std::string hostPath;
    std::string_view name(fileName);
    if (name.find_first_of("\\/:") == std::string_view::npos) {
        Dl_info caller{};
        if (::dladdr(__builtin_return_address(0), &caller) && caller.dli_fname)
            hostPath = HostDirectoryOf(caller.dli_fname) + "/" + std::string(name);
        struct stat st {};
        if (hostPath.empty() || ::stat(hostPath.c_str(), &st) != 0)
            hostPath = dosfs::HostPath(std::string("C:\\VELORA\\") + std::string(name));
    } else {
        hostPath = dosfs::HostPath(name);
    }
    struct stat st {};
    if (::stat(hostPath.c_str(), &st) != 0)
        return Error(name.find_first_of("\\/") != std::string_view::npos &&
                             ::stat(HostDirectoryOf(hostPath).c_str(), &st) != 0
                         ? 3
                         : 2);

    auto& table = TheTable();
    std::lock_guard lock(table.mutex);
    size_t before = table.modules.size();
    void* library = ::dlopen(hostPath.c_str(), OpenFlags);
    if (!library)
        return Error(11);
    // The library registered itself (and any library it pulled in) while it was mapped.
    HINSTANCE instance;
    for (size_t i = before; i < table.modules.size(); ++i) {
        if (table.modules[i].fileName == UpperCase(BaseName(fileName)) ||
            table.modules[i].hostPath == hostPath)
            instance = table.modules[i].instance;
    }
    if (!instance) {
        // A library without an anchor: it joins the table here.
        instance = Register(BaseName(hostPath).c_str(), nullptr);
        table.Find(instance)->hostPath = hostPath;
        table.Find(instance)->anchorless = true;
    }
    Module* m = table.Find(instance);
    m->library = library;
    m->loadCount = 1;
    if (StartPending()) {
        ::dlclose(library);
        return Error(20);
    }
    return instance;
}

void FreeLibrary(HINSTANCE instance)
{
    using namespace modules;
    auto& table = TheTable();
    std::lock_guard lock(table.mutex);
    Module* m = table.Find(instance);
    if (!m || !m->library || --m->loadCount > 0)
        return;
    void* library = m->library;
    bool anchorless = m->anchorless;
    m->library = nullptr;
    ExitModule(table, instance);
    ::dlclose(library); // its anchor unregisters it as it unmaps
    // A library without an anchor goes from the table here: a later
    // LoadLibrary maps it again rather than finding a module that is gone.
    if (anchorless)
        Unregister(instance);
}

FARPROC GetProcAddress(HINSTANCE instance, LPCSTR procName)
{
    if (!procName)
        return nullptr;
    auto value = reinterpret_cast<std::uintptr_t>(procName);
    if (value <= 0xFFFF)
        return modules::NumberedEntryOf(instance, static_cast<WORD>(value));
    std::string hostPath = modules::HostPathOf(instance);
    if (hostPath.empty())
        return nullptr;
    // The module is mapped already: RTLD_NOLOAD finds it without loading anything.
    void* library = ::dlopen(hostPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return nullptr;
    void* symbol = ::dlsym(library, procName);
    ::dlclose(library);
    return reinterpret_cast<FARPROC>(symbol);
}
