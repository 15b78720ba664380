#include "settings.h"

#include "platformservices.h"

namespace panorix {

CString GetSetting(const char* section, const char* key)
{
    CString iniPath = PanorixIniPath();
    char buffer[SettingLength] = {};
    ReadProfileString(section, key, buffer, SettingLength, iniPath);
    if (buffer[0] == '\0')
        ReadProfileString(section, "default", buffer, SettingLength, iniPath);
    return CString(buffer);
}

CString GetSettingWithoutDefault(const char* section, const char* key)
{
    char buffer[SettingLength] = {};
    ReadProfileString(section, key, buffer, SettingLength, PanorixIniPath());
    return CString(buffer);
}

CString GetSettingPath(const char* directoryKey, const char* fileKey)
{
    return GetSetting("paths", directoryKey) + GetSetting("files", fileKey);
}

StampSource PanorixFile(const char* fileKey)
{
    CString name = GetSetting("files", fileKey);
    return {name, GetSetting("paths", "panorixPath") + name};
}

StampSource KeywordFile()
{
    CString name = GetSetting("files", "vynkeyfile");
    return {name, GetSetting("paths", "qenzPath") + name};
}

} // namespace panorix
