// Scroll views (bars, ranges, scrolling, mapping), form views (made from a
// template, exchanging data, dialog keys, focus), a frame's active view and
// title, its first update, and switching the frame's view while its
// document stays.
#include "classlib.h"
#include "harness/harness.h"
#include "harness/headless.h"
#include "resources/ViewIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_events;

class CSiteDoc : public CDocument {
    DECLARE_DYNCREATE(CSiteDoc)
public:
    CString m_strName = "Harbour Office";
    int m_nFloors = 4;
};
IMPLEMENT_DYNCREATE(CSiteDoc, CDocument)

// The site's name and floors, shown from the document at the first update.
class CSiteForm : public CFormView {
    DECLARE_DYNCREATE(CSiteForm)
public:
    CSiteForm() : CFormView(IDD_SITE_FORM) {}
    explicit CSiteForm(UINT nIDTemplate) : CFormView(nIDTemplate) {}

    CString m_strName;
    int m_nFloors = 0;
    int m_nInitialUpdates = 0;

    CSiteDoc* GetDocument() const { return static_cast<CSiteDoc*>(m_pDocument); }
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_SITE_NAME, m_strName);
        DDX_Text(pDX, IDC_SITE_FLOORS, m_nFloors);
        DDV_MinMaxInt(pDX, m_nFloors, 1, 99);
    }
    void OnInitialUpdate() override
    {
        ++m_nInitialUpdates;
        m_strName = GetDocument()->m_strName;
        m_nFloors = GetDocument()->m_nFloors;
        CFormView::OnInitialUpdate();
    }
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override
    {
        g_events.push_back(bActivate ? "form on" : "form off");
        CFormView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    }
    void OnViewCommand() { g_events.push_back("command"); }
    void OnOK() { g_events.push_back("default button"); }

    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CSiteForm, CFormView)
BEGIN_MESSAGE_MAP(CSiteForm, CFormView)
ON_COMMAND(ID_VIEW_COMMAND, OnViewCommand)
ON_COMMAND(IDOK, OnOK)
END_MESSAGE_MAP()

// A plan of 400 x 300 pixels.
class CSitePlan : public CScrollView {
    DECLARE_DYNCREATE(CSitePlan)
public:
    CSitePlan() = default;

    LPARAM m_lastHint = -1;
    void CentreWhenSmaller() { m_bCenter = TRUE; }

    // A black square at (100, 100) of the plan.
    void OnDraw(CDC* pDC) override
    {
        CRect square(100, 100, 110, 110);
        pDC->FillRect(&square, CBrush::FromHandle(HBRUSH(GetStockObject(BLACK_BRUSH))));
    }
    void OnInitialUpdate() override
    {
        SetScrollSizes(MM_TEXT, CSize(400, 300));
        CScrollView::OnInitialUpdate();
    }
    void OnUpdate(CView*, LPARAM lHint, CObject*) override { m_lastHint = lHint; }
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override
    {
        g_events.push_back(bActivate ? "plan on" : "plan off");
        CScrollView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    }
};
IMPLEMENT_DYNCREATE(CSitePlan, CScrollView)

class CSitesApp : public CWinApp {
public:
    CSitesApp() : CWinApp("Sites") {}
};

// A frame showing the document in a view of the given class.
class Views : public ::testing::Test {
protected:
    harness::HeadlessProgram program;
    CSitesApp app;
    CSiteDoc document;
    CFrameWnd* frame = new CFrameWnd;

    Views()
    {
        g_events.clear();
        document.m_bAutoDelete = FALSE;
        document.SetTitle("Office");
    }
    ~Views() override
    {
        if (IsWindow(frame->m_hWnd))
            frame->DestroyWindow();
        program.PumpUntilIdle();
    }

