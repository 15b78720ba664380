// The tab dialogs on the sample project: the sheet laid out around its page,
// tab strip and buttons; the switch between pages with the component check;
// a construction edited from an exterior wall; a modal sheet's end.
#include "apphost.h"
#include "base/drawing.h"
#include "base/inifile.h"
#include "base/messages.h"
#include "screens/kapcombo.h"
#include "screens/kapdlg.h"
#include "screens/kapedit.h"
#include "screens/kapgraph.h"
#include "screens/kaptabdlg.h"
#include "screens/screenpaint.h"
#include "vynnames.h"

#include "graphkit/graphkit.h"
#include "harness/headless.h"
#include "panorix/panorix.h"
#include "panorix/pxwindows.h"
#include "tessaro/tessaro.h"
#include "win/gdiinternal.h"
#include "win/messagebox.h"
#include "win/userrecording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class TabDialogs : public SampleHost {
protected:
    // The one tab dialog open, or null.
    static CKAPTabDlg* OpenSheet()
    {
        std::vector<CKAPTabDlg*> open;
        for (HWND each : ScreenDialogWindows())
            if (auto* sheet = dynamic_cast<CKAPTabDlg*>(CWnd::FromHandlePermanent(each)))
                open.push_back(sheet);
        return open.size() == 1 ? open[0] : nullptr;
    }
    // The sheet of the page, opened as navigation opens it.
    CKAPTabDlg* Navigate(int16_t pageId)
    {
        frame->NavigateTo(static_cast<UINT>(pageId));
        program.PumpUntilIdle();
        return OpenSheet();
    }
    // The component made the active one of its type, as a selection makes it.
    static void MakeActive(LONG command, LONG reference)
    {
        LONG changes = 0;
        ASSERT_GT(reference, 0);
        ASSERT_EQ(INSERTVYNTREENODE(0, command, reference, &changes), 1);
        ASSERT_TRUE(SETACTIVEVYNREFERENCE(reference, 0, 1));
    }
    static CKAPTabDlgPage* Page(CKAPTabDlg* sheet, int index)
    {
        return dynamic_cast<CKAPTabDlgPage*>(sheet->GetPage(index));
    }
    // A child's rectangle in its parent's client area.
    static CRect PlaceOf(CWnd* child)
    {
        CRect place;
        child->GetWindowRect(&place);
        child->GetParent()->ScreenToClient(&place);
        return place;
    }
    static std::string TextOf(CWnd* window)
    {
        CString text;
        window->GetWindowText(text);
        return static_cast<const char*>(text);
    }
};

// Counts the WM_REFRESHALL a window is sent while it lives.
struct RefreshCount {
    static inline int count = 0;
    static inline WNDPROC original;
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_REFRESHALL)
            ++count;
        return CallWindowProc(original, window, message, wParam, lParam);
    }
    explicit RefreshCount(HWND watched) : window(watched)
    {
        count = 0;
        original = WNDPROC(SetWindowLong(window, GWL_WNDPROC, WNDPROC(Procedure).value()));
    }
    ~RefreshCount()
    {
        if (IsWindow(window))
            SetWindowLong(window, GWL_WNDPROC, original.value());
    }
    HWND window;
};

// The client area fits the page, the tab strip above it and the button row
// below it, in the margins and gaps of the page's dialog units; the row is
// right-aligned and sets the width when the page is narrower. A scalable
// sheet takes the full-screen factors, another the character ratios.
TEST_F(TabDialogs, TheSheetIsLaidOutAroundItsPageTabStripAndButtons)
{
    CPXTabDlgSheet* definition = PXGETTABDLGWINDOW(3135);
    ASSERT_NE(definition, nullptr);
    const int16_t width = definition->m_nWidth, height = definition->m_nHeight;
    const int16_t scalable = definition->m_bScalable;
    struct Case {
        int16_t width, height, scalable;
    };
    for (Case each : {Case{600, 340, 0}, Case{70, 50, 0}, Case{500, 300, 1}}) {
        SCOPED_TRACE(testing::Message()
                     << each.width << " x " << each.height << " scalable " << each.scalable);
        definition->m_nWidth = each.width;
        definition->m_nHeight = each.height;
        definition->m_bScalable = each.scalable;
        auto* sheet = new CKAPTabDlg(definition->m_strTitle, 0, 3135, frame);
        ASSERT_TRUE(sheet->m_hWnd);
        HWND sheetWindow = sheet->m_hWnd;
        CPropertyPage* page = sheet->GetActivePage();
        ASSERT_TRUE(page && page->m_hWnd);

        int pageWidth = each.scalable ? static_cast<int>(each.width * ScreenSizeFactorX) : ScaleX(each.width);
        int pageHeight =
            each.scalable ? static_cast<int>(each.height * ScreenSizeFactorY) : ScaleY(each.height);
        CRect button(0, 0, 50, 14), margin(0, 0, 4, 4);
        page->MapDialogRect(&button);
        page->MapDialogRect(&margin);
        int mx = margin.Width(), my = margin.Height(), bw = button.Width(), bh = button.Height(), gap = mx;
        CRect strip = PlaceOf(&sheet->m_tabRow);
        int tabHeight = strip.Height();
        EXPECT_GT(tabHeight, 10) << "the strip's own height";
        int w = std::max(pageWidth + 2 * mx + 3, 2 * mx + 3 * bw + 2 * gap);
        int h = pageHeight + 3 * my + tabHeight + 4 + bh;

        CRect client;
        sheet->GetClientRect(&client);
        EXPECT_EQ(client.Size(), CSize(w, h));
        EXPECT_EQ(strip, CRect(mx, my, w - mx, my + tabHeight));
        EXPECT_EQ(PlaceOf(page), CRect(mx + 1, my + tabHeight, w - mx - 2, my + tabHeight + pageHeight));
        int x = w - mx - 3 * bw - 2 * gap;
        for (int id : {8, IDOK, IDCANCEL}) {
            CWnd* placed = sheet->GetDlgItem(id);
            ASSERT_NE(placed, nullptr) << id;
            EXPECT_EQ(PlaceOf(placed), CRect(x, h - my - bh, x + bw, h - my)) << id;
            x += bw + gap;
        }
        CRect outer, owner;
        sheet->GetWindowRect(&outer);
        frame->GetWindowRect(&owner);
        EXPECT_NEAR(outer.CenterPoint().x, owner.CenterPoint().x, 1) << "centred over its owner";
        EXPECT_NEAR(outer.CenterPoint().y, owner.CenterPoint().y, 1);
        sheet->DestroyWindow();
        program.PumpUntilIdle();
        EXPECT_FALSE(IsWindow(sheetWindow));
    }
    definition->m_nWidth = width;
    definition->m_nHeight = height;
    definition->m_bScalable = scalable;
}

