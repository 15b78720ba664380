// What the rooms above the screens call of the data screens and their
// controls, and what the screens call of the rooms above them: those calls
// go through the record at the end, which the edit commit and the dialogs
// fill when the program starts (before, they do nothing, 0). The classes
// are declared here by name; each is defined, with its base, where it is
// first called, and completed with the screens.
#pragma once

#include "base/messages.h"
#include "base/modeledit.h"
#include "classlib.h"
#include "screens/kapcontrols.h"

#include <cstdint>

class CLongArray;
class CWnd;

// Windows built from screen definitions and their parts.
class CKAPDlg;            // base of the screen-defined dialogs (OK 1, Cancel 2, OnDismiss 3)
class CKAPTabDlg;         // the tab dialogs 3000-3999, with a modal loop of their own
class CKAPTabDlgPage;     // one page of a CKAPTabDlg
class CPanorixFormView;   // base of the module views: diagram area above a data window
class CVLMenu;            // the main-menu view (module state 0)
class CVLNavBar;          // navigation bar (ids 0xE805, 0xE806)
class CVLDBNavBar;        // database navigation bar (id 0xE804)
class CKAPButton;         // push button of the "kapbutton" class
class CKAPEdit;           // data-bound edit
class CKAPComboBox;       // data-bound combo box
class CKAPSpread;         // data-bound grid
class CKAPIconBtn;        // icon button with highlight entries
class CNodeCtrl;          // tree-kit control wrapper
class CComponentTreeCtrl; // the component tree of the Tree List window
class CLocateScrn;        // the locate-site screen with its map

// The parent tab dialog of a CKAPTabDlgPage, else the window itself.
CWnd* GetOwnerDialog(CWnd* window);
// The owner given, else the frame's active view, else the frame.
CWnd* OwnerOrView(CWnd* owner, CFrameWnd* frame);
// Appends one line per record of the data library's error list; the count.
int16_t FormatVynErrors(CString& text);
// After an edit: the components whose changed value now holds the required
// marker, less those being asked for already.
void CollectRequiredValueRefs(CLongArray& references);
// 1 when the list of components being asked for is not empty, the reference
// is positive and in it; done by the dialogs that ask.
int16_t IsRefInCurrentlyGatheringReqKeyValueList(int32_t reference);
int16_t UsePredefinedSymbol(int32_t symbolIndex);
int16_t EvaluateSiteParameters();
int16_t UsePredefinedSymbolAndEvalSite(int32_t reference);
BOOL IsSymbolDataType(int16_t dataType, int16_t boundToCommand);
CString& GetValueSourceText(CString& text, int32_t valueStatus);
int16_t LoadLibraryNameTable(int16_t libraryIndex);
void ResetLookupCaches(int16_t flag);
void ResetGeometryPool();

// The start-up notice (31740), run modally without a parent: its result.
// Done by the dialog.
int RunStartDialog();

// AZIMUTH of the active BUILD-PARAMETERS, rounded; 0 when unread.
int16_t GetBuildingAzimuth();
// TYPE of the CIRCULATION-LOOP less 1 (0 to 8); -1 without a model, when
// unread or outside 1 to 9.
int16_t GetCirculationLoopType(int32_t loopReference);
// Of the data-bound edit or combo box with the id on the parent (id 0: the
// parent itself): kind 0 its not-applicable display, 1 its name lock, 2
// either; 0 for any other window or none.
int16_t GetCtrlLockFlags(CWnd* parent, int16_t id, int16_t kind);
int16_t IsCtrlNotApplicable(CWnd* parent, int16_t id);
int16_t IsCtrlLocked(CWnd* parent, int16_t id);
// What holds a component in the model: the components that follow its
// link, the keyword values elsewhere that name it and, with
// `withRelations`, its children and the assignments of its own keywords.
int32_t ComponentDependents(int32_t command, int32_t reference, BOOL withRelations);
// Whether the current edit's modification list holds the command and keyword.
BOOL IsKeywordModified(int32_t command, int32_t keyword);

// The edit commit, which ends the edit that values stored in the data
// library began: with the library's errors it shows them and rolls the edit
// back; otherwise, unless components are being evaluated again, the rooms
// above confirm it with `owner` (the frame's active view, else the frame,
// when none) where `confirm` and the options say so and evaluate its
// components again, and it is kept or rolled back. The result says which,
// and whether the model changed (the document sees a change by itself). The
// tracking state and the mark of a project setting: base/modeledit.h.
EditCommitResult CommitEdit(CWnd* owner, int16_t confirm, CFrameWnd* frame);
// The same in the main frame, for a data-bound control's store.
EditCommitResult CommitControlEdit(CWnd* owner, int16_t confirm = 1);
// The same after a control's store of `keyword` that answered `status`: a
// store the data library refused (0) is not kept, and only the errors it
// left, naming its keyword, are shown (as a refused commit shows them).
EditCommitResult CommitControlStore(SHORT status, int32_t keyword, CWnd* owner, int16_t confirm = 1);
// Tells everything concerned what the control's store changed; `force`
// does so even when nothing was recorded as modified.
void ApplyControlModifications(CWnd* control, CWnd* parent, int16_t force = 0);
// Before a store into the command: the default TITLE component when the
// command is TITLE and the model has none; 0 when it could not be made.
int16_t EnsureTitleComponent(int32_t command, CWnd* owner);
// Evaluates the active component of the command a screen id belongs to
// again, and refreshes what depends on it.
void ReevaluateScreenComponent(CWnd* owner, int16_t screenId);
// The same for the main component of a module state.
void ReevaluateModuleComponent(CWnd* owner, int16_t state);

// 1 once a module view has painted its diagram or map: the locate-site
// screen then ignores WM_REBUILDSCREEN. Cleared by whatever changes what
// the view must show (navigation, the bars and options, a load, an edit, a
// region chosen, a zoom, the view's focus, the tree window's close).
extern int16_t& SkipLocateRebuild;
extern int16_t& ViewDrawnFlag;
// 1 once a diagram window was painted, and whenever a screen's diagram
// controls go; the plant drawing reads it.
extern int16_t& DiagramDrawnFlag;

// What the screens call of the edit commit (filled by the commands) and of
// the dialogs (filled by them).
struct ScreenEditServices {
    // The edit commit's step before it keeps an edit without errors: the
    // confirmation and the components evaluated again; 0 when the user
    // refused the edit.
    int16_t (*confirmAndReevaluateEdit)(CWnd* owner, int16_t confirm, int32_t modifications,
                                        CFrameWnd* frame) = nullptr;
    void (*applyControlModifications)(CWnd* control, CWnd* parent, int16_t force) = nullptr;
    int16_t (*ensureTitleComponent)(int32_t command, CWnd* owner) = nullptr;
    void (*reevaluateScreenComponent)(CWnd* owner, int16_t screenId) = nullptr;
    void (*reevaluateModuleComponent)(CWnd* owner, int16_t state) = nullptr;

    int16_t (*isRefInCurrentlyGatheringReqKeyValueList)(int32_t reference) = nullptr;
    int (*runStartDialog)() = nullptr;
};
ScreenEditServices& TheScreenEditServices();
