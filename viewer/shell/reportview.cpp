/*
 * Shows one page of the open report through the graph kit. BuildPage opens a kit page for the
 * current page with a viewport per object, DrawPageContents clears those viewports, sets the
 * palette in colour or grey and draws titles, legend and objects, and DrawPage takes the drawing
 * as a metafile and plays it on the context mapped by OnPrepareDC at the zoom SetZoom chose.
 * kitPage, pageDrawn, currentPage and m_pageRefused are the shared state: commands that change
 * what is shown call DiscardPage so that the next paint builds the page again. Printing saves
 * currentPage in OnBeginPrinting, moves it to each printed page in OnPrint and restores it in
 * OnEndPrinting.
 */
#include "shell/reportview.h"

#include "base/graphkitcalls.h"
#include "base/viewhelpers.h"
#include "draw/textitems.h"
#include "report/datarequest.h"
#include "res/lumiraids.h"
#include "sheets/editreportdlg.h"
#include "sheets/formatsheets.h"
#include "sheets/newpagedlg.h"
#include "sheets/weatheryeardlg.h"
#include "shell/lumiraapp.h"
#include "shell/mainframe.h"

#include <algorithm>
#include <array>

IMPLEMENT_DYNCREATE(CReportView, COurFormView)

BEGIN_MESSAGE_MAP(CReportView, COurFormView)
ON_WM_DESTROY()
ON_WM_ERASEBKGND()
ON_COMMAND(ID_PAGE_PREVIOUS, OnPrevPage)
ON_COMMAND(ID_PAGE_NEXT, OnNextPage)
ON_UPDATE_COMMAND_UI(ID_PAGE_PREVIOUS, OnUpdatePrevPage)
ON_UPDATE_COMMAND_UI(ID_PAGE_NEXT, OnUpdateNextPage)
ON_COMMAND(ID_PAGE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
ON_COMMAND(ID_FILE_PRINT_SETUP, OnPrintSetup)
ON_COMMAND(ID_VIEW_BW, OnViewBlackWhite)
ON_UPDATE_COMMAND_UI(ID_VIEW_BW, OnUpdateViewBlackWhite)
ON_COMMAND_RANGE(ID_VIEW_100, ID_VIEW_75, OnZoom)
ON_COMMAND_RANGE(ID_VIEW_WHOLEPAGE, ID_VIEW_PAGEWIDTH, OnZoom)
ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_100, ID_VIEW_75, OnUpdateZoom)
ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_WHOLEPAGE, ID_VIEW_PAGEWIDTH, OnUpdateZoom)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSave)
ON_COMMAND(ID_TOPIC_HELP, OnTopicHelp)
ON_COMMAND(ID_FORMAT_PAGE, OnFormatPage)
ON_COMMAND(ID_FORMAT_GRAPHS, OnFormatGraphs)
ON_COMMAND(ID_FORMAT_TABLES, OnFormatTables)
ON_UPDATE_COMMAND_UI(ID_FORMAT_GRAPHS, OnUpdateFormatGraphs)
ON_UPDATE_COMMAND_UI(ID_FORMAT_TABLES, OnUpdateFormatTables)
ON_COMMAND(ID_PAGE_ADD, OnAddPage)
END_MESSAGE_MAP()

