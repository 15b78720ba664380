// Where the screens lead, read from the definitions PANORIX loaded: every
// button, NAVEDIT and icon-button target names a module state, a defined
// screen dialog or tab-dialog page, or a screen command the frame
// dispatches; every screen dialog and tab dialog is reached from the
// screens, the menus, the navigation table or the program itself (the route
// of each is printed); and every binding to a project setting reads the
// setting with the type the document stores it in.
#include "screenwalk.h"

#include "app/veloradoc.h"
#include "commands/navigation.h"
#include "commands/screencommands.h"
#include "res/veloraids.h"

#include "panorix/panorix.h"
#include "panorix/pxrecordtype.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Every record of the case tree, sub-cases included, whatever their
// conditions.
void ForEachRecord(const CPXCase& screenCase, const std::function<void(const CPXControl&)>& visit)
{
    for (int i = 0; i < screenCase.m_controls.GetSize(); ++i)
        if (const CPXControl* record = screenCase.m_controls.GetAt(i))
            visit(*record);
    if (screenCase.m_bHasSubCases)
        for (int i = 0; i < screenCase.m_subCases.GetSize(); ++i)
            if (const CPXCase* sub = screenCase.m_subCases.GetAt(i))
                ForEachRecord(*sub, visit);
}

// The conditions of the sub-cases that compare a value.
void ForEachCondition(const CPXCase& screenCase, const std::function<void(const CPXExpression&)>& visit)
{
    if (!screenCase.m_bHasSubCases)
        return;
    for (int i = 0; i < screenCase.m_subCases.GetSize(); ++i) {
        const CPXCase* sub = screenCase.m_subCases.GetAt(i);
        if (!sub)
            continue;
        if (!sub->m_bRoot && !sub->m_condition.m_bElse)
            visit(sub->m_condition);
        ForEachCondition(*sub, visit);
    }
}

bool IsDialogId(int target)
{
    return target >= 2500 && target <= 2999;
}
bool IsPageId(int target)
{
    return target >= 3000 && target <= 3999;
}

// The targets a record leads to when pressed or entered: a button's and a
// NAVEDIT's target, an icon button's two (the one it navigates to, the one
// it activates). Negative words are "none".
std::vector<int16_t> TargetsOf(const CPXControl& record)
{
    switch (record.m_nType) {
    case PX_BUTTON:
    case PX_BMPBUTTON:
        // A dialog's OK and Cancel buttons close it.
        if (record.m_nID == IDOK || record.m_nID == IDCANCEL)
            return {};
        return {record.m_nTarget};
    case PX_NAVEDIT:
        return {record.m_nTarget};
    case PX_ICONBUTTON: {
        std::vector<int16_t> targets;
        for (int16_t target : {record.m_nPrecision, record.m_nTarget})
            if (target >= 0)
                targets.push_back(target);
        return targets;
    }
    default:
        return {};
    }
}

// What is wrong with the target of a record of the type and id; empty when
// it leads somewhere.
std::string TargetProblem(int16_t type, int16_t id, int16_t target)
{
    char text[120];
    if (IsDialogId(target)) {
        if (PXGETDLGWINDOW(target))
            return {};
        std::snprintf(text, sizeof text, "no screen dialog %d is defined", target);
    } else if (IsPageId(target)) {
        if (PXGETTABDLGPAGE(target))
            return {};
        std::snprintf(text, sizeof text, "no tab-dialog page %d is defined", target);
    } else if (target >= 31000 && target <= 31999) {
        if (IsScreenButtonCommand(static_cast<unsigned>(target)))
            return {};
        std::snprintf(text, sizeof text, "the frame dispatches no screen command %d", target);
    } else if (target >= 0 && target <= ReviewState) {
        // A button goes to a module only from the menu-button ids.
        bool button = type == PX_BUTTON || type == PX_BMPBUTTON;
        if (button && !(id >= 10000 && id <= 10199))
            std::snprintf(text, sizeof text, "module target %d on button %d outside 10000-10199 does nothing",
                          target, id);
        else if (PXGETMENU(target) || PXGETDATAWINDOW(target, -1))
            return {};
        else
            std::snprintf(text, sizeof text, "module state %d has no screen", target);
    } else {
        std::snprintf(text, sizeof text, "target %d leads nowhere", target);
    }
    return text;
}

// The dialog a target opens: a screen dialog's id, a page's tab dialog;
// 0 for none.
int16_t DialogOf(int16_t target)
{
    if (IsDialogId(target))
        return PXGETDLGWINDOW(target) ? target : 0;
    if (IsPageId(target)) {
        const CPXTabDlgSheet* sheet = PXGETTABDLGWINDOW(target);
        return sheet ? sheet->m_nID : 0;
    }
    return 0;
}

