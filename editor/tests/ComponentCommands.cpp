// The Edit menu's component commands on the sample project: the invalid
// components, the attachments of a module, a save to the user library with
// the children and named components, and a creation from a library entry.
#include "apphost.h"
#include "creationanswers.h"

#include "base/inifile.h"
#include "commands/componentcommands.h"
#include "commands/navigation.h"
#include "dialogs/badcompsdlg.h"
#include "dialogs/createdlgs.h"
#include "dialogs/deletedlg.h"
#include "dialogs/librarydlgs.h"
#include "dialogs/renamelinkdlg.h"
#include "res/veloraids.h"
#include "screens/kapcombo.h"
#include "screens/kapedit.h"
#include "screens/screenpaint.h"
#include "vynnames.h"

#include "harness/scratch.h"
#include "keyvant/keyvant.h"
#include "panorix/panorix.h"
#include "panorix/pxlibrary.h"
#include "tessaro/tessaro.h"
#include "win/filesystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ComponentName(LONG command, LONG reference)
{
    char name[33] = {};
    VYNSYMBOLINDEXTONAME(VYNCOMREFTOSYMBOLINDEX(command, reference, 0, 0, 0, 0, 0), name);
    return name;
}

// A floor whose keyword names its space, and in the space a partition whose
// keyword names the space it stands in.
constexpr const char* NamingEachOther = "$UNITS METRIC\n"
                                        "\"Lib floor\" = FLOOR\n"
                                        "   SPACES = ( \"Lib room\" )\n"
                                        "   ..\n"
                                        "\"Lib room\" = SPACE\n"
                                        "   PEOPLE-SCHEDULE = \"Office occupancy\"\n"
                                        "   LIGHT-SCHEDULE = \"Office occupancy\"\n"
                                        "   EQUIP-SCHEDULE = \"Office occupancy\"\n"
                                        "   ..\n"
                                        "\"Lib partition\" = INTERIOR-WALL\n"
                                        "   CONSTRUCTION = \"Partition\"\n"
                                        "   NEXT-TO = \"Lib room\"\n"
                                        "   ..\n";

class ComponentCommands : public AppHost {
protected:
    void SetUp() override
    {
        AppHost::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_NE(frame, nullptr);
        document = static_cast<CVeloraDoc*>(frame->GetActiveDocument());
        ASSERT_NE(document, nullptr);
    }
    void TearDown() override
    {
        if (document)
            document->SetModifiedFlag(FALSE);
        AppHost::TearDown();
    }

    std::string HostPath(const std::string& underDriveC)
    {
        return program.Drives().DriveC() + "/" + underDriveC;
    }
    void Command(UINT id)
    {
        frame->SendMessage(WM_COMMAND, id);
        program.PumpUntilIdle();
    }
    std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        for (const auto& box : program.MessageBoxesShown())
            texts.push_back(box.text);
        return texts;
    }
    // Imports an input file through File, Import.
    void Import(const char* text)
    {
        fs::create_directories(HostPath("IMPORT"));
        ASSERT_TRUE(harness::WriteHostFile(HostPath("IMPORT/ADDED.INP"), text));
        program.WhenWindowAppears("Open", [](HWND dialog) {
            SetDlgItemText(dialog, edt1, "C:\\IMPORT\\ADDED.INP");
            PostMessage(dialog, WM_COMMAND, IDOK, 0);
        });
        Command(ID_FILE_IMPORT);
    }
    // The next idle ends the open coded dialog of the class: `answer` sets
    // its controls or members and says how it ends (IDOK, IDCANCEL, 3:
    // dismissed, or Closed: the answer closed it).
    static constexpr int Closed = 0;
    template <class Dialog> void Answer(std::function<int(Dialog&)> answer)
    {
        program.WhenIdle([answer] {
            auto* dialog = dynamic_cast<Dialog*>(CWnd::FromHandlePermanent(GetActiveWindow()));
            ASSERT_NE(dialog, nullptr) << "the dialog is not the one expected";
            int how = answer(*dialog);
            if (how == IDOK)
                dialog->PostMessage(WM_PRESSOK);
            else if (how == IDCANCEL)
                dialog->PostMessage(WM_PRESSCANCEL);
            else if (how != Closed)
                dialog->OnDismiss();
        });
    }

    CVeloraDoc* document = nullptr;
};

// ---------------------------------------------------------------------------
// Invalid Components
// ---------------------------------------------------------------------------

TEST_F(ComponentCommands, InvalidComponentsFindsNoneInTheSampleProject)
{
    program.AnswerMessageBox("No Bad Components Found", IDOK);
    Command(ID_EDIT_INVALIDCOMPONENTS);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"No Bad Components Found"});
}

// A broken component is listed; the one chosen becomes active and its
// place is shown; one chosen without a place to go says so.
TEST_F(ComponentCommands, InvalidComponentsListsABrokenComponentAndGoesToIt)
{
    LONG wall = VynCommandIndex("EXTERIOR-WALL");
    LONG broken = ComponentNamed("EXTERIOR-WALL", "North wall first");
    ASSERT_GT(broken, 0);
    ASSERT_NE(GETACTIVEVYNREFERENCE(wall), broken);
    VYNREFERRORFLAGRESET(broken, 1);
    uint16_t target = CommandToNavTarget(wall);
    ASSERT_GT(target, 0);

    std::vector<int32_t> listed;
    Answer<CBadCompsDlg>([&](CBadCompsDlg& dialog) {
        for (int i = 0; i < dialog.m_aReferences.GetSize(); ++i)
            listed.push_back(dialog.m_aReferences[i]);
        dialog.m_lReference = broken;
        dialog.m_nNavigationId = static_cast<int16_t>(target);
        return IDOK;
    });
    Command(ID_EDIT_INVALIDCOMPONENTS);
    EXPECT_EQ(listed, std::vector<int32_t>{broken});
    EXPECT_EQ(GETACTIVEVYNREFERENCE(wall), broken);
    EXPECT_EQ(CurrentModuleState, static_cast<int16_t>(target));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});

    int16_t state = CurrentModuleState;
    Answer<CBadCompsDlg>([&](CBadCompsDlg& dialog) {
        dialog.m_lReference = broken;
        dialog.m_nNavigationId = 0;
        return IDOK;
    });
    program.AnswerMessageBox("Navigation ID Not Found", IDOK);
    Command(ID_EDIT_INVALIDCOMPONENTS);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Navigation ID Not Found"});
    EXPECT_EQ(CurrentModuleState, state);
}

