// The viewer's start-up and shut-down: its two modes with their menus and
// bars, and a graph kit that does not start.
#include "lumirahost.h"

#include "base/shared.h"
#include "res/lumiraids.h"
#include "shell/mainview.h"

#include "files/resultslists.h"
#include "harness/scratch.h"
#include "win/atomicfile.h"
#include "win/filesystem.h"
#include "win/help.h"
#include "win/menu.h"
#include "win/print.h"
#include "win/profile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

std::string MenuTitles(HWND window)
{
    HMENU menu = GetMenu(window);
    std::string titles;
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        char text[64] = {};
        GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        titles += std::string(i ? "," : "") + text;
    }
    return titles;
}

using StartUp = LumiraHost;

namespace {

// Chooses the report the list does not show chosen, as a click would; gives
// its file, empty where the list has no second report.
CString ChooseAnotherReport(CFrameWnd* frame)
{
    auto* list = dynamic_cast<CMainView*>(frame->GetActiveView());
    if (!list || list->ReportList().GetCount() < 2)
        return CString();
    CHelpListBox& reports = list->ReportList();
    reports.SetCurSel(reports.GetCurSel() == 0 ? 1 : 0);
    list->SendMessage(WM_COMMAND, IDC_REPORT_LIST, MAKELPARAM(reports.m_hWnd.value(), LBN_SELCHANGE));
    return list->GetSelectedReport()->FilePath;
}

} // namespace

TEST_F(StartUp, StandaloneShowsMaximisedWithTheReportListBarAndNoNavigation)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(app->CompanionMode, 0);
    EXPECT_EQ(app->TemplateId, 2);
    EXPECT_EQ(program.State(frame->m_hWnd).className, "ORVALUMIRA");
    EXPECT_TRUE(program.State(frame->m_hWnd).zoomed);
    EXPECT_EQ(MenuTitles(frame->m_hWnd), "&File,&Edit,&Window,&Help");
    EXPECT_TRUE(frame->StatusBar().IsWindowVisible());
    EXPECT_TRUE(frame->ReportListBar().IsWindowVisible());
    EXPECT_FALSE(frame->ReportPageBar().IsWindowVisible());
    EXPECT_EQ(frame->NavigationBar().m_hWnd, HWND());
    EXPECT_NE(dynamic_cast<CMainView*>(frame->GetActiveView()), nullptr);
    // The bar's buttons show shared font 2.
    HWND viewReport = GetDlgItem(frame->ReportListBar().m_hWnd, ID_VIEW_REPORT);
    ASSERT_TRUE(viewReport);
    EXPECT_EQ(program.State(viewReport).className, "fontbutton");
    EXPECT_EQ(HFONT(WORD(SendMessage(viewReport, WM_GETFONT, 0, 0))), HFONT(*GetSharedFont(2)));
}

TEST_F(StartUp, CompanionKeepsItsShowCommandAndShowsGoToAndTheNavigationBar)
{
    const char* lines[] = {"/VL", "C:\\X.RPT /VL", "-a/VLb"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        ASSERT_TRUE(Start(line, SW_SHOWMINNOACTIVE));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(app->CompanionMode, 1);
        EXPECT_EQ(app->TemplateId, 3);
        EXPECT_TRUE(program.State(frame->m_hWnd).iconic);
        frame->ShowWindow(SW_RESTORE);
        Idle();
        EXPECT_EQ(MenuTitles(frame->m_hWnd), "&File,&Edit,&Tools,&Window,&Go To,&Help");
        HWND review = GetDlgItem(frame->NavigationBar().m_hWnd, IDC_NAV_REVIEW);
        ASSERT_TRUE(review);
        EXPECT_TRUE(frame->NavigationBar().IsWindowVisible());
        EXPECT_FALSE(IsWindowEnabled(review));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(frame->NavigationBar().m_hWnd, IDC_NAV_MAIN)));
        // The bar's separator, 105 text units from its left.
        RECT bar = program.State(frame->NavigationBar().m_hWnd).window;
        EXPECT_EQ(program.PixelAt(bar.left + 105, bar.top + 2), RGB(0, 0, 0));
        EXPECT_NE(program.PixelAt(bar.left + 104, bar.top + 2), RGB(0, 0, 0));
        Stop();
    }
}

