// The values a new component still requires, asked for in the required
// values dialog right after its creation in the sample project: typed into
// the rows and kept, or the creation undone by Cancel.
#include "apphost.h"
#include "commands/componentcommands.h"
#include "creationanswers.h"
#include "dialogs/commitdialogs.h"
#include "requiredanswers.h"
#include "screens/kapcombo.h"
#include "screens/kapedit.h"
#include "screens/screenservices.h"
#include "vynnames.h"

#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

bool IsRequiredDialog(HWND window)
{
    auto* dialog = dynamic_cast<CKAPDlg*>(CWnd::FromHandlePermanent(window));
    return dialog && dialog->m_nScreenId == 31645;
}

class RequiredValues : public SampleHost {
protected:
    void SetUp() override
    {
        SampleHost::SetUp();
        material = VynCommandIndex("MATERIAL");
        ASSERT_GT(material, 0);
        for (const char* name : {"THICKNESS", "CONDUCTIVITY", "DENSITY", "SPECIFIC-HEAT"})
            keywords.push_back(VynKeywordIndex("MATERIAL", name));
        properties = VYNSYMBOLNAMETOINDEX("PROPERTIES", 123);
        ASSERT_GT(properties, 0);
    }

    // The Create Material dialog answered: a new material of that name and
    // of the type that asks for its four properties.
    void CreateMaterialNamed(const char* name)
    {
        LONG type = properties;
        WhenCreateDialog(program, "Create Material", [name, type](CCreateDlg& dialog) {
            TypeName(dialog, name);
            ChooseIn(dialog.m_pTypeBox, type);
        });
    }
    float Number(LONG reference, LONG keyword)
    {
        float value = -1.0f;
        VYNRETRIEVEDATA(material, keyword, &value, reference, 0, -1, 0, -1, -1, -1, -1, 0, 2);
        return value;
    }

    LONG material = 0;
    LONG properties = 0;
    std::vector<LONG> keywords;
};

} // namespace

