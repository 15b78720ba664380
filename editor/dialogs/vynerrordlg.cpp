#include "vynerrordlg.h"

#include "drawing.h"

namespace {

inline constexpr int DesignWidth = 440;
inline constexpr int16_t VynErrorDialogId = 31160;

} // namespace

BEGIN_MESSAGE_MAP(CVYNErrorDlg, CKAPDlg)
ON_WM_PAINT()
END_MESSAGE_MAP()

CVYNErrorDlg::CVYNErrorDlg(int16_t errorCount, int16_t continueIsDefault, const char* firstText,
                           const char* secondText, CWnd* parent)
    : CKAPDlg(VynErrorDialogId, VynErrorDialogId, parent), m_nErrorCount(errorCount),
      m_strFirstText(firstText ? firstText : ""), m_strSecondText(secondText ? secondText : ""),
      m_nContinueIsDefault(continueIsDefault)
{
    if (m_nErrorCount > 0)
        m_strFirstText += "QENVYN.OUT";
}

BOOL CVYNErrorDlg::OnInitDialog()
{
    if (m_nFirstTime) {
        int height = DesignHeight();
        PlaceCodedDialog(DesignWidth, height);
        m_nWidth = ScaleX(DesignWidth);
        m_nHeight = ScaleY(height);
        SetWindowText(m_nErrorCount > 0 ? "VYN Error(s)" : "VYN Input File Not Found");

        // The default button is made first, so it is first in the tab order.
        auto makeContinue = [&](DWORD style) {
            m_pContinueButton = new CKAPButton;
            m_pContinueButton->Create("Continue", style, CRect(263, height - 59, 338, height - 35), this,
                                      IDOK, IDOK, ControlTypeButton, FontSemiBold, 0,
                                      "Press Continue to proceed with Velora.", 1, 1, 0, 0, 0, UnboundCommand,
                                      0, 0);
        };
        auto makeExit = [&](DWORD style) {
            m_pExitButton = new CKAPButton;
            m_pExitButton->Create("Exit", style, CRect(348, height - 59, 423, height - 35), this, IDCANCEL,
                                  IDCANCEL, ControlTypeButton, FontSemiBold, 0, "Press Exit to leave Velora.",
                                  1, 1, 0, 0, 0, UnboundCommand, 0, 0);
        };
        if (m_nContinueIsDefault) {
            makeContinue(1);
            makeExit(0);
        } else {
            makeExit(1);
            makeContinue(0);
        }
        SetDefID(m_nContinueIsDefault ? IDOK : IDCANCEL);
        m_nFirstTime = 0;
    }
    return CDialog::OnInitDialog();
}

void CVYNErrorDlg::OnPaint()
{
    CPaintDC dc(this);
    FillBackground(&dc);
    if (DefaultDialogBackground)
        dc.SetBkColor(GetSysColor(COLOR_BTNFACE));
    CFont* before = dc.SelectObject(GetStyleFont(FontNormal, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    auto line = [&dc](int x, int y, const CString& text) {
        dc.TextOut(ScaleX(x), ScaleY(y), text, text.GetLength());
    };
    if (m_nErrorCount > 0) {
        CString count;
        count.Format("%d error(s) found in the project's VYN file.  Details describing the VYN",
                     m_nErrorCount);
        line(15, 12, count);
        line(15, 28, "errors can be found in the file:");
        line(35, 46, m_strFirstText);
    } else {
        line(15, 10, "The following VYN input file associated with this project was not found:");
        line(35, 26, m_strFirstText);
        line(15, 44, "This project file should therefore be deleted to prevent its future");
        line(15, 60, "selection, or edited manually to assign a valid VYN input file:");
        line(35, 76, m_strSecondText);
    }
    int height = DesignHeight();
    line(15, height - 110, "Press 'Continue' to remain in Velora, or");
    line(15, height - 92, "press 'Exit' to end this Velora session.");
    dc.SelectObject(before);
}
