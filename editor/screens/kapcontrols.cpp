#include "kapcontrols.h"

#include "win/usercalls.h"

WNDPROC KapEditSystemProc = nullptr;
WNDPROC KapComboBoxSystemProc = nullptr;
WNDPROC KapButtonSystemProc = nullptr;
WNDPROC KapBitmapButtonSystemProc = nullptr;

namespace {

BOOL RegisterSuperclass(const char* className, const char* systemClass, WNDPROC& systemProc)
{
    HINSTANCE instance = AfxGetInstanceHandle();
    WNDCLASS windowClass{};
    if (GetClassInfo(instance, className, &windowClass))
        return TRUE;
    if (!GetClassInfo(HINSTANCE{}, systemClass, &windowClass))
        return FALSE;
    systemProc = windowClass.lpfnWndProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className;
    return RegisterClass(&windowClass) != 0;
}

} // namespace

BOOL RegisterKapEditClass()
{
    return RegisterSuperclass("kapedit", "edit", KapEditSystemProc);
}

BOOL RegisterKapComboBoxClass()
{
    return RegisterSuperclass("kapcombobox", "combobox", KapComboBoxSystemProc);
}

BOOL RegisterKapButtonClass()
{
    return RegisterSuperclass("kapbutton", "button", KapButtonSystemProc);
}

BOOL RegisterKapBitmapButtonClass()
{
    return RegisterSuperclass("kapbitmapbutton", "button", KapBitmapButtonSystemProc);
}
