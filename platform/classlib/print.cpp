// Printing: the Print dialogs as objects, the application's printer, and a
// view's print loop with the dialog that shows its progress and cancels it.
#include "classlib/print.h"

#include "classlib/app.h"
#include "classlib/dc.h"
#include "classlib/ddx.h"
#include "classlib/docview.h"
#include "classlib/frameworkids.h"

#include "win/memory.h"
#include "win/print.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

IMPLEMENT_DYNAMIC(CPrintDialog, CDialog)

namespace {

// The printer a DEVNAMES block names: its driver, device and output.
struct DeviceNames {
    CString driver, device, output;
    BOOL isDefault = FALSE;
};

// FALSE when the block is missing, cannot be locked or does not hold the
// three texts inside it.
BOOL ReadDeviceNames(HGLOBAL block, DeviceNames& names)
{
    if (!block)
        return FALSE;
    DWORD size = ::GlobalSize(block);
    auto* bytes = static_cast<const char*>(::GlobalLock(block));
    if (!bytes || size < sizeof(DEVNAMES)) {
        if (bytes)
            ::GlobalUnlock(block);
        return FALSE;
    }
    DEVNAMES header;
    std::memcpy(&header, bytes, sizeof header);
    auto text = [&](WORD offset, CString& into) {
        if (offset < sizeof header || offset >= size)
            return false;
        into = CString(std::string(bytes + offset, strnlen(bytes + offset, size - offset)).c_str());
        return true;
    };
    BOOL read = text(header.wDriverOffset, names.driver) && text(header.wDeviceOffset, names.device) &&
                text(header.wOutputOffset, names.output);
    names.isDefault = (header.wDefault & DN_DEFAULTPRN) != 0;
    ::GlobalUnlock(block);
    return read;
}

// A context on the printer the blocks name; null when they name none.
HDC PrinterContext(HGLOBAL devMode, HGLOBAL devNames)
{
    DeviceNames names;
    if (!ReadDeviceNames(devNames, names))
        return HDC();
    const void* mode = devMode ? ::GlobalLock(devMode) : nullptr;
    HDC dc = ::CreateDC(names.driver, names.device, names.output, mode);
    if (mode)
        ::GlobalUnlock(devMode);
    return dc;
}

// The framework's prompts while printing are the program's.
void ShowPrintPrompt(UINT nIDP, LPCSTR argument = nullptr)
{
    CString prompt;
    AfxFormatString1(prompt, nIDP, argument);
    CWinApp* app = AfxGetProgramApp();
    if (app)
        ::MessageBox(::GetActiveWindow(), prompt, app->m_pszAppName, MB_ICONEXCLAMATION);
    else
        AfxMessageBox(prompt, MB_ICONEXCLAMATION);
}

// Set by the printing dialog's Cancel, read by the abort procedure: one
// job prints at a time in a program.
bool g_userAbort = false;

// Lets the program run between pages; FALSE once the user cancelled.
BOOL PrintAbortProc(HDC, int)
{
    CWinApp* app = AfxGetProgramApp();
    MSG msg;
    while (!g_userAbort && app && ::PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE)) {
        if (!app->PumpMessage()) {
            // The program is ending: the job stops and the quit goes on.
            ::PostQuitMessage(static_cast<int>(app->m_msgCur.wParam));
            return FALSE;
        }
    }
    return !g_userAbort;
}

// Shown while a job prints: the document, the printer, the page; Cancel
// stops the job after the page being printed.
class CPrintingDialog : public CDialog {
public:
    explicit CPrintingDialog(CWnd* pParent)
    {
        g_userAbort = false;
        Create(AFX_IDD_PRINTDLG, pParent);
    }
    ~CPrintingDialog() override
    {
        if (m_hWnd)
            DestroyWindow();
    }

    // Captioned with the program's name, as its messages are.
    BOOL OnInitDialog() override
    {
        if (CWinApp* app = AfxGetProgramApp())
            SetWindowText(app->m_pszAppName);
        CenterWindow();
        return CDialog::OnInitDialog();
    }
    void OnCancel() override
    {
        g_userAbort = true;
        EnableWindow(FALSE);
    }
};

// The file a job to a file prints into, asked of the user: "Print to File";
// FALSE when cancelled.
BOOL AskOutputFile(CWnd* owner, CString& file)
{
    CString title, filter, defaultName, extension;
    AfxFormatString1(title, AFX_IDS_PRINTCAPTION, nullptr);
    AfxFormatString1(filter, AFX_IDS_PRINTFILTER, nullptr);
    AfxFormatString1(defaultName, AFX_IDS_PRINTDEFAULT, nullptr);
    AfxFormatString1(extension, AFX_IDS_PRINTDEFAULTEXT, nullptr);
    std::string filters(filter);
    for (char& c : filters)
        if (c == '|')
            c = '\0';
    char chosen[260] = "";
    std::snprintf(chosen, sizeof chosen, "%s", static_cast<LPCSTR>(defaultName));
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner ? owner->m_hWnd : HWND();
    ofn.lpstrFilter = filters.c_str();
    ofn.lpstrFile = chosen;
    ofn.nMaxFile = sizeof chosen;
    ofn.lpstrTitle = title;
    ofn.lpstrDefExt = extension;
    ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    if (!::GetSaveFileName(&ofn))
        return FALSE;
    file = chosen;
    return TRUE;
}

} // namespace

