/*
 * Asks the user for the calendar year used to filter hourly data, once the document has settled
 * what it can by itself. The dialog builds its year edit in code at fixed text-unit coordinates.
 * It paints the sunken frame and the prompt itself. On OK it checks the year through data exchange
 * against hourlux's valid range before it closes. AskWeatherYear offers 1996 and hands a confirmed
 * year to the document.
 */
#include "sheets/weatheryeardlg.h"

#include "report/lumiradoc.h"

#include "base/shared.h"
#include "hourlux/hourlux.h"
#include "res/lumiraids.h"

BEGIN_MESSAGE_MAP(CWeatherYearDlg, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {
// The edit's rectangle in text units.
constexpr int16_t EditLeft = 135, EditTop = 27, EditWidth = 40, EditHeight = 21;
} // namespace

CWeatherYearDlg::CWeatherYearDlg(int year, CWnd* parent) : CDialog(IDD_WEATHER_YEAR, parent), m_nYear(year) {}

BOOL CWeatherYearDlg::OnInitDialog()
{
    // The edit is made before CDialog::OnInitDialog, because that call runs the first data
    // exchange, and DDX_Text must then find the IDC_WEATHER_YEAR control.
    m_yearEdit.Create(EditLeft, EditTop, EditLeft + EditWidth, EditTop + EditHeight, this, IDC_WEATHER_YEAR,
                      7, 0, nullptr);
    CDialog::OnInitDialog();
    CenterWindow();
    return TRUE;
}

void CWeatherYearDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_WEATHER_YEAR, m_nYear);
    DDV_MinMaxInt(pDX, m_nYear, hourlux::FirstValidYear, hourlux::LastValidYear);
}

void CWeatherYearDlg::OnOK()
{
    // UpdateData runs DDV_MinMaxInt, which returns FALSE on text that is not an integer or on a
    // year out of range, and then the dialog stays open.
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CWeatherYearDlg::OnPaint()
{
    CPaintDC dc(this);
    // A sunken frame around the edit: shadow above and left, light below
    // and right.
    CRect edit(TextUnitsX(EditLeft), TextUnitsY(EditTop), TextUnitsX(EditLeft + EditWidth),
               TextUnitsY(EditTop + EditHeight));
    CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    CPen light(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    CPen* old = dc.SelectObject(&shadow);
    // The -1 keeps the lines inside the rectangle, because right and bottom are exclusive.
    dc.MoveTo(edit.left, edit.bottom - 1);
    dc.LineTo(edit.left, edit.top);
    dc.LineTo(edit.right - 1, edit.top);
    dc.SelectObject(&light);
    dc.LineTo(edit.right - 1, edit.bottom - 1);
    dc.LineTo(edit.left, edit.bottom - 1);
    dc.SelectObject(old);

    CFont* font = GetSharedFont(7);
    CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(TextUnitsX(15), TextUnitsY(10), "Enter the calendar year to be used for");
    dc.TextOut(TextUnitsX(15), TextUnitsY(29), "hourly data filtering:");
    if (oldFont)
        dc.SelectObject(oldFont);
}

void AskWeatherYear(CLumiraDoc& document)
{
    // Nothing is asked when SettleWeatherYear returns false.
    if (!document.SettleWeatherYear())
        return;
    CWeatherYearDlg dialog(1996, AfxGetMainWnd());
    if (dialog.DoModal() == IDOK)
        document.SetWeatherYear(static_cast<int16_t>(dialog.m_nYear));
}
