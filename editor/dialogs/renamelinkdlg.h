// The dialog that renames a component, sets or changes its link, or changes
// a value that names a component about to be deleted.
#pragma once

#include "screens/kapdlg.h"

#include <cstdint>

class CKAPButton;
class CKAPComboBox;
class CKAPEdit;

// 31930, by mode: 0 renames the command's active component; 1 defines its
// link and 2 reassigns it (without offering the present target); 3 changes
// one keyword value of a referring component, never offering the component
// being deleted; 4 asks for a name in place of a proposed one that is taken
// (nothing is stored: the caller creates the component under it).
class CRenameLinkDlg : public CKAPDlg {
public:
    enum Mode : int16_t {
        Rename = 0,
        DefineLinkage = 1,
        ReassignLinkage = 2,
        KeywordReference = 3,
        ProposedName = 4,
    };

    // Modes 0, 1, 2 and 4; the proposal is read in mode 4 only.
    CRenameLinkDlg(int16_t mode, int32_t command, CWnd* parent, const char* proposedName);
    // Mode 3: the keyword's element of the referring component.
    CRenameLinkDlg(int16_t mode, int32_t command, int32_t keyword, int16_t element, int32_t reference,
                   CWnd* parent);
    ~CRenameLinkDlg() override;
    BOOL OnInitDialog() override;
    // OK or Done: the rename's checks and store, or the link's change.
    void OnOK() override;

    // The first refusal of the name by the rename checks, in their order;
    // empty when the name may be taken. `ownSymbol` is the component's own
    // symbol, -1 for a component not made yet.
    static CString CheckNewName(const CString& name, int32_t ownSymbol);

    int16_t m_nMode;
    int32_t m_lCommand;
    int32_t m_lKeyword = 0;
    int16_t m_nElement = 0;
    int32_t m_lReferringComponent = 0;
    CString m_strProposedName;
    // The accepted name after OK in modes 0 and 4.
    CString m_strName;
    // The component's link target when the dialog opened (modes 1, 2); 0 for none.
    int32_t m_lCurrentLink = 0;
    CKAPEdit* m_pNameEdit = nullptr;
    CKAPComboBox* m_pChoiceBox = nullptr;
    CKAPButton* m_pAcceptButton = nullptr;
    CKAPButton* m_pCancelButton = nullptr;

protected:
    void CreateNameEdit(int top);
    void CreateValueBox();
    void CreateLinkBox();
    // The rename's accept step; FALSE when a refusal was shown.
    BOOL AcceptName();
    void AcceptLink();

    afx_msg void OnPaint();
    afx_msg LRESULT OnRebuildScreenIgnored(WPARAM, LPARAM) { return 1; }
    DECLARE_MESSAGE_MAP()
};
