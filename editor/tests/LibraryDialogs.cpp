// The library dialogs on the sample project, with the installation's second
// library as the project's user library: choosing an entry (categories,
// entries of both libraries, the description panel, the parent), the save
// options, the entry's name rules, and a construction saved with its layers
// and created again from its entry, all through the dialogs' own controls.
#include "apphost.h"
#include "calllog.h"
#include "creationanswers.h"
#include "vynnames.h"

#include "commands/componentcommands.h"
#include "dialogs/librarydlgs.h"
#include "screens/componenttypes.h"

#include "harness/scratch.h"
#include "panorix/panorix.h"
#include "panorix/pxlibrary.h"
#include "tessaro/tessaro.h"
#include "win/userrecording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Texts(CKAPComboBox* box)
{
    std::vector<std::string> texts;
    for (const ListEntry& entry : Entries(box))
        texts.push_back(entry.text);
    return texts;
}

void ChooseText(CKAPComboBox* box, const char* text)
{
    ASSERT_NE(box, nullptr);
    int index = box->FindStringExact(-1, text);
    ASSERT_GE(index, 0) << text;
    box->SetCurSel(index);
    box->SendMessage(WM_STOREVALUE);
}

class LibraryDialogs : public SampleHost {
protected:
    void SetUp() override
    {
        SampleHost::SetUp();
        document = static_cast<CVeloraDoc*>(frame->GetActiveDocument());
        ASSERT_NE(document, nullptr);
        document->m_strUserLibrary = "USERLIB.LIB";
        document->m_nUserLibraryIndex = 1;
        ASSERT_TRUE(ComponentTypeTableLoaded || LoadComponentTypeTable());
    }

    // The next step, once the dialog of the class is the active window.
    template <class Dialog> void When(std::function<void(Dialog&)> step)
    {
        program.WhenWindowAppears(
            [](HWND window) { return dynamic_cast<Dialog*>(CWnd::FromHandlePermanent(window)) != nullptr; },
            [step](HWND window) { step(*static_cast<Dialog*>(CWnd::FromHandlePermanent(window))); });
    }
    // Then, once what the last step posted is done, the next step on the
    // same dialog.
    template <class Dialog> void Then(std::function<void(Dialog&)> step)
    {
        program.WhenIdle([step] {
            auto* dialog = dynamic_cast<Dialog*>(CWnd::FromHandlePermanent(GetActiveWindow()));
            ASSERT_NE(dialog, nullptr) << "the dialog is not the one expected";
            step(*dialog);
        });
    }
    void Press(CWnd* button)
    {
        ASSERT_NE(button, nullptr);
        ClickOn(button->GetSafeHwnd());
    }
    std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        for (const auto& box : program.MessageBoxesShown())
            texts.push_back(box.text);
        return texts;
    }
    std::string LibraryText()
    {
        return harness::ReadHostFile(program.Drives().DriveC() + "/VELORA/QENZ/USERLIB.LIB");
    }

    CVeloraDoc* document = nullptr;
};

// ---------------------------------------------------------------------------
// Library selection
// ---------------------------------------------------------------------------