namespace {

// The palette's colours, and the grey level each prints as in black and white.
struct PaletteEntry {
    int16_t red, green, blue, grey;
};
// An entry's index is the kit palette index DrawPageContents sets; in black and white all three
// channels take the grey value, so index 4 (127, 0, 0) becomes (127, 127, 127).
constexpr std::array<PaletteEntry, 16> Palette{{
    {0, 0, 0, 0},
    {0, 0, 127, 31},
    {0, 127, 0, 95},
    {0, 127, 127, 191},
    {127, 0, 0, 127},
    {127, 0, 127, 63},
    {127, 127, 0, 223},
    {191, 191, 191, 175},
    {127, 127, 127, 159},
    {0, 0, 255, 47},
    {0, 255, 0, 111},
    {0, 255, 255, 207},
    {255, 0, 0, 143},
    {255, 0, 255, 79},
    {255, 255, 0, 239},
    {255, 255, 255, 255},
}};

// The zoom mode of a View command.
int16_t ZoomModeOf(UINT id)
{
    // Any id not listed, ID_VIEW_WHOLEPAGE among them, gives whole page; OnUpdateZoom checks menu
    // items through this same mapping.
    switch (id) {
    case ID_VIEW_200:
        return CReportView::Zoom200;
    case ID_VIEW_100:
        return CReportView::Zoom100;
    case ID_VIEW_75:
        return CReportView::Zoom75;
    case ID_VIEW_PAGEWIDTH:
        return CReportView::ZoomPageWidth;
    default:
        return CReportView::ZoomWholePage;
    }
}

} // namespace

CReportView::CReportView() : COurFormView(IDD_REPORTVIEW) {}

CReportView::~CReportView() = default;

CLumiraDoc* CReportView::GetDocument() const
{
    return static_cast<CLumiraDoc*>(m_pDocument);
}

int16_t CReportView::GetMenuId()
{
    // The report page's own menu in place of the application template's that the base returns.
    return IDR_REPORTPAGE;
}

int CReportView::PageCount() const
{
    CLumiraDoc* document = GetDocument();
    // With no document the count is 0, so the paging commands and BuildPage see a report without
    // pages.
    return document ? document->m_pages.GetSize() : 0;
}

void CReportView::OnInitialUpdate()
{
    COurFormView::OnInitialUpdate();
    // The page lies in the middle of a window larger than it.
    m_bCenter = TRUE;
    // Whole page first, so that the entire paper is shown at once.
    SetZoom(ZoomWholePage);
    if (CFrameWnd* frame = GetParentFrame()) {
        frame->RecalcLayout();
        frame->OnUpdateFrameTitle(TRUE);
    }
}

void CReportView::OnDestroy()
{
    // kitPage of -1 marks that no kit page is open, as DiscardPage also leaves it.
    if (kitPage >= 0)
        GraphKit::ClosePage(kitPage);
    kitPage = -1;
    COurFormView::OnDestroy();
}

// ---- Zoom ----

void CReportView::SetZoom(int16_t mode)
{
    // An out-of-range mode is clamped rather than refused: 7 becomes ZoomWholePage (4) and -1
    // becomes Zoom200 (0).
    zoomMode = std::clamp<int16_t>(mode, Zoom200, ZoomWholePage);
    CLumiraDoc* document = GetDocument();
    CClientDC dc(this);
    const double zoom = GetZoomFactor(&dc);
    const int dpiX = dc.GetDeviceCaps(LOGPIXELSX), dpiY = dc.GetDeviceCaps(LOGPIXELSY);
    // Page sizes are in hundredths of an inch: a width of 850 at zoom 1.0 on a 96 dpi screen gives
    // 850 * 96 / 100 = 816 pixels.
    const CSize size(static_cast<int>(document->m_nPageWidth * zoom * dpiX / 100),
                     static_cast<int>(document->m_nPageHeight * zoom * dpiY / 100));
    SetScrollSizes(MM_TEXT, size);
    Invalidate();
}

