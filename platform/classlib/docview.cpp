#include "classlib/docview.h"

#include "classlib/app.h"
#include "classlib/archive.h"
#include "classlib/dc.h"
#include "classlib/ddx.h"
#include "classlib/file.h"
#include "classlib/frameworkids.h"
#include "classlib/print.h"

#include "win/commdlg.h"

#include <cstring>
#include <string>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
IMPLEMENT_DYNAMIC(CView, CWnd)

namespace {

// The framework's prompts about documents are the program's: its name
// captions them, and they hold off the window the person was using.
void ShowPrompt(UINT nIDP, LPCSTR argument = nullptr, UINT type = MB_ICONEXCLAMATION)
{
    CString prompt;
    AfxFormatString1(prompt, nIDP, argument);
    internal::ShowProgramMessageBox(prompt, type);
}

} // namespace

// Templates

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
}

BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    rString.Empty();
    char text[512] = "";
    CWinApp* app = AfxGetProgramApp();
    if (!::LoadString(app ? app->m_hInstance : AfxGetInstanceHandle(), m_nIDResource, text, sizeof text))
        return FALSE;
    const char* at = text;
    for (int field = 0; field < index; ++field) {
        at = std::strchr(at, '\n');
        if (!at)
            return FALSE;
        ++at;
    }
    const char* end = std::strchr(at, '\n');
    rString = CString(at, end ? static_cast<int>(end - at) : static_cast<int>(std::strlen(at)));
    return !rString.IsEmpty();
}

CDocument* CDocTemplate::CreateNewDocument()
{
    CObject* made = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    if (!made || !made->IsKindOf(RUNTIME_CLASS(CDocument))) {
        delete made;
        return nullptr;
    }
    auto* document = static_cast<CDocument*>(made);
    AddDocument(document);
    return document;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CObject* made = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    if (!made || !made->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        delete made;
        return nullptr;
    }
    auto* frame = static_cast<CFrameWnd*>(made);
    // A frame that fails deletes itself with its window.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

void CDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString title;
    if (!GetDocString(title, docName))
        AfxFormatString1(title, AFX_IDS_UNTITLED, nullptr);
    pDocument->SetTitle(title);
}

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    pDoc->m_pDocTemplate = nullptr;
}

BOOL CDocTemplate::SaveAllModified()
{
    return TRUE; // a template of its own keeps no documents
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    if (m_pOnlyDoc)
        m_pOnlyDoc->m_pDocTemplate = nullptr;
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    if (m_pOnlyDoc == pDoc)
        m_pOnlyDoc = nullptr;
}

BOOL CSingleDocTemplate::SaveAllModified()
{
    return !m_pOnlyDoc || m_pOnlyDoc->SaveModified();
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* document = m_pOnlyDoc;
    CFrameWnd* frame = nullptr;
    const bool created = document == nullptr;
    if (created) {
        document = CreateNewDocument();
        if (!document) {
            ShowPrompt(AFX_IDP_FAILED_TO_CREATE_DOC);
            return nullptr;
        }
        BOOL autoDelete = document->m_bAutoDelete;
        document->m_bAutoDelete = FALSE; // the frame's failure must not delete it
        frame = CreateNewFrame(document, nullptr);
        document->m_bAutoDelete = autoDelete;
        if (!frame) {
            ShowPrompt(AFX_IDP_FAILED_TO_CREATE_DOC);
            RemoveDocument(document);
            delete document;
            return nullptr;
        }
    } else {
        if (!document->SaveModified())
            return nullptr;
        // The frame that shows it: its first view's, else the main window.
        if (POSITION at = document->GetFirstViewPosition())
            frame = document->GetNextView(at)->GetParentFrame();
        if (!frame)
            frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    }

    // Discards a document made for this call, with its frame.
    auto discard = [&] {
        if (!created)
            return;
        frame->DestroyWindow();
        if (m_pOnlyDoc == document) {
            RemoveDocument(document);
            delete document;
        }
    };

    if (!lpszPathName) {
        SetDefaultTitle(document);
        if (!document->OnNewDocument()) {
            discard();
            return nullptr;
        }
    } else {
        BOOL wasModified = document->IsModified();
        document->SetModifiedFlag(FALSE);
        if (!document->OnOpenDocument(lpszPathName)) {
            if (created) {
                discard();
            } else if (!document->IsModified()) {
                document->SetModifiedFlag(wasModified); // untouched
            } else {
                // Half loaded: made new again.
                SetDefaultTitle(document);
                if (!document->OnNewDocument())
                    document->SetModifiedFlag(FALSE);
            }
            return nullptr;
        }
        document->SetPathName(lpszPathName);
    }
    // The program's first frame is its main window.
    if (CWinApp* app = AfxGetProgramApp(); created && app && !app->m_pMainWnd)
        app->m_pMainWnd = frame;
    // A reused frame's views show the new contents: they get their initial
    // update again.
    if (frame)
        InitialUpdateFrame(frame, document, bMakeVisible);
    return document;
}

