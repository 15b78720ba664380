/*
 * Commits edits to component data and carries out what follows from them: classifying the tracked
 * modifications, rebuilding or refreshing screens, re-evaluating dependent components and
 * prompting for required values. ApplyModifications reads the tracked modification list through
 * vynlists and tells the windows with posted and sent messages. ConfirmAndReevaluateEdit asks for
 * confirmation, re-evaluates every component left with required values, and records in
 * ChangedSymbolCommands the commands whose predefined symbols were first used; the next
 * ApplyModifications consumes and clears them. ReevaluateComponents, UpdateDependentComponents and
 * PromptRequiredKeywords call one another, with EditTrackingOn cleared by TrackingOff while
 * prompts run. The commands are registered in the dialog and screen service records when the
 * file's statics are initialized.
 */
#include "commands/editcommit.h"

#include "app/mainframe.h"
#include "app/veloradoc.h"
#include "base/editorstate.h"
#include "base/inifile.h"
#include "base/waitcursor.h"
#include "commands/componentcommands.h"
#include "commands/navigation.h"

#include "dialogs/commitdialogs.h"
#include "dialogs/dialogservices.h"
#include "geometry/geometryviews.h"
#include "geometry/polyshapedlg.h"
#include "res/veloraids.h"
#include "screens/componenttypes.h"
#include "screens/controlbinding.h"
#include "screens/kapcombo.h"
#include "screens/kapcontrols.h"
#include "screens/kapdlg.h"
#include "screens/kapspread.h"
#include "screens/panorixformview.h"
#include "screens/screenservices.h"
#include "screens/vlmenu.h"
#include "screens/vynlists.h"

#include "keyvant/keyvant.h"
#include "panorix/panorix.h"
#include "prisma/prisma.h"
#include "qenvyn/records.h"
#include "tessaro/tessaro.h"

#include <cstring>

// Each name is a reference bound to a field of TheCoreState, so writing it here writes the shared
// core state.
constinit int16_t& EditTrackingOn = TheCoreState.EditTrackingOn;
constinit int16_t& ReevaluatingComponents = TheCoreState.ReevaluatingComponents;
constinit int16_t& RequiredPromptDepth = TheCoreState.RequiredPromptDepth;
constinit int16_t& DiagramDataChanged = TheCoreState.DiagramDataChanged;
constinit int16_t& PlantDataChanged = TheCoreState.PlantDataChanged;
constinit CLongArray& ChangedSymbolCommands = TheCoreState.ChangedSymbolCommands;

