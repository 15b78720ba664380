// The viewer beside the editor: what it takes from other programs, and its
// Go To, navigation bar and Exit reaching the editor's window. A stand-in
// of the editor's window class plays the editor.
#include "lumirahost.h"
#include "waitingboxes.h"

#include "files/resultslists.h"
#include "pageview.h"
#include "report/lumiradoc.h"
#include "reportdrive.h"
#include "res/lumiraids.h"
#include "shell/mainview.h"
#include "standinasks.h"

#include "harness/scratch.h"
#include "win/link.h"
#include "win/linkinternal.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using standin::WM_POKE; // the stand-in posts its list

using waitingboxes::BoxText;

// The caption of a top-level window; empty for a child window.
std::string Caption(HWND window)
{
    char text[256] = {};
    if (!(GetWindowLong(window, GWL_STYLE) & WS_CHILD))
        GetWindowText(window, text, sizeof text);
    return text;
}

class Link : public LumiraHost {
protected:
    void SetUp() override
    {
        LumiraHost::SetUp();
        log = program.Drives().DriveC() + "/PEER.LOG";
        ::setenv("VELORAPEER_LOG", log.c_str(), 1);
        previousLog =
            programlink::internal::SetLogHandler([this](const std::string& line) { linkLog += line + "\n"; });
    }
    void TearDown() override
    {
        LumiraHost::TearDown();
        programlink::internal::SetLogHandler(std::move(previousLog));
        for (const char* name : {"VELORAPEER_LOG", "VELORAPEER_POST", "VELORAPEER_DIALOG", "VELORAPEER_EXIT"})
            ::unsetenv(name);
    }

    void StartEditor()
    {
        ASSERT_GE(WinExec("C:\\VELORA\\VELOPEER.EXE", SW_SHOWNORMAL), 32u);
        ASSERT_TRUE(LogHas("started")) << Log();
    }
    std::string Log() const { return harness::ReadHostFile(log); }
    bool LogHas(const std::string& line)
    {
        return program.PumpUntil([&] { return Log().find(line) != std::string::npos; });
    }
    // Has the editor post its list and waits until it has: what it posted
    // is in the viewer's queue.
    void Poke()
    {
        HWND editor = FindWindow(VeloraWindowClass, nullptr);
        ASSERT_TRUE(editor);
        ASSERT_TRUE(PostMessage(editor, WM_POKE, 0, 0));
        ASSERT_TRUE(LogHas("poked")) << Log();
        program.PumpUntilIdle();
    }
    // With the dialog open, has the editor post the viewer each message, as
    // it posts its own (the viewer left as an icon first when `iconic`).
    standin::Standing AskWhileOpen(HWND dialog, bool iconic,
                                   const std::vector<std::pair<UINT, WPARAM>>& messages)
    {
        return standin::AskWhileOpen(program, VeloraWindowClass, log, frame->m_hWnd, dialog, iconic,
                                     messages);
    }
    void ClickButton(HWND bar, int id)
    {
        RECT r{};
        HWND button = GetDlgItem(bar, id);
        ASSERT_TRUE(button);
        GetWindowRect(button, &r);
        program.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        program.PumpUntilIdle();
    }

    std::string log;
    std::string linkLog;
    programlink::internal::LogHandler previousLog;
};

TEST_F(Link, ReviewResultsReachesTheActiveViewAndAnyOtherMessageIsDropped)
{
    ::setenv("VELORAPEER_POST", "0x8005:0,0x8005:5,0x0111:57665,0x0111:57600,0x0400:0", 1);
    ASSERT_TRUE(Start("/VL"));
    ASSERT_TRUE(frame->ShowView(RUNTIME_CLASS(CTestPageView)));
    auto* view = dynamic_cast<CTestPageView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    StartEditor();
    Poke();
    EXPECT_EQ(view->reloads, 1);
    for (const char* dropped :
         {"0x8005 (wParam 5,", "0x0111 (wParam 57665,", "0x0111 (wParam 57600,", "0x0400"})
        EXPECT_NE(linkLog.find(std::string("dropped message ") + dropped), std::string::npos) << linkLog;
    EXPECT_EQ(linkLog.find("0x8005 (wParam 0,"), std::string::npos) << linkLog;
    EXPECT_NE(app->m_pMainWnd, nullptr);
}

