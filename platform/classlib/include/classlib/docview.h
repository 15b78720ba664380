// Documents, their templates and their views. A view passes the commands it
// does not handle to its document, and the document to its template. A
// document is new, opened from a file or saved to one through its archive
// serialisation; a failed open or save reports the cause and leaves the old
// file as it was. A single-document template keeps one document, which New
// and Open reuse.
#pragma once

#include "classlib/collections.h"
#include "classlib/frame.h"

class CDC;
class CPreviewView;
struct CPrintInfo;
struct CPrintPreviewState;

// Sent to a frame's views (and every other window in the frame) for their
// first update: a view answers with OnInitialUpdate.
inline constexpr UINT WM_INITIALUPDATE = 0x0364;

class PLATFORM_API CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                 CRuntimeClass* pViewClass);

    // The fields of the template's resource string, separated by line feeds.
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName
    };
    virtual BOOL GetDocString(CString& rString, DocStringIndex index) const;

    virtual CDocument* CreateNewDocument();
    // A frame of the template's frame class showing a new view of `pDoc`.
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
    // The template's document name, else "Untitled".
    virtual void SetDefaultTitle(CDocument* pDocument);
    virtual void AddDocument(CDocument* pDoc);
    virtual void RemoveDocument(CDocument* pDoc);
    // Asks each of the template's documents about its changes (SaveModified):
    // FALSE at the first that is neither saved nor given up.
    virtual BOOL SaveAllModified();
    // A null path makes a new document; null when it could not be made or
    // opened (the cause has been reported).
    virtual CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;

    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;
};

// The one document of a template: New and Open reuse it. An open that fails
// before the document was touched leaves it as it was; one that fails
// half-way makes it new again.
class PLATFORM_API CSingleDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CSingleDocTemplate)
public:
    using CDocTemplate::CDocTemplate;
    ~CSingleDocTemplate() override;

    void AddDocument(CDocument* pDoc) override;
    void RemoveDocument(CDocument* pDoc) override;
    BOOL SaveAllModified() override;
    CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    CDocument* GetOnlyDocument() const { return m_pOnlyDoc; }

protected:
    CDocument* m_pOnlyDoc = nullptr;
};

class PLATFORM_API CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // The path, and the title its file name.
    virtual void SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    // Whether closing the document asks to save it. A document whose
    // contents are kept elsewhere answers for them too.
    virtual BOOL IsModified() const { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    // Empties the document, then clears the path and the modified flag.
    virtual BOOL OnNewDocument();
    // Empties the document and loads the file through Serialize; FALSE when
    // it cannot be read (reported). The document is marked modified while it
    // loads, so a caller sees whether a failure touched it.
    virtual BOOL OnOpenDocument(LPCSTR lpszPathName);
    // Stores the document through Serialize; FALSE when it cannot be written
    // (reported), the old file then kept whole and the document modified.
    virtual BOOL OnSaveDocument(LPCSTR lpszPathName);
    // Closes the document's frames, empties it and deletes it when it deletes
    // itself.
    virtual void OnCloseDocument();
    virtual void DeleteContents();
    // "Save Changes to %1?" when modified: Yes saves (FALSE when that
    // fails), No goes on, Cancel returns FALSE.
    virtual BOOL SaveModified();
    // Whether the frame may close: the document's changes saved or given up.
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    // Saves to the path, or to a name the user gives when it is null or
    // empty; with `bReplace` the name becomes the document's path.
    virtual BOOL DoSave(LPCSTR lpszPathName, BOOL bReplace = TRUE);
    // The message of a failed load or save: the file exception's cause with
    // the file's name, else `nIDPDefault`.
    virtual void ReportSaveLoadException(LPCSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault);

    void AddView(CView* pView);
    void RemoveView(CView* pView);
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& rPosition) const;
    // OnUpdate of every view but `pSender`.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    CDocTemplate* m_pDocTemplate = nullptr;
    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified = FALSE;
    // Whether the document deletes itself when it is closed.
    BOOL m_bAutoDelete = TRUE;

protected:
    CObList m_viewList;

public:
    afx_msg void OnFileClose();
    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();

    DECLARE_MESSAGE_MAP()
};

class PLATFORM_API CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView() = default;
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    CFrameWnd* GetParentFrame() const;

    virtual void OnDraw(CDC* pDC) = 0;
    // Sets the context's mapping before the view draws on it: on the
    // screen (no print information) or on a page being printed or
    // previewed, where clearing pInfo->m_bContinuePrinting ends the job.
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    // The first update, when the view is shown with its document: OnUpdate
    // with no sender.
    virtual void OnInitialUpdate();
    // The document changed (UpdateAllViews): repaints the view.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    // The frame made this view active, or another one; the active view
    // takes the focus while its frame is the active window.
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    // The view's frame was activated or deactivated (WA_ codes).
    virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Printing, in the order the print loop calls them: OnPreparePrinting
    // sets the page range and calls DoPreparePrinting, which asks the user
    // (or takes the current printer when printing directly or previewing);
    // FALSE ends the job. OnBeginPrinting once the printer's context is
    // made; for each page OnPrepareDC then OnPrint (which draws with
    // OnDraw); OnEndPrinting at the end, also when the job failed or was
    // cancelled.
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    // The print preview: `pPreviewViewClass`'s view takes this view's place
    // in its frame, with the bar of template `nIDResource` above it; FALSE
    // when it could not be made (the frame is left as it was).
    BOOL DoPrintPreview(UINT nIDResource, CView* pPrintView, CRuntimeClass* pPreviewViewClass,
                        CPrintPreviewState* pState);
    // Ends the preview: OnEndPrinting, then the frame as it was before.
    virtual void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView);

protected:
    void PostNcDestroy() override;

    CDocument* m_pDocument = nullptr;
    friend class CDocument;

public:
    // The print command: the pages chosen, printed one by one with a
    // dialog that shows the page and cancels the job.
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintPreview();

public:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);

    DECLARE_MESSAGE_MAP()
};