double CReportView::GetZoomFactor(CDC* dc)
{
    // On a printer only its own dpi scales the page, so it prints at its paper size whatever the
    // screen zoom is.
    if (dc->IsPrinting())
        return 1.0;
    CLumiraDoc* document = GetDocument();
    const double pw = document->m_nPageWidth * dc->GetDeviceCaps(LOGPIXELSX) / 100.0;
    const double ph = document->m_nPageHeight * dc->GetDeviceCaps(LOGPIXELSY) / 100.0;
    const double screenWidth = GetSystemMetrics(SM_CXFULLSCREEN);
    switch (zoomMode) {
    case Zoom200:
        return 2.0;
    case Zoom100:
        return 1.0;
    case Zoom75:
        return 0.75;
    case ZoomPageWidth:
        // The screen width less a vertical scroll bar, 96% of it, over the page's pixel width: a
        // 1024 screen, a 17 pixel bar and an 816 pixel page give 1007 * 0.96 / 816 ≈ 1.18. A page
        // without width gives 0.
        return pw > 0 ? (screenWidth - GetSystemMetrics(SM_CXVSCROLL)) * 0.96 / pw : 0.0;
    case ZoomWholePage: {
        // The smaller of the factors that fit the width (96%) and the height left under caption,
        // menu and the frame's visible bars (95%), so the page shows entire without scrolling.
        int bars = 0;
        if (auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame()))
            bars = frame->GetVisibleBarsHeight();
        const double height = GetSystemMetrics(SM_CYFULLSCREEN) - GetSystemMetrics(SM_CYCAPTION) -
                              GetSystemMetrics(SM_CYMENU) - bars;
        const double across = pw > 0 ? screenWidth * 0.96 / pw : 0.0;
        const double down = ph > 0 ? height * 0.95 / ph : 0.0;
        return std::min(across, down);
    }
    default:
        return 1.0;
    }
}

void CReportView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    COurFormView::OnPrepareDC(pDC, pInfo);
    // Printing stops after the report's last page, even when the range asked for more.
    if (pInfo && static_cast<int>(pInfo->m_nCurPage) > PageCount())
        pInfo->m_bContinuePrinting = FALSE;
    pDC->SetMapMode(MM_ISOTROPIC);
    // The kit's page units, y upwards from the lower-left corner, as the
    // page's metafile sets them again when it is played.
    if (kitPage >= 0) {
        GraphKit::SelectViewport(kitPage, 0);
        const int width = static_cast<int>(GraphKit::ViewportWidth());
        const int height = static_cast<int>(GraphKit::ViewportHeight());
        if (width > 0 && height > 0) {
            // The negative y extent with the origin at height turns the kit's upward y into the
            // device's downward y: kit y = height lands on the top edge, y = 0 on the bottom.
            pDC->SetWindowExt(width, -height);
            pDC->SetWindowOrg(0, height);
        }
    }
    CLumiraDoc* document = GetDocument();
    const double zoom = GetZoomFactor(pDC);
    // The same pixel size SetZoom gives the scroll area, so the kit's viewport fills exactly the
    // page drawn on the paper background.
    pDC->SetViewportExt(
        static_cast<int>(document->m_nPageWidth * zoom * pDC->GetDeviceCaps(LOGPIXELSX) / 100),
        static_cast<int>(document->m_nPageHeight * zoom * pDC->GetDeviceCaps(LOGPIXELSY) / 100));
}

// ---- The page ----

BOOL CReportView::BuildPage()
{
    CLumiraDoc* document = GetDocument();
    // A currentPage beyond the pages gives no page; the kit page is still opened and drawn without
    // objects.
    CLumiraPage* page = currentPage < PageCount() ? document->m_pages[currentPage] : nullptr;
    const int16_t width = document->m_nPageWidth, height = document->m_nPageHeight;
    if (width <= 0 || height <= 0) {
        // Set before the message so that DrawPage does not retry, and show it again, on every
        // paint until DiscardPage clears it.
        m_pageRefused = true;
        AfxMessageBox("Invalid page sizes.");
        return FALSE;
    }
    // The kit page's aspect is width over height: 850 x 1100 gives about 0.77.
    kitPage = GraphKit::OpenPage(0.0, 0.0, double(width) / double(height), 1.0, 1000.0, 128, 3, "");
    if (kitPage < 0)
        return FALSE;
    lastViewport = 0;
    // Object positions and sizes are fractions of the page scaled by the kit page's extent;
    // DrawPageContents draws object k in viewport k + 1, viewport 0 holding titles and legend.
    const double x = GraphKit::PageWidth(0, 0), y = GraphKit::PageHeight(0, 0);
    if (page)
        for (int k = 0; k < page->m_objects.GetSize(); ++k) {
            const CLumiraObject* object = page->m_objects[k];
            if (object)
                lastViewport = GraphKit::AddViewport(kitPage, object->m_x * x, object->m_y * y,
                                                     object->m_width * x, object->m_height * y, 1000.0);
        }
    // A new page is filled before DrawPage plays it.
    pageDrawn = 0;
    return TRUE;
}