// A sheet opens on the page named, which alone has built its controls; it
// carries its definition's title with the bound value, three buttons of
// which only the middle one is enabled, and a system menu of Move and
// Close.
TEST_F(TabDialogs, ASheetOpensOnThePageNamedWithItsButtonsAndMenu)
{
    ASSERT_NO_FATAL_FAILURE(
        MakeActive(VynCommandIndex("CONSTRUCTION"), ComponentNamed("CONSTRUCTION", "Outer wall")));
    CKAPTabDlg* sheet = Navigate(3136);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetPageCount(), 3);
    EXPECT_EQ(sheet->GetActivePageIndex(), 1);
    EXPECT_EQ(sheet->m_tabRow.GetCurSel(), 1);
    EXPECT_NE(Page(sheet, 1)->GetDlgItem(12455), nullptr) << "the start page's controls";
    EXPECT_FALSE(Page(sheet, 0)->m_hWnd);
    EXPECT_FALSE(Page(sheet, 2)->m_hWnd);

    EXPECT_EQ(TextOf(sheet), "Constructions, Layers and Materials: Outer wall") << "the bound name follows";

    struct Expected {
        int id;
        const char* caption;
        bool enabled;
    };
    for (Expected each :
         {Expected{8, "Apply", false}, Expected{IDOK, "OK", true}, Expected{IDCANCEL, "Cancel", false}}) {
        CWnd* button = sheet->GetDlgItem(each.id);
        ASSERT_NE(button, nullptr) << each.id;
        EXPECT_EQ(TextOf(button), each.caption);
        EXPECT_EQ(button->IsWindowEnabled() != FALSE, each.enabled) << each.caption;
    }

    CMenu* menu = sheet->GetSystemMenu(FALSE);
    ASSERT_NE(menu, nullptr);
    std::vector<UINT> items;
    for (int i = 0; i < static_cast<int>(menu->GetMenuItemCount()); ++i)
        items.push_back(menu->GetMenuItemID(i));
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<UINT>{SC_MOVE, SC_CLOSE}));

    sheet->SendMessage(WM_COMMAND, IDOK);
    program.PumpUntilIdle();
    EXPECT_EQ(OpenSheet(), nullptr);
}

// A tab chosen destroys the data controls of the page left, not the coded
// children of other classes, and builds the new page's afresh; coming back
// builds the first page's again.
TEST_F(TabDialogs, ASwitchDestroysTheOldPagesDataControlsAndKeepsItsOtherChildren)
{
    CKAPTabDlg* sheet = Navigate(3135);
    ASSERT_NE(sheet, nullptr);
    CKAPTabDlgPage* first = Page(sheet, 0);
    ASSERT_NE(first->GetDlgItem(12452), nullptr);
    ASSERT_NE(first->GetDlgItem(12450), nullptr);
    ASSERT_TRUE(dynamic_cast<CKAPGraph*>(first->GetDlgItem(26102)));
    CListBox coded;
    ASSERT_TRUE(coded.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 40), first, 900));

    sheet->m_tabRow.ChooseTab(1);
    program.PumpUntilIdle();
    EXPECT_EQ(sheet->GetActivePageIndex(), 1);
    EXPECT_EQ(first->GetDlgItem(12452), nullptr) << "the edit went";
    EXPECT_EQ(first->GetDlgItem(12450), nullptr) << "the combo box went";
    EXPECT_EQ(first->GetDlgItem(26102), nullptr) << "the graph went";
    EXPECT_TRUE(IsWindow(coded.m_hWnd)) << "the plain list box stays";
    CKAPTabDlgPage* second = Page(sheet, 1);
    EXPECT_NE(second->GetDlgItem(12455), nullptr);
    EXPECT_EQ(second->m_nBuild, 0);

    sheet->m_tabRow.ChooseTab(0);
    program.PumpUntilIdle();
    EXPECT_EQ(sheet->GetActivePageIndex(), 0);
    EXPECT_NE(first->GetDlgItem(12452), nullptr) << "built again";
    EXPECT_EQ(second->GetDlgItem(12455), nullptr);
    coded.DestroyWindow();
    sheet->SendMessage(WM_COMMAND, IDOK);
    program.PumpUntilIdle();
}

