// What the combo box, the list box and the buttons ask of the rooms above
// the screens when a choice runs a command or reads the open project; done
// by the commands through the record at the end, which they fill when the
// program starts (before, the calls do nothing, 0). The calls that can close
// a dialog or rebuild a screen may destroy the control that made them:
// callers check that their window still exists afterwards.
#pragma once

#include "classlib.h"

#include <cstdint>

class CWnd;

// The component commands, for the main frame: 1 when a component was
// created (it is then the type's active one). option 0 new, 2 copy.
int16_t CreateComponentsFor(int32_t command, CWnd* owner, int16_t navigate, int16_t option);
int16_t CreateComponentFromLibraryFor(int32_t command, CWnd* owner, int16_t navigate, int32_t parent);
void SaveComponentToLibraryFor(int32_t command);
void CheckActiveComponent(int32_t command);
// 1 when the active component of the command may take the TYPE value.
int16_t ConfirmActiveTypeChange(int32_t command, int32_t typeValue, CWnd* owner);
// The same for a given component of the command.
int16_t ConfirmComponentTypeChange(int32_t command, int32_t typeValue, CWnd* owner, int32_t reference);
// The rename (mode 0) or linkage (mode 1) dialog and the delete dialog of
// the command's active component: the dialogs' result.
int RunRenameLinkDialog(int16_t mode, int32_t command, CWnd* parent);
int RunDeleteDialog(int32_t command, CWnd* parent);
// Goes to the current module again, which rebuilds its screen.
void RebuildCurrentModule();
// The database navigation bar, when shown, forgets its selections and is
// repainted at once.
void ResetDBNavBarSelections();

// The open project: whether its user library file exists; the library it
// uses; a setting stored from its own type's storage (1 when stored).
int16_t ProjectUserLibraryExists();
void SetProjectUserLibrary(const char* name);
int16_t SetCurrentProjectSetting(const void* value, int16_t id);
// The text of a setting that holds one; empty for any other id.
CString CurrentProjectSettingText(int16_t id);

// Enables the quick commands of the mask (bit i: command 220 + i) and opens
// the quick menu of the kind (0 "QuickMenu", 1 "QuickMenu1") at the
// control's top edge: at its left edge, right-aligned, when its right edge
// lies beyond half the screen width, else at its right edge.
void ShowControlQuickMenu(CWnd* control, WORD mask, int16_t kind);
// The same beside a rectangle in screen coordinates (a grid's cell).
void ShowQuickMenuAtRect(const CRect& place, WORD mask, int16_t kind);

// Puts the keyword's default back into the component (-1: the command's
// active one), refreshing the windows for the control when `refresh` is set.
void ResetControlKeyword(int32_t command, int32_t keyword, int16_t element, int32_t reference, CWnd* control,
                         int16_t refresh);

struct ControlServices {
    int16_t (*createComponentsFor)(int32_t command, CWnd* owner, int16_t navigate, int16_t option) = nullptr;
    int16_t (*createComponentFromLibraryFor)(int32_t command, CWnd* owner, int16_t navigate,
                                             int32_t parent) = nullptr;
    void (*saveComponentToLibraryFor)(int32_t command) = nullptr;
    void (*checkActiveComponent)(int32_t command) = nullptr;
    int16_t (*confirmComponentTypeChange)(int32_t command, int32_t typeValue, CWnd* owner,
                                          int32_t reference) = nullptr;
    int (*runRenameLinkDialog)(int16_t mode, int32_t command, CWnd* parent) = nullptr;
    int (*runDeleteDialog)(int32_t command, CWnd* parent) = nullptr;
    void (*rebuildCurrentModule)() = nullptr;
    void (*resetDBNavBarSelections)() = nullptr;
    int16_t (*projectUserLibraryExists)() = nullptr;
    void (*setProjectUserLibrary)(const char* name) = nullptr;
    int16_t (*setCurrentProjectSetting)(const void* value, int16_t id) = nullptr;
    CString (*currentProjectSettingText)(int16_t id) = nullptr;
    void (*resetControlKeyword)(int32_t command, int32_t keyword, int16_t element, int32_t reference,
                                CWnd* control, int16_t refresh) = nullptr;
};
ControlServices& TheControlServices();
