// The screens' calls of the edit commit and of the dialogs that ask,
// forwarded through the record those rooms fill.
#include "screens/screenservices.h"

// A function-local static gives one record for the process, built on first use. Each forwarder
// below does nothing, or returns 0, while its slot is empty.
ScreenEditServices& TheScreenEditServices()
{
    static ScreenEditServices services;
    return services;
}

void ApplyControlModifications(CWnd* control, CWnd* parent, int16_t force)
{
    if (auto apply = TheScreenEditServices().applyControlModifications)
        apply(control, parent, force);
}

int16_t EnsureTitleComponent(int32_t command, CWnd* owner)
{
    auto ensure = TheScreenEditServices().ensureTitleComponent;
    return ensure ? ensure(command, owner) : 0;
}

void ReevaluateScreenComponent(CWnd* owner, int16_t screenId)
{
    if (auto reevaluate = TheScreenEditServices().reevaluateScreenComponent)
        reevaluate(owner, screenId);
}

void ReevaluateModuleComponent(CWnd* owner, int16_t state)
{
    if (auto reevaluate = TheScreenEditServices().reevaluateModuleComponent)
        reevaluate(owner, state);
}

int16_t IsRefInCurrentlyGatheringReqKeyValueList(int32_t reference)
{
    auto gathering = TheScreenEditServices().isRefInCurrentlyGatheringReqKeyValueList;
    return gathering ? gathering(reference) : 0;
}

// 0 when no start-dialog handler is installed.
int RunStartDialog()
{
    auto run = TheScreenEditServices().runStartDialog;
    return run ? run() : 0;
}