// ---- CPrintDialog -----------------------------------------------------------

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) : m_pd{}
{
    m_pParentWnd = pParentWnd;
    m_pd.lStructSize = sizeof m_pd;
    m_pd.Flags = dwFlags & ~PD_RETURNIC;
    m_pd.Flags |= bPrintSetupOnly ? PD_PRINTSETUP : PD_RETURNDC;
    m_pd.nCopies = 1;
}

int CPrintDialog::DoModal()
{
    m_pd.hwndOwner = SafeOwner();
    return ::PrintDlg(&m_pd) ? IDOK : IDCANCEL;
}

BOOL CPrintDialog::GetDefaults()
{
    DWORD flags = m_pd.Flags;
    m_pd.Flags |= PD_RETURNDEFAULT;
    BOOL got = ::PrintDlg(&m_pd);
    m_pd.Flags = flags;
    return got;
}

HDC CPrintDialog::CreatePrinterDC()
{
    m_pd.hDC = PrinterContext(m_pd.hDevMode, m_pd.hDevNames);
    return m_pd.hDC;
}

DEVMODE* CPrintDialog::GetDevMode() const
{
    return m_pd.hDevMode ? static_cast<DEVMODE*>(::GlobalLock(m_pd.hDevMode)) : nullptr;
}

CString CPrintDialog::GetDriverName() const
{
    DeviceNames names;
    ReadDeviceNames(m_pd.hDevNames, names);
    return names.driver;
}

CString CPrintDialog::GetDeviceName() const
{
    DeviceNames names;
    ReadDeviceNames(m_pd.hDevNames, names);
    return names.device;
}

CString CPrintDialog::GetPortName() const
{
    DeviceNames names;
    ReadDeviceNames(m_pd.hDevNames, names);
    return names.output;
}

int CPrintDialog::GetCopies() const
{
    if (m_pd.Flags & PD_USEDEVMODECOPIES) {
        if (const DEVMODE* mode = GetDevMode()) {
            int copies = mode->dmCopies;
            ::GlobalUnlock(m_pd.hDevMode);
            return copies;
        }
    }
    return m_pd.nCopies;
}

// ---- CPrintInfo -------------------------------------------------------------

CPrintInfo::CPrintInfo() : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION))
{
    SetMinPage(1);
    SetMaxPage(0xFFFF);
    m_pPD->m_pd.nFromPage = 1;
    m_pPD->m_pd.nToPage = 0xFFFF;
}

CPrintInfo::~CPrintInfo()
{
    if (m_pPD->m_pd.hDC)
        ::DeleteDC(m_pPD->m_pd.hDC);
    delete m_pPD;
}

// ---- The application's printer ----------------------------------------------

void CWinApp::FreePrinterSelection()
{
    if (m_hDevMode)
        ::GlobalFree(m_hDevMode);
    if (m_hDevNames)
        ::GlobalFree(m_hDevNames);
    m_hDevMode = HGLOBAL();
    m_hDevNames = HGLOBAL();
}

void CWinApp::UpdatePrinterSelection(BOOL bForceDefaults)
{
    if (!bForceDefaults && m_hDevNames) {
        // A printer chosen by the user stays; one kept because it was the
        // default follows the default.
        DeviceNames kept;
        PrinterName system;
        if (!ReadDeviceNames(m_hDevNames, kept) || !kept.isDefault || !::GetDefaultPrinter(system) ||
            (system.device == static_cast<LPCSTR>(kept.device) &&
             system.driver == static_cast<LPCSTR>(kept.driver)))
            return;
    }
    CPrintDialog defaults(TRUE);
    if (!defaults.GetDefaults())
        return;
    FreePrinterSelection();
    m_hDevMode = defaults.m_pd.hDevMode;
    m_hDevNames = defaults.m_pd.hDevNames;
}

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg)
{
    UpdatePrinterSelection(FALSE);
    if (!m_hDevNames)
        return FALSE;
    pPrintDlg->hDevMode = m_hDevMode;
    pPrintDlg->hDevNames = m_hDevNames;
    return TRUE;
}

