// A view's print loop: the Print dialog's pages printed into a PDF, one
// call of each printing step per job and per page, direct printing, the
// printing dialog's Cancel, a printer whose output is a file; and the
// application's printer.
#include "classlib.h"
#include "classlib/frameworkids.h"
#include "harness/harness.h"
#include "harness/headless.h"

#include "win/commdlg.h"
#include "win/memory.h"
#include "win/profile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class CPagesDoc : public CDocument {
public:
    CPagesDoc() { m_bAutoDelete = FALSE; }
};

// A document of `m_nPages` pages (0: the view does not say). Each page is a
// black bar as wide as a tenth of an inch times its number.
class CPagesView : public CView {
    DECLARE_DYNCREATE(CPagesView)
public:
    UINT m_nPages = 2;
    BOOL m_bDirect = FALSE;
    int m_nBegin = 0, m_nEnd = 0;
    std::vector<UINT> m_printed;
    std::vector<CRect> m_drawRects;
    std::function<void(CPrintInfo*)> m_onPrint;

    void OnDraw(CDC* pDC) override
    {
        pDC->PatBlt(30, 30, 30 * static_cast<int>(m_nPageDrawn), 30, BLACKNESS);
    }
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        if (m_nPages)
            pInfo->SetMaxPage(m_nPages);
        pInfo->m_bDirect = m_bDirect;
        return DoPreparePrinting(pInfo);
    }
    void OnBeginPrinting(CDC* pDC, CPrintInfo*) override
    {
        EXPECT_TRUE(pDC->IsPrinting());
        ++m_nBegin;
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        m_printed.push_back(pInfo->m_nCurPage);
        m_drawRects.push_back(pInfo->m_rectDraw);
        if (m_onPrint)
            m_onPrint(pInfo);
        m_nPageDrawn = pInfo->m_nCurPage;
        CView::OnPrint(pDC, pInfo);
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { ++m_nEnd; }

private:
    UINT m_nPageDrawn = 1;

    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CPagesView, CView)
BEGIN_MESSAGE_MAP(CPagesView, CView)
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
END_MESSAGE_MAP()

class CPrintApp : public CWinApp {
public:
    CPrintApp() : CWinApp("Pages") {}
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPrintApp, CWinApp)
ON_COMMAND(ID_FILE_PRINT_SETUP, CWinApp::OnFilePrintSetup)
END_MESSAGE_MAP()

// The media boxes of a PDF's pages, width and height in points, in the
// order the file holds them.
std::vector<std::pair<double, double>> PdfPages(const std::string& pdf)
{
    std::vector<std::pair<double, double>> pages;
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1)) {
        if (pdf.compare(at, 12, "/Type /Pages") == 0)
            continue;
        size_t box = pdf.find("/MediaBox [", at);
        double width = 0, height = 0;
        if (box != std::string::npos &&
            std::sscanf(pdf.c_str() + box, "/MediaBox [ 0 0 %lf %lf", &width, &height) == 2)
            pages.emplace_back(width, height);
    }
    return pages;
}

class Printing : public ::testing::Test {
protected:
    harness::HeadlessProgram program;
    CPrintApp app;
    CPagesDoc doc;
    CFrameWnd* frame = new CFrameWnd;
    CPagesView* view = nullptr;

    Printing()
    {
        SetDefaultOutput("C:\\PAGES.PDF");
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CPagesView);
        context.m_pCurrentDoc = &doc;
        frame->Create(nullptr, "Pages", WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, nullptr, nullptr, 0,
                      &context);
        frame->InitialUpdateFrame(&doc, TRUE);
        app.m_pMainWnd = frame;
        POSITION at = doc.GetFirstViewPosition();
        view = static_cast<CPagesView*>(doc.GetNextView(at));
        program.PumpUntilIdle();
    }
    ~Printing() override
    {
        frame->DestroyWindow();
        app.m_pMainWnd = nullptr;
        program.PumpUntilIdle();
    }

    // The system's default printer writes into `output`.
    static void SetDefaultOutput(const char* output)
    {
        ::WriteProfileString("windows", "device", (std::string("PDF file,PDFFILE,") + output).c_str());
    }
    std::string HostFile(const char* name)
    {
        std::ifstream in(fs::path(program.Drives().DriveC()) / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string LastBox() const
    {
        return program.MessageBoxesShown().empty() ? std::string() : program.MessageBoxesShown().back().text;
    }
    // Answers the Print dialog with keys once it shows.
    void AnswerPrintDialog(const std::string& keys)
    {
        program.WhenWindowAppears("Print", [this, keys](HWND) { program.TypeText(keys); });
    }
};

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

    program.WhenWindowAppears("Print to File", [&](HWND) { program.TypeText("C:\\CHOSEN.PDF\n"); });
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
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
