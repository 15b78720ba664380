/*
 * Helpers for the screen walk. LoadedScreens enumerates the installed screen definitions by kind,
 * and CaseRoutes turns each definition's case tree into one route per leaf, with the value
 * settings that select it. ApplyRoute stores those settings and checks that the model selects
 * exactly that route. OpenScreen answers whatever navigation will ask, then opens the screen.
 * PaintRecorded captures the drawing calls that CheckRecordWindows and the label checks read.
 * EditEachKind types, chooses and clicks one control of each kind. pendingAnswers counts the armed
 * required-values answers, and DrainAnswers ends those left untaken. Routes are applied before
 * OpenScreen, and the paint log is recorded before it is checked.
 */
#include "screenwalk.h"

#include "base/drawing.h"
#include "base/inifile.h"
#include "base/messages.h"
#include "commands/navigation.h"
#include "dialogs/createdlgs.h"
#include "geometry/bldgscrn.h"
#include "geometry/editflrscrn.h"
#include "screens/componenttypes.h"
#include "screens/kapcombo.h"
#include "screens/kapcontrolbase.h"
#include "screens/kapdlg.h"
#include "screens/kapedit.h"
#include "screens/kaptabdlg.h"
#include "screens/panorixformview.h"
#include "screens/screencases.h"
#include "screens/screenpaint.h"
#include "screens/screenservices.h"
#include "screens/valuetext.h"
#include "tests/requiredanswers.h"

#include "panorix/panorix.h"
#include "tessaro/tessaro.h"
#include "typedarrays.h"
#include "win/userrecording.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>

