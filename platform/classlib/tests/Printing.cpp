// A view's print loop: the Print dialog's pages printed into a PDF, one
// call of each printing step per job and per page, direct printing, the
// printing dialog's Cancel, a printer whose output is a file, an output
// or a page that cannot be written; and the application's printer.
#include "PagesView.h"

#include "win/commdlg.h"
#include "win/memory.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

#include <sys/resource.h>

namespace fs = std::filesystem;
using namespace pagestest;

namespace {

using Printing = PagesInFrame;

TEST_F(Printing, ATwoPageViewPrintsEachPageIntoThePdfWhileTheProgramWaits)
{
    std::vector<CString> statusPages;
    BOOL mainEnabled = FALSE;
    view->m_onPrint = [&](CPrintInfo*) {
        HWND status = program.FindById(HWND(), AFX_IDC_PRINT_PAGENUM);
        char text[64] = "";
        ::GetWindowText(status, text, sizeof text);
        statusPages.emplace_back(text);
        mainEnabled |= frame->IsWindowEnabled();
    };
    program.WhenWindowAppears("Print", [](HWND dialog) { ::PostMessage(dialog, WM_COMMAND, IDOK, 0); });
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT);

    EXPECT_EQ(view->m_printed, (std::vector<UINT>{1, 2}));
    EXPECT_EQ(view->m_nBegin, 1);
    EXPECT_EQ(view->m_nEnd, 1);
    ASSERT_EQ(view->m_drawRects.size(), 2u);
    EXPECT_EQ(view->m_drawRects[0], CRect(0, 0, 2550, 3300)) << "a letter page at 300 dots per inch";
    EXPECT_EQ(statusPages, (std::vector<CString>{"Page 1", "Page 2"}));
    EXPECT_FALSE(mainEnabled) << "the main window is disabled while the job prints";
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_FALSE(program.FindById(HWND(), AFX_IDC_PRINT_PAGENUM)) << "the printing dialog is gone";

    std::string pdf = HostFile("PAGES.PDF");
    auto pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 2u) << pdf.substr(0, 5);
    for (auto [width, height] : pages) {
        EXPECT_NEAR(width, 612, 0.5);
        EXPECT_NEAR(height, 792, 0.5);
    }
    EXPECT_TRUE(program.MessageBoxesShown().empty()) << LastBox();
}