    void MakeFrame(CRuntimeClass* viewClass, BOOL makeVisible = TRUE)
    {
        CCreateContext context;
        context.m_pNewViewClass = viewClass;
        context.m_pCurrentDoc = &document;
        ASSERT_TRUE(frame->Create(nullptr, "Sites", WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                                  CRect(0, 0, 500, 400), nullptr, MAKEINTRESOURCE(IDM_VIEWS), 0, &context));
        app.m_pMainWnd = frame;
        frame->InitialUpdateFrame(&document, makeVisible);
        program.PumpUntilIdle();
    }
    template <class View> View* Active() const { return static_cast<View*>(frame->GetActiveView()); }
    std::vector<CView*> ViewsOfDocument() const
    {
        std::vector<CView*> views;
        for (POSITION at = document.GetFirstViewPosition(); at;)
            views.push_back(document.GetNextView(at));
        return views;
    }
    // A view's client area in its frame's client coordinates.
    CRect PaneArea(CWnd* view) const
    {
        CRect area;
        view->GetClientRect(&area);
        view->ClientToScreen(&area);
        frame->ScreenToClient(&area);
        return area;
    }
    CRect FrameClient() const
    {
        CRect client;
        frame->GetClientRect(&client);
        return client;
    }
    std::string FrameTitle() const
    {
        CString text;
        frame->GetWindowText(text);
        return std::string(text);
    }
};

// Scroll views

class ScrollViews : public Views {
protected:
    CSitePlan* plan = nullptr;

    void SetUp() override
    {
        MakeFrame(RUNTIME_CLASS(CSitePlan));
        plan = Active<CSitePlan>();
        ASSERT_NE(plan, nullptr);
        // Borderless, so that its window is its client area while it shows
        // no bar.
        plan->ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
    }
    void SizeView(int cx, int cy) { plan->MoveWindow(0, 0, cx, cy); }
    bool HasBar(DWORD bar) const { return (plan->GetStyle() & bar) != 0; }
    int RangeOf(int bar) const
    {
        int low = 0, high = 0;
        plan->GetScrollRange(bar, &low, &high);
        return high;
    }
    CPoint Origin()
    {
        CClientDC dc(plan);
        plan->OnPrepareDC(&dc);
        return dc.GetViewportOrg();
    }
};

TEST_F(ScrollViews, ABarShowsWhereTheTotalDoesNotFitAndTakesRoomFromTheOtherDirection)
{
    struct Case {
        const char* name;
        int cx, cy;
        bool horizontal, vertical;
        int rangeX, rangeY;
    };
    // The total is 400 x 300; a bar is 17 pixels.
    const Case cases[] = {
        {"fits", 500, 400, false, false, 0, 0},
        {"too narrow", 300, 400, true, false, 100, 0},
        {"too low", 500, 250, false, true, 0, 50},
        {"the horizontal bar makes the height too small", 390, 310, true, true, 27, 7},
        {"the vertical bar makes the width too small", 410, 290, true, true, 7, 27},
        {"both", 300, 200, true, true, 117, 117},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SizeView(c.cx, c.cy);
        EXPECT_EQ(HasBar(WS_HSCROLL), c.horizontal);
        EXPECT_EQ(HasBar(WS_VSCROLL), c.vertical);
        CRect client;
        plan->GetClientRect(&client);
        if (c.horizontal) {
            EXPECT_EQ(RangeOf(SB_HORZ), c.rangeX);
            EXPECT_EQ(client.Width() + RangeOf(SB_HORZ), 400) << "the range reaches the total's right edge";
        }
        if (c.vertical) {
            EXPECT_EQ(RangeOf(SB_VERT), c.rangeY);
            EXPECT_EQ(client.Height() + RangeOf(SB_VERT), 300);
        }
    }
}

