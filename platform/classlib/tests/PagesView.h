// A document of a few pages in a frame, for the tests of printing and of the
// print preview: each page is a black bar as wide as a tenth of an inch
// times its number, a tenth of an inch from the paper's corner.
#pragma once

#include "classlib.h"
#include "classlib/frameworkids.h"
#include "harness/harness.h"
#include "harness/headless.h"

#include "win/profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pagestest {

class CPagesDoc : public CDocument {
public:
    CPagesDoc() { m_bAutoDelete = FALSE; }
};

// `m_nPages` pages (0: the view does not say how many).
class CPagesView : public CView {
    DECLARE_DYNCREATE(CPagesView)
public:
    UINT m_nPages = 2;
    BOOL m_bDirect = FALSE;
    int m_nBegin = 0, m_nEnd = 0;
    std::vector<UINT> m_printed;
    std::vector<CRect> m_drawRects;
    std::vector<BOOL> m_preview; // m_bPreview of each page printed
    std::function<void(CPrintInfo*)> m_onPrint;

    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

private:
    UINT m_nPageDrawn = 1;

    DECLARE_MESSAGE_MAP()
};

class CPrintApp : public CWinApp {
public:
    CPrintApp() : CWinApp("Pages") {}
    DECLARE_MESSAGE_MAP()
};

// The media boxes of a PDF's pages, width and height in points, in the
// order the file holds them.
std::vector<std::pair<double, double>> PdfPages(const std::string& pdf);

// The view in a frame of the main window's size, whose system printer
// writes C:\PAGES.PDF.
class PagesInFrame : public ::testing::Test {
protected:
    harness::HeadlessProgram program;
    CPrintApp app;
    CPagesDoc doc;
    CFrameWnd* frame = new CFrameWnd;
    CPagesView* view = nullptr;

    PagesInFrame();
    ~PagesInFrame() override;

    // The system's default printer writes into `output`.
    static void SetDefaultOutput(const char* output);
    std::string HostFile(const char* name);
    std::string LastBox() const;
};

} // namespace pagestest