TEST_F(Printing, ThePrintDialogsChoiceDecidesThePages)
{
    struct Case {
        const char* what;
        UINT pages;
        const char* from; // typed into the dialog's range, or null for all pages
        const char* to;
        int button;
        std::vector<UINT> printed;
    };
    const Case cases[] = {
        {"all pages", 3, nullptr, nullptr, IDOK, {1, 2, 3}},
        {"a range", 4, "2", "3", IDOK, {2, 3}},
        {"one page", 4, "4", "4", IDOK, {4}},
        {"cancelled", 2, nullptr, nullptr, IDCANCEL, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(fs::path(program.Drives().DriveC()) / "PAGES.PDF");
        view->m_printed.clear();
        view->m_nBegin = view->m_nEnd = 0;
        view->m_nPages = c.pages;
        program.WhenWindowAppears("Print", [&c](HWND dialog) {
            if (c.from) {
                ::SetDlgItemText(dialog, edt1, c.from);
                ::SetDlgItemText(dialog, edt2, c.to);
            }
            ::PostMessage(dialog, WM_COMMAND, static_cast<WPARAM>(c.button), 0);
        });
        frame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
        EXPECT_EQ(view->m_printed, c.printed);
        EXPECT_EQ(PdfPages(HostFile("PAGES.PDF")).size(), c.printed.size());
        int jobs = c.printed.empty() ? 0 : 1;
        EXPECT_EQ(view->m_nBegin, jobs);
        EXPECT_EQ(view->m_nEnd, jobs);
    }
    EXPECT_TRUE(program.MessageBoxesShown().empty()) << LastBox();
}

// A view that does not say how many pages it has prints one; printing
// directly asks nothing (an unscripted dialog would fail the test).
TEST_F(Printing, ADirectPrintAsksNothingAndAViewWithoutAPageCountPrintsOnePage)
{
    view->m_nPages = 0;
    view->m_bDirect = TRUE;
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(view->m_printed, (std::vector<UINT>{1}));
    EXPECT_EQ(PdfPages(HostFile("PAGES.PDF")).size(), 1u);
}

TEST_F(Printing, CancellingThePrintingDialogStopsTheJobAndKeepsTheOldFile)
{
    std::ofstream(fs::path(program.Drives().DriveC()) / "PAGES.PDF") << "old pages";
    view->m_nPages = 3;
    view->m_bDirect = TRUE;
    view->m_onPrint = [&](CPrintInfo* pInfo) {
        if (pInfo->m_nCurPage == 2) {
            HWND status = ::GetParent(program.FindById(HWND(), AFX_IDC_PRINT_PAGENUM));
            ::PostMessage(status, WM_COMMAND, IDCANCEL, 0);
        }
    };
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(view->m_printed, (std::vector<UINT>{1, 2})) << "the page being printed ends the job";
    EXPECT_EQ(view->m_nEnd, 1);
    EXPECT_EQ(HostFile("PAGES.PDF"), "old pages");
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_TRUE(program.MessageBoxesShown().empty()) << LastBox();
}

TEST_F(Printing, APrinterThatWritesAFileAsksForItsNameAndAFileThatCannotBeMadeIsReported)
{
    SetDefaultOutput(PdfPrinterPort);
    view->m_bDirect = TRUE;
    program.WhenWindowAppears("Print to File", [&](HWND) { program.Key(VK_ESCAPE); });
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_TRUE(view->m_printed.empty()) << "cancelling the name prints nothing";
    EXPECT_EQ(view->m_nBegin, 0);

    std::string suggested;
    program.WhenWindowAppears("Print to File", [&](HWND dialog) {
        char text[64] = "";
        GetDlgItemText(dialog, edt1, text, sizeof text);
        suggested = text;
        program.TypeText("C:\\CHOSEN.PDF\n");
    });
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(suggested, "OUTPUT.PDF") << "the printer writes PDF";
    EXPECT_EQ(view->m_printed, (std::vector<UINT>{1, 2}));
    EXPECT_EQ(PdfPages(HostFile("CHOSEN.PDF")).size(), 2u);

    view->m_printed.clear();
    SetDefaultOutput("C:\\NOWHERE\\CHOSEN.PDF");
    app.UpdatePrinterSelection(TRUE);
    program.AnswerMessageBox("", IDOK);
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_TRUE(view->m_printed.empty());
    EXPECT_EQ(view->m_nEnd, 2) << "the job that did not start ends too";
    EXPECT_EQ(LastBox(), "Could not start print job.");
    EXPECT_TRUE(frame->IsWindowEnabled());
}

// The printing dialog while a page prints into a file: the program's name
// as its caption, and the job, the printer and the file written each on a
// line of its own, whole (a line too narrow for its text breaks it, and its
// second part is not shown), none over another or over Cancel. A path too
// long for its line keeps its drive and its file's name.
TEST_F(Printing, ThePrintingDialogNamesTheProgramAndTheFileAndNoControlCoversAnother)
{
    SetDefaultOutput(PdfPrinterPort);
    doc.SetTitle("monthly.rpt");
    view->m_bDirect = TRUE;
    view->m_nPages = 1;
    struct Case {
        const char* folder; // made below drive C, where the file is written
        const char* shown;  // the file's line
    };
    const Case cases[] = {
        {"VELORA\\PROJECTS\\SAMPLE", "to C:\\VELORA\\PROJECTS\\SAMPLE\\MONTHLY.PDF"},
        {"VELORA\\PROJECTS\\SAMPLE\\FOLDER01\\FOLDER02\\FOLDER03\\FOLDER04\\FOLDER05",
         "to C:\\...\\FOLDER03\\FOLDER04\\FOLDER05\\MONTHLY.PDF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        std::string folder = c.folder;
        std::replace(folder.begin(), folder.end(), '\\', '/');
        fs::create_directories(fs::path(program.Drives().DriveC()) / folder);
        const std::string file = std::string("C:\\") + c.folder + "\\MONTHLY.PDF";
        program.WhenWindowAppears("Print to File", [&](HWND) { program.TypeText(file + "\n"); });
        struct Control {
            std::string text;
            RECT rect; // on the screen
            bool whole = false;
        };
        std::string caption;
        std::vector<Control> controls;
        view->m_printed.clear();
        view->m_onPrint = [&](CPrintInfo*) {
            HWND box = ::GetParent(program.FindById(HWND(), AFX_IDC_PRINT_PAGENUM));
            caption = program.State(box).text;
            for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
                const harness::WindowState state = program.State(child);
                HDC dc = ::GetDC(child);
                HGDIOBJ font =
                    ::SelectObject(dc, HGDIOBJ(static_cast<WORD>(::SendMessage(child, WM_GETFONT, 0, 0))));
                SIZE extent{};
                ::GetTextExtentPoint(dc, state.text.c_str(), static_cast<int>(state.text.size()), &extent);
                ::SelectObject(dc, font);
                ::ReleaseDC(child, dc);
                controls.push_back({state.text, state.window,
                                    extent.cx <= state.client.right && extent.cy <= state.client.bottom});
            }
            // The box as a person sees it, in the suite's directory:
            // print-progress-1.png and -2.png.
            ::UpdateWindow(box);
            EXPECT_TRUE(program.Snapshot("print-progress-" + std::to_string(&c - cases + 1) + ".png", box));
        };
        frame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
        ASSERT_EQ(view->m_printed, (std::vector<UINT>{1}));
        EXPECT_EQ(PdfPages(HostFile((folder + "/MONTHLY.PDF").c_str())).size(), 1u);

        EXPECT_EQ(caption, "Pages") << "the program's name";
        std::vector<std::string> texts;
        for (const Control& control : controls) {
            texts.push_back(control.text);
            EXPECT_TRUE(control.whole) << control.text << " does not fit its line";
        }
        EXPECT_EQ(texts, (std::vector<std::string>{"Printing", "monthly.rpt", "on the", "PDF file", c.shown,
                                                   "Page 1", "Cancel"}));
        for (std::size_t i = 0; i < controls.size(); ++i)
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                RECT both{};
                EXPECT_FALSE(::IntersectRect(&both, &controls[i].rect, &controls[j].rect))
                    << controls[i].text << " and " << controls[j].text << " overlap";
            }
    }
    EXPECT_TRUE(program.MessageBoxesShown().empty()) << LastBox();
}