TEST_F(ScrollViews, ScrollMessagesMoveByLinesPagesAndThumbWithinTheRangeAndMoveTheOrigin)
{
    SizeView(300, 200); // ranges 117 x 117; page 40 x 30, line 4 x 3
    struct Step {
        UINT message;
        UINT code;
        UINT thumb;
        int x, y;
    };
    const Step steps[] = {
        {WM_VSCROLL, SB_LINEDOWN, 0, 0, 3},       {WM_VSCROLL, SB_PAGEDOWN, 0, 0, 33},
        {WM_VSCROLL, SB_THUMBTRACK, 100, 0, 100}, {WM_VSCROLL, SB_PAGEDOWN, 0, 0, 117},
        {WM_HSCROLL, SB_LINEUP, 0, 0, 117},       {WM_HSCROLL, SB_PAGEDOWN, 0, 40, 117},
        {WM_HSCROLL, SB_BOTTOM, 0, 117, 117},     {WM_HSCROLL, SB_LINEUP, 0, 113, 117},
        {WM_VSCROLL, SB_TOP, 0, 113, 0},          {WM_HSCROLL, SB_THUMBPOSITION, 7, 7, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.message) + " code " + std::to_string(s.code));
        plan->SendMessage(s.message, s.code, MAKELPARAM(s.thumb, 0));
        EXPECT_EQ(plan->GetDeviceScrollPosition(), CPoint(s.x, s.y));
        EXPECT_EQ(plan->GetScrollPosition(), CPoint(s.x, s.y)) << "MM_TEXT: logical is device";
        EXPECT_EQ(Origin(), CPoint(-s.x, -s.y));
    }

    // A scroll-bar control of the view's own does not scroll the view.
    CScrollBar control;
    ASSERT_TRUE(control.Create(WS_CHILD | SBS_VERT, CRect(0, 0, 10, 50), plan, 1));
    plan->SendMessage(WM_VSCROLL, SB_PAGEDOWN, MAKELPARAM(0, control.m_hWnd.value()));
    EXPECT_EQ(plan->GetDeviceScrollPosition(), CPoint(7, 0));
}

TEST_F(ScrollViews, GrowingTheViewKeepsThePositionWithinTheNewRangeAndPlacesATotalThatFits)
{
    SizeView(300, 200);
    plan->ScrollToPosition(CPoint(100, 500));
    EXPECT_EQ(plan->GetDeviceScrollPosition(), CPoint(100, 117)) << "as far as the range allows";

    SizeView(350, 250); // ranges 67 x 67
    EXPECT_EQ(plan->GetDeviceScrollPosition(), CPoint(67, 67));
    EXPECT_EQ(Origin(), CPoint(-67, -67));

    SizeView(500, 400);
    EXPECT_FALSE(HasBar(WS_HSCROLL) || HasBar(WS_VSCROLL));
    EXPECT_EQ(plan->GetDeviceScrollPosition(), CPoint(0, 0));
    EXPECT_EQ(Origin(), CPoint(0, 0)) << "the total at the top left";
    plan->CentreWhenSmaller();
    EXPECT_EQ(Origin(), CPoint(50, 50)) << "the total in the middle of the client area, when asked";
    EXPECT_FALSE(plan->OnScrollBy(CSize(10, 10))) << "no bar, no scrolling";

    SizeView(300, 200);
    EXPECT_TRUE(HasBar(WS_HSCROLL) && HasBar(WS_VSCROLL)) << "the bars come back when it shrinks";
    EXPECT_EQ(plan->GetDeviceScrollPosition(), CPoint(0, 0));
}

TEST_F(ScrollViews, SizesOfAMetricModeAreKeptInPixelsAndPositionsReadBackInItsUnits)
{
    SizeView(300, 200);
    plan->SetScrollSizes(MM_LOENGLISH, CSize(1000, 500)); // 10 by 5 inches
    int mode = 0;
    SIZE total{}, page{}, line{};
    plan->GetDeviceScrollSizes(mode, total, page, line);
    const int dpi = 96;
    EXPECT_EQ(mode, MM_LOENGLISH);
    EXPECT_EQ(CSize(total), CSize(10 * dpi, 5 * dpi)) << "pixels, positive although y points up";
    EXPECT_EQ(CSize(page), CSize(dpi, dpi / 2)) << "a tenth of the total";
    EXPECT_EQ(CSize(line), CSize(dpi / 10, dpi / 20)) << "a tenth of the page";
    EXPECT_EQ(plan->GetTotalSize(), CSize(1000, 500));

    plan->ScrollToPosition(CPoint(100, -200)); // one inch right, two down
    EXPECT_EQ(plan->GetDeviceScrollPosition(), CPoint(dpi, 2 * dpi));
    EXPECT_EQ(plan->GetScrollPosition(), CPoint(100, -200));
    CClientDC dc(plan);
    plan->OnPrepareDC(&dc);
    EXPECT_EQ(dc.GetMapMode(), MM_LOENGLISH);
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(-dpi, -2 * dpi));

    plan->SetScrollSizes(MM_TEXT, CSize(400, 300), CSize(50, 60), CSize(5, 6));
    plan->GetDeviceScrollSizes(mode, total, page, line);
    EXPECT_EQ(CSize(page), CSize(50, 60));
    EXPECT_EQ(CSize(line), CSize(5, 6));
    ASSERT_EQ(RangeOf(SB_VERT), 117);
    EXPECT_EQ(plan->GetDeviceScrollPosition(), CPoint(dpi, 117)) << "the position follows the smaller total";
    EXPECT_EQ(Origin(), CPoint(-dpi, -117));
}

