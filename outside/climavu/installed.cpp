#include "installed.h"

#include "win/dos.h"
#include "win/filesystem.h"
#include "win/profile.h"

namespace climavu {

namespace {

std::string IniString(const std::string& iniPath, const char* section, const std::string& key)
{
    char value[_MAX_PATH] = "";
    GetPrivateProfileString(section, key.c_str(), "", value, sizeof value, iniPath.c_str());
    return value;
}

std::string WithBackslash(std::string path)
{
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    return path;
}

} // namespace

std::string WeatherExtension(const std::string& iniPath)
{
    std::string extension = IniString(iniPath, "extensions", "WeatherExt");
    return extension.empty() ? ".bin" : extension;
}

std::vector<WeatherDirectory> WeatherDirectories(const std::string& iniPath)
{
    std::vector<WeatherDirectory> directories;
    std::string base = WithBackslash(IniString(iniPath, "paths", "WeatherPath"));
    if (base.empty())
        return directories;
    directories.push_back({"", base});
    int types =
        static_cast<int>(GetPrivateProfileInt("WeatherSubDirs", "NumberOfSubDirs", 0, iniPath.c_str()));
    for (int k = 1; k <= types; ++k) {
        std::string type = IniString(iniPath, "WeatherSubDirs", "WthrSubDir" + std::to_string(k));
        if (!type.empty())
            directories.push_back({type, WithBackslash(base + type)});
    }
    return directories;
}

std::vector<InstalledWeatherFile> ListInstalledWeather(const std::string& iniPath)
{
    std::vector<InstalledWeatherFile> files;
    std::string pattern = "*" + WeatherExtension(iniPath);
    for (const WeatherDirectory& directory : WeatherDirectories(iniPath)) {
        find_t found{};
        for (unsigned result = _dos_findfirst((directory.path + pattern).c_str(), _A_NORMAL, &found);
             result == 0; result = _dos_findnext(&found)) {
            InstalledWeatherFile file;
            file.path = directory.path + found.name;
            file.type = directory.type;
            std::string hostPath = dosfs::HostPath(file.path);
            try {
                file.header = resultsformat::ReadWeatherFile(hostPath).header;
            } catch (const resultsformat::FormatError& error) {
                // The reader names the host file; the user knows it by its DOS path.
                file.problem = error.what();
                if (file.problem.rfind(hostPath, 0) == 0)
                    file.problem.replace(0, hostPath.size(), file.path);
            }
            files.push_back(std::move(file));
        }
    }
    return files;
}

} // namespace climavu
