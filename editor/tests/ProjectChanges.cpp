// Every kind of change a person makes to the sample project, each through
// the control or dialog made for it, one after another: File Exit asks to
// save exactly when the project changed, Yes saves it, and the project
// opened again holds what the model held at Exit.
#include "apphost.h"
#include "creationanswers.h"
#include "gridcells.h"
#include "projectfiles.h"
#include "typedtexts.h"
#include "vynnames.h"

#include "app/projectopendlg.h"
#include "base/textrecordfile.h"
#include "dialogs/commitdialogs.h"
#include "dialogs/deletedlg.h"
#include "dialogs/keyworddlgs.h"
#include "dialogs/renamelinkdlg.h"
#include "dialogs/rundlgs.h"
#include "dialogs/schedannpage.h"
#include "dialogs/schededitor.h"
#include "res/veloraids.h"
#include "run/runcalcdlg.h"
#include "screens/frameservices.h"
#include "screens/kapcombo.h"
#include "screens/screenpaint.h"
#include "screens/treectrl.h"

#include "harness/harness.h"
#include "harness/scratch.h"
#include "kitentry.h"
#include "panorix/pxconfig.h"
#include "spread/spread.h"
#include "tessaro/tessaro.h"
#include "win/filesystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace {

constexpr int16_t BuildingSpreadsheetState = 3;
constexpr int16_t FloorViewState = 5;
constexpr int16_t FloorState = 6;
constexpr int16_t ExteriorWallState = 7;
constexpr int16_t WindowState = 8;
constexpr int16_t ZoneLoadsState = 13;
constexpr UINT SpaceXEdit = 12034;
constexpr UINT WindowHeightEdit = 12064;
constexpr UINT WallSpaceBox = 12706;        // the attachments' Space of an exterior wall
constexpr UINT OccupancyBox = 12111;        // the zone loads' occupancy schedule
constexpr UINT ProjectTitleEdit = 29002;    // Project Data's title
constexpr UINT WeatherLocationEdit = 29003; // Project Data's weather location
constexpr UINT WeatherFileEdit = 29004;     // Project Data's weather file
constexpr UINT NewProjectTitleEdit = 29020; // New Project's title
constexpr UINT LatitudeEdit = 29005;        // Project Data's site latitude
constexpr UINT RenderingBox = 29009;        // Project Data's 3-D rendering
constexpr UINT ExteriorWallsBox = 29011;    // Project Data's "Exterior walls"
constexpr UINT BothGraphsButton = 29019;    // Project Data's construction graph "Both"
constexpr UINT SpreadsheetTableBox = 11511; // the table the building spreadsheet shows
constexpr UINT CompareByDateButton = 31560; // the schedule editor's compare-weeks mode
constexpr UINT WeatherFileCommand = 31510;  // the locate screen's "Weather File..."
constexpr UINT LibraryBox = 31515;          // Project Data's user library
constexpr UINT ConstructionsPage = 3135;    // the construction's page of its sheet
constexpr UINT ConstructionTypeBox = 12450; // the construction's type, on that page
// Installed weather directories whose names make the path of a weather file
// in them as long as a project file keeps, and one character longer.
constexpr const char* WeatherDirectory40 = "TYPICALYEARSFORTHEREGIONAROUNDI";
constexpr const char* WeatherDirectory41 = "TYPICALYEARSFORTHEREGIONAROUNDIT";

std::string NameOf(LONG command, LONG reference)
{
    const char* name = reference > 0 ? GetComponentName(command, reference) : nullptr;
    return name ? name : "";
}

class ProjectChanges : public AppHost {
protected:
    void TearDown() override
    {
        if (frame && frame->GetActiveDocument())
            frame->GetActiveDocument()->SetModifiedFlag(FALSE);
        AppHost::TearDown();
    }