void CReportView::DrawPageContents(bool grey)
{
    // lastViewport is the last id AddViewport returned, or 0 for a page without objects.
    for (int16_t viewport = 0; viewport <= lastViewport; ++viewport) {
        GraphKit::SelectViewport(kitPage, viewport);
        GraphKit::ClearViewport(1);
    }
    for (int16_t index = 0; index < int16_t(Palette.size()); ++index) {
        const PaletteEntry& colour = Palette[static_cast<size_t>(index)];
        if (grey)
            GraphKit::SetPaletteEntry(index, colour.grey, colour.grey, colour.grey);
        else
            GraphKit::SetPaletteEntry(index, colour.red, colour.green, colour.blue);
    }
    Invalidate();
    // Viewport 0's width and height are the frame the titles and legend are placed in.
    GraphKit::SelectViewport(kitPage, 0);
    CLumiraDoc* document = GetDocument();
    CLumiraPage* page = currentPage < PageCount() ? document->m_pages[currentPage] : nullptr;
    if (page) {
        const double W = GraphKit::ViewportWidth(), H = GraphKit::ViewportHeight();
        DrawTextItem(W, H, page->m_title1);
        DrawTextItem(W, H, page->m_title2);
        // The page legend tells the series of the page's first object, when
        // that is a graph.
        if (page->m_objects.GetSize() > 0)
            if (const auto* graph = dynamic_cast<const CLumiraGraph*>(page->m_objects[0]))
                DrawLegend(W, H, graph->m_seriesColor, graph->m_seriesPattern, page->m_legend);
        for (int k = 0; k < page->m_objects.GetSize(); ++k) {
            GraphKit::SelectViewport(kitPage, static_cast<int16_t>(k + 1));
            if (CLumiraObject* object = page->m_objects[k])
                object->Draw();
        }
    }
    // Later paints replay the drawing without redrawing until pageDrawn is cleared, as the
    // black-and-white toggle and Format Page do.
    pageDrawn = 1;
}

void CReportView::DrawPage(CDC* dc)
{
    bool madeNow = false;
    if (kitPage < 0) {
        if (m_pageRefused)
            return;
        if (!BuildPage())
            return;
        madeNow = true;
    }
    if (!pageDrawn) {
        // Printing follows the document's black-and-white setting, the screen the application's.
        const bool grey = dc->IsPrinting() ? GetDocument()->m_nPrintInBW != 0 : LumiraApp()->ViewInBW != 0;
        DrawPageContents(grey);
    }
    // A page made in a paint of the window was not yet mapped: the next
    // paint plays it.
    if (madeNow && !dc->IsPrinting())
        return;
    HMETAFILE metafile = GraphKit::TakeDrawing(0);
    if (!metafile)
        return;
    PlayMetafileThroughDC(dc, metafile);
    // The metafile taken from the kit is freed here once played.
    DeleteMetaFile(metafile);
}

void CReportView::OnDraw(CDC* pDC)
{
    DrawPage(pDC);
}

void CReportView::DiscardPage()
{
    if (kitPage >= 0)
        GraphKit::ClosePage(kitPage);
    kitPage = -1;
    // Clearing the refusal lets a page refused for its paper be built again, for instance after
    // Print Setup gives the paper a size.
    m_pageRefused = false;
    Invalidate();
}