// The pages print, but the file cannot be put in place when the job ends:
// the job is not taken for done.
TEST_F(Printing, AnOutputFileThatCannotBeWrittenWhenTheJobEndsIsReported)
{
    fs::path folder = fs::path(program.Drives().DriveC()) / "OUT";
    fs::create_directory(folder);
    SetDefaultOutput("C:\\OUT\\PAGES.PDF");
    app.UpdatePrinterSelection(TRUE);
    view->m_bDirect = TRUE;
    view->m_onPrint = [&](CPrintInfo*) { fs::remove_all(folder); };
    program.AnswerMessageBox("", IDOK);
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(view->m_printed, (std::vector<UINT>{1, 2}));
    EXPECT_EQ(view->m_nEnd, 1);
    EXPECT_EQ(LastBox(), "An unexpected error occurred while writing C:\\OUT\\PAGES.PDF.");
    EXPECT_FALSE(program.FindById(HWND(), AFX_IDC_PRINT_PAGENUM)) << "the printing dialog went first";
    EXPECT_TRUE(frame->IsWindowEnabled());
}

// A page that cannot be written (the disk takes no more of the file) stops
// the job like a cancel but is reported, once the printing dialog is gone.
TEST_F(Printing, APageThatCannotBeWrittenStopsTheJobAndIsReported)
{
    std::ofstream(fs::path(program.Drives().DriveC()) / "PAGES.PDF") << "old pages";
    view->m_nPages = 3;
    view->m_bDirect = TRUE;
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    view->m_onPrint = [&](CPrintInfo* pInfo) {
        if (pInfo->m_nCurPage == 2) {
            rlimit full = before;
            full.rlim_cur = 1;
            ::setrlimit(RLIMIT_FSIZE, &full);
        }
    };
    program.AnswerMessageBox("", IDOK);
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_EQ(view->m_printed, (std::vector<UINT>{1, 2})) << "no page after the one that failed";
    EXPECT_EQ(view->m_nEnd, 1);
    EXPECT_EQ(HostFile("PAGES.PDF"), "old pages");
    EXPECT_EQ(LastBox(), "An unexpected error occurred while writing C:\\PAGES.PDF.");
    EXPECT_FALSE(program.FindById(HWND(), AFX_IDC_PRINT_PAGENUM)) << "the printing dialog is gone";
    EXPECT_TRUE(frame->IsWindowEnabled());
}