BOOL CWinApp::CreatePrinterDC(CDC& dc)
{
    UpdatePrinterSelection(FALSE);
    HDC printer = PrinterContext(m_hDevMode, m_hDevNames);
    if (!printer)
        return FALSE;
    if (dc.Attach(printer))
        return TRUE;
    ::DeleteDC(printer);
    return FALSE;
}

int CWinApp::DoPrintDialog(CPrintDialog* pPD)
{
    UpdatePrinterSelection(FALSE);
    pPD->m_pd.hDevMode = m_hDevMode;
    pPD->m_pd.hDevNames = m_hDevNames;
    int result = pPD->DoModal();
    // The dialog writes the choice into the blocks, made or grown as it needs.
    m_hDevMode = pPD->m_pd.hDevMode;
    m_hDevNames = pPD->m_pd.hDevNames;
    return result;
}

void CWinApp::OnFilePrintSetup()
{
    CPrintDialog setup(TRUE);
    DoPrintDialog(&setup);
}

// ---- The view's print loop --------------------------------------------------

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    CWinApp* app = AfxGetProgramApp();
    if (!app)
        return FALSE;
    PRINTDLG& record = pInfo->m_pPD->m_pd;
    record.nFromPage = static_cast<WORD>(pInfo->GetMinPage());
    record.nToPage = static_cast<WORD>(pInfo->GetMaxPage());
    if (pInfo->m_bPreview || pInfo->m_bDirect) {
        // The current printer, without asking; the dialog only when the
        // program has no printer yet.
        if (!record.hDC) {
            if (!app->GetPrinterDeviceDefaults(&record) && app->DoPrintDialog(pInfo->m_pPD) != IDOK)
                return FALSE;
            if (!record.hDC && !pInfo->m_pPD->CreatePrinterDC())
                return FALSE;
        }
        record.nFromPage = static_cast<WORD>(pInfo->GetMinPage());
        record.nToPage = static_cast<WORD>(pInfo->GetMaxPage());
    } else if (app->DoPrintDialog(pInfo->m_pPD) != IDOK) {
        return FALSE;
    }
    if (!record.hDC)
        return FALSE;
    pInfo->m_nNumPreviewPages = app->m_nNumPreviewPages;
    AfxFormatString1(pInfo->m_strPageDesc, AFX_IDS_PREVIEWPAGEDESC, nullptr);
    return TRUE;
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrint(CDC* pDC, CPrintInfo*)
{
    OnDraw(pDC);
}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