// A page whose components the user declines to create is not shown: the
// tab strip stays on the current page, whose controls stay too.
TEST_F(TabDialogs, ARefusedComponentCheckKeepsTheCurrentTab)
{
    CKAPTabDlg* sheet = Navigate(3135);
    ASSERT_NE(sheet, nullptr);
    LONG material = VynCommandIndex("MATERIAL");
    while (GETNUMVYNCOMMANDOCCURENCES(material) > 0)
        ASSERT_GE(DELETEVYNCOMPONENT(material, GETVYNFIRSTREFERENCEINDEX(material)), 0);
    ASSERT_TRUE(WriteIniInt("options", "ConfirmExistence", 1));
    program.AnswerMessageBox("In order to navigate", IDCANCEL);

    sheet->m_tabRow.ChooseTab(2); // the material page
    program.PumpUntilIdle();
    EXPECT_EQ(sheet->m_tabRow.GetCurSel(), 0);
    EXPECT_EQ(sheet->GetActivePageIndex(), 0);
    EXPECT_NE(Page(sheet, 0)->GetDlgItem(12452), nullptr) << "the current page keeps its controls";
    EXPECT_FALSE(Page(sheet, 2)->m_hWnd);

    // The layers exist: that page is shown.
    sheet->m_tabRow.ChooseTab(1);
    program.PumpUntilIdle();
    EXPECT_EQ(sheet->GetActivePageIndex(), 1);
    sheet->SendMessage(WM_COMMAND, IDOK);
    program.PumpUntilIdle();
}