namespace {

namespace lists = velora::vynlists;

// PANORIX's command/keyword lists that classify a modification.
constexpr int16_t GeometryKeywordList = 26;
constexpr int16_t StructureKeywordList = 36;
constexpr int16_t DiagramKeywordList = 66;
constexpr int16_t PlantKeywordList = 67;

// The modification count at which the user is warned that tracking is full.
constexpr int32_t TrackedModificationWarning = 2200;

// Keeps EditTrackingOn and clears it until the scope ends.
class TrackingOff {
public:
    // Prompts and re-evaluation run with EditTrackingOn 0. Each nested instance restores the value
    // it found, so the outermost one restores the caller's.
    TrackingOff() : m_kept(EditTrackingOn) { EditTrackingOn = 0; }
    ~TrackingOff() { EditTrackingOn = m_kept; }
    TrackingOff(const TrackingOff&) = delete;
    TrackingOff& operator=(const TrackingOff&) = delete;

private:
    int16_t m_kept;
};

BOOL IsScreenBuiltView(CWnd* window)
{
    return window && window->IsKindOf(RUNTIME_CLASS(CPanorixFormView));
}

BOOL HasWindowClass(CWnd* window, const char* className)
{
    // A null window returns FALSE before its class is read; the name is compared without case.
    char name[64] = {};
    return window && ::GetClassName(window->m_hWnd, name, sizeof name) && lstrcmpi(name, className) == 0;
}

BOOL InKeywordList(int16_t list, int32_t command, int32_t keyword)
{
    // The command and keyword are narrowed to int16_t for the list test.
    return PXISINVYNCOMKEYLIST(list, static_cast<int16_t>(command), static_cast<int16_t>(keyword));
}

// The owner dialog of the control's parent, else the active view, else the frame.
CWnd* ControlOwner(CWnd* control, CMainFrame* frame)
{
    CWnd* parent = control ? control->GetParent() : nullptr;
    return OwnerOrView(parent ? GetOwnerDialog(parent) : nullptr, frame);
}

LONG SymbolIndexOf(int32_t command, int32_t reference)
{
    return VYNCOMREFTOSYMBOLINDEX(command, reference, 0, 0, 0, 0, 0);
}

// After a kept edit: every predefined symbol that it used for the first time
// is marked used, and the site is evaluated again when there was one.
void MarkFirstUsedSymbols()
{
    // The list is rebuilt from scratch for each kept edit; ApplyModifications walks it and then
    // clears it.
    ChangedSymbolCommands.RemoveAll();
    int32_t count = lists::ModificationCount();
    for (int32_t i = 0; i < count; ++i) {
        lists::Modification record = lists::ModificationAt(i);
        VynInfo info;
        info.keyword = static_cast<SHORT>(record.keyword);
        // Only modifications of a command above 0 whose keyword holds a symbol of type 1 to 99 are
        // looked at.
        if (record.command <= 0 || !GETVYNINFOFROMKEYIDX(&info) || !IsSymbolDataType(info.dataType, 1) ||
            info.symbolType < 1 || info.symbolType > 99)
            continue;
        LONG symbol = 0;
        auto element = static_cast<SHORT>(record.element);
        // Data types below 11 take the element as the first index, with -1 as the second; the
        // others take 0 as the first index and the element as the second.
        BOOL inArray = info.dataType < 11;
        VYNRETRIEVEDATA(record.command, record.keyword, &symbol, record.reference,
                        inArray ? element : SHORT{0}, inArray ? SHORT{-1} : element, 0, -1, -1, -1, -1, 0, 2);
        // Only symbols in the predefined symbol table are marked, and each command of their symbol
        // type is listed once.
        if (VYNGETPREDEFINEDSYMTABLEIDX(symbol) <= 0)
            continue;
        UsePredefinedSymbol(symbol);
        LONG command = GETVYNCOMMANDFROMSYMBOLTYPE(info.symbolType);
        if (!ChangedSymbolCommands.Contains(command))
            ChangedSymbolCommands.Add(command);
    }
    // Site parameters are evaluated once, however many symbols were found.
    if (ChangedSymbolCommands.GetSize() > 0) {
        WaitCursor wait;
        EvaluateSiteParameters();
    }
}

// The references of the step that evaluates components again: every
// component left with a required value (-1), or the one given.
void CollectReferences(int32_t reference, CLongArray& references)
{
    // A reference of 0, or any negative other than -1, collects nothing, so the caller
    // re-evaluates nothing.
    if (reference == -1)
        CollectRequiredValueRefs(references);
    else if (reference > 0)
        references.Add(reference);
}

// The status panes for the control that has the focus.
void RefreshStatusPanes(CMainFrame* frame)
{
    CWnd* focus = CWnd::GetFocus();
    // Edits are matched with IsKindOf, combo boxes and grids with dynamic_cast. A grid reports as
    // its status the data type at its bound cell's element and reference.
    if (focus && focus->IsKindOf(RUNTIME_CLASS(CKAPEdit))) {
        auto* edit = static_cast<CKAPEdit*>(focus);
        frame->UpdateStatusPanes(edit->m_binding.valueStatus, edit->m_binding.command,
                                 edit->m_binding.keyword);
    } else if (auto* combo = dynamic_cast<CKAPComboBox*>(focus)) {
        frame->UpdateStatusPanes(combo->m_binding.valueStatus, combo->m_binding.command,
                                 combo->m_binding.keyword);
    } else if (ControlBinding cell; dynamic_cast<CKAPSpread*>(focus) && GetControlBinding(focus, cell)) {
        int32_t status = GETVYNDATATYPE(cell.command, cell.keyword, static_cast<SHORT>(cell.element),
                                        BindingReference(cell), 0);
        frame->UpdateStatusPanes(status, cell.command, cell.keyword);
    }
}

void ShowRequiredValuesDialog(int32_t command, int32_t reference, int32_t typeValue, int16_t mode,
                              int16_t rows, CWnd* owner)
{
    CRequiredDlg dialog(command, reference, typeValue, mode, rows, owner);
    dialog.DoModal();
}

LONG PolygonCommandIndex()
{
    // Looked up once and cached. A failed lookup caches 0, which is never looked up again and
    // which no command passes, since IsPolygonWithoutOutline rejects commands of 0 or below first.
    static LONG polygon = -1;
    if (polygon < 0) {
        VynInfo info;
        info.commandName = "POLYGON";
        polygon = GETVYNINFO(&info, 0) ? info.command : 0;
    }
    return polygon;
}

// A POLYGON without its first vertex has no outline: its dialog asks for
// one, though none of its keywords is required.
bool IsPolygonWithoutOutline(int32_t command, int32_t reference)
{
    if (command <= 0 || command != PolygonCommandIndex())
        return false;
    float x = 0.0f;
    VynInfo info;
    info.commandName = "POLYGON";
    info.keywordName = "V1";
    if (!GETVYNINFO(&info, 1) || info.keyword <= 0)
        return false;
    // Element 0 of V1 is read; a failed read and a reserved value both count as no outline.
    return !VYNRETRIEVEDATA(command, info.keyword, &x, reference, 0, -1, 0, -1, -1, -1, -1, 0, 2) ||
           ISVYNRESERVEDVALUE(x);
}

// Mode 0's prompt: the command's own screen dialog, the report block's or
// polygon's dialog, else the required-values dialog.
void PromptRequiredKeywordsOf(int32_t command, int32_t typeValue, CWnd* owner, int32_t reference,
                              int16_t rows, CMainFrame* frame)
{
    // Cached like the polygon's index, with 0 after a failed lookup.
    static LONG reportBlock = -1;
    if (reportBlock < 0) {
        VynInfo info;
        info.commandName = "REPORT-BLOCK";
        reportBlock = GETVYNINFO(&info, 0) ? info.command : 0;
    }
    const LONG polygon = PolygonCommandIndex();
    // A command with its own required-value screen is navigated to; the other prompts below run as
    // modal dialogs.
    if (int16_t dialogId = RequiredValueDialogOf(command)) {
        frame->NavigateTo(static_cast<UINT>(dialogId));
    } else if (command == reportBlock) {
        CReqRepBlockDlg dialog(frame);
        dialog.DoModal();
    } else if (command == polygon) {
        CWnd* parent = owner ? owner->GetParent() : nullptr;
        // A polygon dialog that is the owner or the owner's parent is refreshed instead of opening
        // another.
        if (owner && owner->IsKindOf(RUNTIME_CLASS(CPolyShapeDlg))) {
            static_cast<CPolyShapeDlg*>(owner)->RefreshPolygon();
        } else if (parent && parent->IsKindOf(RUNTIME_CLASS(CPolyShapeDlg))) {
            static_cast<CPolyShapeDlg*>(parent)->RefreshPolygon();
        } else {
            CPolyShapeDlg dialog(1, frame);
            dialog.DoModal();
        }
    } else {
        ShowRequiredValuesDialog(command, reference, typeValue, 0, rows, owner);
    }
}

} // namespace

