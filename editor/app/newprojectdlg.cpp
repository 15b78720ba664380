/*
 * Runs in three steps: building the controls turns each of the screen's edits whose binding has
 * command 0 into a plain text field and notes its control and keyword; OK copies the fields' text
 * into those notes; StoreEntries, called later, stores the notes that hold text.
 */
#include "app/newprojectdlg.h"

#include "screens/frameservices.h"
#include "screens/kapedit.h"
#include "screens/screenpaint.h"

#include <algorithm>

namespace {

constexpr int16_t NewProjectScreen = 2520;

} // namespace

CNewProjectDlg::CNewProjectDlg(CWnd* parent) : CKAPDlg(NewProjectScreen, NewProjectScreen, parent) {}

CWnd* CNewProjectDlg::CreateScreenControls(int16_t firstTime)
{
    CWnd* focus = CKAPDlg::CreateScreenControls(firstTime);
    // Edits already bound to a command are left as the screen made them.
    for (HWND each : ChildWindows(this)) {
        auto* edit = dynamic_cast<CKAPEdit*>(CWnd::FromHandlePermanent(each));
        if (!edit || edit->m_binding.command != 0)
            continue;
        // Matching by control id keeps one entry per field when the controls are built again,
        // holding the keyword seen first.
        const UINT control = static_cast<UINT>(edit->GetDlgCtrlID());
        if (std::none_of(m_entries.begin(), m_entries.end(),
                         [control](const Entry& entry) { return entry.control == control; }))
            m_entries.push_back({control, edit->m_binding.keyword, CString()});
        // Bound to nothing, the edit keeps what is typed for this dialog to
        // read.
        edit->m_binding.command = UnboundCommand;
        edit->m_binding.keyword = 1;
        edit->SetWindowText("");
        edit->SetModify(FALSE);
    }
    return focus;
}

void CNewProjectDlg::OnOK()
{
    // A control no longer found keeps whatever text its entry held before.
    for (Entry& entry : m_entries)
        if (CWnd* edit = GetDlgItem(static_cast<int>(entry.control)))
            edit->GetWindowText(entry.typed);
    CKAPDlg::OnOK();
}

void CNewProjectDlg::StoreEntries() const
{
    for (const Entry& entry : m_entries)
        if (!entry.typed.IsEmpty())
            StoreCurrentProjectSetting(entry.typed, entry.setting);
}