// Categories are those with an entry in any library, the second preselected;
// the entries are the category's of the default library and then of the
// user library, when the project has one.
TEST_F(LibraryDialogs, TheEntryListHoldsTheCategorysEntriesOfTheDefaultAndTheUserLibrary)
{
    const LONG construction = VynCommandIndex("CONSTRUCTION");
    const std::vector<std::string> defaults = {"Brick cavity wall", "Concrete wall, insulated",
                                               "Flat roof, insulated", "Partition, gypsum"};
    const struct {
        int16_t userLibrary;
        std::vector<std::string> entries;
        std::vector<int> libraries;
    } cases[] = {
        {1,
         {"Brick cavity wall", "Concrete wall, insulated", "Flat roof, insulated", "Partition, gypsum",
          "Timber frame wall"},
         {0, 0, 0, 0, 1}},
        {0, defaults, {0, 0, 0, 0}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.userLibrary);
        document->m_nUserLibraryIndex = each.userLibrary;
        std::vector<std::string> categories, preselected, entries;
        std::string caption;
        std::vector<int> libraries;
        When<CLibraryDlg>([&](CLibraryDlg& dialog) {
            CString text;
            dialog.GetWindowText(text);
            caption = text;
            categories = Texts(dialog.m_pCategoryBox);
            preselected = Texts(dialog.m_pEntryBox);
            ChooseText(dialog.m_pCategoryBox, "LAYERS-INPUT");
        });
        Then<CLibraryDlg>([&](CLibraryDlg& dialog) {
            entries = Texts(dialog.m_pEntryBox);
            for (int i = 0; i < dialog.m_aEntryLibrary.GetSize(); ++i)
                libraries.push_back(dialog.m_aEntryLibrary[static_cast<int16_t>(i)]);
            EXPECT_EQ(dialog.m_pEntryBox->GetCurSel(), 0);
            dialog.PostMessage(WM_PRESSCANCEL);
        });
        CLibraryDlg dialog(construction, CommandComponentType(construction), 0, frame, 0);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(caption, "Construction Library Selection");
        EXPECT_EQ(categories, (std::vector<std::string>{"LAYERS-INPUT", "U-VALUE"}));
        EXPECT_EQ(preselected, std::vector<std::string>{"Door, steel insulated"}) << "the second category";
        EXPECT_EQ(entries, each.entries);
        EXPECT_EQ(libraries, each.libraries);
        EXPECT_EQ(dialog.m_nLibraryPosition, -1) << "nothing chosen";
    }
}

// A category that only a library other than the default and the user
// library files entries under is listed, with an empty entry list; OK then
// does nothing.
TEST_F(LibraryDialogs, ACategoryOfAnotherLibraryShowsNoEntriesAndOkWaits)
{
    const LONG construction = VynCommandIndex("CONSTRUCTION");
    ASSERT_TRUE(PXSAVETOLIBRARY(1, static_cast<int16_t>(construction), 40,
                                GETSYMBOLTYPEFROMVYNCOMMAND(construction), "Straw bale wall", "STRAW", "",
                                ""));
    document->m_nUserLibraryIndex = 0; // the project has no user library
    std::vector<std::string> categories, entries;
    bool stayed = false;
    When<CLibraryDlg>([&](CLibraryDlg& dialog) {
        categories = Texts(dialog.m_pCategoryBox);
        ChooseText(dialog.m_pCategoryBox, "STRAW");
    });
    Then<CLibraryDlg>([&](CLibraryDlg& dialog) {
        entries = Texts(dialog.m_pEntryBox);
        Press(dialog.m_pOkButton);
    });
    Then<CLibraryDlg>([&](CLibraryDlg& dialog) {
        stayed = true;
        dialog.PostMessage(WM_PRESSCANCEL);
    });
    CLibraryDlg dialog(construction, CommandComponentType(construction), 0, frame, 0);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(categories, (std::vector<std::string>{"LAYERS-INPUT", "U-VALUE", "STRAW"}));
    EXPECT_EQ(entries, std::vector<std::string>{});
    EXPECT_TRUE(stayed);
}