// Enter on the construction link of an exterior wall opens the modeless
// sheet on the construction page with that construction's values; a
// material chosen on the layers page is stored, a value out of its range is
// refused with the range message and the stored one kept; OK closes the
// sheet and refreshes the frame.
TEST_F(TabDialogs, EnterOnAWallsConstructionOpensItsSheetWhereItIsEdited)
{
    // The wall chosen in the name box of the exterior walls' data window:
    // the construction it names is the one its link opens.
    frame->NavigateTo(7);
    program.PumpUntilIdle();
    CView* view = frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    CKAPComboBox* nameBox = nullptr;
    for (HWND each : ChildWindows(view))
        if (auto* box = dynamic_cast<CKAPComboBox*>(CWnd::FromHandlePermanent(each));
            box && box->m_binding.keyword == ComponentNameKeyword)
            nameBox = box;
    ASSERT_NE(nameBox, nullptr);
    int southWall = nameBox->FindStringExact(-1, "South wall ground");
    ASSERT_GE(southWall, 0);
    nameBox->SetCurSel(southWall);
    view->SendMessage(WM_COMMAND, nameBox->GetDlgCtrlID(),
                      MAKELPARAM(nameBox->m_hWnd.value(), CBN_SELCHANGE));
    program.PumpUntilIdle(); // the data window is built again for the wall
    view = frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(VynCommandIndex("EXTERIOR-WALL")),
              ComponentNamed("EXTERIOR-WALL", "South wall ground"));
    auto* link = dynamic_cast<CKAPEdit*>(view->GetDlgItem(12051));
    ASSERT_NE(link, nullptr);
    std::vector<GraphKitCall> graphCalls;
    SetGraphKitCallLog(&graphCalls);
    struct StopLog {
        ~StopLog() { SetGraphKitCallLog(nullptr); }
    } stopLog;
    // The heat transfer the construction's graph was last handed.
    auto plotted = [&] {
        std::vector<double> values;
        for (const GraphKitCall& call : graphCalls)
            if (call.entry == graphkit::entry::Values)
                values = call.numbers;
        return values;
    };
    link->SetFocus();
    program.Key(VK_RETURN);
    program.PumpUntilIdle();

    CKAPTabDlg* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->m_nTabDlgId, 3135);
    EXPECT_EQ(sheet->GetActivePageIndex(), 0);
    EXPECT_TRUE(sheet->IsWindowVisible());
    CKAPTabDlgPage* first = Page(sheet, 0);
    ASSERT_NE(first->GetDlgItem(12451), nullptr);
    EXPECT_EQ(TextOf(first->GetDlgItem(12451)), "Outer wall layers");
    EXPECT_TRUE(dynamic_cast<CKAPGraph*>(first->GetDlgItem(26102))) << "the heat-transfer graph";
    const std::vector<double> brickWall = plotted();
    EXPECT_FALSE(brickWall.empty());
    EXPECT_EQ(TextOf(sheet->GetDlgItem(8)), "Apply");
    EXPECT_EQ(TextOf(sheet->GetDlgItem(IDOK)), "OK");
    EXPECT_EQ(TextOf(sheet->GetDlgItem(IDCANCEL)), "Cancel");

    LONG layersCommand = VynCommandIndex("LAYERS");
    EXPECT_EQ(GETACTIVEVYNREFERENCE(layersCommand), ComponentNamed("LAYERS", "Outer wall layers"));
    sheet->m_tabRow.ChooseTab(1);
    program.PumpUntilIdle();
    CKAPTabDlgPage* layers = Page(sheet, 1);
    ASSERT_EQ(sheet->GetActivePageIndex(), 1);
    auto* materials = dynamic_cast<CKAPComboBox*>(layers->GetDlgItem(12456));
    ASSERT_NE(materials, nullptr);
    LONG materialKeyword = VynKeywordIndex("LAYERS", "MATERIAL");
    auto storedMaterial = [&] {
        int32_t words[16] = {}; // the whole list comes out
        VYNRETRIEVEDATA(layersCommand, materialKeyword, words, -1, 0, -1, 0, -1, -1, -1, -1, 0, 2);
        return words[0];
    };
    int plasterboard = materials->FindStringExact(-1, "Plasterboard");
    ASSERT_GE(plasterboard, 0);
    ASSERT_NE(static_cast<int32_t>(materials->GetItemData(plasterboard)), storedMaterial());
    materials->SetCurSel(plasterboard);
    auto chosen = static_cast<int32_t>(materials->GetItemData(plasterboard));
    layers->SendMessage(WM_COMMAND, 12456, MAKELPARAM(materials->m_hWnd.value(), CBN_SELCHANGE));
    program.PumpUntilIdle(); // the page may have built its controls again
    EXPECT_EQ(storedMaterial(), chosen);
    materials = dynamic_cast<CKAPComboBox*>(layers->GetDlgItem(12456));
    ASSERT_NE(materials, nullptr);
    EXPECT_EQ(TextOf(materials), "Plasterboard");
    // The graph follows the construction's new outer layer.
    sheet->m_tabRow.ChooseTab(0);
    program.PumpUntilIdle();
    first = Page(sheet, 0);
    ASSERT_NE(first->GetDlgItem(26102), nullptr);
    first->GetDlgItem(26102)->UpdateWindow();
    EXPECT_FALSE(plotted().empty());
    EXPECT_NE(plotted(), brickWall);
    sheet->m_tabRow.ChooseTab(1);
    program.PumpUntilIdle();
    layers = Page(sheet, 1);

    LONG filmKeyword = VynKeywordIndex("LAYERS", "INSIDE-FILM-RES");
    auto storedFilm = [&] {
        float value = 0;
        SHORT status =
            VYNRETRIEVEDATA(layersCommand, filmKeyword, &value, -1, 0, -1, 0, -1, -1, -1, -1, 0, 2);
        return std::pair{status, value};
    };
    const auto filmBefore = storedFilm();
    CWnd* film = layers->GetDlgItem(12455);
    ASSERT_NE(film, nullptr);
    program.AnswerMessageBox("above the maximum of 10", IDOK);
    size_t boxes = program.MessageBoxesShown().size();
    film->SetFocus();
    film->SendMessage(EM_SETSEL, 0, MAKELPARAM(0, -1));
    program.TypeText("25");
    program.PumpUntilIdle();
    EXPECT_EQ(TextOf(film), "25");
    layers->GetDlgItem(12460)->SetFocus(); // on to the next field, as a click there
    program.PumpUntilIdle();
    ASSERT_EQ(program.MessageBoxesShown().size(), boxes + 1);
    EXPECT_NE(program.MessageBoxesShown().back().text.find("reset to its previous value"), std::string::npos);
    EXPECT_EQ(storedFilm(), filmBefore);

    RefreshCount refreshed(frame->m_hWnd);
    ASSERT_NE(OpenSheet(), nullptr);
    sheet->SendMessage(WM_COMMAND, IDOK);
    program.PumpUntilIdle();
    EXPECT_EQ(OpenSheet(), nullptr);
    EXPECT_EQ(RefreshCount::count, 1);
}

// Where the lines drawn on a window go, as the device context records them.
class LineLog : public gdi::internal::DcRecorder {
public:
    void Record(HDC, std::string_view call, std::string_view arguments) override
    {
        if (call == "MoveTo" || call == "LineTo")
            calls.push_back(std::string(call) + " " + std::string(arguments));
    }
    std::vector<std::string> calls;
};

