/*
 * Lays out and paints the notice a project load shows when its input file was read with errors or
 * was not found. The constructor settles the texts, OnInitDialog sizes the dialog once and makes
 * its two buttons, and OnPaint draws the lines. Lines() is the one source of text for both
 * ExtraWidth and OnPaint, so the width the dialog is widened to is exactly the width of what it
 * paints.
 */
#include "app/vynerrordlg.h"

#include "base/drawing.h"

#include <algorithm>

namespace {

inline constexpr int DesignWidth = 440;
inline constexpr int16_t VynErrorDialogId = 31160;

// A button's rectangle in design units, moved right by `extra` pixels.
CRect ButtonPlace(int left, int height, int extra)
{
    // Converts the pixel widening into design units (design char width over screen char width), so
    // the buttons follow the grown right edge; a zero screen char width counts as 1 to avoid
    // dividing by zero. With extra 0, left 263 and height 185 the rectangle is (263, 126, 338,
    // 150): 75 units wide and 24 high.
    int shift = extra * DesignCharWidth / std::max<int>(ScreenCharWidth, 1);
    return CRect(left + shift, height - 59, left + 75 + shift, height - 35);
}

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
    // Only in the error case: the first text is then the project's directory, and appending the
    // listing's file name gives the full path the dialog shows.
    if (m_nErrorCount > 0)
        m_strFirstText += "QENVYN.OUT";
}

BOOL CVYNErrorDlg::OnInitDialog()
{
    // Layout runs only once; a later call goes straight to the base class.
    if (m_nFirstTime) {
        int height = DesignHeight();
        PlaceCodedDialog(DesignWidth, height);
        // Long paths and the font's widths may need more than the design's
        // width: the dialog grows, staying centred, its buttons keeping
        // their distance from its right edge.
        int extra = ExtraWidth();
        if (extra > 0) {
            CRect window;
            GetWindowRect(&window);
            // Moving left by half the extra width keeps the dialog centred: an extra of 40 pixels
            // moves it 20 to the left and makes it 40 wider.
            SetWindowPos(nullptr, window.left - extra / 2, window.top, window.Width() + extra,
                         window.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        }
        m_nWidth = ScaleX(DesignWidth) + extra;
        m_nHeight = ScaleY(height);
        SetWindowText(m_nErrorCount > 0 ? "VYN Error(s)" : "VYN Input File Not Found");

        // The default button is made first, so it is first in the tab order.
        auto makeContinue = [&](DWORD style) {
            m_pContinueButton =
                CreateDialogButton(this, "Continue", "Press Continue to proceed with Velora.", style,
                                   ButtonPlace(263, height, extra), IDOK, FontSemiBold);
        };
        auto makeExit = [&](DWORD style) {
            m_pExitButton = CreateDialogButton(this, "Exit", "Press Exit to leave Velora.", style,
                                               ButtonPlace(348, height, extra), IDCANCEL, FontSemiBold);
        };
        // A style argument of 1 marks the default button.
        if (m_nContinueIsDefault) {
            makeContinue(1);
            makeExit(0);
        } else {
            makeExit(1);
            makeContinue(0);
        }
        // Enter then picks the same button that the style above drew as the default.
        SetDefID(m_nContinueIsDefault ? IDOK : IDCANCEL);
        m_nFirstTime = 0;
    }
    return CDialog::OnInitDialog();
}

std::vector<CVYNErrorDlg::TextLine> CVYNErrorDlg::Lines() const
{
    std::vector<TextLine> lines;
    if (m_nErrorCount > 0) {
        CString count;
        count.Format("%d error(s) found in the project's VYN file.  Details describing the VYN",
                     m_nErrorCount);
        lines.push_back({15, 12, count});
        lines.push_back({15, 28, "errors can be found in the file:"});
        lines.push_back({35, 46, m_strFirstText});
    } else {
        lines.push_back({15, 10, "The following VYN input file associated with this project was not found:"});
        lines.push_back({35, 26, m_strFirstText});
        lines.push_back({15, 44, "This project file should therefore be deleted to prevent its future"});
        lines.push_back({15, 60, "selection, or edited manually to assign a valid VYN input file:"});
        lines.push_back({35, 76, m_strSecondText});
    }
    // The last two lines sit a fixed distance above the bottom edge, clear of the buttons at
    // height - 59: with errors (height 185) they are at y 75 and 93, otherwise (height 215) at y
    // 105 and 123.
    int height = DesignHeight();
    lines.push_back({15, height - 110, "Press 'Continue' to remain in Velora, or"});
    lines.push_back({15, height - 92, "press 'Exit' to end this Velora session."});
    return lines;
}

// How much wider than its design the dialog must be for its longest line
// to end a margin before its right edge, in pixels.
int CVYNErrorDlg::ExtraWidth()
{
    CClientDC dc(this);
    CFont* before = dc.SelectObject(GetStyleFont(FontNormal, 0, 0));
    int right = 0;
    for (const TextLine& line : Lines())
        right = std::max(right, ScaleX(line.x) + static_cast<int>(dc.GetTextExtent(line.text).cx));
    dc.SelectObject(before);
    CRect client;
    GetClientRect(&client);
    // Keeps a 15-unit margin on the right; an overshoot below zero gives 0, so the dialog never
    // shrinks.
    return std::max(0, right + ScaleX(15) - client.Width());
}

void CVYNErrorDlg::OnPaint()
{
    CPaintDC dc(this);
    FillBackground(&dc);
    if (DefaultDialogBackground)
        dc.SetBkColor(GetSysColor(COLOR_BTNFACE));
    CFont* before = dc.SelectObject(GetStyleFont(FontNormal, 0, 0));
    // Transparent mode leaves the background that FillBackground painted visible behind the text.
    dc.SetBkMode(TRANSPARENT);
    for (const TextLine& line : Lines())
        dc.TextOut(ScaleX(line.x), ScaleY(line.y), line.text, line.text.GetLength());
    // The previous font is put back before the paint DC is released.
    dc.SelectObject(before);
}
