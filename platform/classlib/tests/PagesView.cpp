#include "PagesView.h"

#include <cstdio>

namespace fs = std::filesystem;

namespace pagestest {

IMPLEMENT_DYNCREATE(CPagesView, CView)
BEGIN_MESSAGE_MAP(CPagesView, CView)
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CPrintApp, CWinApp)
ON_COMMAND(ID_FILE_PRINT_SETUP, CWinApp::OnFilePrintSetup)
END_MESSAGE_MAP()

void CPagesView::OnDraw(CDC* pDC)
{
    pDC->PatBlt(30, 30, 30 * static_cast<int>(m_nPageDrawn), 30, BLACKNESS);
}

BOOL CPagesView::OnPreparePrinting(CPrintInfo* pInfo)
{
    if (m_nPages)
        pInfo->SetMaxPage(m_nPages);
    pInfo->m_bDirect = m_bDirect;
    return DoPreparePrinting(pInfo);
}

void CPagesView::OnBeginPrinting(CDC* pDC, CPrintInfo*)
{
    EXPECT_TRUE(pDC->IsPrinting());
    ++m_nBegin;
}

void CPagesView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    m_printed.push_back(pInfo->m_nCurPage);
    m_drawRects.push_back(pInfo->m_rectDraw);
    m_preview.push_back(pInfo->m_bPreview);
    if (m_onPrint)
        m_onPrint(pInfo);
    m_nPageDrawn = pInfo->m_nCurPage;
    CView::OnPrint(pDC, pInfo);
}

void CPagesView::OnEndPrinting(CDC*, CPrintInfo*)
{
    ++m_nEnd;
}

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

PagesInFrame::PagesInFrame()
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

PagesInFrame::~PagesInFrame()
{
    frame->DestroyWindow();
    app.m_pMainWnd = nullptr;
    program.PumpUntilIdle();
}

void PagesInFrame::SetDefaultOutput(const char* output)
{
    EXPECT_TRUE(
        ::WriteProfileString("windows", "device", (std::string("PDF file,PDFFILE,") + output).c_str()));
}

std::string PagesInFrame::HostFile(const char* name)
{
    std::ifstream in(fs::path(program.Drives().DriveC()) / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string PagesInFrame::LastBox() const
{
    return program.MessageBoxesShown().empty() ? std::string() : program.MessageBoxesShown().back().text;
}

} // namespace pagestest