namespace commands {

int16_t ConfirmAndReevaluateEdit(CWnd* owner, int16_t confirm, int32_t modifications, CFrameWnd* frame)
{
    int16_t ok = 1;
    // The protectors report whether the frame or the owner was destroyed while the confirmation
    // ran, so neither is used afterwards.
    CWndProtector frameHeld(frame);
    CWndProtector ownerHeld(owner);
    // Asks only when the ConfirmMods option is set, more than one modification is tracked,
    // tracking is on and the caller asked; Cancel makes the result 0.
    if (GetIniInt("options", "ConfirmMods", 0) && modifications > 1 && EditTrackingOn && confirm) {
        CConfirmModsDlg dialog(owner);
        if (dialog.DoModal() != IDOK)
            ok = 0;
    }
    auto* mainFrame = dynamic_cast<CMainFrame*>(frame);
    // Re-evaluation needs a CMainFrame; with any other frame the edit is accepted but nothing is
    // re-evaluated.
    if (ok && mainFrame && !frameHeld.Gone() && !ownerHeld.Gone()) {
        ::ReevaluateComponents(owner, -1, mainFrame);
        // Runs after the re-evaluation, and leaves ChangedSymbolCommands filled for the next
        // ApplyModifications.
        MarkFirstUsedSymbols();
    }
    return ok;
}

} // namespace commands

