/*
 * Creates new components from the Create Component dialog's answers, together with the components
 * that the source's children and keyword values point at. CreateComponents runs the dialog and
 * hands a CreateChoice to CreateFromChoice. CreateFromChoice fills a RecreationBlock, where entry
 * 0 is the new component and each later entry a saved relation, and links each entry to the one it
 * hangs on. It then merges entries that stand for the same source, numbers and names them, and
 * creates them in RecreationOrder's order. The new components are then loaded from a library,
 * linked to or copied from their sources, or prompted for required values, and FinishCreation
 * re-evaluates and shows them. EditTrackingOn is shared state: CreateFromChoice may switch it on,
 * and CreateComponents restores it afterwards.
 */
#include "commands/createcomponents.h"
#include "app/mainframe.h"
#include "app/veloradoc.h"
#include "base/waitcursor.h"
#include "commands/componentcommands.h"
#include "commands/editcommit.h"
#include "commands/navigation.h"
#include "dialogs/createdlgs.h"
#include "geometry/geometryviews.h"
#include "screens/screenservices.h"

#include "keyvant/keyvant.h"
#include "panorix/panorix.h"
#include "tessaro/tessaro.h"
#include "win/exports.h"

#include <algorithm>
#include <map>
#include <memory>
#include <new>

namespace rc = recreation;

