/*
 * Two modal dialogs and three helpers that open them. The Position dialog shows fractions of the
 * page as percents, and the helpers turn the edited percents back into fractions only on OK. The
 * Alignment dialog splits an alignment word into three radio choices and rebuilds the word from
 * them when saving.
 */
#include "sheets/posaligndlgs.h"

#include "base/viewhelpers.h"
#include "files/reportrecords.h"
#include "res/lumiraids.h"

BEGIN_MESSAGE_MAP(CPositionDlg, CDialog)
ON_COMMAND(ID_TOPIC_HELP, OnTopicHelp)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CAlignmentDlg, CDialog)
ON_COMMAND(ID_TOPIC_HELP, OnTopicHelp)
END_MESSAGE_MAP()

// ---- Position ----

CPositionDlg::CPositionDlg(double x, double y, const double* width, const double* height, CWnd* parent)
    : CDialog(IDD_POSITION, parent), m_xPercent(x * 100.0), m_yPercent(y * 100.0)
{
    // Either pointer missing means no size. The width and height percents stay 0, and
    // DoDataExchange disables their edits and skips them.
    if (!width || !height) {
        m_noSize = 1;
        return;
    }
    m_widthPercent = *width * 100.0;
    m_heightPercent = *height * 100.0;
}

void CPositionDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    const int ids[] = {IDC_POSITION_X, IDC_POSITION_Y, IDC_POSITION_WIDTH, IDC_POSITION_HEIGHT};
    for (int i = 0; i < 4; ++i)
        DDX_Control(pDX, ids[i], m_edits[i]);
    // Each value must lie between 0 and 100 percent. If a check fails, MFC keeps the dialog open
    // when OK is pressed.
    DDX_Text(pDX, IDC_POSITION_X, m_xPercent);
    DDV_MinMaxDouble(pDX, m_xPercent, 0.0, 100.0);
    DDX_Text(pDX, IDC_POSITION_Y, m_yPercent);
    DDV_MinMaxDouble(pDX, m_yPercent, 0.0, 100.0);
    if (m_noSize) {
        GetDlgItem(IDC_POSITION_HEIGHT)->EnableWindow(FALSE);
        GetDlgItem(IDC_POSITION_WIDTH)->EnableWindow(FALSE);
        return;
    }
    DDX_Text(pDX, IDC_POSITION_HEIGHT, m_heightPercent);
    DDV_MinMaxDouble(pDX, m_heightPercent, 0.0, 100.0);
    DDX_Text(pDX, IDC_POSITION_WIDTH, m_widthPercent);
    DDV_MinMaxDouble(pDX, m_widthPercent, 0.0, 100.0);
}

void CPositionDlg::OnTopicHelp()
{
    ShowHelpTopic(HelpContext);
}

// ---- Alignment ----

namespace {

enum AlignmentBits : int16_t {
    Midpoint = 2,
    Right = 4,
    Baseline = 8,
    Top = 16,
    TurnedPlus90 = 32,
    TurnedMinus90 = 64,
};

// The choice of a group from the word: the first bit set wins.
int16_t ChoiceOf(int16_t word, int16_t first, int16_t second)
{
    // Example: word 18 (Midpoint 2 plus Top 16) gives horizontal 1 and vertical 2. Word 6 has both
    // Midpoint and Right set and gives horizontal 1.
    return (word & first) ? 1 : (word & second) ? 2 : 0;
}

int16_t BitOf(int16_t choice, int16_t first, int16_t second)
{
    // Choice 0 adds no bit, and neither does -1, which DDX_Radio returns when no button of a group
    // is checked.
    return choice == 1 ? first : choice == 2 ? second : 0;
}

} // namespace

CAlignmentDlg::CAlignmentDlg(int16_t alignment, CWnd* parent)
    : CDialog(IDD_ALIGNMENT, parent), m_alignment(alignment),
      m_horizontal(ChoiceOf(alignment, Midpoint, Right)), m_vertical(ChoiceOf(alignment, Baseline, Top)),
      m_orientation(ChoiceOf(alignment, TurnedMinus90, TurnedPlus90))
{
}

void CAlignmentDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int i = 0; i < 9; ++i)
        DDX_Control(pDX, IDC_ALIGN_LEFT + i, m_buttons[i]);
    // The radio groups exchange ints, so the int16_t choices are copied out and written back only
    // when saving.
    int vertical = m_vertical, horizontal = m_horizontal, orientation = m_orientation;
    DDX_Radio(pDX, IDC_ALIGN_BOTTOM, vertical);
    DDX_Radio(pDX, IDC_ALIGN_LEFT, horizontal);
    DDX_Radio(pDX, IDC_ALIGN_NORMAL, orientation);
    if (!pDX->m_bSaveAndValidate)
        return;
    m_vertical = static_cast<int16_t>(vertical);
    m_horizontal = static_cast<int16_t>(horizontal);
    m_orientation = static_cast<int16_t>(orientation);
    // Bits outside the six are dropped. Word 6 loads as horizontal 1 and saves as 2, so the Right
    // bit is lost.
    m_alignment =
        static_cast<int16_t>(BitOf(m_horizontal, Midpoint, Right) | BitOf(m_vertical, Baseline, Top) |
                             BitOf(m_orientation, TurnedMinus90, TurnedPlus90));
}

void CAlignmentDlg::OnTopicHelp()
{
    ShowHelpTopic(HelpContext);
}

// ---- The format pages' use of them ----

BOOL EditTextItemPosition(TextItem& item, CWnd* parent)
{
    // Null width and height put the dialog in no-size mode, so only x and y come back.
    CPositionDlg dialog(item.x, item.y, nullptr, nullptr, parent);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    item.x = dialog.m_xPercent / 100.0;
    item.y = dialog.m_yPercent / 100.0;
    return TRUE;
}

BOOL EditPositionAndSize(double& x, double& y, double& width, double& height, CWnd* parent)
{
    CPositionDlg dialog(x, y, &width, &height, parent);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    x = dialog.m_xPercent / 100.0;
    y = dialog.m_yPercent / 100.0;
    width = dialog.m_widthPercent / 100.0;
    height = dialog.m_heightPercent / 100.0;
    return TRUE;
}

BOOL EditTextItemAlignment(TextItem& item, CWnd* parent)
{
    CAlignmentDlg dialog(item.font.alignment, parent);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    item.font.alignment = dialog.m_alignment;
    return TRUE;
}