void ApplyModifications(CWnd* control, CWnd* owner, int16_t, int16_t force, CMainFrame* frame)
{
    int32_t count = lists::ModificationCount();
    // A negative count, or no modifications without force, skips everything except the status pane
    // refresh.
    if (count >= 0 && (count > 0 || force)) {
        // force counts as a geometry change even when nothing is tracked.
        int16_t geometry = force;
        int16_t structure = 0;
        // The warning shows once the count reaches 2200, but every record is still processed.
        if (count >= TrackedModificationWarning)
            frame->MessageBox("Maximum number of tracked modifications exceeded.", "Velora Error",
                              MB_ICONSTOP);
        {
            WaitCursor wait;
            for (int32_t i = 0; i < count; ++i) {
                lists::Modification record = lists::ModificationAt(i);
                // Once geometry is found, later records are tested only for structure; a record
                // that sets geometry is not tested for structure.
                if (!geometry && InKeywordList(GeometryKeywordList, record.command, record.keyword))
                    geometry = 1;
                else if (!structure)
                    structure = InKeywordList(StructureKeywordList, record.command, record.keyword) ||
                                (record.command == 0 && CVeloraDoc::IsDiagramSettingId(record.keyword));
                // The diagram and plant flags are only ever set here, never cleared.
                if (InKeywordList(DiagramKeywordList, record.command, record.keyword))
                    DiagramDataChanged = 1;
                if (InKeywordList(PlantKeywordList, record.command, record.keyword))
                    PlantDataChanged = 1;
            }
        }
        // Dependents are updated for each command MarkFirstUsedSymbols recorded, and for the first
        // modification's command when the component tree changed. The list is then cleared, so
        // each record is used once.
        for (int16_t i = 0; i < ChangedSymbolCommands.GetSize(); ++i)
            UpdateDependentComponents(ChangedSymbolCommands[i], owner, 1, 1, frame);
        if (ComponentTreeChangeCounter > 0 && count > 0)
            UpdateDependentComponents(lists::ModificationAt(0).command, owner, 1, 1, frame);
        ChangedSymbolCommands.RemoveAll();

        if (GeometryUpdatesEnabled) {
            WaitCursor wait;
            // A geometry change asks the frame for a full recalculation; a structure-only change
            // resets the 3D data and the lookup caches instead.
            if (geometry) {
                frame->SendMessage(WM_COMMAND, ID_TOOLS_RECALCGEOMETRY);
            } else if (structure) {
                THREEDRESETDATA();
                ResetLookupCaches(0);
            }
        }
        int controlId = control ? control->GetDlgCtrlID() : 0;
        // Controls with ids 19000 to 28999 force a rebuild even without geometry or structure
        // changes.
        BOOL rebuild =
            ((geometry || structure) && GeometryUpdatesEnabled) || (controlId >= 19000 && controlId <= 28999);

        // Posted, so the views react after this call returns.
        NotifyDataChanged(frame);

        // What the windows do with the messages sent them (a refresh may
        // rebuild a screen) can take the owner with it.
        CWndProtector ownerHeld(owner);
        // The rebuilds are posted too; SkipLocateRebuild is cleared before them.
        if (rebuild) {
            SkipLocateRebuild = 0;
            CView* view = frame->GetActiveView();
            if (IsScreenBuiltView(view))
                view->PostMessage(WM_REBUILDSCREEN);
            // The owner gets its own rebuild only when it is not the active view, so one window is
            // not rebuilt twice.
            if (owner && owner != view)
                owner->PostMessage(WM_REBUILDSCREEN);
        }
        // Sent, so the refresh runs at once; a single modification without a rebuild skips it.
        if (rebuild || count > 1)
            frame->SendMessage(WM_REFRESHALL);
        // Grid controls with ids 11500 to 11999 ask the owner to reload its grids, only if the
        // sent refresh left the owner alive.
        if (owner && !ownerHeld.Gone() && controlId >= 11500 && controlId <= 11999)
            owner->PostMessage(WM_RELOADGRIDS, 1, 0);
    }
    // Runs on every call, even when nothing was applied.
    RefreshStatusPanes(frame);
}

