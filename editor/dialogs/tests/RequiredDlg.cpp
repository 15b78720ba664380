// The rows of the required-values dialog on the sample project: which
// values become rows and how they are bound, labelled and placed, and how
// the dialog is sized and centred.
#include "dialogs/commitdialogs.h"

#include "base/drawing.h"
#include "screens/kapcombo.h"
#include "screens/kapedit.h"
#include "screens/screenservices.h"
#include "tests/apphost.h"
#include "tests/vynnames.h"

#include "panorix/panorix.h"
#include "panorix/pxdefdata.h"
#include "tessaro/tessaro.h"
#include "tessaro/treenode.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// What a test reads of one row's control.
struct RowControl {
    std::string className;
    int32_t keyword = 0;
    int32_t element = -1;
    CRect place; // in the dialog's client area
    DWORD style = 0;
};

// What a test reads of the dialog while it is open.
struct Seen {
    std::string title;
    CRect window;
    int labelColumn = 0;
    std::vector<int32_t> keywords;
    std::vector<int16_t> tops, rights, units, elements;
    std::vector<std::string> labels;
    std::vector<RowControl> controls;
    std::string done, cancel;
    bool gathering = false;
};

class RequiredDlgRows : public SampleHost {
protected:
    void SetUp() override
    {
        SampleHost::SetUp();
        code = VynCommandIndex("GLASS-TYPE-CODE");
        tsol = VynKeywordIndex("GLASS-TYPE-CODE", "TSOL");
        tvis = VynKeywordIndex("GLASS-TYPE-CODE", "TVIS");
        space = VynCommandIndex("SPACE");
        ASSERT_GT(tsol, 0);
        ASSERT_GT(tvis, 0);
    }

    LONG Make(LONG command, LONG parent, const char* name)
    {
        LONG reference = VYNCREATEOBJECT(command, parent, name);
        EXPECT_GT(reference, 0) << name;
        EXPECT_EQ(INSERTVYNTREENODE(parent, command, reference, &ComponentTreeChangeCounter), 1);
        return reference;
    }
    // The user's default for one element of a keyword of the command.
    void UserDefault(LONG command, LONG keyword, LONG reference, SHORT element, float value)
    {
        ASSERT_GT(VYNSETDATA(command, keyword, &value, reference, 0, 0, 1, element, 0, 7, 0, 0, 0, 0, 0, 0, 1,
                             1, 1),
                  0);
    }
    void StoreNumber(LONG command, LONG keyword, LONG reference, SHORT element, float value)
    {
        ASSERT_GT(VYNSETDATA(command, keyword, &value, reference, 0, 0, 1, element, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                             1, 1),
                  0);
    }
    // A glass type code whose solar transmittance alone is required, and of
    // it only the first three angles: the user's defaults give the rest.
    LONG CodeWithThreeRequiredElements(const char* name)
    {
        LONG reference = Make(code, 0, name);
        for (SHORT e = 0; e < 10; ++e) {
            UserDefault(code, tvis, reference, e, 0.5f);
            if (e >= 3)
                UserDefault(code, tsol, reference, e, 0.5f);
        }
        TESSARORESETMODSTRUCT();
        return reference;
    }

    // Runs the dialog and reads it once it is shown; it is then ended.
    Seen Run(LONG command, LONG reference, int16_t mode, int16_t rows)
    {
        Seen seen;
        program.WhenWindowAppears(
            [](HWND window) {
                auto* dialog = dynamic_cast<CKAPDlg*>(CWnd::FromHandlePermanent(window));
                return dialog && dialog->m_nScreenId == 31645;
            },
            [&seen](HWND window) {
                auto& dialog = *static_cast<CRequiredDlg*>(CWnd::FromHandlePermanent(window));
                CString title;
                dialog.GetWindowText(title);
                seen.title = title;
                dialog.GetWindowRect(&seen.window);
                seen.labelColumn = dialog.m_nLabelColumn;
                for (int16_t i = 0; i < dialog.m_aRowKeywords.GetSize(); ++i) {
                    seen.keywords.push_back(dialog.m_aRowKeywords[i]);
                    seen.tops.push_back(dialog.m_aRowTops[i]);
                    seen.rights.push_back(dialog.m_aRowRights[i]);
                    seen.units.push_back(dialog.m_aRowUnits[i]);
                    seen.elements.push_back(dialog.m_aRowElements[i]);
                    seen.labels.push_back(std::string(dialog.RowLabel(i)));
                    CWnd* control = dialog.GetDlgItem(12001 + i);
                    RowControl row;
                    if (const BindingRecord* binding = control ? DataBinding(control) : nullptr) {
                        row.className = control->IsKindOf(RUNTIME_CLASS(CKAPEdit)) ? "edit" : "combo";
                        row.keyword = binding->keyword;
                        row.element = binding->dataType <= 10 ? binding->arrayElement : binding->listElement;
                        control->GetWindowRect(&row.place);
                        dialog.ScreenToClient(&row.place);
                        row.style = control->GetStyle();
                    }
                    seen.controls.push_back(row);
                }
                CString caption;
                if (CWnd* done = dialog.GetDlgItem(IDOK)) {
                    done->GetWindowText(caption);
                    seen.done = caption;
                }
                if (CWnd* cancel = dialog.GetDlgItem(IDCANCEL)) {
                    cancel->GetWindowText(caption);
                    seen.cancel = caption;
                }
                seen.gathering = IsRefInCurrentlyGatheringReqKeyValueList(dialog.m_lReference) == 1;
                dialog.EndDialog(IDCANCEL);
            });
        CRequiredDlg dialog(command, reference, 0, mode, rows, frame);
        dialog.DoModal();
        return seen;
    }

