#include "dialogs/commitdialogs.h"

#include "dialogs/dialogservices.h"

#include "tessaro/tessaro.h"
#include "win/exports.h"

#include <algorithm>
#include <vector>

namespace {

// The components whose required keywords or values are being asked for,
// innermost last.
std::vector<int32_t> GatheringReferences;

} // namespace

int16_t IsRefInCurrentlyGatheringReqKeyValueList(int32_t reference)
{
    return reference > 0 && std::find(GatheringReferences.begin(), GatheringReferences.end(), reference) !=
                                GatheringReferences.end();
}

CConfirmModsDlg::CConfirmModsDlg(CWnd* parent) : CKAPDlg(31618, 31618, parent) {}

BOOL CConfirmModsDlg::OnInitDialog()
{
    win::SayUnfinished("VELORA", "CConfirmModsDlg::OnInitDialog", "the list of recorded modifications");
    return CKAPDlg::OnInitDialog();
}

CRequiredDlg::CRequiredDlg(int32_t command, int32_t reference, int32_t typeValue, int16_t mode, int16_t rows,
                           CWnd* parent)
    : CKAPDlg(31645, 31645, parent), m_lCommand(command), m_lReference(reference), m_lTypeValue(typeValue),
      m_nMode(mode), m_nRows(rows)
{
    int32_t component = reference == -1 ? GETACTIVEVYNREFERENCE(command) : reference;
    GatheringReferences.push_back(component);
}

CRequiredDlg::~CRequiredDlg()
{
    int32_t component = m_lReference == -1 ? GETACTIVEVYNREFERENCE(m_lCommand) : m_lReference;
    auto last = std::find(GatheringReferences.rbegin(), GatheringReferences.rend(), component);
    if (last != GatheringReferences.rend())
        GatheringReferences.erase(std::next(last).base());
}

BOOL CRequiredDlg::OnInitDialog()
{
    win::SayUnfinished("VELORA", "CRequiredDlg::OnInitDialog", "the rows of required keywords or values");
    return CKAPDlg::OnInitDialog();
}

CReqRepBlockDlg::CReqRepBlockDlg(CWnd* parent) : CKAPDlg(31920, 31920, parent) {}

BOOL CReqRepBlockDlg::OnInitDialog()
{
    win::SayUnfinished("VELORA", "CReqRepBlockDlg::OnInitDialog", "the report block's required values");
    return CKAPDlg::OnInitDialog();
}

CExpressionDlg::CExpressionDlg(int32_t command, int32_t keyword, int32_t reference, int16_t element,
                               int16_t mode, int16_t displayCode, CWnd* parent)
    : CKAPDlg(31730, 31730, parent), m_lCommand(command), m_lKeyword(keyword), m_lReference(reference),
      m_nElement(element), m_nMode(mode), m_nDisplayCode(displayCode)
{
}

BOOL CExpressionDlg::OnInitDialog()
{
    win::SayUnfinished("VELORA", "CExpressionDlg::OnInitDialog",
                       "the expression's text, its check and store");
    return CKAPDlg::OnInitDialog();
}