// The library's name and file are drawn only when the chosen entry comes
// from another library than the one shown; its description lines always.
TEST_F(LibraryDialogs, TheDescriptionPanelDrawsTheLibraryOnlyWhenItChanges)
{
    const LONG construction = VynCommandIndex("CONSTRUCTION");
    auto log = std::make_shared<CallLog>();
    auto drew = [&](const std::string& text) {
        return std::any_of(log->lines.begin(), log->lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    struct Shown {
        bool libraryName, libraryFile, description;
    };
    std::vector<Shown> shown;
    // Chooses the entry in the LAYERS-INPUT list and records what is drawn.
    auto choose = [&](const char* entry, const char* description) {
        Then<CLibraryDlg>([&, entry, description](CLibraryDlg& dialog) {
            log->lines.clear();
            ASSERT_TRUE(user::internal::AttachWindowRecorder(dialog.GetSafeHwnd(), log));
            ChooseText(dialog.m_pEntryBox, entry);
            program.PumpUntilIdle();
            user::internal::AttachWindowRecorder(dialog.GetSafeHwnd(), nullptr);
            shown.push_back({drew("User Library"), drew("c:\\velora\\qenz\\userlib.lib"), drew(description)});
        });
    };
    When<CLibraryDlg>([](CLibraryDlg& dialog) { ChooseText(dialog.m_pCategoryBox, "LAYERS-INPUT"); });
    choose("Timber frame wall", "Our standard timber frame wall");
    choose("Timber frame wall", "Our standard timber frame wall");
    Then<CLibraryDlg>([](CLibraryDlg& dialog) { dialog.PostMessage(WM_PRESSCANCEL); });
    CLibraryDlg dialog(construction, CommandComponentType(construction), 0, frame, 0);
    dialog.DoModal();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].libraryName && shown[0].libraryFile && shown[0].description);
    EXPECT_FALSE(shown[1].libraryName || shown[1].libraryFile) << "the same library again";
    EXPECT_TRUE(shown[1].description);
}

// With a parent list OK needs a parent; the results are the chosen entry's.
// A preset parent, or a caller that wants no list, shows none.
TEST_F(LibraryDialogs, OkTakesTheEntryAndNeedsAParentFromTheList)
{
    const LONG window = VynCommandIndex("WINDOW");
    const int16_t type = CommandComponentType(window);
    const LONG wall = ComponentNamed("EXTERIOR-WALL", "South wall ground");
    ASSERT_GT(wall, 0);
    // A window entry of the user library, filed uncategorized.
    ASSERT_TRUE(PXSAVETOLIBRARY(1, static_cast<int16_t>(window), 40, GETSYMBOLTYPEFROMVYNCOMMAND(window),
                                "Test window", "", "Line one", "Line two"));
    const CVYNLibrary* user = PXGETLIBRARY(1, 0);
    ASSERT_NE(user, nullptr);
    const int16_t position = static_cast<int16_t>(user->m_entries.GetSize() - 1);

    program.AnswerMessageBox("Invalid parent", IDOK);
    bool stayed = false;
    When<CLibraryDlg>([&](CLibraryDlg& dialog) {
        ASSERT_NE(dialog.m_pParentBox, nullptr);
        EXPECT_GE(dialog.m_pParentBox->FindItemData(wall), 0);
        dialog.m_pEntryBox->SetCurSel(-1);
        dialog.OnOK(); // no entry: nothing happens
        dialog.m_pEntryBox->SetCurSel(0);
        dialog.m_pParentBox->SetCurSel(-1);
        Press(dialog.m_pOkButton);
    });
    Then<CLibraryDlg>([&](CLibraryDlg& dialog) {
        stayed = true;
        EXPECT_EQ(GetFocus(), dialog.m_pParentBox->GetSafeHwnd());
        ChooseIn(dialog.m_pParentBox, wall);
        Press(dialog.m_pOkButton);
    });
    CLibraryDlg chooser(window, type, 1, frame, 0);
    ASSERT_EQ(chooser.DoModal(), IDOK);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Invalid parent component."});
    EXPECT_EQ(chooser.m_lParentReference, wall);
    EXPECT_EQ(chooser.m_nLibraryPosition, 1);
    EXPECT_EQ(chooser.m_lLibraryEntryValue, 40);
    EXPECT_EQ(chooser.m_nLibraryEntryPosition, position);
    EXPECT_EQ(chooser.m_nLibraryCategoryPosition, 0);
    EXPECT_EQ(std::string(chooser.m_strEntryName), "Test window");
    EXPECT_EQ(chooser.m_lReference, 0) << "no component has the name";

    for (auto [flag, preset] : {std::pair<int16_t, LONG>{1, wall}, std::pair<int16_t, LONG>{0, 0}}) {
        SCOPED_TRACE(flag);
        When<CLibraryDlg>([this](CLibraryDlg& dialog) {
            EXPECT_EQ(dialog.m_pParentBox, nullptr);
            Press(dialog.m_pOkButton);
        });
        CLibraryDlg other(window, type, flag, frame, preset);
        ASSERT_EQ(other.DoModal(), IDOK);
        EXPECT_EQ(other.m_lParentReference, preset);
    }
}

