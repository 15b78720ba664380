#include "platformservices.h"

#include "win/profile.h"

namespace panorix {

int ShowMessageBox(const char* text, const char* caption, unsigned style)
{
    return MessageBox(HWND{}, text, caption, style);
}

int ShowAppMessageBox(const char* text, unsigned style)
{
    return AfxMessageBox(text, style);
}

CString PanorixIniPath()
{
    char modulePath[260] = {};
    GetModuleFileName(AfxGetInstanceHandle(), modulePath, sizeof modulePath);
    CString path(modulePath);
    // Cut to drive and directory.
    int cut = path.ReverseFind('\\');
    return path.Left(cut + 1) + "PANORIX.INI";
}

int ReadProfileString(const char* section, const char* key, char* buffer, int size, const char* fileName)
{
    if (size <= 0)
        return 0;
    return GetPrivateProfileString(section, key, "", buffer, size, fileName);
}

} // namespace panorix