namespace {

// LoadedScreens tries module states 0 through 37 for menus, bars, data windows and diagram
// windows.
constexpr int16_t ModuleStates = 38;
// Record type numbers that KindOf and MakesWindow give the grid and combo kinds; both combo types
// count as Combo.
constexpr int16_t RecordSpreadType = 26;
constexpr int16_t RecordComboType = 15;
constexpr int16_t RecordMapComboType = 28;
// Where a window may sit from where its record puts it: the controls round
// their design units and inset their frames by a few pixels.
constexpr int PlaceSlack = 8;

// Copies the CString's characters, up to its terminator, into a std::string for comparisons and
// traces.
std::string Text(const CString& text)
{
    return std::string(static_cast<const char*>(text));
}

// Whether the condition holds for the value, as the screens compare.
bool Holds(const CPXExpression& condition, float value)
{
    // Holds when any listed value compares true under the condition's comparison, so a condition
    // with no values never holds.
    for (int i = 0; i < condition.m_values.GetSize(); ++i)
        if (CompareConditionValue(condition.m_nComparison, value,
                                  condition.m_values[static_cast<int16_t>(i)]))
            return true;
    return false;
}

// Two expressions read the same value when command, keyword and element agree; comparison and
// values are ignored, so two tests on one keyword count as one value.
bool SameValue(const CPXExpression& a, const CPXExpression& b)
{
    return a.m_nCommand == b.m_nCommand && a.m_nKeyword == b.m_nKeyword && a.m_nElement == b.m_nElement;
}

// Values worth trying for a condition: its own and the ones beside them,
// small counts first.
std::vector<float> Candidates(const CPXExpression& condition)
{
    // The order matters, because SelectAmongSiblings takes the first candidate that passes. For
    // values {3} the list is 3, 4, 2, 13, 0, 1, 2, 3, 4, 5. Negatives are dropped and duplicates
    // are kept.
    std::vector<float> values;
    for (int i = 0; i < condition.m_values.GetSize(); ++i) {
        float v = condition.m_values[static_cast<int16_t>(i)];
        values.insert(values.end(), {v, v + 1, v - 1, v + 10});
    }
    values.insert(values.end(), {0, 1, 2, 3, 4, 5});
    std::erase_if(values, [](float v) { return v < 0; });
    return values;
}

// Keeps the expression's command, keyword and element, so ApplyRoute stores the value exactly
// where the condition reads it.
CaseSetting SettingOf(const CPXExpression& condition, float value)
{
    return {condition.m_nCommand, condition.m_nKeyword, condition.m_nElement, value};
}

// The settings that make `chosen` the sub-case selected among `parent`'s;
// false when no value does.
bool SelectAmongSiblings(const CPXCase& parent, const CPXCase* chosen, std::vector<CaseSetting>& settings,
                         std::string& why)
{
    // The conditional siblings before the chosen one, each of which must fail for the chosen case
    // to be reached.
    std::vector<const CPXCase*> before;
    for (int i = 0; i < parent.m_subCases.GetSize(); ++i) {
        const CPXCase* sub = parent.m_subCases.GetAt(i);
        if (sub == chosen)
            break;
        // A root sibling ahead of the chosen case always takes the selection, so the chosen case
        // cannot be reached.
        if (sub && sub->m_bRoot) {
            why = "an unconditional case comes before it";
            return false;
        }
        if (sub && !sub->m_condition.m_bElse)
            before.push_back(sub);
    }
    // A conditional case only has to beat the siblings before it.
    std::vector<const CPXCase*> rivals = before;
    // An else case is taken only when every conditional sibling fails, so all of them are rivals,
    // including those that come after it.
    if (chosen->m_condition.m_bElse) {
        rivals.clear();
        for (int i = 0; i < parent.m_subCases.GetSize(); ++i)
            if (const CPXCase* sub = parent.m_subCases.GetAt(i);
                sub && !sub->m_condition.m_bElse && !sub->m_bRoot)
                rivals.push_back(sub);
    }
    // Every value read by a rival gets one that fails all rivals reading it;
    // the chosen case's own value must also hold for it.
    std::vector<const CPXExpression*> values;
    // Each value read by a rival is listed once, so one setting per keyword and element covers
    // every rival that reads it.
    for (const CPXCase* rival : rivals)
        if (std::none_of(values.begin(), values.end(),
                         [&](const CPXExpression* e) { return SameValue(*e, rival->m_condition); }))
            values.push_back(&rival->m_condition);
    // Root and else cases have no test of their own to satisfy.
    const bool conditional = !chosen->m_bRoot && !chosen->m_condition.m_bElse;
    if (conditional && std::none_of(values.begin(), values.end(), [&](const CPXExpression* e) {
            return SameValue(*e, chosen->m_condition);
        }))
        values.push_back(&chosen->m_condition);
    for (const CPXExpression* value : values) {
        std::vector<float> tries = Candidates(*value);
        // The chosen case's own values are tried first. For instance, a rival holding only at 1
        // and a chosen case holding only at 2 on one keyword give the tries 2, 3, 1, 12, 0 and so
        // on. The value 2 holds for the chosen case and fails the rival, so the setting is that
        // keyword = 2.
        if (conditional && SameValue(*value, chosen->m_condition)) {
            std::vector<float> own = Candidates(chosen->m_condition);
            tries.insert(tries.begin(), own.begin(), own.end());
        }
        bool found = false;
        for (float each : tries) {
            // On the chosen case's own value, a candidate it refuses would select nothing.
            if (conditional && SameValue(*value, chosen->m_condition) && !Holds(chosen->m_condition, each))
                continue;
            // Only rivals reading this same value are judged here; rivals on other values get
            // their own setting in another pass of the loop.
            if (std::any_of(rivals.begin(), rivals.end(), [&](const CPXCase* rival) {
                    return SameValue(rival->m_condition, *value) && Holds(rival->m_condition, each);
                }))
                continue;
            // The first surviving candidate is kept; later values cannot undo it, since each value
            // is set independently.
            settings.push_back(SettingOf(*value, each));
            found = true;
            break;
        }
        // The settings already added stay in the route, but the route is marked unreachable with
        // this reason.
        if (!found) {
            why = "no value of keyword " + std::to_string(value->m_nKeyword) + " selects the case";
            return false;
        }
    }
    return true;
}

// Depth-first walk. The route is taken by value, so each branch copies its parent's cases and
// settings. A case without sub-cases ends a route, so there is one route per leaf.
void Routes(const CPXCase& here, CaseRoute route, std::vector<CaseRoute>& out)
{
    route.cases.push_back(&here);
    if (!here.m_bHasSubCases || here.m_subCases.GetSize() == 0) {
        out.push_back(std::move(route));
        return;
    }
    for (int i = 0; i < here.m_subCases.GetSize(); ++i) {
        const CPXCase* sub = here.m_subCases.GetAt(i);
        // Null entries in the sub-case list are skipped, and they give no route.
        if (!sub)
            continue;
        CaseRoute next = route;
        // Once a route is unreachable, its descendants inherit that state and its first reason,
        // and no further search is made for them.
        if (next.reachable && !SelectAmongSiblings(here, sub, next.settings, next.why))
            next.reachable = false;
        // The branch's copy is moved into the recursion, so siblings never see each other's
        // settings.
        Routes(*sub, std::move(next), out);
    }
}

bool IsNumericKeyword(int16_t command, int16_t keyword)
{
    // Command 0 is excluded here, because ApplyRoute treats it as a project setting; unbound
    // records are excluded too.
    return command != 0 && command != UnboundCommand && IsNumericDataType(VYNGETKEYTYPE(keyword), TRUE);
}

// The value of a control's keyword in its component as a number; the read
// status, 0 when nothing was read.
int16_t ModelValue(const BindingRecord& binding, float& value)
{
    // The zeroed buffer leaves value at 0 when nothing is read. The first bytes are read as a
    // float, whatever the keyword's type.
    value = 0;
    alignas(8) std::byte buffer[144] = {};
    // A negative array element is read as element 0. A list element of 0 or more sets the flag
    // argument that follows it.
    SHORT status = VYNRETRIEVEDATA(binding.command, binding.keyword, buffer, binding.reference,
                                   std::max<int16_t>(binding.arrayElement, 0), binding.listElement,
                                   binding.listElement >= 0 ? 1 : 0, -1, -1, -1, -1, 0, 2);
    std::memcpy(&value, buffer, sizeof value);
    return status;
}

// What a bound control shows as its value, read from the model as the
// screens format it.
std::string ModelText(const CPXControl& record, const BindingRecord& binding)
{
    // Formats the value with the record's precision, data type, element count, symbol and units
    // fields, so the text compares directly with what an edit shows.
    CString text;
    FormatControlValue(text, binding.command, binding.keyword, record.m_nElement, record.m_nPrecision,
                       record.m_nDataType, record.m_nElementCount, record.m_nSymbolType, record.m_nUnits, 0,
                       0);
    return Text(text);
}

std::string Number(float value, int16_t precision)
{
    char text[64];
    // Precision is clamped to 0 through 6 digits; for example, 2.37 at precision -1 prints as "2",
    // and at precision 1 as "2.4".
    std::snprintf(text, sizeof text, "%.*f", std::clamp<int>(precision, 0, 6), static_cast<double>(value));
    return text;
}

// A screen dialog whose caption begins with the text.
std::function<bool(HWND)> ScreenDialogCaptioned(std::string opening)
{
    // The opening is captured by value because the matcher outlives this call. Only windows with a
    // permanent CKAPDlg object match, and captions past 127 characters are cut.
    return [opening](HWND window) {
        char caption[128] = {};
        ::GetWindowText(window, caption, sizeof caption);
        return dynamic_cast<CKAPDlg*>(CWnd::FromHandlePermanent(window)) &&
               std::string_view(caption).starts_with(opening);
    };
}

// DrainCaption is the caption of the boxes DrainAnswers shows. RequiredAnswersPerCreation is the
// longest chain of required-values dialogs one creation is answered for.
constexpr const char* DrainCaption = "Screen walk";
constexpr int RequiredAnswersPerCreation = 6;

// The 32-character buffer holds the whole drain caption, so the comparison is exact.
bool IsDrainBox(HWND window)
{
    char caption[32] = {};
    ::GetWindowText(window, caption, sizeof caption);
    return std::string_view(caption) == DrainCaption;
}

// The dialog of a component's creation answered as a person accepting what
// it offers does: the offered name, the first type of the component's list
// when it asks for one, then OK.
void AcceptCreation(HWND window)
{
    // A type is chosen only when the list has entries and none is selected; an offered selection
    // is left as it is.
    if (auto* dialog = dynamic_cast<CCreateDlg*>(CWnd::FromHandlePermanent(window)))
        if (CKAPComboBox* types = dialog->m_pTypeBox;
            types && types->GetCount() > 0 && types->GetCurSel() < 0) {
            types->SetCurSel(0);
            // WM_STOREVALUE makes the combo store the choice, as a person's selection would.
            types->SendMessage(WM_STOREVALUE);
        }
    ::PostMessage(window, WM_PRESSOK, 0, 0);
}

// A required values dialog answered as a person does: each value it asks
// for given (the least its keyword takes, at least 1, or the first entry of
// a list), then OK.
void FillRequiredValues(HWND dialog)
{
    // OK is posted, not sent, so the dialog's own loop handles it after the values are given.
    GiveRequiredValues(CWnd::FromHandlePermanent(dialog));
    ::PostMessage(dialog, WM_PRESSOK, 0, 0);
}

// Dialogs and tab pages open as windows rather than as module states; OpenScreen and CloseScreen
// branch on this.
bool IsDialog(WalkKind kind)
{
    return kind == WalkKind::Dialog || kind == WalkKind::TabPage;
}

} // namespace

std::string WalkScreen::Trace() const
{
    // Indexed by the WalkKind order, giving for example "data window 12 (target 5, module state
    // 5)".
    static const char* const kinds[] = {"menu",           "navigation bar", "data window",
                                        "diagram window", "dialog",         "tab page"};
    return std::string(kinds[static_cast<int>(kind)]) + " " + std::to_string(id) + " (target " +
           std::to_string(target) + ", " + name + ")";
}