// A page line whose end is -1 reaches the page window's right edge and
// bottom; its start is in design units.
TEST_F(TabDialogs, APageLineEndingAtMinusOneReachesThePagesRightAndBottomEdges)
{
    CPXTabDlgPage* definition = PXGETTABDLGPAGE(3135);
    ASSERT_NE(definition, nullptr);
    ASSERT_EQ(definition->m_rootCase.m_lines.GetSize(), 0);
    auto line = std::make_unique<CPXLine>();
    line->m_nX1 = 14;
    line->m_nY1 = 32;
    line->m_nX2 = -1;
    line->m_nY2 = -1;
    line->m_nWidth = 1;
    definition->m_rootCase.m_lines.Add(line.get());
    CKAPTabDlg* sheet = Navigate(3135);
    CWnd* page = sheet ? sheet->GetActivePage() : nullptr;
    auto log = std::make_shared<LineLog>();
    if (page) {
        EXPECT_TRUE(user::internal::AttachWindowRecorder(page->m_hWnd, log));
        page->Invalidate();
        page->UpdateWindow();
        user::internal::AttachWindowRecorder(page->m_hWnd, nullptr);
    }
    definition->m_rootCase.m_lines.RemoveAll();
    ASSERT_NE(page, nullptr);
    CRect place;
    page->GetWindowRect(&place);
    ASSERT_GE(log->calls.size(), 2u);
    EXPECT_EQ(log->calls[0], "MoveTo " + std::to_string(ScaleX(14)) + ", " + std::to_string(ScaleY(32)));
    EXPECT_EQ(log->calls[1],
              "LineTo " + std::to_string(place.Width()) + ", " + std::to_string(place.Height()));
    sheet->SendMessage(WM_COMMAND, IDOK);
    program.PumpUntilIdle();
}

// A window layer chosen in the box of a glass type's second layer is the
// second element of its list of layers, and the first stays as it was.
TEST_F(TabDialogs, ALayerChosenForTheSecondPlaneIsTheListsSecondElement)
{
    LONG glass = VynCommandIndex("GLASS-TYPE");
    LONG layers = VynKeywordIndex("GLASS-TYPE", "LAYERS");
    LONG windowLayer = VynCommandIndex("WINDOW-LAYER");
    ASSERT_GT(VYNCREATEOBJECT(windowLayer, 0, "Outer pane"), 0);
    LONG inner = VYNCREATEOBJECT(windowLayer, 0, "Inner pane");
    ASSERT_GT(inner, 0);
    LONG reference = VYNCREATEOBJECT(glass, 0, "Double pane");
    ASSERT_NO_FATAL_FAILURE(MakeActive(glass, reference));
    CKAPTabDlg* sheet = Navigate(3134);
    ASSERT_NE(sheet, nullptr);
    auto* second = dynamic_cast<CKAPComboBox*>(sheet->GetActivePage()->GetDlgItem(12446));
    ASSERT_NE(second, nullptr);
    ChooseInList(*second, "Inner pane");
    LONG stored[2] = {-1, -1};
    for (SHORT element : {0, 1})
        VYNRETRIEVEDATA(glass, layers, &stored[element], reference, 0, element, 0, -1, -1, -1, -1, 0, 2);
    EXPECT_EQ(stored[1], VYNCOMREFTOSYMBOLINDEX(windowLayer, inner, 0, -1, -1, -1, -1));
    EXPECT_NE(stored[0], stored[1]);
    sheet->SendMessage(WM_COMMAND, IDOK);
    program.PumpUntilIdle();
}