// Started on its own, or started as an icon beside VELORA and brought
// forward by its Review Results (restored maximised, then told to review),
// the viewer's keys go to the report list.
TEST_F(StartUp, TheReportListHasTheFocusStartedAloneOrBroughtForwardByTheEditor)
{
    const struct {
        const char* commandLine;
        int show;
    } cases[] = {{"", SW_SHOWNORMAL}, {"/VL", SW_SHOWMINNOACTIVE}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.commandLine);
        ASSERT_TRUE(Start(each.commandLine, each.show));
        if (app->CompanionMode) {
            frame->ShowWindow(SW_SHOWMAXIMIZED);
            frame->PostMessage(WM_NAVIGATE, 0, 0);
            Idle();
        }
        auto* view = dynamic_cast<CMainView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(GetFocus(), view->ReportList().m_hWnd);
        Stop();
    }
}

TEST_F(StartUp, LowerCaseVlIsNoCompanion)
{
    ASSERT_TRUE(Start("/vl"));
    EXPECT_EQ(app->CompanionMode, 0);
    EXPECT_TRUE(program.State(frame->m_hWnd).zoomed);
}

// The report list's first paint, at the start, draws the selected report's
// information itself and leaves the view nothing to paint again.
TEST_F(StartUp, TheReportListsFirstPaintLeavesNothingToPaintAgain)
{
    app = std::make_unique<CLumiraApp>();
    app->m_lpCmdLine = const_cast<LPSTR>("");
    app->m_pszHelpFilePath = "C:\\VELORA\\LUMIRA.HLP";
    app->m_nCmdShow = SW_SHOWNORMAL;
    started = app->InitInstance(); // shows and paints the main window, without the message loop
    ASSERT_TRUE(started);
    frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    auto* view = dynamic_cast<CMainView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetSelectedReport(), nullptr);
    EXPECT_FALSE(view->ResultsLine(0).IsEmpty()) << "the report's results files are drawn";
    EXPECT_FALSE(GetUpdateRect(view->m_hWnd, nullptr, FALSE));
    program.PumpUntilIdle();
}