// ---------------------------------------------------------------------------
// Save options and entry
// ---------------------------------------------------------------------------

// The component list starts on the active component and every option but
// Save Children is checked; OK without a component does nothing, and reads
// the boxes as the user left them.
TEST_F(LibraryDialogs, TheSaveOptionsAreReadFromTheirCheckBoxes)
{
    const LONG window = VynCommandIndex("WINDOW");
    const LONG chosen = ComponentNamed("WINDOW", "Window S1 ground");
    const LONG active = ComponentNamed("WINDOW", "Window S2 ground");
    SETACTIVEVYNREFERENCE(active, 0, 1);
    ASSERT_EQ(GETACTIVEVYNREFERENCE(window), active);
    When<CLibraryOptionsDlg>([&](CLibraryOptionsDlg& dialog) {
        EXPECT_EQ(SelectedData(dialog.m_pComponentBox), active);
        EXPECT_EQ(Entries(dialog.m_pComponentBox).size(), ComponentsOf(window).size());
        std::vector<int> states;
        for (CKAPButton* check :
             {dialog.m_pUserDataCheck, dialog.m_pLibraryDataCheck, dialog.m_pUserDefaultDataCheck,
              dialog.m_pLinkedDataCheck, dialog.m_pChildrenCheck, dialog.m_pReferencesCheck})
            states.push_back(check ? check->GetCheck() : -1);
        EXPECT_EQ(states, (std::vector<int>{1, 1, 1, 1, 0, 1}));
        dialog.m_pComponentBox->SetCurSel(-1);
        Press(dialog.m_pOkButton);
    });
    Then<CLibraryOptionsDlg>([&](CLibraryOptionsDlg& dialog) {
        Press(dialog.m_pUserDataCheck);
        Press(dialog.m_pChildrenCheck);
        ChooseIn(dialog.m_pComponentBox, chosen);
        Press(dialog.m_pOkButton);
    });
    CLibraryOptionsDlg options(window, CommandComponentType(window), frame);
    ASSERT_EQ(options.DoModal(), IDOK);
    EXPECT_EQ(options.m_lReference, chosen);
    EXPECT_EQ(std::string(options.m_strComponentName), "Window S1 ground");
    EXPECT_EQ(options.m_nSaveUserData, 0);
    EXPECT_EQ(options.m_nSaveChildren, 1);
    EXPECT_EQ(options.m_nSaveLibraryData + options.m_nSaveUserDefaultData + options.m_nSaveLinkedData +
                  options.m_nSaveReferences,
              4);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(window), active) << "the list chooses no active component";
}

// Each option is captioned with what it saves, as its status text names it,
// and the caption fits its box beside the check mark.
TEST_F(LibraryDialogs, TheSaveOptionsSayWhatTheySaveAndFitTheirBoxes)
{
    // The system draws a check box's text 4 pixels right of its 13-pixel box.
    constexpr int CheckMarkWidth = 13 + 4;
    const LONG window = VynCommandIndex("WINDOW");
    std::vector<std::string> captions;
    When<CLibraryOptionsDlg>([&](CLibraryOptionsDlg& dialog) {
        for (CKAPButton* check :
             {dialog.m_pUserDataCheck, dialog.m_pLibraryDataCheck, dialog.m_pUserDefaultDataCheck,
              dialog.m_pLinkedDataCheck, dialog.m_pChildrenCheck, dialog.m_pReferencesCheck}) {
            ASSERT_NE(check, nullptr);
            CString caption;
            check->GetWindowText(caption);
            captions.emplace_back(caption);
            EXPECT_EQ(std::string(caption), std::string(check->m_binding.prompt));
            CRect client;
            check->GetClientRect(client);
            CClientDC dc(check);
            HGDIOBJ before = ::SelectObject(dc.GetSafeHdc(), check->GetFont());
            const int width = dc.GetTextExtent(caption, caption.GetLength()).cx;
            ::SelectObject(dc.GetSafeHdc(), before);
            EXPECT_LE(CheckMarkWidth + width, client.Width()) << static_cast<LPCSTR>(caption);
        }
        Press(dialog.m_pCancelButton);
    });
    CLibraryOptionsDlg options(window, CommandComponentType(window), frame);
    EXPECT_EQ(options.DoModal(), IDCANCEL);
    EXPECT_EQ(captions,
              (std::vector<std::string>{"Save User Data", "Save Library Data", "Save User Default Data",
                                        "Save Linked/Liked Data", "Save Children", "Save Reference"}));
}