TEST_F(ScrollViews, ThePlanIsPaintedAtTheScrolledOriginAndScrollingMovesWhatIsShown)
{
    SizeView(300, 200);
    program.PumpUntilIdle();
    auto pixel = [&](int x, int y) {
        CPoint point(x, y);
        plan->ClientToScreen(&point);
        return program.PixelAt(point.x, point.y);
    };
    EXPECT_EQ(pixel(105, 105), RGB(0, 0, 0));

    plan->SendMessage(WM_HSCROLL, SB_THUMBTRACK, MAKELPARAM(60, 0));
    plan->SendMessage(WM_VSCROLL, SB_THUMBTRACK, MAKELPARAM(30, 0));
    program.PumpUntilIdle();
    EXPECT_EQ(pixel(45, 75), RGB(0, 0, 0)) << "the square moved left 60 and up 30";
    EXPECT_EQ(pixel(105, 105), RGB(255, 255, 255));

    plan->SendMessage(WM_VSCROLL, SB_TOP, 0);
    program.PumpUntilIdle();
    EXPECT_EQ(pixel(45, 105), RGB(0, 0, 0));
    EXPECT_EQ(pixel(45, 75), RGB(255, 255, 255));
}

// Form views

class FormViews : public Views {
protected:
    CSiteForm* form = nullptr;

    void SetUp() override
    {
        MakeFrame(RUNTIME_CLASS(CSiteForm));
        form = Active<CSiteForm>();
        ASSERT_NE(form, nullptr);
    }
    HWND Item(int id) const { return GetDlgItem(form->m_hWnd, id); }
    std::string ItemText(int id) const
    {
        char text[64] = "";
        GetWindowText(Item(id), text, sizeof text);
        return text;
    }
};

TEST_F(FormViews, AFormIsAChildPaneOfItsTemplateWithItsControlsAndTotalSize)
{
    EXPECT_EQ(form->GetDlgCtrlID(), int(AFX_IDW_PANE_FIRST));
    EXPECT_EQ(form->GetParent(), frame);
    EXPECT_TRUE(form->GetStyle() & WS_CHILD);
    EXPECT_TRUE(form->GetStyle() & WS_BORDER) << "the border the frame asked for";
    EXPECT_NE(form->GetStyle() & WS_CAPTION, DWORD(WS_CAPTION)) << "no caption";
    for (int id : {IDC_SITE_NAME, IDC_SITE_FLOORS, IDC_SITE_APPLY})
        EXPECT_TRUE(IsWindow(Item(id))) << id;
    EXPECT_EQ(form->GetDocument(), &document);
    EXPECT_EQ(ViewsOfDocument(), std::vector<CView*>{form});
    EXPECT_EQ(GetFocus(), Item(IDC_SITE_NAME)) << "the shown frame's keys go to the form's first control";

    RECT templateSize{0, 0, 200, 120};
    MapDialogRect(form->m_hWnd, &templateSize);
    EXPECT_EQ(form->GetTotalSize(), CSize(templateSize.right, templateSize.bottom));

    EXPECT_EQ(PaneArea(form), FrameClient()) << "the frame lays its pane over its client area";
}