namespace commands {

int16_t ReevaluateComponents(CWnd* owner, int32_t reference, CMainFrame* frame)
{
    CLongArray references;
    CollectReferences(reference, references);
    // A component asked for once is not asked for again in this call, even
    // when its values are still required: the user closed the prompt.
    CLongArray asked;
    int16_t prompted = 0;
    if (references.GetSize() > 0) {
        // Tracking stays off for the whole loop, so the evaluation below passes 0 as
        // EditTrackingOn.
        TrackingOff tracking;
        while (references.GetSize() > 0) {
            int32_t component = references[0];
            LONG command = GETVYNCOMMANDFROMREFERENCE(component);
            // Each component is made active for its prompt; afterwards the command's previous
            // active component, when there was one, is made active again.
            LONG keptActive = GETACTIVEVYNREFERENCE(command);
            SETACTIVEVYNREFERENCE(component, 0, 1);
            ReevaluatingComponents = 1;
            // Mode 1 prompts only while this component still lacks values; the call returns
            // whether a prompt was shown, not whether the user filled it.
            if (::PromptRequiredKeywords(command, 0, owner, 0, component, 1, frame)) {
                prompted = 1;
                asked.Add(component);
                // Evaluation, geometry and dependents follow only while the component still maps
                // to a symbol index above 0.
                if (SymbolIndexOf(command, component) > 0) {
                    {
                        WaitCursor wait;
                        TESSAROEVALUATEENTIRECOMMAND(command, component, EditTrackingOn, 0, 1);
                        VYNRECALCGEOMETRYOBJECT(command, component);
                    }
                    ::UpdateDependentComponents(command, owner, 1, 1, frame);
                }
            }
            ReevaluatingComponents = 0;
            if (keptActive > 0)
                SETACTIVEVYNREFERENCE(keptActive, 0, 1);
            references.RemoveAt(0);
            // After any prompt, or always for -1, the list is collected again, since a prompt can
            // change which components still need values, and those already asked are dropped. For
            // one given reference, a prompt ends the loop: the new list holds only that reference,
            // which is already in asked.
            if (reference == -1 || prompted) {
                references.RemoveAll();
                CollectReferences(reference, references);
                for (int16_t i = references.GetSize(); i-- > 0;)
                    if (asked.Contains(references[i]))
                        references.RemoveAt(i);
            }
        }
    }
    if (prompted && GeometryUpdatesEnabled)
        ForgetGeometryViews();
    return prompted;
}

} // namespace commands