// An import that reports errors checks the components afterwards.
TEST_F(ComponentCommands, AnImportWithErrorsChecksTheComponents)
{
    program.AnswerMessageBox("No Bad Components Found", IDOK);
    Import("$UNITS METRIC\n\"Odd\" = NO-SUCH-COMMAND\n   ..\n");
    std::vector<std::string> texts = BoxTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "No Bad Components Found"), texts.end());
}

// ---------------------------------------------------------------------------
// Attachments
// ---------------------------------------------------------------------------

TEST_F(ComponentCommands, AttachmentsListTheModulesCategoryInTheAttachmentsDialog)
{
    const struct {
        int16_t state;
        int16_t category;
    } cases[] = {{27, 57}, {5, 0}, {9, 5}, {35, 65}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.state);
        CurrentModuleState = each.state;
        document->m_nComponentList = -1;
        Command(ID_EDIT_ATTACHMENTS);
        EXPECT_EQ(document->m_nComponentList, each.category);
        HWND dialog = program.FindByText("Component Attachments");
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(IsWindowVisible(dialog)) << "the modeless dialog is shown";
        auto* attachments = static_cast<CKAPDlg*>(CWnd::FromHandlePermanent(dialog));
        EXPECT_EQ(attachments->m_nScreenId, 2507);
        DestroyWindow(dialog);
        program.PumpUntilIdle();
    }
    EXPECT_FALSE(document->IsModified());
}

// The attachments dialog shows the active component of the module's list by
// name and, in the boxes that offer the others, the component it belongs to
// and each component its keywords name.
TEST_F(ComponentCommands, AttachmentsShowTheActiveComponentAndTheComponentsItNames)
{
    const struct {
        int16_t state;
        const char* command;
        const char* name;
        std::vector<std::string> attached;
    } cases[] = {
        {5, "SPACE", "Meeting room ground", {"Ground floor", "Meeting room plan", "Office occupancy"}},
        {7, "EXTERIOR-WALL", "North wall first", {"Open office first", "Outer wall"}},
        {10,
         "INTERIOR-WALL",
         "Meeting wall ground",
         {"Open office ground", "Partition", "Meeting room ground"}},
        {9, "DOOR", "Entrance", {"South wall ground", "Door, steel insulated"}},
        {17, "CIRCULATION-LOOP", "Hot water", {"HW loop pump"}},
        {32, "CHW-METER", "Chilled water meter", {"Chilled water"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        LONG reference = ComponentNamed(each.command, each.name);
        ASSERT_GT(reference, 0);
        SETACTIVEVYNREFERENCE(reference, 0, 1);
        CurrentModuleState = each.state;
        Command(ID_EDIT_ATTACHMENTS);
        HWND dialog = program.FindByText("Component Attachments");
        ASSERT_TRUE(dialog);
        std::vector<std::string> shown;
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            auto* combo = dynamic_cast<CComboBox*>(CWnd::FromHandlePermanent(child));
            if (!combo || !IsWindowVisible(child) || combo->GetCurSel() < 0)
                continue;
            CString text;
            combo->GetLBText(combo->GetCurSel(), text);
            shown.emplace_back(static_cast<LPCSTR>(text));
        }
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), each.name) << "the active component comes first";
        for (const std::string& attached : each.attached)
            EXPECT_NE(std::find(shown.begin(), shown.end(), attached), shown.end()) << attached;
        DestroyWindow(dialog);
        program.PumpUntilIdle();
    }
}

TEST_F(ComponentCommands, ComponentCommandsAreEnabledWithAModelInTheirModules)
{
    CMenu* edit = frame->GetMenu()->GetSubMenu(1);
    auto enabled = [&](UINT id) {
        frame->SendMessage(WM_INITMENUPOPUP, edit->m_hMenu.value(), MAKELPARAM(1, FALSE));
        return !(edit->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED);
    };
    CurrentModuleState = 7;
    EXPECT_TRUE(enabled(ID_EDIT_DELETECOMPONENT));
    EXPECT_TRUE(enabled(ID_EDIT_SAVETOLIBRARY));
    EXPECT_TRUE(enabled(ID_EDIT_ATTACHMENTS));
    EXPECT_TRUE(enabled(ID_EDIT_INVALIDCOMPONENTS));
    CurrentModuleState = 1;
    EXPECT_TRUE(enabled(ID_EDIT_DELETECOMPONENT));
    EXPECT_FALSE(enabled(ID_EDIT_SAVETOLIBRARY));
    EXPECT_FALSE(enabled(ID_EDIT_ATTACHMENTS));
}

// ---------------------------------------------------------------------------
// Save to the user library
// ---------------------------------------------------------------------------

class SaveToLibrary : public ComponentCommands {
protected:
    void SetUp() override
    {
        ComponentCommands::SetUp();
        // The second library of the installation is the project's.
        document->m_strUserLibrary = "USERLIB.LIB";
        document->m_nUserLibraryIndex = 1;
        library = PXGETLIBRARY(1, 0);
        ASSERT_NE(library, nullptr);
        entriesBefore = library->m_entries.GetSize();
        fileBefore = LibraryText();
    }