    CWnd* View() const { return frame->GetActiveView(); }
    // The program's shown top-level window whose caption begins with the
    // text.
    static HWND TopLevelWindowCaptioned(const std::string& text)
    {
        for (HWND each = ::GetWindow(::GetDesktopWindow(), GW_CHILD); each;
             each = ::GetWindow(each, GW_HWNDNEXT)) {
            char caption[128] = {};
            ::GetWindowText(each, caption, sizeof caption);
            if (::IsWindowVisible(each) && std::string(caption).starts_with(text))
                return each;
        }
        return {};
    }
    // Run Calculations: the first run period clicked in the list, Delete
    // Period, and OK in the delete dialog; `then` once it is deleted.
    void DeleteFirstRunPeriod(HWND dialog, std::function<void()> then)
    {
        HWND list = program.FindById(dialog, static_cast<int>(RunPeriodListId));
        ASSERT_TRUE(list);
        RECT row{};
        ASSERT_NE(::SendMessage(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)), LB_ERR);
        POINT at{static_cast<int16_t>(row.left + 4), static_cast<int16_t>((row.top + row.bottom) / 2)};
        ::ClientToScreen(list, &at);
        program.Click(at.x, at.y);
        program.WhenWindowAppears(
            [](HWND window) {
                return dynamic_cast<CDeleteDlg*>(CWnd::FromHandlePermanent(window)) != nullptr;
            },
            [this, then](HWND window) {
                ClickOn(program.FindById(window, IDOK));
                then();
            });
        ClickOn(program.FindById(dialog, static_cast<int>(RunPeriodDeleteId)));
    }
    // The captions of the program's shown top-level windows that take no
    // input.
    static std::string WindowsHeldOff()
    {
        std::string held;
        for (HWND each = ::GetWindow(::GetDesktopWindow(), GW_CHILD); each;
             each = ::GetWindow(each, GW_HWNDNEXT)) {
            char caption[128] = {};
            ::GetWindowText(each, caption, sizeof caption);
            if (::IsWindowVisible(each) && !::IsWindowEnabled(each))
                held += std::string(caption) + "\n";
        }
        return held;
    }
    template <class Control> Control* Find(CWnd* parent, UINT id) const
    {
        HWND window = program.FindById(parent->m_hWnd, static_cast<int>(id));
        return dynamic_cast<Control*>(CWnd::FromHandlePermanent(window));
    }
    // The name box of the data window on the module shown.
    CKAPComboBox* NameBox() const
    {
        for (HWND each : ChildWindows(View()))
            if (auto* box = dynamic_cast<CKAPComboBox*>(CWnd::FromHandlePermanent(each));
                box && box->m_binding.keyword == ComponentNameKeyword)
                return box;
        return nullptr;
    }
    void Show(int16_t state)
    {
        frame->NavigateTo(static_cast<UINT>(state));
        program.PumpUntilIdle();
        ASSERT_EQ(CurrentModuleState, state);
    }
    void Menu(char menu, const char* item)
    {
        program.ChooseMenuItem(item);
        program.Post(frame->m_hWnd, WM_SYSCOMMAND, SC_KEYMENU, menu);
        program.PumpUntilIdle();
    }
    // Chooses the entry in the name box of the component's data window, on
    // the module of that state.
    void ChooseInNameBox(LONG component, int16_t state, const char* entry)
    {
        SETACTIVEVYNREFERENCE(component, 0, 1);
        ASSERT_NO_FATAL_FAILURE(Show(state));
        CKAPComboBox* box = NameBox();
        ASSERT_NE(box, nullptr);
        ChooseInList(*box, entry);
    }
    // When the rename and link dialog of that title opens: `fill` works its
    // controls, and it is accepted.
    void WhenRenameLink(const char* title, std::function<void(CRenameLinkDlg&)> fill)
    {
        program.WhenWindowAppears(title, [fill](HWND window) {
            auto* dialog = dynamic_cast<CRenameLinkDlg*>(CWnd::FromHandlePermanent(window));
            ASSERT_NE(dialog, nullptr);
            fill(*dialog);
            dialog->PostMessage(WM_PRESSOK);
        });
    }
    // Edit Attachments for the exterior wall: `choose` gives the entry of
    // its Space box to choose, and Done closes the dialog.
    void ChooseTheWallsSpace(const char* wall, std::function<std::string(CComboBox&)> choose)
    {
        SETACTIVEVYNREFERENCE(ComponentNamed("EXTERIOR-WALL", wall), 0, 1);
        ASSERT_NO_FATAL_FAILURE(Show(ExteriorWallState));
        Menu('e', "Attachments...");
        HWND dialog = program.FindByText("Component Attachments");
        ASSERT_TRUE(dialog);
        auto* box = Find<CComboBox>(CWnd::FromHandle(dialog), WallSpaceBox);
        ASSERT_NE(box, nullptr);
        ChooseInList(*box, choose(*box).c_str());
        ClickOn(program.FindById(dialog, IDOK));
        program.PumpUntilIdle();
        EXPECT_FALSE(IsWindow(dialog));
    }
    // The occupancy schedule's editor, from its box's quick menu: `inside`
    // works the open sheet and closes it.
    void RunOccupancySchedule(std::function<void(CSchedTabDlg&)> inside)
    {
        ASSERT_NO_FATAL_FAILURE(Show(ZoneLoadsState));
        HWND box = program.FindById(frame->m_hWnd, OccupancyBox);
        ASSERT_TRUE(box);
        ::SetFocus(box);
        program.WhenWindowAppears("Edit/View Schedule Data", [inside](HWND sheet) {
            auto* editor = dynamic_cast<CSchedTabDlg*>(CWnd::FromHandlePermanent(sheet));
            ASSERT_NE(editor, nullptr);
            inside(*editor);
        });
        SetQuickMenuFlags(static_cast<uint16_t>(1u << (ID_QUICK_SCHEDULE - ID_QUICK_FIRST)));
        frame->SendMessage(WM_COMMAND, ID_QUICK_SCHEDULE, 0);
        program.PumpUntilIdle();
    }
    // The annual page: the week button pressed on the row.
    void PressWeekButton(int16_t button, int32_t row)
    {
        RunOccupancySchedule([button, row](CSchedTabDlg& editor) {
            auto* page = dynamic_cast<CSchAnnTabDlgPage*>(editor.GetPage(0));
            ASSERT_TRUE(page && page->m_pGrid);
            page->m_pGrid->SetActiveCell(1, row);
            page->SendMessage(WM_STOREVALUE, static_cast<WPARAM>(button), 0);
            editor.PostMessage(WM_COMMAND, IDCANCEL, 0);
        });
    }
    static std::string Weeks()
    {
        const LONG command = VynCommandIndex("SCHEDULE");
        const LONG office = ComponentNamed("SCHEDULE", "Office occupancy");
        std::string weeks;
        const LONG n = VYNARRAYORLISTMAXORNUMDEFINED(command, VynKeywordIndex("SCHEDULE", "WEEK-SCHEDULES"),
                                                     office, 0, 0, -1, 0);
        for (SHORT i = 0; i < n; ++i) {
            float month = 0, day = 0;
            VYNRETRIEVEDATA(command, VynKeywordIndex("SCHEDULE", "MONTH"), &month, office, 0, i, 0, -1, -1,
                            -1, -1, 0, 2);
            VYNRETRIEVEDATA(command, VynKeywordIndex("SCHEDULE", "DAY"), &day, office, 0, i, 0, -1, -1, -1,
                            -1, 0, 2);
            weeks += " to " + std::to_string(int(month)) + "/" + std::to_string(int(day));
        }
        return weeks;
    }
    // The grid of the building spreadsheet, showing the table chosen in
    // the box above it.
    CKAPSpread* BuildingTable(const char* table)
    {
        Show(BuildingSpreadsheetState);
        auto* box = Find<CKAPComboBox>(View(), SpreadsheetTableBox);
        EXPECT_NE(box, nullptr);
        if (!box)
            return nullptr;
        ChooseInList(*box, table);
        return dynamic_cast<CKAPSpread*>(CWnd::FromHandlePermanent(program.FindByClass(spread::ClassName)));
    }
    // A double click on a cell of the grid, as a person gives it.
    void DoubleClickCell(CKAPSpread* grid, int32_t column, int32_t row)
    {
        auto rectOf =
            KitEntry<spread::entry::GetCellRectProc>(spread::GridModule, spread::entry::GetCellRect);
        ASSERT_TRUE(rectOf);
        RECT cell{};
        ASSERT_TRUE(rectOf(grid->m_hWnd, column, row, &cell));
        POINT centre{static_cast<int16_t>((cell.left + cell.right) / 2),
                     static_cast<int16_t>((cell.top + cell.bottom) / 2)};
        ::ClientToScreen(grid->m_hWnd, &centre);
        program.Click(centre.x, centre.y);
        program.Click(centre.x, centre.y);
        program.PumpUntilIdle();
    }
    // The compare-weeks page: the mode button clicked, and OK.
    void ChooseCompareWeeksMode(UINT button)
    {
        RunOccupancySchedule([this, button](CSchedTabDlg& editor) {
            editor.SetActivePage(1, TRUE);
            CSchedTabDlg* sheet = &editor;
            program.WhenIdle([this, sheet, button] {
                HWND pressed = program.FindById(sheet->GetActivePage()->m_hWnd, static_cast<int>(button));
                ASSERT_TRUE(pressed);
                ClickOn(pressed);
                program.WhenIdle([sheet] { sheet->PostMessage(WM_COMMAND, IDOK, 0); });
            });
        });
    }
    // Two weather directories of this test's own, one of each length, each
    // holding a copy of an installed file.
    static void InstallLongWeatherDirectories()
    {
        namespace fs = std::filesystem;
        const std::string file = dosfs::HostPath("C:\\VELORA\\WEATHER\\TMY\\NEWYORNY.BIN");
        for (const char* directory : {WeatherDirectory40, WeatherDirectory41}) {
            const std::string into = dosfs::HostPath(std::string("C:\\LONG\\") + directory);
            fs::create_directories(into);
            fs::copy_file(file, into + "/NEWYORNY.BIN");
        }
        ASSERT_TRUE(WriteIniString("paths", "WeatherPath", "C:\\LONG\\"));
        ASSERT_TRUE(WriteIniInt("WeatherSubDirs", "NumberOfSubDirs", 2));
        ASSERT_TRUE(WriteIniString("WeatherSubDirs", "WthrSubDir1", WeatherDirectory40));
        ASSERT_TRUE(WriteIniString("WeatherSubDirs", "WthrSubDir2", WeatherDirectory41));
    }
    // The open project's file as it lies on the disk.
    static std::string SavedProject()
    {
        return harness::ReadHostFile(dosfs::HostPath(static_cast<LPCSTR>(GetCurrentDoc()->GetPathName())));
    }
    // The project as a save writes it, its settings and its model, without
    // saving it: what the project holds, byte for byte.
    std::string Written()
    {
        auto* document = static_cast<CVeloraDoc*>(frame->GetActiveDocument());
        const CString directory = ProjectDirectory, name = ProjectName;
        {
            CVeloraDoc copy;
            static_cast<ProjectSettings&>(copy) = *document;
            copy.m_strInputDir = "C:\\";
            copy.m_strInputFile = "WRITTEN.INP";
            velora::CTextRecordFile file;
            EXPECT_TRUE(file.Open("C:\\WRITTEN.VLP", 0, nullptr));
            copy.SerializeProject(file);
            file.Close();
        }
        ProjectDirectory = directory;
        ProjectName = name;
        const std::string driveC = program.Drives().DriveC();
        return harness::ReadHostFile(driveC + "/WRITTEN.VLP") +
               harness::ReadHostFile(driveC + "/WRITTEN.INP");
    }
    // Whether File Exit asked to save (answered Yes when `expected`); the
    // editor is then started again on the project as saved, chosen in the
    // project-open dialog.
    bool ExitAndOpenAgain(bool expected)
    {
        const CString path = GetCurrentDoc()->GetPathName();
        const size_t shown = program.MessageBoxesShown().size();
        if (expected)
            program.AnswerMessageBox("Save Changes", IDYES);
        Menu('f', "Exit");
        bool asked = false;
        for (size_t i = shown; i < program.MessageBoxesShown().size(); ++i)
            asked = asked || program.MessageBoxesShown()[i].text.find("Save Changes") != std::string::npos;
        EXPECT_EQ(app->m_pMainWnd, nullptr) << "the editor closed";
        EXPECT_EQ(app->ExitInstance(), 0);
        started = FALSE;
        Stop();
        EXPECT_TRUE(WriteIniInt("options", "ConfirmExistence", 0));
        EXPECT_TRUE(Start(IDOK, "", [path](HWND dialog) { ChooseListedProject(dialog, path); }));
        EXPECT_NE(frame, nullptr);
        if (frame) {
            EXPECT_EQ(GetCurrentDoc()->GetPathName().CompareNoCase(path), 0) << static_cast<LPCSTR>(path);
        }
        return asked;
    }
    // Chooses the project of that file in the open dialog's list, as a
    // person clicks it.
    static void ChooseListedProject(HWND dialog, const CString& path)
    {
        CProjectList& projects = GetProjectList();
        for (int i = 0; i < projects.GetCount(); ++i) {
            CString listed;
            if (projects.GetProjectPath(static_cast<int16_t>(i), listed) && listed.CompareNoCase(path) == 0) {
                CProjectOpenDlg::m_pProjectList->SetCurSel(i);
                HWND list = CProjectOpenDlg::m_pProjectList->m_hWnd;
                SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(list)),
                            MAKELPARAM(list.value(), LBN_SELCHANGE));
            }
        }
    }
    // Types the text into the edit of Project Data, and Done.
    void TypeInProjectData(UINT edit, const std::string& text)
    {
        program.WhenWindowAppears("Project Data", [this, edit, text](HWND dialog) {
            program.WhenIdle([this, dialog, edit, text] {
                TypeOver(dialog, edit, text);
                ClickOn(program.FindById(dialog, IDOK));
            });
        });
        Menu('e', "Project Data...");
    }
    // The text of the dialog's field typed over as a person does: the
    // field's whole text selected, the new one typed.
    void TypeOver(HWND dialog, UINT id, const std::string& text)
    {
        HWND field = program.FindById(dialog, static_cast<int>(id));
        ASSERT_TRUE(field);
        ::SetFocus(field);
        ::SendMessage(field, EM_SETSEL, 0, MAKELPARAM(0, -1));
        program.TypeText(text);
    }
    // The entry typed or pasted over the text of the dialog's field; what
    // the field shows then.
    std::string EnterOver(HWND dialog, UINT id, const typedtexts::Entry& entry)
    {
        HWND field = program.FindById(dialog, static_cast<int>(id));
        EXPECT_TRUE(field) << id;
        return field ? typedtexts::EnterInto(program, field, entry) : std::string();
    }
    // File New, the title entered by `enter` into the New Project dialog's
    // title field, then OK.
    void NewProject(std::function<void(HWND dialog, UINT title)> enter)
    {
        program.WhenWindowAppears("New Project", [this, enter](HWND dialog) {
            enter(dialog, NewProjectTitleEdit);
            program.Key(VK_TAB);
            ClickOn(program.FindById(dialog, IDOK));
        });
        Menu('f', "New...");
    }
    // Save As for a new project: PROJECTS\<name>\<name>.VLP, its input file
    // named `input` (eight characters and the extension).
    void SaveNewProjectAs(const std::string& name, const std::string& input)
    {
        program.WhenWindowAppears("Project Data - Save As",
                                  [](HWND dialog) { PostMessage(dialog, WM_COMMAND, IDOK, 0); });
        program.WhenWindowAppears("Save Project As", [this, name, input](HWND dialog) {
            program.WhenIdle([this, dialog, name] {
                ::SetFocus(program.FindById(dialog, 31722));
                program.TypeText(name);
            });
            program.WhenIdle([this, dialog, input] {
                HWND field = program.FindById(dialog, 31724);
                ::SetFocus(field);
                ::SendMessage(field, EM_SETSEL, 0, MAKELPARAM(0, -1));
                program.TypeText(input);
                ClickOn(program.FindById(dialog, IDOK));
            });
        });
        Menu('f', "Save As...");
        const std::string path = "C:\\VELORA\\PROJECTS\\" + name + "\\" + name + ".VLP";
        ASSERT_EQ(GetCurrentDoc()->GetPathName().CompareNoCase(path.c_str()), 0);
    }
    // The weather file dialog of the locate screen's button: the installed
    // file whose line ends in `file` chosen, and OK.
    void ChooseWeatherFile(const char* file)
    {
        program.WhenIdle([this, file] {
            CListBox* installed = CWeatherDlg::m_pInstalledList;
            ASSERT_NE(installed, nullptr);
            int line = -1;
            for (int i = 0; i < installed->GetCount() && line < 0; ++i) {
                CString text;
                installed->GetText(i, text);
                if (text.Right(static_cast<int>(std::strlen(file))).CompareNoCase(file) == 0)
                    line = i;
            }
            ASSERT_GE(line, 0) << file;
            installed->SetCurSel(line);
            ClickOn(CWeatherDlg::m_pOkButton->m_hWnd);
            // A choice refused leaves the dialog open.
            program.WhenIdle([] {
                if (CWeatherDlg::m_pOkButton)
                    CWeatherDlg::m_pOkButton->GetParent()->PostMessage(WM_COMMAND, IDCANCEL, 0);
            });
        });
        frame->ScreenButtonCommand(WeatherFileCommand);
        program.PumpUntilIdle();
    }
};

