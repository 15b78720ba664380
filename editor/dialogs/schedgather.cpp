// The annual schedules the editor compares when it opens: the one the focus
// window names and the others its component names, then those of the
// groups the current module prefers, then any.
#include "dialogs/keyworddlgs.h"
#include "dialogs/schededitor.h"

#include "base/drawing.h"
#include "base/editorstate.h"
#include "screens/controlbinding.h"
#include "screens/frameservices.h"
#include "screens/kapedit.h"

#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Entries are copied out of the byte buffer with memcpy, so no alignment of the field is assumed.
int32_t SymbolAt(const BYTE* list, int32_t index)
{
    int32_t symbol = 0;
    std::memcpy(&symbol, list + index * VynSymbolListEntrySize + VynSymbolListIndexOffset, sizeof symbol);
    return symbol;
}

// The stored count is clamped to 0 through VynSymbolListCapacity, so loops over the buffer stay
// within the entries it can hold.
int32_t SymbolCount(const BYTE* list)
{
    int32_t count = 0;
    std::memcpy(&count, list + VynSymbolListCountOffset, sizeof count);
    return std::clamp(count, 0, VynSymbolListCapacity);
}

// Adds a reference to the comparison list unless it is not positive, the list already holds
// `limit` rows, or it is already among the used slots. Only slots below comparedRows are searched,
// so the unused -1 slots never count as matches. For example, with {12, 30, -1, -1, -1} and
// comparedRows 2, Append(30) does nothing, while Append(7) fills slot 2 and makes comparedRows 3.
void Append(int32_t reference, int16_t limit)
{
    ScheduleEditorState& s = ScheduleEditor();
    auto used = s.ScheduleComparisonList.begin() + s.comparedRows;
    if (reference <= 0 || s.comparedRows >= limit ||
        std::find(s.ScheduleComparisonList.begin(), used, reference) != used)
        return;
    s.ScheduleComparisonList[s.comparedRows++] = reference;
}

// Every annual schedule's reference, in list order.
std::vector<LONG> AllSchedules(LONG command, LONG symbolType)
{
    std::vector<LONG> references;
    if (!SymbolListBuffer || symbolType <= 0)
        return references;
    // Loads every symbol of the schedule type into the shared buffer. Each symbol index is then
    // turned into a reference through `command`, so the result follows the buffer's order.
    VYNLOADSYMBOLLIST(SymbolListBuffer, symbolType, 1, 0, 0, 0, 0, 0, 1);
    int32_t count = SymbolCount(SymbolListBuffer);
    for (int32_t i = 0; i < count; ++i)
        references.push_back(GETVYNREFIDXFROMCOMSYMIDXS(command, SymbolAt(SymbolListBuffer, i)));
    return references;
}

// Schedules are no commands of the component tree; the pages' boxes list
// the components the tree holds, so every schedule is taken into it as a
// root.
void TakeSchedulesIntoTree(LONG command, const std::vector<LONG>& schedules)
{
    for (LONG reference : schedules) {
        LONG changes = 0;
        // A reference is inserted only when the tree has no node for it, so gathering again does
        // not insert it twice.
        if (reference > 0 && !GETVYNNODEBYREFERENCE(reference))
            INSERTVYNTREENODE(0, command, reference, &changes);
    }
}

// The week and day schedules, which the week boxes and the week page's day
// boxes offer.
void TakeWeekAndDaySchedulesIntoTree()
{
    // Each command is found through its TYPE keyword. A command that cannot be found, or that has
    // no positive number, is skipped without stopping the other.
    for (const char* name : {"WEEK-SCHEDULE", "DAY-SCHEDULE"}) {
        VynInfo found;
        found.commandName = name;
        found.keywordName = "TYPE";
        if (!GETVYNINFO(&found, 1) || found.command <= 0)
            continue;
        TakeSchedulesIntoTree(found.command, AllSchedules(found.command, GETSYMBOLTYPEFROMVYNCOMMAND(found.command)));
    }
}

} // namespace