    std::string LibraryText() { return harness::ReadHostFile(HostPath("VELORA/QENZ/USERLIB.LIB")); }
    // The headers added to the library file, in file order.
    std::vector<std::string> AddedHeaders()
    {
        std::vector<std::string> headers;
        std::string added = LibraryText().substr(fileBefore.size());
        for (size_t at = added.find("$LIBRARY-ENTRY "); at != std::string::npos;
             at = added.find("$LIBRARY-ENTRY ", at + 1)) {
            std::string name = added.substr(at + 15, 32);
            headers.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
        }
        return headers;
    }
    // Answers the next entry dialogs with OK, one for each name given, and
    // records which component each was asked for.
    void AnswerEntries(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            Answer<CLibraryEntryDlg>([this, name](CLibraryEntryDlg& dialog) {
                asked.push_back(ComponentName(dialog.m_lCommand, dialog.m_lReference));
                dialog.m_pCategoryBox->SetCurSel(0); // uncategorized
                dialog.m_pNameEdit->SetWindowText(name.c_str());
                dialog.m_pDescription1Edit->SetWindowText("Saved by a test");
                return IDOK;
            });
    }
    void Save(LONG command, LONG reference, int16_t children, int16_t references)
    {
        CLongArray visited;
        CStringArray names;
        WriteLibraryEntry(command, reference, 1, 1, 1, 1, children, references, frame, visited, names,
                          nullptr, frame);
        program.PumpUntilIdle();
    }

    CVYNLibrary* library = nullptr;
    int entriesBefore = 0;
    std::string fileBefore;
    std::vector<std::string> asked;
};

// The floor names its space and the partition names the space it stands
// in: every component is asked for and written once, children before their
// parents, and each entry is catalogued in the user library.
TEST_F(SaveToLibrary, ComponentsThatNameEachOtherAreWrittenOnce)
{
    Import(NamingEachOther);
    LONG floor = ComponentNamed("FLOOR", "Lib floor");
    ASSERT_GT(floor, 0);
    AnswerEntries({"E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8", "E9", "E10", "E11"});
    Save(VynCommandIndex("FLOOR"), floor, 1, 1);

    // "Plasterboard" is named twice by the layers' first keyword, "Office
    // day" seven times by "Office week".
    const std::vector<std::string> expected = {"Lib floor",        "Lib room",         "Lib partition",
                                               "Partition",        "Partition layers", "Plasterboard",
                                               "Block inner leaf", "Office occupancy", "Office week",
                                               "Office day",       "Closed day"};
    EXPECT_EQ(asked, expected);
    std::vector<std::string> headers = AddedHeaders();
    ASSERT_EQ(headers.size(), expected.size());
    auto written = [&](const char* component) {
        std::string entry =
            "E" + std::to_string(std::find(asked.begin(), asked.end(), component) - asked.begin() + 1);
        return std::find(headers.begin(), headers.end(), entry) - headers.begin();
    };
    EXPECT_LT(written("Lib partition"), written("Lib room"));
    EXPECT_LT(written("Lib room"), written("Lib floor"));
    EXPECT_EQ(headers.back(), "E1");

    EXPECT_EQ(library->m_entries.GetSize(), entriesBefore + static_cast<int>(headers.size()));
    EXPECT_TRUE(PXUNAMEINLIBRARY("E1", static_cast<int16_t>(VynCommandIndex("FLOOR")), 1));
}

// A user library that holds only its name and units takes its first entry
// at line 3, which does not stop the save: every child is offered. Stopping
// at a child offers no further child; the parent is still written.
TEST_F(SaveToLibrary, OnlyTheUserStopsTheSaveOfTheChildren)
{
    LONG wall = VynCommandIndex("EXTERIOR-WALL");
    LONG south = ComponentNamed("EXTERIOR-WALL", "South wall ground");
    ASSERT_GT(south, 0);
    const struct {
        bool stopAtFirstChild;
        std::vector<std::string> asked;
        std::vector<std::string> headers;
    } cases[] = {
        {false,
         {"South wall ground", "Entrance", "Window S2 ground", "Window S1 ground"},
         {"E2", "E3", "E4", "E1"}},
        {true, {"South wall ground", "Entrance"}, {"S1"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.stopAtFirstChild);
        ASSERT_TRUE(harness::WriteHostFile(HostPath("VELORA/QENZ/USERLIB.LIB"),
                                           "$LIBRARY-NAME User Library\n$UNITS METRIC\n"));
        fileBefore = LibraryText();
        asked.clear();
        if (each.stopAtFirstChild) {
            AnswerEntries({"S1"});
            Answer<CLibraryEntryDlg>([this](CLibraryEntryDlg& dialog) {
                asked.push_back(ComponentName(dialog.m_lCommand, dialog.m_lReference));
                return CLibraryEntryDlg::StopSaving;
            });
        } else {
            AnswerEntries({"E1", "E2", "E3", "E4"});
        }
        Save(wall, south, 1, 0);
        EXPECT_EQ(asked, each.asked);
        EXPECT_EQ(AddedHeaders(), each.headers);
    }
}

// A component the user does not save is not offered again when another
// element names it: "Office week" names "Office day" six times and "Closed
// day" four times.
TEST_F(SaveToLibrary, AComponentNotSavedIsNotOfferedAgain)
{
    AnswerEntries({"W1"});
    for (int i = 0; i < 2; ++i)
        Answer<CLibraryEntryDlg>([this](CLibraryEntryDlg& dialog) {
            asked.push_back(ComponentName(dialog.m_lCommand, dialog.m_lReference));
            return CLibraryEntryDlg::SkipComponent;
        });
    Save(VynCommandIndex("WEEK-SCHEDULE"), ComponentNamed("WEEK-SCHEDULE", "Office week"), 0, 1);
    EXPECT_EQ(asked, (std::vector<std::string>{"Office week", "Office day", "Closed day"}));
    EXPECT_EQ(AddedHeaders(), std::vector<std::string>{"W1"});
}

// A U-name given twice in one save, in any case, is asked for again.
TEST_F(SaveToLibrary, AUNameUsedInTheSaveIsAskedForAgain)
{
    LONG construction = VynCommandIndex("CONSTRUCTION");
    program.AnswerMessageBox("already been used", IDOK);
    AnswerEntries({"Wall A", "wall a", "Wall B", "Board", "Block"});
    Save(construction, ComponentNamed("CONSTRUCTION", "Partition"), 0, 1);

    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"This U-Name has already been used.\nPlease pick another."});
    EXPECT_EQ(asked, (std::vector<std::string>{"Partition", "Partition layers", "Partition layers",
                                               "Plasterboard", "Block inner leaf"}));
    EXPECT_EQ(AddedHeaders(), (std::vector<std::string>{"Board", "Block", "Wall B", "Wall A"}));
}