TEST_F(Views, AFrameLeftHiddenHasItsFirstUpdateOnceWhenItIsShown)
{
    MakeFrame(RUNTIME_CLASS(CSiteForm), FALSE);
    auto* form = Active<CSiteForm>();
    ASSERT_NE(form, nullptr) << "the pane is the active view all the same";
    EXPECT_FALSE(frame->IsWindowVisible());
    EXPECT_EQ(form->m_nInitialUpdates, 0);

    frame->InitialUpdateFrame(&document, TRUE);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_EQ(form->m_nInitialUpdates, 1);
}

TEST_F(FormViews, TheFirstUpdateShowsTheMembersAndUpdateDataSavesAndChecksThem)
{
    EXPECT_EQ(form->m_nInitialUpdates, 1);
    EXPECT_EQ(ItemText(IDC_SITE_NAME), "Harbour Office");
    EXPECT_EQ(ItemText(IDC_SITE_FLOORS), "4");

    SetWindowText(Item(IDC_SITE_NAME), "Dock Store");
    SetWindowText(Item(IDC_SITE_FLOORS), "12");
    ASSERT_TRUE(form->UpdateData(TRUE));
    EXPECT_EQ(form->m_strName, "Dock Store");
    EXPECT_EQ(form->m_nFloors, 12);

    SetWindowText(Item(IDC_SITE_FLOORS), "0");
    program.AnswerMessageBox("between 1 and 99", IDOK);
    EXPECT_FALSE(form->UpdateData(TRUE));
    EXPECT_EQ(GetFocus(), Item(IDC_SITE_FLOORS)) << "the failing control gets the focus";
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
}

