// What the commands and the run call of the component dialogs, and what the
// dialogs call of the edit commit above them: those calls go through a
// record the commit fills when the program starts, and do nothing (0)
// before. The classes are declared here by name; each is defined, with its
// base, where it is first called, and completed with the dialogs.
#pragma once

#include "app/appservices.h"
#include "classlib.h"
#include "screens/componenttypes.h"
#include "screens/screenservices.h"

#include <cstdint>

class CObjectTypeDlg;     // 31600: the component type to create, save or delete
class CCreateDlg;         // 31605: create a component
class CCreateParamDlg;    // 31618: create a PARAMETER
class CMultCr8NameDlg;    // 31618: names of the components to re-create
class CLibraryDlg;        // 31605: create a component from the library
class CRenameLinkDlg;     // 31930: rename or link
class CRequiredDlg;       // 31645: required keywords or values
class CReqRepBlockDlg;    // 31920
class CLibraryOptionsDlg; // 31700: save to the library, options
class CLibraryEntryDlg;   // 31710: the library entry's name and description
class CExpressionDlg;     // 31730: an expression or user-defined default
class CConfirmModsDlg;    // 31618: keep or restore the recorded modifications
class CSchedTabDlg;       // "Edit/View Schedule Data"
class CHourlySelDlg;      // 31900: hourly report selection
class CDeleteDlg;         // 31940: delete a component
class CViewDefDlg;        // 31980: a value's definition
class CWeatherDlg;        // 31985: choose a weather file within bounds
class CBadCompsDlg;       // 31100: invalid components
class CStartDlg;          // 31740: the start-up overview
struct RecreationEntry;   // one child or assignment to re-create
class CMainFrame;
class CWnd;

void InitRecreationEntries(RecreationEntry* entries, int16_t count);

struct DialogCommitServices {
    int16_t (*reevaluateComponents)(CWnd* owner, int32_t reference, CMainFrame* frame) = nullptr;
    int32_t (*updateDependentComponents)(int32_t command, CWnd* owner, int16_t follow, int16_t evaluate,
                                         CMainFrame* frame) = nullptr;
    int16_t (*promptRequiredKeywords)(int32_t command, int32_t typeValue, CWnd* owner, int16_t useType,
                                      int32_t reference, int16_t mode, CMainFrame* frame) = nullptr;
    void (*resetKeywordValue)(int32_t command, int32_t keyword, int16_t element, int32_t reference,
                              CWnd* control, int16_t notify, CMainFrame* frame) = nullptr;
    int16_t (*runExpressionDialog)(int32_t command, int32_t keyword, int16_t element, int32_t reference,
                                   CWnd* owner, CWnd* control, int16_t mode, int16_t displayCode,
                                   CMainFrame* frame) = nullptr;
};
DialogCommitServices& TheDialogCommitServices();

// The expression dialog on one value, mode 1 its user input expression, 0
// its user-defined default: 1 after OK; done by the edit commit.
int16_t RunExpressionDialog(int32_t command, int32_t keyword, int16_t element, int32_t reference, CWnd* owner,
                            CWnd* control, int16_t mode, int16_t displayCode, CMainFrame* frame);
// The component tree's check of the command; done by the edit commit.
int32_t UpdateDependentComponents(int32_t command, CWnd* owner, int16_t follow, int16_t evaluate,
                                  CMainFrame* frame);

// CommitEdit, the edit commit the dialogs that store values themselves
// call: screens/screenservices.h.
// Mode 0 the required keywords of a type, 1 the component's required
// values: 1 when the user was asked; done by the edit commit.
int16_t PromptRequiredKeywords(int32_t command, int32_t typeValue, CWnd* owner, int16_t useType,
                               int32_t reference, int16_t mode, CMainFrame* frame);
// Evaluates the component again and refreshes what depends on it; done
// by the edit commit.
int16_t ReevaluateComponents(CWnd* owner, int32_t reference, CMainFrame* frame);
// Puts the keyword's default back.
void ResetKeywordValue(int32_t command, int32_t keyword, int16_t element, int32_t reference, CWnd* control,
                       int16_t notify, CMainFrame* frame);