// Through the save options: what is written is catalogued; a save that
// writes nothing, cannot open the library file, cannot write it or finds it
// in other units than the model catalogues nothing, changes nothing and
// says so, each in its own words.
TEST_F(SaveToLibrary, OnlyWrittenEntriesAreCatalogued)
{
    LONG material = VynCommandIndex("MATERIAL");
    LONG plasterboard = ComponentNamed("MATERIAL", "Plasterboard");
    const std::string path = "C:\\VELORA\\QENZ\\USERLIB.LIB";
    enum class File { Kept, Full, English, Gone };
    const struct {
        const char* name;
        int16_t statuses;
        File file;
        int added;
        std::string message;
    } cases[] = {
        {"Board 0", 0, File::Kept, 0, "\"Board 0\" was not saved to the library " + path + "."},
        {"Board 1", 1, File::Kept, 1, ""},
        {"Board 2", 1, File::Full, 0, "An unexpected error occurred while writing " + path + "."},
        {"Board 4", 1, File::English, 0,
         "\"Board 4\" was not saved to the library " + path +
             ": the library is in English units and the model in metric units."},
        {"Board 3", 1, File::Gone, 0,
         path + "\nCannot find this file.\nPlease verify that the correct path and file name are given."},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        if (each.file == File::Gone)
            fs::rename(HostPath("VELORA/QENZ/USERLIB.LIB"), HostPath("VELORA/QENZ/USERLIB.OLD"));
        const std::string metricLibrary = LibraryText();
        if (each.file == File::English) {
            ASSERT_EQ(TESSAROINPUTMETRIC(), 1) << "the model is metric";
            std::string english = metricLibrary;
            english.replace(english.find("$UNITS METRIC"), 13, "$UNITS ENGLISH");
            ASSERT_TRUE(harness::WriteHostFile(HostPath("VELORA/QENZ/USERLIB.LIB"), english));
        }
        // The file may not grow: the entry cannot be written.
        std::optional<harness::FileSizeLimit> full;
        if (each.file == File::Full) {
            full.emplace(LibraryText().size());
        }
        if (!each.message.empty())
            program.AnswerMessageBox("", IDOK);
        int boxes = static_cast<int>(program.MessageBoxesShown().size());
        int before = library->m_entries.GetSize();
        std::string text = LibraryText();
        Answer<CLibraryOptionsDlg>([&](CLibraryOptionsDlg& dialog) {
            ChooseIn(dialog.m_pComponentBox, plasterboard);
            for (CKAPButton* status : {dialog.m_pUserDataCheck, dialog.m_pUserDefaultDataCheck,
                                       dialog.m_pLinkedDataCheck, dialog.m_pLibraryDataCheck})
                Tick(status, each.statuses);
            return IDOK;
        });
        AnswerEntries({each.name});
        SaveComponentToLibrary(material, frame);
        full.reset();
        program.PumpUntilIdle();
        EXPECT_EQ(library->m_entries.GetSize(), before + each.added);
        EXPECT_EQ(PXUNAMEINLIBRARY(each.name, static_cast<int16_t>(material), 1), each.added > 0);
        if (each.file != File::Gone) {
            EXPECT_EQ(LibraryText() != text, each.added > 0);
        }
        std::vector<std::string> shown = BoxTexts();
        shown.erase(shown.begin(), shown.begin() + boxes);
        EXPECT_EQ(shown,
                  each.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{each.message});
        if (each.file == File::English) {
            ASSERT_TRUE(harness::WriteHostFile(HostPath("VELORA/QENZ/USERLIB.LIB"), metricLibrary));
        }
    }
}

// The Edit command: a user library must be assigned first; the chooser
// offers the types with an active component (a PARAMETER never is one), and
// the type chosen is saved.
TEST_F(SaveToLibrary, TheCommandSavesTheChosenTypeToAnAssignedUserLibrary)
{
    CurrentModuleState = 7; // the command is enabled in the modules
    const struct {
        const char* command;
        bool saved;
    } cases[] = {{"PARAMETER", false}, {"RUN-PERIOD", true}};
    const LONG period = GETACTIVEVYNREFERENCE(VynCommandIndex("RUN-PERIOD"));
    ASSERT_GT(period, 0);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.command);
        LONG chosen = VynCommandIndex(each.command);
        Answer<CObjectTypeDlg>([chosen, &each](CObjectTypeDlg& dialog) {
            EXPECT_EQ(dialog.m_nMode, 1);
            if (!each.saved) {
                EXPECT_LT(dialog.m_pTypeBox->FindItemData(chosen), 0) << "not offered";
                return IDCANCEL;
            }
            ChooseIn(dialog.m_pTypeBox, chosen);
            return IDOK;
        });
        if (each.saved) {
            Answer<CLibraryOptionsDlg>([period](CLibraryOptionsDlg& dialog) {
                ChooseIn(dialog.m_pComponentBox, period);
                return IDOK;
            });
            AnswerEntries({"Saved run period"});
        }
        Command(ID_EDIT_SAVETOLIBRARY);
    }
    EXPECT_EQ(asked, std::vector<std::string>{ComponentName(VynCommandIndex("RUN-PERIOD"), period)});
    EXPECT_EQ(AddedHeaders(), std::vector<std::string>{"Saved run period"});

    document->m_strUserLibrary = "";
    program.AnswerMessageBox("A user library", IDOK);
    Command(ID_EDIT_SAVETOLIBRARY);
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"A user library must first be assigned.  From the menu bar, "
                                       "select Edit - Project Data..."});
}

// The model's numbers would be read in the library's units: a model in
// other units than the user library saves nothing to it, and says why.
TEST_F(SaveToLibrary, AUserLibraryInOtherUnitsThanTheModelTakesNoEntry)
{
    CurrentModuleState = 7;
    ASSERT_EQ(READQENVYNINPUTFILE(0, 1, 0, 0), 0) << "a new model, in English units";
    ASSERT_EQ(TESSAROINPUTMETRIC(), 0);
    program.AnswerMessageBox("user library", IDOK);
    Command(ID_EDIT_SAVETOLIBRARY);
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"The user library USERLIB.LIB is in metric units and the "
                                       "model in English units: components cannot be saved to it."});
    EXPECT_EQ(LibraryText(), fileBefore);
    EXPECT_EQ(library->m_entries.GetSize(), entriesBefore);
}