// The report sheet is modal: it runs in its own loop and OK ends it with 1.
TEST_F(TabDialogs, TheModalReportSheetEndsWithOneOnOk)
{
    CPXTabDlgSheet* definition = PXGETTABDLGWINDOW(3143);
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->m_nID, 3915);
    EXPECT_TRUE(definition->m_bModal);
    bool shown = false;
    program.WhenIdle([&] {
        CKAPTabDlg* sheet = OpenSheet();
        ASSERT_NE(sheet, nullptr);
        shown = sheet->IsWindowVisible() && !frame->IsWindowEnabled();
        sheet->PostMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(frame->NavigateTo(3143), 1);
    EXPECT_TRUE(shown);
    EXPECT_EQ(OpenSheet(), nullptr);
    EXPECT_TRUE(frame->IsWindowEnabled());
}

// Its Cancel button stays disabled, so Esc only beeps and the sheet stays;
// the system menu's Close ends it.
TEST_F(TabDialogs, TheModalReportSheetIgnoresEscAndClosesByItsSystemMenu)
{
    bool keptOnEsc = false;
    int beeps = 0;
    program.WhenIdle([&] {
        beeps = messagebox::BeepCount();
        program.Key(VK_ESCAPE);
        program.WhenIdle([&] {
            CKAPTabDlg* sheet = OpenSheet();
            ASSERT_NE(sheet, nullptr);
            keptOnEsc = sheet->IsWindowVisible() && messagebox::BeepCount() == beeps + 1;
            sheet->PostMessage(WM_SYSCOMMAND, SC_CLOSE);
        });
    });
    frame->NavigateTo(3143);
    EXPECT_TRUE(keptOnEsc);
    EXPECT_EQ(OpenSheet(), nullptr);
    EXPECT_TRUE(frame->IsWindowEnabled());
}

// What a dialog shows: its caption, then the text of each control of the
// window holding them (a combo box's chosen entry).
struct ShownTexts {
    std::string caption;
    std::vector<std::string> controls;
    bool Shows(const std::string& text) const
    {
        return std::find(controls.begin(), controls.end(), text) != controls.end();
    }
    std::string All() const
    {
        std::string all = "caption \"" + caption + "\", controls";
        for (const std::string& each : controls)
            all += " \"" + each + "\"";
        return all;
    }
};

ShownTexts TextsOf(CWnd* window, CWnd* controls)
{
    ShownTexts shown;
    CString text;
    window->GetWindowText(text);
    shown.caption = static_cast<const char*>(text);
    for (HWND each : ChildWindows(controls)) {
        CWnd* child = CWnd::FromHandlePermanent(each);
        if (auto* combo = dynamic_cast<CComboBox*>(child)) {
            int chosen = combo->GetCurSel();
            text.Empty();
            if (chosen >= 0)
                combo->GetLBText(chosen, text);
        } else if (child) {
            child->GetWindowText(text);
        } else {
            continue;
        }
        shown.controls.emplace_back(static_cast<const char*>(text));
    }
    return shown;
}

// Gone to from the Go To menu on the sample, where nothing chose one of
// them, the dialogs of the design days, glass types, constructions, layers
// and materials each show one of the sample's components: its name in the
// dialog's own list of them and its values in the controls, and the caption
// names the component of the dialog (a sheet's the one of its first page).
// The sample's glass is given by its shading coefficient: it has no glass
// code and no layers.
TEST_F(TabDialogs, TheComponentDialogsShowOneOfTheSamplesComponents)
{
    struct Case {
        int16_t target;
        const char* name;
        const char* value;
        const char* caption;
    };
    const Case cases[] = {
        {2519, "Winter day", "-20.00", "Design Day: Winter day"},
        {3131, "Office glazing", "SHADING-COEF", "Glass Type: Office glazing"},
        {3132, "Office glazing", "0.76", "Glass Type: Office glazing"},
        {3133, "Office glazing", "- undefined -", "Glass Type: Office glazing"},
        {3134, "Office glazing", "- undefined -", "Glass Type: Office glazing"},
        {3135, "Outer wall", "Outer wall layers", "Constructions, Layers and Materials: Outer wall"},
        {3136, "Outer wall layers", "Cavity insulation", "Constructions, Layers and Materials: Outer wall"},
        {3137, "Facing brick", "0.77", "Constructions, Layers and Materials: Outer wall"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.target);
        ShownTexts shown;
        bool seen = false;
        auto look = [&] {
            for (HWND open : ScreenDialogWindows()) {
                CWnd* window = CWnd::FromHandlePermanent(open);
                if (auto* sheet = dynamic_cast<CKAPTabDlg*>(window)) {
                    shown = TextsOf(sheet, sheet->GetActivePage());
                    sheet->SendMessage(WM_COMMAND, IDCANCEL);
                    seen = true;
                } else if (auto* dialog = dynamic_cast<CKAPDlg*>(window)) {
                    shown = TextsOf(dialog, dialog);
                    dialog->PostMessage(WM_COMMAND, IDOK);
                    seen = true;
                }
            }
        };
        if (each.target < 3000)
            program.WhenIdle(look); // the design day's dialog is modal
        frame->NavigateTo(static_cast<UINT>(each.target));
        program.PumpUntilIdle();
        if (each.target >= 3000)
            look();
        program.PumpUntilIdle();
        ASSERT_TRUE(seen);
        EXPECT_EQ(shown.caption, each.caption);
        EXPECT_TRUE(shown.Shows(each.name)) << shown.All();
        EXPECT_TRUE(shown.Shows(each.value)) << shown.All();
        EXPECT_TRUE(ScreenDialogWindows().empty());
    }
}

// Another construction chosen in the sheet's own list becomes the active
// one: the caption names it, the page shows its values and the layers page
// the layers it names.
TEST_F(TabDialogs, AConstructionChosenInTheSheetsListIsTheOneItShows)
{
    CKAPTabDlg* sheet = Navigate(3135);
    ASSERT_NE(sheet, nullptr);
    auto* list = dynamic_cast<CKAPComboBox*>(Page(sheet, 0)->GetDlgItem(12796));
    ASSERT_NE(list, nullptr);
    ChooseInList(*list, "Flat roof");
    program.PumpUntilIdle();
    EXPECT_EQ(GETACTIVEVYNREFERENCE(VynCommandIndex("CONSTRUCTION")),
              ComponentNamed("CONSTRUCTION", "Flat roof"));
    EXPECT_EQ(TextOf(sheet), "Constructions, Layers and Materials: Flat roof");
    ShownTexts shown = TextsOf(sheet, Page(sheet, 0));
    EXPECT_TRUE(shown.Shows("Flat roof")) << shown.All();
    EXPECT_TRUE(shown.Shows("0.80")) << shown.All();
    sheet->SetActivePage(1, TRUE);
    program.PumpUntilIdle();
    shown = TextsOf(sheet, Page(sheet, 1));
    EXPECT_TRUE(shown.Shows("Roof layers")) << shown.All();
    EXPECT_TRUE(shown.Shows("Roof insulation")) << shown.All();
    sheet->SendMessage(WM_COMMAND, IDCANCEL);
    program.PumpUntilIdle();
}

// The design day chosen in the modal dialog's own list is the one it shows
// once it is built again: its name in the caption, its values below.
TEST_F(TabDialogs, ADesignDayChosenInItsDialogsListIsTheOneItShows)
{
    ShownTexts shown;
    program.WhenIdle([&] {
        auto* dialog = dynamic_cast<CKAPDlg*>(CWnd::FromHandlePermanent(GetActiveWindow()));
        ASSERT_NE(dialog, nullptr);
        auto* list = dynamic_cast<CKAPComboBox*>(dialog->GetDlgItem(12791));
        ASSERT_NE(list, nullptr);
        int summer = list->FindStringExact(-1, "Summer day");
        ASSERT_GE(summer, 0);
        list->SetCurSel(summer);
        dialog->SendMessage(WM_COMMAND, 12791, MAKELPARAM(list->m_hWnd.value(), CBN_SELCHANGE));
        program.WhenIdle([&shown, dialog] {
            shown = TextsOf(dialog, dialog);
            dialog->PostMessage(WM_COMMAND, IDOK);
        });
    });
    frame->NavigateTo(2519);
    program.PumpUntilIdle();
    EXPECT_EQ(GETACTIVEVYNREFERENCE(VynCommandIndex("DESIGN-DAY")),
              ComponentNamed("DESIGN-DAY", "Summer day"));
    EXPECT_EQ(shown.caption, "Design Day: Summer day");
    EXPECT_TRUE(shown.Shows("Summer day")) << shown.All();
    EXPECT_TRUE(shown.Shows("32.00")) << shown.All();
    EXPECT_TRUE(shown.Shows("COOLING")) << shown.All();
}

// The exterior wall's data window shows the wall's construction by name, in
// the box that chooses it and in the link to its sheet. Another one chosen
// there is the wall's: saved and opened again, the wall names it.
TEST_F(TabDialogs, AConstructionChosenOnTheWallsScreenIsSavedWithTheWall)
{
    frame->NavigateTo(7);
    program.PumpUntilIdle();
    ASSERT_EQ(GETACTIVEVYNREFERENCE(VynCommandIndex("EXTERIOR-WALL")),
              ComponentNamed("EXTERIOR-WALL", "South wall ground"));
    CView* view = frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    auto* choice = dynamic_cast<CKAPComboBox*>(view->GetDlgItem(12790));
    auto* link = dynamic_cast<CKAPEdit*>(view->GetDlgItem(12051));
    ASSERT_NE(choice, nullptr);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(TextOf(link), "Outer wall");
    ASSERT_GE(choice->GetCurSel(), 0);
    CString chosen;
    choice->GetLBText(choice->GetCurSel(), chosen);
    EXPECT_STREQ(chosen, "Outer wall");

    ChooseInList(*choice, "Partition");
    program.PumpUntilIdle();
    view = frame->GetActiveView();
    link = dynamic_cast<CKAPEdit*>(view->GetDlgItem(12051));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(TextOf(link), "Partition");

    CVeloraDoc* document = GetCurrentDoc();
    ASSERT_NE(document, nullptr);
    const CString path = document->GetPathName();
    ASSERT_TRUE(document->OnSaveDocument(path));
    ASSERT_TRUE(document->OnOpenDocument(path));
    program.PumpUntilIdle();
    const LONG construction = VynCommandIndex("CONSTRUCTION");
    const LONG wall = ComponentNamed("EXTERIOR-WALL", "South wall ground");
    ASSERT_GT(wall, 0);
    LONG named = 0;
    ASSERT_NE(VYNRETRIEVEDATA(VynCommandIndex("EXTERIOR-WALL"),
                              VynKeywordIndex("EXTERIOR-WALL", "CONSTRUCTION"), &named, wall, 0, -1, 0, -1,
                              -1, -1, -1, 0, 2),
              0);
    EXPECT_EQ(named, VYNCOMREFTOSYMBOLINDEX(construction, ComponentNamed("CONSTRUCTION", "Partition"), 0, -1,
                                            -1, -1, -1));
}

} // namespace