std::string CaseRoute::Trace() const
{
    // For example "2 case(s); command 3 keyword 7[0] = 1", with the reason appended when the route
    // cannot be reached.
    std::ostringstream text;
    text << cases.size() << " case(s)";
    for (const CaseSetting& s : settings)
        text << "; command " << s.command << " keyword " << s.keyword << "[" << s.element
             << "] = " << s.value;
    if (!reachable)
        text << "; unreachable: " << why;
    return text.str();
}

std::vector<WalkScreen> LoadedScreens(WalkKind kind)
{
    // Menus and bars count only where the definition names the state it was found under, so one
    // shared by several states appears once. Dialogs use ids 2500 through 2999, and tab pages use
    // 3000 through 3999. For both, the id is also the target, and a page carries its sheet's id as
    // well.
    std::vector<WalkScreen> screens;
    auto state = [](int16_t s) { return "module state " + std::to_string(s); };
    switch (kind) {
    case WalkKind::Menu:
        for (int16_t s = 0; s < ModuleStates; ++s)
            if (CPXMenu* menu = PXGETMENU(s); menu && menu->m_nScreen == s)
                screens.push_back({kind, menu->m_nID, s, 0, &menu->m_rootCase, state(s)});
        break;
    case WalkKind::NavBar:
        for (int16_t s = 0; s < ModuleStates; ++s)
            if (CPXNavBar* bar = PXGETNAVBAR(s); bar && bar->m_nScreen == s)
                screens.push_back({kind, bar->m_nID, s, 0, &bar->m_rootCase, state(s)});
        break;
    case WalkKind::DataWindow:
        for (int16_t s = 0; s < ModuleStates; ++s)
            if (CPXDataWin* window = PXGETDATAWINDOW(s, -1))
                screens.push_back({kind, window->m_nID, s, 0, &window->m_rootCase, state(s)});
        break;
    case WalkKind::DiagramWindow:
        for (int16_t s = 0; s < ModuleStates; ++s)
            if (CPXDiagWin* window = PXGETDIAGWINDOW(s, -1))
                screens.push_back({kind, window->m_nID, s, 0, &window->m_rootCase, state(s)});
        break;
    case WalkKind::Dialog:
        for (int16_t id = 2500; id <= 2999; ++id)
            if (CPXDlgWin* dialog = PXGETDLGWINDOW(id))
                screens.push_back({kind, id, id, 0, &dialog->m_rootCase, Text(dialog->m_strTitle)});
        break;
    case WalkKind::TabPage:
        for (int16_t id = 3000; id <= 3999; ++id)
            if (CPXTabDlgPage* page = PXGETTABDLGPAGE(id)) {
                CPXTabDlgSheet* sheet = PXGETTABDLGWINDOW(id);
                screens.push_back(
                    {kind, id, id, static_cast<int16_t>(sheet ? sheet->m_nID : 0), &page->m_rootCase,
                     (sheet ? Text(sheet->m_strTitle) + ": " : std::string()) + Text(page->m_strCaption)});
            }
        break;
    }
    return screens;
}

std::vector<CaseRoute> CaseRoutes(const CPXCase& root)
{
    // Starts from a default route holding no cases and no settings.
    std::vector<CaseRoute> routes;
    Routes(root, {}, routes);
    return routes;
}

std::vector<const CPXControl*> RouteRecords(const CaseRoute& route)
{
    // The controls of every case on the route, in root-to-leaf order; null entries are dropped.
    std::vector<const CPXControl*> records;
    for (const CPXCase* each : route.cases)
        for (int i = 0; i < each->m_controls.GetSize(); ++i)
            if (const CPXControl* record = each->m_controls.GetAt(i))
                records.push_back(record);
    return records;
}

ControlKind KindOf(const CPXControl& record)
{
    // Buttons and every unlisted type give None, which the editing and binding checks skip.
    switch (record.m_nType) {
    case ControlTypeEdit:
        return ControlKind::Edit;
    case ControlTypeNavEdit:
        return ControlKind::NavEdit;
    case RecordComboType:
    case RecordMapComboType:
        return ControlKind::Combo;
    case ControlTypeCheckBox:
        return ControlKind::Check;
    case ControlTypeRadioFirst:
    case ControlTypeRadioNext:
        return ControlKind::Radio;
    case RecordSpreadType:
        return ControlKind::Grid;
    default:
        return ControlKind::None;
    }
}

const char* KindName(ControlKind kind)
{
    // Indexed by the ControlKind order; "list box" has a name, though KindOf never returns that
    // kind.
    static const char* const names[] = {"none",     "edit",      "NAVEDIT",      "combo box",
                                        "list box", "check box", "radio button", "grid"};
    return names[static_cast<int>(kind)];
}

bool IsBound(const CPXControl& record)
{
    // Only UnboundCommand counts as unbound. Command 0 passes, so callers test it themselves.
    return record.m_nCommand != UnboundCommand;
}

bool ScreenWalk::ApplyRoute(const CaseRoute& route, std::string* why)
{
    // The reason is written only when the caller passes somewhere to keep it.
    auto fail = [&](std::string text) {
        if (why)
            *why = std::move(text);
        return false;
    };
    if (!route.reachable)
        return fail(route.why);
    auto* document = dynamic_cast<CVeloraDoc*>(frame->GetActiveDocument());
    for (const CaseSetting& s : route.settings) {
        // Command 0 is the project's own data. The value is converted to the type that project
        // keyword stores, so 2.7 becomes 2 for a Short; a Float passes the setting's own address.
        if (s.command == 0) {
            if (!document)
                return fail("no document for a project setting");
            int16_t asShort = static_cast<int16_t>(s.value);
            int32_t asLong = static_cast<int32_t>(s.value);
            double asDouble = s.value;
            const void* value = &s.value;
            switch (CVeloraDoc::GetProjectDataType(s.keyword)) {
            case ProjectDataType::Short:
                value = &asShort;
                break;
            case ProjectDataType::Long:
                value = &asLong;
                break;
            case ProjectDataType::Double:
                value = &asDouble;
                break;
            case ProjectDataType::Float:
                break;
            default:
                return fail("project setting " + std::to_string(s.keyword) + " is not a number");
            }
            document->SetProjectData(value, s.keyword);
            continue;
        }
        float value = s.value;
        // A result of 0 or less means the model did not store the value, and the route fails.
        if (VYNSETDATA(s.command, s.keyword, &value, -1, 0, 0, 1, s.element, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1,
                       1) <= 0)
            return fail("keyword " + std::to_string(s.keyword) + " of command " + std::to_string(s.command) +
                        " not stored");
    }
    // Pumping lets what the stores set off settle before the selection is judged.
    program.PumpUntilIdle();
    // The cases the values select now must be the route's.
    std::vector<const CPXCase*> selected;
    CIntArray commands, keywords;
    // Walks the cases from the route's root as the screens select them with the values now stored.
    // The visitor takes non-const cases, hence the cast.
    VisitScreenCases(document, *const_cast<CPXCase*>(route.cases.front()), commands, keywords,
                     [&](CPXCase& each) { selected.push_back(&each); });
    // Compared pointer by pointer; any difference in which cases or their count fails the route.
    if (selected != route.cases)
        return fail("the values stored select other cases");
    return true;
}