// ---------------------------------------------------------------------------
// The user library, assigned in Project Data
// ---------------------------------------------------------------------------

class UserLibrary : public ComponentCommands {
protected:
    static constexpr UINT LibraryBox = 31515;

    // Edit, Project Data: `inside` works its user-library box, then the
    // button `closing` (Done) closes the dialog.
    void InProjectData(std::function<void(CKAPComboBox&)> inside, int closing = IDOK)
    {
        bool shown = false;
        program.WhenWindowAppears("Project Data", [this, inside, closing, &shown](HWND dialog) {
            program.WhenIdle([this, inside, closing, dialog, &shown] {
                shown = true;
                HWND box = program.FindById(dialog, static_cast<int>(LibraryBox));
                if (auto* list = dynamic_cast<CKAPComboBox*>(CWnd::FromHandlePermanent(box)))
                    inside(*list);
                else
                    ADD_FAILURE() << "Project Data has no user-library box";
                ClickOn(program.FindById(dialog, closing));
            });
        });
        program.ChooseMenuItem("Project Data...");
        program.Post(frame->m_hWnd, WM_SYSCOMMAND, SC_KEYMENU, 'e');
        program.PumpUntilIdle();
        EXPECT_TRUE(shown) << "Project Data opened";
    }
    static std::string Selected(CComboBox& box)
    {
        CString text;
        if (box.GetCurSel() >= 0)
            box.GetLBText(box.GetCurSel(), text);
        return std::string(text);
    }
    // The position of the library of that file in PANORIX's list, 0 if none.
    static int16_t PositionOf(const char* fileName)
    {
        for (int16_t i = 1; i < PXGETNUMBEROFLIBRARIES(); ++i)
            if (PXGETLIBRARY(i, 0)->m_strFileName.CompareNoCase(fileName) == 0)
                return i;
        return 0;
    }
    // The entries of the library table the component dialogs read.
    static int32_t LibraryTableCount()
    {
        int32_t count = 0;
        std::memcpy(&count, GETVYNLIBRARYTABLE(), sizeof count);
        return count;
    }
    // The editor ended and started again on the project it had open.
    void OpenAgain()
    {
        const CString path = document->GetPathName();
        Stop();
        ASSERT_TRUE(Start());
        ASSERT_NE(frame, nullptr);
        document = static_cast<CVeloraDoc*>(frame->GetActiveDocument());
        ASSERT_NE(document, nullptr);
        ASSERT_EQ(document->GetPathName().CompareNoCase(path), 0) << static_cast<LPCSTR>(path);
    }
    // The project names the library and has it loaded: its position found,
    // and its entries in the component dialogs' library table.
    void ExpectAssigned(const char* fileName)
    {
        EXPECT_STREQ(document->m_strUserLibrary, fileName);
        const int16_t position = PositionOf(fileName);
        ASSERT_GT(position, 0) << fileName << " is installed";
        EXPECT_EQ(document->m_nUserLibraryIndex, position);
        EXPECT_EQ(LibraryTableCount(), PXGETLIBRARY(position, 0)->m_entries.GetSize());
    }
};

