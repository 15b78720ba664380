#include "classlib.h"
#include "harness/harness.h"
#include "resources/WindowIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Each level of the routing handles the commands from its own up to the
// application's, so a command is taken by the first level that has it and
// each level is reached only when every level before it lacks the handler.
namespace {

std::vector<std::string> g_handled;

void Handled(const char* level, UINT id)
{
    g_handled.push_back(std::string(level) + " " + std::to_string(id));
}

class CLevelApp : public CWinApp {
public:
    CLevelApp() : CWinApp("Levels") {}
    afx_msg void OnLevel(UINT id) { Handled("application", id); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLevelApp, CWinApp)
ON_COMMAND_RANGE(ID_VIEW_LEVEL, ID_APP_LEVEL, OnLevel)
END_MESSAGE_MAP()

class CLevelTemplate : public CSingleDocTemplate {
public:
    CLevelTemplate() : CSingleDocTemplate(IDM_LEVELS, nullptr, nullptr, nullptr) {}
    afx_msg void OnLevel(UINT id) { Handled("template", id); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLevelTemplate, CSingleDocTemplate)
ON_COMMAND_RANGE(ID_VIEW_LEVEL, ID_TEMPLATE_LEVEL, OnLevel)
END_MESSAGE_MAP()

class CLevelDoc : public CDocument {
public:
    afx_msg void OnLevel(UINT id) { Handled("document", id); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLevelDoc, CDocument)
ON_COMMAND_RANGE(ID_VIEW_LEVEL, ID_DOCUMENT_LEVEL, OnLevel)
END_MESSAGE_MAP()

class CLevelView : public CView {
    DECLARE_DYNCREATE(CLevelView)
public:
    void OnDraw(CDC*) override {}
    afx_msg void OnLevel() { Handled("view", ID_VIEW_LEVEL); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CLevelView, CView)
BEGIN_MESSAGE_MAP(CLevelView, CView)
ON_COMMAND(ID_VIEW_LEVEL, OnLevel)
END_MESSAGE_MAP()

class CLevelFrame : public CFrameWnd {
public:
    BOOL m_bFrameLevelEnabled = TRUE;
    afx_msg void OnLevel(UINT id) { Handled("frame", id); }
    afx_msg void OnUpdateFrameLevel(CCmdUI* pCmdUI)
    {
        pCmdUI->Enable(m_bFrameLevelEnabled);
        pCmdUI->SetCheck(1);
    }
    afx_msg void OnUpdateApplicationLevel(CCmdUI* pCmdUI) { pCmdUI->SetText("&Application now"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLevelFrame, CFrameWnd)
ON_COMMAND_RANGE(ID_VIEW_LEVEL, ID_FRAME_LEVEL, OnLevel)
ON_UPDATE_COMMAND_UI(ID_FRAME_LEVEL, OnUpdateFrameLevel)
ON_UPDATE_COMMAND_UI(ID_APP_LEVEL, OnUpdateApplicationLevel)
END_MESSAGE_MAP()

class CommandRouting : public ::testing::Test {
protected:
    harness::HeadlessProgram program;
    CLevelApp app;
    CLevelTemplate docTemplate;
    CLevelDoc document;
    CLevelFrame* frame = new CLevelFrame;

    void SetUp() override
    {
        g_handled.clear();
        document.m_pDocTemplate = &docTemplate;
        document.m_bAutoDelete = FALSE; // a member: the frame's close must not delete it
        document.SetTitle("Office");
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CLevelView);
        context.m_pCurrentDoc = &document;
        ASSERT_TRUE(frame->Create(nullptr, "Levels", WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                                  CRect(0, 0, 400, 300), nullptr, MAKEINTRESOURCE(IDM_LEVELS), 0, &context));
        app.m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        program.PumpUntilIdle();
    }
    void TearDown() override
    {
        if (frame && IsWindow(frame->m_hWnd))
            frame->DestroyWindow();
        program.PumpUntilIdle();
    }

    CMenu* Popup() { return frame->GetMenu()->GetSubMenu(0); }
    UINT StateOf(UINT id) { return Popup()->GetMenuState(id, MF_BYCOMMAND); }
};

TEST_F(CommandRouting, ACommandGoesToTheViewDocumentTemplateFrameAndApplicationInTurn)
{
    ASSERT_NE(frame->GetActiveView(), nullptr);
    EXPECT_EQ(frame->GetActiveDocument(), &document);
    for (UINT id = ID_VIEW_LEVEL; id <= ID_NOBODY; ++id)
        frame->SendMessage(WM_COMMAND, id, 0);
    EXPECT_EQ(g_handled, (std::vector<std::string>{"view 1001", "document 1002", "template 1003",
                                                   "frame 1004", "application 1005"}));
}

TEST_F(CommandRouting, UpdateHandlersSetAPopupsItemsBeforeItOpensAndUnhandledCommandsAreDisabled)
{
    frame->SendMessage(WM_INITMENUPOPUP, Popup()->m_hMenu.value(), MAKELPARAM(0, FALSE));
    for (UINT id = ID_VIEW_LEVEL; id <= ID_APP_LEVEL; ++id)
        EXPECT_FALSE(StateOf(id) & MF_GRAYED) << id;
    EXPECT_TRUE(StateOf(ID_NOBODY) & MF_GRAYED) << "no handler anywhere on the route";
    EXPECT_TRUE(StateOf(ID_FRAME_LEVEL) & MF_CHECKED);
    char text[64];
    Popup()->GetMenuString(ID_APP_LEVEL, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Application now");

    // An update handler that disables its command keeps it from running,
    // even when the command arrives anyway (an accelerator).
    frame->m_bFrameLevelEnabled = FALSE;
    frame->SendMessage(WM_INITMENUPOPUP, Popup()->m_hMenu.value(), MAKELPARAM(0, FALSE));
    EXPECT_TRUE(StateOf(ID_FRAME_LEVEL) & MF_GRAYED);
    frame->SendMessage(WM_COMMAND, ID_FRAME_LEVEL, 0);
    EXPECT_TRUE(g_handled.empty());
}

TEST_F(CommandRouting, APopupMenusChoiceGoesToItsOwnersRoute)
{
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    popup.AppendMenu(MF_STRING, ID_DOCUMENT_LEVEL, "&Document");
    popup.AppendMenu(MF_STRING, ID_NOBODY, "&Nobody");
    program.ChooseMenuItem("Document");
    EXPECT_TRUE(popup.TrackPopupMenu(TPM_LEFTALIGN, 50, 50, frame));
    program.PumpUntilIdle();
    EXPECT_EQ(g_handled, (std::vector<std::string>{"document 1002"}));
    EXPECT_TRUE(popup.GetMenuState(ID_NOBODY, MF_BYCOMMAND) & MF_GRAYED)
        << "its update handlers ran before it opened";
}

// The usual context menu: the first pop-up of a menu loaded from the
// program's resources, shown on its own.
TEST_F(CommandRouting, APopupOfALoadedMenuIsShownAndItsChoiceGoesToItsOwnersRoute)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDM_LEVELS));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    program.ChooseMenuItem("Template");
    EXPECT_TRUE(popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, 50, 50, frame));
    program.PumpUntilIdle();
    EXPECT_EQ(g_handled, (std::vector<std::string>{"template 1003"}));
}

TEST_F(CommandRouting, TheRunLoopUpdatesTheTitleAtIdleAndEndsWithTheMainWindow)
{
    HWND frameWindow = frame->m_hWnd;
    std::string titleAtIdle;
    program.WhenIdle([&] {
        CString title;
        frame->GetWindowText(title);
        titleAtIdle = title;
        frame->PostMessage(WM_CLOSE);
    });
    EXPECT_EQ(AfxGetMainWnd(), frame);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(titleAtIdle, "Levels - Office");
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_FALSE(IsWindow(frameWindow));
    EXPECT_EQ(CWnd::FromHandlePermanent(frameWindow), nullptr) << "the frame went, and deleted itself";
    frame = nullptr;
}

} // namespace
