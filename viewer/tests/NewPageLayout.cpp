// New Page Layout driven headless: the layout list and the object types
// grid it sets up, the legend choices that follow the first object's type
// and the check box, the component type a page is repeated for, the refusal
// of a page without objects; then the report list's New Report and the
// page view's "+", which build their pages from it.
#include "lumirahost.h"
#include "typedtexts.h"

#include "files/textrecordfile.h"
#include "report/lumiradoc.h"
#include "res/lumiraids.h"
#include "sheets/newpagedlg.h"
#include "shell/mainview.h"
#include "shell/reportview.h"

#include "win/help.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class NewPageLayout : public LumiraHost {
protected:
    void SetUp() override
    {
        LumiraHost::SetUp();
        ASSERT_TRUE(Start());
    }

    // Runs the dialog; `step` runs once it shows.
    int Run(CNewPageLayoutDlg& dialog, const std::function<void(CNewPageLayoutDlg&)>& step)
    {
        program.WhenWindowAppears("New Page Layout", [&dialog, step](HWND) { step(dialog); });
        return static_cast<int>(dialog.DoModal());
    }
    // The next New Page Layout, run by a command, gets `step`.
    void WhenDialogShows(const std::function<void(CNewPageLayoutDlg&)>& step)
    {
        program.WhenWindowAppears("New Page Layout", [step](HWND window) {
            auto* dialog = dynamic_cast<CNewPageLayoutDlg*>(CWnd::FromHandlePermanent(window));
            ASSERT_NE(dialog, nullptr);
            step(*dialog);
        });
    }

    static HWND Item(CWnd& dialog, UINT id) { return ::GetDlgItem(dialog.m_hWnd, int(id)); }
    static bool Enabled(CWnd& dialog, UINT id) { return ::IsWindowEnabled(Item(dialog, id)) != 0; }
    static bool Checked(CWnd& dialog, UINT id)
    {
        return ::SendMessage(Item(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    // The legend check box and its four position buttons, one character
    // each: 1 enabled, 0 disabled.
    static std::string LegendEnabled(CWnd& dialog)
    {
        std::string code;
        for (UINT id : {IDC_NEWPAGE_INCLUDE_LEGEND, IDC_NEWPAGE_LEGEND_LEFT, IDC_NEWPAGE_LEGEND_RIGHT,
                        IDC_NEWPAGE_LEGEND_TOP, IDC_NEWPAGE_LEGEND_BOTTOM})
            code += Enabled(dialog, id) ? '1' : '0';
        return code;
    }

    // A user's choices: the list's selection, then its notification.
    void ChooseLayout(CNewPageLayoutDlg& dialog, int layout)
    {
        dialog.m_layoutList.SetCurSel(layout);
        dialog.SendMessage(WM_COMMAND, IDC_NEWPAGE_LAYOUTS,
                           MAKELPARAM(dialog.m_layoutList.m_hWnd.value(), LBN_SELCHANGE));
    }
    void Click(CNewPageLayoutDlg& dialog, UINT id, bool check)
    {
        ::SendMessage(Item(dialog, id), BM_SETCHECK, check ? BST_CHECKED : BST_UNCHECKED, 0);
        dialog.SendMessage(WM_COMMAND, id, MAKELPARAM(Item(dialog, id).value(), BN_CLICKED));
    }
    // Line `type` of a row's cell, then the grid's change notification.
    void ChooseType(CNewPageLayoutDlg& dialog, int row, int type)
    {
        dialog.m_typesGrid.ChoiceMessage(1, row, CB_SETCURSEL, static_cast<WORD>(type), 0);
        spread::EditEnded ended{1, row, 1};
        dialog.SendMessage(spread::EditEndedMessage, IDC_NEWPAGE_TYPES_GRID,
                           reinterpret_cast<LPARAM>(&ended));
        program.PumpUntilIdle();
    }
    void ChooseComponent(CNewPageLayoutDlg& dialog, const char* name)
    {
        const int index = dialog.m_componentBox.FindStringExact(-1, name);
        ASSERT_GE(index, 0) << name;
        dialog.m_componentBox.SetCurSel(index);
    }
    static void SetText(CWnd& dialog, UINT id, const char* text) { ::SetWindowText(Item(dialog, id), text); }
    static std::string Text(CWnd& dialog, UINT id)
    {
        char text[128] = "";
        ::GetWindowText(Item(dialog, id), text, sizeof text);
        return text;
    }
    // Each row's text and the lines its cell offers ("Graph|Table|None").
    static std::vector<std::string> Rows(CNewPageLayoutDlg& dialog)
    {
        std::vector<std::string> rows;
        CSpread& grid = dialog.m_typesGrid;
        for (int row = 1;; ++row) {
            const LONG count = grid.ChoiceMessage(1, row, CB_GETCOUNT, 0, 0);
            if (count == CB_ERR)
                break;
            const std::string text = static_cast<const char*>(grid.CellText(1, row));
            std::string lines;
            for (LONG i = 0; i < count; ++i) {
                grid.ChoiceMessage(1, row, CB_SETCURSEL, static_cast<WORD>(i), 0);
                lines += (i ? "|" : "") + std::string(static_cast<const char*>(grid.CellText(1, row)));
            }
            grid.SetText(1, row, text.c_str());
            rows.push_back(text + ":" + lines);
        }
        return rows;
    }
    void PressOk(CWnd& dialog) { program.Post(dialog.m_hWnd, WM_COMMAND, IDOK); }
};

} // namespace

// The dialog opens on layout 0 with one graph that cannot be None, the
// legend positions and the component types disabled; a chosen layout gets
// one row per object the page of that layout places, each a Graph. Topic
// Help opens the dialog's topic.
TEST_F(NewPageLayout, OpensOnTheFirstLayoutAndEachLayoutGetsARowPerObject)
{
    CNewPageLayoutDlg dialog(frame);
    std::vector<std::string> first, ten;
    const size_t helpBefore = help::Requests().size();
    Run(dialog, [&](CNewPageLayoutDlg& d) {
        CListBox& list = d.m_layoutList;
        ASSERT_EQ(list.GetCount(), 12);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(list.GetItemData(i), DWORD(i));
        EXPECT_EQ(list.GetCurSel(), 0);
        EXPECT_EQ(::SendMessage(list.m_hWnd, LB_GETITEMHEIGHT, 0, 0), 120);
        CRect at;
        list.GetWindowRect(&at);
        EXPECT_EQ(at.Width(), 143 + ::GetSystemMetrics(SM_CXVSCROLL));
        EXPECT_EQ(at.Height(), 239);
        EXPECT_EQ(::GetFocus(), list.m_hWnd);
        first = Rows(d);
        EXPECT_EQ(LegendEnabled(d), "10000");
        EXPECT_FALSE(Checked(d, IDC_NEWPAGE_INCLUDE_LEGEND));
        EXPECT_FALSE(Checked(d, IDC_NEWPAGE_DUPLICATE));
        ASSERT_EQ(d.m_componentBox.GetCount(), 26);
        EXPECT_EQ(d.m_componentBox.GetCurSel(), 0);
        EXPECT_FALSE(Enabled(d, IDC_NEWPAGE_COMPONENT_TYPE));
        CString name;
        d.m_componentBox.GetLBText(0, name);
        EXPECT_EQ(name, "undefined");

        ChooseLayout(d, 10);
        ten = Rows(d);
        ChooseLayout(d, 3);
        EXPECT_EQ(Rows(d).size(), 3u);

        // Topic Help from a control: the dialog's topic.
        RECT place{};
        ::GetWindowRect(Item(d, IDC_NEWPAGE_TITLE1), &place);
        program.ChooseMenuItem("Topic Help");
        program.Click(place.left + 5, place.top + 5, VK_RBUTTON);
        program.WhenIdle([&d] { d.EndDialog(IDCANCEL); });
    });
    const std::vector<help::Request> requests = help::Requests();
    ASSERT_EQ(requests.size(), helpBefore + 1);
    EXPECT_EQ(requests.back().context, DWORD(IDD_NEW_PAGE_LAYOUT));
    EXPECT_EQ(first, std::vector<std::string>{"Graph:Graph|Table"});
    EXPECT_EQ(ten, std::vector<std::string>(24, "Graph:Graph|Table|None"));
    // The rows are the objects a page of the layout places.
    for (int16_t layout = 0; layout < CNewPageLayoutDlg::LayoutCount; ++layout)
        EXPECT_EQ(CNewPageLayoutDlg::ObjectCount(layout), CLumiraPage::CellCount(layout)) << layout;
}

// Include Page Legend chooses Left when no position is chosen and clears the
// position when unchecked; a first object that is no graph takes the legend
// away; only the first row counts.
TEST_F(NewPageLayout, TheLegendFollowsItsCheckBoxAndTheFirstObjectsType)
{
    CNewPageLayoutDlg dialog(frame);
    int answer = Run(dialog, [&](CNewPageLayoutDlg& d) {
        Click(d, IDC_NEWPAGE_INCLUDE_LEGEND, true);
        EXPECT_TRUE(Checked(d, IDC_NEWPAGE_LEGEND_LEFT));
        EXPECT_EQ(LegendEnabled(d), "11111");
        Click(d, IDC_NEWPAGE_INCLUDE_LEGEND, false);
        EXPECT_FALSE(Checked(d, IDC_NEWPAGE_LEGEND_LEFT));
        EXPECT_EQ(LegendEnabled(d), "10000");

        ChooseLayout(d, 1);
        Click(d, IDC_NEWPAGE_INCLUDE_LEGEND, true);
        ChooseType(d, 2, CNewPageLayoutDlg::TypeTable);
        EXPECT_EQ(LegendEnabled(d), "11111") << "the second object does not count";
        ChooseType(d, 1, CNewPageLayoutDlg::TypeTable);
        EXPECT_FALSE(Checked(d, IDC_NEWPAGE_INCLUDE_LEGEND));
        EXPECT_FALSE(Checked(d, IDC_NEWPAGE_LEGEND_LEFT));
        EXPECT_EQ(LegendEnabled(d), "00000");
        ChooseType(d, 1, CNewPageLayoutDlg::TypeGraph);
        EXPECT_EQ(LegendEnabled(d), "11111");

        Click(d, IDC_NEWPAGE_INCLUDE_LEGEND, true);
        ::SendMessage(Item(d, IDC_NEWPAGE_LEGEND_LEFT), BM_SETCHECK, BST_UNCHECKED, 0);
        ::SendMessage(Item(d, IDC_NEWPAGE_LEGEND_BOTTOM), BM_SETCHECK, BST_CHECKED, 0);
        PressOk(d);
    });
    ASSERT_EQ(answer, IDOK);
    EXPECT_EQ(dialog.m_bIncludeLegend, 1);
    EXPECT_EQ(dialog.m_nLegendPosition, 3);
    EXPECT_EQ(dialog.m_objectTypes, (std::vector<int16_t>{0, 1}));
}

// Duplicate enables the component types; unchecking it goes back to
// "undefined". OK hands back the chosen type's key.
TEST_F(NewPageLayout, DuplicationHandsBackTheKeyOfTheChosenComponentType)
{
    struct Case {
        const char* component;
        bool uncheckAfter;
        int16_t key;
        int duplicate;
    } cases[] = {
        {"Chiller", false, 2063, 1},
        {"Space", false, 2070, 1},
        {"Materials Cost", false, 2091, 1},
        {"Chiller", true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.component) + (c.uncheckAfter ? " then unchecked" : ""));
        CNewPageLayoutDlg dialog(frame);
        bool enabled = false, disabledAgain = true;
        int selectionAfter = -1;
        int answer = Run(dialog, [&](CNewPageLayoutDlg& d) {
            Click(d, IDC_NEWPAGE_DUPLICATE, true);
            enabled = Enabled(d, IDC_NEWPAGE_COMPONENT_TYPE);
            ChooseComponent(d, c.component);
            if (c.uncheckAfter) {
                Click(d, IDC_NEWPAGE_DUPLICATE, false);
                disabledAgain = !Enabled(d, IDC_NEWPAGE_COMPONENT_TYPE);
            }
            selectionAfter = d.m_componentBox.GetCurSel();
            PressOk(d);
        });
        ASSERT_EQ(answer, IDOK);
        EXPECT_TRUE(enabled);
        EXPECT_TRUE(disabledAgain);
        EXPECT_EQ(selectionAfter == 0, c.uncheckAfter);
        EXPECT_EQ(dialog.m_nComponentKey, c.key);
        EXPECT_EQ(dialog.m_bDuplicate, c.duplicate);
        EXPECT_EQ(dialog.GetPageLayout().duplicationKey, c.key);
    }
}