TEST_F(ProjectChanges, ExitAsksToSaveExactlyWhenAChangeWasMadeAndTheSaveKeepsIt)
{
    ASSERT_NO_FATAL_FAILURE(StartOnSample());
    const LONG space = VynCommandIndex("SPACE");
    const LONG wall = VynCommandIndex("EXTERIOR-WALL");
    const LONG floor = VynCommandIndex("FLOOR");
    auto spaceX = [&] {
        float x = 0;
        VYNRETRIEVEDATA(space, VynKeywordIndex("SPACE", "X"), &x,
                        ComponentNamed("SPACE", "Open office ground"), 0, -1, 0, -1, -1, -1, -1, 0, 2);
        return std::to_string(x);
    };
    auto parentOf = [&](LONG command, const char* name) {
        LONG parent = GETVYNPARENTREFIDX(ComponentNamed(command == space ? "SPACE" : "EXTERIOR-WALL", name));
        return NameOf(GETVYNCOMMANDFROMREFERENCE(parent), parent);
    };
    auto firstSpaceName = [&] { return NameOf(space, GETVYNFIRSTREFERENCEINDEX(space)); };
    auto westLink = [&] {
        LONG target = VYNGETSETLINKAGE(wall, -1, ComponentNamed("EXTERIOR-WALL", "West wall ground"));
        return NameOf(wall, target);
    };
    auto thirdFloor = [&] { return std::to_string(ComponentNamed("FLOOR", "Third floor") > 0); };
    auto title = [&] { return std::string(GetCurrentDoc()->m_strProjectTitle); };
    auto weather = [&] {
        const CVeloraDoc* document = GetCurrentDoc();
        return std::string(document->m_strWeatherFile) + " " + std::to_string(document->m_fLatitude);
    };
    const LONG window = VynCommandIndex("WINDOW");
    auto windowHeight = [&] {
        float height = 0;
        VYNRETRIEVEDATA(window, VynKeywordIndex("WINDOW", "HEIGHT"), &height,
                        GETVYNFIRSTREFERENCEINDEX(window), 0, -1, 0, -1, -1, -1, -1, 0, 2);
        return std::to_string(height);
    };

    const struct {
        const char* road;
        std::function<std::string()> read; // what the road changes, as the project holds it
        std::function<void()> change;
        bool changes;
    } roads[] = {
        {"a value typed", spaceX,
         [&] {
             ASSERT_NO_FATAL_FAILURE(Show(FloorViewState));
             TypeIntoEdit(View()->GetDlgItem(SpaceXEdit), "12.5");
         },
         true},
        {"the same value typed again", spaceX,
         [&] {
             ASSERT_NO_FATAL_FAILURE(Show(FloorViewState));
             CString shown;
             View()->GetDlgItem(SpaceXEdit)->GetWindowText(shown);
             TypeIntoEdit(View()->GetDlgItem(SpaceXEdit), static_cast<LPCSTR>(shown));
         },
         false},
        {"a parent chosen in the attachments box", [&] { return parentOf(wall, "North wall first"); },
         [&] { ChooseTheWallsSpace("North wall first", [](CComboBox&) { return "Meeting room first"; }); },
         true},
        {"the same parent chosen again", [&] { return parentOf(wall, "North wall first"); },
         [&] {
             ChooseTheWallsSpace("North wall first", [](CComboBox& box) {
                 CString current;
                 box.GetLBText(box.GetCurSel(), current);
                 return std::string(static_cast<LPCSTR>(current));
             });
         },
         false},
        {"a parent chosen in the grid", [&] { return parentOf(space, "Open office ground"); },
         [&] {
             CKAPSpread* grid = BuildingTable("Spaces");
             ASSERT_NE(grid, nullptr);
             ASSERT_EQ(CellText(grid, 1, 1), "Open office ground");
             ChooseInCell(
                 program, grid, 2, 1,
                 VYNCOMREFTOSYMBOLINDEX(floor, ComponentNamed("FLOOR", "First floor"), 0, -1, -1, -1, -1));
         },
         true},
        {"a component renamed", firstSpaceName,
         [&] {
             WhenRenameLink("Rename Building Component", [](CRenameLinkDlg& dialog) {
                 ASSERT_NE(dialog.m_pNameEdit, nullptr);
                 dialog.m_pNameEdit->SetWindowText("Lobby");
             });
             ChooseInNameBox(GETVYNFIRSTREFERENCEINDEX(space), FloorViewState, "- rename -");
         },
         true},
        {"a component linked", westLink,
         [&] {
             WhenRenameLink("Define Component Linkage", [](CRenameLinkDlg& dialog) {
                 ASSERT_NE(dialog.m_pChoiceBox, nullptr);
                 dialog.m_pChoiceBox->SetCurSel(
                     dialog.m_pChoiceBox->FindStringExact(-1, "South wall ground"));
             });
             // References follow the order of the file read: found by name.
             ChooseInNameBox(ComponentNamed("EXTERIOR-WALL", "West wall ground"), ExteriorWallState,
                             "- edit/view link -");
         },
         true},
        {"a list element added", Weeks, [&] { PressWeekButton(AddWeekId, 1); }, true},
        {"a list element removed", Weeks, [&] { PressWeekButton(RemoveWeekId, 2); }, true},
        {"a component created", thirdFloor,
         [&] {
             program.WhenWindowAppears("#32770", [floor](HWND window) {
                 auto* chooser = dynamic_cast<CObjectTypeDlg*>(CWnd::FromHandlePermanent(window));
                 ASSERT_NE(chooser, nullptr);
                 ChooseIn(chooser->m_pTypeBox, floor);
                 chooser->PostMessage(WM_PRESSOK);
             });
             WhenCreateDialog(program, "Create Floor",
                              [](CCreateDlg& dialog) { TypeName(dialog, "Third floor"); });
             Menu('e', "Create Component...");
         },
         true},
        {"a component deleted", thirdFloor,
         [&] {
             auto isDeleteDialog = [](HWND window) {
                 return dynamic_cast<CDeleteDlg*>(CWnd::FromHandlePermanent(window)) != nullptr;
             };
             program.WhenWindowAppears(isDeleteDialog, [this](HWND window) {
                 program.WhenIdle([this, window] { ClickOn(program.FindById(window, IDOK)); });
             });
             ChooseInNameBox(ComponentNamed("FLOOR", "Third floor"), FloorState, "- delete -");
         },
         true},
        {"a project setting", title, [&] { TypeInProjectData(ProjectTitleEdit, "Renamed office"); }, true},
        {"a weather file chosen", weather, [&] { ChooseWeatherFile("TMY\\NEWYORNY.BIN"); }, true},
        {"the same weather file chosen again", weather, [&] { ChooseWeatherFile("TMY\\NEWYORNY.BIN"); },
         false},
        // What a screen or dialog shows, which the project file does not
        // keep: shown at once, and nothing to save.
        {"the building spreadsheet's table chosen", SavedProject,
         [&] {
             CKAPSpread* grid = BuildingTable("Windows");
             ASSERT_NE(grid, nullptr);
             EXPECT_EQ(grid->m_nConfigIndex, 5) << "the windows shown";
         },
         false},
        {"the schedule editor's compare-weeks mode chosen", SavedProject,
         [&] {
             ChooseCompareWeeksMode(CompareByDateButton);
             const void* mode = GetCurrentDoc()->GetProjectDataPtr(1611);
             ASSERT_NE(mode, nullptr);
             EXPECT_EQ(*static_cast<const int16_t*>(mode), 1) << "the weeks compared by date";
         },
         false},
        // A double click opens the cell's edit with the caret after its
        // text, so what is typed is added to it: "1.501.8" is no number,
        // and is told so as the data window tells it.
        {"an entry the spreadsheet refuses", windowHeight,
         [&] {
             CKAPSpread* grid = BuildingTable("Windows");
             ASSERT_NE(grid, nullptr);
             ASSERT_EQ(CellText(grid, 1, 1), NameOf(window, GETVYNFIRSTREFERENCEINDEX(window)));
             int32_t height = 0;
             for (int32_t column = 1; column <= 12 && !height; ++column) {
                 grid->SelectColumnDefinition(column, 1);
                 if (grid->m_pColumn && grid->m_pColumn->m_strTitle == "Height")
                     height = column;
             }
             ASSERT_GT(height, 0) << "the Height column";
             const std::string shown = CellText(grid, height, 1);
             const size_t boxes = program.MessageBoxesShown().size();
             program.AnswerMessageBox("Not a number.", IDOK);
             ASSERT_NO_FATAL_FAILURE(DoubleClickCell(grid, height, 1));
             program.TypeText("1.8\n");
             program.PumpUntilIdle();
             ASSERT_EQ(program.MessageBoxesShown().size(), boxes + 1) << "the refusal is told";
             const std::string told = program.MessageBoxesShown().back().text;
             grid =
                 dynamic_cast<CKAPSpread*>(CWnd::FromHandlePermanent(program.FindByClass(spread::ClassName)));
             ASSERT_NE(grid, nullptr);
             EXPECT_EQ(CellText(grid, height, 1), shown) << "the stored height shown again";
             // The same entry in the window's data window.
             SETACTIVEVYNREFERENCE(GETVYNFIRSTREFERENCEINDEX(window), 0, 1);
             ASSERT_NO_FATAL_FAILURE(Show(WindowState));
             program.AnswerMessageBox("Not a number.", IDOK);
             TypeIntoEdit(View()->GetDlgItem(WindowHeightEdit), "1.501.8");
             ASSERT_EQ(program.MessageBoxesShown().size(), boxes + 2);
             EXPECT_EQ(told, program.MessageBoxesShown().back().text) << "as the data window tells it";
         },
         false},
    };
    for (const auto& each : roads) {
        SCOPED_TRACE(each.road);
        const std::string before = each.read();
        each.change();
        const std::string after = each.read();
        EXPECT_EQ(after != before, each.changes) << before << " -> " << after;
        EXPECT_EQ(ExitAndOpenAgain(each.changes), each.changes) << "Exit asks to save exactly then";
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(each.read(), after) << "saved and opened again";
    }
    EXPECT_FALSE(ExitAndOpenAgain(false)) << "a project opened and left alone";
}

