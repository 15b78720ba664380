// The module anchor: compiled once into every module, with that module's DOS
// file name, and never exported.
#include "classlib/module.h"

#ifndef VELORA_MODULE_FILE_NAME
#error "the anchor is compiled with the module's file name"
#endif

namespace {

struct AnchorHolder {
    internal::ModuleAnchor anchor;
    AnchorHolder()
    {
        anchor.fileName = VELORA_MODULE_FILE_NAME;
        internal::RegisterModule(&anchor, reinterpret_cast<const void*>(&AfxGetModuleAnchor));
    }
    ~AnchorHolder() { internal::UnregisterModule(&anchor); }
};

} // namespace

internal::ModuleAnchor& AfxGetModuleAnchor()
{
    static AnchorHolder holder;
    return holder.anchor;
}

// Register while the module is mapped, whatever else it holds.
static internal::ModuleAnchor& registration = AfxGetModuleAnchor();
