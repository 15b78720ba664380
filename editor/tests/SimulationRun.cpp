// Run Calculations on the sample project, headless: the dialog with the run
// periods, the run through the engine's input and the simulation with the
// status window's reports, the cancel and the other ways a run stops, and
// the status window closed by the user while the run goes on.
#include "apphost.h"
#include "base/inifile.h"
#include "commands/navigation.h"
#include "creationanswers.h"
#include "dialogs/badcompsdlg.h"
#include "dialogs/createdlgs.h"
#include "dialogs/deletedlg.h"
#include "dialogs/rundlgs.h"
#include "geometry/bldgscrn.h"
#include "run/runcalcdlg.h"
#include "run/simrun.h"
#include "screens/kapbuttons.h"
#include "screens/kapcontrols.h"
#include "vynnames.h"

#include "harness/scratch.h"
#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"
#include "win/filesystem.h"
#include "win/hooks.h"
#include "win/userinternal.h"
#include "win/userrecording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The texts drawn in the windows it is attached to, in order.
class DrawnTexts : public gdi::internal::DcRecorder {
public:
    void Record(HDC, std::string_view call, std::string_view arguments) override
    {
        if (call != "TextOut")
            return;
        // "x, y, text, count"
        std::string args(arguments);
        size_t at = args.find(", ", args.find(", ") + 2) + 2;
        std::string text = args.substr(at, args.rfind(", ") - at);
        texts.push_back(text);
        if (onText)
            onText(text);
    }
    bool Has(const std::string& text) const
    {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    int Count(const std::string& text) const
    {
        return static_cast<int>(std::count(texts.begin(), texts.end(), text));
    }

    std::vector<std::string> texts;
    std::function<void(const std::string&)> onText;
};

// Attaches a recorder to every top-level window made while it lives.
class RecordNewWindows {
public:
    explicit RecordNewWindows(std::shared_ptr<DrawnTexts> recorder)
    {
        Recorder() = std::move(recorder);
        m_hook = SetWindowsHookEx(WH_CBT, Hook, HINSTANCE{}, HTASK{});
    }
    ~RecordNewWindows()
    {
        UnhookWindowsHookEx(m_hook);
        Recorder().reset();
    }

private:
    static std::shared_ptr<DrawnTexts>& Recorder()
    {
        static std::shared_ptr<DrawnTexts> recorder;
        return recorder;
    }
    static LRESULT Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HCBT_CREATEWND) {
            auto* create = reinterpret_cast<CBT_CREATEWND*>(lParam);
            if (!(create->lpcs->style & WS_CHILD))
                user::internal::AttachWindowRecorder(HWND(static_cast<WORD>(wParam)), Recorder());
        }
        return CallNextHookEx(HHOOK{}, code, wParam, lParam);
    }
    HHOOK m_hook;
};