namespace {

// The source and kind letters drawn on a page, where TextOut places them.
class LetterLog : public gdi::internal::DcRecorder {
public:
    struct Letter {
        int x, y;
        std::string text;
    };
    void Record(HDC, std::string_view call, std::string_view arguments) override
    {
        if (call != "TextOut")
            return;
        Letter letter{};
        char text[8] = {};
        const std::string line(arguments);
        if (std::sscanf(line.c_str(), "%d, %d, %7[^,]", &letter.x, &letter.y, text) == 3) {
            letter.text = text;
            letters.push_back(letter);
        }
    }
    std::vector<Letter> letters;
};

} // namespace

// On every page of the sample's tab dialogs the letters of a control's
// value source and kind lie in its page, clear of every control as on the
// screens: three pixels beside them, one above and below, from the control
// itself (an edit's frame, drawn round it, included) and its neighbours.
TEST_F(TabDialogs, SourceLettersKeepClearOfEveryControlOfThePages)
{
    CClientDC screen(nullptr);
    CFont* small = GetStyleFont(FontSmall, 0, 0);
    ASSERT_NE(small, nullptr);
    CFont* before = screen.SelectObject(small);
    TEXTMETRIC metrics{};
    screen.GetTextMetrics(&metrics);
    int pagesSeen = 0, lettersSeen = 0;
    // The letters of every control of the sheet's active page, which must
    // be the page asked for, measured; then the sheet is closed.
    auto check = [&](int16_t id) {
        CKAPTabDlg* sheet = OpenSheet();
        auto* page = sheet ? dynamic_cast<CKAPTabDlgPage*>(sheet->GetActivePage()) : nullptr;
        if (page && page->m_nPageId == id) {
            ++pagesSeen;
            std::vector<CRect> controls;
            for (HWND each : ChildWindows(page)) {
                CWnd* child = CWnd::FromHandlePermanent(each);
                if (!child || !child->IsWindowVisible())
                    continue;
                CRect place = PlaceOf(child);
                // An edit's frame is drawn round it.
                if (dynamic_cast<CKAPEdit*>(child))
                    place.left -= 3;
                controls.push_back(place);
            }
            CRect client;
            page->GetClientRect(&client);
            auto log = std::make_shared<LetterLog>();
            EXPECT_TRUE(user::internal::AttachWindowRecorder(page->m_hWnd, log));
            for (HWND each : ChildWindows(page))
                page->DrawControlFrame(static_cast<int16_t>(::GetDlgCtrlID(each)), 1, 0);
            user::internal::AttachWindowRecorder(page->m_hWnd, nullptr);
            for (const auto& letter : log->letters) {
                const int width =
                    screen.GetTextExtent(letter.text.c_str(), static_cast<int>(letter.text.size())).cx;
                // Right-aligned at x, three pixels clear of the controls
                // beside it, as on the screens, and one above and below.
                CRect box(letter.x - width - 3, letter.y - 1, letter.x + 3, letter.y + metrics.tmHeight + 1);
                ++lettersSeen;
                EXPECT_TRUE(client.PtInRect(CPoint(letter.x - width, letter.y)))
                    << id << ": " << letter.text << " at " << letter.x;
                for (const CRect& control : controls) {
                    CRect overlap;
                    EXPECT_FALSE(overlap.IntersectRect(&box, &control))
                        << id << ": " << letter.text << " at " << letter.x << ", " << letter.y
                        << " meets the control at " << control.left << ", " << control.top << " - "
                        << control.right << ", " << control.bottom;
                }
            }
        }
        if (sheet)
            sheet->PostMessage(WM_COMMAND, sheet->m_nModal ? IDOK : IDCANCEL);
    };
    for (int16_t id = 3000; id <= 3999; ++id) {
        const CPXTabDlgSheet* definition = PXGETTABDLGPAGE(id) ? PXGETTABDLGWINDOW(id) : nullptr;
        if (!definition)
            continue;
        // A modal sheet is looked at from within its own loop.
        if (definition->m_bModal)
            program.WhenIdle([&check, id] { check(id); });
        frame->NavigateTo(static_cast<UINT>(id));
        program.PumpUntilIdle();
        if (!definition->m_bModal)
            check(id);
        program.PumpUntilIdle();
    }
    screen.SelectObject(before);
    EXPECT_GE(pagesSeen, 30);
    EXPECT_GE(lettersSeen, 60);
}