// The road the refusal of Save Component To Library sends a person on:
// Project Data lists the installed user libraries by the file names a
// project keeps, none chosen while the project has none; the one chosen
// takes the component saved next, and the project saved and opened again
// names it and has it loaded.
TEST_F(UserLibrary, ChosenInProjectDataItTakesTheSavedComponentAndOpensWithTheProject)
{
    CurrentModuleState = 7; // the command is enabled in the modules
    ASSERT_STREQ(document->m_strUserLibrary, "") << "the sample names no user library";
    program.AnswerMessageBox("A user library must first be assigned", IDOK);
    Command(ID_EDIT_SAVETOLIBRARY);
    ASSERT_EQ(BoxTexts().size(), 1u);

    InProjectData([this](CKAPComboBox& box) {
        EXPECT_EQ(Entries(&box), (std::vector<ListEntry>{{"USERLIB.LIB", 0}}));
        EXPECT_EQ(Selected(box), "");
        ChooseInList(box, "USERLIB.LIB");
        EXPECT_EQ(Selected(box), "USERLIB.LIB");
    });
    ExpectAssigned("USERLIB.LIB");
    EXPECT_TRUE(document->IsModified());

    const std::string libraryFile = HostPath("VELORA/QENZ/USERLIB.LIB");
    const std::string before = harness::ReadHostFile(libraryFile);
    const LONG periods = VynCommandIndex("RUN-PERIOD");
    const LONG period = GETACTIVEVYNREFERENCE(periods);
    ASSERT_GT(period, 0);
    Answer<CObjectTypeDlg>([periods](CObjectTypeDlg& dialog) {
        ChooseIn(dialog.m_pTypeBox, periods);
        return IDOK;
    });
    Answer<CLibraryOptionsDlg>([period](CLibraryOptionsDlg& dialog) {
        ChooseIn(dialog.m_pComponentBox, period);
        return IDOK;
    });
    Answer<CLibraryEntryDlg>([](CLibraryEntryDlg& dialog) {
        dialog.m_pCategoryBox->SetCurSel(0); // uncategorized
        dialog.m_pNameEdit->SetWindowText("Whole year");
        return IDOK;
    });
    Command(ID_EDIT_SAVETOLIBRARY);
    EXPECT_EQ(BoxTexts().size(), 1u) << "nothing more was told";
    const std::string after = harness::ReadHostFile(libraryFile);
    ASSERT_GT(after.size(), before.size());
    EXPECT_EQ(after.compare(0, before.size(), before), 0) << "the entry is appended";
    EXPECT_NE(after.find("$LIBRARY-ENTRY Whole year", before.size()), std::string::npos);
    EXPECT_TRUE(PXUNAMEINLIBRARY("Whole year", static_cast<int16_t>(periods), PositionOf("USERLIB.LIB")));

    Command(ID_FILE_SAVE);
    EXPECT_FALSE(document->IsModified());
    // The glazing keeps its link to the default library's entry: it was
    // never one of a user library's.
    const std::string input = harness::ReadHostFile(
        dosfs::HostPath(static_cast<LPCSTR>(document->m_strInputDir + document->m_strInputFile)));
    EXPECT_NE(input.find("LIBRARY-ENTRY \"Double clear 6/13/6\""), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(OpenAgain());
    ExpectAssigned("USERLIB.LIB");
    InProjectData([](CKAPComboBox& box) { EXPECT_EQ(Selected(box), "USERLIB.LIB"); });
    EXPECT_FALSE(document->IsModified());
}

// A library chosen and Cancel: the project has none again, unmarked, and
// Project Data shows none.
TEST_F(UserLibrary, CancelInProjectDataGivesBackTheProjectsLibrary)
{
    InProjectData([this](CKAPComboBox& box) { ChooseInList(box, "USERLIB.LIB"); }, IDCANCEL);
    EXPECT_STREQ(document->m_strUserLibrary, "");
    EXPECT_EQ(document->m_nUserLibraryIndex, 0);
    EXPECT_EQ(LibraryTableCount(), PXGETLIBRARY(0, 0)->m_entries.GetSize())
        << "the component dialogs list the default library's entries again";
    EXPECT_FALSE(document->IsModified());
    InProjectData([](CKAPComboBox& box) { EXPECT_EQ(Selected(box), ""); });
    EXPECT_FALSE(document->IsModified());
}

// A library whose file name (with its directory in the libraries' one) is
// longer than a project file keeps is refused with a message that says so:
// the project keeps its user library, unmarked, and the box shows it again.
// One as long as the file keeps is kept whole.
TEST_F(UserLibrary, ALibraryFileNameLongerThanTheProjectKeepsIsRefused)
{
    const std::string kept = "COMPONENTSSHAREDBYTHEOFFICES\\USERLIB.LIB";
    const std::string refused = "COMPONENTSSHAREDBYTHEOFFICES2\\USERLIB.LIB";
    ASSERT_EQ(kept.size(), 40u);
    ASSERT_EQ(refused.size(), 41u);
    namespace fs = std::filesystem;
    int key = 3; // after the two the installation lists
    for (const std::string& name : {kept, refused}) {
        const std::string directory = HostPath("VELORA/QENZ/" + name.substr(0, name.find('\\')));
        fs::create_directories(directory);
        fs::copy_file(HostPath("VELORA/QENZ/USERLIB.LIB"), directory + "/USERLIB.LIB");
        ASSERT_TRUE(WritePrivateProfileString("libraries", ("Lib" + std::to_string(key++)).c_str(),
                                              name.c_str(), "C:\\VELORA\\PANORIX.INI"));
    }
    ASSERT_NO_FATAL_FAILURE(OpenAgain());

    program.AnswerMessageBox("a project file keeps", IDOK);
    InProjectData([&](CKAPComboBox& box) {
        ChooseInList(box, refused.c_str());
        EXPECT_EQ(Selected(box), "") << "the project's own again";
    });
    ASSERT_EQ(BoxTexts().size(), 1u);
    const std::string told = BoxTexts()[0];
    EXPECT_NE(told.find(refused), std::string::npos) << told;
    EXPECT_NE(told.find("41"), std::string::npos) << told;
    EXPECT_NE(told.find("40"), std::string::npos) << told;
    EXPECT_STREQ(document->m_strUserLibrary, "");
    EXPECT_FALSE(document->IsModified());

    InProjectData([&](CKAPComboBox& box) { ChooseInList(box, kept.c_str()); });
    ExpectAssigned(kept.c_str());
    Command(ID_FILE_SAVE);
    ASSERT_NO_FATAL_FAILURE(OpenAgain());
    ExpectAssigned(kept.c_str());
}

// A project whose user library file is there but is not one of the
// catalogue's libraries (PANORIX.INI lists it not) is refused on every road
// to the save, before anything is asked: the message says why and what to
// do, no library file is written and the catalogue stays as it was.
TEST_F(UserLibrary, ALibraryTheCatalogueDoesNotHoldTakesNoComponent)
{
    constexpr int16_t ExteriorWallState = 7;
    CurrentModuleState = ExteriorWallState; // the command is enabled in the modules
    const std::string libraries = HostPath("VELORA/QENZ/");
    fs::copy_file(libraries + "USERLIB.LIB", libraries + "OTHERLIB.LIB");
    document->SetUserLibrary("OTHERLIB.LIB");
    ASSERT_TRUE(document->UserLibraryFileExists());
    ASSERT_EQ(PositionOf("OTHERLIB.LIB"), 0) << "not catalogued";

    // The library files and the catalogue's cache; each library of the
    // catalogue by its file and entries.
    auto files = [&] {
        std::map<std::string, std::string> texts;
        for (const auto& each : fs::directory_iterator(libraries))
            texts[each.path().filename().string()] = harness::ReadHostFile(each.path().string());
        texts["VYNLIB.BIN"] = harness::ReadHostFile(HostPath("VELORA/PANORIX/VYNLIB.BIN"));
        return texts;
    };
    auto catalogue = [] {
        std::vector<std::string> held;
        for (int16_t i = 0; i < PXGETNUMBEROFLIBRARIES(); ++i) {
            const CVYNLibrary* library = PXGETLIBRARY(i, 0);
            held.push_back(std::string(library->m_strFileName) + " " +
                           std::to_string(library->m_entries.GetSize()));
        }
        return held;
    };
    const auto filesBefore = files();
    const auto catalogueBefore = catalogue();
    ASSERT_TRUE(filesBefore.contains("VYNLIB.LIB") && !filesBefore.at("VYNLIB.BIN").empty());

    // The name list of the active wall's data window, on its module.
    auto wallNameBox = [this]() -> CKAPComboBox* {
        frame->NavigateTo(static_cast<UINT>(ExteriorWallState));
        program.PumpUntilIdle();
        for (HWND each : ChildWindows(frame->GetActiveView()))
            if (auto* box = dynamic_cast<CKAPComboBox*>(CWnd::FromHandlePermanent(each));
                box && box->m_binding.keyword == ComponentNameKeyword)
                return box;
        return nullptr;
    };
    const struct {
        const char* road;
        std::function<void()> take;
    } roads[] = {
        {"Edit - Save Component To Library...", [this] { Command(ID_EDIT_SAVETOLIBRARY); }},
        {"- save to library - in the wall's name list",
         [&] {
             CKAPComboBox* box = wallNameBox();
             ASSERT_NE(box, nullptr);
             ChooseInList(*box, "- save to library -");
         }},
    };
    for (const auto& each : roads) {
        SCOPED_TRACE(each.road);
        program.AnswerMessageBox("OTHERLIB.LIB", IDOK);
        const size_t boxes = BoxTexts().size();
        each.take();
        std::vector<std::string> shown = BoxTexts();
        shown.erase(shown.begin(), shown.begin() + static_cast<long>(boxes));
        EXPECT_EQ(shown,
                  std::vector<std::string>{
                      "The user library OTHERLIB.LIB is not one of the component libraries listed in "
                      "PANORIX.INI: components cannot be saved to it.  Choose a listed user library in "
                      "Edit - Project Data..., or list this one under [libraries] in PANORIX.INI and "
                      "restart Velora."});
        EXPECT_EQ(files(), filesBefore);
        EXPECT_EQ(catalogue(), catalogueBefore);
    }
}

// ---------------------------------------------------------------------------
// Create from a library entry
// ---------------------------------------------------------------------------

class CreateFromLibrary : public ComponentCommands {
protected:
    // Chooses entry `name` of the default library in the library dialog,
    // naming model component `reference` (0: none).
    void ChooseEntry(const char* name, int32_t reference)
    {
        const CVYNLibrary* defaults = PXGETLIBRARY(0, 0);
        ASSERT_NE(defaults, nullptr);
        int16_t position = -1;
        for (int i = 0; i < defaults->m_entries.GetSize(); ++i)
            if (defaults->m_entries.GetAt(i)->m_strUName == name)
                position = static_cast<int16_t>(i);
        ASSERT_GE(position, 0);
        const CVYNLibEntry* entry = defaults->m_entries.GetAt(position);
        Answer<CLibraryDlg>([=, this](CLibraryDlg& dialog) {
            EXPECT_EQ(dialog.m_nFromLibraryCommand, 1);
            dialog.m_nLibraryPosition = 0;
            dialog.m_lLibraryEntryValue = entry->m_lLine;
            dialog.m_nLibraryEntryPosition = position;
            dialog.m_nLibraryCategoryPosition = entry->m_nCategory;
            dialog.m_strEntryName = name;
            dialog.m_lReference = reference;
            dialog.m_lParentReference = 0;
            // The choice as OK leaves it: the entry may name a component
            // the test stands in for.
            dialog.CKAPDlg::OnOK();
            return Closed;
        });
    }
    float Number(const char* command, const char* keyword, LONG reference)
    {
        float value = -1.0f;
        VYNRETRIEVEDATA(VynCommandIndex(command), VynKeywordIndex(command, keyword), &value, reference, 0, -1,
                        0, -1, -1, -1, -1, 0, 2);
        return value;
    }
};

// The entry's values are loaded into a new component of its name, which is
// linked to the entry and made active.
TEST_F(CreateFromLibrary, AnEntryBecomesALinkedActiveComponent)
{
    LONG material = VynCommandIndex("MATERIAL");
    ChooseEntry("Brick, common 100mm", 0);
    EXPECT_EQ(CreateComponentFromLibrary(material, nullptr, 0, 0, frame), 1);
    program.PumpUntilIdle();

    LONG brick = ComponentNamed("MATERIAL", "Brick, common 100mm");
    ASSERT_GT(brick, 0);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(material), brick);
    EXPECT_GT(VYNGETLIBLINKINDEX(material, brick), 0);
    EXPECT_FLOAT_EQ(Number("MATERIAL", "THICKNESS", brick), 100.0f);
    EXPECT_FLOAT_EQ(Number("MATERIAL", "CONDUCTIVITY", brick), 0.72f) << "the brick's own entry";
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// The library dialog starts with the caller's parent, a reference of any
// size; Cancel creates nothing.
TEST_F(CreateFromLibrary, TheLibraryDialogStartsWithThePresetParent)
{
    LONG floor = ComponentNamed("FLOOR", "Ground floor");
    ASSERT_GT(floor, 0);
    LONG material = VynCommandIndex("MATERIAL");
    LONG count = GETNUMVYNCOMMANDOCCURENCES(material);
    int32_t parent = -1;
    Answer<CLibraryDlg>([&](CLibraryDlg& dialog) {
        parent = dialog.m_lParentReference;
        return IDCANCEL;
    });
    EXPECT_EQ(CreateComponentFromLibrary(material, nullptr, 0, floor, frame), 0);
    EXPECT_EQ(parent, floor);
    EXPECT_EQ(GETNUMVYNCOMMANDOCCURENCES(material), count);
}

// An entry that names a model component is created under a name the user
// gives, proposed from the entry's; Cancel creates nothing.
TEST_F(CreateFromLibrary, AnEntryOfAModelComponentAsksForANewName)
{
    LONG construction = VynCommandIndex("CONSTRUCTION");
    LONG partition = ComponentNamed("CONSTRUCTION", "Partition");
    LONG count = GETNUMVYNCOMMANDOCCURENCES(construction);
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        ChooseEntry("Partition, gypsum", partition);
        Answer<CRenameLinkDlg>([ok](CRenameLinkDlg& dialog) {
            EXPECT_EQ(dialog.m_nMode, 4);
            EXPECT_EQ(std::string(dialog.m_strProposedName), "Partition, gypsum");
            EXPECT_NE(dialog.m_pNameEdit, nullptr);
            if (dialog.m_pNameEdit)
                dialog.m_pNameEdit->SetWindowText("Gypsum partition");
            return ok ? IDOK : IDCANCEL;
        });
        EXPECT_EQ(CreateComponentFromLibrary(construction, nullptr, 0, 0, frame), ok ? 1 : 0);
        program.PumpUntilIdle();
        EXPECT_EQ(GETNUMVYNCOMMANDOCCURENCES(construction), count + (ok ? 1 : 0));
    }
    LONG created = ComponentNamed("CONSTRUCTION", "Gypsum partition");
    ASSERT_GT(created, 0);
    EXPECT_GT(VYNGETLIBLINKINDEX(construction, created), 0);
}