TEST_F(Link, ReviewResultsMergesTheEditorsNewRunsAndRefreshesTheChoices)
{
    reportdrive::Prepare(program.Drives().DriveC());
    ASSERT_TRUE(WritePrivateProfileString("SelectedReport", "FileName", "c:\\velora\\reports\\v11.rpt",
                                          ExchangeIniName));
    ::setenv("VELORAPEER_POST", "0x8005:0", 1);
    ASSERT_TRUE(Start("/VL"));
    auto* view = dynamic_cast<CMainView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    view->UpdateWindow();
    program.PumpUntilIdle();
    ASSERT_STREQ(view->GetSelectedReport()->Name, "Monthly Energy Use");

    // Two runs made since: VERSION2 with DENVER, then the sample with PARIS.
    const char* recent[][3] = {{"Entry1", reportdrive::Version2, "C:\\VELORA\\WEATHER\\USA\\DENVER.BIN"},
                               {"Entry2", reportdrive::Sample, "C:\\VELORA\\WEATHER\\EUROPE\\PARIS.BIN"}};
    for (const auto& run : recent) {
        ASSERT_TRUE(WritePrivateProfileString("RecentResults", run[0], run[1], ExchangeIniName));
        ASSERT_TRUE(WritePrivateProfileString("RecentWeather", run[0], run[2], ExchangeIniName));
    }
    ASSERT_TRUE(WritePrivateProfileString("RecentResults", "NumRecentResults", "2", ExchangeIniName));
    ASSERT_TRUE(WritePrivateProfileString("RecentResults", "NewEntries", "2", ExchangeIniName));

    StartEditor();
    Poke();
    view->UpdateWindow();
    program.PumpUntilIdle();

    // The new runs first, the sample once, then the earlier choice.
    EXPECT_EQ(GetExchangeInt("SelectedResults", "NumEntries"), 6);
    EXPECT_STREQ(GetExchangeEntry("SelectedResults", 1), reportdrive::Version2);
    EXPECT_STREQ(GetExchangeEntry("SelectedResults", 2), reportdrive::Sample);
    EXPECT_STREQ(GetExchangeEntry("SelectedResults", 3), reportdrive::Version1);
    EXPECT_STREQ(GetExchangeEntry("SelectedWeather", 1), "C:\\VELORA\\WEATHER\\USA\\DENVER.BIN");
    EXPECT_EQ(GetExchangeInt("RecentResults", "NewEntries"), 0);
    // The later run's choice (Entry1) and the weather's follow.
    CString text;
    view->FileChoice(3).GetLBText(view->FileChoice(3).GetCurSel(), text);
    EXPECT_STREQ(text, "Small 'Office' Building (version2)");
    view->FileChoice(2).GetLBText(view->FileChoice(2).GetCurSel(), text);
    EXPECT_STREQ(text, "USA\\DENVER.BIN");
    EXPECT_EQ(std::string(view->ResultsLine(2)), "Weather:   c:\\velora\\weather\\usa\\denver.bin");
}

TEST_F(Link, TheEditorsCloseEndsTheViewer)
{
    ::setenv("VELORAPEER_POST", "0x0010:0", 1);
    ASSERT_TRUE(Start("/VL", SW_SHOWMINNOACTIVE));
    StartEditor();
    Poke();
    EXPECT_TRUE(program.PumpUntil([this] { return app->m_pMainWnd == nullptr; }));
}

TEST_F(Link, GoToRestoresTheIconicEditorRaisesItsDialogAndPostsTheModule)
{
    ::setenv("VELORAPEER_DIALOG", "1", 1);
    StartEditor();
    ASSERT_TRUE(Start("/VL", SW_SHOWNORMAL));
    frame->SendMessage(WM_COMMAND, ID_GOTO_BLDG_LOP_CHL);
    ASSERT_TRUE(LogHas("navigated")) << Log();
    EXPECT_NE(Log().find("navigated 21 iconic=0 top=Peer Dialog\n"), std::string::npos) << Log();
}

TEST_F(Link, NavigationButtonsPostTheirModulesAndReviewResultsStaysDisabled)
{
    StartEditor();
    ASSERT_TRUE(Start("/VL", SW_SHOWNORMAL));
    Idle();
    HWND bar = frame->NavigationBar().m_hWnd;
    ClickButton(bar, IDC_NAV_CALCULATE);
    ClickButton(bar, IDC_NAV_BUILDING);
    ClickButton(bar, IDC_NAV_REVIEW);
    ClickButton(bar, IDC_NAV_MAIN);
    ASSERT_TRUE(LogHas("navigated 0")) << Log();
    EXPECT_NE(Log().find("navigated 36 iconic=0 top=Editor Stand-in\nnavigated 2 "), std::string::npos)
        << Log();
    EXPECT_EQ(Log().find("navigated 1 "), std::string::npos) << "Review Results sent nothing";
    Idle();
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(bar, IDC_NAV_REVIEW)));
}

