#include "platformservices.h"

#include "win/profile.h"

#include <algorithm>
#include <cstring>

namespace panorix {

namespace {

testing::BoxHandler& BoxHandlerSlot()
{
    static testing::BoxHandler handler;
    return handler;
}

testing::ProfileSource& ProfileSourceSlot()
{
    static testing::ProfileSource source;
    return source;
}

} // namespace

int ShowMessageBox(const char* text, const char* caption, unsigned style)
{
    if (BoxHandlerSlot())
        return BoxHandlerSlot()(text, caption, style);
    return MessageBox(HWND{}, text, caption, style);
}

int ShowAppMessageBox(const char* text, unsigned style)
{
    if (BoxHandlerSlot())
        return BoxHandlerSlot()(text, ApplicationName, style);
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
    if (ProfileSourceSlot()) {
        std::string value = ProfileSourceSlot()(section, key);
        size_t n = std::min(value.size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, value.data(), n);
        buffer[n] = '\0';
        return static_cast<int>(n);
    }
    return GetPrivateProfileString(section, key, "", buffer, size, fileName);
}

namespace testing {

BoxHandler SetBoxHandler(BoxHandler handler)
{
    BoxHandler previous = std::move(BoxHandlerSlot());
    BoxHandlerSlot() = std::move(handler);
    return previous;
}

ProfileSource SetProfileSource(ProfileSource source)
{
    ProfileSource previous = std::move(ProfileSourceSlot());
    ProfileSourceSlot() = std::move(source);
    return previous;
}

} // namespace testing

} // namespace panorix