// The entry's name: not empty, no name of the user library in any case and
// of any type, and a name of the default library's entry of this type (the
// last entry of the name decides) only when the user agrees to overwrite it.
TEST_F(LibraryDialogs, TheEntryNameRules)
{
    const std::string empty = "You must enter a name in the name field before selecting OK.";
    const std::string inUse = "This name is already in use, enter a unique name for the building component.";
    const std::string overwrite =
        "This name is being used for a default library component of the same type.  "
        "Do you wish to overwrite the default library component?";
    const struct {
        const char* command;
        const char* name;
        int answer; // to the overwrite question
        std::string box;
        int result; // 1 saved; 2 the dialog stayed and Don't Save ended it
    } cases[] = {
        {"CONSTRUCTION", "", 0, empty, 2},
        {"CONSTRUCTION", "TIMBER frame Wall", 0, inUse, 2},
        {"GLASS-TYPE", "timber frame wall", 0, inUse, 2},
        {"CONSTRUCTION", "Brick cavity wall", IDNO, overwrite, 2},
        {"CONSTRUCTION", "Brick cavity wall", IDYES, overwrite, 1},
        {"CONSTRUCTION", "brick cavity wall", 0, "", 1},
        {"LAYERS", "Brick cavity wall", 0, "", 1}, // the last entry of the name is a construction
        {"MATERIAL", "Door, steel insulated", 0, "", 1},
        {"CONSTRUCTION", "Timber frame wall 2", 0, "", 1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.command) + " " + each.name);
        const LONG command = VynCommandIndex(each.command);
        size_t boxes = program.MessageBoxesShown().size();
        if (!each.box.empty())
            program.AnswerMessageBox(each.box.substr(0, 30), each.answer ? each.answer : IDOK);
        bool selected = false;
        When<CLibraryEntryDlg>([&](CLibraryEntryDlg& dialog) {
            dialog.m_pNameEdit->SetWindowText(each.name);
            Press(dialog.m_pSaveButton);
        });
        if (each.result == 2)
            Then<CLibraryEntryDlg>([&](CLibraryEntryDlg& dialog) {
                DWORD selection = dialog.m_pNameEdit->GetSel();
                selected = GetFocus() == dialog.m_pNameEdit->GetSafeHwnd() &&
                           HIWORD(selection) == static_cast<WORD>(std::strlen(each.name)) &&
                           LOWORD(selection) == 0;
                Press(dialog.m_pDontSaveButton);
            });
        CLibraryEntryDlg entry(command, GETACTIVEVYNREFERENCE(command), frame);
        EXPECT_EQ(entry.DoModal(), each.result);
        std::vector<std::string> shown = BoxTexts();
        shown.erase(shown.begin(), shown.begin() + static_cast<long>(boxes));
        EXPECT_EQ(shown, each.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{each.box});
        EXPECT_EQ(selected, each.result == 2) << "the name edit has the focus, its text selected";
        if (each.result == 1) {
            EXPECT_EQ(std::string(entry.m_strUName), each.name);
        }
    }
}