namespace {

// The job's name: the document's title, else the frame's, at most 31
// characters.
CString PrintJobTitle(CView& view)
{
    CString title;
    if (CDocument* document = view.GetDocument())
        title = document->GetTitle();
    else if (CFrameWnd* frame = view.GetParentFrame())
        frame->GetWindowText(title);
    if (title.GetLength() > 31)
        title = title.Left(31);
    return title;
}

// The line `format` makes of a file's path, in a control one line high: a
// line wider than the control would break and lose its end, so the folders
// nearest the drive give way to "..." until it fits. The file's own name
// always stays.
CString FittedPathLine(CWnd& control, UINT format, const CString& path)
{
    auto line = [&](const std::string& shown) {
        CString text;
        AfxFormatString1(text, format, shown.c_str());
        return text;
    };
    const std::string whole(path);
    const std::size_t root = whole.find('\\');
    const std::size_t name = whole.rfind('\\');
    if (root == std::string::npos || root == name)
        return line(whole);
    CRect area;
    control.GetClientRect(&area);
    CClientDC dc(&control);
    HFONT font = control.GetFont();
    HGDIOBJ before = font ? ::SelectObject(dc.m_hDC, font) : HGDIOBJ();
    // The folders between the root and the name, each with its backslash.
    std::vector<std::string> folders;
    for (std::size_t at = root + 1; at <= name;) {
        std::size_t end = whole.find('\\', at);
        folders.push_back(whole.substr(at, end - at + 1));
        at = end + 1;
    }
    CString fitted = line(whole);
    for (std::size_t dropped = 1; dropped <= folders.size() && dc.GetTextExtent(fitted).cx > area.Width();
         ++dropped) {
        std::string shown = whole.substr(0, root + 1) + "...\\";
        for (std::size_t i = dropped; i < folders.size(); ++i)
            shown += folders[i];
        fitted = line(shown + whole.substr(name + 1));
    }
    if (before)
        ::SelectObject(dc.m_hDC, before);
    return fitted;
}

// The status dialog names the job, the printer and where the output goes.
void ShowPrintingStatus(CPrintingDialog& status, const CString& title, CPrintDialog& dialog, bool toFile,
                        const CString& output, const CString& port)
{
    status.SetDlgItemText(AFX_IDC_PRINT_DOCNAME, title);
    status.SetDlgItemText(AFX_IDC_PRINT_PRINTERNAME, dialog.GetDeviceName());
    CWnd* where = status.GetDlgItem(AFX_IDC_PRINT_PORTNAME);
    if (where)
        where->SetWindowText(FittedPathLine(*where, toFile ? AFX_IDS_PRINTTOFILE : AFX_IDS_PRINTONPORT,
                                            toFile ? output : port));
    status.ShowWindow(SW_SHOW);
    status.UpdateWindow();
}

// How the pages went: stopped by a cancel or a page that failed, and
// whether what was printed was written.
struct PrintedPages {
    bool stopped = false;
    bool written = true;
};

// The pages from the first chosen to the last, within the document's range,
// in either direction, each shown in the status dialog as it prints.
PrintedPages PrintPages(CView& view, CDC& dcPrint, CPrintInfo& printInfo, CPrintingDialog& status)
{
    auto clamp = [&](UINT page) {
        return std::min(std::max(page, printInfo.GetMinPage()), printInfo.GetMaxPage());
    };
    UINT first = clamp(printInfo.GetFromPage());
    UINT last = clamp(printInfo.GetToPage());
    int step = last >= first ? 1 : -1;
    CString pageFormat;
    AfxFormatString1(pageFormat, AFX_IDS_PRINTPAGENUM, nullptr);
    PrintedPages pages;
    for (printInfo.m_nCurPage = first;; printInfo.m_nCurPage += step) {
        view.OnPrepareDC(&dcPrint, &printInfo);
        if (!printInfo.m_bContinuePrinting)
            break;
        char pageText[64];
        std::snprintf(pageText, sizeof pageText, pageFormat, printInfo.m_nCurPage);
        status.SetDlgItemText(AFX_IDC_PRINT_PAGENUM, pageText);

        printInfo.m_rectDraw.SetRect(0, 0, dcPrint.GetDeviceCaps(HORZRES), dcPrint.GetDeviceCaps(VERTRES));
        dcPrint.DPtoLP(&printInfo.m_rectDraw);
        if (dcPrint.StartPage() <= 0) {
            pages.stopped = true;
            pages.written = false;
            break;
        }
        view.OnPrint(&dcPrint, &printInfo);
        int ended = dcPrint.EndPage();
        if (ended <= 0 || !PrintAbortProc(dcPrint.m_hDC, 0)) {
            pages.stopped = true;
            pages.written = ended > 0 || ended == SP_APPABORT || ended == SP_USERABORT;
            break;
        }
        if (printInfo.m_nCurPage == last)
            break;
    }
    return pages;
}

} // namespace

void CView::OnFilePrint()
{
    CPrintInfo printInfo;
    if (!OnPreparePrinting(&printInfo))
        return;
    CPrintDialog& dialog = *printInfo.m_pPD;

    // A job to a file, or to a printer whose output is a file, prints into
    // the file the user names.
    CString output;
    CString port = dialog.GetPortName();
    bool toFile = (dialog.m_pd.Flags & PD_PRINTTOFILE) || port.CompareNoCase(PdfPrinterPort) == 0;
    if (toFile && !AskOutputFile(this, output))
        return;

    CString title = PrintJobTitle(*this);
    DOCINFO docInfo{};
    docInfo.cbSize = sizeof docInfo;
    docInfo.lpszDocName = title;
    docInfo.lpszOutput = toFile ? static_cast<LPCSTR>(output) : nullptr;

    CDC dcPrint;
    dcPrint.Attach(dialog.m_pd.hDC);
    dcPrint.m_bPrinting = TRUE;
    OnBeginPrinting(&dcPrint, &printInfo);
    ::SetAbortProc(dcPrint.m_hDC, &PrintAbortProc);

    CWnd* main = AfxGetMainWnd();
    if (main)
        main->EnableWindow(FALSE);
    CPrintingDialog status(this);
    ShowPrintingStatus(status, title, dialog, toFile, output, port);

    auto finish = [&] {
        if (main)
            main->EnableWindow(TRUE);
        OnEndPrinting(&dcPrint, &printInfo);
        status.DestroyWindow();
        dcPrint.Detach(); // the print information deletes the context
    };
    if (dcPrint.StartDoc(&docInfo) <= 0) {
        finish();
        ShowPrintPrompt(AFX_IDP_FAILED_TO_START_PRINT);
        return;
    }

    // A job stops at a cancel or at a page that fails; one whose pages or
    // whose output cannot be written is reported once the job is over.
    PrintedPages pages = PrintPages(*this, dcPrint, printInfo, status);
    if (pages.stopped)
        dcPrint.AbortDoc();
    else
        pages.written = dcPrint.EndDoc() > 0;
    finish();
    if (!pages.written)
        ShowPrintPrompt(AFX_IDP_FAILED_IO_ERROR_WRITE, toFile ? output : port);
}