namespace {

// The module state of the building spreadsheet, which shows parameters.
constexpr int16_t BuildingSpreadsheetState = 3;
// The catalogue's types of PARAMETER and POLYGON.
constexpr int16_t ParameterType = 0;
constexpr int16_t PolygonType = 11;

// The entry that creates the component entry i stands for: i itself, or
// the representative it shares.
int16_t Creator(const RecreationBlock& block, int i)
{
    // A negative Cr8Idx means the entry creates its own component, and ShareRecreationEntries sets
    // it to the representative's index for the others. E.g. if entries 2 and 5 share and 5 is the
    // representative, both Creator(block, 2) and Creator(block, 5) give 5.
    int16_t shared = block[i].Int16(rc::Cr8Idx);
    return shared >= 0 ? shared : static_cast<int16_t>(i);
}

BOOL ComponentExists(int32_t reference)
{
    // A reference of 0 or below is never looked up; otherwise the component counts only while the
    // tree still has a node for it, which the callers check after prompts that can delete it.
    return reference > 0 && GETVYNNODEBYREFERENCE(reference) != nullptr;
}

// What a creation keeps of the Create Component dialog's answers.
struct CreateChoice {
    // parent > 0 makes entry 0 a child; source is the existing component linked to or copied from;
    // createdReference is the lRef entry 0 keeps when CreateInOrder is skipped.
    int32_t command;
    int16_t option;
    int32_t parent;
    int32_t source;
    int32_t createdReference;
    CString name;
    int32_t typeKeyword;
    int32_t typeValue;
    // The source's children plus its assignments; the block holds 1 + relations entries.
    int32_t relations;
    BOOL library;
    // With its own link, no component is created through the block and no library entry is loaded;
    // only the link data is stored.
    BOOL libraryOwnLink;
    int16_t libraryPosition;
    // Zero-based here; LoadLibraryChoice passes it plus one.
    int32_t libraryEntryPosition;
    CString libraryEntryName;
};

CreateChoice ChoiceOf(const CCreateDlg& dialog)
{
    // The dialog is destroyed when CreateComponents leaves its scope, so every answer used later
    // is copied here.
    return {dialog.m_lCommand,
            dialog.m_nCreationOption,
            dialog.m_lParentReference,
            dialog.m_lExistingComponent,
            dialog.m_lCreatedReference,
            dialog.m_strName,
            dialog.m_lTypeKeyword,
            dialog.m_lTypeValue,
            dialog.m_lChildren + dialog.m_lAssignments,
            dialog.IsLibraryEntrySelected() != 0,
            dialog.LibraryEntryHasOwnLink(),
            dialog.m_nLibraryPosition,
            dialog.m_nLibraryEntryPosition,
            dialog.m_strLibraryEntryName};
}

// Entry 0 is the new component; each saved relation follows, read from
// TESSARO in place. False when a relation cannot be read.
BOOL FillEntries(RecreationBlock& block, const CreateChoice& choice, std::vector<int32_t>& commands,
                 int16_t& deepest)
{
    RecreationEntry& first = block[0];
    // Entry 0 is a child only when a parent was chosen. Its LnkRf is the source, so a later entry
    // whose Ref equals the source hangs on entry 0 in LinkRecreationEntry.
    first.SetInt16(rc::bChld, choice.parent > 0 ? 1 : 0);
    first.SetInt32(rc::lCom, choice.command);
    first.SetInt32(rc::LnkRf, choice.source);
    first.SetInt32(rc::Ref, choice.parent);
    first.SetInt32(rc::lRef, choice.createdReference);
    block.SetName(0, choice.name);
    // commands starts with the new component's command and gains every other command once, in
    // first-seen order; NameEntries and FinishCreation walk it.
    commands.assign(1, choice.command);
    deepest = 0;
    for (int i = 1; i < block.Count(); ++i) {
        int16_t isChild = 0;
        // Relation i - 1 fills entry i. A failed read ends the fill, and CreateFromChoice then
        // gives up before anything is made.
        if (!VYNGETCHILDANDORASSIGNMENTRECREATIONINFO(static_cast<int16_t>(i - 1), &isChild, block[i].Info()))
            return FALSE;
        block[i].SetInt16(rc::bChld, isChild);
        // The link only looks at entries before i, which are already filled, so it can be done in
        // the same pass.
        LinkRecreationEntry(block, i, deepest);
        int32_t command = block[i].Int32(rc::lCom);
        if (std::find(commands.begin(), commands.end(), command) == commands.end())
            commands.push_back(command);
    }
    return TRUE;
}

// Numbers every entry that creates a component by its command's count and
// gives the entries after 0 the first free default names.
void NameEntries(RecreationBlock& block, const std::vector<int32_t>& commands)
{
    // Each count starts at the number of components the command already has, so the new entries
    // continue its numbering.
    std::map<int32_t, int32_t> counts;
    for (int32_t command : commands)
        counts[command] = GETNUMVYNCOMMANDOCCURENCES(command);
    for (int i = 0; i < block.Count(); ++i) {
        RecreationEntry& entry = block[i];
        // Entries that share another's component create nothing and take no number.
        if (entry.Int16(rc::Cr8Idx) != -1)
            continue;
        int32_t& count = counts[entry.Int32(rc::lCom)];
        // E.g. with 3 existing components of a command and two new entries for it, the entries get
        // lOcc 4 and 5.
        entry.SetInt32(rc::lOcc, ++count);
        // Entry 0 keeps the name typed in the dialog and only takes its number.
        if (i == 0)
            continue;
        CString name;
        int16_t number =
            MakeDefaultComponentName(name, entry.Int32(rc::lCom), -1, static_cast<int16_t>(count));
        // When the default name used a higher number than the count, the count jumps to it, so a
        // later entry of the same command is numbered past it: a returned 6 for count 4 makes the
        // next entry 7.
        if (number > count) {
            count = number;
            entry.SetInt32(rc::lOcc, number);
        }
        block.SetName(i, name);
    }
}

// Creates the components in order; a failed creation or tree insertion
// stops, and what was made stays. Every entry that hangs on a component
// created here then hangs on the new one.
BOOL CreateInOrder(RecreationBlock& block, const std::vector<int16_t>& order)
{
    for (int16_t k : order) {
        RecreationEntry& entry = block[k];
        int32_t command = entry.Int32(rc::lCom);
        // Only a child entry is created under its Ref; any other entry's component is created with
        // parent 0.
        int32_t parent = entry.Int16(rc::bChld) ? entry.Int32(rc::Ref) : 0;
        int32_t reference = VYNCREATEOBJECT(command, parent, block.Name(k));
        // Returns at once: the components created by then stay in the tree and keep their lRef.
        if (reference <= 0 || !INSERTVYNTREENODE(parent, command, reference, &ComponentTreeChangeCounter))
            return FALSE;
        entry.SetInt32(rc::lRef, reference);
        entry.SetInt32(rc::lSym, VYNCOMREFTOSYMBOLINDEX(command, reference, 0, 0, 0, 0, 0));
        // Every entry that hangs on entry k, directly or through an entry sharing k's component,
        // is re-pointed to the new reference. RecreationOrder puts children after their creator
        // for this reason: their Ref must already name the new parent when they are created.
        for (int j = 0; j < block.Count(); ++j) {
            int32_t idx = block[j].Int32(rc::Idx);
            if (idx >= 0 && Creator(block, idx) == k)
                block[j].SetInt32(rc::Ref, reference);
        }
    }
    // A sharing assignment entry takes the symbol of the component its representative created, and
    // LinkOrCopy later writes that symbol into the keyword the entry stood for.
    for (int i = 1; i < block.Count(); ++i)
        if (block[i].Int16(rc::Cr8Idx) >= 0 && !block[i].Int16(rc::bChld))
            block[i].SetInt32(rc::lSym, block[Creator(block, i)].Int32(rc::lSym));
    return TRUE;
}

// Loads the chosen library entry into the new component and stores its
// link; false after a message when a step fails.
BOOL LoadLibraryChoice(const CreateChoice& choice, int32_t reference)
{
    // With its own link, the entry is not loaded into the component; only the link data below is
    // stored.
    if (!choice.libraryOwnLink) {
        if (!LoadLibraryNameTable(choice.libraryPosition)) {
            AfxMessageBox("Error loading Panorix library information.");
            return FALSE;
        }
        if (!VYNLOADLIBRARYENTRY(choice.command, reference, choice.libraryEntryPosition + 1)) {
            AfxMessageBox("Error loading library component.");
            return FALSE;
        }
    }
    // The fourth argument is true for any library position other than 0.
    if (!VYNSTORELIBLINKDATA(choice.command, reference, choice.libraryEntryName, choice.libraryPosition != 0,
                             0)) {
        AfxMessageBox("Error loading library link data.");
        return FALSE;
    }
    return TRUE;
}

// Links (option 1) or copies (option 2) every new component from the one its
// entry stands for, then points the copied keywords at the new components.
// False when a copy failed.
BOOL LinkOrCopy(RecreationBlock& block, int16_t option)
{
    // After a failed copy, copied stays FALSE, but the remaining entries are still copied.
    BOOL copied = TRUE;
    {
        WaitCursor wait;
        for (int i = 0; i < block.Count(); ++i) {
            const RecreationEntry& entry = block[i];
            int32_t reference = entry.Int32(rc::lRef);
            if (reference <= 0)
                continue;
            int32_t command = entry.Int32(rc::lCom);
            int32_t source = entry.Int32(rc::LnkRf);
            // Any option other than 1 copies; CreateFromChoice calls this only with a nonzero
            // option.
            if (option == 1) {
                VYNGETSETLINKAGE(command, source, reference);
            } else if (TESSAROCOPYCOMPONENT(command, source, reference) != 0) {
                AfxMessageBox("Copy Failed.");
                copied = FALSE;
            }
        }
    }
    // For assignment entries whose creator made a component, this sets keyword Key, at array
    // element Arr, of the component at Ref to the entry's lSym. CreateInOrder re-pointed Ref at
    // the new component, so the new component's keyword names the new component instead of the
    // source's.
    for (int i = 1; i < block.Count(); ++i) {
        const RecreationEntry& entry = block[i];
        int32_t idx = entry.Int32(rc::Idx);
        if (entry.Int16(rc::bChld) || idx < 0 || block[Creator(block, idx)].Int32(rc::lRef) <= 0)
            continue;
        int32_t symbol = entry.Int32(rc::lSym);
        VYNSETDATA(block[idx].Int32(rc::lCom), entry.Int32(rc::Key), &symbol, entry.Int32(rc::Ref), 0, 0,
                   EditTrackingOn, static_cast<int16_t>(entry.Int32(rc::Arr)), 0, 5, 0, 0, 0, 0, 0, 0, 0, 1,
                   1);
    }
    return copied;
}

// Re-evaluates what the new components touch, makes the new component
// active and moves to where it is edited (or repaints the database bar).
void FinishCreation(RecreationBlock& block, const std::vector<int32_t>& commands, CWnd* owner,
                    int16_t navigate, CMainFrame* frame)
{
    // Only with tracking on are the new components tagged and their commands' dependents
    // evaluated, in one pass at the end.
    if (EditTrackingOn) {
        WaitCursor wait;
        for (int i = 0; i < block.Count(); ++i)
            if (ComponentExists(block[i].Int32(rc::lRef)))
                TESSAROTAGCOMPFORREEVAL(block[i].Int32(rc::lCom), block[i].Int32(rc::lRef), 0, 1);
        for (int32_t command : commands)
            UpdateDependentComponents(command, owner, 1, 0, frame);
        TESSAROEVALTAGGEDDEPENDENCIES(0, 0, 0);
    }
    int32_t command = block[0].Int32(rc::lCom);
    int32_t reference = block[0].Int32(rc::lRef);
    // Entry 0 may be gone, e.g. deleted by a cancelled required-values prompt, so existence is
    // checked before it is made active.
    BOOL exists = ComponentExists(reference);
    if (exists) {
        VYNRECALCGEOMETRYOBJECT(command, reference);
        SETACTIVEVYNREFERENCE(reference, 0, 1);
    }
    if (frame->m_wndDBNavBar.m_hWnd)
        frame->m_wndDBNavBar.ResetSelections();
    if (GeometryUpdatesEnabled)
        ForgetGeometryViews();
    if (!exists) {
        RepaintDBNavBar(frame);
        return;
    }
    // GoToNewComponent returns FALSE whenever navigate is 0, so without navigation the new
    // component is always re-evaluated here. With navigation but no target for the command, it is
    // only repainted.
    if (!GoToNewComponent(command, navigate, frame) && !navigate)
        ReevaluateComponents(owner, reference, frame);
}

// Everything after the dialog: the block, the names, the creation and what
// follows it.
int16_t CreateFromChoice(const CreateChoice& choice, CWnd* owner, int16_t navigate, CMainFrame* frame)
{
    // A negative count counts as 0. E.g. 3 children and 2 assignments give 6 entries. More than
    // INT16_MAX entries gives up, since entry indices are int16_t.
    int32_t total = 1 + std::max(choice.relations, 0);
    if (total > INT16_MAX)
        return 0;
    std::unique_ptr<RecreationBlock> allocated;
    // A failed allocation gives up without a message.
    try {
        allocated = std::make_unique<RecreationBlock>(static_cast<int16_t>(total));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    RecreationBlock& block = *allocated;
    InitRecreationEntries(block.Entries(), block.Count());
    std::vector<int32_t> commands;
    int16_t deepest = 0;
    if (!FillEntries(block, choice, commands, deepest))
        return 0;
    // toCreate counts entry 0 plus the entries that create their own component; more than one
    // opens the dialog that names them all.
    int16_t toCreate = ShareRecreationEntries(block);
    std::vector<int16_t> order = RecreationOrder(block, deepest);
    NameEntries(block, commands);
    if (toCreate > 1) {
        CMultCr8NameDlg naming(toCreate, block.Count(), &block, owner);
        if (naming.DoModal() != IDOK)
            return 0;
    }

    // A failed creation stops there; what was made by then is still linked
    // to or copied from its source, re-evaluated and shown.
    BOOL made = choice.libraryOwnLink || CreateInOrder(block, order);
    // With libraryOwnLink nothing is created, and entry 0 keeps the dialog's createdReference as
    // its lRef.
    int16_t result = made ? 1 : 0;
    int32_t reference = block[0].Int32(rc::lRef);
    if (made) {
        SETACTIVEVYNREFERENCE(reference, 0, 1);
        // A failed library load only clears the result; the component stays.
        if (choice.library && !LoadLibraryChoice(choice, reference))
            result = 0;
    }
    TESSARORESETMODSTRUCT();
    // Runs even after a failed creation, so the components made by then still take their sources'
    // data.
    if (!choice.library && choice.option != 0 && choice.source > 0) {
        // A multi-component POLYGON creation switches tracking on, and CreateComponents restores
        // it afterwards.
        if (toCreate > 1 && ComponentTypeCommandIndex[PolygonType] == choice.command)
            EditTrackingOn = 1;
        if (!LinkOrCopy(block, choice.option))
            result = 0;
    } else if (!choice.library && made) {
        // The chosen type is written only when both its keyword and its value are nonzero.
        if (choice.typeKeyword && choice.typeValue) {
            WaitCursor wait;
            int32_t value = choice.typeValue;
            VYNSETDATA(choice.command, choice.typeKeyword, &value, reference, 0, 0, EditTrackingOn, -1, 0, 5,
                       0, 0, 0, 0, 0, 0, 0, 1, 1);
        }
        // Cancel in the required values deletes the new component (and
        // renumbers those after it, so its reference may name another).
        LONG before = GETNUMVYNCOMMANDOCCURENCES(choice.command);
        PromptRequiredKeywords(choice.command, choice.typeValue, owner, 0, reference, 0, frame);
        if (GETNUMVYNCOMMANDOCCURENCES(choice.command) < before)
            result = 0;
    }
    // Runs on every path that reached the creation step, even when result is 0.
    FinishCreation(block, commands, owner, navigate, frame);
    return result;
}

} // namespace

void RepaintDBNavBar(CMainFrame* frame)
{
    // Nothing is done while the bar has no window.
    if (frame->m_wndDBNavBar.m_hWnd) {
        frame->m_wndDBNavBar.Invalidate();
        frame->m_wndDBNavBar.UpdateWindow();
    }
}

BOOL GoToNewComponent(int32_t command, int16_t navigate, CMainFrame* frame)
{
    // Without navigation, or for a command with no target, only the bar is repainted, and FALSE
    // tells the caller nothing was shown.
    uint16_t target = navigate ? CommandToNavTarget(command) : 0;
    if (!target) {
        RepaintDBNavBar(frame);
        return FALSE;
    }
    // Targets InRange(target, 17, 32) accepts are also kept as PlantDiagramState before showing.
    if (InRange(target, 17, 32))
        PlantDiagramState = static_cast<int16_t>(target);
    // An open dialog for the target is shown instead of navigating; either way TRUE is returned.
    if (!ShowExistingDialog(nullptr, static_cast<int16_t>(target), frame))
        frame->NavigateTo(target);
    return TRUE;
}

void LinkRecreationEntry(RecreationBlock& block, int i, int16_t& deepest)
{
    int32_t hangsOn = block[i].Int32(rc::Ref);
    // Scans backward, so the nearest earlier entry standing for entry i's Ref wins. E.g. if
    // entries 0 and 2 both have LnkRf R and entry 3's Ref is R, entry 3 hangs on 2 at level
    // iLvl(2) + 1. With no match, Idx and iLvl stay as InitRecreationEntries set them, and deepest
    // is unchanged.
    for (int j = i - 1; j >= 0; --j) {
        if (block[j].Int32(rc::LnkRf) != hangsOn)
            continue;
        int16_t level = static_cast<int16_t>(block[j].Int16(rc::iLvl) + 1);
        block[i].SetInt32(rc::Idx, j);
        block[i].SetInt16(rc::iLvl, level);
        deepest = std::max(deepest, level);
        return;
    }
}

int16_t ShareRecreationEntries(RecreationBlock& block)
{
    int16_t shared = 0;
    for (int i = 1; i < block.Count(); ++i) {
        // Entries already given to a representative are skipped, so each group is gathered once,
        // from its first member. Entry 0 never joins a group.
        if (block[i].Int16(rc::Cr8Idx) != -1)
            continue;
        int32_t source = block[i].Int32(rc::LnkRf);
        std::vector<int> group{i};
        int representative = i;
        for (int j = i + 1; j < block.Count(); ++j) {
            if (block[j].Int32(rc::LnkRf) != source || block[j].Int16(rc::Cr8Idx) != -1)
                continue;
            group.push_back(j);
            const RecreationEntry& best = block[representative];
            const RecreationEntry& later = block[j];
            // A later entry replaces the representative when it is a child and the current one is
            // not, or when both have the same child flag and it is strictly shallower; ties keep
            // the earlier entry.
            BOOL child = later.Int16(rc::bChld) && !best.Int16(rc::bChld);
            BOOL shallower = later.Int16(rc::bChld) == best.Int16(rc::bChld) &&
                             later.Int16(rc::iLvl) < best.Int16(rc::iLvl);
            if (child || shallower)
                representative = j;
        }
        if (group.size() < 2)
            continue;
        // The representative keeps Cr8Idx -1 and may lie later in the array than the members that
        // point at it.
        for (int member : group) {
            if (member == representative)
                continue;
            block[member].SetInt16(rc::Cr8Idx, static_cast<int16_t>(representative));
            ++shared;
        }
    }
    // E.g. with 5 entries where entries 1, 3 and 4 share one source, 2 are marked and 3 components
    // are created.
    return static_cast<int16_t>(block.Count() - shared);
}

std::vector<int16_t> RecreationOrder(const RecreationBlock& block, int16_t deepest)
{
    std::vector<int16_t> order;
    std::vector<bool> placed(static_cast<std::size_t>(block.Count()), false);
    auto place = [&](int i) {
        order.push_back(static_cast<int16_t>(i));
        placed[static_cast<std::size_t>(i)] = true;
    };
    // Non-child entries from the deepest level up, array order within a level; entry 0 is placed
    // here when it has no parent.
    for (int level = deepest; level >= 0; --level)
        for (int i = 0; i < block.Count(); ++i)
            if (block[i].Int16(rc::Cr8Idx) == -1 && !block[i].Int16(rc::bChld) &&
                block[i].Int16(rc::iLvl) == level)
                place(i);
    // A component met first as a keyword's value and only later as a child
    // is created by its child entry: the children that hang on it wait for
    // that entry, so that they go under the new component.
    std::vector<int> waiting;
    for (int i = 0; i < block.Count(); ++i)
        if (block[i].Int16(rc::Cr8Idx) == -1 && block[i].Int16(rc::bChld))
            waiting.push_back(i);
    // Each round places the first waiting child whose Idx is negative or whose creator is already
    // placed. When none is ready, the first waiting child is placed anyway, so each round removes
    // one and the loop ends. E.g. if child 4 hangs on child 6, 6 is placed first, then 4.
    while (!waiting.empty()) {
        auto ready = std::find_if(waiting.begin(), waiting.end(), [&](int i) {
            int32_t idx = block[i].Int32(rc::Idx);
            return idx < 0 || placed[static_cast<std::size_t>(Creator(block, idx))];
        });
        if (ready == waiting.end())
            ready = waiting.begin();
        place(*ready);
        waiting.erase(ready);
    }
    return order;
}

int16_t CreateComponents(int32_t command, CWnd* owner, int16_t navigate, int16_t presetOption,
                         int32_t presetParent, CMainFrame* frame)
{
    // With no owner, the frame owns the dialogs.
    if (!owner)
        owner = frame;
    // PARAMETER gets its own dialog and never goes through the block, so the result is always 0.
    if ((ComponentTypeTableLoaded || LoadComponentTypeTable()) &&
        command == ComponentTypeCommandIndex[ParameterType]) {
        CCreateParamDlg dialog(owner);
        if (dialog.DoModal() == IDOK && CurrentModuleState == BuildingSpreadsheetState)
            frame->NavigateTo(BuildingSpreadsheetState);
        return 0;
    }
    CreateChoice choice;
    {
        CCreateDlg dialog(command, presetOption, owner, presetParent);
        if (dialog.DoModal() != IDOK)
            return 0;
        choice = ChoiceOf(dialog);
    }
    // CreateFromChoice may switch tracking on for a polygon creation; the kept value is restored
    // whatever it returns.
    int16_t keptTracking = EditTrackingOn;
    int16_t result = CreateFromChoice(choice, owner, navigate, frame);
    EditTrackingOn = keptTracking;
    return result;
}

int16_t CreateDefaultComponent(int32_t command, CWnd* owner, CMainFrame* frame)
{
    // Nothing is made when the command may not have another component.
    if (command <= 0 || VYNCANCREATEANOTHER(command) <= 0)
        return 0;
    LPCSTR commandName = KVTGETCOMMANDNAME(static_cast<SHORT>(command - 1), 1);
    // A null command name leaves only the "Default " prefix.
    CString name = CString("Default ") + (commandName ? commandName : "");
    int32_t reference = VYNCREATEOBJECT(command, 0, name);
    if (reference <= 0 || !INSERTVYNTREENODE(0, command, reference, &ComponentTreeChangeCounter))
        return 0;
    TESSARORESETMODSTRUCT();
    // The occurrence count before the prompt tells whether cancelling it deleted the component.
    LONG before = GETNUMVYNCOMMANDOCCURENCES(command);
    PromptRequiredKeywords(command, 0, owner, 0, reference, 0, frame);
    const BOOL kept = GETNUMVYNCOMMANDOCCURENCES(command) >= before;
    // Only a kept, still existing component is made active, evaluated, committed and recalculated;
    // dependents are updated either way.
    if (kept && ComponentExists(reference)) {
        SETACTIVEVYNREFERENCE(reference, 0, 1);
        {
            WaitCursor wait;
            TESSAROEVALUATEENTIRECOMMAND(command, reference, EditTrackingOn, 0, 1);
        }
        CommitEdit(owner, 0, frame);
        VYNRECALCGEOMETRYOBJECT(command, reference);
    }
    UpdateDependentComponents(command, owner, 1, 1, frame);
    return kept ? 1 : 0;
}

namespace commands {

void CreateComponent(CMainFrame* frame)
{
    // Without a valid database, the user sees the string PXGETSTRING gives for 705, and nothing is
    // created.
    if (!GETVYNVALID()) {
        const char* text = PXGETSTRING(705);
        AfxMessageBox(text ? text : "");
        return;
    }
    CObjectTypeDlg dialog(frame, 0);
    // Only a chosen type above 0 is created, with navigation on and no preset option or parent.
    if (dialog.DoModal() == IDOK && dialog.m_lResult > 0)
        CreateComponents(dialog.m_lResult, frame, 1, 0, 0, frame);
}

} // namespace commands

namespace {

// The frame's Edit menu reaches the creation through the record of its room.
[[maybe_unused]] const bool CreateComponentInstalled =
    (TheAppServices().createComponent = &commands::CreateComponent, true);

} // namespace
