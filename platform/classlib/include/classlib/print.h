// Printing: the Print and Print Setup dialogs as objects, and what a view's
// print loop tells the view about the job (CPrintInfo). The loop itself is
// CView's OnFilePrint; the printer the program prints on is the
// application's (CWinApp::m_hDevMode and m_hDevNames).
#pragma once

#include "classlib/dialog.h"
#include "classlib/geometry.h"

#include "win/commdlg.h"

// The common Print dialog, or Print Setup with `bPrintSetupOnly`. The
// record m_pd may be changed before DoModal (a template of the program's
// own, the page range, the flags); after it, the chosen printer's blocks
// are in m_pd.hDevMode and m_pd.hDevNames and, for Print, its context in
// m_pd.hDC. The blocks and the context belong to whoever gave them to the
// record; CPrintInfo deletes the context of its own dialog.
class PLATFORM_API CPrintDialog : public CDialog {
    DECLARE_DYNAMIC(CPrintDialog)
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS |
                                          PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);

    PRINTDLG m_pd;

    // IDOK or IDCANCEL.
    int DoModal() override;
    // The default printer's blocks and context, with no dialog shown.
    BOOL GetDefaults();
    // A context on the record's printer, kept in m_pd.hDC; null when the
    // record names none or it cannot be made.
    HDC CreatePrinterDC();
    HDC GetPrinterDC() const { return m_pd.hDC; }

    // Locks m_pd.hDevMode: valid until the block is freed.
    DEVMODE* GetDevMode() const;
    CString GetDriverName() const;
    CString GetDeviceName() const;
    CString GetPortName() const;

    int GetCopies() const;
    BOOL PrintCollate() const { return (m_pd.Flags & PD_COLLATE) != 0; }
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    BOOL PrintAll() const { return !PrintRange() && !PrintSelection(); }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    int GetFromPage() const { return PrintRange() ? m_pd.nFromPage : -1; }
    int GetToPage() const { return PrintRange() ? m_pd.nToPage : -1; }
};

// What the print loop and the print preview tell a view about the job: the
// page range it may print (min and max) and the one chosen (from and to,
// through the print dialog), the page being printed, where to draw on it,
// and whether the pages are going to the preview.
struct PLATFORM_API CPrintInfo {
    CPrintInfo();
    ~CPrintInfo(); // deletes the dialog and the printer context it holds
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    CPrintDialog* m_pPD;
    BOOL m_bDirect = FALSE;          // print on the current printer, without the dialog
    BOOL m_bPreview = FALSE;         // the pages go to the print preview
    BOOL m_bContinuePrinting = TRUE; // cleared by OnPrepareDC when a document has no more pages
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 0; // pages the preview shows at once: 1, 2, or 0 for its own choice
    CString m_strPageDesc;       // the preview's "Page %u\nPages %u-%u\n"
    LPVOID m_lpUserData = nullptr;
    CRect m_rectDraw; // the page's printable area, in logical units of the page's mapping

    void SetMinPage(UINT nMinPage) { m_pPD->m_pd.nMinPage = static_cast<WORD>(nMinPage); }
    void SetMaxPage(UINT nMaxPage) { m_pPD->m_pd.nMaxPage = static_cast<WORD>(nMaxPage); }
    UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
    UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
    UINT GetFromPage() const { return m_pPD->m_pd.nFromPage; }
    UINT GetToPage() const { return m_pPD->m_pd.nToPage; }
};
