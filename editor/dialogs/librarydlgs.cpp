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