std::vector<int16_t> ScreenWalk::AnswerNavigationPrompt(int16_t target, bool dialog)
{
    // What navigation will ask for, judged as it judges it: a module target
    // by the state it becomes.
    if (!ComponentTypeTableLoaded && !LoadComponentTypeTable())
        return {};
    // For a module target, CurrentModuleState is set to the target only while MissingComponents
    // judges, then restored. Dialogs are judged from the current state.
    const int16_t state = CurrentModuleState;
    if (!dialog)
        CurrentModuleState = target;
    BOOL shade = FALSE;
    const std::vector<int16_t> missing = MissingComponents(static_cast<uint16_t>(target), shade);
    CurrentModuleState = state;
    // There is nothing to answer when nothing is missing, or when the ConfirmExistence option is
    // off.
    if (missing.empty() || !GetIniInt("options", "ConfirmExistence", 0))
        return {};
    // OK: what is made without a dialog (the meters' defaults) is made; a
    // component type made through its dialogs gets its creation dialog
    // accepted and each of its required values dialogs answered.
    program.AnswerMessageBox("In order to navigate", IDOK);
    // Only non-negative items get creation answers; the list is returned whole, and OpenScreen
    // keeps it in lastMade.
    for (int16_t item : missing)
        if (item >= 0) {
            program.WhenWindowAppears(ScreenDialogCaptioned("Create "), AcceptCreation);
            AnswerRequiredValues(RequiredAnswersPerCreation);
        }
    return missing;
}

void ScreenWalk::AnswerRequiredValues(int left)
{
    // How many required values dialogs come after a creation depends on
    // the values given: each answer waits for one more, and the answers no
    // dialog took are ended by DrainAnswers.
    ++pendingAnswers;
    auto required = ScreenDialogCaptioned("Required ");
    program.WhenWindowAppears([required](HWND window) { return required(window) || IsDrainBox(window); },
                              [this, left](HWND window) {
                                  --pendingAnswers;
                                  // A drain box ends the chain: it is closed with OK and no
                                  // further answer is armed.
                                  if (IsDrainBox(window)) {
                                      ::PostMessage(window, WM_COMMAND, IDOK, 0);
                                      return;
                                  }
                                  FillRequiredValues(window);
                                  // For example, left 6 answers up to six dialogs in a row; each
                                  // answer arms the next with one fewer, and the answer given at 1
                                  // arms none.
                                  if (left > 1)
                                      AnswerRequiredValues(left - 1);
                              });
}

// Whether the window shows the dialog or tab-dialog page of the target.
bool ShowsTarget(HWND window, int16_t target)
{
    // A dialog shows the target when its screen id matches. A tab sheet shows it when it is the
    // same sheet definition as the target page and its active page is that page's index.
    CWnd* object = CWnd::FromHandlePermanent(window);
    if (auto* dialog = dynamic_cast<CKAPDlg*>(object))
        return dialog->m_nScreenId == target;
    if (auto* sheet = dynamic_cast<CKAPTabDlg*>(object)) {
        // The sheet keeps the page it was opened on as its id.
        const CPXTabDlgSheet* definition = PXGETTABDLGWINDOW(target);
        return definition && definition == PXGETTABDLGWINDOW(sheet->m_nTabDlgId) &&
               sheet->GetActivePageIndex() == PXGETTABDLGPAGEINDEX(target);
    }
    return false;
}