// The loop's design page's first edit, given the focus as a person tabs to
// it, selects its text: the simulation's label in it, right-aligned, still
// shows from its first letter, the caret just after its last.
TEST_F(TabDialogs, AFocusedEditShowsTheSimulationsLabelFromItsFirstLetter)
{
    CKAPTabDlg* sheet = Navigate(3066);
    ASSERT_NE(sheet, nullptr);
    auto* page = dynamic_cast<CKAPTabDlgPage*>(sheet->GetActivePage());
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->m_nPageId, 3066);
    CWnd* edit = nullptr;
    for (HWND each : ChildWindows(page)) {
        if (!edit && dynamic_cast<CKAPEdit*>(CWnd::FromHandlePermanent(each)))
            edit = CWnd::FromHandlePermanent(each);
    }
    ASSERT_NE(edit, nullptr);
    page->SendMessage(WM_NEXTDLGCTL, static_cast<WPARAM>(edit->GetSafeHwnd().value()), TRUE);
    program.PumpUntilIdle();
    ASSERT_EQ(CWnd::GetFocus(), edit);
    char text[64]{};
    edit->GetWindowText(text, sizeof text);
    ASSERT_EQ(std::string(text).rfind("sim. ", 0), 0u) << text;
    RECT format{};
    edit->SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    CClientDC dc(edit);
    HGDIOBJ before = ::SelectObject(dc.GetSafeHdc(), edit->GetFont());
    const int extent = dc.GetTextExtent(text, static_cast<int>(std::strlen(text))).cx;
    ::SelectObject(dc.GetSafeHdc(), before);
    POINT caret{};
    ::GetCaretPos(&caret);
    EXPECT_GE(caret.x - extent, format.left) << text << " is scrolled";
    EXPECT_LE(caret.x, format.right);
    sheet->SendMessage(WM_COMMAND, IDCANCEL);
    program.PumpUntilIdle();
}
