#include "dialogs/badcompsdlg.h"

#include "win/exports.h"

CBadCompsDlg::CBadCompsDlg(int16_t count, const LONG* references, CWnd* parent)
    : CKAPDlg(31100, 31100, parent)
{
    for (int16_t i = 0; references && i < count; ++i)
        m_aReferences.Add(references[i]);
}

BOOL CBadCompsDlg::OnInitDialog()
{
    win::SayUnfinished("VELORA", "CBadCompsDlg::OnInitDialog", "the list of invalid components");
    return CKAPDlg::OnInitDialog();
}