// A layout whose every object is None is refused with a message; the dialog
// stays open with the layout, the titles and the rows as entered.
TEST_F(NewPageLayout, EveryObjectNoneIsRefusedAndKeepsWhatWasEntered)
{
    CNewPageLayoutDlg dialog(frame);
    std::vector<std::string> rowsAfter;
    bool openAfterOk = false;
    int selectionAfter = -1;
    std::string title1After, title2After;
    program.AnswerMessageBox("You must select at least one graph or table object before pressing OK.", IDOK);
    int answer = Run(dialog, [&](CNewPageLayoutDlg& d) {
        ChooseLayout(d, 5);
        SetText(d, IDC_NEWPAGE_TITLE1, "Cooling");
        SetText(d, IDC_NEWPAGE_TITLE2, "by month");
        for (int row = 1; row <= 4; ++row)
            ChooseType(d, row, CNewPageLayoutDlg::TypeNone);
        PressOk(d);
        program.WhenIdle([&] {
            openAfterOk = ::IsWindowVisible(d.m_hWnd) != 0;
            selectionAfter = d.m_layoutList.GetCurSel();
            title1After = Text(d, IDC_NEWPAGE_TITLE1);
            title2After = Text(d, IDC_NEWPAGE_TITLE2);
            rowsAfter = Rows(d);
            EXPECT_TRUE(d.m_objectTypes.empty());
            ChooseType(d, 3, CNewPageLayoutDlg::TypeTable);
            PressOk(d);
        });
    });
    ASSERT_EQ(answer, IDOK);
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(selectionAfter, 5);
    EXPECT_EQ(title1After, "Cooling");
    EXPECT_EQ(title2After, "by month");
    EXPECT_EQ(rowsAfter, std::vector<std::string>(4, "None:Graph|Table|None"));
    EXPECT_EQ(dialog.m_nLayout, 5);
    EXPECT_EQ(dialog.m_objectTypes, (std::vector<int16_t>{2, 2, 1, 2}));
    EXPECT_EQ(dialog.m_title1, "Cooling");
    EXPECT_EQ(dialog.m_title2, "by month");
}