// With the navigate flag the editor goes where the new component is edited:
// a boiler's plant module, which also becomes the plant diagram shown.
TEST_F(CreateFromLibrary, ANewPlantComponentIsShownInItsPlantModule)
{
    ASSERT_TRUE(WriteIniInt("options", "ConfirmExistence", 0));
    LONG boiler = VynCommandIndex("BOILER");
    uint16_t target = CommandToNavTarget(boiler);
    ASSERT_TRUE(target >= 17 && target <= 32);
    ChooseEntry("Condensing boiler", 0);
    // The plant module's view evaluates the new boiler again and asks for
    // the values it still needs: the test leaves that dialog at once.
    int asked = 0;
    program.WhenIdle([&asked] {
        auto* dialog = dynamic_cast<CKAPDlg*>(CWnd::FromHandlePermanent(GetActiveWindow()));
        if (dialog && dialog->m_nScreenId == 31645) {
            ++asked;
            dialog->EndDialog(IDCANCEL);
        }
    });
    EXPECT_EQ(CreateComponentFromLibrary(boiler, nullptr, 1, 0, frame), 1);
    program.PumpUntilIdle();
    EXPECT_EQ(asked, 1);
    EXPECT_GT(ComponentNamed("BOILER", "Condensing boiler"), 0);
    EXPECT_EQ(CurrentModuleState, static_cast<int16_t>(target));
    EXPECT_EQ(PlantDiagramState, static_cast<int16_t>(target));
}

