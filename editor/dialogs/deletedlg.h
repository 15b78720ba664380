// The dialog that deletes a component and settles what depends on it: its
// children, the components of its type linked to it and the keyword values
// of other components that name it.
#pragma once

#include "screens/kapdlg.h"
#include "typedarrays.h"

#include "tessaro/tessaro.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CKAPButton;
class CKAPComboBox;

// One keyword value of another component that names the component to
// delete, as TESSARO lists them (22 bytes a record).
struct KeywordAssignment {
    int16_t required = 0;     // non-zero: the keyword is required
    int16_t reassignable = 0; // non-zero: another component may take the named one's place
    int16_t command = 0;      // of the referring value
    int32_t keyword = 0;
    int16_t element = 0;
    int32_t reference = 0; // of the referring component
    int16_t subtypes[3] = {};
};

// A text of the information area, at a place in design units, in text
// style 1 or heading style 2.
struct DeleteInfoLine {
    int16_t x = 0;
    int16_t y = 0;
    int16_t style = 1;
    CString text;
};

// One row of an option group: a radio button, and on the last row the
// choice box beside it (boxLeft 0: no box).
struct DeleteOptionRow {
    UINT id = 0;
    CString caption;
    int16_t right = 0;
    int16_t boxLeft = 0;
    int16_t boxRight = 0;
};

// A count line: "1 child component exists.", "2 child components exist.".
CString DeleteCountLine(int count, const char* noun);

// 31940: deletes a component of the command (reference -1: its active
// component); DoModal ends with IDOK when it deleted it.
class CDeleteDlg : public CKAPDlg {
public:
    static constexpr int AssignmentCapacity = 100;

    CDeleteDlg(int32_t command, int32_t reference, CWnd* parent);
    ~CDeleteDlg() override;
    BOOL OnInitDialog() override;
    // Delete: the checks, the links, the keyword references, the deletion.
    void OnOK() override;

    // Takes the counts of the component `m_lReference`.
    void CountDependents();
    // The texts of the information area and the tops of the option groups
    // from the counts; windows are not touched.
    void ComposeInformation();
    // The rows each option group has as the counts stand; empty when the
    // group is not offered.
    std::vector<DeleteOptionRow> LinkageRows() const;
    std::vector<DeleteOptionRow> KeywordRows() const;
    // Reads an option from its buttons and checks the buttons to match.
    void ReadLinkageOption();
    void ReadKeywordOption();
    // The assignment record i as TESSARO filled it.
    KeywordAssignment Assignment(int i) const;

    int16_t m_bBlocked = 0;
    int32_t m_lCommand;
    int32_t m_lReference;
    int16_t m_nComponentType = -1;
    int16_t m_nChildren = 0;
    int16_t m_nLinked = 0;
    int32_t m_lOwnLink = 0;
    CString m_strOwnLinkName; // read when the counts are taken
    int16_t m_nLinksReassignable = 0;
    int16_t m_nLinkageOption = -1; // 0 own link, 1 prompt, 2 break, 3 chosen component
    CLongArray m_aLinkCandidates;
    int16_t m_bLinkageGroupBuilt = 0;
    BYTE m_aAssignments[AssignmentCapacity * KeywordAssignmentSize] = {};
    int16_t m_nReferringComponents = 0;
    int16_t m_nRequired = 0;
    int16_t m_nOptional = 0;
    int16_t m_nRequiredFixed = 0;
    int16_t m_nOptionalFixed = 0;
    int16_t m_nSearchResult = 0;   // 0 done, 1 more than 100, 2 failed
    int16_t m_nKeywordOption = -1; // 0 prompt, 1 reset all, 2 chosen component
    int16_t m_bKeywordGroupBuilt = 0;
    int16_t m_nSubstitutes = 0;
    // The names and symbol indexes that could take the deleted one's place.
    std::vector<std::pair<CString, int32_t>> m_aSubstituteEntries;
    int16_t m_nLinkedTop = 0;
    int16_t m_nKeywordTop = 0;
    int16_t m_nLinePosition = 0;
    int16_t m_nLinkageGroupTop = 0;
    int16_t m_nKeywordGroupTop = 0;
    std::vector<DeleteInfoLine> m_aInfoLines;

    CKAPComboBox* m_pComponentBox = nullptr;
    CKAPButton* m_pDeleteButton = nullptr;
    CKAPButton* m_pCancelButton = nullptr;
    std::unique_ptr<CButton> m_pLinkageButtons[4];
    CKAPComboBox* m_pLinkTargetBox = nullptr;
    std::unique_ptr<CButton> m_pKeywordButtons[3];
    CKAPComboBox* m_pSubstituteBox = nullptr;

protected:
    int16_t TotalAssignments() const { return static_cast<int16_t>(m_nRequired + m_nOptional); }
    // The option groups built, or rebuilt after a recount, where the
    // composed information puts them.
    void LayOutLinkageGroup();
    void LayOutKeywordGroup();
    void DestroyLinkageGroup();
    void DestroyKeywordGroup();
    // The information area drawn again at once, over the controls in it.
    void RedrawInformation();
    void DrawInformation(CDC* dc);
    // The first failing check's text, empty when Delete may go on.
    CString CheckDeletion();
    // The steps; the failure text, empty on success.
    CString ResolveLinkages();
    CString ResolveKeywordReferences();
    // A failed step: its text shown, the edit so far ended, the choice box
    // focused; the dialog stays open.
    void RefuseDeletion(const CString& text, BOOL stepsRan);

    afx_msg void OnPaint();
    afx_msg LRESULT OnStoreValue(WPARAM, LPARAM);
    afx_msg LRESULT OnRebuildScreenAnswered(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};