// The entry starts with the component's name; the first category row files
// it uncategorized, another its category; Don't Save and Abort end with
// their own answers.
TEST_F(LibraryDialogs, TheEntryDialogsButtonsAndCategory)
{
    const LONG construction = VynCommandIndex("CONSTRUCTION");
    const LONG partition = ComponentNamed("CONSTRUCTION", "Partition");
    const struct {
        int row;
        int button; // 1 Save, 2 Don't Save, 3 Abort
        int result;
        const char* category;
    } cases[] = {{0, 1, 1, ""}, {1, 1, 1, "U-VALUE"}, {1, 2, 2, ""}, {1, 3, 3, ""}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.row * 10 + each.button);
        std::string caption, name;
        When<CLibraryEntryDlg>([&](CLibraryEntryDlg& dialog) {
            CString text;
            dialog.GetWindowText(text);
            caption = text;
            dialog.m_pNameEdit->GetWindowText(text);
            name = text;
            EXPECT_EQ(dialog.m_pCategoryBox->GetCurSel(), 1) << "the second of two or more";
            dialog.m_pCategoryBox->SetCurSel(each.row);
            dialog.m_pNameEdit->SetWindowText("Partition, new");
            dialog.m_pDescription1Edit->SetWindowText("First line");
            dialog.m_pDescription2Edit->SetWindowText("Second line");
            CKAPButton* buttons[] = {dialog.m_pSaveButton, dialog.m_pDontSaveButton, dialog.m_pAbortButton};
            Press(buttons[each.button - 1]);
        });
        CLibraryEntryDlg entry(construction, partition, frame);
        ASSERT_EQ(entry.DoModal(), each.result);
        EXPECT_EQ(caption, "Save Construction to Library");
        EXPECT_EQ(name, "Partition");
        EXPECT_EQ(std::string(entry.m_strCategory), each.category);
        if (each.result == 1) {
            EXPECT_EQ(std::string(entry.m_strDescription1), "First line");
            EXPECT_EQ(std::string(entry.m_strDescription2), "Second line");
        }
    }
}

// The user library is written only under a DOS file name in the libraries'
// directory: a name that reaches elsewhere, or that no DOS directory can
// hold, refuses the save before anything is asked.
TEST_F(LibraryDialogs, TheUserLibraryIsWrittenOnlyUnderABareDosFileName)
{
    const LONG material = VynCommandIndex("MATERIAL");
    const LONG plasterboard = ComponentNamed("MATERIAL", "Plasterboard");
    const std::string before = LibraryText();
    const struct {
        const char* fileName;
        bool accepted;
    } cases[] = {
        {"userlib.lib", true},        {"..\\USERLIB.LIB", false},
        {"QENZ\\USERLIB.LIB", false}, {"C:USERLIB.LIB", false},
        {"USERLIBRARY.LIB", false},   {"USER LIB.LIB", false},
        {"USERLIB.LIBS", false},      {"", false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.fileName);
        document->m_strUserLibrary = each.fileName;
        size_t boxes = program.MessageBoxesShown().size();
        bool asked = false;
        if (each.accepted) {
            When<CLibraryEntryDlg>([&](CLibraryEntryDlg& dialog) {
                asked = true;
                Press(dialog.m_pDontSaveButton);
            });
        } else {
            program.AnswerMessageBox("user library file name", IDOK);
        }
        CLongArray visited;
        CStringArray names;
        int16_t result = WriteLibraryEntry(material, plasterboard, 1, 1, 1, 1, 0, 0, frame, visited, names,
                                           nullptr, frame);
        program.PumpUntilIdle();
        EXPECT_EQ(asked, each.accepted);
        EXPECT_EQ(result, each.accepted ? CLibraryEntryDlg::SkipComponent : 0);
        std::vector<std::string> shown = BoxTexts();
        shown.erase(shown.begin(), shown.begin() + static_cast<long>(boxes));
        if (each.accepted) {
            EXPECT_EQ(shown, std::vector<std::string>{});
        } else {
            EXPECT_EQ(shown,
                      std::vector<std::string>{"The user library file name \"" + std::string(each.fileName) +
                                               "\" is not a valid file name: components cannot be "
                                               "saved to it."});
        }
    }
    EXPECT_EQ(LibraryText(), before);
}

