// The module anchor: linked into every module and never exported. The
// module's DOS file name comes with the module (a source the build writes
// for each one).
#include "classlib/module.h"

namespace internal {
extern __attribute__((visibility("hidden"))) const char moduleFileName[];
} // namespace internal

namespace {

struct AnchorHolder {
    internal::ModuleAnchor anchor;
    AnchorHolder()
    {
        anchor.fileName = internal::moduleFileName;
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
