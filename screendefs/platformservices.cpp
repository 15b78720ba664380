#include "platformservices.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#if __has_include("win/profile.h")
#include "win/profile.h"
#define PANORIX_HAS_PROFILE 1
#endif
#if defined(PANORIX_HAS_USER)
#include "win/messagebox.h"
#endif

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
#if defined(PANORIX_HAS_USER)
    return MessageBox(HWND{}, text, caption, style);
#else
    // Until the window manager offers boxes, one is answered as a box
    // without a screen is: its text on standard error, confirmed at once.
    std::fprintf(stderr, "%s: %s\n", caption, text);
    return BoxAnswerOk;
#endif
}

int ShowAppMessageBox(const char* text, unsigned style)
{
    return ShowMessageBox(text, ApplicationName, style);
}

CString PanorixIniPath()
{
    // The module file of every library of the installation is
    // C:\VELORA\<its DOS name>; the settings file lies beside it.
    CString modulePath = CString("C:\\VELORA\\") + AfxGetModuleAnchor().fileName;
    int cut = modulePath.ReverseFind('\\');
    return modulePath.Left(cut + 1) + "PANORIX.INI";
}

int ReadProfileString(const char* section, const char* key, char* buffer, int size, const char* fileName)
{
    if (size <= 0)
        return 0;
    buffer[0] = '\0';
    if (ProfileSourceSlot()) {
        std::string value = ProfileSourceSlot()(section, key);
        size_t n = std::min(value.size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, value.data(), n);
        buffer[n] = '\0';
        return static_cast<int>(n);
    }
#if defined(PANORIX_HAS_PROFILE)
    return GetPrivateProfileString(section, key, "", buffer, size, fileName);
#else
    (void)fileName;
    return 0;
#endif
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