    LONG code = 0, tsol = 0, tvis = 0, space = 0;
};

// The label of a keyword's default data with a blank added for the test's
// time, as labels that number their elements end.
class BlankEndedLabel {
public:
    explicit BlankEndedLabel(LONG keyword) : m_data(PXGETDEFAULTDATA(static_cast<int16_t>(keyword)))
    {
        if (m_data) {
            m_label = m_data->m_strLabel;
            m_data->m_strLabel += " ";
        }
    }
    ~BlankEndedLabel()
    {
        if (m_data)
            m_data->m_strLabel = m_label;
    }

private:
    CPXDefData* m_data;
    CString m_label;
};

} // namespace

// An array keyword with three required elements gives three edits, one a
// row, 30 design units apart; its label stands on the first row only, and
// a label ending in a blank gets the element's number.
TEST_F(RequiredDlgRows, ThreeRequiredElementsOfAnArrayAreThreeRowsUnderOneLabel)
{
    LONG G = CodeWithThreeRequiredElements("Three angle code");
    ASSERT_EQ(VYNGETNUMREQUIREDKEYWORDS(code, 0), 3);
    std::string label(PXGETDEFAULTDATA(static_cast<int16_t>(tsol))->m_strLabel);

    Seen seen = Run(code, G, 0, 3);
    EXPECT_EQ(seen.title, "Required Glass Type Code Data for 'Three angle code'");
    EXPECT_EQ(seen.keywords, (std::vector<int32_t>{tsol, 0, 0}));
    EXPECT_EQ(seen.elements, (std::vector<int16_t>{1, 2, 3}));
    EXPECT_EQ(seen.labels, (std::vector<std::string>{label + ":", "", ""}));
    EXPECT_EQ(seen.tops,
              (std::vector<int16_t>{static_cast<int16_t>(ScaleY(15)), static_cast<int16_t>(ScaleY(45)),
                                    static_cast<int16_t>(ScaleY(75))}));
    ASSERT_EQ(seen.controls.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const RowControl& row = seen.controls[static_cast<size_t>(i)];
        EXPECT_EQ(row.className, "edit");
        EXPECT_EQ(row.keyword, tsol);
        EXPECT_EQ(row.element, i);
        // A number's edit ends 75 units short of the column's end, where
        // its units follow.
        EXPECT_EQ(row.place.left, seen.labelColumn + 3);
        EXPECT_EQ(row.place.right, seen.labelColumn + ScaleX(200) - ScaleX(75));
        EXPECT_EQ(row.place.top, ScaleY(15 + 30 * i) + 2);
        EXPECT_EQ(seen.rights[static_cast<size_t>(i)], row.place.right);
        EXPECT_EQ(seen.units[static_cast<size_t>(i)], 1) << "the keyword's units index";
    }
    EXPECT_EQ(seen.done, GetPanorixString(103));
    EXPECT_EQ(seen.cancel, GetPanorixString(102));
    EXPECT_TRUE(seen.gathering) << "the component is being asked for while the dialog is open";
    EXPECT_EQ(IsRefInCurrentlyGatheringReqKeyValueList(G), 0) << "and no longer once it closed";

    // Height: the rows, then 62 units for the buttons and margins; centred
    // across the screen and on the point 20 units below its middle.
    int height = ScaleY(15 + 3 * 30 + 62);
    EXPECT_EQ(seen.window.Height(), height);
    EXPECT_EQ(seen.window.left, FullScreenWidth / 2 - seen.window.Width() / 2);
    EXPECT_EQ(seen.window.top, ScaleY(20) + UsableScreenHeight / 2 - height / 2);

    BlankEndedLabel blank(tsol);
    seen = Run(code, G, 0, 3);
    EXPECT_EQ(seen.labels, (std::vector<std::string>{label + " 1:", "", ""}));
}