TEST_F(FormViews, ItsKeysMoveTheFocusAndPressItsButtonsAfterTheFramesAccelerators)
{
    SetFocus(Item(IDC_SITE_NAME));
    MSG tab{Item(IDC_SITE_NAME), WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_TRUE(app.PreTranslateMessage(&tab));
    EXPECT_EQ(GetFocus(), Item(IDC_SITE_FLOORS));

    MSG click{frame->m_hWnd, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_FALSE(app.PreTranslateMessage(&click)) << "the frame's own keys are not the form's";

    MSG enter{Item(IDC_SITE_FLOORS), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    EXPECT_TRUE(app.PreTranslateMessage(&enter));
    EXPECT_EQ(g_events, std::vector<std::string>{"default button"}) << "Enter presses the default button";

    // The frame's accelerators come before the keys the form would take.
    g_events.clear();
    frame->m_hAccelTable = LoadAccelerators(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDM_VIEWS));
    EXPECT_TRUE(app.PreTranslateMessage(&enter));
    EXPECT_EQ(g_events, std::vector<std::string>{"command"});
}

TEST_F(FormViews, TheFocusReturnsToTheControlThatHadItWhenTheViewIsActiveAgain)
{
    ASSERT_EQ(GetActiveWindow(), frame->m_hWnd);
    SetFocus(Item(IDC_SITE_FLOORS));
    frame->SetActiveView(nullptr);
    SetFocus(frame->m_hWnd);
    EXPECT_NE(GetFocus(), Item(IDC_SITE_FLOORS));

    frame->SetActiveView(form);
    EXPECT_EQ(GetFocus(), Item(IDC_SITE_FLOORS));

    // Another window active for a while.
    SetFocus(Item(IDC_SITE_APPLY));
    HWND other = CreateWindow("BUTTON", "Other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 20, HWND(), HMENU(),
                              HINSTANCE(), nullptr);
    SetActiveWindow(other);
    ASSERT_EQ(GetFocus(), other);
    DestroyWindow(other);
    SetActiveWindow(frame->m_hWnd);
    EXPECT_EQ(GetFocus(), Item(IDC_SITE_APPLY)) << "the frame's return gives the form back its control";

    // A remembered control that is gone: the form's first control.
    DestroyWindow(Item(IDC_SITE_APPLY));
    SetFocus(frame->m_hWnd);
    EXPECT_EQ(GetFocus(), Item(IDC_SITE_NAME));
}

TEST_F(FormViews, ATemplateThatIsMissingNotAChildOrNotMadeWholeMakesNoView)
{
    for (UINT id : {UINT(IDD_POPUP_FORM), UINT(IDD_BROKEN_FORM), 999u}) {
        SCOPED_TRACE(id);
        CCreateContext context;
        context.m_pCurrentDoc = &document;
        auto* bad = new CSiteForm(id);
        EXPECT_FALSE(
            bad->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, 5, &context));
        program.PumpUntilIdle();
        EXPECT_EQ(ViewsOfDocument(), std::vector<CView*>{form}) << "the view that failed is gone";
    }
}

TEST_F(FormViews, AFormLargerThanItsPaneScrollsItsControls)
{
    frame->MoveWindow(0, 0, 200, 150);
    ASSERT_TRUE(form->GetStyle() & WS_VSCROLL);
    ASSERT_TRUE(form->GetStyle() & WS_HSCROLL);
    auto placeOf = [&](int id) {
        CRect place;
        GetWindowRect(Item(id), &place);
        form->ScreenToClient(&place);
        return place.TopLeft();
    };
    CPoint before = placeOf(IDC_SITE_FLOORS);
    form->SendMessage(WM_VSCROLL, SB_THUMBTRACK, MAKELPARAM(20, 0));
    form->SendMessage(WM_HSCROLL, SB_LINEDOWN, 0);
    int line = form->GetTotalSize().cx / 100;
    EXPECT_EQ(placeOf(IDC_SITE_FLOORS), CPoint(before.x - line, before.y - 20));

    frame->MoveWindow(0, 0, 700, 500);
    EXPECT_FALSE(form->GetStyle() & (WS_HSCROLL | WS_VSCROLL));
    EXPECT_EQ(placeOf(IDC_SITE_FLOORS), before) << "the controls are back where the template put them";
}

// The frame's active view, its title and switching its view

TEST_F(FormViews, TheActiveViewHearsOfItsActivationAndGivesTheFrameItsDocument)
{
    CSiteDoc other;
    other.m_bAutoDelete = FALSE;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CSitePlan);
    context.m_pCurrentDoc = &other;
    auto* plan = static_cast<CSitePlan*>(frame->CreateView(&context, AFX_IDW_PANE_FIRST + 1));
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(frame->GetActiveDocument(), &document);

    g_events.clear();
    frame->SetActiveView(plan);
    EXPECT_EQ(g_events, (std::vector<std::string>{"form off", "plan on"}));
    EXPECT_EQ(frame->GetActiveView(), plan);
    EXPECT_EQ(frame->GetActiveDocument(), &other);

    g_events.clear();
    frame->SetActiveView(plan);
    EXPECT_TRUE(g_events.empty()) << "activating the active view again says nothing";
    frame->SetActiveView(form, FALSE);
    EXPECT_EQ(g_events, (std::vector<std::string>{"plan off"})) << "the new view is not told";

    // A destroyed active view leaves the frame without one.
    form->DestroyWindow();
    EXPECT_EQ(frame->GetActiveView(), nullptr);
    EXPECT_EQ(frame->GetActiveDocument(), nullptr);
}

TEST_F(FormViews, TheFrameTitleAddsTheActiveDocumentsTitleWhenItsStyleSaysSo)
{
    EXPECT_EQ(FrameTitle(), "Sites - Office");
    document.SetTitle("Depot");
    EXPECT_EQ(FrameTitle(), "Sites - Depot") << "a new title shows at once";

    frame->OnUpdateFrameTitle(FALSE);
    EXPECT_EQ(FrameTitle(), "Sites");
    document.SetTitle("");
    EXPECT_EQ(FrameTitle(), "Sites") << "an empty title adds nothing";

    document.SetTitle("Depot");
    frame->ModifyStyle(FWS_ADDTOTITLE, 0);
    frame->SetWindowText("Own Title");
    frame->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ(FrameTitle(), "Own Title") << "without the style the frame's title is its own";
}

TEST_F(FormViews, UpdateAllViewsReachesEveryViewButTheSender)
{
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CSitePlan);
    context.m_pCurrentDoc = &document;
    auto* plan = static_cast<CSitePlan*>(frame->CreateView(&context, AFX_IDW_PANE_FIRST + 1));
    ASSERT_NE(plan, nullptr);
    document.UpdateAllViews(form, 7);
    EXPECT_EQ(plan->m_lastHint, 7);
    plan->m_lastHint = -1;
    document.UpdateAllViews(plan, 8);
    EXPECT_EQ(plan->m_lastHint, -1);
}

