// The commands and project reads the data-bound controls ask for through
// the record of screens/controlservices.h.
#include "screens/controlservices.h"

#include "app/mainframe.h"
#include "app/veloradoc.h"
#include "base/drawing.h"
#include "commands/componentcommands.h"
#include "commands/editcommit.h"
#include "commands/quickmenus.h"
#include "dialogs/deletedlg.h"
#include "dialogs/renamelinkdlg.h"
#include "screens/frameservices.h"

namespace commands {

// Each function here forwards a control's request to the routine that takes a frame, and passes
// the main frame. Here presetParent is 0, so the Create Component dialog starts with no parent.
int16_t CreateComponentsFor(int32_t command, CWnd* owner, int16_t navigate, int16_t option)
{
    return CreateComponents(command, owner, navigate, option, 0, GetMainFrame());
}

// When owner is null, CreateComponentFromLibrary uses the frame as the owner.
int16_t CreateComponentFromLibraryFor(int32_t command, CWnd* owner, int16_t navigate, int32_t parent)
{
    return CreateComponentFromLibrary(command, owner, navigate, parent, GetMainFrame());
}

void SaveComponentToLibraryFor(int32_t command)
{
    SaveComponentToLibrary(command, GetMainFrame());
}

void CheckActiveComponent(int32_t command)
{
    CheckComponent(command, -1, GetMainFrame());
}

int16_t ConfirmComponentTypeChange(int32_t command, int32_t typeValue, CWnd* owner, int32_t reference)
{
    return ConfirmTypeChange(command, typeValue, owner, reference, GetMainFrame());
}

// The result is the dialog's DoModal answer, such as IDOK, returned as an int. No preset name is
// passed.
int RunRenameLinkDialog(int16_t mode, int32_t command, CWnd* parent)
{
    CRenameLinkDlg dialog(mode, command, parent, nullptr);
    return static_cast<int>(dialog.DoModal());
}

int RunDeleteDialog(int32_t command, CWnd* parent)
{
    CDeleteDlg dialog(command, -1, parent);
    return static_cast<int>(dialog.DoModal());
}

// Navigating to the current module's state rebuilds that module's screen. Nothing happens when
// there is no main frame.
void RebuildCurrentModule()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->NavigateTo(static_cast<UINT>(CurrentModuleState));
}

// Nothing happens unless the bar is shown and its window exists. RDW_UPDATENOW repaints the bar
// before this function returns.
void ResetDBNavBarSelections()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame || !frame->m_bDBNavBarShown || !frame->m_wndDBNavBar.GetSafeHwnd())
        return;
    frame->m_wndDBNavBar.ResetSelections();
    ::RedrawWindow(frame->m_wndDBNavBar.GetSafeHwnd(), nullptr, HRGN(),
                   RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// The answer is 0 when no project is open.
int16_t ProjectUserLibraryExists()
{
    CVeloraDoc* project = GetCurrentDoc();
    return project && project->UserLibraryFileExists() ? 1 : 0;
}

void SetProjectUserLibrary(const char* name)
{
    if (CVeloraDoc* project = GetCurrentDoc())
        project->SetUserLibrary(name);
}

// SetProjectData is called only when the project holds data for the id. Otherwise the answer is 0
// and nothing is written.
int16_t SetCurrentProjectSetting(const void* value, int16_t id)
{
    CVeloraDoc* project = GetCurrentDoc();
    return project && project->GetProjectDataPtr(id) ? project->SetProjectData(value, id) : 0;
}

// The id's type is checked before the pointer is treated as a CString. The answer is empty when
// there is no project, when the id is not a string, or when it holds no data.
CString CurrentProjectSettingText(int16_t id)
{
    CVeloraDoc* project = GetCurrentDoc();
    if (!project || CVeloraDoc::GetProjectDataType(id) != ProjectDataType::String)
        return CString();
    const auto* text = static_cast<const CString*>(project->GetProjectDataPtr(id));
    return text ? *text : CString();
}

void ResetControlKeyword(int32_t command, int32_t keyword, int16_t element, int32_t reference, CWnd* control,
                         int16_t refresh)
{
    ResetKeywordValue(command, keyword, element, reference, control, refresh, GetMainFrame());
}

} // namespace commands

namespace {

// The initializer runs during static initialization and fills all fourteen slots of the
// ControlServices record. The flag itself is kept only for that effect.
[[maybe_unused]] const bool ControlServicesInstalled = [] {
    ControlServices& services = TheControlServices();
    services.createComponentsFor = &commands::CreateComponentsFor;
    services.createComponentFromLibraryFor = &commands::CreateComponentFromLibraryFor;
    services.saveComponentToLibraryFor = &commands::SaveComponentToLibraryFor;
    services.checkActiveComponent = &commands::CheckActiveComponent;
    services.confirmComponentTypeChange = &commands::ConfirmComponentTypeChange;
    services.runRenameLinkDialog = &commands::RunRenameLinkDialog;
    services.runDeleteDialog = &commands::RunDeleteDialog;
    services.rebuildCurrentModule = &commands::RebuildCurrentModule;
    services.resetDBNavBarSelections = &commands::ResetDBNavBarSelections;
    services.projectUserLibraryExists = &commands::ProjectUserLibraryExists;
    services.setProjectUserLibrary = &commands::SetProjectUserLibrary;
    services.setCurrentProjectSetting = &commands::SetCurrentProjectSetting;
    services.currentProjectSettingText = &commands::CurrentProjectSettingText;
    services.resetControlKeyword = &commands::ResetControlKeyword;
    return true;
}();

} // namespace