// A predefined symbol is taken as it is: it is marked used.
TEST_F(CreateFromLibrary, APredefinedSymbolIsMarkedUsed)
{
    LONG symbol = VYNSYMBOLNAMETOINDEX("SPACE-V30", 102); // a wall location
    ASSERT_GT(symbol, 0);
    ASSERT_GT(VYNGETPREDEFINEDSYMTABLEIDX(symbol), 0);
    ChooseEntry("Brick, common 100mm", -symbol);
    CreateComponentFromLibrary(VynCommandIndex("MATERIAL"), nullptr, 0, 0, frame);
    program.PumpUntilIdle();
    EXPECT_LT(VYNGETPREDEFINEDSYMTABLEIDX(symbol), 0);
}

// ---------------------------------------------------------------------------
// Delete
// ---------------------------------------------------------------------------

// The Edit command deletes the active component of the type chosen.
TEST_F(ComponentCommands, DeleteComponentDeletesTheActiveComponentOfTheChosenType)
{
    LONG window = VynCommandIndex("WINDOW");
    LONG lone = ComponentNamed("WINDOW", "Window S2 ground");
    SETACTIVEVYNREFERENCE(lone, 0, 1);
    Answer<CObjectTypeDlg>([window](CObjectTypeDlg& dialog) {
        EXPECT_EQ(dialog.m_nMode, 2);
        ChooseIn(dialog.m_pTypeBox, window);
        return IDOK;
    });
    Answer<CDeleteDlg>([lone](CDeleteDlg& dialog) {
        EXPECT_EQ(dialog.m_lReference, lone);
        return IDOK;
    });
    Command(ID_EDIT_DELETECOMPONENT);
    EXPECT_EQ(ComponentNamed("WINDOW", "Window S2 ground"), 0);
    EXPECT_TRUE(document->IsModified());
}

// A component nothing else depends on goes on OK.
TEST_F(ComponentCommands, TheDeleteDialogDeletesALoneComponent)
{
    LONG window = VynCommandIndex("WINDOW");
    LONG lone = ComponentNamed("WINDOW", "Window S2 ground");
    ASSERT_GT(lone, 0);
    Answer<CDeleteDlg>([](CDeleteDlg&) { return IDOK; });
    CDeleteDlg dialog(window, lone, frame);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(ComponentNamed("WINDOW", "Window S2 ground"), 0);
    EXPECT_GT(ComponentNamed("WINDOW", "Window S1 ground"), 0);
}

// Cancel keeps the component, here a material that a layer list names; a
// door that names its construction but is named by nothing goes on Delete.
TEST_F(ComponentCommands, TheDeleteDialogKeepsTheComponentOnCancel)
{
    const struct {
        const char* command;
        const char* name;
        bool deleted;
    } cases[] = {{"MATERIAL", "Plasterboard", false}, {"DOOR", "Entrance", true}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        LONG reference = ComponentNamed(each.command, each.name);
        ASSERT_GT(reference, 0);
        Answer<CDeleteDlg>([&each](CDeleteDlg&) { return each.deleted ? IDOK : IDCANCEL; });
        CDeleteDlg dialog(VynCommandIndex(each.command), reference, frame);
        EXPECT_EQ(dialog.DoModal(), each.deleted ? IDOK : IDCANCEL);
        program.PumpUntilIdle();
        EXPECT_EQ(ComponentNamed(each.command, each.name), each.deleted ? 0 : reference);
    }
}

// A wall with windows, named by nothing, is refused with a message and
// kept.
TEST_F(ComponentCommands, TheDeleteDialogRefusesAComponentWithChildren)
{
    LONG wall = VynCommandIndex("EXTERIOR-WALL");
    LONG parent = ComponentNamed("EXTERIOR-WALL", "South wall ground");
    ASSERT_GT(parent, 0);
    program.AnswerMessageBox("child component", IDOK);
    Answer<CDeleteDlg>([](CDeleteDlg&) { return IDOK; });
    Answer<CDeleteDlg>([](CDeleteDlg&) { return IDCANCEL; });
    CDeleteDlg dialog(wall, parent, frame);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(ComponentNamed("EXTERIOR-WALL", "South wall ground"), parent);
    EXPECT_EQ(program.MessageBoxesShown().size(), 1u);
}

} // namespace