namespace commands {

int32_t UpdateDependentComponents(int32_t command, CWnd* owner, int16_t follow, int16_t evaluate,
                                  CMainFrame* frame)
{
    if (command <= 0)
        return 0;
    LONG result = CHECKVYNTREECONTENTS(command, &ComponentTreeChangeCounter, follow);
    // With tracking off, the evaluation is given the symbol index of the command's active
    // component; with tracking on, it is given 0.
    if (evaluate)
        TESSAROEVALTAGGEDDEPENDENCIES(
            0, 0, EditTrackingOn ? 0 : SymbolIndexOf(command, GETACTIVEVYNREFERENCE(command)));
    // While the tree check reports a change, each component queued for a required-value check is
    // re-evaluated in turn, with the frame as owner when there is none.
    if (result)
        while (HAVEVYNREFSTOCHECKFORREQKEYS())
            ::ReevaluateComponents(owner ? owner : frame, GETNEXTVYNREFTOCHECKREQKEYSOF(), frame);
    return result;
}

} // namespace commands

namespace commands {

int16_t PromptRequiredKeywords(int32_t command, int32_t typeValue, CWnd* owner, int16_t useType,
                               int32_t reference, int16_t mode, CMainFrame* frame)
{
    // With useType or any nonzero mode, the type stored in the component replaces the typeValue
    // passed in, when the command has a type keyword.
    if (useType || mode) {
        LONG typeKeyword = VYNGETTYPECOMMANDKEYWORDIDX(command);
        if (typeKeyword > 0) {
            LONG type = 0;
            VYNRETRIEVEDATA(command, typeKeyword, &type, reference, 0, -1, 0, -1, -1, -1, -1, 0, 2);
            typeValue = type;
        }
    }
    // Mode 1 counts the values this component still lacks; other modes count the keywords the type
    // requires.
    int16_t rows = mode == 1 ? VYNGETREQUIREDVALUEDATA(command, reference, 1, 0, nullptr, nullptr)
                             : VYNGETNUMREQUIREDKEYWORDS(command, typeValue);
    TrackingOff tracking;
    // Counts the prompts in progress, nested ones included, and is lowered again before returning.
    ++RequiredPromptDepth;
    // In mode 0, a POLYGON without its first vertex prompts even with no required keywords. A
    // reference already in the list being gathered is not prompted again.
    int16_t prompting = (rows > 0 || (mode == 0 && IsPolygonWithoutOutline(command, reference))) &&
                        (reference <= 0 || !IsRefInCurrentlyGatheringReqKeyValueList(reference));
    if (prompting) {
        // Mode 1 always uses the required-values dialog; the other modes pick the command's own
        // prompt.
        if (mode == 1) {
            SETACTIVEVYNREFERENCE(reference, 0, 1);
            ShowRequiredValuesDialog(command, reference, typeValue, mode, rows, owner);
        } else {
            if (reference > 0)
                SETACTIVEVYNREFERENCE(reference, 0, 1);
            PromptRequiredKeywordsOf(command, typeValue, owner, reference, rows, frame);
        }
    }
    --RequiredPromptDepth;
    // Tells only that a prompt was shown; callers that must know whether the component survived
    // count occurrences or check its symbol index.
    return prompting;
}

} // namespace commands