// What a person can type or paste into the page's two titles: each edit
// shows what the report file keeps of it (typedtexts.h), and the dialog
// hands that over for the page.
TEST_F(NewPageLayout, WhatIsTypedOrPastedIntoATitleIsWhatThePageTakes)
{
    for (const typedtexts::Entry& entry : typedtexts::Entries(lumira::CTextRecordFile::QuotedTextLimit)) {
        SCOPED_TRACE(entry.what);
        CNewPageLayoutDlg dialog(frame);
        std::vector<std::string> shown;
        ASSERT_EQ(Run(dialog,
                      [&](CNewPageLayoutDlg& d) {
                          for (UINT id : {IDC_NEWPAGE_TITLE1, IDC_NEWPAGE_TITLE2})
                              shown.push_back(typedtexts::EnterInto(program, Item(d, id), entry));
                          PressOk(d);
                      }),
                  IDOK);
        EXPECT_EQ(shown, std::vector<std::string>(2, entry.kept));
        EXPECT_EQ(std::string(dialog.m_title1), entry.kept);
        EXPECT_EQ(std::string(dialog.m_title2), entry.kept);
    }
}

// New Report builds a report of the page laid out and shows it; "+" adds a
// page after the page shown and shows it, except inside a run of repeated
// pages (on the repeated page or any but the last of its copies).
TEST_F(NewPageLayout, NewReportShowsItsPageAndPlusAddsAPageButNotInsideARepeatedRun)
{
    WhenDialogShows([&](CNewPageLayoutDlg& d) {
        ChooseLayout(d, 5);
        ChooseType(d, 3, CNewPageLayoutDlg::TypeTable);
        ChooseType(d, 4, CNewPageLayoutDlg::TypeNone);
        SetText(d, IDC_NEWPAGE_TITLE1, "Loads");
        Click(d, IDC_NEWPAGE_INCLUDE_LEGEND, true);
        PressOk(d);
    });
    frame->SendMessage(WM_COMMAND, ID_NEW_REPORT);
    program.PumpUntilIdle();
    auto* view = dynamic_cast<CReportView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    CLumiraDoc* document = view->GetDocument();
    ASSERT_EQ(document->m_pages.GetSize(), 1);
    EXPECT_TRUE(document->IsModified());
    const CLumiraPage* made = document->m_pages[0];
    ASSERT_EQ(made->m_objects.GetSize(), 3);
    EXPECT_EQ(made->m_objects[0]->ObjectType(), CLumiraObject::TypeGraph);
    EXPECT_EQ(made->m_objects[1]->ObjectType(), CLumiraObject::TypeGraph);
    EXPECT_EQ(made->m_objects[2]->ObjectType(), CLumiraObject::TypeTable);
    EXPECT_EQ(made->m_title1.text, "Loads");
    EXPECT_EQ(made->m_legend.visible, 1);
    EXPECT_EQ(made->m_duplication, 0);

    // Pages P, A repeated on two copies, B.
    CLumiraPage* plain = new CLumiraPage(PageLayout{});
    document->m_pages.InsertAt(0, plain);
    for (int copy = 1; copy <= 2; ++copy) {
        CLumiraPage* repeated = made->Duplicate();
        repeated->m_isDuplicate = 1;
        document->m_pages.Add(repeated);
    }
    const CLumiraPage* last = new CLumiraPage(PageLayout{});
    document->m_pages.Add(const_cast<CLumiraPage*>(last));
    std::vector<const CLumiraPage*> before;
    for (int p = 0; p < document->m_pages.GetSize(); ++p)
        before.push_back(document->m_pages[p]);

    // On the repeated page and its first copy: refused. On its last copy:
    // after the run. On the page before it: between the two.
    struct Case {
        int16_t current;
        bool adds;
    } cases[] = {{1, false}, {2, false}, {3, true}, {0, true}};
    const std::string refusal =
        "The next page is a duplicate of this (or a previous) page.  You therefore cannot "
        "add a page after this one, but you can add a page before or after this set of "
        "duplicate pages.";
    std::vector<const CLumiraPage*> added;
    // As if the report had just been saved: a page added must be saved again.
    document->SetModifiedFlag(FALSE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        const int pages = document->m_pages.GetSize();
        view->currentPage = c.current;
        const size_t boxes = program.MessageBoxesShown().size();
        bool shown = false;
        if (c.adds)
            WhenDialogShows([&](CNewPageLayoutDlg& d) {
                shown = true;
                ChooseLayout(d, 1);
                PressOk(d);
            });
        else
            program.AnswerMessageBox("The next page is a duplicate", IDOK);
        frame->SendMessage(WM_COMMAND, ID_PAGE_ADD);
        program.PumpUntilIdle();
        if (!c.adds) {
            ASSERT_EQ(program.MessageBoxesShown().size(), boxes + 1);
            EXPECT_EQ(program.MessageBoxesShown().back().text, refusal);
            EXPECT_EQ(document->m_pages.GetSize(), pages);
            EXPECT_EQ(view->currentPage, c.current);
            EXPECT_FALSE(document->IsModified());
            continue;
        }
        EXPECT_TRUE(shown);
        ASSERT_EQ(document->m_pages.GetSize(), pages + 1);
        EXPECT_EQ(view->currentPage, c.current + 1);
        added.push_back(document->m_pages[c.current + 1]);
        EXPECT_EQ(added.back()->m_objects.GetSize(), 2);
    }
    ASSERT_EQ(added.size(), 2u);
    const std::vector<const CLumiraPage*> expected = {before[0], added[1], before[1], before[2],
                                                      before[3], added[0], before[4]};
    std::vector<const CLumiraPage*> after;
    for (int p = 0; p < document->m_pages.GetSize(); ++p)
        after.push_back(document->m_pages[p]);
    EXPECT_EQ(after, expected);
    EXPECT_TRUE(document->IsModified());
    // Nothing is saved that the user did not save.
    document->SetModifiedFlag(FALSE);
}
