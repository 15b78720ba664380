// CLIMAVU's window driven headless: the list of the installation's files, a
// chosen file's summary drawn below it, the import through its dialogs and
// the summary printed to PDF.
#include "climavuapp.h"
#include "climavuids.h"

#include "EpwFixtures.h"

#include "harness/harness.h"
#include "win/commondialogids.h"
#include "win/filesystem.h"

#include <gtest/gtest.h>

namespace {

using namespace climavu;

constexpr const char* Chicago = "C:\\VELORA\\WEATHER\\TMY\\CHICAGIL.BIN";

class WeatherWindow : public ::testing::Test {
protected:
    harness::HeadlessProgram program;
    CClimavuApp app;
    CWeatherFrame* frame = nullptr;
    CWeatherView* view = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(app.MakeMainFrame());
        frame = static_cast<CWeatherFrame*>(app.m_pMainWnd);
        view = frame->View();
        ASSERT_NE(view, nullptr);
        frame->ShowWindow(SW_SHOW);
        program.PumpUntilIdle();
    }
    void TearDown() override
    {
        if (app.m_pMainWnd)
            app.m_pMainWnd->DestroyWindow();
        program.PumpUntilIdle();
    }

    // Clicks the list's item of a file name, scrolled into view first.
    void ClickFile(const char* name)
    {
        CListBox& list = view->List();
        int item = list.FindString(-1, name);
        ASSERT_GE(item, 0) << name;
        list.SetTopIndex(item);
        RECT r{};
        list.SendMessage(LB_GETITEMRECT, item, reinterpret_cast<LPARAM>(&r));
        POINT point{static_cast<decltype(POINT::x)>(r.left + 4), static_cast<decltype(POINT::y)>(r.top + 2)};
        ClientToScreen(list.m_hWnd, &point);
        program.Click(point.x, point.y);
        program.PumpUntilIdle();
    }

    // Pixels of a colour on the screen within a rectangle.
    int PixelsWithin(const RECT& r, COLORREF colour)
    {
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                count += program.PixelAt(x, y) == colour;
        return count;
    }
    RECT ListOnScreen()
    {
        RECT r{};
        GetWindowRect(view->List().m_hWnd, &r);
        return r;
    }
    int PixelsBelowTheList(COLORREF colour)
    {
        RECT r{};
        GetWindowRect(view->m_hWnd, &r);
        r.top = ListOnScreen().bottom;
        return PixelsWithin(r, colour);
    }

    bool PrintEnabled()
    {
        CMenu* file = frame->GetMenu()->GetSubMenu(0);
        frame->SendMessage(WM_INITMENUPOPUP, file->m_hMenu.value(), 0);
        return !(file->GetMenuState(ID_FILE_PRINT, MF_BYCOMMAND) & MF_GRAYED);
    }

    void WriteEpw(const fixtures::EpwFixture& epw)
    {
        harness::WriteHostFile(dosfs::HostPath("C:\\VELORA\\CHICAGO.EPW"), epw.Text());
    }

    // Answers the Open dialog with a file and takes the import dialog's
    // choice as it comes.
    void ImportThroughTheDialogs(std::string* suggestedName = nullptr, std::string* directory = nullptr)
    {
        ScriptTheDialogs(suggestedName, directory);
        Import();
    }
    void Import()
    {
        frame->SendMessage(WM_COMMAND, ID_FILE_IMPORT);
        program.PumpUntilIdle();
    }
    void ScriptTheDialogs(std::string* suggestedName = nullptr, std::string* directory = nullptr)
    {
        program.WhenWindowAppears("Import EPW File", [](HWND dialog) {
            SetDlgItemText(dialog, edt1, "C:\\VELORA\\CHICAGO.EPW");
            PostMessage(dialog, WM_COMMAND, IDOK, 0);
        });
        program.WhenWindowAppears("Import Weather", [=](HWND dialog) {
            char text[64] = "";
            GetDlgItemText(dialog, IDC_IMPORT_NAME, text, sizeof text);
            if (suggestedName)
                *suggestedName = text;
            HWND list = GetDlgItem(dialog, IDC_IMPORT_DIRECTORIES);
            int chosen = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
            SendMessage(list, LB_GETTEXT, chosen, reinterpret_cast<LPARAM>(text));
            if (directory)
                *directory = text;
            PostMessage(dialog, WM_COMMAND, IDOK, 0);
        });
    }
};

TEST_F(WeatherWindow, ListsTheInstallationsFilesWithTheirHeaders)
{
    EXPECT_EQ(view->List().GetCount(), 48);
    CString first;
    view->List().GetText(0, first);
    EXPECT_STREQ(first, "ALBUQNM.BIN\tTMY\tAlbuquerque NM synth\t35.04 N\t106.62 W\t7\ttypical");
    EXPECT_GT(PixelsWithin(ListOnScreen(), RGB(0, 0, 0)), 1000) << "the list's items are drawn";
    EXPECT_FALSE(view->Report());
    EXPECT_FALSE(PrintEnabled()) << "nothing to print before a file is chosen";
}

TEST_F(WeatherWindow, TheKeysChooseInTheList)
{
    frame->SetFocus();
    program.Key(VK_HOME);
    program.Key(VK_DOWN);
    program.PumpUntilIdle();
    ASSERT_TRUE(view->Report());
    EXPECT_EQ(view->Report()->path, "C:\\VELORA\\WEATHER\\TMY\\ATLANTGA.BIN");
}

