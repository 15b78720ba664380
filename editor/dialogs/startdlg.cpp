/*
 * Runs the start-up notice that offers the program's overview in help. RunStartDialog runs it
 * modally and is stored in the screen-edit services' runStartDialog hook during static
 * initialisation. OnInitDialog builds the check box and the two buttons once. OnPaint draws the
 * notice in a white, framed box. Both OK and Cancel store the check box choice before the dialog
 * closes, and OK also opens help at the overview topic.
 */
#include "dialogs/startdlg.h"

#include "base/drawing.h"
#include "base/inifile.h"
#include "screens/screenservices.h"

#include "win/help.h"

#include <algorithm>

namespace {

inline constexpr int16_t StartDialogId = 31740;
inline constexpr UINT ShowAtStartupId = 31741;

// Measured by OnPaint to widen the box, then drawn from design y 20 down in steps of 18.
constexpr const char* NoticeLines[] = {
    "The Velora Help file contains an overview describing the",
    "Velora program and its various modules.  You can view the",
    "overview at any time by selecting Help, Contents, Overview.",
    "Would you like to view this overview now?",
};

} // namespace

namespace dialogs {

// Returns what DoModal returns: IDOK from View Overview or IDCANCEL from Continue, the ids those
// buttons are created with.
int RunStartDialog()
{
    CStartDlg dialog(nullptr);
    return static_cast<int>(dialog.DoModal());
}

} // namespace dialogs

namespace {

// The main menu's start-up reaches the notice through the record of its room.
[[maybe_unused]] const bool StartDialogInstalled =
    (TheScreenEditServices().runStartDialog = &dialogs::RunStartDialog, true);

} // namespace

BEGIN_MESSAGE_MAP(CStartDlg, CKAPDlg)
ON_WM_PAINT()
END_MESSAGE_MAP()

CStartDlg::CStartDlg(CWnd* parent) : CKAPDlg(StartDialogId, StartDialogId, parent) {}

BOOL CStartDlg::OnInitDialog()
{
    // Clearing the flag at the end keeps a second OnInitDialog from creating the check box and
    // buttons again.
    if (m_nFirstTime) {
        PlaceCodedDialog(410, 232);
        SetWindowText("Velora");
        // A check box of the data-bound kind speaks of a VYN value it has
        // not: this one is bound to nothing and stores nothing itself.
        if (m_wndShowAtStartup.Create("Display this dialog during startup.",
                                      BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP | WS_CHILD | WS_VISIBLE,
                                      ScaleRect(20, 112, 250, 136), this, ShowAtStartupId)) {
            if (CFont* font = GetStyleFont(FontNormal, 0, 0))
                m_wndShowAtStartup.SetFont(*font, FALSE);
            // Starts checked, so the notice stays on for later starts unless the user clears the
            // box.
            m_wndShowAtStartup.SetCheck(1);
        }
        m_pOverviewButton = CreateDialogButton(this, "View Overview", "View Overview", 1,
                                               CRect(90, 168, 195, 192), IDOK, FontNormal);
        m_pContinueButton = CreateDialogButton(this, "Continue without Overview", "Continue without Overview",
                                               0, CRect(205, 168, 380, 192), IDCANCEL, FontNormal);
        // Enter presses View Overview.
        SetDefID(IDOK);
        m_nFirstTime = 0;
    }
    return CDialog::OnInitDialog();
}

void CStartDlg::StoreStartupChoice()
{
    // Writes only when the box exists and is cleared. A checked box writes nothing, so this never
    // turns the notice back on. A failed write is reported but still lets the dialog close.
    if (m_wndShowAtStartup.m_hWnd && m_wndShowAtStartup.GetCheck() == 0 &&
        !WriteIniInt("options", "StartupHelpDialog", 0))
        MessageBox("The choice could not be written to VELORA.INI.", "Velora", MB_OK | MB_ICONEXCLAMATION);
}

void CStartDlg::OnOK()
{
    // Stored first, while the check box window still exists to be read.
    StoreStartupChoice();
    ::WinHelp(m_hWnd, AfxGetApp() ? AfxGetApp()->m_pszHelpFilePath : nullptr, HELP_CONTEXT,
              OverviewHelpContext);
    CKAPDlg::OnOK();
}

void CStartDlg::OnCancel()
{
    StoreStartupChoice();
    CKAPDlg::OnCancel();
}

void CStartDlg::OnPaint()
{
    CPaintDC dc(this);
    CFont* before = dc.SelectObject(GetStyleFont(FontNormal, 0, 0));
    // The box holds its longest line with the margin it has on the left,
    // within the dialog.
    CRect box = ScaleRect(10, 12, 390, 102);
    int widest = 0;
    for (const char* line : NoticeLines)
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(CString(line)).cx));
    CRect client;
    GetClientRect(&client);
    // Text starts at ScaleX(20), so ScaleX(20) - box.left repeats the left gap on the right. At
    // scale 1, a widest line of 400 gives 20 + 400 + 10 = 430, capped at client.right - 1.
    int fits = std::min(ScaleX(20) + widest + (ScaleX(20) - box.left), client.right - 1);
    // Never narrower than the design width of 390.
    box.right = static_cast<decltype(box.right)>(std::max<int>(box.right, fits));
    dc.FillRect(&box, &SharedDrawing->whiteBrush);
    dc.FrameRect(&box, &SharedDrawing->blackBrush);
    dc.SetBkMode(TRANSPARENT);
    int y = 20;
    for (const char* line : NoticeLines) {
        dc.TextOut(ScaleX(20), ScaleY(y), line);
        y += 18;
    }
    // Puts back the font the DC had before.
    dc.SelectObject(before);
}