// Every text the project file keeps, entered through the control a person
// gives it with, at the longest the control takes: the project holds what
// the control showed, and holds it whole when saved and opened again.
TEST_F(ProjectChanges, EachTextTheProjectKeepsReadsBackWholeAtTheLongestItsControlTakes)
{
    ASSERT_NO_FATAL_FAILURE(StartOnSample());
    ASSERT_NO_FATAL_FAILURE(InstallLongWeatherDirectories());
    const std::string typed = "Sixty characters typed into a text field, more than it takes";
    ASSERT_EQ(typed.size(), 60u);
    const std::string kept = typed.substr(0, 40);
    auto text = [](CString ProjectSettings::*field) {
        return [field] { return std::string(static_cast<LPCSTR>(GetCurrentDoc()->*field)); };
    };
    const struct {
        const char* road;
        std::function<std::string()> read;
        std::function<void()> enter;
        std::string entered;
    } texts[] = {
        {"the title typed in Project Data", text(&ProjectSettings::m_strProjectTitle),
         [&] { TypeInProjectData(29002, typed); }, kept},
        {"the title at its longest typed over", text(&ProjectSettings::m_strProjectTitle),
         [&] { TypeInProjectData(29002, "Renamed office"); }, "Renamed office"},
        {"the weather location typed in Project Data", text(&ProjectSettings::m_strWeatherLocation),
         [&] { TypeInProjectData(29003, typed); }, kept},
        {"the weather file typed in Project Data", text(&ProjectSettings::m_strWeatherFile),
         [&] { TypeInProjectData(29004, typed); }, kept},
        {"the weather file chosen in its dialog", text(&ProjectSettings::m_strWeatherFile),
         [&] { ChooseWeatherFile(std::string(WeatherDirectory40).append("\\NEWYORNY.BIN").c_str()); },
         std::string(WeatherDirectory40) + "\\NEWYORNY"},
        {"the user library chosen in Project Data", text(&ProjectSettings::m_strUserLibrary),
         [&] {
             program.WhenWindowAppears("Project Data", [this](HWND dialog) {
                 program.WhenIdle([this, dialog] {
                     if (auto* box = Find<CComboBox>(CWnd::FromHandle(dialog), LibraryBox))
                         ChooseInList(*box, "USERLIB.LIB");
                     ClickOn(program.FindById(dialog, IDOK));
                 });
             });
             Menu('e', "Project Data...");
         },
         "USERLIB.LIB"},
        {"the title typed in File New, and the input file named in Save Project As",
         [] {
             return std::string(static_cast<LPCSTR>(GetCurrentDoc()->m_strProjectTitle)) + " | " +
                    static_cast<LPCSTR>(GetCurrentDoc()->m_strInputFile);
         },
         [&] {
             NewProject([&](HWND dialog, UINT title) { TypeOver(dialog, title, typed); });
             EXPECT_STREQ(GetCurrentDoc()->m_strProjectTitle, kept.c_str());
             // A new project is saved under names of its own; the input
             // file's name takes eight characters and the extension.
             SaveNewProjectAs("TEXTS", "ABCDEFGH");
         },
         kept + " | ABCDEFGH.INP"},
    };
    for (const auto& each : texts) {
        SCOPED_TRACE(each.road);
        each.enter();
        EXPECT_EQ(each.read(), each.entered) << "what the control took";
        ExitAndOpenAgain(GetCurrentDoc()->IsModified());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(each.read(), each.entered) << "saved and opened again";
    }
}