std::vector<HWND> TopLevelWindows()
{
    std::vector<HWND> windows;
    // Takes a snapshot; windows may close while callers walk it, so they check IsWindow.
    EnumWindows(
        [](HWND window, LPARAM found) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

namespace {

bool IsModalTarget(int16_t target)
{
    // Dialog definitions are looked up first, then tab sheets; an id with neither is treated as
    // modeless.
    if (const CPXDlgWin* dialog = PXGETDLGWINDOW(target))
        return dialog->m_bModal != 0;
    if (const CPXTabDlgSheet* sheet = PXGETTABDLGWINDOW(target))
        return sheet->m_bModal != 0;
    return false;
}

} // namespace

bool ScreenWalk::PressEnterAndFindTarget(CWnd* control, int16_t target)
{
    if (!control)
        return false;
    // Shared, so the flag stays alive in the watcher as well as here, whichever finishes last.
    auto found = std::make_shared<bool>(false);
    // A modal target blocks inside Enter until it is closed, so it must be found and cancelled by
    // a watcher armed beforehand.
    if (IsModalTarget(target))
        program.WhenWindowAppears([target](HWND window) { return ShowsTarget(window, target); },
                                  [found](HWND window) {
                                      *found = true;
                                      ::PostMessage(window, WM_COMMAND, IDCANCEL, 0);
                                  });
    control->SetFocus();
    program.Key(VK_RETURN);
    program.PumpUntilIdle();
    // Targets below 2500 are module states, and success means the state became the target.
    if (target < 2500)
        return CurrentModuleState == target;
    // A modeless target is found among the visible top-level windows and cancelled; each one
    // showing the target counts.
    for (HWND each : TopLevelWindows())
        if (::IsWindow(each) && ::IsWindowVisible(each) && ShowsTarget(each, target)) {
            *found = true;
            ::SendMessage(each, WM_COMMAND, IDCANCEL, 0);
            program.PumpUntilIdle();
        }
    return *found;
}

void ScreenWalk::DrainAnswers()
{
    // A message box of its own for each answer still waiting: the answer
    // takes the box, so no step is left over.
    for (int i = 0; pendingAnswers > 0 && i < 16; ++i) {
        ::MessageBox(frame ? frame->m_hWnd : HWND{}, "", DrainCaption, MB_OK);
        program.PumpUntilIdle();
    }
}

CWnd* ScreenWalk::OpenScreen(const WalkScreen& screen)
{
    // Prompts are armed before navigation, since navigation raises them while it runs.
    lastMade = AnswerNavigationPrompt(screen.target, IsDialog(screen.kind));
    // Its destructor drains the answers on every return, including the ones that give nullptr.
    struct Drain {
        ScreenWalk& walk;
        ~Drain() { walk.DrainAnswers(); }
    } drain{*this};
    // Menu state 0 is reached by navigating to 0, and the active view is the menu.
    if (screen.kind == WalkKind::Menu && screen.target == 0) {
        frame->NavigateTo(0);
        program.PumpUntilIdle();
        return frame->GetActiveView();
    }
    if (IsDialog(screen.kind)) {
        // A modal dialog runs its own loop: the caller answers it through
        // WhenWindowAppears (ShowsTarget tells it); a modeless one is found
        // among the windows once navigation is done.
        frame->NavigateTo(static_cast<UINT>(screen.target));
        program.PumpUntilIdle();
        for (HWND each : TopLevelWindows())
            if (::IsWindowVisible(each) && ShowsTarget(each, screen.target))
                return CWnd::FromHandlePermanent(each);
        return nullptr;
    }
    // A module that remembers the last of its sub-modules goes there: the
    // walk wants the module itself.
    if (ModuleStateView(screen.target) == RUNTIME_CLASS(CBldgScrn) ||
        ModuleStateView(screen.target) == RUNTIME_CLASS(CEditFlrScrn))
        LastBuildingModule = screen.target;
    frame->NavigateTo(static_cast<UINT>(screen.target));
    program.PumpUntilIdle();
    // Navigation that ends in another state, for example because a prompt went unanswered, gives
    // nullptr.
    if (CurrentModuleState != screen.target)
        return nullptr;
    // Target 0 has the first bar, and every other target has the second.
    if (screen.kind == WalkKind::NavBar)
        return screen.target == 0 ? static_cast<CWnd*>(&frame->m_wndNavBar) : &frame->m_wndNavBar2;
    return frame->GetActiveView();
}

bool ScreenWalk::CloseScreen(const WalkScreen& screen, CWnd* window)
{
    // Leaving a module: target 0 goes to state 1, and any other target goes to state 0. Success is
    // the state having changed.
    if (!IsDialog(screen.kind)) {
        // Another module: the main menu, or the site from the menu.
        frame->NavigateTo(screen.target == 0 ? 1u : 0u);
        program.PumpUntilIdle();
        return CurrentModuleState != screen.target;
    }
    // A window that is null or already destroyed counts as closed.
    HWND handle = window ? window->m_hWnd : nullptr;
    if (!handle || !::IsWindow(handle))
        return true;
    // Escape comes first, as a person would press it; a dialog still visible then gets IDCANCEL.
    program.Key(VK_ESCAPE);
    program.PumpUntilIdle();
    if (::IsWindow(handle) && ::IsWindowVisible(handle)) {
        ::PostMessage(handle, WM_COMMAND, IDCANCEL, 0);
        program.PumpUntilIdle();
    }
    return !::IsWindow(handle) || !::IsWindowVisible(handle);
}

std::shared_ptr<CallLog> ScreenWalk::PaintRecorded(CWnd* owner)
{
    auto log = std::make_shared<CallLog>();
    if (!owner)
        return log;
    // Pumping first keeps paints already pending out of the recording.
    program.PumpUntilIdle();
    user::internal::AttachWindowRecorder(owner->m_hWnd, log);
    // Erasing and painting synchronously records the whole window, and the next pump records the
    // repaints that follow.
    owner->Invalidate(TRUE);
    owner->UpdateWindow();
    program.PumpUntilIdle();
    // Detached before returning, so later drawing is not logged; a null owner gives an empty log.
    user::internal::AttachWindowRecorder(owner->m_hWnd, nullptr);
    return log;
}

CRect ScreenWalk::DataWindowPlace(CWnd* view, const CPXControl& record)
{
    auto* form = dynamic_cast<CPanorixFormView*>(view);
    // A record with a negative position or an empty size gives an empty rectangle, which
    // CheckRecordWindows takes as having no place to check.
    if (!form || record.m_nX < 0 || record.m_nY < 0 || record.m_nWidth <= 0 || record.m_nHeight <= 0)
        return {};
    CRect client;
    form->GetClientRect(&client);
    // Record coordinates are scaled design units from the top of the data window band at the
    // bottom of the client area. A client bottom of 600 and a band of 200 put the top at 400, so a
    // record at scaled y 30 is placed at 430.
    const int top = client.bottom - form->m_nDataWindowHeight;
    return {ScaleX(record.m_nX), top + ScaleY(record.m_nY), ScaleX(record.m_nX + record.m_nWidth),
            top + ScaleY(record.m_nY + record.m_nHeight)};
}

namespace {

// The texts drawn, from the recorder's "TextOut(x, y, text, length)" lines.
struct DrawnText {
    // Position and text of one recorded text call.
    int x = 0, y = 0;
    std::string text;
};

std::vector<DrawnText> TextsDrawn(const CallLog& log)
{
    std::vector<DrawnText> texts;
    for (const std::string& line : log.lines) {
        // Both calls are parsed the same way, as "name(x, y, text, length)".
        if (line.rfind("TextOut(", 0) != 0 && line.rfind("ExtTextOut(", 0) != 0)
            continue;
        std::string inside = line.substr(line.find('(') + 1);
        // Drops the closing parenthesis.
        inside.pop_back();
        DrawnText drawn;
        size_t first = inside.find(", ");
        size_t second = inside.find(", ", first + 2);
        // The last separator splits off the length, so a text containing ", " is kept whole. For
        // example, "TextOut(10, 20, Width, 5)" gives 10, 20 and "Width".
        size_t last = inside.rfind(", ");
        if (first == std::string::npos || second == std::string::npos || last <= second)
            continue;
        drawn.x = std::atoi(inside.substr(0, first).c_str());
        drawn.y = std::atoi(inside.substr(first + 2, second - first - 2).c_str());
        drawn.text = inside.substr(second + 2, last - second - 2);
        texts.push_back(std::move(drawn));
    }
    return texts;
}

// Types whose record becomes a child window found by the record's id; other types are only drawn.
bool MakesWindow(const CPXControl& record)
{
    switch (record.m_nType) {
    case ControlTypeEdit:
    case ControlTypeNavEdit:
    case RecordComboType:
    case RecordMapComboType:
    case ControlTypeButton:
    case ControlTypeCheckBox:
    case ControlTypeRadioFirst:
    case ControlTypeRadioNext:
    case RecordSpreadType:
        return true;
    default:
        return false;
    }
}

// The box a text takes where the screens draw it: its cell in the font of
// the style, from the scaled anchor by the justification, `top` pixels down.
CRect TextBox(CDC& dc, const CString& text, int16_t fontFlags, int16_t justification, int16_t x, int16_t y,
              int top)
{
    // The style's font is selected only for measuring, then the old one is put back.
    CFont* old = dc.SelectObject(GetStyleFont(fontFlags, 0, 0));
    const CSize size = dc.GetTextExtent(text);
    dc.SelectObject(old);
    const int anchor = ScaleX(x);
    // Justification 2 ends the text at the anchor, 6 centres it on the anchor, and any other value
    // starts it there. An anchor at 100 and a width of 40 give 60–100, 80–120 or 100–140.
    const int left = justification == 2   ? anchor - size.cx
                     : justification == 6 ? anchor - size.cx / 2
                                          : anchor;
    return {left, top + ScaleY(y), left + size.cx, top + ScaleY(y) + size.cy};
}

// Each text box (named) clear of the visible windows of the records: apart
// by `gap` pixels at least.
void ExpectTextsClear(CWnd* owner, const std::vector<std::pair<std::string, CRect>>& texts,
                      const std::vector<const CPXControl*>& records, int gap)
{
    // Each text is taken by copy, so the inflation by gap applies to that text alone. A gap of 1
    // also counts texts that only touch a window.
    for (auto [name, text] : texts) {
        text.InflateRect(gap, gap);
        for (const CPXControl* record : records) {
            CWnd* window = MakesWindow(*record) ? owner->GetDlgItem(record->m_nID) : nullptr;
            // Hidden windows and records without a window are skipped.
            if (!window || !window->IsWindowVisible())
                continue;
            CRect at, both;
            window->GetWindowRect(&at);
            owner->ScreenToClient(&at);
            EXPECT_FALSE(both.IntersectRect(&text, &at))
                << "label \"" << name << "\" runs under record " << record->m_nID;
        }
    }
}

} // namespace

void ScreenWalk::CheckDataLabelsClear(CWnd* view, const CaseRoute& route)
{
    auto* form = dynamic_cast<CPanorixFormView*>(view);
    ASSERT_NE(form, nullptr);
    CRect client;
    form->GetClientRect(&client);
    // Labels are placed from the band's top, as the records are in DataWindowPlace.
    const int top = client.bottom - form->m_nDataWindowHeight;
    CClientDC dc(form);
    std::vector<std::pair<std::string, CRect>> texts;
    // The labels of every case on the route are measured in their own font and justification;
    // empty ones are skipped.
    for (const CPXCase* screenCase : route.cases)
        for (int i = 0; i < screenCase->m_labels.GetSize(); ++i) {
            const CPXLabel* label = screenCase->m_labels.GetAt(i);
            if (label && !label->m_strText.IsEmpty())
                texts.emplace_back(Text(label->m_strText),
                                   TextBox(dc, label->m_strText, static_cast<int16_t>(label->m_dwFont),
                                           label->m_nJustification, label->m_nX, label->m_nY, top));
        }
    // A gap of 0, so only a real overlap with a window fails.
    ExpectTextsClear(form, texts, RouteRecords(route), 0);
}

void ScreenWalk::CheckEditFramesInside(CWnd* view, const std::vector<const CPXControl*>& records)
{
    auto* form = dynamic_cast<CPanorixFormView*>(view);
    ASSERT_NE(form, nullptr);
    CRect client;
    form->GetClientRect(&client);
    // The band's bevel takes the data window's first 2 pixels; a frame
    // needs a pixel of the face between, or it reads as the band's edge.
    const int inside = client.bottom - form->m_nDataWindowHeight + 3;
    for (const CPXControl* record : records) {
        // Only visible windows of the edit class are checked.
        auto* edit = dynamic_cast<CKAPEdit*>(form->GetDlgItem(record->m_nID));
        if (!edit || !edit->IsWindowVisible())
            continue;
        CRect at;
        edit->GetWindowRect(&at);
        form->ScreenToClient(&at);
        // Both frames reach 2 pixels above the edit and 1 or 2 below it.
        EXPECT_GE(at.top - 2, inside) << "the frame of record " << record->m_nID << " is cut at the top";
        EXPECT_LE(at.bottom + 2, client.bottom) << "the frame of record " << record->m_nID;
    }
}

void ScreenWalk::CheckRecordLabelsClear(CWnd* owner, const std::vector<const CPXControl*>& records)
{
    CClientDC dc(owner);
    std::vector<std::pair<std::string, CRect>> texts;
    // Records that paint their own label, and labels without a position, are left out. The rest
    // are measured in the normal font from the client's top.
    for (const CPXControl* record : records)
        if (!PaintsOwnLabel(record->m_nType) && !record->m_strText1.IsEmpty() && record->m_nLabelX >= 0 &&
            record->m_nLabelY >= 0)
            texts.emplace_back(Text(record->m_strText1),
                               TextBox(dc, record->m_strText1, FontNormal, record->m_nJustification,
                                       record->m_nLabelX, record->m_nLabelY, 0));
    ExpectTextsClear(owner, texts, records, 1);
}

void ScreenWalk::CheckRecordWindows(CWnd* owner, const std::vector<const CPXControl*>& records,
                                    const PlaceOf& place, const CallLog& painted)
{
    ASSERT_NE(owner, nullptr);
    CRect client;
    owner->GetClientRect(&client);
    // Parsed once and shared by every label, units and status check below.
    const std::vector<DrawnText> texts = TextsDrawn(painted);
    auto drawn = [&](const CString& text) {
        const std::string wanted = Text(text);
        return std::any_of(texts.begin(), texts.end(), [&](const DrawnText& t) { return t.text == wanted; });
    };
    // No two windows of the records cover each other.
    std::vector<std::pair<int16_t, CRect>> placed;
    for (const CPXControl* record : records) {
        CWnd* window = MakesWindow(*record) ? owner->GetDlgItem(record->m_nID) : nullptr;
        if (!window || !window->IsWindowVisible())
            continue;
        CRect at;
        window->GetWindowRect(&at);
        for (const auto& [id, other] : placed) {
            CRect both;
            EXPECT_FALSE(both.IntersectRect(&at, &other))
                << "records " << id << " and " << record->m_nID << " overlap";
        }
        placed.emplace_back(record->m_nID, at);
    }
    for (const CPXControl* record : records) {
        SCOPED_TRACE("record " + std::to_string(record->m_nID) + " (type " + std::to_string(record->m_nType) +
                     ", \"" + Text(record->m_strText1) + "\")");
        // Every record that makes a window must have one, even a hidden one, lying wholly in the
        // client area.
        if (MakesWindow(*record)) {
            CWnd* window = owner->GetDlgItem(record->m_nID);
            EXPECT_NE(window, nullptr) << "no window";
            if (window) {
                CRect at;
                window->GetWindowRect(&at);
                owner->ScreenToClient(&at);
                EXPECT_TRUE(at.left >= client.left && at.right <= client.right && at.top >= client.top &&
                            at.bottom <= client.bottom)
                    << "outside its screen: " << at.left << "," << at.top << "-" << at.right << ","
                    << at.bottom << " in " << client.right << "x" << client.bottom;
                // With a place function giving a non-empty rectangle, the left and top edges must
                // lie within PlaceSlack pixels of it.
                if (CRect wanted = place ? place(*record) : CRect(); !wanted.IsRectEmpty()) {
                    EXPECT_LE(std::abs(at.left - wanted.left), PlaceSlack)
                        << "x " << at.left << " for " << wanted.left;
                    EXPECT_LE(std::abs(at.top - wanted.top), PlaceSlack)
                        << "y " << at.top << " for " << wanted.top;
                }
            }
        }
        // A bound number's edit shows the value of its component, the active
        // one unless the view shows none.
        if (CWnd* window = MakesWindow(*record) ? owner->GetDlgItem(record->m_nID) : nullptr) {
            const BindingRecord* binding = DataBinding(window);
            const ControlKind kind = KindOf(*record);
            // Only edits bound to the active component (reference -1) of a numeric keyword are
            // compared, and only when that command has an active component.
            if (binding && binding->command > 0 && binding->command != UnboundCommand &&
                binding->reference == -1 && kind == ControlKind::Edit &&
                IsNumericKeyword(binding->command, binding->keyword) &&
                GETACTIVEVYNREFERENCE(binding->command) > 0) {
                CString shown;
                window->GetWindowText(shown);
                // An edit groups no thousands unless told to; a value shown
                // by the screens does.
                auto plain = [](std::string text) {
                    std::erase(text, ',');
                    return text;
                };
                std::string expected = plain(ModelText(*record, *binding));
                std::string got = plain(Text(shown));
                // The simulation's label, too wide for a narrow edit, shows
                // in a shorter form.
                if (expected == "- simulation defaulted -" &&
                    (got == "sim. defaulted" || got == "sim. default"))
                    got = expected;
                EXPECT_EQ(got, expected) << "not the model's value";
            }
        }
        // The labels and units the window paints beside edits and combo
        // boxes (buttons and check boxes carry their own caption).
        const bool paintedLabel =
            !PaintsOwnLabel(record->m_nType) &&
            (KindOf(*record) == ControlKind::Edit || KindOf(*record) == ControlKind::Combo ||
             KindOf(*record) == ControlKind::NavEdit);
        if (paintedLabel && !record->m_strText1.IsEmpty()) {
            EXPECT_TRUE(drawn(record->m_strText1)) << "label not drawn";
            // The whole label lies on the screen: a right-aligned one too
            // long for the room left of its control runs off the left edge.
            CClientDC dc(owner);
            CFont* old = dc.SelectObject(GetStyleFont(0, 0, 0));
            const int width = dc.GetTextExtent(record->m_strText1).cx;
            dc.SelectObject(old);
            const int anchor = ScaleX(record->m_nLabelX);
            // The same justification rule as TextBox, measured in the default style font.
            const int left = record->m_nJustification == 2   ? anchor - width
                             : record->m_nJustification == 6 ? anchor - width / 2
                                                             : anchor;
            EXPECT_TRUE(left >= client.left && left + width <= client.right)
                << "label cut by the screen's edge: " << left << " to " << left + width << " in "
                << client.right;
        }
        if (paintedLabel && ShowsUnitsLabel(*record)) {
            CString units = UnitsLabel(record->m_nUnits);
            if (!units.IsEmpty()) {
                EXPECT_TRUE(drawn(units)) << "units \"" << Text(units) << "\" not drawn";
            }
        }
        // A value with a status shows its letters left of the control.
        if (CWnd* window = paintedLabel && IsBound(*record) && record->m_nCommand != 0
                               ? owner->GetDlgItem(record->m_nID)
                               : nullptr) {
            if (window->SendMessage(WM_GETVALUESTATUS) > 0) {
                CRect at, whole;
                window->GetWindowRect(&at);
                owner->GetWindowRect(&whole);
                // Made relative to the owner's window rectangle, not its client area. The letter
                // must be one character, within 24 pixels left of the window, and from 20 pixels
                // above its top to its bottom.
                at.OffsetRect(-whole.left, -whole.top);
                EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const DrawnText& t) {
                    return t.text.size() == 1 && t.x < at.left && t.x > at.left - 24 && t.y >= at.top - 20 &&
                           t.y <= at.bottom;
                })) << "no status letters beside the value";
            }
        }
    }
}