// The bar's template is in the system font's dialog units: each caption, in
// the font its button shows, fits inside the button's border and face.
TEST_F(Link, TheNavigationButtonsCaptionsFitTheirButtons)
{
    StartEditor();
    ASSERT_TRUE(Start("/VL", SW_SHOWNORMAL));
    Idle();
    HWND bar = frame->NavigationBar().m_hWnd;
    for (int id : {IDC_NAV_MAIN, IDC_NAV_LOCATE, IDC_NAV_BUILDING, IDC_NAV_CALCULATE, IDC_NAV_REVIEW}) {
        HWND button = GetDlgItem(bar, id);
        ASSERT_TRUE(button) << id;
        char caption[64] = "";
        GetWindowText(button, caption, sizeof caption);
        HDC dc = GetDC(button);
        HGDIOBJ before = SelectObject(dc, HFONT(static_cast<WORD>(SendMessage(button, WM_GETFONT, 0, 0))));
        SIZE text{};
        GetTextExtentPoint(dc, caption, static_cast<int>(std::strlen(caption)), &text);
        SelectObject(dc, before);
        ReleaseDC(button, dc);
        RECT client;
        GetClientRect(button, &client);
        EXPECT_LE(text.cx, client.right - 6) << caption;
    }
}

TEST_F(Link, ExitBesideTheEditorPostsItsExitAndTheViewerStays)
{
    StartEditor();
    ASSERT_TRUE(Start("/VL", SW_SHOWNORMAL));
    frame->SendMessage(WM_COMMAND, ID_APP_EXIT);
    ASSERT_TRUE(LogHas("command 57665")) << Log();
    program.PumpUntilIdle();
    EXPECT_NE(app->m_pMainWnd, nullptr);
}

TEST_F(Link, WithoutTheEditorGoToAndNavigationSaySoAndExitEnds)
{
    ASSERT_TRUE(Start("/VL", SW_SHOWNORMAL));
    EXPECT_FALSE(PostToMainProgram(WM_NAVIGATE, 21, 0));
    program.AnswerMessageBox(VeloraNotRunning, IDOK);
    frame->SendMessage(WM_COMMAND, ID_GOTO_BLDG_LOP_CHL);
    program.AnswerMessageBox(VeloraNotRunning, IDOK);
    frame->SendMessage(WM_COMMAND, IDC_NAV_CALCULATE);
    program.PumpUntilIdle();
    EXPECT_EQ(program.MessageBoxesShown().size(), 2u);
    ASSERT_NE(app->m_pMainWnd, nullptr);
    frame->SendMessage(WM_COMMAND, ID_APP_EXIT);
    EXPECT_TRUE(program.PumpUntil([this] { return app->m_pMainWnd == nullptr; }));
}

