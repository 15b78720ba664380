// The data-bound controls' calls of the commands and the open project,
// forwarded through the record the commands fill; and the quick menu's
// placement beside a control or a cell.
#include "screens/controlservices.h"

#include "base/drawing.h"
#include "screens/frameservices.h"

// The one record that every forwarder below reads. As a function-local static it is built on the
// first call, so the commands can fill it at start-up whatever order the other statics are made
// in.
ControlServices& TheControlServices()
{
    static ControlServices services;
    return services;
}

// Copies the pointer once and calls it only when it is set. While the record is still empty the
// answer is 0, which the header's rule reads as nothing created.
int16_t CreateComponentsFor(int32_t command, CWnd* owner, int16_t navigate, int16_t option)
{
    auto create = TheControlServices().createComponentsFor;
    return create ? create(command, owner, navigate, option) : 0;
}

int16_t CreateComponentFromLibraryFor(int32_t command, CWnd* owner, int16_t navigate, int32_t parent)
{
    auto create = TheControlServices().createComponentFromLibraryFor;
    return create ? create(command, owner, navigate, parent) : 0;
}

void SaveComponentToLibraryFor(int32_t command)
{
    if (auto save = TheControlServices().saveComponentToLibraryFor)
        save(command);
}

void CheckActiveComponent(int32_t command)
{
    if (auto check = TheControlServices().checkActiveComponent)
        check(command);
}

int16_t ConfirmActiveTypeChange(int32_t command, int32_t typeValue, CWnd* owner)
{
    // Only the general form reaches the record, passing -1 as the reference, so both forms answer
    // 0 until confirmComponentTypeChange is filled.
    return ConfirmComponentTypeChange(command, typeValue, owner, -1);
}

int16_t ConfirmComponentTypeChange(int32_t command, int32_t typeValue, CWnd* owner, int32_t reference)
{
    auto confirm = TheControlServices().confirmComponentTypeChange;
    return confirm ? confirm(command, typeValue, owner, reference) : 0;
}

int RunRenameLinkDialog(int16_t mode, int32_t command, CWnd* parent)
{
    auto run = TheControlServices().runRenameLinkDialog;
    return run ? run(mode, command, parent) : 0;
}

int RunDeleteDialog(int32_t command, CWnd* parent)
{
    auto run = TheControlServices().runDeleteDialog;
    return run ? run(command, parent) : 0;
}

void RebuildCurrentModule()
{
    if (auto rebuild = TheControlServices().rebuildCurrentModule)
        rebuild();
}

void ResetDBNavBarSelections()
{
    if (auto reset = TheControlServices().resetDBNavBarSelections)
        reset();
}

int16_t ProjectUserLibraryExists()
{
    auto exists = TheControlServices().projectUserLibraryExists;
    return exists ? exists() : 0;
}

void SetProjectUserLibrary(const char* name)
{
    if (auto set = TheControlServices().setProjectUserLibrary)
        set(name);
}

int16_t SetCurrentProjectSetting(const void* value, int16_t id)
{
    auto set = TheControlServices().setCurrentProjectSetting;
    return set ? set(value, id) : 0;
}

CString CurrentProjectSettingText(int16_t id)
{
    auto text = TheControlServices().currentProjectSettingText;
    // With no pointer filled the text is an empty CString, as it is for an id that holds no text.
    return text ? text(id) : CString();
}

void ShowControlQuickMenu(CWnd* control, WORD mask, int16_t kind)
{
    CRect place;
    // GetWindowRect gives screen coordinates, the space that ShowQuickMenuAtRect expects.
    control->GetWindowRect(&place);
    ShowQuickMenuAtRect(place, mask, kind);
}

void ShowQuickMenuAtRect(const CRect& place, WORD mask, int16_t kind)
{
    // The flags are set before the menu opens, so its commands are enabled from this mask.
    SetQuickMenuFlags(mask);
    // Example with FullScreenWidth 1024: a cell spanning x 600 to 700 has its right edge past 512,
    // so the menu opens at 600 right-aligned and grows leftward. A cell spanning 100 to 200 opens
    // at 200, left-aligned.
    if (place.right > FullScreenWidth / 2)
        ShowQuickMenu(place.left, place.top, TPM_RIGHTALIGN, kind);
    else
        ShowQuickMenu(place.right, place.top, TPM_LEFTALIGN, kind);
}

void ResetControlKeyword(int32_t command, int32_t keyword, int16_t element, int32_t reference, CWnd* control,
                         int16_t refresh)
{
    if (auto reset = TheControlServices().resetControlKeyword)
        reset(command, keyword, element, reference, control, refresh);
}
