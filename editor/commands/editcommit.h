// What follows a value stored in the data library: the edit is kept or
// rolled back, values the edit made required are asked for, the components
// concerned are evaluated again, and the views, dialogs, bars, geometry and
// 3-D data are told what to refresh.
#pragma once

#include "app/appservices.h"
#include "base/modeledit.h"
#include "classlib.h"
#include "dialogs/dialogservices.h"
#include "typedarrays.h"

#include <cstdint>

class CMainFrame;

// 1: edits are tracked and applied at once (handed to the data library with
// every store and evaluation).
extern int16_t& EditTrackingOn;
// 1 while one component is evaluated again: a commit then only installs.
extern int16_t& ReevaluatingComponents;
// How many required-value prompts are open.
extern int16_t& RequiredPromptDepth;
// Set when an edit touched the building diagram or the plant schematic; the
// building view redraws that and clears it.
extern int16_t& DiagramDataChanged;
extern int16_t& PlantDataChanged;
// The commands of symbol types whose predefined symbol an edit used first,
// from a commit to the next applying of its modifications.
extern CLongArray& ChangedSymbolCommands;

// CommitEdit: screens/screenservices.h. ResetKeywordValue, RunExpressionDialog
// and PromptRequiredKeywords: dialogs/dialogservices.h.
// Tells everything concerned what the modification list changed; with
// `force` as if a geometry keyword had changed. `spare` is not read.
void ApplyModifications(CWnd* control, CWnd* owner, int16_t spare, int16_t force, CMainFrame* frame);
// The reference, or -1 for every component an edit left with a required
// value: 1 when a prompt was shown for any of them.
int16_t ReevaluateComponents(CWnd* owner, int32_t reference, CMainFrame* frame);
// 1 when the component may take the new type.
int16_t ConfirmTypeChange(int32_t command, int32_t typeValue, CWnd* owner, int32_t reference,
                          CMainFrame* frame);
// The data library's error count for the component, 0 for none.
int32_t CheckComponent(int32_t command, int32_t reference, CMainFrame* frame);
// Posts WM_DATACHANGED to the active screen or menu view and to every
// screen-defined dialog.
void NotifyDataChanged(CMainFrame* frame);
