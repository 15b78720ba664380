#include "classlib/ddx.h"

#include "classlib/app.h"
#include "classlib/exceptions.h"
#include "classlib/frameworkids.h"

#include <cerrno>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

// Strings

namespace {

CString LoadFrameworkString(UINT nIDS)
{
    // The program's own table first: FindResource goes on to the class
    // library's.
    CWinApp* app = AfxGetProgramApp();
    HINSTANCE module = app ? app->m_hInstance : AfxGetInstanceHandle();
    char text[512] = "";
    if (!::LoadString(module, nIDS, text, sizeof text))
        ::LoadString(AfxGetInstanceHandle(), nIDS, text, sizeof text);
    return CString(text);
}

CString ReplaceArguments(const CString& format, LPCSTR first, LPCSTR second)
{
    std::string result;
    for (const char* at = format; *at; ++at) {
        if (at[0] == '%' && (at[1] == '1' || at[1] == '2')) {
            LPCSTR argument = at[1] == '1' ? first : second;
            result += argument ? argument : "";
            ++at;
        } else {
            result += *at;
        }
    }
    return CString(result.c_str());
}

CString WindowText(HWND window)
{
    int length = ::GetWindowTextLength(window);
    CString text;
    ::GetWindowText(window, text.GetBuffer(length), length + 1);
    text.ReleaseBuffer();
    return text;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The class library's number reading: blanks around the number, nothing
// else; a text that reads as 0 must start with '0'.
template <class Number> bool ScanInteger(const char* text, Number& value)
{
    while (IsBlank(*text))
        ++text;
    char first = *text;
    char* end = nullptr;
    errno = 0;
    bool isSigned = std::numeric_limits<Number>::is_signed;
    long long read = isSigned ? std::strtoll(text, &end, 10) : 0;
    unsigned long long readUnsigned = isSigned ? 0 : std::strtoull(text, &end, 10);
    if (errno == ERANGE || (!isSigned && first == '-'))
        return false;
    if ((isSigned ? read == 0 : readUnsigned == 0) && first != '0')
        return false;
    while (IsBlank(*end))
        ++end;
    if (*end)
        return false;
    if (isSigned) {
        if (read < static_cast<long long>(std::numeric_limits<Number>::min()) ||
            read > static_cast<long long>(std::numeric_limits<Number>::max()))
            return false;
        value = static_cast<Number>(read);
    } else {
        if (readUnsigned > static_cast<unsigned long long>(std::numeric_limits<Number>::max()))
            return false;
        value = static_cast<Number>(readUnsigned);
    }
    return true;
}

bool ScanReal(const char* text, double& value)
{
    while (IsBlank(*text))
        ++text;
    char first = *text;
    char* end = nullptr;
    value = std::strtod(text, &end);
    if (value == 0.0 && first != '0')
        return false;
    while (IsBlank(*end))
        ++end;
    return *end == '\0';
}

CString FormatReal(double value, int digits)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return CString(text);
}

template <class Number> CString FormatInteger(Number value)
{
    return CString(std::to_string(value).c_str());
}

template <class Number> void ExchangeInteger(CDataExchange* pDX, int nIDC, Number& value, UINT nIDPrompt)
{
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        ::SetWindowText(control, FormatInteger(value));
        return;
    }
    if (!ScanInteger(WindowText(control), value)) {
        CString prompt = LoadFrameworkString(nIDPrompt);
        pDX->ShowFailure(prompt, nIDPrompt);
        pDX->Fail();
    }
}

template <class Real> void ExchangeReal(CDataExchange* pDX, int nIDC, Real& value, int digits)
{
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        ::SetWindowText(control, FormatReal(value, digits));
        return;
    }
    double read = 0;
    if (!ScanReal(WindowText(control), read)) {
        CString prompt = LoadFrameworkString(AFX_IDP_PARSE_REAL);
        pDX->ShowFailure(prompt, AFX_IDP_PARSE_REAL);
        pDX->Fail();
    }
    value = static_cast<Real>(read);
}

// A saved value outside its range: the range's message with both ends. An
// initial value out of range is shown as it is.
void FailRange(CDataExchange* pDX, const CString& minText, const CString& maxText, UINT nIDPrompt)
{
    if (!pDX->m_bSaveAndValidate)
        return;
    CString prompt;
    AfxFormatString2(prompt, nIDPrompt, minText, maxText);
    pDX->ShowFailure(prompt, nIDPrompt);
    pDX->Fail();
}

template <class Number> void CheckIntegerRange(CDataExchange* pDX, Number value, Number minVal, Number maxVal)
{
    if (value < minVal || value > maxVal)
        FailRange(pDX, FormatInteger(minVal), FormatInteger(maxVal), AFX_IDP_PARSE_INT_RANGE);
}

void CheckRealRange(CDataExchange* pDX, double value, double minVal, double maxVal, int digits)
{
    if (value < minVal || value > maxVal)
        FailRange(pDX, FormatReal(minVal, digits), FormatReal(maxVal, digits), AFX_IDP_PARSE_REAL_RANGE);
}

bool HasEdit(HWND combo)
{
    return (::GetWindowLong(combo, GWL_STYLE) & 0x0003) != CBS_DROPDOWNLIST;
}

CString ItemText(HWND control, UINT lengthMessage, UINT textMessage, LRESULT index)
{
    CString text;
    if (index < 0)
        return text;
    auto length = static_cast<int>(::SendMessage(control, lengthMessage, static_cast<WPARAM>(index), 0));
    if (length < 0)
        return text;
    ::SendMessage(control, textMessage, static_cast<WPARAM>(index),
                  reinterpret_cast<LPARAM>(text.GetBuffer(length)));
    text.ReleaseBuffer();
    return text;
}

} // namespace