// The report list's form holds only the controls the view makes: no stray
// window of the form's own lies over the view's corner.
TEST_F(StartUp, TheReportListsFormHoldsOnlyTheViewsControls)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(frame, nullptr);
    CView* view = frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    std::vector<std::string> kinds;
    for (HWND child = GetWindow(view->m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        kinds.push_back(program.State(child).className);
    ASSERT_FALSE(kinds.empty());
    for (const std::string& kind : kinds)
        EXPECT_TRUE(kind == "listbox" || kind == "combobox") << kind;
}

TEST_F(StartUp, ThePrinterIsTheSystemsDefaultWhosePageIsReadAndSet)
{
    int16_t orientation = -1;
    {
        CLumiraApp unstarted;
        EXPECT_FALSE(unstarted.GetPrinterPage(nullptr, &orientation, nullptr)) << "no printer yet";
        unstarted.SetPrinterOrientation(DMORIENT_LANDSCAPE);
        EXPECT_EQ(orientation, -1);
    }

    ASSERT_TRUE(Start());
    app->SetPrinterOrientation(DMORIENT_LANDSCAPE);
    app->SetPrinterPaperSize(DMPAPER_A4);
    CSize size;
    int16_t paper = 0;
    ASSERT_TRUE(app->GetPrinterPage(&size, &orientation, &paper));
    EXPECT_EQ(orientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(paper, DMPAPER_A4);
    // 297 x 210 mm in hundredths of an inch.
    EXPECT_EQ(size.cx, 1169);
    EXPECT_EQ(size.cy, 826);
    EXPECT_TRUE(app->GetPrinterPage(nullptr, nullptr, nullptr));
}

TEST_F(StartUp, AboutShowsTheModesBoxAndSearchAsksHelpForItsIndex)
{
    const struct {
        const char* commandLine;
        const char* caption;
    } cases[] = {{"", "About LUMIRA"}, {"/VL", "About VELORA"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.caption);
        ASSERT_TRUE(Start(each.commandLine));
        bool shown = false;
        program.WhenWindowAppears(each.caption, [&](HWND box) {
            shown = true;
            PostMessage(box, WM_COMMAND, IDOK, 0);
        });
        frame->SendMessage(WM_COMMAND, ID_APP_ABOUT);
        EXPECT_TRUE(shown);
        Stop();
    }
    ASSERT_TRUE(Start());
    frame->SendMessage(WM_COMMAND, ID_HELP_SEARCH);
    program.PumpUntilIdle();
    ASSERT_FALSE(help::Requests().empty());
    EXPECT_EQ(help::Requests().back().command, HELP_PARTIALKEY);
    EXPECT_EQ(help::Requests().back().key, "");
    ASSERT_TRUE(help::Shown());
    EXPECT_EQ(GetFocus(), program.FindByClass("edit", help::Shown()->window)) << "the search's field";
    program.TypeText("edit");
    program.PumpUntilIdle();
    // What the search shows, for a person to look at, in the suite's
    // directory: help-search-lumira.png.
    EXPECT_TRUE(program.Snapshot("help-search-lumira.png"));
}

// A graph kit whose start fails.
class NoGraphKit : public CLumiraApp {
protected:
    int16_t StartGraphKit() override { return -1; }
};

TEST_F(StartUp, AGraphKitThatDoesNotStartEndsTheProgram)
{
    app = std::make_unique<NoGraphKit>();
    program.AnswerMessageBox("Cannot initialize graphics engine", IDOK);
    EXPECT_FALSE(Run("", SW_SHOWNORMAL));
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    EXPECT_EQ(program.MessageBoxesShown()[0].text, "Cannot initialize graphics engine");
    EXPECT_EQ(app->m_pMainWnd, nullptr);
    EXPECT_EQ(app->ExitInstance(), 0);
}

} // namespace

namespace {

int settingWrites = 0;
void CountSettingWrite()
{
    ++settingWrites;
}

// A file's bytes and the time it was last written.
std::pair<std::string, std::filesystem::file_time_type> Written(const char* dosPath)
{
    const std::string host = dosfs::HostPath(dosPath);
    return {harness::ReadHostFile(host), std::filesystem::last_write_time(host)};
}

} // namespace

// The viewer's settings are saved when it comes to rest and at its end, and
// only when one changed: a start and stop that changes nothing leaves both
// INI files as they were without a write; a choice made while it runs is on
// the disk at the next quiet point, each file in one write.
TEST_F(StartUp, SettingsAreSavedAtQuietPointsAndOnlyWhenOneChanged)
{
    const char* const files[] = {"C:\\WINDOWS\\Lumira.INI", "C:\\VELORA\\LUMIRA.INI"};
    // The first start merges the recent lists into Lumira.INI.
    ASSERT_TRUE(Start());
    Stop();
    std::vector<std::pair<std::string, std::filesystem::file_time_type>> before;
    for (const char* file : files)
        before.push_back(Written(file));
    profile::internal::SetWriteHook(CountSettingWrite);
    settingWrites = 0;
    ASSERT_TRUE(Start());
    Idle();
    Stop();
    EXPECT_EQ(settingWrites, 0) << "a start and stop that changed nothing";
    for (size_t i = 0; i < std::size(files); ++i)
        EXPECT_EQ(Written(files[i]), before[i]) << files[i];

    // Another report chosen (Lumira.INI) and black and white (LUMIRA.INI,
    // written at the end).
    ASSERT_TRUE(Start());
    const CString chosen = ChooseAnotherReport(frame);
    ASSERT_FALSE(chosen.IsEmpty());
    app->ViewInBW = 1;
    EXPECT_EQ(settingWrites, 0) << "held until the viewer comes to rest";
    Idle();
    EXPECT_EQ(settingWrites, 1) << "the choice, in one write";
    EXPECT_NE(harness::ReadHostFile(dosfs::HostPath(files[0])).find("FileName=" + std::string(chosen)),
              std::string::npos)
        << "on the disk, whatever ends the viewer now";
    Idle();
    EXPECT_EQ(settingWrites, 1) << "nothing new, nothing written";
    Stop();
    profile::internal::SetWriteHook(nullptr);
    EXPECT_EQ(settingWrites, 2) << "each file once";
    EXPECT_STREQ(GetExchangeString("SelectedReport", "FileName"), chosen);
    EXPECT_EQ(GetReviewIniInt("ReviewOptions", "ViewInBW", 0), 1);
}

namespace {

// Lumira.INI cannot take its place; other files can.
int FailLumiraIni(const std::string& target)
{
    const std::string name = "/LUMIRA.INI";
    std::string tail = target.substr(target.size() < name.size() ? 0 : target.size() - name.size());
    for (char& c : tail)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return tail == name && target.find("/WINDOWS/") != std::string::npos ? EIO : 0;
}

} // namespace

// A settings file that cannot be saved is named to the person once; what
// the viewer wrote stays held, is still what it reads, and is saved at the
// next quiet point that can.
TEST_F(StartUp, ASettingsFileThatCannotBeSavedIsNamedOnceAndSavedLater)
{
    ASSERT_TRUE(Start());
    const std::string chosen(ChooseAnotherReport(frame));
    ASSERT_FALSE(chosen.empty());
    const std::string host = dosfs::HostPath("C:\\WINDOWS\\Lumira.INI");
    const std::string onDisk = harness::ReadHostFile(host);

    const char* const told = "Error saving settings to file 'C:\\WINDOWS\\LUMIRA.INI'.";
    program.AnswerMessageBox(told, IDOK);
    hostfs::internal::SetCommitHook(FailLumiraIni);
    Idle();
    Idle();
    hostfs::internal::SetCommitHook(nullptr);
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u) << "told once";
    EXPECT_EQ(program.MessageBoxesShown()[0].text, told);
    EXPECT_EQ(harness::ReadHostFile(host), onDisk) << "the file as it was";
    EXPECT_STREQ(GetExchangeString("SelectedReport", "FileName"), chosen.c_str()) << "the choice stays";

    Idle();
    EXPECT_NE(harness::ReadHostFile(host).find("FileName=" + chosen), std::string::npos)
        << "saved once it can be";
    EXPECT_EQ(program.MessageBoxesShown().size(), 1u);
}