// What a person can type or paste into the texts the project keeps, through
// Project Data's title, weather location and weather file: each shows what
// the project keeps at once (a pasted tab or other control character as a
// blank, a double quote as an apostrophe, a pasted cell's line end and
// what follows it dropped, characters above 127 as they are); saved, the
// project is listed by the open dialog and by the list both programs fill
// through, and opens with each text as it showed. New Project's title
// takes each the same way.
TEST_F(ProjectChanges, WhatIsTypedOrPastedIntoAKeptTextIsWhatTheProjectOpensWith)
{
    ASSERT_NO_FATAL_FAILURE(StartOnSample());
    const std::vector<typedtexts::Entry> entries = typedtexts::Entries(CVeloraDoc::KeptTextLength);
    const UINT fields[] = {ProjectTitleEdit, WeatherLocationEdit, WeatherFileEdit};
    auto kept = [] {
        const CVeloraDoc* document = GetCurrentDoc();
        return std::vector<std::string>{static_cast<LPCSTR>(document->m_strProjectTitle),
                                        static_cast<LPCSTR>(document->m_strWeatherLocation),
                                        static_cast<LPCSTR>(document->m_strWeatherFile)};
    };
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.what);
        const std::vector<std::string> expected(3, entry.kept);
        std::vector<std::string> shown;
        program.WhenWindowAppears("Project Data", [&](HWND dialog) {
            program.WhenIdle([&, dialog] {
                for (UINT field : fields)
                    shown.push_back(EnterOver(dialog, field, entry));
                ClickOn(program.FindById(dialog, IDOK));
            });
        });
        Menu('e', "Project Data...");
        EXPECT_EQ(shown, expected) << "what the controls show";
        EXPECT_EQ(kept(), expected) << "what the project took";
        const CString path = GetCurrentDoc()->GetPathName();
        EXPECT_TRUE(ExitAndOpenAgain(true));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(kept(), expected) << "saved and opened again";
        // Listed by the open dialog at the start, and by the list both
        // programs fill through.
        std::string listed = "(not listed)";
        CProjectList& projects = GetProjectList();
        for (int i = 0; i < projects.GetCount(); ++i)
            if (projects.GetElement(i)->m_strPath.CompareNoCase(path) == 0)
                listed = static_cast<LPCSTR>(projects.GetElement(i)->m_strTitle);
        EXPECT_EQ(listed, entry.kept);
        CString directory = ProjectDirectory;
        directory = directory.Left(directory.GetLength() - 1);
        CProjectList list;
        EXPECT_STREQ(list.AppendProjectFile(ProjectName + ".VLP", directory), "");
        ASSERT_EQ(list.GetCount(), 1);
        EXPECT_EQ(std::string(list.GetElement(0)->m_strTitle), entry.kept);
    }
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.what);
        NewProject([&](HWND dialog, UINT title) { EnterOver(dialog, title, entry); });
        EXPECT_EQ(std::string(GetCurrentDoc()->m_strProjectTitle), entry.kept) << "New Project's title";
        GetCurrentDoc()->SetModifiedFlag(FALSE);
    }
}

