/*
 * Forwards each dialog call to a function pointer held in one program-wide DialogCommitServices
 * record, returned by TheDialogCommitServices. Each wrapper reads its pointer and calls it. While
 * the pointer is still null, the wrapper returns 0, or for ResetKeywordValue does nothing, so
 * callers must read 0 as "nothing done".
 */
#include "dialogs/dialogservices.h"

DialogCommitServices& TheDialogCommitServices()
{
    // A function-local static is built on first use, so every caller and the code that fills the
    // pointers share this one record.
    static DialogCommitServices services;
    return services;
}

int16_t ReevaluateComponents(CWnd* owner, int32_t reference, CMainFrame* frame)
{
    // The pointer is copied once, so the function tested for null is the same one that is called.
    auto reevaluate = TheDialogCommitServices().reevaluateComponents;
    return reevaluate ? reevaluate(owner, reference, frame) : 0;
}

int32_t UpdateDependentComponents(int32_t command, CWnd* owner, int16_t follow, int16_t evaluate,
                                  CMainFrame* frame)
{
    auto update = TheDialogCommitServices().updateDependentComponents;
    return update ? update(command, owner, follow, evaluate, frame) : 0;
}

int16_t PromptRequiredKeywords(int32_t command, int32_t typeValue, CWnd* owner, int16_t useType,
                               int32_t reference, int16_t mode, CMainFrame* frame)
{
    auto prompt = TheDialogCommitServices().promptRequiredKeywords;
    return prompt ? prompt(command, typeValue, owner, useType, reference, mode, frame) : 0;
}

void ResetKeywordValue(int32_t command, int32_t keyword, int16_t element, int32_t reference, CWnd* control,
                       int16_t notify, CMainFrame* frame)
{
    if (auto reset = TheDialogCommitServices().resetKeywordValue)
        reset(command, keyword, element, reference, control, notify, frame);
}

int16_t RunExpressionDialog(int32_t command, int32_t keyword, int16_t element, int32_t reference, CWnd* owner,
                            CWnd* control, int16_t mode, int16_t displayCode, CMainFrame* frame)
{
    auto run = TheDialogCommitServices().runExpressionDialog;
    return run ? run(command, keyword, element, reference, owner, control, mode, displayCode, frame) : 0;
}