TEST_F(WeatherWindow, ChoosingAFileShowsItsMonthsAndItsDailyTemperatures)
{
    const COLORREF meanLine = RGB(255, 0, 0);
    EXPECT_EQ(PixelsBelowTheList(meanLine), 0);
    ClickFile("CHICAGIL.BIN");
    ASSERT_TRUE(view->Report());
    EXPECT_EQ(view->Report()->path, Chicago);
    EXPECT_EQ(view->Report()->header.location, "Chicago IL synth");
    char caption[80] = "";
    GetWindowText(frame->m_hWnd, caption, sizeof caption);
    EXPECT_STREQ(caption, "Weather File Utilities - CHICAGIL.BIN");
    // The plot's mean line runs across the year.
    EXPECT_GT(PixelsBelowTheList(meanLine), 300);
    EXPECT_TRUE(PrintEnabled());
}

TEST_F(WeatherWindow, ImportConvertsTheEpwFileIntoTheChosenDirectoryAndListsIt)
{
    WriteEpw(fixtures::EpwFixture());
    std::string name, directory;
    ImportThroughTheDialogs(&name, &directory);
    EXPECT_EQ(name, "CHICAGO");
    EXPECT_EQ(directory, "C:\\VELORA\\WEATHER\\TMY\\");
    const std::string imported = "C:\\VELORA\\WEATHER\\TMY\\CHICAGO.BIN";
    ASSERT_EQ(resultsformat::ReadWeatherFile(dosfs::HostPath(imported)).header.location,
              "Chicago Ohare Int IL");
    EXPECT_EQ(view->List().GetCount(), 49);
    ASSERT_TRUE(view->Report()) << "the new file is chosen";
    EXPECT_EQ(view->Report()->path, imported);
}

TEST_F(WeatherWindow, AnImportOverAnExistingFileAsksFirst)
{
    WriteEpw(fixtures::EpwFixture());
    ImportThroughTheDialogs();
    const std::string imported = dosfs::HostPath("C:\\VELORA\\WEATHER\\TMY\\CHICAGO.BIN");
    std::string before = harness::ReadHostFile(imported);
    ASSERT_FALSE(before.empty());

    fixtures::EpwFixture elsewhere;
    elsewhere.location = "LOCATION,Berlin,,DEU,IWEC,103840,52.47,13.40,1.0,49.0";
    WriteEpw(elsewhere);
    program.AnswerMessageBox("already exists", IDNO);
    ScriptTheDialogs();
    // Declined, the dialog stays for another choice; it is cancelled.
    program.WhenWindowAppears("Import Weather",
                              [](HWND dialog) { PostMessage(dialog, WM_COMMAND, IDCANCEL, 0); });
    Import();
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    EXPECT_EQ(harness::ReadHostFile(imported), before);

    program.AnswerMessageBox("already exists", IDYES);
    ImportThroughTheDialogs();
    EXPECT_EQ(resultsformat::ReadWeatherFile(imported).header.location, "Berlin");
}

TEST_F(WeatherWindow, AFileNameThatIsNoDosNameIsRefusedInTheDialog)
{
    WriteEpw(fixtures::EpwFixture());
    program.WhenWindowAppears("Import EPW File", [](HWND dialog) {
        SetDlgItemText(dialog, edt1, "C:\\VELORA\\CHICAGO.EPW");
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    program.WhenWindowAppears("Import Weather", [](HWND dialog) {
        SetDlgItemText(dialog, IDC_IMPORT_NAME, "CHI.CAGO");
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    program.AnswerMessageBox("one to eight letters", IDOK);
    program.WhenWindowAppears("Import Weather",
                              [](HWND dialog) { PostMessage(dialog, WM_COMMAND, IDCANCEL, 0); });
    Import();
    EXPECT_EQ(program.MessageBoxesShown().size(), 1u);
    EXPECT_EQ(view->List().GetCount(), 48) << "nothing imported";
}

TEST_F(WeatherWindow, AMalformedEpwFileIsReportedWithItsLineAndNothingIsWritten)
{
    fixtures::EpwFixture epw;
    epw.hours.resize(8000);
    WriteEpw(epw);
    program.AnswerMessageBox("line 8009", IDOK);
    ImportThroughTheDialogs();
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    EXPECT_NE(program.MessageBoxesShown()[0].text.find("was not imported"), std::string::npos);
    dosfs::FileStatus status;
    EXPECT_NE(dosfs::Stat("C:\\VELORA\\WEATHER\\TMY\\CHICAGO.BIN", status), 0);
    EXPECT_EQ(view->List().GetCount(), 48);
}

TEST_F(WeatherWindow, PrintingWritesTheSummaryToAPdfFile)
{
    ClickFile("CHICAGIL.BIN");
    program.WhenWindowAppears("Print", [](HWND dialog) { PostMessage(dialog, WM_COMMAND, IDOK, 0); });
    std::string suggested;
    program.WhenWindowAppears("Print to File", [&](HWND dialog) {
        char text[64] = "";
        GetDlgItemText(dialog, edt1, text, sizeof text);
        suggested = text;
        SetDlgItemText(dialog, edt1, "C:\\VELORA\\CHICAGO.PDF");
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    program.PumpUntilIdle();
    EXPECT_EQ(suggested, "SUMMARY.PDF") << "the printer writes PDF";
    std::string pdf = harness::ReadHostFile(dosfs::HostPath("C:\\VELORA\\CHICAGO.PDF"));
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_TRUE(program.MessageBoxesShown().empty());
}

} // namespace
