/*
 * Registers the editor's four control classes as copies of the system edit, combo box and button
 * classes, and keeps each system window procedure in the shared screens state under the names the
 * header gives. RegisterSuperclass copies the system class, puts the program's own procedure in
 * its place and registers the copy under the program's instance. For "kapedit", that procedure
 * wraps a window made from a dialog template in a CKAPEdit on its first message, so that later
 * messages reach the object through the framework. The two message-map templates put their entries
 * ahead of their base class's map and are instantiated here for four bases. The smaller helpers
 * convert design rectangles, classify bindings and press targets, and drive the main frame's
 * status bar.
 */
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

// Each reference is another name for a field of TheScreensState, so what RegisterSuperclass stores
// lands in the shared state. constinit binds them before any registration runs.
constinit WNDPROC& KapEditSystemProc = TheScreensState.KapEditSystemProc;
constinit WNDPROC& KapComboBoxSystemProc = TheScreensState.KapComboBoxSystemProc;
constinit WNDPROC& KapButtonSystemProc = TheScreensState.KapButtonSystemProc;
constinit WNDPROC& KapBitmapButtonSystemProc = TheScreensState.KapBitmapButtonSystemProc;

namespace {

// Registers a copy of a system class under the program's name for it,
// remembering the system's procedure. With `classProc` the copy's windows
// go to it first, and a class of that name counts only with it.
BOOL RegisterSuperclass(const char* className, const char* systemClass, WNDPROC& systemProc,
                        WNDPROC classProc = WNDPROC())
{
    HINSTANCE instance = AfxGetInstanceHandle();
    WNDCLASS windowClass{};
    // Returning early leaves systemProc as it was, so it keeps what the first registration stored.
    // With a class procedure given, a same-named class that uses another procedure makes this
    // return FALSE.
    if (GetClassInfo(instance, className, &windowClass))
        return !classProc || windowClass.lpfnWndProc == classProc;
    // The system class is looked up with a null instance, which GetClassInfo uses for the system's
    // global classes. On failure nothing is stored or registered.
    if (!GetClassInfo(HINSTANCE{}, systemClass, &windowClass))
        return FALSE;
    // This is stored before the procedure is replaced, because the class procedure forwards to
    // this value once the class has windows.
    systemProc = windowClass.lpfnWndProc;
    if (classProc)
        windowClass.lpfnWndProc = classProc;
    // The copy is registered under the program's instance, which is where the check at the top
    // looks for it.
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className;
    return RegisterClass(&windowClass) != 0;
}

// The procedure of "kapedit": a window made under the name without an
// object of its own (from a dialog template) gets a CKAPEdit, which deletes
// itself with the window; the messages of a window with its object go on
// to the system's edit.
LRESULT KapEditClassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only a window already attached to a permanent object passes straight through. A window
    // without one, such as a new window from a dialog template, gets its CKAPEdit here.
    if (CWnd::FromHandlePermanent(window))
        return CallWindowProc(KapEditSystemProc, window, message, wParam, lParam);
    auto* edit = new CKAPEdit;
    // The flag is set before subclassing, while no message has reached the object yet.
    edit->m_bClassCreated = 1;
    // If attaching fails, the object is freed and this message still goes to the system edit, so
    // the window acts as a plain edit. Its next message comes back here and tries again, because
    // it still has no permanent object.
    if (!edit->SubclassWindow(window)) {
        delete edit;
        return CallWindowProc(KapEditSystemProc, window, message, wParam, lParam);
    }
    // Once subclassed, the window goes through the framework, and this first message is handed to
    // AfxWndProc so the new object receives it too.
    return AfxWndProc(window, message, wParam, lParam);
}

} // namespace

LRESULT ControlValueStatus(const BindingRecord& binding)
{
    // This is tested first: a disabled binding (enabled zero or negative) or an n/a binding
    // answers -1 even when its keyword would give -2.
    if (binding.enabled <= 0 || binding.notApplicable)
        return -1;
    int16_t keyword = binding.keyword;
    // For example, keyword 20002 gives -2, and keyword 20004 falls through to valueStatus.
    if (keyword == 0 || (keyword >= 20000 && keyword <= 20003) || keyword == 20020 || keyword == 20021)
        return -2;
    return binding.valueStatus;
}

// The message maps shared by the buttons and by the value controls; each
// control's own map, where it has one, comes before them.