void CSchedTabDlg::GatherComparisonSchedules()
{
    // The sheet state comes first because comparisonLimit, read just below, is set there.
    ComputeScheduleSheetState();
    ScheduleEditorState& s = ScheduleEditor();
    s.ScheduleComparisonList.fill(-1);
    s.comparedRows = 0;
    const int16_t limit = s.comparisonLimit;
    // The group keyword is resolved first, and the rest only when it succeeds. When either fails,
    // the schedule list stays empty and nothing is appended.
    BOOL resolved = ResolveScheduleGroupKeyword() && ResolveScheduleKeywords();
    LONG scheduleType = resolved ? GETSYMBOLTYPEFROMVYNCOMMAND(s.groupCommand) : 0;
    const std::vector<LONG> schedules =
        resolved ? AllSchedules(s.groupCommand, scheduleType) : std::vector<LONG>{};
    TakeSchedulesIntoTree(s.groupCommand, schedules);
    if (resolved)
        TakeWeekAndDaySchedulesIntoTree();
    ControlBinding binding;
    // Seeding from the focus window needs m_nSeedFlag 1, a live window and a control binding. With
    // flag 1 but a dead or unbound window, the else branch below is false as well, so only the
    // group passes can fill the list.
    if (m_pFocusWindow && resolved && m_nSeedFlag == 1 && ::IsWindow(m_pFocusWindow->m_hWnd) &&
        GetControlBinding(m_pFocusWindow, binding)) {
        auto* edit = dynamic_cast<CKAPEdit*>(m_pFocusWindow);
        // The edit box's own bound reference is preferred, then the binding's, then the active
        // component of the bound command.
        int32_t reference =
            edit && edit->m_binding.reference > 0 ? edit->m_binding.reference : BindingReference(binding);
        if (reference <= 0)
            reference = GETACTIVEVYNREFERENCE(binding.command);
        // When the bound keyword itself holds a schedule symbol, the schedule it names is listed
        // first. The element is passed only when no array index is set.
        if (GETSYMBOLTYPEFROMVYNKEYWORD(binding.keyword) == scheduleType) {
            LONG symbol = 0;
            if (VYNRETRIEVEDATA(binding.command, binding.keyword, &symbol, reference,
                                static_cast<SHORT>(binding.arrayIndex),
                                static_cast<SHORT>(binding.arrayIndex < 0 ? binding.element : -1), 0, -1, -1,
                                -1, -1, 0, 2) > 0 &&
                symbol > 0)
                Append(GETVYNREFIDXFROMCOMSYMIDXS(s.groupCommand, symbol), limit);
        }
        // Then come the schedules listed from the bound component's reference, converted through
        // the group command as in AllSchedules.
        if (binding.command > 0 && reference > 0 && SymbolListBuffer) {
            VYNLOADSYMBOLLISTFROMREF(SymbolListBuffer, scheduleType, static_cast<SHORT>(binding.command),
                                     reference, 1);
            int32_t count = SymbolCount(SymbolListBuffer);
            for (int32_t i = 0; i < count; ++i)
                Append(GETVYNREFIDXFROMCOMSYMIDXS(s.groupCommand, SymbolAt(SymbolListBuffer, i)), limit);
        }
    } else if (resolved && (m_nSeedFlag == 0 || !m_pFocusWindow)) {
        Append(GETACTIVEVYNREFERENCE(s.groupCommand), limit);
    }
    // A full list, unresolved keywords or no schedule type end the gathering. In that case the
    // group passes are not run.
    if (s.comparedRows >= limit || !resolved || scheduleType <= 0 || !SymbolListBuffer)
        return;
    std::vector<ScheduleCandidate> candidates;
    for (LONG reference : schedules) {
        ScheduleCandidate candidate;
        candidate.reference = reference;
        LONG group = 0;
        // The group stays 0 when it cannot be read or is unset. Such candidates can still be taken
        // by the final "any" pass.
        if (reference > 0 &&
            VYNRETRIEVEDATA(s.groupCommand, s.groupKeyword, &group, reference, 0, -1, 0, -1, -1, -1, -1, 0,
                            2) > 0 &&
            group > 0)
            candidate.group = VYNSYMBOLINDEXTOVALUE(group);
        candidates.push_back(candidate);
    }
    AppendComparisonCandidates(s.ScheduleComparisonList, s.comparedRows, limit, candidates,
                               CurrentModuleState);
}
