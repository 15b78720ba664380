// Dialog data exchange: DDX_ functions move a value between a control and a
// member (loading shows the member, saving reads and checks the control), and
// DDV_ functions check a saved value's range. A value that fails shows the
// class library's message, gives its control the focus and stops the
// exchange, so the dialog stays open.
#pragma once

#include "classlib/cstring.h"
#include "classlib/wnd.h"

class PLATFORM_API CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate; // TRUE: from the controls to the members
    CWnd* m_pDlgWnd;

    // The control an exchange is about to use, remembered for the checks
    // that follow it and for the focus when it fails.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Shows nothing: the caller has shown why. Gives the last control the
    // focus (selecting an edit's text) and ends the exchange.
    [[noreturn]] void Fail();
    // A message box of the dialog's module, for a failed value.
    void ShowFailure(LPCSTR text, UINT nIDPrompt);

    HWND m_hWndLastControl;
    BOOL m_bEditLastControl = FALSE;
};

// Text of edits and other controls
PLATFORM_API void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
PLATFORM_API void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
// (DWORD is UINT here: one exchange serves both.)
PLATFORM_API void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
PLATFORM_API void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
PLATFORM_API void DDX_Text(CDataExchange* pDX, int nIDC, short& value);
PLATFORM_API void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
// Floats in the class library's text form: the shortest of %g with the
// type's significant digits.
PLATFORM_API void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
PLATFORM_API void DDX_Text(CDataExchange* pDX, int nIDC, double& value);

// Buttons: a check box's state (0, 1, 2), a radio group's checked button
// counted from the group's first (-1 for none).
PLATFORM_API void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
PLATFORM_API void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);

// List and combo boxes: the selection's index (-1 for none) or text.
PLATFORM_API void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
PLATFORM_API void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
PLATFORM_API void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value);
PLATFORM_API void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
PLATFORM_API void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
PLATFORM_API void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
// A scroll bar's position.
PLATFORM_API void DDX_Scroll(CDataExchange* pDX, int nIDC, int& value);

// Makes `rControl` the control's object (subclassed) the first time.
PLATFORM_API void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// Range checks of the value just exchanged
PLATFORM_API void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
PLATFORM_API void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal);
PLATFORM_API void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
PLATFORM_API void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
PLATFORM_API void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
PLATFORM_API void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal);
PLATFORM_API void DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal);
PLATFORM_API void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal);

// A framework or program string with %1 (and %2) replaced; the program's
// own string table first, then the class library's.
PLATFORM_API void AfxFormatString1(CString& rString, UINT nIDS, LPCSTR lpsz1);
PLATFORM_API void AfxFormatString2(CString& rString, UINT nIDS, LPCSTR lpsz1, LPCSTR lpsz2);
