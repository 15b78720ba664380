#include "quickmenus.h"

#include "mainframe.h"

#include "win/exports.h"

void SetQuickMenuFlags(WORD)
{
    win::SayUnfinished("VELORA", "SetQuickMenuFlags", "the quick menus");
}

void SetAllQuickMenuFlags(WORD)
{
    win::SayUnfinished("VELORA", "SetAllQuickMenuFlags", "the quick menus");
}

void ShowQuickMenu(int, int, UINT, int16_t)
{
    win::SayUnfinished("VELORA", "ShowQuickMenu", "the quick menus");
}

void OpenScheduleEditor(CMainFrame*, int16_t, int16_t)
{
    win::SayUnfinished("VELORA", "OpenScheduleEditor", "the schedule editor");
}

void CMainFrame::OnQuickMenuCommand(UINT)
{
    win::SayUnfinished("VELORA", "CMainFrame::OnQuickMenuCommand", "the quick menus");
}

void CMainFrame::OnUpdateQuickMenuCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}
