/*
 * Reads the core state's edit flags and ends an edit. InstallEdit checks whether a kept edit
 * changed the model before it installs the values, and it holds a wait cursor while doing so.
 */
#include "base/modeledit.h"

#include "base/editorstate.h"
#include "base/waitcursor.h"

#include "tessaro/tessaro.h"

int16_t EditTrackingIsOn()
{
    return TheCoreState.EditTrackingOn;
}

int16_t AskingForRequiredValues()
{
    return TheCoreState.RequiredPromptDepth > 0 ? 1 : 0;
}

CFrameWnd* MainFrameWindow()
{
    CWnd* main = AfxGetMainWnd();
    // Null both when there is no main window and when that window is not a frame.
    return main && main->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(main) : nullptr;
}

EditCommitResult InstallEdit(int16_t keep)
{
    // For the caller: the document sees a change of the model by itself.
    const BOOL changed = keep && tessaro::internal::TessaroEditChangedModel();
    {
        WaitCursor wait;
        TESSAROINSTALLVALUES(keep);
    }
    return {keep, changed};
}