// The application's printer: the default printer taken once, a choice the
// program made kept, the default taken again when asked; its context has the
// chosen orientation; Print Setup writes the choice.
TEST_F(Printing, TheApplicationKeepsItsPrinterUntilItIsForcedBackToTheDefault)
{
    auto orientation = [&] {
        auto* mode = static_cast<DEVMODE*>(::GlobalLock(app.m_hDevMode));
        short value = mode->dmOrientation;
        ::GlobalUnlock(app.m_hDevMode);
        return value;
    };
    auto setOrientation = [&](short value) {
        static_cast<DEVMODE*>(::GlobalLock(app.m_hDevMode))->dmOrientation = value;
        ::GlobalUnlock(app.m_hDevMode);
    };
    EXPECT_FALSE(app.m_hDevMode) << "no printer before the first use";
    app.UpdatePrinterSelection(FALSE);
    ASSERT_TRUE(app.m_hDevMode);
    ASSERT_TRUE(app.m_hDevNames);
    EXPECT_EQ(orientation(), DMORIENT_PORTRAIT);

    setOrientation(DMORIENT_LANDSCAPE);
    app.UpdatePrinterSelection(FALSE);
    EXPECT_EQ(orientation(), DMORIENT_LANDSCAPE) << "the program's choice stays";
    CDC printer;
    ASSERT_TRUE(app.CreatePrinterDC(printer));
    EXPECT_EQ(printer.GetDeviceCaps(HORZSIZE), 279) << "letter, landscape";
    EXPECT_EQ(printer.GetDeviceCaps(VERTSIZE), 216);

    app.UpdatePrinterSelection(TRUE);
    EXPECT_EQ(orientation(), DMORIENT_PORTRAIT) << "forced back to the default";

    PRINTDLG record{};
    EXPECT_TRUE(app.GetPrinterDeviceDefaults(&record));
    EXPECT_EQ(record.hDevMode, app.m_hDevMode);
    EXPECT_EQ(record.hDevNames, app.m_hDevNames);

    program.WhenWindowAppears("Print Setup", [&](HWND dialog) {
        ::CheckRadioButton(dialog, rad1, rad2, rad2);
        ::PostMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_SETUP);
    EXPECT_EQ(orientation(), DMORIENT_LANDSCAPE);

    view->m_bDirect = TRUE;
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    auto pages = PdfPages(HostFile("PAGES.PDF"));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NEAR(pages[0].first, 792, 0.5) << "printed in the orientation chosen";
}

TEST_F(Printing, ThePreviewPageCountIsAStandardProfileSetting)
{
    app.LoadStdProfileSettings();
    EXPECT_EQ(app.m_nNumPreviewPages, 0u);
    app.m_nNumPreviewPages = 2;
    app.ExitInstance();
    app.m_nNumPreviewPages = 0;
    app.LoadStdProfileSettings();
    EXPECT_EQ(app.m_nNumPreviewPages, 2u) << "written at exit, read at the next start";
}

} // namespace