BOOL CReportView::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    // The page at the scroll size, in the middle where the window is larger.
    CRect page(CPoint(0, 0), GetTotalSize());
    page.OffsetRect(-GetDeviceScrollPosition());
    // Centring as m_bCenter centres the drawing: a 1200 pixel client and an 816 pixel page put the
    // page 192 pixels in.
    if (client.Width() > page.Width())
        page.OffsetRect((client.Width() - page.Width()) / 2, 0);
    if (client.Height() > page.Height())
        page.OffsetRect(0, (client.Height() - page.Height()) / 2);
    CBrush workspace(GetSysColor(COLOR_APPWORKSPACE));
    CBrush paper(RGB(255, 255, 255));
    // Four workspace strips around the page, then white paper; TRUE tells Windows the background
    // is erased.
    pDC->FillRect(CRect(client.left, client.top, client.right, page.top), &workspace);
    pDC->FillRect(CRect(client.left, page.bottom, client.right, client.bottom), &workspace);
    pDC->FillRect(CRect(client.left, page.top, page.left, page.bottom), &workspace);
    pDC->FillRect(CRect(page.right, page.top, client.right, page.bottom), &workspace);
    pDC->FillRect(&page, &paper);
    return TRUE;
}

// ---- Printing ----

BOOL CReportView::OnPreparePrinting(CPrintInfo* pInfo)
{
    // What is printed is the results as a run left them, and the page count
    // is theirs.
    ReloadRewrittenResults();
    pInfo->SetMinPage(1);
    // At least 1 so the dialog keeps a valid range for a report without pages; print pages are
    // 1-based.
    pInfo->SetMaxPage(static_cast<UINT>(std::max(1, PageCount())));
    pInfo->m_nCurPage = static_cast<UINT>(currentPage + 1);
    PRINTDLG& record = pInfo->m_pPD->m_pd;
    // Clearing PD_NOSELECTION enables the Selection button, which the IDD_PRINT template presents
    // as Current Page.
    record.Flags &= ~static_cast<DWORD>(PD_NOSELECTION);
    record.Flags |= PD_ENABLEPRINTTEMPLATE;
    record.hInstance = AfxGetResourceHandle();
    record.lpPrintTemplateName = MAKEINTRESOURCE(IDD_PRINT);
    // Only PrintReport raises printNow, skipping the dialog.
    pInfo->m_bDirect = printNow != 0;
    if (!DoPreparePrinting(pInfo))
        return FALSE;
    // "Current Page": the page shown, alone.
    if (pInfo->m_pPD->PrintSelection()) {
        // currentPage 2 prints page 3 alone.
        record.nFromPage = static_cast<WORD>(currentPage + 1);
        record.nToPage = static_cast<WORD>(currentPage + 1);
    }
    return TRUE;
}

void CReportView::OnBeginPrinting(CDC*, CPrintInfo*)
{
    // OnPrint moves currentPage page by page; this is the page OnEndPrinting gives back.
    savedPage = currentPage;
}

void CReportView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    // The discard makes DrawPage build the printed page fresh and play it on the printer context
    // in the same call.
    currentPage = static_cast<int16_t>(pInfo->m_nCurPage - 1);
    DiscardPage();
    COurFormView::OnPrint(pDC, pInfo);
}

void CReportView::OnEndPrinting(CDC*, CPrintInfo*)
{
    // Restoring and discarding gives the screen back the page shown before printing.
    currentPage = savedPage;
    DiscardPage();
}

void CReportView::PrintReport()
{
    // Raised only for the duration of OnFilePrint, so only this path prints directly.
    printNow = 1;
    OnFilePrint();
    printNow = 0;
}

BOOL CReportView::ReloadRewrittenResults()
{
    CLumiraDoc* document = GetDocument();
    if (!document || !ResultsFilesRewritten())
        return FALSE;
    // After each step that can show a message or dialog, self.Gone() is checked and the method
    // returns at once, touching no member; TRUE because files were read.
    CWndProtector self(this);
    if (!ReadRewrittenResultsFiles())
        AfxMessageBox("One or more results files are unavailable.");
    if (self.Gone())
        return TRUE;
    AskWeatherYear(*document);
    if (self.Gone())
        return TRUE;
    document->LoadData(-1);
    if (self.Gone())
        return TRUE;
    // The pages repeated per component follow the run's components.
    currentPage = static_cast<int16_t>(std::clamp(int(currentPage), 0, std::max(0, PageCount() - 1)));
    DiscardPage();
    return TRUE;
}

