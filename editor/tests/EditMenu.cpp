// The Edit menu's screens: Project Data opens its screen dialog; Floor is
// shown but never enabled.
#include "apphost.h"

#include "res/veloraids.h"

namespace {

class EditMenu : public AppHost {
protected:
    // The Edit pop-up after its update handlers ran, as when it opens.
    CMenu* EditPopup()
    {
        CMenu* edit = frame->GetMenu()->GetSubMenu(1);
        frame->SendMessage(WM_INITMENUPOPUP, edit->m_hMenu.value(), MAKELPARAM(1, FALSE));
        return edit;
    }
};

TEST_F(EditMenu, ProjectDataOpensItsDialogAndFloorIsDisabled)
{
    ASSERT_TRUE(Start());
    bool opened = false;
    program.WhenWindowAppears("Project Data", [&opened](HWND dialog) {
        opened = true;
        PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    program.ChooseMenuItem("Project Data...");
    program.Post(frame->m_hWnd, WM_SYSCOMMAND, SC_KEYMENU, 'e');
    program.PumpUntilIdle();
    EXPECT_TRUE(opened);

    CMenu* edit = EditPopup();
    EXPECT_FALSE(edit->GetMenuState(ID_EDIT_PROJECTDATA, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(edit->GetMenuState(ID_EDIT_FLOOR, MF_BYCOMMAND) & MF_GRAYED);
}

} // namespace