// Either program's Exit beside the editor, which ends by closing the viewer
// (the stand-in ends as the editor does): the viewer ends with it, after
// asking about its unsaved report over its own window, restored when it
// was an icon. Cancel leaves the viewer running alone, its report kept;
// then a move to the editor says that the editor is not running, and Exit
// ends the viewer.
TEST_F(Link, TheEditorsEndEndsTheViewerAfterItsQuestionAboutTheReport)
{
    ::setenv("VELORAPEER_EXIT", "1", 1);
    ::setenv("VELORAPEER_POST", "0x0010:0", 1);
    const std::string report = program.Drives().DriveC() + "/VELORA/REPORTS/MONTHLY.RPT";
    const std::string shipped = harness::ReadHostFile(report);
    enum class From { Viewer, Editor };
    const struct {
        From from;
        bool unsaved; // the report changed
        int answer;   // to "Save Changes to monthly.rpt?"
        bool running; // the viewer afterwards
    } cases[] = {
        {From::Viewer, false, 0, false},   {From::Viewer, true, IDYES, false},
        {From::Viewer, true, IDNO, false}, {From::Viewer, true, IDCANCEL, true},
        {From::Editor, false, 0, false},   {From::Editor, true, IDYES, false},
        {From::Editor, true, IDNO, false}, {From::Editor, true, IDCANCEL, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            std::string(c.from == From::Viewer ? "the viewer's Exit" : "the editor's") +
            (c.unsaved ? ", the report unsaved, answer " + std::to_string(c.answer) : ", nothing unsaved"));
        StartEditor();
        ASSERT_TRUE(Start("/VL", SW_SHOWNORMAL));
        // The person left the viewer as an icon when the editor's own Exit
        // comes; the viewer's Exit is pressed in its window.
        if (c.from == From::Editor)
            frame->ShowWindow(SW_SHOWMINIMIZED);
        auto* document = dynamic_cast<CLumiraDoc*>(frame->GetActiveDocument());
        ASSERT_NE(document, nullptr);
        if (c.unsaved) {
            ASSERT_TRUE(document->OnOpenDocument("C:\\VELORA\\REPORTS\\MONTHLY.RPT"));
            document->SetPathName("c:\\velora\\reports\\monthly.rpt", FALSE);
            document->m_header.Description[0] = "Exit Test";
            document->SetModifiedFlag(TRUE);
        }
        bool asked = false, askedOverAnIcon = false;
        program.WhenWindowAppears(
            [](HWND window) { return BoxText(window) == "Save Changes to monthly.rpt?"; },
            [&](HWND box) {
                asked = true;
                askedOverAnIcon = IsIconic(frame->m_hWnd) || !IsWindowVisible(frame->m_hWnd);
                PostMessage(box, WM_COMMAND, c.answer, 0);
            });
        if (c.from == From::Viewer)
            frame->SendMessage(WM_COMMAND, ID_APP_EXIT);
        else
            Poke();
        EXPECT_TRUE(program.PumpUntil([] { return !FindWindow(VeloraWindowClass, nullptr); }))
            << "the editor ends";
        if (c.running)
            program.PumpUntil([&] { return asked; });
        else
            EXPECT_TRUE(program.PumpUntil([this] { return app->m_pMainWnd == nullptr; }))
                << "the viewer ends";
        EXPECT_EQ(asked, c.unsaved);
        EXPECT_FALSE(askedOverAnIcon) << "the question shows";
        EXPECT_EQ(harness::ReadHostFile(report).find("Exit Test") != std::string::npos, c.answer == IDYES);
        if (c.running) {
            ASSERT_NE(app->m_pMainWnd, nullptr) << "the viewer runs on";
            EXPECT_TRUE(document->IsModified());
            const std::size_t boxes = program.MessageBoxesShown().size();
            program.AnswerMessageBox(VeloraNotRunning, IDOK);
            ClickButton(frame->NavigationBar().m_hWnd, IDC_NAV_BUILDING);
            ASSERT_EQ(program.MessageBoxesShown().size(), boxes + 1) << "Describe Building says so";
            program.AnswerMessageBox("Save Changes to monthly.rpt?", IDNO);
            frame->SendMessage(WM_COMMAND, ID_APP_EXIT);
            EXPECT_TRUE(program.PumpUntil([this] { return app->m_pMainWnd == nullptr; }))
                << "the viewer's own Exit ends it";
        }
        Stop();
        ResetViewerState();
        reportdrive::WriteFile(report, shipped);
        std::remove(log.c_str());
    }
}

// A message the viewer shows while it stands as an icon beside the editor
// (here a move to an editor that has gone) is seen by no one: the editor's
// close at its exit ends the viewer without an answer. A message a person
// sees, over the viewer's window, waits for its answer, and the close then
// ends the viewer.
TEST_F(Link, TheEditorsCloseEndsAViewerWaitingInAMessageNoOneSees)
{
    const struct {
        const char* what;
        int show;
        bool answered;
    } starts[] = {{"as an icon", SW_SHOWMINNOACTIVE, false}, {"on the screen", SW_SHOWNORMAL, true}};
    auto isTheMessage = [](HWND window) { return BoxText(window) == VeloraNotRunning; };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.what);
        ASSERT_TRUE(Start("/VL", start.show));
        ASSERT_NE(app->m_pMainWnd, nullptr);
        const std::size_t boxes = program.MessageBoxesShown().size();
        bool answered = false;
        program.WhenWindowAppears(
            isTheMessage, [](HWND) { PostMessage(FindWindow(LumiraWindowClass, nullptr), WM_CLOSE, 0, 0); });
        if (start.answered)
            program.WhenWindowAppears(isTheMessage, [&](HWND box) {
                answered = app->m_pMainWnd != nullptr;
                PostMessage(box, WM_COMMAND, IDOK, 0);
            });
        frame->PostMessage(WM_COMMAND, IDC_NAV_BUILDING);
        EXPECT_TRUE(program.PumpUntil([&] { return program.QuitCode() || !app->m_pMainWnd; }))
            << "the viewer ends";
        if (start.answered)
            EXPECT_TRUE(answered) << "the close waited for the answer";
        else
            EXPECT_NE(app->m_pMainWnd, nullptr) << "the program quits at once, its window as it was";
        EXPECT_EQ(program.MessageBoxesShown().size(), boxes + 1);
        Stop();
        ResetViewerState();
    }
}