void AfxFormatString1(CString& rString, UINT nIDS, LPCSTR lpsz1)
{
    rString = ReplaceArguments(LoadFrameworkString(nIDS), lpsz1, nullptr);
}

void AfxFormatString2(CString& rString, UINT nIDS, LPCSTR lpsz1, LPCSTR lpsz2)
{
    rString = ReplaceArguments(LoadFrameworkString(nIDS), lpsz1, lpsz2);
}

// The exchange

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    m_hWndLastControl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    m_bEditLastControl = FALSE;
    return m_hWndLastControl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND control = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail()
{
    if (m_hWndLastControl) {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl)
            ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    }
    AfxThrowUserException();
}

void CDataExchange::ShowFailure(LPCSTR text, UINT nIDPrompt)
{
    internal::ShowModuleMessageBox(*m_pDlgWnd->m_pModuleAnchor, text, MB_ICONEXCLAMATION, nIDPrompt);
}

// Text

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = WindowText(control);
    else
        ::SetWindowText(control, value);
}

// clang-format off
void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { ExchangeInteger(pDX, nIDC, value, AFX_IDP_PARSE_INT); }
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { ExchangeInteger(pDX, nIDC, value, AFX_IDP_PARSE_INT); }
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) { ExchangeInteger(pDX, nIDC, value, AFX_IDP_PARSE_INT); }
void DDX_Text(CDataExchange* pDX, int nIDC, short& value) { ExchangeInteger(pDX, nIDC, value, AFX_IDP_PARSE_INT); }
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) { ExchangeInteger(pDX, nIDC, value, AFX_IDP_PARSE_INT); }
void DDX_Text(CDataExchange* pDX, int nIDC, float& value) { ExchangeReal(pDX, nIDC, value, FLT_DIG); }
void DDX_Text(CDataExchange* pDX, int nIDC, double& value) { ExchangeReal(pDX, nIDC, value, DBL_DIG); }
// clang-format on

// Buttons

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessage(control, BM_GETCHECK, 0, 0));
    else
        ::SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = -1;
    // The group runs from this button to the next control that starts one.
    int index = 0;
    for (HWND button = control; button; button = ::GetWindow(button, GW_HWNDNEXT)) {
        if (button != control && (::GetWindowLong(button, GWL_STYLE) & WS_GROUP))
            break;
        if (!(::SendMessage(button, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            continue;
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessage(button, BM_GETCHECK, 0, 0))
                value = index;
        } else {
            ::SendMessage(button, BM_SETCHECK, index == value, 0);
        }
        ++index;
    }
}

// Lists

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessage(control, LB_GETCURSEL, 0, 0));
    else
        ::SendMessage(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = ItemText(control, LB_GETTEXTLEN, LB_GETTEXT, ::SendMessage(control, LB_GETCURSEL, 0, 0));
    else
        ::SendMessage(control, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                      reinterpret_cast<LPARAM>(LPCSTR(value)));
}

void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        DDX_LBString(pDX, nIDC, value);
        return;
    }
    LRESULT found = ::SendMessage(control, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(LPCSTR(value)));
    if (found != LB_ERR)
        ::SendMessage(control, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessage(control, CB_GETCURSEL, 0, 0));
    else
        ::SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = HasEdit(control) ? WindowText(control)
                                 : ItemText(control, CB_GETLBTEXTLEN, CB_GETLBTEXT,
                                            ::SendMessage(control, CB_GETCURSEL, 0, 0));
        return;
    }
    LRESULT found = ::SendMessage(control, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(LPCSTR(value)));
    if (found == CB_ERR && HasEdit(control))
        ::SetWindowText(control, value);
}

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        DDX_CBString(pDX, nIDC, value);
        return;
    }
    LRESULT found = ::SendMessage(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(LPCSTR(value)));
    if (found != CB_ERR)
        ::SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
    else if (HasEdit(control))
        ::SetWindowText(control, value);
}

void DDX_Scroll(CDataExchange* pDX, int nIDC, int& value)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = ::GetScrollPos(control, SB_CTL);
    else
        ::SetScrollPos(control, SB_CTL, value, TRUE);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd)
        return;
    HWND control = pDX->PrepareCtrl(nIDC);
    rControl.SubclassWindow(control);
}

// Ranges

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (!pDX->m_bSaveAndValidate) {
        if (pDX->m_hWndLastControl && pDX->m_bEditLastControl)
            ::SendMessage(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
        return;
    }
    if (value.GetLength() > nChars) {
        CString prompt;
        AfxFormatString1(prompt, AFX_IDP_PARSE_STRING_SIZE, FormatInteger(nChars));
        pDX->ShowFailure(prompt, AFX_IDP_PARSE_STRING_SIZE);
        pDX->Fail();
    }
}

// clang-format off
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal) { CheckIntegerRange<long>(pDX, value, minVal, maxVal); }
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) { CheckIntegerRange(pDX, value, minVal, maxVal); }
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) { CheckIntegerRange(pDX, value, minVal, maxVal); }
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) { CheckIntegerRange(pDX, value, minVal, maxVal); }
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal) { CheckIntegerRange(pDX, value, minVal, maxVal); }
void DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal) { CheckRealRange(pDX, value, minVal, maxVal, FLT_DIG); }
void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal) { CheckRealRange(pDX, value, minVal, maxVal, DBL_DIG); }
// clang-format on
