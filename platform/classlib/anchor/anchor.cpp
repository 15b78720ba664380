// The module anchor: compiled once into every module, with that module's DOS
// file name, and never exported.
#include "classlib/module.h"

#ifndef VELORA_MODULE_FILE_NAME
#error "the anchor is compiled with the module's file name"
#endif

namespace {

struct AnchorRegistration {
    AnchorRegistration() { internal::RegisterModule(&AfxGetModuleAnchor()); }
    ~AnchorRegistration() { internal::UnregisterModule(&AfxGetModuleAnchor()); }
};

} // namespace

internal::ModuleAnchor& AfxGetModuleAnchor()
{
    static internal::ModuleAnchor anchor{VELORA_MODULE_FILE_NAME};
    return anchor;
}

static AnchorRegistration registration;