int16_t ConfirmTypeChange(int32_t command, int32_t typeValue, CWnd* owner, int32_t reference,
                          CMainFrame* frame)
{
    if (!owner)
        owner = frame;
    int16_t ok = 1;
    BOOL removeLibraryLink = FALSE;
    // A component linked to another cannot change type: the answer to the message is ignored and
    // the change is refused.
    if (VYNOBJECTISLINKED(command, reference, 0)) {
        ok = 0;
        owner->MessageBox("To alter the type of a building component which is linked to another, you"
                          " must first remove that linkage.",
                          "Component Linkage Found", MB_ICONSTOP | MB_OKCANCEL);
    } else if (VYNGETLIBLINKINDEX(command, reference) > 0) {
        // A library component changes type only after OK, and its link is removed at the end only
        // if the change is still allowed by then.
        int answer =
            owner->MessageBox("You are attempting to alter the type of a building component imported "
                              "from a library.  If you alter the component type, then the library linkage"
                              " will be broken and the library supplied data will be defaulted.  Press OK"
                              " to override the component type, or Cancel to abort this modification.",
                              "Library Linkage Found", MB_ICONSTOP | MB_OKCANCEL);
        if (answer == IDOK)
            removeLibraryLink = TRUE;
        else
            ok = 0;
    }
    // Required values the new type leaves undefined are prompted for. If the component no longer
    // maps to a symbol index afterwards, the change is refused and every window is refreshed.
    if (ok && VYNAREANYREQUIREDDATAUNDEFINED(command, typeValue, reference)) {
        PromptRequiredKeywords(command, typeValue, owner, 0, reference, 0, frame);
        if (SymbolIndexOf(command, reference) <= 0) {
            ok = 0;
            frame->SendMessage(WM_REFRESHALL);
        }
    }
    if (ok && removeLibraryLink)
        VYNSTORELIBLINKDATA(command, reference, nullptr, 0, 0);
    return ok;
}

int32_t CheckComponent(int32_t command, int32_t reference, CMainFrame* frame)
{
    LONG result;
    {
        WaitCursor wait;
        // Runs with 0 as its last argument, where the other full evaluations pass 1. The commit
        // follows either way, and only a result of 0 is reported as no errors.
        result = TESSAROEVALUATEENTIRECOMMAND(command, reference, EditTrackingOn, 0, 0);
    }
    CommitEdit(nullptr, 0, frame);
    if (result == 0)
        frame->MessageBox("Component has no errors.", "Check Component", MB_ICONINFORMATION);
    return result;
}

namespace commands {

void ResetKeywordValue(int32_t command, int32_t keyword, int16_t element, int32_t reference, CWnd* control,
                       int16_t notify, CMainFrame* frame)
{
    {
        WaitCursor wait;
        // The element is set back to ValueRequired; if the write fails, nothing is committed or
        // refreshed.
        float required = qenvyn::ValueRequired;
        if (!VYNSETDATA(command, keyword, &required, reference, 0, 0, EditTrackingOn, element, 0, 0, 0, 0, 0,
                        0, 0, 0, 0, 1, 1))
            return;
    }
    CWnd* owner = ControlOwner(control, frame);
    ::CommitEdit(owner, 1, frame);
    if (!notify)
        return;
    // Modifications are applied only with tracking on and an owner to receive them.
    if (EditTrackingOn && owner)
        ApplyModifications(control, owner, 1, 0, frame);
    if (!control)
        return;
    int controlId = control->GetDlgCtrlID();
    // At most one of these runs: an untracked grid reloads itself, ids 31000 to 31999 post
    // WM_STOREVALUE to the owner, and edits or kapcombobox controls refresh their own value.
    if (auto* grid = dynamic_cast<CKAPSpread*>(control); grid && !EditTrackingOn)
        grid->Reload(grid->GetParent(), 0);
    else if (controlId >= 31000 && controlId <= 31999)
        owner->PostMessage(WM_STOREVALUE, controlId);
    else if (control->IsKindOf(RUNTIME_CLASS(CKAPEdit)) || HasWindowClass(control, "kapcombobox"))
        control->SendMessage(WM_REFRESHVALUE);
}

} // namespace commands