// Documents

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::~CDocument()
{
    for (POSITION at = m_viewList.GetHeadPosition(); at;)
        static_cast<CView*>(m_viewList.GetNext(at))->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCSTR lpszTitle)
{
    m_strTitle = lpszTitle;
    for (POSITION at = GetFirstViewPosition(); at;)
        if (CFrameWnd* frame = GetNextView(at)->GetParentFrame())
            frame->OnUpdateFrameTitle(TRUE);
}

void CDocument::SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU)
{
    m_strPathName = lpszPathName;
    if (CWinApp* app = AfxGetProgramApp(); app && bAddToMRU)
        app->AddToRecentFileList(lpszPathName);
    char title[260] = "";
    if (::GetFileTitle(lpszPathName, title, sizeof title) != 0)
        std::strncpy(title, lpszPathName, sizeof title - 1);
    SetTitle(title);
}

void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR lpszPathName)
{
    CFile file;
    CFileException error;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        ReportSaveLoadException(lpszPathName, &error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    DeleteContents();
    SetModifiedFlag(); // dirty while it loads
    try {
        CArchive loading(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        BeginWaitCursor();
        Serialize(loading);
        loading.Close();
        file.Close();
        EndWaitCursor();
    } catch (CException* e) {
        file.Abort();
        DeleteContents();
        EndWaitCursor();
        ReportSaveLoadException(lpszPathName, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCSTR lpszPathName)
{
    CFile file;
    CFileException error;
    if (!file.Open(lpszPathName, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &error)) {
        ReportSaveLoadException(lpszPathName, &error, TRUE, AFX_IDP_INVALID_FILENAME);
        return FALSE;
    }
    try {
        CArchive storing(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        BeginWaitCursor();
        Serialize(storing);
        storing.Close();
        file.Close();
        EndWaitCursor();
    } catch (CException* e) {
        file.Abort(); // the old file stays
        EndWaitCursor();
        ReportSaveLoadException(lpszPathName, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::ReportSaveLoadException(LPCSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault)
{
    UINT prompt = nIDPDefault;
    if (e && e->IsKindOf(RUNTIME_CLASS(CFileException))) {
        switch (static_cast<CFileException*>(e)->m_cause) {
        case CFileException::fileNotFound:
        case CFileException::badPath:
            prompt = AFX_IDP_FAILED_INVALID_PATH;
            break;
        case CFileException::diskFull:
            prompt = AFX_IDP_FAILED_DISK_FULL;
            break;
        case CFileException::accessDenied:
            prompt = bSaving ? AFX_IDP_FAILED_ACCESS_WRITE : AFX_IDP_FAILED_ACCESS_READ;
            break;
        case CFileException::badSeek:
        case CFileException::generic:
        case CFileException::tooManyOpenFiles:
        case CFileException::invalidFile:
        case CFileException::hardIO:
        case CFileException::directoryFull:
            prompt = bSaving ? AFX_IDP_FAILED_IO_ERROR_WRITE : AFX_IDP_FAILED_IO_ERROR_READ;
            break;
        default:
            break;
        }
    } else if (e && e->IsKindOf(RUNTIME_CLASS(CArchiveException))) {
        int cause = static_cast<CArchiveException*>(e)->m_cause;
        if (!bSaving && (cause == CArchiveException::endOfFile || cause == CArchiveException::badClass ||
                         cause == CArchiveException::badSchema || cause == CArchiveException::generic))
            prompt = AFX_IDP_FAILED_INVALID_FORMAT;
    }
    ShowPrompt(prompt, lpszPathName);
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
    if (!m_strPathName.IsEmpty()) {
        char title[260] = "";
        if (::GetFileTitle(m_strPathName, title, sizeof title) == 0)
            name = title;
    }
    CString prompt;
    AfxFormatString1(prompt, AFX_IDP_ASK_TO_SAVE, name);
    switch (internal::ShowProgramMessageBox(prompt, MB_YESNOCANCEL)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoSave(m_strPathName);
    default:
        return TRUE;
    }
}

BOOL CDocument::DoSave(LPCSTR lpszPathName, BOOL bReplace)
{
    CString path = lpszPathName ? lpszPathName : "";
    if (path.IsEmpty()) {
        CWinApp* app = AfxGetProgramApp();
        path = m_strTitle;
        if (!app || !app->DoPromptFileName(path, AFX_IDS_SAVEFILE, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                                           FALSE, m_pDocTemplate))
            return FALSE;
    }
    if (!OnSaveDocument(path))
        return FALSE;
    if (bReplace)
        SetPathName(path);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    // Frames go with their views; the document must outlive them.
    BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    while (POSITION at = GetFirstViewPosition()) {
        CView* view = GetNextView(at);
        if (CFrameWnd* frame = view->GetParentFrame())
            frame->DestroyWindow();
        else if (view->m_hWnd)
            view->DestroyWindow();
        if (POSITION first = GetFirstViewPosition(); first && GetNextView(first) == view)
            RemoveView(view); // a view that outlives its window no longer shows the document
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

BOOL CDocument::CanCloseFrame(CFrameWnd*)
{
    return SaveModified();
}

void CDocument::OnFileClose()
{
    if (SaveModified())
        OnCloseDocument();
}

void CDocument::OnFileSave()
{
    DoSave(m_strPathName);
}

void CDocument::OnFileSaveAs()
{
    DoSave(nullptr);
}

void CDocument::AddView(CView* pView)
{
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView)
{
    if (POSITION at = m_viewList.Find(pView))
        m_viewList.RemoveAt(at);
    pView->m_pDocument = nullptr;
}

POSITION CDocument::GetFirstViewPosition() const
{
    return m_viewList.GetHeadPosition();
}

CView* CDocument::GetNextView(POSITION& rPosition) const
{
    return static_cast<CView*>(m_viewList.GetNext(rPosition));
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    for (POSITION at = GetFirstViewPosition(); at;) {
        CView* view = GetNextView(at);
        if (view != pSender)
            view->OnUpdate(pSender, lHint, pHint);
    }
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Views

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_DESTROY()
ON_WM_MOUSEACTIVATE()
VELORA_WM_VOID(WM_INITIALUPDATE, OnInitialUpdate)
END_MESSAGE_MAP()

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

CFrameWnd* CView::GetParentFrame() const
{
    return static_cast<CFrameWnd*>(CWnd::GetParentFrame());
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = AfxFrameOrViewClassName(cs.hInstance);
    return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    auto* context = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
    if (context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr, FALSE);
    Default();
}

void CView::PostNcDestroy()
{
    delete this;
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo)
{
    // A view that does not say how many pages it has prints one.
    if (pInfo)
        pInfo->m_bContinuePrinting = pInfo->GetMaxPage() != 0xFFFF || pInfo->m_nCurPage == 1;
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*)
{
    Invalidate(TRUE);
}

void CView::OnActivateView(BOOL bActivate, CView*, CView*)
{
    CWnd* top = GetTopLevelParent();
    if (bActivate && top && ::GetActiveWindow() == top->m_hWnd)
        SetFocus();
}

void CView::OnActivateFrame(UINT, CFrameWnd*) {}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    int result = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    if (CFrameWnd* frame = GetParentFrame())
        frame->SetActiveView(this);
    return result;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The view, then its document (and through it the template).
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
