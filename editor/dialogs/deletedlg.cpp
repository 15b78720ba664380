#include "dialogs/deletedlg.h"
#include "screens/screenservices.h"

#include "tessaro/tessaro.h"

#include "win/exports.h"

CDeleteDlg::CDeleteDlg(int32_t command, int32_t reference, CWnd* parent)
    : CKAPDlg(31940, 31940, parent), m_lCommand(command), m_lReference(reference)
{
}

BOOL CDeleteDlg::OnInitDialog()
{
    win::SayUnfinished("VELORA", "CDeleteDlg::OnInitDialog",
                       "the component list and the reassignment choices");
    return CKAPDlg::OnInitDialog();
}

void CDeleteDlg::OnOK()
{
    LONG reference = m_lReference == -1 ? GETACTIVEVYNREFERENCE(m_lCommand) : m_lReference;
    // Only a component that nothing else depends on goes: no child, no
    // component that follows it and no keyword of another component that
    // names it. What its own keywords name does not hold it back.
    BOOL alone = reference > 0 && ComponentDependents(m_lCommand, reference, FALSE) == 0;
    if (alone) {
        if (DELETEVYNCOMPONENT(m_lCommand, reference) == 0)
            CKAPDlg::OnOK();
        return;
    }
    win::SayUnfinished("VELORA", "CDeleteDlg::OnOK",
                       "the refusal, or the reassignment, of a component that others depend on");
}