std::vector<ControlKind> ScreenWalk::EditEachKind(CWnd* owner, const std::vector<const CPXControl*>& records,
                                                  WalkFindings& findings)
{
    std::vector<ControlKind> edited;
    if (!owner)
        return edited;
    HWND ownerHandle = owner->m_hWnd;
    bool refusedBadEdit = false;
    for (const CPXControl* record : records) {
        const ControlKind kind = KindOf(*record);
        // An edit is walked until one of them has refused a bad value too.
        const bool done = std::find(edited.begin(), edited.end(), kind) != edited.end();
        if (kind == ControlKind::None || !IsBound(*record) || record->m_nCommand == 0 ||
            !record->m_bEnabled || (done && (kind != ControlKind::Edit || refusedBadEdit)))
            continue;
        // A view made again by an earlier store is the active one now.
        if (!::IsWindow(ownerHandle)) {
            owner = frame->GetActiveView();
            if (!owner)
                return edited;
            ownerHandle = owner->m_hWnd;
        }
        CWnd* window = owner->GetDlgItem(record->m_nID);
        if (!window || !window->IsWindowEnabled() || !window->IsWindowVisible())
            continue;
        SCOPED_TRACE(std::string(KindName(kind)) + " " + std::to_string(record->m_nID) + " \"" +
                     Text(record->m_strText1) + "\"");
        // The binding as the control holds it: a store that changes what the
        // screen's conditions read makes the screen again, controls and all.
        std::optional<BindingRecord> bound;
        // Copied, because a store that remakes the screen destroys the control and the binding it
        // holds.
        if (const BindingRecord* binding = DataBinding(window))
            bound = *binding;
        const int controlId = record->m_nID;
        // Finds the control again by id, in whatever view is current, before each use.
        auto control = [&]() -> CWnd* {
            if (!::IsWindow(ownerHandle) && (owner = frame->GetActiveView()) != nullptr)
                ownerHandle = owner->m_hWnd;
            return owner ? owner->GetDlgItem(controlId) : nullptr;
        };
        // A control bound through the active component has nothing to edit when the project has no
        // component of that command.
        if (bound && bound->command > 0 && bound->command != UnboundCommand && bound->reference < 0 &&
            GETACTIVEVYNREFERENCE(bound->command) <= 0) {
            findings.Note(std::string(KindName(kind)) + " " + std::to_string(controlId) +
                          ": no component of its command in the project, nothing to edit");
            continue;
        }
        // Unbound checks, radios and grids go on; every other unbound kind is skipped.
        if (!bound && kind != ControlKind::Check && kind != ControlKind::Radio && kind != ControlKind::Grid)
            continue;
        if (kind == ControlKind::Edit) {
            const BindingRecord& binding = *bound;
            if (!IsNumericKeyword(binding.command, binding.keyword) || IsCtrlLocked(owner, record->m_nID))
                continue;
            float before = 0;
            ModelValue(binding, before);
            const float low = VYNGETKEYMINVALUE(binding.keyword);
            const float high = VYNGETKEYMAXVALUE(binding.keyword);
            const float scale =
                std::pow(10.0f, static_cast<float>(std::max<int16_t>(record->m_nPrecision, 0)));
            // Before 5 in 0–100 gives 6. Before 100 gives 101, past the maximum, so it becomes 37
            // (0 + 100 × 0.37 at the edit's precision). Maxima of 1e6 or more, or a range with
            // none, keep before + 1, raised to the minimum if below it.
            float good = before + 1;
            if (high > low && high < 1e6f && good > high)
                good = std::round((low + (high - low) * 0.37f) * scale) / scale;
            if (good < low)
                good = low;
            auto type = [&](const std::string& text) {
                CWnd* edit = control();
                if (!edit)
                    return;
                edit->SetFocus();
                edit->SendMessage(EM_SETSEL, 0, MAKELPARAM(0, -1));
                program.TypeText(text);
                program.Key(VK_RETURN);
                program.PumpUntilIdle();
            };
            // Boxes counted before typing, so any message a value in range raises is noted rather
            // than failed.
            const size_t boxes = program.MessageBoxesShown().size();
            type(Number(good, record->m_nPrecision));
            float after = 0;
            ModelValue(binding, after);
            // The tolerance is half the last shown digit: 0.005 at precision 2.
            EXPECT_NEAR(after, good, 0.5f / scale) << "the typed value is not in the model";
            if (program.MessageBoxesShown().size() != boxes)
                findings.Note("edit " + std::to_string(record->m_nID) +
                              ": a message at a value in range: " + program.MessageBoxesShown().back().text);
            // Past the maximum: the range message, the model unchanged.
            if (high > low && high < 1e6f) {
                // The edit refuses what its range check refuses; a value it
                // lets through (a maximum that only cautions) the model
                // refuses and puts back.
                const float bad = high + std::max(1.0f, std::fabs(high));
                CString message;
                // Whether the range check lets the value through decides which message text is
                // expected. The answer is armed before typing, since the box blocks.
                const char* refusal =
                    CheckValueRange(binding.command, binding.keyword, bad, record->m_nPrecision, message, -1)
                        ? "is being reset to its previous value"
                        : "Range Checking Violation";
                program.AnswerMessageBox(refusal, IDOK);
                const size_t shown = program.MessageBoxesShown().size();
                type(Number(bad, record->m_nPrecision));
                float kept = 0;
                ModelValue(binding, kept);
                // The model must still hold the good value stored just before.
                EXPECT_EQ(kept, after) << "a refused value reached the model";
                EXPECT_EQ(program.MessageBoxesShown().size(), shown + 1) << "no range message";
                if (program.MessageBoxesShown().size() > shown) {
                    EXPECT_NE(program.MessageBoxesShown().back().text.find(refusal), std::string::npos)
                        << program.MessageBoxesShown().back().text;
                }
                // The refresh puts the model's value back into the edit before the next record.
                if (control())
                    owner->SendMessage(WM_REFRESHALL);
                program.PumpUntilIdle();
                refusedBadEdit = true;
            }
            // done is true when an earlier edit was walked only to reach a refusal, so the kind is
            // not listed twice.
            if (!done)
                edited.push_back(kind);
        } else if (kind == ControlKind::Combo) {
            auto* combo = dynamic_cast<CKAPComboBox*>(window);
            if (!combo || combo->GetCount() == 0 || bound->command == 0)
                continue;
            // Any entry the model does not hold, a lone one too (the one
            // lamp type a new luminaire type still lacks).
            const std::string before = ModelText(*record, *bound);
            int choose = -1;
            for (int i = 0; i < combo->GetCount() && choose < 0; ++i) {
                CString entry;
                combo->GetLBText(i, entry);
                if (i != combo->GetCurSel() && Text(entry) != before && entry.GetLength() && entry[0] != '-')
                    choose = i;
            }
            if (choose < 0)
                continue;
            CString entry;
            combo->GetLBText(choose, entry);
            // Another type of a component imported from a library breaks
            // its linkage, which the person agrees to; the type asks for
            // the values it requires.
            if (bound->keyword == VYNGETTYPECOMMANDKEYWORDIDX(bound->command) &&
                VYNGETLIBLINKINDEX(bound->command, -1) > 0)
                program.AnswerMessageBox("imported from a library", IDOK);
            // Answers are armed before the store and drained after it, so none is left for later
            // steps.
            AnswerRequiredValues(RequiredAnswersPerCreation);
            combo->SetCurSel(choose);
            combo->SendMessage(WM_STOREVALUE);
            program.PumpUntilIdle();
            DrainAnswers();
            EXPECT_EQ(ModelText(*record, *bound), Text(entry)) << "the chosen entry is not the model's value";
            edited.push_back(kind);
        } else if (kind == ControlKind::Check || kind == ControlKind::Radio) {
            if (!bound)
                continue;
            // The click must change the stored value; a click leaving it equal fails.
            float before = 0;
            ModelValue(*bound, before);
            ClickOn(window->m_hWnd);
            program.PumpUntilIdle();
            float after = 0;
            ModelValue(*bound, after);
            EXPECT_NE(after, before) << "the click did not reach the model";
            edited.push_back(kind);
        } else if (kind == ControlKind::NavEdit && bound && bound->target > 0) {
            // A link: what is typed is dropped, Enter goes to its target.
            CString before;
            window->GetWindowText(before);
            window->SetFocus();
            program.TypeText("x");
            program.PumpUntilIdle();
            CString after;
            if (CWnd* edit = control())
                edit->GetWindowText(after);
            EXPECT_EQ(Text(after), Text(before)) << "a link took typed text";
            EXPECT_TRUE(PressEnterAndFindTarget(control(), bound->target))
                << "Enter did not open " << bound->target;
            edited.push_back(kind);
        } else {
            findings.Note(std::string(KindName(kind)) + " " + std::to_string(record->m_nID) +
                          ": not edited by the walk");
        }
    }
    // An edit was walked, but no keyword had a usable maximum, so no refusal was tried.
    if (std::find(edited.begin(), edited.end(), ControlKind::Edit) != edited.end() && !refusedBadEdit)
        findings.Note("no edit of the screen has a keyword with a maximum: no bad value given");
    return edited;
}

void ScreenWalk::CheckBindings(const std::vector<const CPXControl*>& records)
{
    // For data windows without a view, records of a known kind bound to a nonzero command must
    // name a positive command and keyword.
    for (const CPXControl* record : records) {
        if (!IsBound(*record) || record->m_nCommand == 0 || KindOf(*record) == ControlKind::None)
            continue;
        SCOPED_TRACE("record " + std::to_string(record->m_nID) + " \"" + Text(record->m_strText1) + "\"");
        EXPECT_GT(record->m_nCommand, 0) << "bound to an unknown command";
        EXPECT_GT(record->m_nKeyword, 0) << "bound to an unknown keyword";
    }
}