template <class Base> const AFX_MSGMAP* KapButtonMessages<Base>::GetThisMessageMap()
{
    using ThisClass [[maybe_unused]] = KapButtonMessages;
    // The list ends with the all-zero entry where the framework stops walking. The handlers are
    // the pure virtuals, so each derived button supplies its own.
    static const AFX_MSGMAP_ENTRY entries[] = {ON_WM_GETDLGCODE() ON_WM_KEYDOWN() ON_WM_KEYUP()
                                                   ON_WM_LBUTTONUP() ON_WM_SETFOCUS()
                                                       ON_WM_KILLFOCUS(){0, 0, 0, 0, nullptr, nullptr}};
    // Chaining to Base's map sends any message not listed here on to CButton's or CBitmapButton's
    // handlers.
    static const AFX_MSGMAP map = {&Base::GetThisMessageMap, entries};
    return &map;
}

template <class Base> const AFX_MSGMAP* KapValueMessages<Base>::GetThisMessageMap()
{
    using ThisClass [[maybe_unused]] = KapValueMessages;
    static const AFX_MSGMAP_ENTRY entries[] = {
        ON_MESSAGE(WM_STOREVALUE, OnStoreValue) ON_MESSAGE(WM_REFRESHVALUE, OnRefreshValue)
            ON_MESSAGE(WM_GETVALUESTATUS, OnGetValueStatus){0, 0, 0, 0, nullptr, nullptr}};
    // The value messages chain the same way, so an edit or combo box keeps its base's handlers for
    // everything else.
    static const AFX_MSGMAP map = {&Base::GetThisMessageMap, entries};
    return &map;
}

// These explicit instantiations match the extern declarations in the header, so the maps are
// compiled here, and only for these four bases.
template class KapButtonMessages<CButton>;
template class KapButtonMessages<CBitmapButton>;
template class KapValueMessages<CEdit>;
template class KapValueMessages<CComboBox>;

CRect PlacedRect(const RECT& rect, int16_t scaleFlag, int16_t stretchFlag)
{
    CRect placed(rect);
    // Stretching comes first and truncates each scaled edge to int; the character ratios then
    // apply to the stretched values. For example, left 100 with a factor of 1.25 becomes 125
    // before ScaleX sees it.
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
    // For example, target 5 pressed on control 10050 navigates, while the same target from control
    // 9000 does neither. Targets 2500-3999 navigate whatever the id.
    return (target >= 2500 && target <= 3999) || (target >= 0 && target < 38 && id >= 10000 && id <= 10199);
}

bool IsCommandTarget(int16_t target)
{
    return target >= 31000 && target <= 31999;
}

} // namespace

bool PressTarget(int16_t target, UINT id)
{
    // The navigation and command ranges do not overlap, so the order of the tests does not change
    // which call is made.
    if (IsNavigationTarget(target, id))
        MainFrameNavigateTo(static_cast<uint16_t>(target));
    else if (IsCommandTarget(target))
        MainFrameScreenButtonCommand(static_cast<uint16_t>(target));
    else
        return false;
    return true;
}

void AnnounceFocus(CWnd* control, const BindingRecord& binding)
{
    int16_t type = binding.controlType;
    bool valueControl = type == ControlTypeEdit || type == ControlTypeNavEdit || type == ControlTypeCombo;
    bool settingButton = (type == ControlTypeCheckBox || type == ControlTypeRadioFirst ||
                          type == ControlTypeRadioNext) &&
                         binding.command == 0;
    // Edits and combo boxes pass their own value status. A setting button (command 0) passes the
    // fixed status 100 with its zero command and its keyword. Every other control passes zeros.
    if (valueControl)
        MainFrameShowControlStatus(binding.prompt, binding.valueStatus, binding.command, binding.keyword);
    else if (settingButton)
        MainFrameShowControlStatus(binding.prompt, 100, binding.command, binding.keyword);
    else
        MainFrameShowControlStatus(binding.prompt, 0, 0, 0);
    // The parent gets the control's id in wParam after the status bar has been set, so its handler
    // sees the panes already updated.
    if (CWnd* parent = control->GetParent())
        parent->SendMessage(WM_CTRLFOCUS, control->GetDlgCtrlID(), 0);
}

void ClearControlStatus(const char* firstPane)
{
    MainFrameShowControlStatus(firstPane, 0, 0, 0);
}

BOOL RegisterKapEditClass()
{
    return RegisterSuperclass("kapedit", "edit", KapEditSystemProc, WNDPROC(KapEditClassProcedure));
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
    // The results are ignored; a class that fails to register leaves its stored system procedure
    // as it was.
    RegisterKapBitmapButtonClass();
    RegisterKapButtonClass();
    RegisterKapEditClass();
    RegisterKapComboBoxClass();
}