// A project file written by hand whose title and weather location hold a
// tab, other control characters (the end-of-text mark among them) and a
// character above 127: the open dialog lists it by its title, and it opens
// with each text whole and is saved with them as they were.
TEST_F(ProjectChanges, AProjectWrittenByHandWithControlCharactersInItsTextsOpensWithThemWhole)
{
    namespace fs = std::filesystem;
    const projectfiles::File& handmade = projectfiles::Files[std::size(projectfiles::Files) - 1];
    ASSERT_STREQ(handmade.name, "HANDMADE");
    const std::string folder = dosfs::HostPath("C:\\VELORA\\PROJECTS\\HANDMADE");
    fs::create_directories(folder);
    ASSERT_TRUE(harness::WriteHostFile(folder + "/HANDMADE.VLP", projectfiles::Bytes(handmade)));
    fs::copy_file(dosfs::HostPath("C:\\VELORA\\PROJECTS\\SAMPLE\\SAMPLE.INP"), folder + "/SAMPLE.INP");
    const CString path = "c:\\velora\\projects\\handmade\\handmade.vlp";
    std::string listed;
    ASSERT_TRUE(WriteIniInt("options", "ConfirmExistence", 0));
    ASSERT_TRUE(Start(IDOK, "", [&](HWND dialog) {
        for (int i = 0; i < CProjectOpenDlg::m_pProjectList->GetCount(); ++i) {
            CString text;
            CProjectOpenDlg::m_pProjectList->GetText(i, text);
            if (std::string(text).find("(handmade)") != std::string::npos)
                listed = text;
        }
        ChooseListedProject(dialog, path);
    }));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(listed, std::string(handmade.title) + "  (handmade)");
    CVeloraDoc* document = GetCurrentDoc();
    ASSERT_EQ(document->GetPathName().CompareNoCase(path), 0);
    EXPECT_STREQ(document->m_strProjectTitle, handmade.title);
    EXPECT_STREQ(document->m_strWeatherLocation, "Chicago\tIL \x1A synth");
    EXPECT_STREQ(document->m_strWeatherFile, "TMY\\CHICAGIL");
    Menu('f', "Save");
    EXPECT_EQ(harness::ReadHostFile(folder + "/HANDMADE.VLP"), projectfiles::Bytes(handmade))
        << "saved as it was written";
}

// A weather file whose path is longer than a project file keeps is refused
// with a message that says so: the project keeps its weather file and is
// not marked, and the dialog stays open for another choice.
TEST_F(ProjectChanges, AWeatherFileWhosePathTheProjectCannotKeepIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(StartOnSample());
    ASSERT_NO_FATAL_FAILURE(InstallLongWeatherDirectories());
    CVeloraDoc* document = GetCurrentDoc();
    const CString before = document->m_strWeatherFile;
    const CString location = document->m_strWeatherLocation;
    program.AnswerMessageBox("a project file keeps", IDOK);
    ChooseWeatherFile(std::string(WeatherDirectory41).append("\\NEWYORNY.BIN").c_str());
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    const std::string told = program.MessageBoxesShown()[0].text;
    EXPECT_NE(told.find(std::string(WeatherDirectory41) + "\\NEWYORNY"), std::string::npos) << told;
    EXPECT_NE(told.find("41"), std::string::npos) << told;
    EXPECT_NE(told.find("40"), std::string::npos) << told;
    EXPECT_STREQ(document->m_strWeatherFile, before);
    EXPECT_STREQ(document->m_strWeatherLocation, location);
    EXPECT_FALSE(document->IsModified());
}

} // namespace