// The four properties are four edits; what is typed into them is stored as
// the user leaves each, and Done closes the dialog with nothing missing.
TEST_F(RequiredValues, TheRowsOfANewComponentStoreWhatIsTypedAndDoneCloses)
{
    CreateMaterialNamed("Rammed earth");
    const char* typed[] = {"300", "1.25", "1900", "0.85"};
    std::vector<LONG> rowKeywords;
    int shown = 0;
    program.WhenWindowAppears(IsRequiredDialog, [&](HWND window) {
        ++shown;
        auto* dialog = static_cast<CRequiredDlg*>(CWnd::FromHandlePermanent(window));
        for (int i = 0; i < 4; ++i) {
            CWnd* edit = dialog->GetDlgItem(12001 + i);
            ASSERT_NE(edit, nullptr);
            ASSERT_TRUE(edit->IsKindOf(RUNTIME_CLASS(CKAPEdit)));
            rowKeywords.push_back(static_cast<CKAPEdit*>(edit)->m_binding.keyword);
            ClickOn(edit->m_hWnd);
            program.TypeText(typed[i]);
        }
        ClickOn(dialog->GetDlgItem(IDOK)->m_hWnd);
    });
    ASSERT_EQ(::CreateComponents(material, frame, 0, 0, 0, frame), 1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(rowKeywords, keywords);
    LONG earth = ComponentNamed("MATERIAL", "Rammed earth");
    ASSERT_GT(earth, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(Number(earth, keywords[static_cast<size_t>(i)]), std::stof(typed[i])) << typed[i];
    EXPECT_EQ(VYNAREANYREQUIREDDATAUNDEFINED(material, properties, earth), 0);
    EXPECT_EQ(IsRefInCurrentlyGatheringReqKeyValueList(earth), 0);
    EXPECT_EQ(program.FindByText("Required Material Data for 'Rammed earth'"), HWND{})
        << "the dialog is closed";
    EXPECT_TRUE(program.MessageBoxesShown().empty());
}

// Cancel on a new component, which nothing names, asks and deletes it:
// after Done with a row left empty, which says so and keeps the dialog, and
// after every row is typed, since Cancel gives back what was typed and the
// component's values are missing again.
TEST_F(RequiredValues, CancelOnANewComponentNothingNamesAsksAndDeletesIt)
{
    const struct {
        const char* name;
        std::function<void(HWND)> act; // in the dialog, ending with Cancel
        size_t boxes;
    } cases[] = {
        {"Short-lived",
         [this](HWND window) {
             auto* dialog = static_cast<CRequiredDlg*>(CWnd::FromHandlePermanent(window));
             program.AnswerMessageBox("Every data element must be defined before continuing.", IDOK);
             ClickOn(dialog->GetDlgItem(12001)->m_hWnd);
             program.TypeText("120");
             ClickOn(dialog->GetDlgItem(IDOK)->m_hWnd);
             program.WhenIdle([this, window] {
                 EXPECT_TRUE(::IsWindow(window)) << "Done left the dialog open";
                 EXPECT_FLOAT_EQ(Number(ComponentNamed("MATERIAL", "Short-lived"), keywords[0]), 120.0f);
                 ClickOn(CWnd::FromHandlePermanent(window)->GetDlgItem(IDCANCEL)->m_hWnd);
             });
         },
         2},
        {"Typed then cancelled",
         [this](HWND window) {
             auto* dialog = static_cast<CRequiredDlg*>(CWnd::FromHandlePermanent(window));
             for (int i = 0; i < 4; ++i) {
                 ClickOn(dialog->GetDlgItem(12001 + i)->m_hWnd);
                 program.TypeText("5");
             }
             ClickOn(dialog->GetDlgItem(IDCANCEL)->m_hWnd);
         },
         1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const size_t boxes = program.MessageBoxesShown().size();
        LONG materials = GETNUMVYNCOMMANDOCCURENCES(material);
        CreateMaterialNamed(each.name);
        program.AnswerMessageBox(
            "Canceling from this required keyword dialog will cause this building component "
            "to be deleted.",
            IDOK);
        int shown = 0;
        program.WhenWindowAppears(IsRequiredDialog, [&](HWND window) {
            ++shown;
            each.act(window);
        });
        ::CreateComponents(material, frame, 0, 0, 0, frame);
        EXPECT_EQ(shown, 1);
        ASSERT_EQ(program.MessageBoxesShown().size(), boxes + each.boxes);
        EXPECT_EQ(program.MessageBoxesShown().back().caption, "User Input Error") << "Cancel asked";
        EXPECT_EQ(ComponentNamed("MATERIAL", each.name), 0) << "and deleted the component";
        EXPECT_EQ(GETNUMVYNCOMMANDOCCURENCES(material), materials);
    }
}

// Cancel answered "Cancel to return" at the question whether to delete the
// new component leaves the dialog as it was, what was typed in its row and
// in the model; a Cancel answered OK then deletes the component.
TEST_F(RequiredValues, ReturningFromCancelsQuestionKeepsWhatWasTyped)
{
    CreateMaterialNamed("Kept a while");
    const char* question = "Canceling from this required keyword dialog will cause this building component";
    program.AnswerMessageBox(question, IDCANCEL);
    std::string shownAfterReturn;
    float storedAfterReturn = 0;
    bool openAfterReturn = false;
    program.WhenWindowAppears(IsRequiredDialog, [&](HWND window) {
        auto* dialog = static_cast<CRequiredDlg*>(CWnd::FromHandlePermanent(window));
        ClickOn(dialog->GetDlgItem(12001)->m_hWnd);
        program.TypeText("120");
        ClickOn(dialog->GetDlgItem(IDCANCEL)->m_hWnd);
        program.WhenIdle([&, window, dialog] {
            openAfterReturn = ::IsWindow(window);
            if (!openAfterReturn)
                return;
            CString shown;
            dialog->GetDlgItem(12001)->GetWindowText(shown);
            shownAfterReturn = static_cast<LPCSTR>(shown);
            storedAfterReturn = Number(ComponentNamed("MATERIAL", "Kept a while"), keywords[0]);
            program.AnswerMessageBox(question, IDOK);
            ClickOn(dialog->GetDlgItem(IDCANCEL)->m_hWnd);
        });
    });
    ::CreateComponents(material, frame, 0, 0, 0, frame);
    EXPECT_TRUE(openAfterReturn) << "the dialog stayed";
    EXPECT_EQ(shownAfterReturn, "120") << "the row";
    EXPECT_FLOAT_EQ(storedAfterReturn, 120.0f) << "the model";
    ASSERT_EQ(program.MessageBoxesShown().size(), 2u);
    EXPECT_EQ(ComponentNamed("MATERIAL", "Kept a while"), 0) << "deleted at the second Cancel";
}

// A new space's schedules are three drop-down lists, which offer the
// sample's schedules after the library: the schedule picked in each by its
// first letter is stored in the keyword of its row.
TEST_F(RequiredValues, AChoiceInARowsListIsStoredInItsKeyword)
{
    LONG space = VynCommandIndex("SPACE");
    LONG floor = GETACTIVEVYNREFERENCE(VynCommandIndex("FLOOR"));
    ASSERT_GT(floor, 0);
    WhenCreateDialog(program, "Create Space", [floor](CCreateDlg& dialog) {
        TypeName(dialog, "Office 2");
        ChooseIn(dialog.m_pParentBox, floor);
    });
    const char* picks[] = {"o", "f", "o"}; // Office occupancy, Fan schedule
    std::vector<LONG> rowKeywords;
    std::vector<std::string> entries;
    program.WhenWindowAppears(IsRequiredDialog, [&](HWND window) {
        auto* dialog = static_cast<CRequiredDlg*>(CWnd::FromHandlePermanent(window));
        auto* first = dynamic_cast<CKAPComboBox*>(dialog->GetDlgItem(12001));
        ASSERT_NE(first, nullptr);
        for (int i = 0; i < first->GetCount(); ++i) {
            CString text;
            first->GetLBText(i, text);
            entries.push_back(std::string(text));
        }
        // The first row has the focus.
        for (int i = 0; i < 3; ++i) {
            auto* combo = dynamic_cast<CKAPComboBox*>(dialog->GetDlgItem(12001 + i));
            ASSERT_NE(combo, nullptr);
            rowKeywords.push_back(combo->m_binding.keyword);
            program.TypeText(picks[i]);
            program.Key(VK_TAB);
        }
        ClickOn(dialog->GetDlgItem(IDOK)->m_hWnd);
    });
    ASSERT_EQ(::CreateComponents(space, frame, 0, 0, 0, frame), 1);
    EXPECT_EQ(entries, (std::vector<std::string>{"- library -", "Office occupancy", "Fan schedule"}));
    LONG office = ComponentNamed("SPACE", "Office 2");
    ASSERT_GT(office, 0);
    ASSERT_EQ(rowKeywords.size(), 3u);
    const char* stored[] = {"Office occupancy", "Fan schedule", "Office occupancy"};
    for (size_t i = 0; i < 3; ++i) {
        LONG symbol = 0;
        EXPECT_GT(VYNRETRIEVEDATA(space, rowKeywords[i], &symbol, office, 0, -1, 0, -1, -1, -1, -1, 0, 2), 0);
        char name[40] = {};
        VYNSYMBOLINDEXTONAME(symbol, name);
        EXPECT_STREQ(name, stored[i]) << "row " << i;
    }
    EXPECT_EQ(VYNAREANYREQUIREDDATAUNDEFINED(space, 0, office), 0);
}

// The scripted answers put plant equipment on a loop of its kind, where the
// loop's schematic shows it: a water heater on the domestic hot water, a
// ground loop on the condenser water, a steam meter on the hot water, though
// the chilled water comes first in their lists.
TEST_F(RequiredValues, TheScriptedAnswersPutEquipmentOnALoopOfItsKind)
{
    const LONG loops = VynCommandIndex("CIRCULATION-LOOP");
    const LONG loopType = VynKeywordIndex("CIRCULATION-LOOP", "TYPE");
    LONG dhw = VYNCREATEOBJECT(loops, 0, "Domestic hot water");
    ASSERT_GT(dhw, 0);
    LONG changes = 0;
    ASSERT_EQ(INSERTVYNTREENODE(0, loops, dhw, &changes), 1);
    LONG dhwType =
        GETVYNSYMBOLINDEX(GETVYNSYMBOLTYPE(static_cast<SHORT>(loops), static_cast<SHORT>(loopType)), "DHW");
    ASSERT_GT(VYNSETDATA(loops, loopType, &dhwType, dhw, 0, 0, 1, -1, 0, 5, 0, 0, 0, 0, 0, 0, 0, 1, 1), 0);
    const struct {
        const char* command;
        const char* caption;
        const char* keyword;
        const char* loop;
    } cases[] = {
        {"DW-HEATER", "Create Domestic Water Heater", "DHW-LOOP", "Domestic hot water"},
        {"GROUND-LOOP-HX", "Create Ground Loop Heat Exchanger", "CIRCULATION-LOOP", "Condenser water"},
        {"STEAM-METER", "Create Steam Meter", "CIRCULATION-LOOP", "Hot water"},
        {"CHILLER", "Create Chiller", "CHW-LOOP", "Chilled water"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.command);
        const LONG command = VynCommandIndex(each.command);
        WhenCreateDialog(program, each.caption, [](CCreateDlg& dialog) {
            if (CKAPComboBox* types = dialog.m_pTypeBox; types && types->GetCount() > 0) {
                types->SetCurSel(0);
                types->SendMessage(WM_STOREVALUE);
            }
        });
        program.WhenWindowAppears(IsRequiredDialog, [](HWND window) {
            CWnd* dialog = CWnd::FromHandlePermanent(window);
            GiveRequiredValues(dialog);
            dialog->PostMessage(WM_PRESSOK);
        });
        LONG before = GETNUMVYNCOMMANDOCCURENCES(command);
        ASSERT_EQ(::CreateComponents(command, frame, 0, 0, 0, frame), 1);
        program.PumpUntilIdle();
        ASSERT_EQ(GETNUMVYNCOMMANDOCCURENCES(command), before + 1);
        LONG made = GETACTIVEVYNREFERENCE(command);
        LONG symbol = 0;
        ASSERT_GT(VYNRETRIEVEDATA(command, VynKeywordIndex(each.command, each.keyword), &symbol, made, 0, -1,
                                  0, -1, -1, -1, -1, 0, 2),
                  0);
        EXPECT_EQ(GETVYNREFIDXFROMCOMSYMIDXS(loops, symbol), ComponentNamed("CIRCULATION-LOOP", each.loop));
    }
}
