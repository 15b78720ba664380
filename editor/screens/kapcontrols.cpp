#include "screens/kapcontrols.h"

#include "base/drawing.h"
#include "screens/frameservices.h"
#include "screens/kapcombo.h"
#include "screens/kapdlg.h"
#include "screens/screenservices.h"
#include "screens/screenstate.h"
#include "screens/valuetext.h"
#include "screens/vynindex.h"

#include "base/utilities.h"
#include "base/waitcursor.h"
#include "qenvyn/records.h"
#include "tessaro/tessaro.h"
#include "win/exports.h"
#include "win/usercalls.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>

constinit WNDPROC& KapEditSystemProc = TheScreensState.KapEditSystemProc;
constinit WNDPROC& KapComboBoxSystemProc = TheScreensState.KapComboBoxSystemProc;
constinit WNDPROC& KapButtonSystemProc = TheScreensState.KapButtonSystemProc;
constinit WNDPROC& KapBitmapButtonSystemProc = TheScreensState.KapBitmapButtonSystemProc;

namespace {

// With `ownProc` the class's windows go to it first (an existing class
// answers whether they do), else to the system class's procedure.
BOOL RegisterSuperclass(const char* className, const char* systemClass, WNDPROC& systemProc,
                        WNDPROC ownProc = WNDPROC())
{
    HINSTANCE instance = AfxGetInstanceHandle();
    WNDCLASS windowClass{};
    if (GetClassInfo(instance, className, &windowClass))
        return !ownProc || windowClass.lpfnWndProc == ownProc;
    if (!GetClassInfo(HINSTANCE{}, systemClass, &windowClass))
        return FALSE;
    systemProc = windowClass.lpfnWndProc;
    if (ownProc)
        windowClass.lpfnWndProc = ownProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className;
    return RegisterClass(&windowClass) != 0;
}

} // namespace

LRESULT ControlValueStatus(const BindingRecord& binding)
{
    if (binding.enabled <= 0 || binding.notApplicable)
        return -1;
    int16_t keyword = binding.keyword;
    if (keyword == 0 || (keyword >= 20000 && keyword <= 20003) || keyword == 20020 || keyword == 20021)
        return -2;
    return binding.valueStatus;
}

// The message maps shared by the buttons and by the value controls; each
// control's own map, where it has one, comes before them.

template <class Base> const AFX_MSGMAP* KapButtonMessages<Base>::GetThisMessageMap()
{
    using ThisClass [[maybe_unused]] = KapButtonMessages;
    static const AFX_MSGMAP_ENTRY entries[] = {ON_WM_GETDLGCODE() ON_WM_KEYDOWN() ON_WM_KEYUP()
                                                   ON_WM_LBUTTONUP() ON_WM_SETFOCUS()
                                                       ON_WM_KILLFOCUS(){0, 0, 0, 0, nullptr, nullptr}};
    static const AFX_MSGMAP map = {&Base::GetThisMessageMap, entries};
    return &map;
}

template <class Base> const AFX_MSGMAP* KapValueMessages<Base>::GetThisMessageMap()
{
    using ThisClass [[maybe_unused]] = KapValueMessages;
    static const AFX_MSGMAP_ENTRY entries[] = {
        ON_MESSAGE(WM_STOREVALUE, OnStoreValue) ON_MESSAGE(WM_REFRESHVALUE, OnRefreshValue)
            ON_MESSAGE(WM_GETVALUESTATUS, OnGetValueStatus){0, 0, 0, 0, nullptr, nullptr}};
    static const AFX_MSGMAP map = {&Base::GetThisMessageMap, entries};
    return &map;
}

template class KapButtonMessages<CButton>;
template class KapButtonMessages<CBitmapButton>;
template class KapValueMessages<CEdit>;
template class KapValueMessages<CComboBox>;

CRect PlacedRect(const RECT& rect, int16_t scaleFlag, int16_t stretchFlag)
{
    CRect placed(rect);
    if (stretchFlag)
        placed.SetRect(static_cast<int>(placed.left * ScreenSizeFactorX),
                       static_cast<int>(placed.top * ScreenSizeFactorY),
                       static_cast<int>(placed.right * ScreenSizeFactorX),
                       static_cast<int>(placed.bottom * ScreenSizeFactorY));
    if (scaleFlag)
        placed.SetRect(ScaleX(placed.left), ScaleY(placed.top), ScaleX(placed.right), ScaleY(placed.bottom));
    return placed;
}

namespace {

// What pressing a target starts: a module state, a screen-defined or tab
// dialog (navigation), or a screen button command.
bool IsNavigationTarget(int16_t target, UINT id)
{
    return (target >= 2500 && target <= 3999) || (target >= 0 && target < 38 && id >= 10000 && id <= 10199);
}

bool IsCommandTarget(int16_t target)
{
    return target >= 31000 && target <= 31999;
}

} // namespace

// Presses a navigation or command target; false when the target is
// neither.
bool PressTarget(int16_t target, UINT id)
{
    if (!IsNavigationTarget(target, id) && !IsCommandTarget(target))
        return false;
    win::SayUnfinished("VELORA", "CKAPButton", "navigation and screen button commands of the main frame");
    return true;
}

namespace {

void ShowStatusPrompt()
{
    win::SayUnfinished("VELORA", "the editor's controls", "their prompt in the main frame's status bar");
}

} // namespace

// A control that took the focus shows its prompt and tells its parent.
void AnnounceFocus(CWnd* control)
{
    ShowStatusPrompt();
    if (CWnd* parent = control->GetParent())
        parent->SendMessage(WM_CTRLFOCUS, control->GetDlgCtrlID(), 0);
}

BOOL RegisterKapEditClass()
{
    return RegisterSuperclass("kapedit", "edit", KapEditSystemProc);
}

BOOL RegisterKapComboBoxClass()
{
    return RegisterSuperclass("kapcombobox", "combobox", KapComboBoxSystemProc, WNDPROC(KapComboBoxWndProc));
}

BOOL RegisterKapButtonClass()
{
    return RegisterSuperclass("kapbutton", "button", KapButtonSystemProc, WNDPROC(KapButtonWndProc));
}

BOOL RegisterKapBitmapButtonClass()
{
    return RegisterSuperclass("kapbitmapbutton", "button", KapBitmapButtonSystemProc,
                              WNDPROC(KapBitmapButtonWndProc));
}

void RegisterControlClasses()
{
    RegisterKapBitmapButtonClass();
    RegisterKapButtonClass();
    RegisterKapEditClass();
    RegisterKapComboBoxClass();
}
