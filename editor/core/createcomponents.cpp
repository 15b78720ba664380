#include "componentcommands.h"
#include "mainframe.h"

#include "win/exports.h"

int16_t CreateComponents(int32_t, CWnd*, int16_t, int16_t, int32_t, CMainFrame*)
{
    win::SayUnfinished("VELORA", "CreateComponents", "creating components");
    return 0;
}

int16_t CreateDefaultComponent(int32_t, CWnd*, CMainFrame*)
{
    win::SayUnfinished("VELORA", "CreateDefaultComponent", "creating a default component");
    return 0;
}

void CMainFrame::OnCreateComponent()
{
    win::SayUnfinished("VELORA", "CMainFrame::OnCreateComponent", "creating components");
}

void CMainFrame::OnUpdateCreateComponent(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}
