// Each module's compiled resources, found by its instance handle, and the
// calls that find, load and free them.
#include "win/resources.h"

#include "win/modules.h"
#include "win/text.h"

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace resources {

namespace {

// One resource of a registered module: its handle once found, and its block
// while loaded.
struct Resource {
    const Entry* entry = nullptr;
    HINSTANCE module; // the module it was found through
    HRSRC handle;
    HGLOBAL loaded;
    int loadCount = 0;
};

struct Module {
    const ModuleResources* owner = nullptr;
    std::string hostPath; // the file the table was compiled into
    std::vector<std::unique_ptr<Resource>> resources;
};

// One spelling of a module's file, however the loader reached it.
std::string RealPath(const std::string& path)
{
    if (path.empty())
        return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return path;
    std::string result(real);
    std::free(real);
    return result;
}

struct Registry {
    std::recursive_mutex mutex;
    std::vector<std::unique_ptr<Module>> modules;
    HINSTANCE library; // set by SetLibraryModule

    // The tables of a module (one per script compiled into it).
    std::map<std::string, std::string> realPaths; // a module's path as loaded, resolved

    // A module's path as loaded, resolved once per path: a module compiled
    // from many scripts registers a table for each. Call with the mutex held.
    const std::string& ResolvedPath(const std::string& loadedPath)
    {
        auto known = realPaths.find(loadedPath);
        if (known == realPaths.end())
            known = realPaths.emplace(loadedPath, RealPath(loadedPath)).first;
        return known->second;
    }

    std::vector<Module*> TablesOf(HINSTANCE instance)
    {
        std::vector<Module*> tables;
        const std::string& hostPath = ResolvedPath(modules::HostPathOf(instance));
        for (auto& module : modules) {
            if (!hostPath.empty() && module->hostPath == hostPath)
                tables.push_back(module.get());
        }
        return tables;
    }
};

Registry& TheRegistry()
{
    static Registry* registry = new Registry; // outlives every module's static destructors
    return *registry;
}

std::string UpperCase(std::string_view text)
{
    std::string upper(text);
    for (char& ch : upper)
        ch = text1252::Upper(ch);
    return upper;
}

// A name as asked for: a number (MAKEINTRESOURCE or "#123") or a text.
struct Wanted {
    bool isOrdinal = false;
    WORD ordinal = 0;
    std::string name;

    explicit Wanted(LPCSTR given)
    {
        if (IsOrdinal(given)) {
            isOrdinal = true;
            ordinal = OrdinalOf(given);
        } else if (given[0] == '#') {
            isOrdinal = true;
            ordinal = static_cast<WORD>(std::strtoul(given + 1, nullptr, 10));
        } else {
            name = UpperCase(given);
        }
    }
    bool Matches(WORD entryOrdinal, const char* entryName) const
    {
        return isOrdinal ? !entryName && entryOrdinal == ordinal : entryName && name == entryName;
    }
};

Resource* Find(Module& module, const Wanted& name, const Wanted& type)
{
    for (auto& resource : module.resources) {
        const Entry& entry = *resource->entry;
        if (type.Matches(entry.typeOrdinal, entry.typeName) && name.Matches(entry.nameOrdinal, entry.name))
            return resource.get();
    }
    return nullptr;
}

Resource* ResourceOf(HRSRC handle)
{
    return static_cast<Resource*>(handles::Lookup(handle.value(), handles::Kind::Resource));
}

Resource* LoadedResourceOf(Registry& registry, HGLOBAL block)
{
    if (!block)
        return nullptr;
    for (auto& module : registry.modules) {
        for (auto& resource : module->resources) {
            if (resource->loadCount > 0 && resource->loaded == block)
                return resource.get();
        }
    }
    return nullptr;
}

void Release(Resource& resource)
{
    if (resource.loadCount > 0)
        GlobalFree(resource.loaded);
    resource.loadCount = 0;
    resource.loaded = HGLOBAL();
    if (resource.handle)
        handles::Free(resource.handle.value());
    resource.handle = HRSRC();
}

} // namespace

ModuleResources::ModuleResources(const Entry* entries, std::size_t count, const void* addressInModule)
{
    auto module = std::make_unique<Module>();
    module->owner = this;
    for (std::size_t i = 0; i < count; ++i) {
        auto resource = std::make_unique<Resource>();
        resource->entry = &entries[i];
        module->resources.push_back(std::move(resource));
    }
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    Dl_info info{};
    if (::dladdr(addressInModule, &info) && info.dli_fname)
        module->hostPath = registry.ResolvedPath(info.dli_fname);
    registry.modules.push_back(std::move(module));
}

ModuleResources::~ModuleResources()
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    std::erase_if(registry.modules, [&](const std::unique_ptr<Module>& module) {
        if (module->owner != this)
            return false;
        for (auto& resource : module->resources)
            Release(*resource);
        return true;
    });
}

HINSTANCE ModuleOfResource(HRSRC handle)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    Resource* resource = ResourceOf(handle);
    return resource ? resource->module : HINSTANCE();
}

HINSTANCE LibraryModule()
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.library ? registry.library : GetModuleHandle("CLASSLIB.DLL");
}

HINSTANCE SetLibraryModule(HINSTANCE library)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return std::exchange(registry.library, library);
}

} // namespace resources

using resources::TheRegistry;

HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type)
{
    if (!name || !type)
        return HRSRC();
    resources::Wanted wantedName(name), wantedType(type);
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    for (HINSTANCE module : {instance, resources::LibraryModule()}) {
        if (!module)
            continue;
        for (resources::Module* table : registry.TablesOf(module)) {
            resources::Resource* found = Find(*table, wantedName, wantedType);
            if (!found)
                continue;
            if (!found->handle)
                found->handle = HRSRC(handles::Allocate(handles::Kind::Resource, found));
            found->module = module;
            return found->handle;
        }
    }
    return HRSRC();
}

HGLOBAL LoadResource(HINSTANCE, HRSRC handle)
{
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    resources::Resource* resource = resources::ResourceOf(handle);
    if (!resource)
        return HGLOBAL();
    if (resource->loadCount > 0) {
        ++resource->loadCount;
        return resource->loaded;
    }
    const resources::Entry& entry = *resource->entry;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, entry.size);
    if (!block)
        return HGLOBAL();
    if (entry.size) {
        std::memcpy(GlobalLock(block), entry.bytes, entry.size);
        GlobalUnlock(block);
    }
    resource->loaded = block;
    resource->loadCount = 1;
    return block;
}

LPVOID LockResource(HGLOBAL resource)
{
    return GlobalLock(resource);
}

DWORD SizeofResource(HINSTANCE, HRSRC handle)
{
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    resources::Resource* resource = resources::ResourceOf(handle);
    return resource ? resource->entry->size : 0;
}

BOOL FreeResource(HGLOBAL block)
{
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    resources::Resource* resource = resources::LoadedResourceOf(registry, block);
    if (!resource)
        return TRUE;
    if (--resource->loadCount == 0) {
        GlobalFree(resource->loaded);
        resource->loaded = HGLOBAL();
    }
    return FALSE;
}
