#include "componentcommands.h"
#include "mainframe.h"

#include "win/exports.h"

int16_t CreateComponentFromLibrary(int32_t, CWnd*, int16_t, WORD, CMainFrame*)
{
    win::SayUnfinished("VELORA", "CreateComponentFromLibrary", "creating a component from a library entry");
    return 0;
}

void SaveComponentToLibrary(int32_t, CMainFrame*)
{
    win::SayUnfinished("VELORA", "SaveComponentToLibrary", "writing library entries");
}

void CheckComponents(CMainFrame*)
{
    win::SayUnfinished("VELORA", "CheckComponents", "the list of invalid components");
}

void CMainFrame::OnDeleteComponent()
{
    win::SayUnfinished("VELORA", "CMainFrame::OnDeleteComponent", "the component commands");
}

void CMainFrame::OnUpdateDeleteComponent(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

void CMainFrame::OnSaveToLibrary()
{
    win::SayUnfinished("VELORA", "CMainFrame::OnSaveToLibrary", "the component commands");
}

void CMainFrame::OnUpdateSaveToLibrary(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

void CMainFrame::OnAttachments()
{
    win::SayUnfinished("VELORA", "CMainFrame::OnAttachments", "the component commands");
}

void CMainFrame::OnUpdateAttachments(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

void CMainFrame::OnInvalidComponents()
{
    win::SayUnfinished("VELORA", "CMainFrame::OnInvalidComponents", "the component commands");
}

void CMainFrame::OnUpdateInvalidComponents(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}