std::string RecordName(const CPXControl& record)
{
    std::string name = std::to_string(record.m_nID);
    if (!record.m_strText1.IsEmpty())
        name += std::string(" \"") + static_cast<const char*>(record.m_strText1) + "\"";
    return name;
}

class ScreenTargets : public ScreenWalk {
protected:
    static std::vector<WalkScreen> AllScreens()
    {
        std::vector<WalkScreen> all;
        for (WalkKind kind : {WalkKind::Menu, WalkKind::NavBar, WalkKind::DataWindow, WalkKind::DiagramWindow,
                              WalkKind::Dialog, WalkKind::TabPage})
            for (WalkScreen& screen : LoadedScreens(kind))
                all.push_back(std::move(screen));
        return all;
    }
};

TEST_F(ScreenTargets, TheCheckOfATargetTellsWhereItLeads)
{
    const struct {
        int16_t type, id, target;
        bool leads;
    } cases[] = {
        {PX_BUTTON, 10201, 2517, true},   {PX_BUTTON, 10201, 2998, false},  {PX_NAVEDIT, 12051, 3135, true},
        {PX_NAVEDIT, 12051, 3999, false}, {PX_BUTTON, 10203, 31510, true},  {PX_BUTTON, 10203, 31999, false},
        {PX_BUTTON, 10005, 0, true},      {PX_BUTTON, 10300, 5, false},     {PX_ICONBUTTON, 18001, 34, true},
        {PX_BUTTON, 10201, 4000, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TargetProblem(c.type, c.id, c.target).empty(), c.leads)
            << "record " << c.id << " target " << c.target << ": " << TargetProblem(c.type, c.id, c.target);
}

TEST_F(ScreenTargets, EveryButtonNavEditAndIconButtonTargetExists)
{
    int checked = 0;
    for (const WalkScreen& screen : AllScreens()) {
        SCOPED_TRACE(screen.Trace());
        ForEachRecord(*screen.root, [&](const CPXControl& record) {
            for (int16_t target : TargetsOf(record)) {
                ++checked;
                std::string problem = TargetProblem(record.m_nType, record.m_nID, target);
                EXPECT_TRUE(problem.empty()) << "record " << RecordName(record) << ": " << problem;
            }
            if (record.m_nType != PX_ICONBUTTON)
                return;
            if (record.m_lValue > 0) {
                EXPECT_NE(PXGETICONCASE(record.m_lValue), nullptr)
                    << "icon button " << record.m_nID << ": no icon-case set " << record.m_lValue;
            }
            if (record.m_nCommand > 0) {
                EXPECT_NE(PXGETBTNINSTALLINFO(record.m_nCommand), nullptr)
                    << "icon button " << record.m_nID << ": no install definition " << record.m_nCommand;
            }
        });
    }
    EXPECT_GT(checked, 0) << "no targets were found in the definitions";
}

TEST_F(ScreenTargets, EveryScreenDialogAndTabDialogIsReachable)
{
    // Dialog id (a tab dialog by its sheet id) -> the first route found.
    std::map<int16_t, std::string> routes;
    auto reach = [&](int16_t target, const std::string& route) {
        if (int16_t dialog = DialogOf(target))
            routes.emplace(dialog, route);
    };

    // The program's own ways in, each its code's: the menu's Project Data
    // (also before Save As), File New, Run Calculations, the menu's
    // Attachments, and the required values a new luminaire type asks for.
    reach(2517, "the program: Edit - Project Data..., and before File - Save As");
    reach(2520, "the program: File - New");
    reach(2600, "the program: Run Calculations");
    reach(2507, "the program: Edit - Attachments...");
    if (int16_t required = RequiredValueDialogOf(CommandIndexOf("LUMINAIRE-TYPE")))
        reach(required, "the program: the required values of a new luminaire type");

    // The navigation table: a component of the command is edited there.
    std::vector<WalkScreen> dialogs = LoadedScreens(WalkKind::Dialog);
    std::vector<WalkScreen> pages = LoadedScreens(WalkKind::TabPage);
    for (const std::vector<WalkScreen>* list : {&dialogs, &pages})
        for (const WalkScreen& screen : *list)
            if (int32_t command = NavTargetToCommand(static_cast<uint16_t>(screen.id)))
                reach(screen.id, "the navigation table: target " + std::to_string(screen.id) + " of command " +
                                     std::to_string(command));

    // The buttons of the module screens, then of every dialog reached, until
    // no more are reached.
    auto pressFrom = [&](const WalkScreen& screen) {
        ForEachRecord(*screen.root, [&](const CPXControl& record) {
            for (int16_t target : TargetsOf(record))
                reach(target, "record " + RecordName(record) + " of " + screen.Trace());
        });
    };
    for (WalkKind kind : {WalkKind::Menu, WalkKind::NavBar, WalkKind::DataWindow, WalkKind::DiagramWindow})
        for (const WalkScreen& screen : LoadedScreens(kind))
            pressFrom(screen);
    for (size_t before = 0; before != routes.size();) {
        before = routes.size();
        for (const WalkScreen& screen : dialogs)
            if (routes.count(screen.id))
                pressFrom(screen);
        for (const WalkScreen& page : pages)
            if (routes.count(page.sheet))
                pressFrom(page);
    }

    std::map<int16_t, std::string> wanted;
    for (const WalkScreen& screen : dialogs)
        wanted.emplace(screen.id, screen.name);
    for (const WalkScreen& page : pages)
        wanted.emplace(page.sheet, "tab dialog of page " + std::to_string(page.id));
    ASSERT_FALSE(wanted.empty());
    for (const auto& [id, name] : wanted) {
        auto route = routes.find(id);
        EXPECT_NE(route, routes.end()) << "dialog " << id << " (" << name << ") is reached from nowhere";
        if (route != routes.end())
            std::printf("dialog %d (%s): %s\n", id, name.c_str(), route->second.c_str());
    }
}

// One of the program's routes taken as a person takes it.
TEST_F(ScreenTargets, EditProjectDataOpensTheProjectDataDialog)
{
    bool opened = false;
    program.WhenWindowAppears("Project Data", [&](HWND dialog) {
        opened = true;
        ::PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    frame->SendMessage(WM_COMMAND, ID_EDIT_PROJECTDATA, 0);
    program.PumpUntilIdle();
    EXPECT_TRUE(opened);
}

// The user library's list, which shows and stores the library's file name.
constexpr int16_t UserLibraryBox = 31515;

// The type a control reads a project setting as: check boxes and radio
// buttons a 16-bit value, combo boxes the 16-bit index they store (but the
// user library's list, text), edits and values shown by the configuration's
// data type (0 text, 1 int16, 3 float, any other a double), as do the
// conditions of cases.
ProjectDataType TypeReadBy(int16_t recordType, int16_t id, int16_t dataType)
{
    if (recordType == PX_COMBO && id == UserLibraryBox)
        return ProjectDataType::String;
    switch (recordType) {
    case PX_CHECKBOX:
    case PX_RADIOFIRST:
    case PX_RADIONEXT:
    case PX_COMBO:
        return ProjectDataType::Short;
    default:
        return dataType == 0   ? ProjectDataType::String
               : dataType == 1 ? ProjectDataType::Short
               : dataType == 3 ? ProjectDataType::Float
                               : ProjectDataType::Double;
    }
}

const char* TypeName(ProjectDataType type)
{
    static const char* const names[] = {"none", "int16", "int32", "float", "double", "text"};
    return names[static_cast<int>(type)];
}

TEST_F(ScreenTargets, EveryProjectSettingBindingReadsTheSettingWithItsType)
{
    int checked = 0;
    auto check = [&](const std::string& what, int16_t recordType, int16_t id, int16_t setting,
                     int16_t dataType) {
        ++checked;
        ProjectDataType stored = CVeloraDoc::GetProjectDataType(setting);
        EXPECT_NE(stored, ProjectDataType::None) << what << ": no project setting " << setting;
        if (stored == ProjectDataType::None)
            return;
        // A combo box of a setting stores its index only for data type 1.
        if (recordType == PX_COMBO && id != UserLibraryBox) {
            EXPECT_EQ(dataType, 1) << what << ": a combo box of setting " << setting
                                   << " neither shows nor stores it unless its data type is 1";
        }
        ProjectDataType read = TypeReadBy(recordType, id, dataType);
        EXPECT_EQ(read, stored) << what << " reads setting " << setting << " as " << TypeName(read)
                                << ", the document stores " << TypeName(stored);
    };
    for (const WalkScreen& screen : AllScreens()) {
        SCOPED_TRACE(screen.Trace());
        ForEachRecord(*screen.root, [&](const CPXControl& record) {
            switch (record.m_nType) {
            case PX_EDIT:
            case PX_NAVEDIT:
            case PX_COMBO:
            case PX_CHECKBOX:
            case PX_RADIOFIRST:
            case PX_RADIONEXT:
            case PX_STATIC:
                if (record.m_nCommand == 0 && record.m_nKeyword > 0)
                    check("record " + RecordName(record), record.m_nType, record.m_nID, record.m_nKeyword,
                          record.m_nDataType);
                break;
            default:
                break; // grids, graphs and map combo boxes name configurations of their own
            }
        });
        ForEachCondition(*screen.root, [&](const CPXExpression& condition) {
            if (condition.m_nCommand == 0 && condition.m_nKeyword > 0)
                check("a case condition", PX_CASE, 0, condition.m_nKeyword, condition.m_nDataType);
        });
    }
    EXPECT_GT(checked, 0) << "no project-setting bindings were found";
}

} // namespace