class SimulationRun : public AppHost {
protected:
    void SetUp() override
    {
        AppHost::SetUp();
        ASSERT_TRUE(WriteIniInt("options", "ConfirmExistence", 0));
    }
    void TearDown() override
    {
        if (frame && frame->GetActiveDocument())
            frame->GetActiveDocument()->SetModifiedFlag(FALSE);
        AppHost::TearDown();
    }
    // Opens the sample project (or the blank slate of a new project) and
    // shows the module.
    void Open(int16_t module, bool blank = false)
    {
        if (blank)
            program.WhenWindowAppears("New Project",
                                      [](HWND dialog) { PostMessage(dialog, WM_COMMAND, IDOK, 0); });
        ASSERT_TRUE(Start(blank ? IDCANCEL : IDOK));
        ASSERT_NE(frame, nullptr);
        frame->NavigateTo(static_cast<UINT>(module));
        ASSERT_EQ(CurrentModuleState, module);
    }
    // Go To Run Calculations, the dialog answered with `button` after
    // `inDialog`.
    void RunCalculations(int button = IDOK, std::function<void(HWND)> inDialog = {})
    {
        program.WhenWindowAppears("Run Calculations", [button, inDialog](HWND dialog) {
            if (inDialog)
                inDialog(dialog);
            PostMessage(dialog, WM_COMMAND, button, 0);
        });
        frame->SendMessage(WM_COMMAND, 254);
        program.PumpUntilIdle();
    }
    static std::string Host(const CString& dosPath)
    {
        return dosfs::HostPath(static_cast<const char*>(dosPath));
    }
    std::string ResultsFile(const char* extension) const
    {
        return Host(ProjectDirectory + ProjectName + extension);
    }
    // The first entry of a recent list of the viewer's exchange file.
    static std::string Recent(const char* section)
    {
        char value[260] = {};
        GetPrivateProfileString(section, "Entry1", "", value, sizeof value, "Lumira.INI");
        return value;
    }
    static std::vector<std::string> ListLines(HWND dialog)
    {
        HWND list = GetDlgItem(dialog, RunPeriodListId);
        std::vector<std::string> lines;
        for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
            char text[256] = {};
            SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            lines.push_back(text);
        }
        return lines;
    }
    // Queues a click on the status window's cancel button, which the pump of
    // the report being drawn takes.
    void ClickCancel()
    {
        ASSERT_NE(SimStatusWindow, nullptr);
        RECT button;
        ::GetWindowRect(GetDlgItem(SimStatusWindow->m_hWnd, SimCancelButtonId), &button);
        program.Click((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    }
};

const char* const ResultsExtensions[] = {".lin", ".lrp", ".erp", ".bin", ".sin", ".srp"};

// The sample holds pumps, a cooling tower and a chilled-water meter, which
// the runner does not simulate: every run of it to its end says so.
const char* const SampleNotSimulated =
    "The simulation is complete, but it left out these kinds of components of the building description, "
    "which it does not simulate yet: Pump, Heat Rejection, Chilled Water Meter.  The results do not "
    "account for them.";

TEST_F(SimulationRun, TheSampleRunsWithItsReportsAndLeavesItsResultsBesideTheProject)
{
    Open(5);
    auto texts = std::make_shared<DrawnTexts>();
    RecordNewWindows recording(texts);
    std::vector<std::string> lines;
    std::vector<HCURSOR> shown; // the cursor each time the screen shows the status window's reports
    user::internal::PresentHandler previous = user::internal::SetPresentHandler([&] {
        if (SimStatusWindow)
            shown.push_back(user::internal::CurrentCursor());
    });
    program.AnswerMessageBox(SampleNotSimulated, IDOK);
    RunCalculations(IDOK, [&](HWND dialog) { lines = ListLines(dialog); });
    user::internal::SetPresentHandler(std::move(previous));
    const HCURSOR wait = LoadCursor(HINSTANCE(), IDC_WAIT);
    EXPECT_NE(std::find(shown.begin(), shown.end(), wait), shown.end()) << "the wait cursor while it runs";
    EXPECT_NE(GetCursor(), wait) << "and not after";

    EXPECT_EQ(lines, std::vector<std::string>{"Year  --  January 1, 2026  thru  December 31, 2026"});
    for (const char* extension : ResultsExtensions)
        EXPECT_TRUE(fs::exists(ResultsFile(extension))) << extension;
    EXPECT_TRUE(fs::exists(Host(ProjectDirectory + "VYNSTD.INP")));
    // The viewer's hand-off: the key file and the project first in its lists.
    EXPECT_TRUE(fs::exists(ResultsFile(".NHK")));
    EXPECT_EQ(Recent("RecentResults"), std::string(ProjectDirectory + ProjectName + ".VLP"));
    EXPECT_EQ(Recent("RecentWeather"), "C:\\VELORA\\WEATHER\\TMY\\CHICAGIL.bin");
    // The phases in their order, each day of the loads with its kind and
    // date, and the closing text.
    for (const char* text :
         {"Starting the simulation", "Simulating building loads", "Simulating HVAC systems",
          "Writing simulation reports", "Simulation complete", "Thursday, ", "January 1, 2026",
          "December 31, 2026", "Heating Design Day", "Cooling Design Day"})
        EXPECT_TRUE(texts->Has(text)) << text;
    EXPECT_EQ(texts->Count("Simulating building loads"), 1) << "a phase is drawn when it changes";
    EXPECT_EQ(SimStatusWindow, nullptr);
    EXPECT_FALSE(FindWindow(nullptr, "Velora Simulation Status"));
    EXPECT_EQ(CurrentModuleState, 5) << "back to the module shown before";
    // The run's texts are gone: the view's blank, or the empty prompt of the
    // data-window control the view gave the focus to.
    CString status = frame->m_wndStatusBar.GetPaneText(0);
    EXPECT_TRUE(status == " " || status.IsEmpty()) << status;
}

// What the runner left out is named once the status window shows the run's
// end, and the results stay; a model without such components ends the run
// without a word.
TEST_F(SimulationRun, ARunNamesTheKindsOfComponentsItLeftOutAndKeepsItsResults)
{
    Open(0);
    auto texts = std::make_shared<DrawnTexts>();
    RecordNewWindows recording(texts);
    bool endShown = false;
    program.WhenWindowAppears(
        [&](HWND window) { return program.FindByText(SampleNotSimulated, window) != HWND{}; },
        [&](HWND box) {
            endShown = SimStatusWindow && IsWindowVisible(SimStatusWindow->m_hWnd) &&
                       texts->Has("Simulation complete");
            PostMessage(box, WM_COMMAND, IDOK, 0);
        });
    RunCalculations();
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    EXPECT_EQ(program.MessageBoxesShown()[0].text, SampleNotSimulated);
    EXPECT_EQ(program.MessageBoxesShown()[0].caption, "Run Calculations") << "a box says whose it is";
    EXPECT_TRUE(endShown) << "over the status window's last line";
    for (const char* extension : ResultsExtensions)
        EXPECT_TRUE(fs::exists(ResultsFile(extension))) << extension;
    EXPECT_TRUE(fs::exists(ResultsFile(".NHK")));
    EXPECT_EQ(Recent("RecentResults"), std::string(ProjectDirectory + ProjectName + ".VLP"));

    ASSERT_TRUE(DeleteSamplePlant());
    for (const char* extension : ResultsExtensions)
        fs::remove(ResultsFile(extension));
    RunCalculations();
    EXPECT_EQ(program.MessageBoxesShown().size(), 1u) << "nothing more to say";
    for (const char* extension : ResultsExtensions)
        EXPECT_TRUE(fs::exists(ResultsFile(extension))) << extension;
}

// The Run Calculations dialog, ended, does not stay on the screen during
// the run: the status window's reports paint what it covered, and the
// status window's caption is the one drawn active.
TEST_F(SimulationRun, WhatTheEndedDialogCoveredIsPaintedWhileTheRunGoesOn)
{
    Open(0);
    auto texts = std::make_shared<DrawnTexts>();
    RecordNewWindows recording(texts);
    // A point of a window's caption bar, away from its text and boxes.
    auto captionColour = [&](const RECT& window, bool thickFrame) {
        int y = window.top + GetSystemMetrics(thickFrame ? SM_CYFRAME : SM_CYDLGFRAME) +
                GetSystemMetrics(SM_CYCAPTION) / 2;
        return program.PixelAt(window.left + (window.right - window.left) / 4, y);
    };
    RECT dialog{};
    std::optional<COLORREF> dialogCaption, statusCaption, frameCaption;
    int days = 0;
    texts->onText = [&](const std::string& text) {
        if (text.find(", 2026") == std::string::npos || ++days != 3)
            return;
        dialogCaption = captionColour(dialog, false);
        RECT status, main;
        ::GetWindowRect(SimStatusWindow->m_hWnd, &status);
        statusCaption = captionColour(status, false);
        frame->GetWindowRect(&main);
        frameCaption = captionColour(main, true);
    };
    program.AnswerMessageBox(SampleNotSimulated, IDOK);
    RunCalculations(IDOK, [&](HWND window) { ::GetWindowRect(window, &dialog); });

    const COLORREF active = GetSysColor(COLOR_ACTIVECAPTION);
    ASSERT_TRUE(dialogCaption && statusCaption && frameCaption);
    EXPECT_NE(*dialogCaption, active) << "the dialog's caption is gone";
    EXPECT_EQ(*statusCaption, active);
    EXPECT_NE(*frameCaption, active);
}

// A run started from the floor plan: while it goes on, what the ended
// dialog covered is the plan again and the database bar keeps its floor
// choice and its Create icons, as the screen showed them before the run.
TEST_F(SimulationRun, ARunStartedFromThePlanShowsThePlanAndItsBarWhileItGoesOn)
{
    Open(6);
    program.PumpUntilIdle();
    ASSERT_TRUE(frame->m_wndDBNavBar.m_hWnd && frame->m_wndDBNavBar.IsWindowVisible());
    RECT bar;
    frame->m_wndDBNavBar.GetWindowRect(&bar);
    bar.bottom -= 2; // the row the plan's view meets, painted by whichever paints last
    constexpr int Step = 4;
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    // The field with the focus shows it no more while the status window has it.
    RECT focused{};
    ::GetWindowRect(::GetFocus(), &focused);
    std::vector<COLORREF> before;
    for (int y = 0; y < height; y += Step)
        for (int x = 0; x < width; x += Step)
            before.push_back(program.PixelAt(x, y));
    // The points of the dialog's place and of the bar that show another
    // colour than before the run, outside the status window.
    RECT dialog{};
    std::optional<int> changedInDialog, changedInBar;
    auto texts = std::make_shared<DrawnTexts>();
    RecordNewWindows recording(texts);
    int days = 0;
    texts->onText = [&](const std::string& text) {
        if (text.find(", 2026") == std::string::npos || ++days != 3)
            return;
        RECT status;
        ::GetWindowRect(SimStatusWindow->m_hWnd, &status);
        // Pictures of the screen during the run and after it, in the
        // suite's directory: run-mid.png and run-after.png.
        program.Snapshot("run-mid.png");
        changedInDialog = changedInBar = 0;
        std::size_t at = 0;
        for (int y = 0; y < height; y += Step)
            for (int x = 0; x < width; x += Step, ++at) {
                POINT point{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
                if (PtInRect(&status, point) || program.PixelAt(x, y) == before[at])
                    continue;
                if (PtInRect(&focused, point))
                    continue;
                if (PtInRect(&dialog, point))
                    ++*changedInDialog;
                else if (PtInRect(&bar, point))
                    ++*changedInBar;
            }
    };
    program.AnswerMessageBox(SampleNotSimulated, IDOK);
    RunCalculations(IDOK, [&](HWND window) { ::GetWindowRect(window, &dialog); });
    ASSERT_TRUE(changedInDialog && changedInBar) << "the run reported its days";
    program.PumpUntilIdle();
    EXPECT_TRUE(program.Snapshot("run-after.png"));
    EXPECT_EQ(*changedInDialog, 0) << "the plan where the dialog was";
    EXPECT_EQ(*changedInBar, 0) << "the database bar";
}

// Run Calculations opened from the plan stays open while the dialogs it
// opens close, after a change or without one: at once, where each lay, the
// screen shows the plan and the database bar with its floor and space boxes
// and its Create icons, as before and as a fresh repaint draws them. The
// screen made again meanwhile, as a change of a value its conditions read
// makes it, is the plan's too, with that bar.
TEST_F(SimulationRun, WhileItStaysOpenWhatItsDialogsUncoveredIsThePlanWithItsBar)
{
    Open(5);
    program.PumpUntilIdle();
    ASSERT_TRUE(frame->m_wndDBNavBar.m_hWnd && frame->m_wndDBNavBar.IsWindowVisible());
    const RECT screen{0, 0, static_cast<int16_t>(GetSystemMetrics(SM_CXSCREEN)),
                      static_cast<int16_t>(GetSystemMetrics(SM_CYSCREEN))};
    const std::vector<COLORREF> before = program.PixelsIn(screen);
    RECT bar{}, focused{};
    frame->m_wndDBNavBar.GetWindowRect(&bar);
    // The rows the bar and the plan's view meet, drawn by whichever paints
    // last.
    RECT shared = bar;
    shared.top = bar.bottom - 2;
    bar.bottom = shared.top;
    // The field with the focus shows it no more while a dialog has it.
    ::GetWindowRect(::GetFocus(), &focused);
    HWND run = {};
    RECT runPlace{};
    // Where the plan shows the pointer's coordinates, which its paints
    // write for wherever the pointer is.
    auto coordinates = [&](int box) {
        auto* view = dynamic_cast<CBldgScrn*>(frame->GetActiveView());
        CRect place = view ? view->m_coordinateBoxes[box] : CRect();
        if (view)
            view->ClientToScreen(&place);
        return static_cast<RECT>(place);
    };
    // The pixels of two pictures of the screen that differ within `place`,
    // outside the places of `left` and outside those above.
    auto differing = [&](const std::vector<COLORREF>& a, const std::vector<COLORREF>& b, const RECT& place,
                         std::vector<RECT> left) {
        left.insert(left.end(), {shared, coordinates(0), coordinates(1)});
        int count = 0;
        for (int y = place.top; y < place.bottom; ++y)
            for (int x = place.left; x < place.right; ++x) {
                POINT point{static_cast<int16_t>(x), static_cast<int16_t>(y)};
                if (std::none_of(left.begin(), left.end(),
                                 [&](const RECT& each) { return PtInRect(&each, point); }))
                    count += a[static_cast<std::size_t>(y * screen.right + x)] !=
                             b[static_cast<std::size_t>(y * screen.right + x)];
            }
        return count;
    };
    struct Seen {
        std::string road;
        int fromBefore = -1, inBar = -1, fromRepaint = -1;
    };
    std::vector<Seen> seen;
    // What the screen shows where a dialog lay, and in the bar, against the
    // screen before; and the whole screen against a fresh repaint of the
    // frame and the dialog.
    auto look = [&](const std::string& road, const RECT& lay) {
        Seen now{road};
        const std::vector<COLORREF> shown = program.PixelsIn(screen);
        now.fromBefore = differing(before, shown, lay, {runPlace, focused});
        now.inBar = differing(before, shown, bar, {});
        for (HWND window : {frame->m_hWnd, run})
            ::RedrawWindow(window, nullptr, HRGN(),
                           RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        program.PumpUntilIdle();
        now.fromRepaint = differing(shown, program.PixelsIn(screen), screen, {});
        seen.push_back(now);
    };
    auto captioned = [](const char* caption) {
        return [caption](HWND window) {
            char text[128] = {};
            ::GetWindowText(window, text, sizeof text);
            return std::string(text) == caption;
        };
    };
    const struct {
        const char* road;
        UINT button; // in Run Calculations
        std::function<bool(HWND)> opens;
        std::function<void(HWND)> change; // before its Done or OK
    } roads[] = {
        {"Edit Period: the begin day typed, Done", RunPeriodEditId, captioned("Run Period: Year"),
         [&](HWND period) {
             CWnd* edit = CWnd::FromHandle(program.FindById(period, 12329));
             ASSERT_NE(edit, nullptr);
             edit->SetFocus();
             edit->SendMessage(EM_SETSEL, 0, MAKELPARAM(0, -1));
             program.TypeText("2");
             program.PumpUntilIdle();
         }},
        {"Hourly Results Selection: Done", HourlyResultsId,
         [](HWND window) {
             return dynamic_cast<CHourlySelDlg*>(CWnd::FromHandlePermanent(window)) != nullptr;
         },
         [](HWND) {}},
        {"Non-Hourly Results Selection: OK", NonHourlyResultsId, captioned("Loads Reports: "), [](HWND) {}},
    };
    std::function<void(std::size_t)> next = [&](std::size_t road) {
        if (road == std::size(roads)) {
            // The old view is marked by a text no view has: a new one may
            // come back at the old one's address or handle.
            frame->GetActiveView()->SetWindowText("the screen before");
            frame->NavigateTo(static_cast<UINT>(CurrentModuleState));
            program.PumpUntilIdle();
            char text[32] = {};
            frame->GetActiveView()->GetWindowText(text, sizeof text);
            EXPECT_STRNE(text, "the screen before") << "the screen made again";
            RECT view{};
            frame->GetActiveView()->GetWindowRect(&view);
            look("the screen made again", view);
            EXPECT_EQ(ListLines(run),
                      std::vector<std::string>{"Year  --  January 2, 2026  thru  December 31, 2026"})
                << "the begin day typed";
            ::PostMessage(run, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        program.WhenWindowAppears(roads[road].opens, [&, road](HWND dialog) {
            roads[road].change(dialog);
            RECT lay{};
            ::GetWindowRect(dialog, &lay);
            ClickOn(program.FindById(dialog, IDOK));
            program.WhenIdle([&, road, dialog, lay] {
                EXPECT_FALSE(::IsWindow(dialog)) << roads[road].road;
                look(roads[road].road, lay);
                next(road + 1);
            });
        });
        ClickOn(program.FindById(run, static_cast<int>(roads[road].button)));
    };
    program.WhenWindowAppears("Run Calculations", [&](HWND dialog) {
        run = dialog;
        ::GetWindowRect(run, &runPlace);
        ::SendMessage(::GetDlgItem(run, RunPeriodListId), LB_SETCURSEL, 0, 0);
        next(0);
    });
    frame->SendMessage(WM_COMMAND, 254);
    program.PumpUntilIdle();
    ASSERT_EQ(seen.size(), std::size(roads) + 1);
    for (const Seen& each : seen) {
        SCOPED_TRACE(each.road);
        EXPECT_EQ(each.fromBefore, 0) << "where the dialog lay, the plan as before";
        EXPECT_EQ(each.inBar, 0) << "the database bar as before";
        EXPECT_EQ(each.fromRepaint, 0) << "the screen as a fresh repaint draws it";
    }
    EXPECT_EQ(CurrentModuleState, 5) << "back to the plan";
}

TEST_F(SimulationRun, StartedWhereTheRunWasCurrentItEndsAtTheMainMenu)
{
    Open(1);
    RunCalculations(IDCANCEL);
    EXPECT_EQ(CurrentModuleState, 1);
    CurrentModuleState = CalculateState;
    RunCalculations(IDCANCEL);
    EXPECT_EQ(CurrentModuleState, 0);
    EXPECT_FALSE(fs::exists(Host(ProjectDirectory + "VYNSTD.INP"))) << "nothing is written after Cancel";
}

TEST_F(SimulationRun, ACancelDuringTheRunStopsItAndKeepsThePreviousResults)
{
    Open(0);
    for (const char* extension : ResultsExtensions)
        ASSERT_TRUE(harness::WriteHostFile(ResultsFile(extension), "previous"));
    auto texts = std::make_shared<DrawnTexts>();
    RecordNewWindows recording(texts);
    int days = 0;
    texts->onText = [&](const std::string& text) {
        if (text.find(", 2026") != std::string::npos && ++days == 40)
            ClickCancel();
    };
    RunCalculations();

    EXPECT_LT(days, 45) << "the runner stopped at the answer 1";
    EXPECT_TRUE(texts->Has("Simulation complete"));
    for (const char* extension : ResultsExtensions)
        EXPECT_EQ(harness::ReadHostFile(ResultsFile(extension)), "previous") << extension;
    EXPECT_FALSE(fs::exists(ResultsFile(".NHK")));
    EXPECT_EQ(Recent("RecentResults"), "");
    EXPECT_EQ(SimStatusWindow, nullptr);
    EXPECT_FALSE(FindWindow(nullptr, "Velora Simulation Status"));
    EXPECT_EQ(CurrentModuleState, 0);
}

TEST_F(SimulationRun, TheStatusWindowClosedByTheUserIsMadeAgainByTheNextReport)
{
    const struct {
        const char* route;
        std::function<void(harness::HeadlessProgram&)> close;
    } routes[] = {
        {"Alt+F4",
         [](harness::HeadlessProgram& program) {
             program.KeyDown(VK_MENU);
             program.Key(VK_F4);
             program.KeyUp(VK_MENU);
         }},
        {"system menu",
         [](harness::HeadlessProgram& program) {
             program.ChooseMenuItem("Close");
             program.KeyDown(VK_MENU);
             program.Key(VK_SPACE);
             program.KeyUp(VK_MENU);
         }},
    };
    Open(0);
    for (const auto& route : routes) {
        SCOPED_TRACE(route.route);
        auto texts = std::make_shared<DrawnTexts>();
        RecordNewWindows recording(texts);
        int days = 0;
        texts->onText = [&](const std::string& text) {
            if (text.find(", 2026") != std::string::npos && ++days == 20)
                route.close(program);
        };
        program.AnswerMessageBox(SampleNotSimulated, IDOK);
        RunCalculations();
        EXPECT_GT(days, 365) << "the run went on to its end";
        EXPECT_EQ(texts->Count("Starting the simulation"), 1);
        EXPECT_GE(texts->Count("Simulating building loads"), 2) << "the new window drew its phase";
        EXPECT_TRUE(fs::exists(ResultsFile(".lin")));
        EXPECT_EQ(SimStatusWindow, nullptr);
        EXPECT_FALSE(FindWindow(nullptr, "Velora Simulation Status"));
    }
}

TEST_F(SimulationRun, NoRunWithoutAValidModelOrWithTheDefaultProject)
{
    Open(0, true);
    program.AnswerMessageBox("This building description must be saved as a Velora project", IDOK);
    frame->SendMessage(WM_COMMAND, 254);
    EXPECT_EQ(CurrentModuleState, 0);
    ASSERT_EQ(TESSAROINITIALIZE(), 1);
    ASSERT_EQ(GETVYNVALID(), 0);
    program.AnswerMessageBox(
        "A valid building description must exist   before a simulation can be performed.  "
        "Select File - Open",
        IDOK);
    frame->SendMessage(WM_COMMAND, 254);
    program.PumpUntilIdle();
    EXPECT_EQ(program.MessageBoxesShown().size(), 2u);
}

TEST_F(SimulationRun, EachStopOnTheWayLeavesNoResults)
{
    Open(0);
    const struct {
        const char* what;
        std::function<void()> arrange;
        const char* message;
    } cases[] = {
        {"no project name", [] { ProjectName = ""; }, "Invalid project directory and/or file name."},
        {"no project directory", [] { ProjectDirectory = ""; },
         "Invalid project directory and/or file name."},
        {"the input not written", [] { ProjectDirectory = "C:\\NOWHERE\\"; }, nullptr},
        {"a missing weather file", [] { GetCurrentDoc()->m_strWeatherFile = "TMY\\NOWHERE"; },
         "Weather File C:\\VELORA\\WEATHER\\TMY\\NOWHERE.bin does not exist."},
        {"no weather file name", [] { GetCurrentDoc()->m_strWeatherFile = ""; },
         "Weather File C:\\VELORA\\WEATHER\\.bin does not exist."},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        CString directory = ProjectDirectory, name = ProjectName;
        CString weather = GetCurrentDoc()->m_strWeatherFile;
        each.arrange();
        if (each.message)
            program.AnswerMessageBox(each.message, IDOK);
        size_t boxes = program.MessageBoxesShown().size();
        RunCalculations();
        EXPECT_EQ(program.MessageBoxesShown().size(), boxes + (each.message ? 1 : 0));
        if (each.message && program.MessageBoxesShown().size() > boxes) {
            EXPECT_EQ(program.MessageBoxesShown().back().text, each.message);
            EXPECT_NE(program.MessageBoxesShown().back().caption, "") << "a box says whose it is";
        }
        ProjectDirectory = directory;
        ProjectName = name;
        GetCurrentDoc()->m_strWeatherFile = weather;
        EXPECT_FALSE(fs::exists(ResultsFile(".lin")));
        // Cleared, unless the menu button that has the focus again shows its prompt.
        CString pane = frame->m_wndStatusBar.GetPaneText(0);
        auto* focused = dynamic_cast<CKAPButton*>(CWnd::GetFocus());
        EXPECT_TRUE(pane == " " || (focused && pane == focused->m_binding.prompt))
            << static_cast<const char*>(pane);
        EXPECT_EQ(CurrentModuleState, 0);
    }
}

TEST_F(SimulationRun, ARunTheRunnerReportsAsFailedAnnouncesNoResults)
{
    Open(0);
    // A weather file the runner cannot read.
    ASSERT_TRUE(harness::WriteHostFile(Host("C:\\VELORA\\WEATHER\\BROKEN.bin"), "not weather"));
    GetCurrentDoc()->m_strWeatherFile = "BROKEN";
    program.AnswerMessageBox("", IDOK); // the runner's own account of the failure
    RunCalculations();
    EXPECT_EQ(program.MessageBoxesShown().size(), 1u) << "no key file error after a failed run";
    EXPECT_FALSE(fs::exists(ResultsFile(".lin")));
    EXPECT_FALSE(fs::exists(ResultsFile(".NHK")));
    EXPECT_EQ(Recent("RecentResults"), "");
    EXPECT_EQ(SimStatusWindow, nullptr);
}

TEST_F(SimulationRun, ComponentsWithErrorsStopTheRunBeforeTheInputIsWritten)
{
    Open(0);
    VynInfo info;
    info.commandName = "RUN-PERIOD";
    ASSERT_TRUE(GETVYNINFO(&info, 1));
    LONG reference = GETVYNFIRSTREFERENCEINDEX(info.command);
    ASSERT_GT(reference, 0);
    VYNREFERRORFLAGRESET(reference, 1);
    std::vector<int32_t> listed;
    RunCalculations(IDOK, [&](HWND) {
        program.WhenIdle([&] {
            for (HWND each : ScreenDialogWindows())
                if (auto* bad = dynamic_cast<CBadCompsDlg*>(CWnd::FromHandlePermanent(each))) {
                    for (int i = 0; i < bad->m_aReferences.GetSize(); ++i)
                        listed.push_back(bad->m_aReferences[i]);
                    PostMessage(each, WM_COMMAND, IDCANCEL, 0);
                }
        });
    });
    EXPECT_EQ(listed, std::vector<int32_t>{reference}) << "the Invalid Components dialog lists it";
    EXPECT_FALSE(fs::exists(Host(ProjectDirectory + "VYNSTD.INP")));
    EXPECT_EQ(CurrentModuleState, CalculateState) << "the invalid components are listed from the run's state";
}

// The reports as the status window draws them, one at a time.
TEST_F(SimulationRun, EachReportDrawsItsPhaseOnceAndItsDetailEachTime)
{
    Open(0);
    ASSERT_EQ(SimProgressCallback(0, 0, 0, 0, 0), 0);
    ASSERT_NE(SimStatusWindow, nullptr);
    auto texts = std::make_shared<DrawnTexts>();
    ASSERT_TRUE(user::internal::AttachWindowRecorder(SimStatusWindow->m_hWnd, texts));
    // Values no runner of ours reports, whose string ids must not overflow.
    const LONG lowest = std::numeric_limits<LONG>::min(), highest = std::numeric_limits<LONG>::max();
    const struct {
        LONG phase, sub, month, day, year;
        std::vector<std::string> drawn;
    } cases[] = {
        {0, 0, 0, 0, 0, {}},
        {1, 0, 1, 1, 2026, {"Simulating building loads", "Preparing the simulation..."}},
        {1, 1, 1, 4, 2026, {"Sunday, ", "January 4, 2026"}},
        {1, 2, 1, 5, 2026, {"Monday, ", "January 5, 2026"}},
        {1, 7, 12, 5, 2026, {"Saturday, ", "December 5, 2026"}},
        {1, 8, 12, 25, 2026, {"Holiday, ", "December 25, 2026"}},
        {1, 9, 1, 21, 2026, {"Heating Design Day"}},
        {1, 10, 7, 21, 2026, {"Cooling Design Day"}},
        {1, 11, 7, 21, 2026, {}},
        {2, 3, 13, 1, 2026, {"Simulating HVAC systems", "Tuesday, ", " 1, 2026"}},
        {3, 4, 2, 1, 2026, {"Simulating the central plant"}},
        {7, 0, 0, 0, 0, {}},
        {-10, 0, 0, 0, 0, {""}},
        {-65515, 0, 0, 0, 0, {""}}, // not the text of 603 by a 16-bit wrap
        {lowest, 0, 0, 0, 0, {""}},
        {1, 2, highest, 5, 2026, {"Simulating building loads", "Monday, ", " 5, 2026"}},
        {-1, 0, 0, 0, 0, {"Simulation complete"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::to_string(each.phase) + "/" + std::to_string(each.sub));
        texts->texts.clear();
        EXPECT_EQ(SimProgressCallback(each.phase, each.sub, each.month, each.day, each.year), 0);
        EXPECT_EQ(texts->texts, each.drawn);
    }
    DestroySimStatus();
    EXPECT_EQ(SimStatusWindow, nullptr);
}

TEST_F(SimulationRun, TheCancelButtonsClickIsSeenByTheNextReport)
{
    Open(0);
    ASSERT_EQ(SimProgressCallback(1, 0, 1, 1, 2026), 0);
    auto texts = std::make_shared<DrawnTexts>();
    ASSERT_TRUE(user::internal::AttachWindowRecorder(SimStatusWindow->m_hWnd, texts));
    ClickCancel();
    EXPECT_EQ(SimProgressCallback(1, 2, 1, 2, 2026), 1);
    EXPECT_TRUE(texts->Has("Starting the simulation")) << "the cancel shows phase 0 again";
    EXPECT_EQ(SimProgressCallback(-1, 0, 0, 0, 0), 1);
    EXPECT_TRUE(IsWindowVisible(SimStatusWindow->m_hWnd)) << "the window stays until the run ends";
    DestroySimStatus();
}

// Every button of the Run Calculations dialog and the status window's
// cancel button leaves at least a character's room beside its text.
TEST_F(SimulationRun, TheButtonsTextsHaveRoomBesideThem)
{
    Open(0);
    std::vector<TextRoom> buttons;
    RunCalculations(IDCANCEL, [&](HWND dialog) {
        for (UINT id : {UINT(IDOK), UINT(IDCANCEL), RunPeriodEditId, RunPeriodAddId, RunPeriodDeleteId,
                        HourlyResultsId, NonHourlyResultsId, ParametricRunId})
            if (HWND button = GetDlgItem(dialog, static_cast<int>(id)))
                buttons.push_back(RoomBesideText(button));
    });
    EXPECT_EQ(buttons.size(), 8u);
    ASSERT_EQ(SimProgressCallback(1, 0, 1, 1, 2026), 0);
    buttons.push_back(RoomBesideText(GetDlgItem(SimStatusWindow->m_hWnd, SimCancelButtonId)));
    EXPECT_EQ(buttons.back().text, "Cancel Simulation");
    for (const TextRoom& button : buttons)
        EXPECT_GE(button.room, button.averageCharWidth) << button.text;
    DestroySimStatus();
}

TEST_F(SimulationRun, ARunPeriodLineNamesItsMonthsAndRoundsItsDays)
{
    Open(0);
    const struct {
        float beginMonth, beginDay, endMonth, endDay;
        const char* line;
    } cases[] = {
        {1.0f, 14.7f, 12.0f, 31.0f, "P  --  January 15, 2026  thru  December 31, 2026"},
        {1.4f, 1.2f, 11.6f, 30.4f, "P  --  January 1, 2026  thru  December 30, 2026"},
        {-99999.0f, 1.0f, 13.0f, 1.0f, "P  --   1, 2026  thru   1, 2026"},
        // Values no whole number holds show as nothing or 0, never as what an
        // overflowing conversion happened to give.
        {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(), 3.0e38f, -3.0e38f,
         "P  --   0, 2026  thru   0, 2026"},
        {std::numeric_limits<float>::infinity(), 1.0e10f, 2.0f, 28.0f,
         "P  --   0, 2026  thru  February 28, 2026"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(std::string(RunPeriodLine("P", each.beginMonth, each.beginDay, 2026.0f, each.endMonth,
                                            each.endDay, 2026.0f)),
                  each.line);
}

TEST_F(SimulationRun, TheDialogsButtonsOpenWhatTheyStandFor)
{
    Open(0);
    std::vector<std::string> order;
    HWND run = {};
    // Each step presses the next button once what the last one opened is
    // closed again.
    auto press = [&](UINT id, const char* opens) {
        PostMessage(run, WM_COMMAND, id, 0);
        program.WhenWindowAppears(opens, [&order, opens](HWND dialog) {
            order.push_back(opens);
            PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        });
    };
    program.WhenWindowAppears("Run Calculations", [&](HWND dialog) {
        run = dialog;
        SendMessage(GetDlgItem(dialog, RunPeriodListId), LB_SETCURSEL, 0, 0);
        program.AnswerMessageBox("Parametric Run Options Not Yet Implemented", IDOK);
        PostMessage(dialog, WM_COMMAND, ParametricRunId, 0);
        program.WhenIdle([&] {
            press(RunPeriodEditId, "Run Period: Year");
            program.WhenIdle([&] {
                press(NonHourlyResultsId, "Loads Reports: ");
                program.WhenIdle([&] {
                    PostMessage(run, WM_COMMAND, HourlyResultsId, 0);
                    program.WhenIdle([&] {
                        for (HWND each : ScreenDialogWindows())
                            if (auto* hourly =
                                    dynamic_cast<CHourlySelDlg*>(CWnd::FromHandlePermanent(each))) {
                                order.push_back("hourly from side " + std::to_string(hourly->m_nStartSide));
                                EXPECT_EQ(hourly->GetParent()->m_hWnd, run);
                                PostMessage(each, WM_COMMAND, IDCANCEL, 0);
                            }
                        program.WhenIdle([&] {
                            EXPECT_EQ(ListLines(run).size(), 1u) << "the list filled again";
                            PostMessage(run, WM_COMMAND, IDCANCEL, 0);
                        });
                    });
                });
            });
        });
    });
    frame->SendMessage(WM_COMMAND, 254);
    EXPECT_EQ(order, (std::vector<std::string>{"Run Period: Year", "Loads Reports: ", "hourly from side 1"}));
    EXPECT_EQ(program.MessageBoxesShown().size(), 1u);
}

// Edit Period on the sample's year, which ends December 31: June typed as
// its end month is refused as a schedule's date is, and the year still ends
// December 31; with its end day made 30 first, June is taken and listed.
TEST_F(SimulationRun, EditPeriodRefusesADateThatDoesNotExist)
{
    Open(0);
    constexpr int EndMonthEdit = 12331, EndDayEdit = 12332;
    HWND run = {};
    std::vector<std::string> listed;
    auto typeOver = [this](HWND dialog, int id, const char* text) {
        HWND edit = GetDlgItem(dialog, id);
        ASSERT_TRUE(edit);
        ::SetFocus(edit);
        SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
        program.TypeText(text);
        program.Key(VK_TAB);
    };
    // Edit Period on the first period; `entries` types into its dialog, one
    // step after another, and Done closes it; then `next`.
    auto editPeriod = [&](std::function<void(HWND, std::function<void()>)> entries,
                          std::function<void()> next) {
        SendMessage(GetDlgItem(run, RunPeriodListId), LB_SETCURSEL, 0, 0);
        PostMessage(run, WM_COMMAND, RunPeriodEditId, 0);
        program.WhenWindowAppears("Run Period: Year", [this, entries, next](HWND period) {
            entries(period, [this, period, next] {
                program.WhenIdle([this, period, next] {
                    PostMessage(period, WM_COMMAND, IDOK, 0);
                    program.WhenIdle(next);
                });
            });
        });
    };
    auto firstLine = [&] {
        std::vector<std::string> lines = ListLines(run);
        return lines.empty() ? std::string() : lines[0];
    };
    program.AnswerMessageBox("Range Checking Violation", IDOK);
    program.WhenWindowAppears("Run Calculations", [&](HWND dialog) {
        run = dialog;
        editPeriod(
            [&](HWND period, std::function<void()> done) {
                typeOver(period, EndMonthEdit, "6");
                done();
            },
            [&] {
                listed.push_back(firstLine());
                editPeriod(
                    [&](HWND period, std::function<void()> done) {
                        typeOver(period, EndDayEdit, "30");
                        program.WhenIdle([&, period, done] {
                            typeOver(period, EndMonthEdit, "6");
                            done();
                        });
                    },
                    [&] {
                        listed.push_back(firstLine());
                        PostMessage(run, WM_COMMAND, IDCANCEL, 0);
                    });
            });
    });
    frame->SendMessage(WM_COMMAND, 254);
    EXPECT_EQ(listed, (std::vector<std::string>{"Year  --  January 1, 2026  thru  December 31, 2026",
                                                "Year  --  January 1, 2026  thru  June 30, 2026"}));
    const auto& boxes = program.MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Range Checking Violation for Run Period 'Year' END-MONTH:\n"
                             "Error:  Before selection of this month, the day value must be <= 30");
}

// A refused date is told; its box then shows the value it holds, drawn,
// with the keyboard still on it and its text selected to be typed over,
// whether Tab or Enter left it.
TEST_F(SimulationRun, EditPeriodKeepsARefusedDateShownAndFocused)
{
    Open(0);
    constexpr int BeginMonthEdit = 12328, BeginDayEdit = 12329, EndMonthEdit = 12331, EndDayEdit = 12332;
    struct Entry {
        int edit;
        const char* text;
        int leave = VK_TAB;
    };
    const struct {
        const char* name;
        std::vector<Entry> before; // stored on the way
        Entry refused;
        const char* shown; // what the refused box holds
    } cases[] = {
        {"begin month", {{BeginDayEdit, "31"}}, {BeginMonthEdit, "4"}, "1"},
        {"begin day", {{BeginMonthEdit, "2"}}, {BeginDayEdit, "30"}, "1"},
        {"end month", {}, {EndMonthEdit, "6"}, "12"},
        {"end day", {{EndDayEdit, "30"}, {EndMonthEdit, "6"}}, {EndDayEdit, "31"}, "30"},
        {"end month left by Enter", {}, {EndMonthEdit, "6", VK_RETURN}, "12"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        HWND refused{}, focus{};
        std::string text;
        DWORD selection = 0;
        std::vector<COLORREF> drawn;
        program.AnswerMessageBox("Range Checking Violation", IDOK);
        program.WhenWindowAppears("Run Calculations", [&](HWND run) {
            SendMessage(GetDlgItem(run, RunPeriodListId), LB_SETCURSEL, 0, 0);
            PostMessage(run, WM_COMMAND, RunPeriodEditId, 0);
            program.WhenWindowAppears("Run Period: Year", [&, run](HWND period) {
                // Each box clicked, its text selected and typed over, and
                // left by its key.
                auto typeInto = [&](const Entry& entry) {
                    ClickOn(GetDlgItem(period, entry.edit));
                    program.Key(VK_HOME);
                    program.KeyDown(VK_SHIFT);
                    program.Key(VK_END);
                    program.KeyUp(VK_SHIFT);
                    program.TypeText(entry.text);
                    program.Key(entry.leave);
                };
                for (const Entry& entry : each.before)
                    typeInto(entry);
                refused = GetDlgItem(period, each.refused.edit);
                typeInto(each.refused);
                program.WhenIdle([&, run, period] {
                    focus = GetFocus();
                    char held[32] = {};
                    GetWindowText(refused, held, sizeof held);
                    text = held;
                    selection = static_cast<DWORD>(SendMessage(refused, EM_GETSEL, 0, 0));
                    RECT box{};
                    GetClientRect(refused, &box);
                    MapWindowPoints(refused, HWND(), reinterpret_cast<POINT*>(&box), 2);
                    drawn = program.PixelsIn(box);
                    // Cancel gives the period back as it was.
                    PostMessage(period, WM_COMMAND, IDCANCEL, 0);
                    program.WhenIdle([run] { PostMessage(run, WM_COMMAND, IDCANCEL, 0); });
                });
            });
        });
        frame->SendMessage(WM_COMMAND, 254);
        program.PumpUntilIdle();
        EXPECT_EQ(program.MessageBoxesShown().back().text.rfind("Range Checking Violation", 0), 0u);
        EXPECT_EQ(text, each.shown);
        EXPECT_EQ(focus, refused);
        EXPECT_EQ(selection, MAKELONG(0, std::strlen(each.shown))) << "the text selected";
        // The text drawn on the box's paper: two colours at least, and not
        // the grey of the dialog around it.
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), GetSysColor(COLOR_BTNFACE)), 0);
        std::sort(drawn.begin(), drawn.end());
        EXPECT_GE(std::unique(drawn.begin(), drawn.end()) - drawn.begin(), 2);
    }
}

// The stand-in viewer, started by the editor, hears of the new results.
TEST_F(SimulationRun, ReviewResultsAfterARunFindsTheProjectFirstInTheViewersList)
{
    std::string log = program.Drives().DriveC() + "/VIEWER.LOG";
    ::setenv("VIEWPEER_LOG", log.c_str(), 1);
    fs::create_directories(program.Drives().DriveC() + "/VIEWER");
    fs::create_symlink(harness::ImageDirectory() + "/VELORA/VIEWPEER.EXE",
                       program.Drives().DriveC() + "/VIEWER/LUMIRA.EXE");
    ASSERT_TRUE(WriteIniString("paths", "LUMIRAPath", "C:\\VIEWER\\"));
    Open(0);
    auto logHas = [&](const std::string& line) {
        return program.PumpUntil([&] { return harness::ReadHostFile(log).find(line) != std::string::npos; });
    };
    ASSERT_TRUE(logHas("started"));
    program.AnswerMessageBox(SampleNotSimulated, IDOK);
    RunCalculations();
    frame->SendMessage(WM_COMMAND, 255);
    EXPECT_TRUE(logHas("navigated 0 0 first=" + std::string(ProjectDirectory + ProjectName + ".VLP")))
        << harness::ReadHostFile(log);
    ::unsetenv("VIEWPEER_LOG");
}

TEST_F(SimulationRun, DeletePeriodTakesThePeriodOutOnlyWhenTheDeleteDialogEndsWithOk)
{
    Open(0);
    HWND run = {};
    std::vector<size_t> counts;
    std::vector<bool> modified;
    // Delete Period on the first period, its dialog ended with `button`;
    // then what comes next.
    std::function<void(int, std::function<void()>)> deleteFirst = [&](int button,
                                                                      std::function<void()> next) {
        SendMessage(GetDlgItem(run, RunPeriodListId), LB_SETCURSEL, 0, 0);
        PostMessage(run, WM_COMMAND, RunPeriodDeleteId, 0);
        program.WhenIdle([&, button, next] {
            for (HWND each : ScreenDialogWindows())
                if (dynamic_cast<CDeleteDlg*>(CWnd::FromHandlePermanent(each)))
                    PostMessage(each, WM_COMMAND, button, 0);
            program.WhenIdle([&, next] {
                counts.push_back(ListLines(run).size());
                modified.push_back(frame->GetActiveDocument()->IsModified());
                next();
            });
        });
    };
    program.WhenWindowAppears("Run Calculations", [&](HWND dialog) {
        run = dialog;
        deleteFirst(IDCANCEL, [&] { deleteFirst(IDOK, [&] { PostMessage(run, WM_COMMAND, IDCANCEL, 0); }); });
    });
    frame->SendMessage(WM_COMMAND, 254);
    EXPECT_EQ(counts, (std::vector<size_t>{1, 0}));
    EXPECT_EQ(modified, (std::vector<bool>{false, true}));
}

// The vocabulary allows one run period: the sample's goes first.
TEST_F(SimulationRun, AddPeriodCreatesARunPeriodAndListsIt)
{
    Open(0);
    VynInfo info;
    info.commandName = "RUN-PERIOD";
    ASSERT_TRUE(GETVYNINFO(&info, 1));
    ASSERT_EQ(DELETEVYNCOMPONENT(info.command, GETVYNFIRSTREFERENCEINDEX(info.command)), 0);
    HWND run = {};
    std::vector<std::string> opened, lines;
    // Names the new period in the Create Component dialog and closes each
    // screen dialog the creation opens after it; then reads the list.
    std::function<void()> answer = [&] {
        for (HWND each : ScreenDialogWindows()) {
            if (each == run)
                continue;
            if (auto* create = dynamic_cast<CCreateDlg*>(CWnd::FromHandlePermanent(each))) {
                TypeName(*create, "Summer");
                create->PostMessage(WM_PRESSOK);
                opened.push_back("create");
            } else {
                auto* dialog = static_cast<CKAPDlg*>(CWnd::FromHandlePermanent(each));
                opened.push_back(std::to_string(dialog->m_nScreenId));
                // The required year is left unset: the dialog is closed
                // without OK or Cancel.
                if (dialog->m_nScreenId == 31645)
                    dialog->OnDismiss();
                else
                    PostMessage(each, WM_COMMAND, IDCANCEL, 0);
            }
            program.WhenIdle(answer);
            return;
        }
        lines = ListLines(run);
        PostMessage(run, WM_COMMAND, IDCANCEL, 0);
    };
    program.WhenWindowAppears("Run Calculations", [&](HWND dialog) {
        run = dialog;
        PostMessage(dialog, WM_COMMAND, RunPeriodAddId, 0);
        program.WhenIdle(answer);
    });
    frame->SendMessage(WM_COMMAND, 254);
    // Its required begin year is asked for, then it is shown for editing.
    EXPECT_EQ(opened, (std::vector<std::string>{"create", "31645", "2600"}));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 10), "Summer  --");
}

} // namespace