// ---- Commands ----

void CReportView::OnPrevPage()
{
    if (currentPage <= 0) {
        MessageBeep(static_cast<UINT>(-1));
        return;
    }
    --currentPage;
    DiscardPage();
}

void CReportView::OnNextPage()
{
    if (currentPage >= PageCount() - 1) {
        MessageBeep(static_cast<UINT>(-1));
        return;
    }
    ++currentPage;
    DiscardPage();
}

void CReportView::OnUpdatePrevPage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(currentPage > 0);
}

void CReportView::OnUpdateNextPage(CCmdUI* pCmdUI)
{
    // With no pages the bound is -1, so next is disabled.
    pCmdUI->Enable(currentPage < PageCount() - 1);
}

BOOL CReportView::CanEditPage()
{
    CLumiraPage* page =
        currentPage >= 0 && currentPage < PageCount() ? GetDocument()->m_pages[currentPage] : nullptr;
    if (!page) {
        AfxMessageBox("Error loading page data.");
        return FALSE;
    }
    // A repeated page takes its edits from the page it repeats, so it is refused here.
    if (page->m_isDuplicate) {
        AfxMessageBox(CString("The page you are attempting to edit is a duplication of a previous") +
                      " report page and is therefore not editable.  Edits made to the page" +
                      " which this page is a duplicate of will get propogated to this page.");
        return FALSE;
    }
    return TRUE;
}

void CReportView::OnViewBlackWhite()
{
    CLumiraApp* app = LumiraApp();
    app->ViewInBW = app->ViewInBW ? 0 : 1;
    // Only the palette changes, so the kit page is kept and just drawn again on the next paint.
    pageDrawn = 0;
    Invalidate();
}

void CReportView::OnUpdateViewBlackWhite(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(LumiraApp()->ViewInBW ? 1 : 0);
}

void CReportView::OnZoom(UINT id)
{
    SetZoom(ZoomModeOf(id));
}

void CReportView::OnUpdateZoom(CCmdUI* pCmdUI)
{
    // Whole page and any unmapped id both compare as ZoomWholePage.
    pCmdUI->SetCheck(ZoomModeOf(pCmdUI->m_nID) == zoomMode ? 1 : 0);
}

void CReportView::OnEditCopy()
{
    GraphKit::CopyToClipboard(0.0, 0.0, 0.0, 0.0, 7, 0);
}

void CReportView::OnPrintSetup()
{
    CLumiraApp* app = LumiraApp();
    CPrintDialog setup(TRUE);
    // Cancel leaves the document's paper untouched.
    if (app->DoPrintDialog(&setup) != IDOK)
        return;
    CLumiraDoc* document = GetDocument();
    CSize size(document->m_nPageWidth, document->m_nPageHeight);
    int16_t orientation = document->m_nOrientation, paper = document->m_nPaperSize;
    // The printer's size, orientation and paper replace the document's only when GetPrinterPage
    // succeeds, and the report is then marked modified.
    if (app->GetPrinterPage(&size, &orientation, &paper)) {
        document->m_nPageWidth = static_cast<int16_t>(size.cx);
        document->m_nPageHeight = static_cast<int16_t>(size.cy);
        document->m_nOrientation = orientation;
        document->m_nPaperSize = paper;
        document->SetModifiedFlag();
    }
    // Run either way: the scroll size follows the paper and the kit page is rebuilt at its aspect.
    SetZoom(zoomMode);
    DiscardPage();
}