namespace {

// Another program holding a settings file's lock, from a thread of its own
// that lets go when told to or, at the latest, after `longest`.
class ForeignLock {
public:
    ForeignLock(const std::string& hostPath, std::chrono::milliseconds longest)
        : m_fd(::open((hostPath + ".lck").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666))
    {
        m_held = m_fd >= 0 && ::flock(m_fd, LOCK_EX) == 0;
        m_holder = std::thread([this, longest] {
            std::unique_lock lock(m_mutex);
            m_letGo.wait_for(lock, longest, [this] { return m_told; });
            if (m_fd >= 0)
                ::close(m_fd);
            m_held = false;
        });
    }
    ~ForeignLock() { Release(); }
    ForeignLock(const ForeignLock&) = delete;
    ForeignLock& operator=(const ForeignLock&) = delete;

    bool Held()
    {
        std::lock_guard lock(m_mutex);
        return m_held;
    }
    void Release()
    {
        {
            std::lock_guard lock(m_mutex);
            m_told = true;
        }
        m_letGo.notify_one();
        if (m_holder.joinable())
            m_holder.join();
    }

private:
    int m_fd;
    bool m_held = false;
    bool m_told = false;
    std::mutex m_mutex;
    std::condition_variable m_letGo;
    std::thread m_holder;
};

} // namespace

// A quiet point does not wait for another program that holds the settings
// file's lock: it comes back at once, the choice held and still what the
// viewer reads; the next quiet point after the lock is free saves it. The
// end waits for the lock and saves what is held.
TEST_F(StartUp, AQuietPointDoesNotWaitForAnotherProgramsLockOnTheSettings)
{
    ASSERT_TRUE(Start());
    Idle();
    const std::string host = dosfs::HostPath("C:\\WINDOWS\\Lumira.INI");
    const std::string onDisk = harness::ReadHostFile(host);
    const std::string chosen(ChooseAnotherReport(frame));
    ASSERT_FALSE(chosen.empty());
    {
        ForeignLock other(host, std::chrono::seconds(5));
        ASSERT_TRUE(other.Held());
        Idle();
        EXPECT_TRUE(other.Held()) << "the quiet point came back while the lock was held";
        EXPECT_EQ(harness::ReadHostFile(host), onDisk) << "nothing saved under another's lock";
        EXPECT_STREQ(GetExchangeString("SelectedReport", "FileName"), chosen.c_str()) << "pending";
    }
    Idle();
    EXPECT_NE(harness::ReadHostFile(host).find("FileName=" + chosen), std::string::npos)
        << "saved at the next quiet point";

    const std::string again(ChooseAnotherReport(frame));
    ASSERT_NE(again, chosen);
    ForeignLock other(host, std::chrono::milliseconds(200));
    ASSERT_TRUE(other.Held());
    Stop();
    EXPECT_FALSE(other.Held());
    EXPECT_NE(harness::ReadHostFile(host).find("FileName=" + again), std::string::npos)
        << "the end waited for the lock";
    EXPECT_TRUE(program.MessageBoxesShown().empty());
}