// Mode 0 asks for the TYPE's required keywords whatever they hold; mode 1
// for the values still holding the required marker.
TEST_F(RequiredDlgRows, ModeOneSkipsTheElementsGivenAValue)
{
    LONG G = CodeWithThreeRequiredElements("Two angle code");
    StoreNumber(code, tsol, G, 1, 0.25f);
    TESSARORESETMODSTRUCT();
    ASSERT_EQ(VYNGETREQUIREDVALUEDATA(code, G, 1, 0, nullptr, nullptr), 2);
    BlankEndedLabel blank(tsol);
    std::string label(PXGETDEFAULTDATA(static_cast<int16_t>(tsol))->m_strLabel);

    const struct {
        int16_t mode, rows;
        std::vector<int32_t> elements;
        std::vector<std::string> labels;
    } cases[] = {
        {0, 3, {0, 1, 2}, {label + "1:", "", ""}},
        {1, 2, {0, 2}, {label + "1:", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The active component stands for the one given as -1.
        ASSERT_EQ(SETACTIVEVYNREFERENCE(G, 0, 1), 1);
        Seen seen = Run(code, -1, c.mode, c.rows);
        std::vector<int32_t> elements;
        for (const RowControl& row : seen.controls)
            elements.push_back(row.element);
        EXPECT_EQ(elements, c.elements);
        EXPECT_EQ(seen.labels, c.labels);
    }
}

// A symbol's row is a drop-down list from the label column to the column's
// end, each keyword labelled; a long title widens the dialog, the rows
// moving right by half of the extra width.
TEST_F(RequiredDlgRows, SymbolsAreDropDownListsAndALongTitleCentresTheRows)
{
    LONG floor = VynCommandIndex("FLOOR");
    LONG F = GETACTIVEVYNREFERENCE(floor);
    ASSERT_GT(F, 0);
    LONG shortName = Make(space, F, "S");
    LONG longName = Make(space, F, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    int16_t rows = VYNGETNUMREQUIREDKEYWORDS(space, 0);
    ASSERT_EQ(rows, 3) << "the three schedules";

    Seen narrow = Run(space, shortName, 0, rows);
    ASSERT_EQ(narrow.controls.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const RowControl& row = narrow.controls[i];
        EXPECT_EQ(row.className, "combo");
        EXPECT_EQ(row.style & 3, static_cast<DWORD>(CBS_DROPDOWNLIST));
        EXPECT_EQ(row.place.left, narrow.labelColumn);
        EXPECT_EQ(row.place.right, narrow.labelColumn + ScaleX(200));
        EXPECT_EQ(row.place.top, ScaleY(15 + 30 * static_cast<int>(i)));
        EXPECT_GT(narrow.keywords[i], 0) << "three keywords, each listed";
        EXPECT_FALSE(narrow.labels[i].empty());
    }
    EXPECT_EQ(narrow.window.Width(), narrow.labelColumn + ScaleX(200) + ScaleX(25))
        << "as wide as the labels and controls ask";

    Seen wide = Run(space, longName, 0, rows);
    int extra = wide.window.Width() - narrow.window.Width();
    ASSERT_GT(extra, 0);
    EXPECT_EQ(wide.labelColumn - narrow.labelColumn, extra / 2);
}

// A second dialog for a component being asked for says so and still opens;
// the first keeps the component in the list after the second is gone.
TEST_F(RequiredDlgRows, ASecondDialogForTheSameComponentIsToldOf)
{
    LONG G = CodeWithThreeRequiredElements("Twice asked code");
    EXPECT_EQ(IsRefInCurrentlyGatheringReqKeyValueList(0), 0);
    program.AnswerMessageBox("already being checked", IDOK);
    {
        CRequiredDlg first(code, G, 0, 0, 3, frame);
        EXPECT_EQ(program.MessageBoxesShown().size(), 0u);
        {
            CRequiredDlg second(code, G, 0, 0, 3, frame);
            ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
            EXPECT_EQ(program.MessageBoxesShown()[0].text,
                      "Component already being checked for dynamic required values.");
            EXPECT_EQ(program.MessageBoxesShown()[0].caption, "AddRefToCurrentlyGatheringReqKeyValueList()");
        }
        EXPECT_EQ(IsRefInCurrentlyGatheringReqKeyValueList(G), 1);
    }
    EXPECT_EQ(IsRefInCurrentlyGatheringReqKeyValueList(G), 0);
}