void CReportView::OnFileSave()
{
    CLumiraDoc* document = GetDocument();
    // A save cancelled (or failed) at its file step leaves the report as it
    // was: the texts Edit Report took are given back.
    CLumiraDocHeader before;
    before.TakeTexts(document->m_header);
    CEditReportDlg dialog(&document->m_header, 0, this);
    if (dialog.DoModal() != IDOK)
        return;
    // The same paths/ReportPath entry the report list reads its report files from.
    ChangeToIniPath("paths", "ReportPath");
    if (document->DoSave(nullptr))
        CLumiraDoc::UpdateSelectedFiles(document);
    else
        document->m_header.TakeTexts(before);
}

void CReportView::OnTopicHelp()
{
    ShowHelpTopic(IDD_REPORTVIEW);
}

BOOL CReportView::PageHolds(int16_t objectType) const
{
    CLumiraPage* page =
        currentPage >= 0 && currentPage < PageCount() ? GetDocument()->m_pages[currentPage] : nullptr;
    if (!page)
        return FALSE;
    // Null objects are skipped.
    for (int i = 0; i < page->m_objects.GetSize(); ++i)
        if (page->m_objects[i] && page->m_objects[i]->ObjectType() == objectType)
            return TRUE;
    return FALSE;
}

void CReportView::OnFormatPage()
{
    if (!CanEditPage())
        return;
    // The texts are kept here, not in the page's saved titles: a repeated
    // page's titles hold the component's name, its saved titles the text
    // its repeats start from.
    CLumiraPage* page = GetDocument()->m_pages[currentPage];
    const CString title1 = page->m_title1.text, title2 = page->m_title2.text;
    CFormatPageSheet sheet(GetDocument(), currentPage, this);
    if (sheet.DoModal() != IDOK) {
        page->m_title1.text = title1;
        page->m_title2.text = title2;
    }
    // After OK the sheet's changes stay; either way the page is drawn again into the kit page it
    // has.
    pageDrawn = 0;
    Invalidate();
}

void CReportView::OnFormatGraphs()
{
    FormatObjects(CLumiraObject::TypeGraph);
}

void CReportView::OnFormatTables()
{
    FormatObjects(CLumiraObject::TypeTable);
}

void CReportView::FormatObjects(int16_t objectType)
{
    if (!CanEditPage())
        return;
    // Any type other than graph opens the tables sheet.
    if (objectType == CLumiraObject::TypeGraph) {
        CFormatGraphsSheet sheet(GetDocument(), currentPage, this);
        sheet.DoModal();
    } else {
        CFormatTablesSheet sheet(GetDocument(), currentPage, this);
        sheet.DoModal();
    }
    // Discarded whether or not the sheet ended with OK, so the page is always rebuilt from the
    // document.
    DiscardPage();
}

void CReportView::OnUpdateFormatGraphs(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(PageHolds(CLumiraObject::TypeGraph));
}

void CReportView::OnUpdateFormatTables(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(PageHolds(CLumiraObject::TypeTable));
}

void CReportView::OnAddPage()
{
    CLumiraDoc* document = GetDocument();
    if (!document)
        return;
    const int next = currentPage + 1;
    // Inserting here would split a run of repeated pages from the page they repeat.
    if (next < PageCount() && document->m_pages[next] && document->m_pages[next]->m_isDuplicate) {
        AfxMessageBox(CString("The next page is a duplicate of this (or a previous) page.  You") +
                      " therefore cannot add a page after this one, but you can add a" +
                      " page before or after this set of duplicate pages.");
        return;
    }
    CNewPageLayoutDlg dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    // next is capped by the count: an empty report with currentPage 0 inserts at 0.
    const int at = std::min(next, PageCount());
    document->m_pages.InsertAt(at, new CLumiraPage(dialog.GetPageLayout()));
    currentPage = static_cast<int16_t>(at);
    document->SetModifiedFlag();
    // Only a repeated page with a component key loads data, for the new page's index alone, after
    // the weather year is asked.
    if (dialog.m_bDuplicate && dialog.m_nComponentKey > 0) {
        AskWeatherYear(*document);
        document->LoadData(currentPage);
    }
    // The new page becomes the page shown and is built on the next paint.
    DiscardPage();
}
