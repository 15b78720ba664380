#include "dialogs/librarydlgs.h"
#include "screens/screenservices.h"

#include "tessaro/tessaro.h"
#include "win/exports.h"

namespace {

// Opens a dialog whose contents are still to come, saying so.
BOOL OpenUnfinished(CKAPDlg* dialog, const char* function, const char* contents)
{
    win::SayUnfinished("VELORA", function, contents);
    return dialog->CKAPDlg::OnInitDialog();
}

} // namespace

CLibraryDlg::CLibraryDlg(int32_t command, int16_t componentType, int16_t fromLibraryCommand, CWnd* parent,
                         int32_t presetParent)
    : CKAPDlg(31605, 31605, parent), m_lCommand(command), m_nComponentType(componentType),
      m_nFromLibraryCommand(fromLibraryCommand), m_lParentReference(presetParent)
{
}

BOOL CLibraryDlg::OnInitDialog()
{
    return OpenUnfinished(this, "CLibraryDlg::OnInitDialog",
                          "the libraries, categories and entries to choose");
}

CRenameLinkDlg::CRenameLinkDlg(int16_t mode, int32_t command, CWnd* parent, const char* proposedName)
    : CKAPDlg(31930, 31930, parent), m_nMode(mode), m_lCommand(command), m_strName(proposedName)
{
}

BOOL CRenameLinkDlg::OnInitDialog()
{
    return OpenUnfinished(this, "CRenameLinkDlg::OnInitDialog", "the name's edit and its checks");
}

CLibraryOptionsDlg::CLibraryOptionsDlg(int32_t command, int16_t componentType, CWnd* parent)
    : CKAPDlg(31700, 31700, parent), m_lCommand(command), m_nComponentType(componentType)
{
}

BOOL CLibraryOptionsDlg::OnInitDialog()
{
    return OpenUnfinished(this, "CLibraryOptionsDlg::OnInitDialog",
                          "the component list and the save options");
}

CLibraryEntryDlg::CLibraryEntryDlg(int32_t command, int32_t reference, CWnd* parent)
    : CKAPDlg(31710, 31710, parent), m_lCommand(command), m_lReference(reference)
{
}

BOOL CLibraryEntryDlg::OnInitDialog()
{
    return OpenUnfinished(this, "CLibraryEntryDlg::OnInitDialog",
                          "the entry's U-name, category and description edits");
}

CDeleteDlg::CDeleteDlg(int32_t command, int32_t reference, CWnd* parent)
    : CKAPDlg(31940, 31940, parent), m_lCommand(command), m_lReference(reference)
{
}

BOOL CDeleteDlg::OnInitDialog()
{
    return OpenUnfinished(this, "CDeleteDlg::OnInitDialog",
                          "the component list and the reassignment choices");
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

CBadCompsDlg::CBadCompsDlg(int16_t count, const LONG* references, CWnd* parent)
    : CKAPDlg(31100, 31100, parent)
{
    for (int16_t i = 0; references && i < count; ++i)
        m_aReferences.Add(references[i]);
}

BOOL CBadCompsDlg::OnInitDialog()
{
    return OpenUnfinished(this, "CBadCompsDlg::OnInitDialog", "the list of invalid components");
}