namespace {

// Lumira.INI's [SelectedResults] or [SelectedWeather] entries.
std::vector<std::string> Selected(const char* section)
{
    std::vector<std::string> entries;
    for (int n = 1, count = GetExchangeInt(section, "NumEntries"); n <= count; ++n)
        entries.emplace_back(GetExchangeEntry(section, n));
    return entries;
}

// VELORA's record of its recent runs, newest first, as it writes it after a
// run: `fresh` of them not yet merged.
std::string RecentRuns(const std::vector<std::string>& runs, int fresh)
{
    std::string text = "[RecentResults]\r\nNumRecentResults=" + std::to_string(runs.size()) +
                       "\r\nNewEntries=" + std::to_string(fresh) + "\r\n";
    for (size_t n = 0; n < runs.size(); ++n)
        text += "Entry" + std::to_string(n + 1) + "=c:\\p\\" + runs[n] + ".vlp\r\n";
    text += "[RecentWeather]\r\n";
    for (size_t n = 0; n < runs.size(); ++n)
        text += "Entry" + std::to_string(n + 1) + "=c:\\w\\" + runs[n] + ".bin\r\n";
    return text;
}

} // namespace

// The first start after a run merges the run into the choices it shows and
// holds the merge until it comes to rest: then it is saved in one write of
// Lumira.INI, made over the file as it is then, so that a run VELORA records
// meanwhile is merged in that write too, never counted off unmerged. A run
// recorded after that stays counted until the viewer's next Review Results
// merges it, and the weather of a run merged before is not listed twice.
TEST_F(StartUp, AStartAfterARunSavesItsMergeAtRestAndARunRecordedMeanwhileIsKept)
{
    // A first start and stop writes the viewer's own settings.
    ASSERT_TRUE(Start());
    Stop();
    const std::string host = dosfs::HostPath("C:\\WINDOWS\\Lumira.INI");
    ASSERT_TRUE(harness::WriteHostFile(host, RecentRuns({"first"}, 1)));
    profile::internal::SetWriteHook(CountSettingWrite);
    settingWrites = 0;
    ASSERT_TRUE(Start());
    EXPECT_EQ(settingWrites, 0) << "the start after a run";
    EXPECT_EQ(harness::ReadHostFile(host), RecentRuns({"first"}, 1));
    ASSERT_FALSE(Selected("SelectedResults").empty());
    EXPECT_EQ(Selected("SelectedResults")[0], "c:\\p\\first.vlp") << "the run is among the choices";

    // VELORA's next run, counted on from the count it finds on the disk;
    // the rest of the file stays as it is.
    const std::string before = harness::ReadHostFile(host), recorded = RecentRuns({"first"}, 1);
    ASSERT_EQ(before.substr(0, recorded.size()), recorded);
    ASSERT_TRUE(
        harness::WriteHostFile(host, RecentRuns({"second", "first"}, 2) + before.substr(recorded.size())));
    ASSERT_GE(Selected("SelectedResults").size(), 2u);
    EXPECT_EQ(Selected("SelectedResults")[0], "c:\\p\\second.vlp") << "the view follows the file";
    Idle();
    EXPECT_EQ(settingWrites, 1) << "Lumira.INI, once";
    EXPECT_EQ(GetExchangeInt("RecentResults", "NewEntries"), 0);

    // A run recorded after the save is merged by the next Review Results.
    const std::string saved = harness::ReadHostFile(host), merged = RecentRuns({"second", "first"}, 0);
    ASSERT_EQ(saved.substr(0, merged.size()), merged);
    ASSERT_TRUE(harness::WriteHostFile(host, RecentRuns({"third", "second", "first"}, 1) +
                                                 saved.substr(merged.size())));
    frame->SendMessage(WM_NAVIGATE, 0, 0);
    Stop();
    profile::internal::SetWriteHook(nullptr);
    EXPECT_EQ(settingWrites, 2) << "the merge of each run, in one write each";
    EXPECT_EQ(GetExchangeInt("RecentResults", "NewEntries"), 0);
    const std::vector<std::string> results = Selected("SelectedResults");
    ASSERT_GE(results.size(), 3u);
    EXPECT_EQ(results[0], "c:\\p\\third.vlp");
    EXPECT_EQ(results[1], "c:\\p\\second.vlp");
    EXPECT_EQ(results[2], "c:\\p\\first.vlp");
    const std::vector<std::string> weather = Selected("SelectedWeather");
    ASSERT_GE(weather.size(), 3u);
    EXPECT_EQ(weather[0], "c:\\w\\third.bin");
    EXPECT_EQ(weather[1], "c:\\w\\second.bin");
    EXPECT_EQ(std::count(weather.begin(), weather.end(), "c:\\w\\first.bin"), 1);
}
