#include "mainframe.h"

#include "win/exports.h"

int16_t TreeWindowOpen = 0;

LRESULT CMainFrame::ScreenButtonCommand(UINT)
{
    win::SayUnfinished("VELORA", "CMainFrame::ScreenButtonCommand", "the screen commands");
    return 0;
}

void CMainFrame::OnScreenButton(UINT id)
{
    ScreenButtonCommand(id);
}