// ---------------------------------------------------------------------------
// Save and create again
// ---------------------------------------------------------------------------

// A construction saved with its layers and their materials through the
// options and entry dialogs, and a new construction created from its entry
// chosen in the library dialog, have the same values.
TEST_F(LibraryDialogs, AConstructionSavedWithItsLayersIsCreatedAgainWithTheSameValues)
{
    const LONG construction = VynCommandIndex("CONSTRUCTION");
    const LONG outerWall = ComponentNamed("CONSTRUCTION", "Outer wall");
    ASSERT_GT(outerWall, 0);

    // The save: the options as they open, the construction under a name of
    // its own, every component it names under its own name.
    When<CLibraryOptionsDlg>([&](CLibraryOptionsDlg& dialog) {
        ChooseIn(dialog.m_pComponentBox, outerWall);
        Press(dialog.m_pOkButton);
    });
    std::vector<std::string> asked;
    for (int i = 0; i < 6; ++i)
        When<CLibraryEntryDlg>([&](CLibraryEntryDlg& dialog) {
            CString name;
            dialog.m_pNameEdit->GetWindowText(name);
            asked.push_back(std::string(name));
            if (dialog.m_lReference == outerWall)
                dialog.m_pNameEdit->SetWindowText("Office outer wall");
            dialog.m_pDescription1Edit->SetWindowText("Saved and loaded again");
            dialog.m_pCategoryBox->SetCurSel(0);
            Press(dialog.m_pSaveButton);
        });
    SaveComponentToLibrary(construction, frame);
    program.PumpUntilIdle();
    EXPECT_EQ(asked, (std::vector<std::string>{"Outer wall", "Outer wall layers", "Facing brick",
                                               "Cavity insulation", "Block inner leaf", "Plasterboard"}));
    for (auto [command, name] :
         {std::pair{"CONSTRUCTION", "Office outer wall"}, std::pair{"LAYERS", "Outer wall layers"},
          std::pair{"MATERIAL", "Plasterboard"}})
        EXPECT_TRUE(PXUNAMEINLIBRARY(name, static_cast<int16_t>(VynCommandIndex(command)), 1)) << name;

    // The creation: the entry chosen among the uncategorized.
    std::vector<std::string> uncategorized;
    When<CLibraryDlg>([](CLibraryDlg& dialog) { ChooseText(dialog.m_pCategoryBox, "(uncategorized)"); });
    Then<CLibraryDlg>([&](CLibraryDlg& dialog) {
        uncategorized = Texts(dialog.m_pEntryBox);
        ChooseText(dialog.m_pEntryBox, "Office outer wall");
        Press(dialog.m_pOkButton);
    });
    ASSERT_EQ(CreateComponentFromLibrary(construction, nullptr, 0, 0, frame), 1);
    program.PumpUntilIdle();
    EXPECT_EQ(uncategorized, std::vector<std::string>{"Office outer wall"});

    const LONG created = ComponentNamed("CONSTRUCTION", "Office outer wall");
    ASSERT_GT(created, 0);
    EXPECT_GT(VYNGETLIBLINKINDEX(construction, created), 0);
    LONG keywords = GETNUMKEYWORDSFROMVYNCOMMAND(construction);
    ASSERT_GT(keywords, 1);
    for (LONG keyword = 1; keyword < keywords; ++keyword) {
        SCOPED_TRACE(keyword);
        BYTE original[144] = {}, loaded[144] = {};
        SHORT read =
            VYNRETRIEVEDATA(construction, keyword, original, outerWall, 0, -1, 0, -1, -1, -1, -1, 0, 2);
        SHORT again = VYNRETRIEVEDATA(construction, keyword, loaded, created, 0, -1, 0, -1, -1, -1, -1, 0, 2);
        EXPECT_EQ(read != 0, again != 0);
        EXPECT_EQ(std::memcmp(original, loaded, sizeof original), 0);
    }
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

} // namespace