namespace {

// How a dialog is closed: its Cancel button, Escape, the close box (the
// system menu's Close), its Done button.
enum class Closing { Cancel, Escape, CloseBox, Done };

// Every dialog a person reaches that edits the project's settings or the
// model and has a Cancel button, with each kind of entry made in its
// controls, a component deleted or created in a dialog it opens among them:
// Cancel, Escape and the close box leave the project's settings and its
// model as a save writes them byte for byte as they were, the project not
// modified, the view as it was drawn, and Exit asks nothing; Done
// keeps what was shown.
TEST_F(ProjectChanges, CancelGivesBackWhatWasThereAndDoneKeepsIt)
{
    ASSERT_NO_FATAL_FAILURE(StartOnSample());
    // What a person does in the dialog's controls; `then` is called once
    // the dialog is back in its own loop, with nothing more to answer.
    using Then = std::function<void()>;
    using Entry = std::function<void(HWND, Then)>;
    // A text typed over the edit's; with `leave` Tab then takes it, else
    // the closing does (the caret still in the edit).
    auto typeInto = [this](UINT id, const char* text, bool leave = true) -> Entry {
        return [this, id, text, leave](HWND dialog, Then then) {
            ASSERT_NO_FATAL_FAILURE(TypeOver(dialog, id, text));
            if (leave)
                program.Key(VK_TAB);
            then();
        };
    };
    auto click = [this](UINT id) -> Entry {
        return [this, id](HWND dialog, Then then) {
            HWND control = program.FindById(dialog, static_cast<int>(id));
            ASSERT_TRUE(control);
            ClickOn(control);
            program.PumpUntilIdle();
            then();
        };
    };
    auto choose = [this](UINT id) -> Entry {
        return [this, id](HWND dialog, Then then) {
            auto* box =
                dynamic_cast<CComboBox*>(CWnd::FromHandlePermanent(program.FindById(dialog, int(id))));
            ASSERT_NE(box, nullptr);
            ASSERT_GE(box->GetCount(), 2);
            CString other;
            box->GetLBText(box->GetCurSel() == 0 ? 1 : 0, other);
            ChooseInList(*box, other);
            then();
        };
    };
    auto deletePeriod = [this](HWND dialog, Then then) { DeleteFirstRunPeriod(dialog, then); };
    // Run Calculations: Hourly Results Selection, Create Block named, its
    // subject chosen in the report block's dialog, Done there and in the
    // hourly dialog.
    auto createBlock = [this](HWND dialog, Then then) {
        auto isHourly = [](HWND window) {
            return dynamic_cast<CHourlySelDlg*>(CWnd::FromHandlePermanent(window)) != nullptr;
        };
        program.WhenWindowAppears(isHourly, [this](HWND hourly) {
            ClickOn(program.FindById(hourly, static_cast<int>(CHourlySelDlg::CreateBlockId)));
        });
        WhenCreateDialog(program, "Create Hourly Report Block",
                         [](CCreateDlg& create) { TypeName(create, "Cancelled block"); });
        program.WhenWindowAppears(
            [](HWND window) {
                return dynamic_cast<CReqRepBlockDlg*>(CWnd::FromHandlePermanent(window)) != nullptr;
            },
            [this, isHourly, then](HWND window) {
                auto* block = static_cast<CReqRepBlockDlg*>(CWnd::FromHandlePermanent(window));
                ChooseInList(*block->m_block.subjectBox, "WEATHER");
                ClickOn(program.FindById(window, IDOK));
                // Back in the hourly dialog with the block made: Done.
                program.WhenWindowAppears(
                    [isHourly](HWND shown) {
                        return isHourly(shown) && ::IsWindowEnabled(shown) &&
                               ComponentNamed("REPORT-BLOCK", "Cancelled block") > 0;
                    },
                    [this, then](HWND hourly) {
                        ClickOn(program.FindById(hourly, IDOK));
                        then();
                    });
            });
        ClickOn(program.FindById(dialog, static_cast<int>(HourlyResultsId)));
    };
    // What Run Calculations shows: its run periods, and the reports and
    // blocks its Hourly Results Selection lists; both closed again.
    auto runCalculationsShows = [this]() -> std::string {
        std::string shown;
        program.WhenWindowAppears("Run Calculations", [&](HWND dialog) {
            HWND list = program.FindById(dialog, static_cast<int>(RunPeriodListId));
            for (int i = 0; i < ::SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
                char text[256] = {};
                ::SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
                shown += std::string(text) + "\n";
            }
            program.WhenWindowAppears(
                [](HWND window) {
                    return dynamic_cast<CHourlySelDlg*>(CWnd::FromHandlePermanent(window)) != nullptr;
                },
                [&, dialog](HWND window) {
                    auto* hourly = static_cast<CHourlySelDlg*>(CWnd::FromHandlePermanent(window));
                    for (int16_t n = 0; hourly->m_pTree && n < hourly->m_pTree->GetNodeCount(); ++n)
                        shown += NameOf(VynCommandIndex("REPORT-BLOCK"),
                                        hourly->m_pTree->NodeReference(hourly->m_pTree->GetNodeOfNumber(n))) +
                                 "\n";
                    ::PostMessage(window, WM_COMMAND, IDOK, 0);
                    program.WhenIdle([dialog] { ::PostMessage(dialog, WM_COMMAND, IDCANCEL, 0); });
                });
            ::PostMessage(dialog, WM_COMMAND, HourlyResultsId, 0);
        });
        Menu('g', "Run Calculations");
        return shown;
    };
    // A window left open beside the dialog, moved to the screen's top left
    // corner, where the dialog is kept clear of it.
    HWND besides = {};
    auto leaveOpen = [this, &besides](std::function<void()> open, const char* caption) {
        return [this, &besides, open, caption] {
            open();
            program.PumpUntilIdle();
            besides = TopLevelWindowCaptioned(caption);
            ASSERT_TRUE(besides) << caption;
            ::SetWindowPos(besides, HWND(), 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            // Back to the main window, by a click on its caption.
            RECT main{};
            ::GetWindowRect(frame->m_hWnd, &main);
            program.Click(main.right - 100, main.top + 8);
            program.PumpUntilIdle();
            ASSERT_EQ(::GetActiveWindow(), frame->m_hWnd);
        };
    };
    // In the window left open: the entry of the list clicked for, then
    // Done, as a person clicks; the dialog moved aside first.
    auto chooseBesides = [this, &besides](UINT listId, const char* entry) -> Entry {
        return [this, &besides, listId, entry](HWND dialog, Then then) {
            RECT left{}, right{};
            ::GetWindowRect(besides, &left);
            ::GetWindowRect(dialog, &right);
            ::SetWindowPos(dialog, HWND(), left.right + 4, right.top, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            program.PumpUntilIdle();
            HWND list = program.FindById(besides, static_cast<int>(listId));
            ASSERT_TRUE(list);
            auto* box = dynamic_cast<CComboBox*>(CWnd::FromHandlePermanent(list));
            ASSERT_NE(box, nullptr);
            const int index = box->FindStringExact(-1, entry);
            ASSERT_GE(index, 0) << entry;
            ASSERT_NE(box->GetCurSel(), index) << entry;
            ClickOn(list);
            program.PumpUntilIdle();
            if (box->GetDroppedState()) {
                RECT dropped{};
                box->SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
                const int row = static_cast<int>(box->SendMessage(CB_GETITEMHEIGHT, 0));
                program.Click(dropped.left + 4, dropped.top + 1 + index * row + row / 2);
                program.PumpUntilIdle();
            }
            ClickOn(program.FindById(besides, IDOK));
            program.PumpUntilIdle();
            then();
        };
    };
    auto attachmentsOfAWall = [this] {
        SETACTIVEVYNREFERENCE(ComponentNamed("EXTERIOR-WALL", "South wall ground"), 0, 1);
        ASSERT_NO_FATAL_FAILURE(Show(ExteriorWallState));
        Menu('e', "Attachments...");
    };
    auto constructionsSheet = [this] { frame->NavigateTo(ConstructionsPage); };
    auto projectData = [this] { Menu('e', "Project Data..."); };
    auto saveAs = [this] { Menu('f', "Save As..."); };
    auto runCalculations = [this] { Menu('g', "Run Calculations"); };
    auto title = [] { return std::string(GetCurrentDoc()->m_strProjectTitle); };

    const struct {
        const char* road;
        std::function<void()> open;
        const char* dialog; // its caption
        Entry entry;
        Closing closing;
        bool changes;
        std::function<std::string()> shows; // what a screen shows of what the entry changes
        bool snapshot;                      // the model as it was is written meanwhile
        // Opens a window left open beside the dialog, where the entry is
        // made: the window takes no input while the dialog shows.
        std::function<void()> besides = nullptr;
    } rows[] = {
        {"Project Data: a title typed, Cancel", projectData, "Project Data",
         typeInto(ProjectTitleEdit, "Title A"), Closing::Cancel, false, nullptr, false},
        {"Project Data: Exterior walls unticked, Cancel", projectData, "Project Data",
         click(ExteriorWallsBox), Closing::Cancel, false, nullptr, false},
        {"Project Data: a 3-D rendering chosen, Cancel", projectData, "Project Data", choose(RenderingBox),
         Closing::Cancel, false, nullptr, false},
        {"Project Data: a construction graph chosen, Cancel", projectData, "Project Data",
         click(BothGraphsButton), Closing::Cancel, false, nullptr, false},
        {"Project Data: a latitude typed, Escape", projectData, "Project Data",
         typeInto(LatitudeEdit, "12.5"), Closing::Escape, false, nullptr, false},
        {"Project Data: a title typed, the close box", projectData, "Project Data",
         typeInto(ProjectTitleEdit, "Title B"), Closing::CloseBox, false, nullptr, false},
        {"Project Data - Save As: a title typed, Escape", saveAs, "Project Data - Save As",
         typeInto(ProjectTitleEdit, "Title C"), Closing::Escape, false, nullptr, false},
        {"Project Data - Save As: a 3-D rendering chosen, the close box", saveAs, "Project Data - Save As",
         choose(RenderingBox), Closing::CloseBox, false, nullptr, false},
        {"Project Data - Save As: Exterior walls unticked, Escape", saveAs, "Project Data - Save As",
         click(ExteriorWallsBox), Closing::Escape, false, nullptr, false},
        {"Run Calculations: the run period deleted, Cancel", runCalculations, "Run Calculations",
         deletePeriod, Closing::Cancel, false, runCalculationsShows, true},
        {"Run Calculations: an hourly report block created, the close box", runCalculations,
         "Run Calculations", createBlock, Closing::CloseBox, false, runCalculationsShows, true},
        {"Project Data, Component Attachments left open: another space chosen there for the wall, and Done "
         "there; Cancel",
         projectData, "Project Data", chooseBesides(WallSpaceBox, "Meeting room ground"), Closing::Cancel,
         false, nullptr, false, leaveOpen(attachmentsOfAWall, "Component Attachments")},
        {"Project Data, a construction's sheet left open: another type chosen there, and Done there; Cancel",
         projectData, "Project Data", chooseBesides(ConstructionTypeBox, "U-VALUE"), Closing::Cancel, false,
         nullptr, false, leaveOpen(constructionsSheet, "Constructions, Layers and Materials")},
        {"Project Data: Exterior walls unticked, Done", projectData, "Project Data", click(ExteriorWallsBox),
         Closing::Done, true, nullptr, false},
    };
    // Where the model as it was is written, when a change needs it.
    const std::string snapshots = program.Drives().DriveC() + "/~VELORA";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.road);
        if (row.besides) {
            ASSERT_NO_FATAL_FAILURE(row.besides());
        }
        auto* document = static_cast<CVeloraDoc*>(frame->GetActiveDocument());
        ASSERT_NE(document, nullptr);
        ASSERT_FALSE(document->IsModified());
        const std::string shownBefore = row.shows ? row.shows() : std::string();
        const std::string before = Written();
        const std::string titleBefore = title();
        // The view as it was drawn: its client area. The top row of its
        // border lies under the bar above it, where whichever of the two
        // painted last shows; a dialog closed over both has the bar, the
        // higher window, paint there after the view.
        auto viewAsDrawn = [&] {
            CRect client;
            View()->GetClientRect(&client);
            View()->ClientToScreen(&client);
            return program.PixelsIn(client);
        };
        const std::vector<COLORREF> drawnBefore = viewAsDrawn();
        HWND shown = {};
        bool changedWhileShown = false;
        bool snapshotWhileShown = false;
        auto close = [&](HWND dialog) {
            switch (row.closing) {
            case Closing::Cancel:
                ClickOn(program.FindById(dialog, IDCANCEL));
                break;
            case Closing::Escape:
                program.Key(VK_ESCAPE);
                break;
            case Closing::CloseBox:
                program.Post(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
                break;
            case Closing::Done:
                ClickOn(program.FindById(dialog, IDOK));
                break;
            }
        };
        program.WhenWindowAppears(row.dialog, [&](HWND dialog) {
            program.WhenIdle([&, dialog] {
                shown = dialog;
                row.entry(dialog, [&, dialog] {
                    program.WhenIdle([&, dialog] {
                        changedWhileShown = Written() != before;
                        snapshotWhileShown = std::filesystem::exists(snapshots);
                        close(dialog);
                    });
                });
            });
        });
        row.open();
        program.PumpUntilIdle();
        ASSERT_TRUE(shown) << "the dialog showed";
        EXPECT_FALSE(IsWindow(shown)) << "and closed";
        EXPECT_EQ(changedWhileShown, !row.besides) << "what the entry changed while the dialog showed";
        EXPECT_EQ(WindowsHeldOff(), "") << "every window takes input again";
        EXPECT_EQ(snapshotWhileShown, row.snapshot) << "the model as it was written only when needed";
        EXPECT_FALSE(std::filesystem::exists(snapshots)) << "and nothing of it left";
        EXPECT_EQ(Written() != before, row.changes) << "the settings and the model as a save writes them";
        EXPECT_EQ(document->IsModified(), row.changes);
        if (!row.changes) {
            EXPECT_EQ(title(), titleBefore) << "the caption's title";
            EXPECT_EQ(DifferingPixels(viewAsDrawn(), drawnBefore), 0u) << "the view as it was drawn";
            if (row.shows) {
                EXPECT_EQ(row.shows(), shownBefore) << "what the screens show of it";
            }
        }
        EXPECT_EQ(ExitAndOpenAgain(row.changes), row.changes) << "Exit asks to save exactly then";
        ASSERT_NE(frame, nullptr);
    }
}

} // namespace

namespace {

// A Cancel that cannot read back the picture of the model it had written
// (damaged meanwhile) says so and leaves the project modified: Exit asks
// to save it, and No keeps the project as it was saved.
TEST_F(ProjectChanges, ACancelThatCannotReadItsPictureBackSaysSoAndLeavesTheProjectModified)
{
    ASSERT_NO_FATAL_FAILURE(StartOnSample());
    const std::string saved = Written();
    const std::string snapshots = program.Drives().DriveC() + "/~VELORA";
    int damaged = 0;
    program.WhenWindowAppears("Run Calculations", [&](HWND dialog) {
        program.WhenIdle([&, dialog] {
            DeleteFirstRunPeriod(dialog, [&, dialog] {
                program.WhenIdle([&, dialog] {
                    namespace fs = std::filesystem;
                    if (fs::exists(snapshots))
                        for (const auto& file : fs::recursive_directory_iterator(snapshots))
                            if (file.is_regular_file() &&
                                file.path().filename().string().starts_with("CANCEL")) {
                                harness::WriteHostFile(file.path().string(), "NOT A BUILDING DESCRIPTION\n");
                                ++damaged;
                            }
                    ClickOn(program.FindById(dialog, IDCANCEL));
                });
            });
        });
    });
    program.AnswerMessageBox("could not be put back as it was", IDOK);
    Menu('g', "Run Calculations");
    program.PumpUntilIdle();
    ASSERT_EQ(damaged, 1) << "the picture written";
    ASSERT_FALSE(program.MessageBoxesShown().empty());
    EXPECT_NE(program.MessageBoxesShown().back().text.find("could not be put back as it was"),
              std::string::npos);
    EXPECT_TRUE(GetCurrentDoc()->IsModified());
    EXPECT_FALSE(std::filesystem::exists(snapshots)) << "nothing of the picture left";
    program.AnswerMessageBox("Save Changes", IDNO);
    EXPECT_TRUE(ExitAndOpenAgain(false)) << "Exit asked to save";
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Written(), saved) << "the project as it was saved";
}

// One click on Done in "Project Data - Save As", right after a title is
// typed, takes the title from the edit and goes on to "Save Project As",
// whatever was changed before: a change made earlier is not taken again
// with the title (a 3-D setting, a moved space would have the dialog made
// again between the press and the release, and the click lost). Save As
// cancelled there gives the title back.
TEST_F(ProjectChanges, OneClickOnDoneAfterATitleIsTypedGoesOnToSaveAs)
{
    ASSERT_NO_FATAL_FAILURE(StartOnSample());
    auto untickExteriorWalls = [this](int closing) {
        return [this, closing] {
            program.WhenWindowAppears("Project Data", [this, closing](HWND dialog) {
                ClickOn(program.FindById(dialog, ExteriorWallsBox));
                program.PumpUntilIdle();
                ClickOn(program.FindById(dialog, closing));
            });
            Menu('e', "Project Data...");
        };
    };
    const struct {
        const char* before;
        std::function<void()> change;
    } roads[] = {
        {"nothing", [] {}},
        {"Exterior walls unticked in Project Data, Done", untickExteriorWalls(IDOK)},
        {"Exterior walls unticked in Project Data, Cancel", untickExteriorWalls(IDCANCEL)},
        {"a space's X typed in the floor view",
         [this] {
             ASSERT_NO_FATAL_FAILURE(Show(FloorViewState));
             TypeIntoEdit(View()->GetDlgItem(SpaceXEdit), "12.5");
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.before);
        road.change();
        const std::string before = std::string(GetCurrentDoc()->m_strProjectTitle);
        const bool modified = GetCurrentDoc()->IsModified();
        std::string titleAtSaveAs;
        program.WhenWindowAppears("Project Data - Save As", [this](HWND dialog) {
            ASSERT_NO_FATAL_FAILURE(TypeOver(dialog, ProjectTitleEdit, "Other title"));
            ClickOn(program.FindById(dialog, IDOK));
        });
        program.WhenWindowAppears("Save Project As", [&](HWND dialog) {
            titleAtSaveAs = std::string(GetCurrentDoc()->m_strProjectTitle);
            ClickOn(program.FindById(dialog, IDCANCEL));
        });
        Menu('f', "Save As...");
        EXPECT_EQ(titleAtSaveAs, "Other title")
            << "Save Project As showed after one click, with the title typed";
        EXPECT_EQ(std::string(GetCurrentDoc()->m_strProjectTitle), before);
        EXPECT_EQ(GetCurrentDoc()->IsModified(), modified);
        GetCurrentDoc()->SetModifiedFlag(FALSE);
        EXPECT_FALSE(ExitAndOpenAgain(false));
        ASSERT_NE(frame, nullptr);
    }
}

} // namespace
