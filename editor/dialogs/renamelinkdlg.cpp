#include "dialogs/renamelinkdlg.h"

#include "win/exports.h"

CRenameLinkDlg::CRenameLinkDlg(int16_t mode, int32_t command, CWnd* parent, const char* proposedName)
    : CKAPDlg(31930, 31930, parent), m_nMode(mode), m_lCommand(command), m_strName(proposedName)
{
}

BOOL CRenameLinkDlg::OnInitDialog()
{
    win::SayUnfinished("VELORA", "CRenameLinkDlg::OnInitDialog", "the name's edit and its checks");
    return CKAPDlg::OnInitDialog();
}