namespace commands {

int16_t RunExpressionDialog(int32_t command, int32_t keyword, int16_t element, int32_t reference, CWnd* owner,
                            CWnd* control, int16_t mode, int16_t displayCode, CMainFrame* frame)
{
    CExpressionDlg dialog(command, keyword, reference, element, mode, displayCode, owner);
    int16_t result = 0;
    // A change the dialog's commit kept is seen by the document itself.
    if (dialog.DoModal() == IDOK) {
        CWnd* applyOwner = ControlOwner(control, frame);
        // Only tracked edits are applied here, with the dialog's own force flag.
        if (EditTrackingOn)
            ApplyModifications(control, applyOwner, 0, dialog.m_nForce, frame);
        result = 1;
    }
    // Focus returns to the control whether or not the dialog was accepted, as long as its window
    // still exists.
    if (control && control->m_hWnd)
        control->SetFocus();
    return result;
}

} // namespace commands

void NotifyDataChanged(CMainFrame* frame)
{
    CView* view = frame->GetActiveView();
    // Only screen-built and CVLMenu views are told; every screen dialog window is told too, all by
    // posted messages.
    if (view && (IsScreenBuiltView(view) || view->IsKindOf(RUNTIME_CLASS(CVLMenu))))
        view->PostMessage(WM_DATACHANGED);
    for (HWND dialog : ScreenDialogWindows())
        ::PostMessage(dialog, WM_DATACHANGED, 0, 0);
}

namespace commands {

void ReevaluateScreenComponent(CWnd* owner, int16_t screenId)
{
    int32_t command = NavTargetToCommand(static_cast<uint16_t>(screenId));
    CMainFrame* frame = GetMainFrame();
    // The screen's command is re-evaluated through its active component; with no command or no
    // main frame, nothing happens.
    if (command > 0 && frame)
        ::ReevaluateComponents(owner, GETACTIVEVYNREFERENCE(command), frame);
}

void ReevaluateModuleComponent(CWnd* owner, int16_t state)
{
    int32_t command = ModuleStateToCommand(state);
    CMainFrame* frame = GetMainFrame();
    // Same as ReevaluateScreenComponent, but the command comes from the module state.
    if (command > 0 && frame)
        ::ReevaluateComponents(owner, GETACTIVEVYNREFERENCE(command), frame);
}

void ApplyControlModifications(CWnd* control, CWnd* parent, int16_t force)
{
    ApplyModifications(control, parent, 1, force, GetMainFrame());
}

int16_t EnsureTitleComponent(int32_t command, CWnd* owner)
{
    CommandComponentType(command); // resolves TITLE with the catalogue
    // 1 means the TITLE component exists or is not needed. Only when TITLE is known and has no
    // component is a default one created, and its result returned.
    if (command != TitleCommandIndex || TitleCommandIndex <= 0 || GETNUMVYNCOMMANDOCCURENCES(command) > 0)
        return 1;
    return CreateDefaultComponent(command, owner, GetMainFrame());
}

} // namespace commands

namespace {

// The component dialogs that store values themselves reach the commit
// through the record their room owns.
[[maybe_unused]] const bool EditCommitInstalled = [] {
    // The dialogs call the commit through these pointers once the file's statics are initialized.
    DialogCommitServices& services = TheDialogCommitServices();
    services.reevaluateComponents = &commands::ReevaluateComponents;
    services.updateDependentComponents = &commands::UpdateDependentComponents;
    services.promptRequiredKeywords = &commands::PromptRequiredKeywords;
    services.resetKeywordValue = &commands::ResetKeywordValue;
    services.runExpressionDialog = &commands::RunExpressionDialog;
    return true;
}();

// The data-bound controls reach the commit through the record of the
// screens' room.
[[maybe_unused]] const bool ControlCommitInstalled = [] {
    ScreenEditServices& services = TheScreenEditServices();
    services.confirmAndReevaluateEdit = &commands::ConfirmAndReevaluateEdit;
    services.applyControlModifications = &commands::ApplyControlModifications;
    services.ensureTitleComponent = &commands::EnsureTitleComponent;
    services.reevaluateScreenComponent = &commands::ReevaluateScreenComponent;
    services.reevaluateModuleComponent = &commands::ReevaluateModuleComponent;
    return true;
}();

} // namespace