// What the editor asks while a dialog or a box is open in the viewer, sent
// by the stand-in as the editor sends it: Review Results (the viewer
// brought forward, maximised when it is an icon, its last active pop-up
// raised, then the message posted) leaves the dialog in front and active
// and changes nothing under it; once the dialog has ended it is carried
// out, once, though asked twice. The editor's close at its exit is held by
// the frame until then, and the viewer then ends.
TEST_F(Link, WhatTheEditorAsksWaitsForADialogOrABoxOpenInTheViewer)
{
    const struct {
        const char* what;
        std::function<bool(HWND)> matches;
        UINT command;
        int close;
    } dialogs[] = {
        {"a message box",
         [](HWND window) { return BoxText(window) == "One or more results files are unavailable."; },
         ID_VIEW_REPORT, IDOK},
        {"Edit Report", [](HWND window) { return Caption(window) == "Edit Report"; }, ID_EDIT_REPORT,
         IDCANCEL},
        {"the print setup dialog", [](HWND window) { return Caption(window) == "Print Setup"; },
         ID_FILE_PRINT_SETUP, IDCANCEL},
    };
    const struct {
        const char* what;
        std::vector<std::pair<UINT, WPARAM>> posted; // by the editor, in order
        bool closes;
        bool iconic = false; // the viewer left as an icon with the dialog open
    } asks[] = {
        {"Review Results, twice", {{WM_NAVIGATE, 0}, {WM_NAVIGATE, 0}}, false},
        {"Review Results, the viewer an icon", {{WM_NAVIGATE, 0}}, false, true},
        {"the editor's close", {{WM_CLOSE, 0}}, true},
    };
    StartEditor();
    for (const auto& dialog : dialogs) {
        for (const auto& ask : asks) {
            SCOPED_TRACE(std::string(dialog.what) + ", " + ask.what);
            if (!frame) {
                ASSERT_TRUE(Start("/VL", SW_SHOWNORMAL));
            }
            // A run the editor made since the viewer last looked.
            ASSERT_TRUE(
                WritePrivateProfileString("RecentResults", "Entry1", reportdrive::Sample, ExchangeIniName));
            ASSERT_TRUE(WritePrivateProfileString("RecentResults", "NumRecentResults", "1", ExchangeIniName));
            ASSERT_TRUE(WritePrivateProfileString("RecentResults", "NewEntries", "1", ExchangeIniName));
            CView* view = frame->GetActiveView();
            ASSERT_NE(view, nullptr);
            HWND main = frame->m_hWnd;
            standin::Arrivals navigations(main, WM_NAVIGATE);
            HWND shown{};
            standin::Standing standing;
            std::vector<int> navigatedMeanwhile;
            int newRunsMeanwhile = -1;
            program.WhenWindowAppears(dialog.matches, [&](HWND window) {
                shown = window;
                ASSERT_NO_FATAL_FAILURE(standing = AskWhileOpen(window, ask.iconic, ask.posted));
                navigatedMeanwhile = navigations.With(0);
                newRunsMeanwhile = GetExchangeInt("RecentResults", "NewEntries");
                EXPECT_EQ(frame->GetActiveView(), view) << "the view under the dialog";
                EXPECT_EQ(app->m_pMainWnd, frame) << "the viewer runs on";
                PostMessage(window, WM_COMMAND, dialog.close, 0);
            });
            frame->PostMessage(WM_COMMAND, dialog.command);
            program.PumpUntilIdle();

            ASSERT_TRUE(shown) << "the dialog showed";
            EXPECT_FALSE(IsWindow(shown)) << "and closed";
            EXPECT_EQ(standing.Wrong(), "");
            EXPECT_EQ(navigatedMeanwhile, std::vector<int>{}) << "no Review Results while the dialog showed";
            EXPECT_EQ(newRunsMeanwhile, 1) << "the new run left as it was while the dialog showed";
            if (ask.closes) {
                EXPECT_FALSE(IsWindow(main)) << "the viewer ends after the dialog";
                EXPECT_EQ(app->m_pMainWnd, nullptr);
                Stop();
                ResetViewerState();
                continue;
            }
            EXPECT_EQ(navigations.With(0), std::vector<int>{0}) << "Review Results, once, after the dialog";
            EXPECT_EQ(GetExchangeInt("RecentResults", "NewEntries"), 0) << "the new run taken in";
        }
    }
}

} // namespace