// The documented way to change the frame's view: let the old one save its
// data, destroy it with the document kept, make the new one on the document
// as the frame's pane, give it its first update, make it active and lay out.
CView* SwitchView(CFrameWnd* frame, CRuntimeClass* viewClass)
{
    CView* old = frame->GetActiveView();
    if (old && !old->UpdateData(TRUE))
        return nullptr;
    CDocument* document = old ? old->GetDocument() : frame->GetActiveDocument();
    BOOL autoDelete = document->m_bAutoDelete;
    document->m_bAutoDelete = FALSE;
    if (old)
        old->DestroyWindow();
    document->m_bAutoDelete = autoDelete;

    CCreateContext context;
    context.m_pNewViewClass = viewClass;
    context.m_pCurrentDoc = document;
    auto* made = static_cast<CView*>(frame->CreateView(&context));
    if (!made)
        return nullptr;
    made->SendMessage(WM_INITIALUPDATE);
    frame->SetActiveView(made);
    frame->RecalcLayout();
    return made;
}

TEST_F(FormViews, SwitchingTheViewKeepsTheDocumentAndShowsItInTheNewView)
{
    SetWindowText(Item(IDC_SITE_FLOORS), "9");
    ASSERT_TRUE(form->UpdateData(TRUE));
    document.m_nFloors = form->m_nFloors;
    HWND oldWindow = form->m_hWnd;

    auto* plan = static_cast<CSitePlan*>(SwitchView(frame, RUNTIME_CLASS(CSitePlan)));
    ASSERT_NE(plan, nullptr);
    EXPECT_FALSE(IsWindow(oldWindow));
    EXPECT_EQ(frame->GetActiveView(), plan);
    EXPECT_EQ(frame->GetActiveDocument(), &document);
    EXPECT_EQ(plan->GetDocument(), &document);
    EXPECT_EQ(ViewsOfDocument(), std::vector<CView*>{plan}) << "the old view has left the document";
    EXPECT_EQ(plan->GetDlgCtrlID(), int(AFX_IDW_PANE_FIRST));
    EXPECT_EQ(plan->GetTotalSize(), CSize(400, 300)) << "its first update ran";
    EXPECT_EQ(PaneArea(plan), FrameClient());
    EXPECT_EQ(FrameTitle(), "Sites - Office");

    auto* back = SwitchView(frame, RUNTIME_CLASS(CSiteForm));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetDocument(), &document);
    EXPECT_EQ(GetWindowTextLength(GetDlgItem(back->m_hWnd, IDC_SITE_FLOORS)), 1);
    char floors[8] = "";
    GetDlgItemText(back->m_hWnd, IDC_SITE_FLOORS, floors, sizeof floors);
    EXPECT_STREQ(floors, "9") << "the document kept what the first form saved";
}

TEST_F(FormViews, AQuitPendingWhenAViewGoesIsStillThereForTheProgramsLoop)
{
    // The view's messages are handled before it goes; the program's quit,
    // which no window's filter holds back, stays for its own loop.
    PostMessage(form->m_hWnd, WM_NULL, 0, 0);
    PostQuitMessage(3);
    HWND old = form->m_hWnd;
    frame->DestroyViewKeepingDocument(form);
    EXPECT_FALSE(IsWindow(old));
    MSG message{};
    ASSERT_TRUE(PeekMessage(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.message, UINT(WM_QUIT));
    EXPECT_EQ(message.wParam, WPARAM(3));
}

TEST_F(FormViews, AFormWhoseDataDoesNotCheckStaysWhenTheViewIsToChange)
{
    SetWindowText(Item(IDC_SITE_FLOORS), "100");
    program.AnswerMessageBox("between 1 and 99", IDOK);
    EXPECT_EQ(SwitchView(frame, RUNTIME_CLASS(CSitePlan)), nullptr);
    EXPECT_EQ(frame->GetActiveView(), form);
    EXPECT_EQ(ViewsOfDocument(), std::vector<CView*>{form});
}

} // namespace
